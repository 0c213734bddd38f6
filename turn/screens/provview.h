// The province view: the map with the viewed province, its panels, the
// buttons, the reports and the commander tokens, and the loop that acts on
// every code a frame returns until the turn ends.
#pragma once
#include <cstdint>

// Requests acted upon at the top of the next province view frame: jump to a
// province, select a commander (and jump to him); -1 none.
extern int32_t gotoland, gotocom;
extern int32_t showbuttons;  // the side panel of buttons is drawn
extern int32_t tokensize;    // the token size of the last frame

// The province view loop; returns when the turn ends or quitflag is set.
void viewland(int32_t lnr, int32_t player, int32_t replays, const char *gname, int32_t turn, int32_t gamenbr,
              int32_t first, int32_t reserved, int32_t turnkey);

// Puts the movement dialogs into the movement check's hook.
void registerprovviewscreens();

// The movement dialog: 1 remove the unable units, 2 stay put.
int32_t movedialog(const char *line, int32_t canremove);

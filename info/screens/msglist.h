// The message list of a turn and the confirmation box of the turn screens.
#pragma once
#include <cstdint>

// The formatted question with Yes (y, Enter) and Cancel (n, Esc): 1 Yes, 0 Cancel.
int32_t confirmbox(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
// The player's messages of the turn; -1 when left without a jump.
int32_t viewmsgs(int32_t pl, const char *gname);
// Shows one whole message, the effects of a random event set apart.
void readmsg(int32_t index);

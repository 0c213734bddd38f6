// What the Construct Building, Reanimate and Empowerment menus do once an
// entry is chosen, the entries they offer, and the two fort rules the host
// and the computer players share.
#pragma once
#include <cstdint>

enum { FT_ROADS = 18 };

// 1 when nation n may build fort type ft in province lnr now.
int32_t canbuildfort(int32_t n, int32_t lnr, int32_t ft);
// 1 when ft is in the province's list of forts built before.
int32_t landhasfort(int32_t lnr, int32_t ft);

enum { MENUOPTIONLEN = 200, MAXCONSTRUCTOPTIONS = 64 };
// Construction entries: 1000 + fort type, or the order codes 18, 19, 20.
enum { CM_FORT = 1000 };
struct menuoption {
  int32_t id;
  char text[MENUOPTIONLEN];
  char help[MENUOPTIONLEN];
};

// The entries the Construct Building menu offers the commander; their count.
int32_t constructoptions(int32_t cnr, menuoption *out, int32_t max);
// Gives the order of an offered entry and takes its gold: 1 ordered, 0 not
// enough gold (the menu then says "Not enough gold. You have %d pounds of
// gold in the treasury."), -1 the entry is not offered.
int32_t constructchoose(int32_t cnr, int32_t id);

// Reanimation entries are 100 + the order code they give.
enum { MAXREANIMATEOPTIONS = 16, RM_ORDER = 100 };
// The entries of the Reanimate menu; its count, and through def the order
// given when the menu is not shown.
int32_t reanimateoptions(int32_t cnr, menuoption *out, int32_t max, int32_t *def);
// The order the menu gives without being shown: with fewer than two
// entries, its default (0 when nothing applies); -1 when it must be shown.
int32_t reanimatechoice(int32_t cnr);

// Empowerment: order 5 in path p paid with the nation's gems. The old
// order is withdrawn first; 1 ordered, 0 too few gems (the old order stays
// withdrawn), -1 the second withdrawal failed.
int32_t empower(int32_t cnr, int32_t path);
// The entry text of path p (0..7).
void empoweroption(int32_t cnr, int32_t path, char *buffer, int32_t size);

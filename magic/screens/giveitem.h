// Handing a magic item on, and the choice of a commander or unit that it and
// the rituals ask for.
#pragma once
#include <cstdint>

// 1 when something was done, 0 when nothing; cnr -1: the laboratory's slot.
int32_t giveitem(int32_t cnr, int32_t lnr, int32_t slot, int32_t tolab);
// The chosen unit number, or -1 Cancel, -2 Laboratory, -3 Throw it away.
int32_t choosecom(const char *title, int32_t kingdom, int32_t lnr, int32_t listcoms, int32_t excluded,
                  int32_t listunits, int32_t cancel, int32_t lab, int32_t thr, int32_t gems, int32_t items);

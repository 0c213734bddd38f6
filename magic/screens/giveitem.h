// The item transfer dialog and the commander chooser.
#pragma once
#include <cstdint>

// Moves the item of the commander's slot (cnr -1: of the laboratory pool of
// the province's fort owner) to the laboratory (tolab set), to a chosen
// commander or away: 1 when something was done, 0 when nothing.
int32_t giveitem(int32_t cnr, int32_t lnr, int32_t slot, int32_t tolab);
// Lists the kingdom's commanders (but the excluded one) and plain units in
// the province: the chosen unit number, or -1 Cancel, -2 Laboratory, -3
// Throw it away.
int32_t choosecom(const char *title, int32_t kingdom, int32_t lnr, int32_t listcoms, int32_t excluded,
                  int32_t listunits, int32_t cancel, int32_t lab, int32_t thr, int32_t gems, int32_t items);

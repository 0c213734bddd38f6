// Giving a magic item to a commander, and the commander picker it uses.
#pragma once
#include <cstdint>

int32_t giveitem(int32_t cnr, int32_t lnr, int32_t slot, int32_t tolab);
int32_t choosecom(const char *title, int32_t kingdom, int32_t lnr, int32_t listcoms, int32_t excluded,
                  int32_t listunits, int32_t cancel, int32_t lab, int32_t thr, int32_t gems, int32_t items);

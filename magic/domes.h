// What meets a ritual that reaches into another province: domes on the
// province and the giant rainbow; and the announcement of a new global
// enchantment to the other nations.
#pragma once
#include <cstdint>

// Enchantment kinds that guard against rituals.
enum {
  ENCH_FLAMEDOME = 60,
  ENCH_SOLIDAIRDOME = 61,
  ENCH_FROSTDOME = 62,
  ENCH_ASTRALDOME = 64,
  ENCH_FORESTDOME = 66,
  ENCH_CORRUPTDOME = 67,
  ENCH_RAINBOW = 90,  // global
};

// 1 the ritual of the caster goes on into the province, 0 it was stopped;
// the reasons go into the caster's report (-1 none).
int32_t passdome(int32_t cnr, int32_t lnr, int32_t report, int32_t spell);
// GEM: appends the announcement of the casting kingdom's new global
// enchantment of the kind, as the receiving kingdom reads it.
void GEM(int32_t message, int32_t receiver, int32_t caster, int32_t kind);
// The word for the nation's god's seat; one static buffer for every call.
const char *seatname(int32_t nation);

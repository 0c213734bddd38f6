// Values of forts: a province's fort adds up with the additions built before it.
#pragma once
#include <cstdint>

// Fort types a nation starts with.
enum {
  FT_PALISADES = 1,
  FT_FORTRESS = 3,
  FT_CASTLE = 4,
  FT_CITADEL = 5,
  FT_KELPPALISADES = 15,
  FT_KELPFORTRESS = 16,
  FT_BASALTCASTLE = 17,
};

int32_t fortcost(int32_t nation, int32_t fort);  // gold for the nation to build the type
int32_t fortdef(int32_t fort, int32_t lnr);      // defence with the province's additions
int32_t fortadmin(int32_t lnr);   // "Administration" of the province's fort, 0 without
int32_t fortsupply(int32_t lnr);  // "Supply storage", 0 without fort
uint32_t fortflags(int32_t lnr);  // flags of the fort and its additions
// The fort type the nation builds in the province (-1: anywhere, by its
// kind of nation).
int32_t startfort(int32_t nation, int32_t lnr);

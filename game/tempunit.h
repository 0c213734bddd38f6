// A unit or commander made only to be looked at (the information boxes of a
// monster type): made and released again without leaving anything behind,
// no death, no draw of the game generator, no record that an orders file
// would carry.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_unit.h"

struct tempunit {
  int32_t unr = -1;
  int32_t cnr = -1;
  // What the maker saves to put back on release.
  int32_t highunit = -1, highcom = -1;
  uint16_t preview = 0;
  randstate rand{};
  std::vector<unitrec> units;
  std::vector<comrec> coms;
};

// Makes the temporary unit (a commander when asked) of the type for the
// owner, standing in the province; returns the unit number, -1 when none
// could be made.
int32_t maketempunit(tempunit &t, int32_t mnr, int32_t owner, int32_t lnr, bool commander);
// Puts everything back as it was before the unit was made.
void releasetempunit(tempunit &t);

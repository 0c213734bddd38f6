// Giving a commander the ritual order, and what makes a province a legal
// target of a ritual: its reach and the best province for a site search.
#pragma once
#include <cstdint>

enum {
  ORDER_RITUAL = 9,         // cast once
  ORDER_MONTHLYRITUAL = 60, // cast every month
  FX_PROVRANGE = 700,
  FX_ONLYGEODST = 701,
  FX_ONLYFRIENDLYDST = 703,
  FX_NOWATERTRACE = 705,
  FX_NOLANDTRACE = 706,
  FX_WALKABLE = 707,
  FX_ONLYOWNDST = 709,
  RIT_SITESEARCH = 10048,
};

// The answers the order screen's dialogs gave: the province picked on the
// map, the unit (for making a commander) or the global enchantment (for a
// dispel), and the gems the gem dialog ended at; -1 for a cancelled dialog.
struct ritanswers {
  int32_t choice;
  int32_t gems;
};

// castrit: 1 the order is given; 0 cancelled or refused; negative the
// ccls code. free is 1 for a ritual one of the commander's items grants.
int32_t castrit(int32_t cnr, int32_t spell, int16_t free, const ritanswers &answers);
// The gem dialog without a screen: the gems put into the spell, taken from
// the treasury; 0 for holy spells; -1 when the treasury is short or the
// dialog was cancelled (asked below 0).
int32_t ritualgems(int32_t cnr, int32_t spell, int32_t asked);
// stc: the province when it is a legal target of the commander's ritual,
// else -1; with report set the player is told why not.
int32_t stc(int32_t cnr, int32_t spell, int32_t lnr, int16_t report);
// Reach of the ritual in provinces for the commander; 0 or less: no distant target.
int32_t ritualrange(int32_t cnr, int32_t spell);
// The best province for the kingdom's site-search ritual, -1 none.
int32_t ritualtarget(int32_t kingdom, int32_t cnr, int32_t spell);

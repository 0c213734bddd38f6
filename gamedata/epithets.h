// Epithets of the gods: a text and up to five conditions the god must meet.
#pragma once
#include <cstdint>

enum { EPITHETROWS = 1000, EPCONDS = 5 };

// Condition kinds; 0 ends a row's list.
inline constexpr int32_t EC_ORVANE = 1;  // orvane strength at least the value
inline constexpr int32_t EC_MALE = 2;  // 1: the type is not female; 0: it is
inline constexpr int32_t EC_NATION = 3;
inline constexpr int32_t EC_GROUP = 4;  // one epithet per god of the group 0..19
inline constexpr int32_t EC_FX183 = 5;  // unit attribute 183 at least the value
inline constexpr int32_t EC_FX105 = 6;  // unit attribute 105 at least the value
inline constexpr int32_t EC_STRENGTH = 7;
inline constexpr int32_t EC_UNDEAD = 11;  // the five kinds: 1 the type is, 0 it is not
inline constexpr int32_t EC_DEMON = 12;
inline constexpr int32_t EC_IMMORTAL = 14;
inline constexpr int32_t EC_IMMOBILE = 15;
inline constexpr int32_t EC_LIFELESS = 16;
inline constexpr int32_t EC_DISCIPLE = 17;  // what lets a disciple take the epithet
inline constexpr int32_t EC_TYPE = 18;  // the god's monster type
inline constexpr int32_t EC_PATH = 1000;  // + path 0..7: level at least the value
inline constexpr int32_t EC_ELEMENTS = 1051;  // fire, air, water and earth each at least the value
inline constexpr int32_t EC_SORCERY = 1052;  // astral, death, nature and blood
inline constexpr int32_t EC_ALLPATHS = 1053;
inline constexpr int32_t EC_BADSCALE = 2000;  // + scale 0..5: at least the value
inline constexpr int32_t EC_GOODSCALE = 2100;  // + scale: at most minus the value

struct epithetrow {
  // "#" the god's form of address, "!" He or She, "$" the name of the god
  // of the team leader; "end" closes the table.
  const char *text;
  int16_t mark;  // -1 marks the END row
  int16_t kind[EPCONDS];
  int16_t value[EPCONDS];
};
extern epithetrow epithets[EPITHETROWS];

// Spells. Their name lookups and every meaning of the effect values belong
// to the magic rules.
#pragma once
#include <cstdint>

#include "gamedata/tables.h"

enum { SPELLROWS = 3000, SPELLFX = 13 };
enum { RL_FREE = 254, RL_END = 255 };  // research levels that mark rows

struct spellrow {
  char name[NAMELEN];
  int8_t school;         // 0..7, -1 cannot be researched
  uint8_t researchlevel;  // 0..9
  int8_t path[2];  // -1 none
  int8_t pathlevel[2];
  int16_t fatiguecost;  // 100 and more: cost / 100 gems of the first path
  int16_t aoe;
  int16_t effect;  // 10000 and more: a ritual on the map
  int16_t range;
  int16_t precision;
  int64_t damage;  // a monster type for summonings
  int16_t nreff;
  int16_t flightspr[2];
  int16_t explspr[2];
  uint64_t spec;
  int16_t nextspell;  // extra effect that follows, 0 none
  int16_t sound;
  uint32_t fxid[SPELLFX];  // 0 ends
  int32_t fxval[SPELLFX];
};
extern spellrow spelldata[SPELLROWS];

// The halves of the enchantments phase and what they share: the enemies of
// an enchantment's owner and the fights against one commander in the
// scratch province.
#pragma once
#include <cstdint>

#include "game/records_land.h"
#include "game/records_unit.h"

// Enchantment kinds the phase acts on or asks about.
enum {
  EK_FOULAIR = 10,
  EK_WRATH = 14,
  EK_NEXUS = 19,
  EK_ENCHFOREST = 24,
  EK_PURGATORY = 26,
  EK_FROZENSEAS = 28,
  EK_BURDEN = 29,
  EK_HEALTH = 30,
  EK_CORD = 37,
  EK_HELL = 42,
  EK_ARMADA = 43,
  EK_RIMEFALL = 44,
  EK_LURE = 50,
  EK_GUARDIANS = 52,
  EK_UTTERDARK = 56,
  EK_NODROWNING = 59,
  EK_DOMECORRUPTION = 67,
  EK_MELANCHOLIA = 72,
  EK_WILDHUNT = 75,
  EK_STRANDS = 79,
  EK_KINDLY = 80,
  EK_CARRION = 82,
  EK_VORTEX = 87,
  EK_RAINBOW = 90,
  EK_VENGEFUL = 93,
};

inline bool enchalive(int32_t u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }
inline bool enchonmap(int32_t lnr) { return lnr >= 1 && lnr <= landcount; }
inline bool enchsea(int32_t lnr) { return (landgeo[lnr].terrain & TER_SEA) != 0; }

// The active global enchantment of the kind, -1 none.
int32_t activeglobal(int32_t kind);
// The same, but one whose owner is no kingdom (a damaged file) does nothing.
int32_t ownedglobal(int32_t kind);
// Kingdom k is in play and not on the owner's team.
bool enchenemy(int32_t owner, int32_t k);
// A general message to the kingdom, -1 when it takes none.
int32_t enchmsg(int32_t k);
// Adds to a 16-bit store without passing its top.
int16_t add16(int32_t v, int32_t add);
// The drawn province 1..province count.
int32_t randland();

// Province 0 as a copy of the victim's province, held by his kingdom; the
// attackers are made there next.
void scratchfield(int32_t lnr, int32_t victimowner);
// The victim comes to province 0 with his guards, the battle is fought
// (witness names the attacking side's kingdom, -1 none), he goes back and
// province 0 is emptied. The battle's number.
int32_t scratchfight(int32_t cnr, int32_t lnr, int32_t witness);

void globalenchs();    // strands .. foul air
void raidenchs();      // armada .. guardians of the deep
void provenchs();      // melancholia .. astral cords
void arenamatch();     // the death match and its prize
void expireenchs();    // the monthly countdown
void schedulearena(int32_t turn);

// 1 while an arena fight is fought.
extern uint16_t arenabattle;

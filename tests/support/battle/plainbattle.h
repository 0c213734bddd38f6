// Battle fixtures fought in tests, benchmarks and battlerun: a one-province
// game with two nations, each a few commanders leading squads of plain
// melee soldiers, and the host's way of fighting the battle.
#pragma once
#include <cstdint>

enum {
  PB_DEF = 5,     // the defender, owner of the province
  PB_ATT = 6,     // the attacker
  PB_LAND = 1,    // the battle province
  PB_SQUAD = 20,  // soldiers per squad
  PB_COMSQUADS = 5,  // squads per commander
  PB_COMTYPE = 34,   // a plain commander
  PB_DEFTYPE = 39,   // heavy infantry
  PB_ATTTYPE = 38,   // heavy infantry with another weapon
  // Made-up rows past the shipped types for the beast and flier fixtures.
  PB_TRAMPLER = 6940,
  PB_ETHEREAL,
  PB_SWALLOWER,     // tramples, swallows and digests
  PB_SHAPER,        // takes a second shape when slain
  PB_SECONDSHAPE,
  PB_BERSERKER,
  PB_FLIER,         // flies and routs easily
};

extern int32_t pb_castlemode;  // 1: the battle storms the province's fort; plainbattle sets 0

// n soldiers a side (at least 1). With spread set the soldiers' unit numbers
// spread evenly up to the last unit slot, so that the tables are far larger
// than the field.
void plainbattle(int32_t n, int32_t spread);
// The same nations and field with beasts: the defender's squads trample,
// are ethereal or swallow, the attacker's change shape, go berserk or are
// ethereal. n soldiers a side.
void beastbattle(int32_t n);
// Fliers: the attacker's squads fly to attack, the defender has foot
// soldiers and fliers; fliers rout easily and then leave at once.
void flierbattle(int32_t n);
// The fixture of the name ("plain", "beasts", "fliers"); 0 for another name.
int32_t fixturebattle(const char *name, int32_t n, int32_t spread);
// The battle as the host fights it: seeded, checksums cleared (unless keep
// is set, as for a replay), prepared and fought hidden. The winner.
int32_t fightbattle(uint32_t seed, int32_t keep, int16_t abortable);
// Writes the replay record of the battle about to be fought, fights it and
// adds its checksums; the record's path, empty when none could be made.
int32_t fightrecorded(uint32_t seed, char *path, int32_t size);
// Reads the record back into emptied tables and fights it again hidden and
// abortable against its stored checksums; the winner, or -3 when the record
// cannot be read.
int32_t replayrecord(const char *path);

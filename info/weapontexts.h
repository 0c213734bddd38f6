// What the weapon and armour displays say: the damage icons and value of a
// damage type, the texts of the special properties, the rows of a unit's
// weapons-and-armour table, the chain of secondary effects of a weapon and
// the lines of the weapon and armour panels.
#pragma once
#include <cstdint>

#include "info/infolines.h"

enum { DMGICONS = 9, DMGICONSHEET = 10, MAXWEAPONPANELS = 50 };

struct dmgicon {
  int32_t sprite;    // of sheet 10
  const char *help;
};
// The icons of the damage kinds, in their order; their count.
int32_t dmgicons(uint32_t low, uint32_t high, dmgicon out[DMGICONS]);
// The damage value as shown: "special", "fear" or the number, with its help
// and, for stun damage, its colour.
void dmgvalue(int32_t dmgtype, int32_t damage, infoline *out);

// One line per special property of a weapon (caster 0) or spell (caster set).
void weaponflaglines(infolines &l, int32_t dmgtype, uint32_t low, uint32_t high, int32_t caster);

// A row of the weapons-and-armour table of the unit box.
struct weaponarmorrow {
  int32_t wpn;          // 0 none
  char reach[16];       // "r%d" or the length
  const char *reachhelp;
  int32_t att;
  const char *atthelp;
  int32_t dmg;          // with the strength when the weapon adds it
  const char *marker;   // "*", "**" or empty
  const char *markerhelp;
  int32_t arm;          // 0 none
  int32_t prot, def, enc;
  int32_t parry;        // shields only
  bool shield;
};
enum { TABLEROWS = 10 };
// The ten rows of the unit's table.
void weaponarmorrows(int32_t unr, weaponarmorrow rows[TABLEROWS]);

// The weapon and its chain of secondary effects, each weapon once: a chain
// that comes back to a weapon already in it stops there. The count.
int32_t weaponchain(int32_t wpn, int32_t out[MAXWEAPONPANELS]);
// The lines of one weapon's panel below its name; pos is its place in the chain.
void weaponpanellines(infolines &l, int32_t wpn, int32_t pos);
// The lines of an armour's panel below its name.
void armorpanellines(infolines &l, int32_t arm);

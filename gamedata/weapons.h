// Weapons and armors.
#pragma once
#include <cstdint>

#include "gamedata/tables.h"

enum { WEAPONROWS = 2000, ARMORROWS = 1000, WEAPONFX = 3, ARMORFX = 3, ARMORPROT = 6 };

// Damage-effect codes of the damage resolution that rules name.
enum {
  dt_normal = 2,
  dt_stun = 3,
  dt_poison = 7,
  dt_holy = 24,
  dt_large = 32,
  dt_small = 33,
  dt_sizestun = 46,
  dt_paralyze = 66,
  dt_weakness = 67,
  dt_magic = 73,
  dt_raise = 74,
  dt_constructonly = 96,
  dt_drain = 103,
  dt_weapondrain = 104,
  dt_demononly = 106,
  dt_demon = 107,
  dt_cap = 109,
};

struct weaponrow {
  char name[NAMELEN];
  int64_t dmg;  // -999 marks the END row
  int16_t att;  // attack bonus; precision bonus of a missile weapon
  int16_t def;
  int16_t dt;   // damage-effect code
  int16_t len;  // 0..7
  int16_t range;  // 0 melee; -1 the wielder's strength; below -1 strength / -range
  int16_t nratt;  // attacks per round; -n one attack every n rounds
  int16_t ammo;
  uint64_t flags;     // low word 0x1 strength added ... high word 0x100000000 beam ...
  int16_t secondary;  // n: strikes the wounded; -n: strikes everyone hit
  int16_t flyspr[2];  // first -1: none
  int16_t explspr[2];
  int16_t aoe;
  int16_t sound;
  int16_t rcost;
  uint32_t fxid[WEAPONFX];  // 0 ends
  int32_t fxval[WEAPONFX];
};
extern weaponrow weapondata[WEAPONROWS];
enum : uint64_t {
  WF_STRENGTH = 0x1,
  WF_ARMORPIERCING = 0x40,
  WF_ARMORNEGATING = 0x80,
  WF_PIERCE = 0x40ull << 32,
  WF_BLUNT = 0x80ull << 32,
  WF_SLASH = 0x100ull << 32,
};

// Body parts of armor protection.
enum { AP_END = 0, AP_HEAD = 1, AP_BODY = 2, AP_ARM = 3, AP_LEG = 4, AP_SHIELD = 5, AP_WHOLE = 6 };

struct armorrow {
  char name[NAMELEN];
  uint16_t protpart[ARMORPROT];  // body part of each entry; 0 ends
  int16_t protval[ARMORPROT];
  int16_t def;  // -999 marks the END row
  int16_t enc;
  uint16_t type;  // 4 shield, 5 body armor, 6 helmet, 8 other
  int16_t rcost;
  uint32_t fxid[ARMORFX];  // 0 ends
  int32_t fxval[ARMORFX];
};
extern armorrow armordata[ARMORROWS];

extern const char *const armslotnames[6];  // body part names 0..5

int32_t weaponnr(const char *name);  // prefers a row with the strength bit; -1 when none
int32_t armornr(const char *name);   // -1 when none
int32_t armorbodyprot(int32_t armor);
int32_t armorheadprot(int32_t armor);
int32_t armorshieldprot(int32_t armor);
const char *armortypename(int32_t part);
// "ap, an, pierce, blunt, slash, " as the flags have them; one static buffer.
const char *dmgtypetext(uint32_t low, uint32_t high);

// The terms the unit statistics share: where the unit stands, the orvane
// over it, what the climate gives its powers, experience and the hero
// abilities of the hall of fame.
#pragma once
#include <cstdint>
#include "game/records_ench.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "game/fxcodes.h"

// Status bits the statistics test beside those of the unit record.
constexpr uint64_t UB_AFF_MORALE4 = 0x4;
constexpr uint64_t UB_AFF_INCAP1 = 0x40, UB_AFF_INCAP2 = 0x4000, UB_AFF_INCAP3 = 0x10000,
                   UB_AFF_INCAP4 = 0x20000, UB_AFF_INCAP5 = 0x20000000, UB_AFF_INCAP6 = 1ull << 36;
constexpr uint64_t UB_AFF_HALVED = 0x8000000;     // attack, defence and action points halved
constexpr uint64_t UB_AFF_BATTLEWOUND = 0x10000000;  // attack and defence -3, battle action points halved
constexpr uint64_t UB_BEN_PRECISE = 0x4;
constexpr uint64_t UB_BEN_STRONG = 0x80;
constexpr uint64_t UB_BEN_BERSERK = 0x100;
constexpr uint64_t UB_BEN_MORALE = 0x8000;
constexpr uint64_t UB_BEN_QUICK = 0x40000;
constexpr uint64_t UB_BEN_MR = 0x4000000;
constexpr uint64_t UB_BEN_SAPPED = 0x200ull << 32;  // strength -4, action points -1/4
constexpr uint64_t UB_BEN2_SEADEF = 0x20;
constexpr uint64_t UB_BEN2_EMPOWERED = 0x20000;
constexpr uint64_t UB_BEN2_FURY = 0x2000000;     // attack and action points +4

// Enchantments the statistics look for.
enum {
  EN_SEACURRENT = 2,   // on a sea province: its owner's units move easier there
  EN_DARKLIGHT = 21,   // lights a province
  EN_HEALTH = 30,      // global: allies gain hit points in their orvane
  EN_DARKNESS = 32,    // global
  EN_FEAR = 68,        // local: morale -4
  EN_QUAGMIRE = 85,    // local: the land counts as swamp
};

// A unit as the statistics see it; the number must be a unit in the table.
struct statunit {
  int32_t unr;
  const unitrec *u;
  const monrow *m;
  int32_t p;     // province, negative off the map
  bool sea;      // in a sea province
  int16_t heroab, herolvl;  // of the commander whose body it is, 0 for others
};
statunit statunitof(int32_t unr);

// The orvane strength over the unit, negative under a foreign orvane; capped
// at -4 there when cap is set. 0 off the map.
int32_t orvterm(const statunit &s, bool cap);
int32_t climatepowers(const statunit &s);  // the storm, cold, fire, chaos, magic and dark powers
int32_t xpsteps(int32_t xp);               // one for each of 15, 50, 100, 200 and 400
inline int32_t hero(const statunit &s, int32_t kind) { return s.heroab == kind ? s.herolvl : 0; }
int32_t sacredgodpath(const statunit &s, int32_t path);  // god path of a sacred unit, else 0
bool swampy(const statunit &s);     // a land province that hampers types without swamp survival
bool landlubber(const statunit &s); // neither amphibian nor aquatic

// Whether a global enchantment of the kind in use satisfies the test.
template <class F>
bool anyglobal(int32_t kind, F test) {
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
    if (ench[e].kind == kind && ench[e].elnr == -1 && test(ench[e])) return true;
  return false;
}

// Bless effects of a god that its sacred units get.
enum {
  BE_MOR = 500,
  BE_ATT = 501,
  BE_DEF = 502,
  BE_MR = 503,
  BE_UNDYING = 504,
  BE_HP = 505,
  BE_STR = 506,
  BE_DARKVISION = 515,
  BE_PREC = 516,
};

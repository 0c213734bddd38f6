// The grown spell table: enough spells, every school at every research level,
// battle spells and rituals of every path, each row's fields of a kind its
// effect's code reads, every spell described under a name of its own, and
// the grown rituals and battle spells of kinds the computer players weigh.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "gamedata/descriptions.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "magic/spells.h"

namespace {

enum {
  RITUAL = 10000,
  FREE = 254,
  FIRSTGROWNSPELL = 776,  // the rows after the named ones
  AREA_ALL = 666,
  MAXSQUARES = 100,  // the squares a cast keeps
  PATH_HOLY = 8,
  SG_DIVINE = 7,
  FX_PROVRANGE = 700,
  SG_AQUATIC = 0x800,
  SPEC_UNDERWATER = 0x800000,
  SPEC_ONLYUNDERWATER = 0x2000000,
};

bool inuse(int32_t s) { return isspellrow(s) && spelldata[s].researchlevel != FREE; }

bool realmonster(int64_t m) {
  return m > 0 && m < MONROWS && mondata[m].spr >= 0 && mondata[m].name[0] != 0 &&
         strcmp(mondata[m].name, "Unused Type") != 0;
}

bool among(int32_t e, std::initializer_list<int32_t> l) { return std::set<int32_t>(l).count(e) > 0; }

// Battle effects the casting code carries out and the spell scores weigh.
bool battleeffect(int32_t e) {
  if (e >= 1000 && e <= 9999) e %= 1000;
  return among(e, {1, 2, 3, 4, 7, 8, 10, 11, 13, 15, 17, 20, 21, 23, 24, 27, 28, 29, 31, 43, 54, 56, 66, 67,
                   72, 73, 74, 81, 96, 97, 99, 103, 105, 106, 107, 108}) ||
         (e >= 500 && e <= 699);
}

// Ritual effects the ritual dispatch carries out.
bool ritualeffect(int32_t e) {
  return among(e, {1, 19, 21, 22, 23, 25, 26, 30, 35, 37, 38, 39, 40, 41, 42, 44, 48, 49, 50, 52, 53, 57, 62, 63,
                   64, 68, 70, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 85, 86, 87, 89, 90, 91, 92, 93, 94, 95, 98,
                   100, 101, 102, 110, 111, 112, 113, 114, 115, 117, 118, 119});
}

// Rituals a computer player's ritual choice scores.
bool aichoosesritual(int32_t e) {
  return among(e, {1, 21, 23, 37, 38, 40, 41, 42, 48, 49, 50, 52, 53, 57, 81, 82, 83, 84, 86, 89, 91, 92, 94, 110, 113,
                   114, 119});
}

int64_t provrange(int32_t s) { return getspellattr(s, FX_PROVRANGE); }

}  // namespace

TEST(SpellGrowth, CountSchoolsLevelsAndPaths) {
  int32_t n = 0;
  int32_t bylevel[8][10] = {};
  std::set<int32_t> battlepaths, ritualpaths;
  for (int32_t s = 1; s < spellendrow(); s++) {
    if (!inuse(s)) continue;
    const spellrow &r = spelldata[s];
    n++;
    if (r.school >= 0 && r.school <= SG_DIVINE && r.researchlevel <= 9 && r.path[0] >= 0)
      bylevel[r.school][r.researchlevel]++;
    if (r.school < 0 || r.path[0] < 0) continue;
    (r.effect >= RITUAL ? ritualpaths : battlepaths).insert(r.path[0]);
  }
  EXPECT_GE(n, 500);
  for (int32_t k = 0; k <= SG_DIVINE; k++)
    for (int32_t l = 0; l <= 9; l++) EXPECT_GE(bylevel[k][l], 1) << "school " << k << " level " << l;
  for (int32_t p = 0; p <= PATH_HOLY; p++) {
    EXPECT_EQ(battlepaths.count(p), 1u) << "battle spells of path " << p;
    EXPECT_EQ(ritualpaths.count(p), 1u) << "rituals of path " << p;
  }
  // The rows from the first one of mods on stay for mods.
  EXPECT_LE(spellendrow(), FIRSTMODSPELL);
}

TEST(SpellGrowth, EveryRowHasFieldsItsEffectReads) {
  for (int32_t s = 95; s < spellendrow(); s++) {
    if (!inuse(s)) continue;
    const spellrow &r = spelldata[s];
    if (r.school < 0) continue;
    const std::string what = std::to_string(s) + " " + r.name;
    EXPECT_GE(r.path[0], 0) << what;
    EXPECT_LE(r.path[0], PATH_HOLY) << what;
    EXPECT_LE(r.researchlevel, 9) << what;
    EXPECT_GE(r.pathlevel[0], 1) << what;
    EXPECT_LE(r.pathlevel[0], 9) << what;
    if (r.path[1] >= 0) {
      EXPECT_GE(r.pathlevel[1], 1) << what;
    }
    // Holy spells cannot be paid in gems.
    if (r.path[0] == PATH_HOLY) {
      EXPECT_LT(r.fatiguecost, 100) << what;
    }
    if (r.school == SG_DIVINE) {
      EXPECT_EQ(r.path[0], PATH_HOLY) << what;
    }
    EXPECT_GE(r.nreff, 1) << what;
    if (r.effect >= RITUAL) {
      const int32_t e = r.effect - RITUAL;
      EXPECT_TRUE(ritualeffect(e)) << what;
      if (e == 1 || e == 21 || e == 37 || e == 38) {
        EXPECT_TRUE(realmonster(r.damage) || (e == 1 && r.damage < 0) || (e == 37 && r.damage < 0)) << what;
        // Sea beings are only called where they can live.
        if (realmonster(r.damage) && (mondata[r.damage].flags & SG_AQUATIC) && e == 1) {
          EXPECT_NE(r.spec & SPEC_ONLYUNDERWATER, 0u) << what;
        }
      }
      if (e == 37 || e == 38 || e == 40 || e == 41 || e == 48 || e == 91) {
        EXPECT_GT(provrange(s), 0) << what;
      }
      if (e == 40 || e == 41 || e == 91) {
        EXPECT_GT(r.damage, 0) << what;
      }
      if (e == 48) {
        EXPECT_TRUE((r.damage >= 0 && r.damage <= 8) || among((int32_t)r.damage, {51, 53, 55})) << what;
      }
      continue;
    }
    EXPECT_TRUE(battleeffect(r.effect)) << what;
    const int32_t e = r.effect >= 1000 ? r.effect % 1000 : r.effect;
    EXPECT_TRUE(r.aoe == AREA_ALL || (r.aoe >= 0 && r.aoe <= MAXSQUARES)) << what;
    EXPECT_GE(r.range, 0) << what;
    EXPECT_LE(r.range, 100) << what;
    EXPECT_GE(r.precision, 0) << what;
    EXPECT_LE(r.precision, 100) << what;
    if (e == 1 || e == 21 || e == 43) {
      EXPECT_TRUE(realmonster(r.damage) || (e == 1 && r.damage == -1)) << what;
    }
    if (among(e, {2, 3, 4, 7, 13, 17, 24, 66, 73, 103})) {
      EXPECT_GE(r.damage, 1) << what;
      EXPECT_LE(r.damage, 999) << what;
    }
    if (among(e, {10, 11, 23})) {
      EXPECT_NE(r.damage, 0) << what;
    }
    if (r.aoe == AREA_ALL) {
      EXPECT_EQ(r.range, 0) << what;
    }
  }
}

TEST(SpellGrowth, EverySpellDescribedUnderANameOfItsOwn) {
  std::map<std::string, int32_t> names;
  for (int32_t s = 1; s < spellendrow(); s++) {
    if (!inuse(s)) continue;
    const spellrow &r = spelldata[s];
    std::string n = r.name;
    for (char &c : n) c = (char)tolower((unsigned char)c);
    const auto [it, fresh] = names.emplace(n, s);
    EXPECT_TRUE(fresh) << s << " " << r.name << " has the name of " << it->second;
    EXPECT_GT(strlen(r.name), 2u) << s;
    EXPECT_GT(getspldscr(s), 0) << s << " " << r.name;
  }
}

TEST(SpellGrowth, TheGrownSpellsAreOnesComputerPlayersWeigh) {
  int32_t rituals = 0, battle = 0;
  std::set<int32_t> ritualpaths;
  for (int32_t s = FIRSTGROWNSPELL; s < spellendrow(); s++) {
    if (!inuse(s)) continue;
    const spellrow &r = spelldata[s];
    if (r.effect >= RITUAL) {
      EXPECT_TRUE(aichoosesritual(r.effect - RITUAL)) << r.name;
      ritualpaths.insert(r.path[0]);
      rituals++;
    } else {
      // A battle spell the scores see: no battlefield enchantment that the
      // scores give a mere point.
      EXPECT_NE(r.effect, 81) << r.name;
      battle++;
    }
    // Beings that live in the sea: their summons can be cast there.
    if ((r.effect == RITUAL + 1 || r.effect == 1) && realmonster(r.damage) &&
        (mondata[r.damage].flags & SG_AQUATIC)) {
      EXPECT_NE(r.spec & SPEC_UNDERWATER, 0u) << r.name;
    }
  }
  EXPECT_GE(rituals, 80);
  EXPECT_GE(battle, 120);
  EXPECT_EQ(ritualpaths.size(), 9u);
}

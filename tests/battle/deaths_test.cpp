// Death and what comes after it: revivals, immortals, reincarnation, and
// the avoidance of damage by strength of the blow.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "battle/battlestate.h"
#include "battle/damage.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_hp.h"
#include "gamedata/monsters.h"
#include "magic/unitfx.h"
#include "tests/battle/battlefixture.h"
#include "tests/game/unitfixture.h"

namespace deaths_test_file {

namespace {

constexpr uint64_t DT_LIFEAFTER = 0x200000, DT_AVENGER = 0x400000, DT_ETHEREAL = 0x8000000, DT_LUCK = 0x2;
constexpr uint64_t DT_ONESAVE = 0x1, DT_MOSS = 0x8, DT_MIST = 0x10000, DT_TWICE = 0x400000, DT_MIRROR = 0x1000000,
                   DT_PYRE = 0x8000000, DT_FOOL = 0x1ull << 32;
constexpr uint32_t DT_NOTMAGIC = 0x200000, DT_LINGER = 0x2000;

// The defender's orvane holds the battle province.
void holyground() {
  land[BLAND].orvowner = DEF;
  land[BLAND].orvane = 3;
}

// Each named log line appears, in this order.
void inorder(const std::string &log, const std::vector<const char *> &lines) {
  size_t at = 0;
  for (const char *l : lines) {
    size_t f = log.find(l, at);
    EXPECT_NE(f, std::string::npos) << "missing or out of order: " << l;
    if (f != std::string::npos) at = f;
  }
}

struct deathrow {
  const char *what;
  void (*setup)(int32_t u);
  int64_t amount;
  int32_t dead;    // what damage answers
  int32_t lnr;     // the province afterwards (-1 for a corpse)
  int32_t mnr;     // the type afterwards, 0 unchanged
  std::vector<const char *> log;
};

const deathrow deathrows[] = {
    {"a second shape below the strongest blows", [](int32_t u) { giveownfx(u, {{194, T_GIANT}}); }, 900, 0, BLAND,
     T_GIANT, {}},
    {"no second shape for a blow of 9000", [](int32_t u) { giveownfx(u, {{194, T_GIANT}}); }, 9000, 1, -1, 0, {}},
    {"the pyre raises the rested", [](int32_t u) { unit[u].ben2 |= DT_PYRE; }, 20, 0, BLAND, 0, {"phoenixpyre"}},
    {"the tired burn on to be twice born",
     [](int32_t u) {
       unit[u].ben2 |= DT_PYRE | DT_TWICE;
       unit[u].fatigue = 100;
       holyground();
     },
     20, 0, -6, 299, {"phoenixpyre", "Immortal/Twiceborn", "twiceborn resurrected"}},
    {"twice born under a foreign orvane dies", [](int32_t u) { unit[u].ben2 |= DT_TWICE; }, 20, 1, -1, 0,
     {"Immortal/Twiceborn"}},
    {"an immortal waits to rise at home",
     [](int32_t u) {
       mondata[unit[u].mnr].flags |= MF_IMMORTAL;
       holyground();
     },
     20, 0, -6, 0, {"Immortal/Twiceborn", "immortal resurrected"}},
    {"no immortal rises from a blow of 9000",
     [](int32_t u) {
       mondata[unit[u].mnr].flags |= MF_IMMORTAL;
       holyground();
     },
     9000, 1, -1, 0, {}},
    {"life after death rises soulless", [](int32_t u) { unit[u].ben |= DT_LIFEAFTER; }, 900, 0, BLAND, 197, {}},
    {"a reforming body comes back", [](int32_t u) { giveownfx(u, {{394, 100}}); }, 20, 0, BLAND, 0, {}},
    {"a second shape comes before reforming", [](int32_t u) { giveownfx(u, {{194, T_GIANT}, {394, 100}}); }, 20, 0,
     BLAND, T_GIANT, {}},
};

}  // namespace

TEST(DamageRevive, DeathEffectsComeInTheirOrderAndByTheStrengthOfTheBlow) {
  for (const deathrow &r : deathrows) {
    SCOPED_TRACE(r.what);
    battlegame();
    int32_t u = fieldunit(T_MAN, DEF, 10, 10);
    r.setup(u);
    readlog();
    EXPECT_EQ(damage(u, r.amount, 0, 0, 2), r.dead);
    inorder(readlog(), r.log);
    EXPECT_EQ(unit[u].lnr, r.lnr);
    EXPECT_EQ(unit[u].hp > 0, r.dead == 0);
    if (r.mnr) {
      EXPECT_EQ(unit[u].mnr, r.mnr);
    }
    checklandlists();
  }
}

// A risen phoenix and a reformed body pay in fatigue, drawn after the death,
// and stand again at their full strength (less what their wounds now take).
TEST(DamageRevive, RisingTakesFatigueFromItsOwnDraws) {
  for (uint32_t seed = 1; seed <= 6; seed++) {
    battlegame();
    int32_t p = fieldunit(T_MAN, DEF, 10, 10), r = fieldunit(T_MAN, DEF, 20, 10);
    unit[p].ben2 |= DT_PYRE;
    giveownfx(r, {{394, 100}});
    seedrandom(seed);
    damage(p, 20, 0, 0, 2);
    damage(r, 20, 0, 0, 2);
    EXPECT_GE(unit[p].fatigue, 31);
    EXPECT_TRUE(unit[p].ben2 & DT_PYRE);
    EXPECT_EQ(unit[p].hp, getmaxhp(p));
    EXPECT_GE(unit[r].fatigue, 7);
    EXPECT_EQ(unit[r].hp, getmaxhp(r));
  }
}

// Every state that turns a blow aside, against blows of 900 and lingering
// harm: those always land in full and wake no avenger.
TEST(DamageAvoid, NoStateTurnsAsideTheStrongestBlowOrLingeringHarm) {
  struct avoidrow {
    const char *what;
    uint64_t ben, ben2;
    int32_t fx;  // an own ability of 100, 0 none
    uint32_t spec;
  } rows[] = {
      {"mirror image", 0, DT_MIRROR, 0, 0},   {"protective force", 0, 0, 383, 0},
      {"ethereal", DT_ETHEREAL, 0, 0, DT_NOTMAGIC}, {"mist form", 0, DT_MIST, 0, 0},
      {"moss body", 0, DT_MOSS, 0, 0},        {"one save", 0, DT_ONESAVE, 0, 0},
      {"fool's luck", 0, DT_FOOL, 0, 0},      {"luck", DT_LUCK, 0, 0, 0},
  };
  for (const avoidrow &r : rows) {
    SCOPED_TRACE(r.what);
    int32_t saved = 0;
    for (uint32_t seed = 1; seed <= 12; seed++) {
      for (int32_t kind = 0; kind < 3; kind++) {
        battlegame();
        mondata[T_MAN].hp = 2000;
        int32_t u = fieldunit(T_MAN, DEF, 10, 10);
        setunithp(u, kind == 1 ? 2000 : 10);
        unit[u].ben = r.ben | DT_AVENGER;
        unit[u].ben2 = r.ben2;
        if (r.fx) giveownfx(u, {{r.fx, 100}});
        avengerdef = 0;
        int64_t amount = kind == 1 ? 900 : 10;
        uint32_t spec = kind == 2 ? DT_LINGER : r.spec;  // as every lingering harm passes it
        seedrandom(seed);
        damage(u, amount, spec, 0, 2);
        int32_t lost = (kind == 1 ? 2000 : 10) - std::max<int32_t>(unit[u].hp, 0);
        if (kind == 0) {
          saved += lost < 10;
          EXPECT_EQ(avengerdef, lost > 0 ? 1 : 0);
        } else {
          EXPECT_EQ(lost, amount) << "kind " << kind;
          EXPECT_EQ(avengerdef, kind == 1 ? 1 : 0) << "kind " << kind;
        }
      }
    }
    EXPECT_GT(saved, 0);
  }
}

// Mist form: one point a hit; a light blow of no magic keeps it nearly always.
TEST(DamageAvoid, MistTakesOnePointAndLastsOnlyAgainstLightPlainBlows) {
  struct mistrow {
    int64_t amount;
    uint32_t spec;
    int32_t lasts;
  } rows[] = {{20, DT_NOTMAGIC, 1}, {25, DT_NOTMAGIC, 1}, {26, DT_NOTMAGIC, 0}, {5, 0, 0}};
  for (const mistrow &r : rows) {
    int32_t kept = 0;
    for (uint32_t seed = 1; seed <= 10; seed++) {
      battlegame();
      int32_t u = fieldunit(T_MAN, DEF, 10, 10);
      unit[u].ben2 = DT_MIST;
      seedrandom(seed);
      damage(u, r.amount, r.spec, 0, 2);
      EXPECT_EQ(unit[u].hp, 9) << r.amount;
      kept += (unit[u].ben2 & DT_MIST) != 0;
    }
    EXPECT_EQ(kept, r.lasts ? 10 : 0) << r.amount;
  }
}

// A guru under his own orvane may come back reborn; a replay never draws for it.
TEST(DamageRevive, AGuruMayBeRebornUnderHisOrvane) {
  int32_t reborn = 0, absorbed = 0;
  for (uint32_t seed = 1; seed <= 40; seed++) {
    battlegame();
    holyground();
    kingdom[DEF].capital = BLAND;
    int32_t c = fieldcom(T_MAN, DEF, 10, 10), u = com[c].unr;
    giveownfx(u, {{304, 100}});
    unit[u].xp = 80;  // old enough to join his god instead
    int16_t orv = land[BLAND].orvane;
    seedrandom(seed);
    readlog();
    int32_t d = damage(u, 20, 0, 0, 2);
    EXPECT_NE(readlog().find("Guru"), std::string::npos);
    if (d == 0) {
      reborn++;
      EXPECT_EQ(unit[u].lnr, -6) << seed;
      EXPECT_EQ(unit[u].hp, 1) << seed;
      EXPECT_EQ(land[BLAND].orvane, orv) << seed;
    } else if (land[BLAND].orvane != orv) {
      absorbed++;
      EXPECT_EQ(land[BLAND].orvane, orv + 1) << seed;
    }
  }
  EXPECT_GT(reborn, 0);
  EXPECT_GT(absorbed, 0);
  // A replay draws as the hosted battle did and ends in the same records;
  // only its owner hears nothing of it.
  for (uint32_t seed = 1; seed <= 8; seed++) {
    struct outcome {
      int32_t dead, hp, lnr, mnr, orvane, msgs;
      int64_t drawn;
      bool operator==(const outcome &) const = default;
    } got[2];
    for (int32_t replay : {0, 1}) {
      battlegame();
      holyground();
      kingdom[DEF].capital = BLAND;
      abortable = replay;
      int32_t u = com[fieldcom(T_MAN, DEF, 10, 10)].unr;
      giveownfx(u, {{304, 100}});
      unit[u].xp = 30;
      int32_t m0 = highestmsg;
      seedrandom(seed);
      int64_t p0 = randposition();
      int32_t d = damage(u, 20, 0, 0, 2);
      got[replay] = {d, unit[u].hp, unit[u].lnr, unit[u].mnr, land[BLAND].orvane, highestmsg - m0,
                     randposition() - p0};
      abortable = 0;
    }
    EXPECT_GT(got[0].drawn, 1) << seed;
    EXPECT_EQ(got[1].msgs, 0) << seed;
    got[1].msgs = got[0].msgs;
    EXPECT_TRUE(got[0] == got[1]) << seed;
  }
}

// A death shakes the dead unit's squad; one of no squad shakes nobody.
TEST(DamageDeath, ASquadlessDeathShakesNoOtherSquadlessUnit) {
  battlegame();
  int32_t c = fieldcom(T_MAN, DEF, 10, 10), lone = fieldunit(T_MAN, DEF, 20, 10);
  int32_t foe = com[fieldcom(T_MAN, ATT, 30, 10)].unr;
  unit[lone].mc = unit[foe].mc = 0;
  EXPECT_EQ(damage(com[c].unr, 50, 0, 0, 2), 1);
  EXPECT_EQ(unit[lone].mc, 0);
  EXPECT_EQ(unit[foe].mc, 0);
}

}  // namespace deaths_test_file

// The computer players at the coast: an amphibious army in the sea attacks
// the weak coastal province beside it and leaves behind what cannot land,
// its nation counts the coast as a border to make war over, its armies are
// not filled with troops that cannot leave the sea, troops that can cross the
// coast go to a leader who can, its sea forts recruit leaders who can land,
// one left without commanders takes a leader at once, and a sea nation whose
// troops are spread over busy commanders attacks with all of them.
#include <gtest/gtest.h>

#include "ai/attack.h"
#include "ai/diplo.h"
#include "ai/driver.h"
#include "ai/form.h"
#include "ai/pathtables.h"
#include "ai/recruit.h"
#include "ai/strength.h"
#include "foundation/random.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_leadership.h"
#include "game/rules_links.h"
#include "game/rules_squads.h"
#include "game/landunits.h"
#include "turn/transfer.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "turn/orders.h"

namespace aisea_test_file {

namespace {

enum { T_FROG = 6980, T_FISH = 6981, T_WALKER = 6982, K = 6, FOE = 7, SEA = 1, DEEP = 2, COAST = 3, INLAND = 4 };

// The test nation's recruit list as the game had it, put back at the end.
struct keptrecruits {
  int32_t *list = nationdata[K].recruit;
  int32_t saved[sizeof nationdata[K].recruit / sizeof nationdata[K].recruit[0]];
  keptrecruits() { memcpy(saved, list, sizeof saved); }
  ~keptrecruits() { memcpy(list, saved, sizeof saved); }
  keptrecruits(const keptrecruits &) = delete;
  keptrecruits &operator=(const keptrecruits &) = delete;
};

// 1 and 2 the sea nation's sea, 3 a coastal land province of a rival, 4
// land behind it; 1-2, 1-3 and 3-4 border.
class AiSea : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(4);
    clearwarmatrix();
    for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].teamleader = static_cast<int16_t>(k), kingdom[k].god = -1;
    for (int32_t k : {K, FOE}) kingdom[k].controller = CTRL_AI;
    maketype(T_FROG, "Test Frog", 60);
    mondata[T_FROG].flags = MF_AMPHIBIAN;
    maketype(T_FISH, "Test Fish", 60);
    mondata[T_FISH].flags = MF_AQUATIC;
    for (int32_t t : {T_FROG, T_FISH}) {
      mondata[t].mapmove = 2;
      mondata[t].att = mondata[t].def = mondata[t].str = 12;
    }
    setterrain(SEA, TER_SEA);
    setterrain(DEEP, TER_SEA);
    for (int32_t p : {SEA, DEEP}) land[p].owner = land[p].fortowner = K;
    // The sea nation's fort, away from where its armies stand.
    land[DEEP].fort = 1;
    for (int32_t p : {COAST, INLAND}) land[p].owner = land[p].fortowner = FOE;
    link(SEA, DEEP);
    link(SEA, COAST);
    link(COAST, INLAND);
    warmatrix[K][FOE] = 10;
    for (int32_t &g : aigood) g = 0;
    aifixeddef = 1;
    aipathreset();
  }
  // A commander of the type with n troops of the troop type in his first squad.
  static int32_t army(int32_t lnr, int32_t type, int32_t troops, int32_t n) {
    const int32_t c = placecom(type, K, lnr);
    for (int32_t &s : com[c].snr) s = -1;
    const int32_t s = getcomsquad(c, 0);
    for (int32_t i = 0; i < n; i++) setunitsnr(placeunit(troops, K, lnr, 60), s);
    return c;
  }
  static void reset() {
    for (int32_t c = 0; c <= highestcom; c++) com[c].host_order = 0, com[c]._a1 = 0, aigood[c] = 0;
  }
  // The nation's attack orders of one seed, given afresh.
  static void attackwith(int32_t seed) {
    reset();
    seedrandom(seed);
    aipathreset();
    ai_attack(K);
  }
  // How often over the seeds the commander was sent into the province.
  static int32_t attacks(int32_t cnr, int32_t lnr) {
    int32_t n = 0;
    for (int32_t seed = 1; seed <= 60; seed++) {
      attackwith(seed);
      n += com[cnr].host_order == ORD_MOVE && com[cnr]._a1 == lnr;
    }
    return n;
  }
};

TEST_F(AiSea, AmphibiousArmyAttacksTheWeakCoastFromTheSea) {
  const int32_t frogs = army(SEA, T_FROG, T_FROG, 6);
  ASSERT_GT(comstr(frogs), 150);
  EXPECT_GT(attacks(frogs, COAST), 30) << "the undefended coast is taken from the sea";
  // A strong coast is left alone but for the small chance.
  land[COAST].defence2 = 100;
  EXPECT_LT(attacks(frogs, COAST), 10);
}

TEST_F(AiSea, TroopsThatCannotLandStayBehind) {
  const int32_t frogs = army(SEA, T_FROG, T_FROG, 6);
  const int32_t fish = army(SEA, T_FISH, T_FISH, 6);
  // The aquatic army never goes on land, nor does it hold the amphibious one back.
  EXPECT_EQ(attacks(fish, COAST), 0);
  EXPECT_GT(attacks(frogs, COAST), 30);
  // An amphibious leader whose own squad holds a fish cannot land at all.
  setunitsnr(placeunit(T_FISH, K, SEA, 60), com[frogs].snr[0]);
  EXPECT_EQ(attacks(frogs, COAST), 0);
}

TEST_F(AiSea, TheCoastIsABorderWhereTheArmiesCross) {
  land[SEA].owner = land[SEA].fortowner = K;
  gameturn = 50;
  warmatrix[K][FOE] = 0;
  // Only an aquatic army: the coast is no border of the sea nation.
  const int32_t fish = army(SEA, T_FISH, T_FISH, 2);
  EXPECT_EQ(nbrborderlands(K, FOE), 0);
  // An army that can land makes the coastal rival a neighbour to fight.
  army(DEEP, T_FROG, T_FROG, 2);
  EXPECT_EQ(nbrborderlands(K, FOE), 1);
  EXPECT_EQ(declarewar(K), FOE);
  EXPECT_EQ(warmatrix[K][FOE], 10);
  // The land nation without sea-going armies does not count the sea.
  EXPECT_EQ(nbrborderlands(FOE, K), 0);
  (void)fish;
}

TEST_F(AiSea, AmphibiousLeadersInTheSeaTakeOnlyTroopsThatLand) {
  const int32_t frog = placecom(T_FROG, K, SEA);
  for (int32_t &s : com[frog].snr) s = -1;
  const int32_t f1 = placeunit(T_FISH, K, SEA), f2 = placeunit(T_FROG, K, SEA);
  fc(frog);
  EXPECT_LT(unit[f1].snr, 0) << "a fish would keep him in the sea";
  EXPECT_GE(unit[f2].snr, 0);
  // An aquatic leader takes both: he cannot land anyway.
  const int32_t fishlead = placecom(T_FISH, K, SEA);
  for (int32_t &s : com[fishlead].snr) s = -1;
  fc(fishlead);
  EXPECT_GE(unit[f1].snr, 0);
  // On a sea nation's coast, a troop that cannot go into the sea would keep
  // him on land; on a land nation's coast he takes it.
  maketype(T_WALKER, "Test Walker", 60);
  land[COAST].owner = land[COAST].fortowner = K;
  for (int32_t capital : {SEA, INLAND}) {
    const int32_t coastfrog = placecom(T_FROG, K, COAST);
    for (int32_t &s : com[coastfrog].snr) s = -1;
    const int32_t w = placeunit(T_WALKER, K, COAST);
    kingdom[K].capital = static_cast<int16_t>(capital);
    fc(coastfrog);
    EXPECT_EQ(unit[w].snr >= 0, capital == INLAND) << "capital " << capital;
  }
}

// What is left of a small sea nation never reaches the usual 150: its whole
// province army still takes a province it surely beats, and never risks
// itself on the small chance against a stronger one.
TEST_F(AiSea, ASmallSeaNationTakesOnlyWhatItSurelyBeats) {
  const int32_t cs[] = {army(SEA, T_FROG, T_FROG, 1), army(SEA, T_FROG, T_FROG, 1)};
  const int32_t total = comstr(cs[0]) + comstr(cs[1]);
  ASSERT_LE(total, 150);
  struct small {
    const char *what;
    int32_t capital, defence, least, most;  // attacks of 60
  };
  const small cases[] = {
      {"an undefended coast", SEA, 0, 30, 60},
      {"a coast it does not beat by half again", SEA, 100, 0, 0},
      {"a land nation's small armies", COAST, 0, 0, 0},
  };
  for (const small &sc : cases) {
    kingdom[K].capital = static_cast<int16_t>(sc.capital);
    land[COAST].defence2 = static_cast<int8_t>(sc.defence);
    if (sc.defence > 0) {
      ASSERT_GE(3 * landdefstr(COAST), 2 * total);
    }
    int32_t n = 0;
    for (int32_t seed = 1; seed <= 60; seed++) {
      attackwith(seed);
      const int32_t sent = (com[cs[0]].host_order == ORD_MOVE && com[cs[0]]._a1 == COAST) +
                           (com[cs[1]].host_order == ORD_MOVE && com[cs[1]]._a1 == COAST);
      EXPECT_NE(sent, 1) << sc.what << ", seed " << seed << ": the army goes whole";
      n += sent == 2;
    }
    EXPECT_GE(n, sc.least) << sc.what;
    EXPECT_LE(n, sc.most) << sc.what;
  }
}

// A leader who cannot cross the coast (out of the sea, or into it from a sea
// nation's coast) holds troops that could, beside a leader who can: forming
// the armies hands them over, by the transfer a player gives, up to the new
// leader's leadership, and only in one province.
TEST_F(AiSea, TroopsThatCanCrossGoToALeaderWhoCan) {
  struct shore {
    const char *what;
    int32_t at, capital;  // where the armies stand, the nation's capital
    int32_t frogs;        // amphibious troops under the leader who cannot cross
    int32_t leaderat;     // where the amphibious leader stands
    uint32_t lead;        // his leadership flags
    bool handed;          // any troops handed over
  };
  const shore cases[] = {
      {"in the sea, room for all", SEA, SEA, 6, SEA, 0, true},
      {"in the sea, a poor leader", SEA, SEA, 30, SEA, LEAD_POOR, true},
      {"in the sea, the leader in another province", SEA, SEA, 6, DEEP, 0, false},
      {"on a sea nation's coast", COAST, SEA, 6, COAST, 0, true},
      {"on a land nation's coast", COAST, INLAND, 6, COAST, 0, false},
  };
  for (const shore &sc : cases) {
    for (int32_t seed = 1; seed <= 8; seed++) {
      SetUp();
      maketype(T_WALKER, "Test Walker", 60);
      mondata[T_WALKER].mapmove = 2;
      mondata[T_FROG].flags3 = sc.lead;
      for (int32_t p : {COAST, INLAND}) land[p].owner = land[p].fortowner = K;
      kingdom[K].capital = static_cast<int16_t>(sc.capital);
      // The one who cannot cross, and a troop of his own kind.
      const int32_t stuck = sc.at == SEA ? T_FISH : T_WALKER;
      const int32_t holder = army(sc.at, stuck, T_FROG, sc.frogs);
      const int32_t own = placeunit(stuck, K, sc.at, 60);
      setunitsnr(own, com[holder].snr[0]);
      const int32_t frog = placecom(T_FROG, K, sc.leaderat);
      for (int32_t &s : com[frog].snr) s = -1;
      seedrandom(seed);
      ai_form(K);
      int32_t withfrog = 0, withholder = 0, left = -1;
      for (int32_t u = firstlandunit(sc.at); u >= 0; u = nextlandunit(sc.at, u)) {
        if (unit[u].mnr != T_FROG || u2c(u) >= 0) continue;
        const int32_t c = findsquadcom(unit[u].snr);
        withfrog += c == frog;
        withholder += c == holder;
        if (c == holder) left = u;
      }
      SCOPED_TRACE(testing::Message() << sc.what << ", seed " << seed);
      EXPECT_EQ(findsquadcom(unit[own].snr), holder) << "his own kind stays with him";
      if (!sc.handed) {
        EXPECT_EQ(withfrog, 0);
        EXPECT_EQ(withholder, sc.frogs);
        continue;
      }
      EXPECT_GT(withfrog, 0);
      EXPECT_EQ(withfrog + withholder, sc.frogs) << "no troop is left without a leader";
      EXPECT_LE(comunits(frog, nullptr, nullptr), maxcomunits(frog, nullptr, nullptr));
      if (left >= 0) {
        EXPECT_EQ(transferunit(left, frog, com[frog].snr[0], 0), -2) << "he takes troops while he has room";
      }
    }
  }
}

// At a sea nation's fort in the sea only a leader who can land makes room
// for troops, and a leader type who cannot land is not what it recruits; a
// land nation's sea fort keeps the usual choice.
TEST_F(AiSea, ASeaFortRecruitsLeadersWhoCanLand) {
  keptrecruits keep;
  int32_t *list = keep.list;
  struct fort {
    const char *what;
    int32_t capital;
    int32_t beside;  // the type of a leader with room in the fort, -1 none
    int32_t fishleast, fishmost, frogleast, frogmost;  // of 40 tries
  };
  const fort cases[] = {
      {"no leader there", DEEP, -1, 0, 0, 30, 40},
      {"a leader with room who cannot land", DEEP, T_FISH, 0, 0, 30, 40},
      {"a leader with room who can land", DEEP, T_FROG, 0, 0, 0, 15},
      {"a land nation's sea fort", INLAND, -1, 5, 40, 5, 40},
  };
  for (const fort &fc : cases) {
    SetUp();
    list[0] = NR_END;
    makenation(K, {{186, T_FISH}, {187, T_FROG}});  // the leaders of its sea forts
    land[INLAND].owner = land[INLAND].fortowner = K;
    kingdom[K].capital = static_cast<int16_t>(fc.capital);
    if (fc.beside >= 0) {
      const int32_t c = placecom(fc.beside, K, DEEP);
      ASSERT_GT(maxcomunits(c, nullptr, nullptr) - comunits(c, nullptr, nullptr), 10) << fc.what;
    }
    int32_t fish = 0, frogs = 0;
    for (int32_t seed = 1; seed <= 40; seed++) {
      seedrandom(seed);
      land[DEEP].cqlen = 0;
      kingdom[K].gold = 10000;
      ai_recruitcom(K, 1, 0);
      if (land[DEEP].cqlen == 0) continue;
      fish += land[DEEP].cqueue[0] == T_FISH;
      frogs += land[DEEP].cqueue[0] == T_FROG;
    }
    SCOPED_TRACE(fc.what);
    EXPECT_GE(fish, fc.fishleast);
    EXPECT_LE(fish, fc.fishmost);
    EXPECT_GE(frogs, fc.frogleast);
    EXPECT_LE(frogs, fc.frogmost);
  }
}

// A sea nation whose commanders are all gone waits for no ten free troops
// before it takes a leader where one of its troops stands, at a fort or in a
// province without one; with a commander left, and for a land nation, the
// wait holds.
TEST_F(AiSea, ASeaNationWithoutCommandersTakesALeaderAtOnce) {
  keptrecruits keep;
  int32_t *list = keep.list;
  struct leaderless {
    const char *what;
    int32_t capital;
    int32_t left;  // where a commander of its own stands, 0 none
    bool recruits;
  };
  const leaderless cases[] = {
      {"a sea nation without commanders", SEA, 0, true},
      {"a sea nation with a commander far away", SEA, SEA, false},
      {"a land nation without commanders", INLAND, 0, false},
  };
  for (const leaderless &lc : cases) {
    for (int32_t f : {0, 1}) {
      SetUp();
      list[0] = NR_FOREIGNCOMS, list[1] = T_FROG, list[2] = NR_END;
      makenation(K, {{186, T_FROG}});  // the leader of its sea forts
      land[COAST].owner = land[COAST].fortowner = K;
      kingdom[K].capital = static_cast<int16_t>(lc.capital);
      if (lc.left > 0) placecom(T_FROG, K, lc.left);
      // One free troop where the leader is bought: not the ten waited for.
      const int32_t at = f == 1 ? DEEP : COAST;
      placeunit(T_FROG, K, at, 60);
      int32_t queued = 0;
      for (int32_t seed = 1; seed <= 20; seed++) {
        seedrandom(seed);
        for (int32_t p : {SEA, DEEP, COAST}) land[p].cqlen = 0;
        kingdom[K].gold = 1000;
        ai_recruitcom(K, f, 10);
        queued += land[at].cqlen == 1 && land[at].cqueue[0] == T_FROG;
        EXPECT_EQ(land[SEA].cqlen, 0) << "no troop of its own stands there";
      }
      SCOPED_TRACE(testing::Message() << lc.what << ", fort " << f);
      if (lc.recruits) {
        EXPECT_EQ(queued, 20);
      } else {
        EXPECT_EQ(queued, 0);
      }
    }
  }
}

// Three small armies of the sea nation's commanders, each busy with an order
// worth a little more than its own attack: none attacks alone.
TEST_F(AiSea, ASeaNationsBusyArmiesAttackTogether) {
  int32_t cs[3];
  for (int32_t &c : cs) c = army(SEA, T_FROG, T_FROG, 2);
  int32_t total = 0;
  for (int32_t c : cs) {
    total += comstr(c);
    ASSERT_LE(comstr(c), 150);
  }
  ASSERT_GT(total, 150);
  auto busyattacks = [&](int32_t capital) {
    kingdom[K].capital = static_cast<int16_t>(capital);
    int32_t n = 0;
    for (int32_t seed = 1; seed <= 60; seed++) {
      reset();
      for (int32_t c : cs) aigood[c] = comstr(c) / 5 + 1;
      seedrandom(seed);
      aipathreset();
      ai_attack(K);
      int32_t sent = 0;
      for (int32_t c : cs) sent += com[c].host_order == ORD_MOVE && com[c]._a1 == COAST;
      if (sent == 0) continue;
      EXPECT_EQ(sent, 3) << "seed " << seed << ": the army goes whole";
      for (int32_t c : cs) EXPECT_GE(aigood[c], total / 5) << "the attack's good holds the order";
      n++;
    }
    return n;
  };
  EXPECT_GT(busyattacks(SEA), 30) << "the sea nation's province army attacks together";
  EXPECT_EQ(busyattacks(COAST), 0) << "a land nation keeps the rule of single armies";
  // A commander busy with something worth more than the whole attack stays.
  kingdom[K].capital = SEA;
  reset();
  for (int32_t c : cs) aigood[c] = comstr(c) / 5 + 1;
  aigood[cs[2]] = 1000;
  int32_t stays = 0;
  for (int32_t seed = 1; seed <= 60; seed++) {
    for (int32_t c : cs) com[c].host_order = 0, com[c]._a1 = 0;
    aigood[cs[0]] = comstr(cs[0]) / 5 + 1, aigood[cs[1]] = comstr(cs[1]) / 5 + 1;
    seedrandom(seed);
    aipathreset();
    ai_attack(K);
    stays += com[cs[2]].host_order != ORD_MOVE;
    if (comstr(cs[0]) + comstr(cs[1]) <= 150) {
      EXPECT_NE(com[cs[0]].host_order, ORD_MOVE);
    }
  }
  EXPECT_EQ(stays, 60);
}

}  // namespace

}  // namespace aisea_test_file

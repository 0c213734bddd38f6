// The end of a month for units and provinces: healing, the countryside
// taken back by its fort, the aftermath's tidying, the thinning of a nearly
// full unit table, and the small army rules behind them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/files_header.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_hp.h"
#include "game/squadunits.h"
#include "game/unitfx.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/armytidy.h"
#include "host/heal.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

// Runs the host's end of month steps and the army rules behind them on the fixture game, mostly
// from tables of cases. A test changes the global unit, commander, province or monster records,
// calls one step and reads the same records or the messages back. Since the steps alter these
// shared tables, the larger case loops call SetUp again before each case. fillunits and
// livingcount serve the overpopulation test, which needs a nearly full unit table.
class Hostend : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    highestmon = FIXMONSTERTYPE;
    clearmsgs();
  }
};

constexpr int32_t TROOP = 2;  // one of A's spearmen in A's capital

TEST_F(Hostend, HealingBringsUnitsToTheirMaximum) {
  struct healcase {
    const char *what;
    int32_t hp;          // below 0: that many above the maximum
    int32_t overflow;    // #hpoverflow
    int32_t homesick;    // percent, away from home
    bool noheal;
    int32_t expected;    // below 0: that many above the maximum
  } cases[] = {
      {"wounded", 3, 0, 0, false, 0},
      {"above the maximum", -8, 0, 0, false, 0},
      {"above the maximum with #hpoverflow", -8, 1, 0, false, -4},
      {"a type that cannot heal", 3, 0, 0, true, 3},
      {"homesick", 10, 0, 50, false, 5},
  };
  for (const healcase &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    if (c.noheal) mondata[FIXTROOPTYPE].flags |= MF_NOHEAL;
    if (c.overflow) addunitfx(TROOP, 353, 1, 0);
    if (c.homesick) {
      addunitfx(TROOP, 253, c.homesick, 0);
      // Province 3 as home puts the spearman, who stands in the capital, away from home.
      unit[TROOP].home = 3;
    }
    int32_t max = getmaxhp(TROOP);
    // A negative hp is turned into an excess: -8 gives max + 8.
    setunithp(TROOP, c.hp < 0 ? max - c.hp : c.hp);
    int32_t xp = unit[TROOP].xp;
    host_heal();
    // An expected 0 means exactly the maximum and -4 means max + 4. So an excess of 8 is halved
    // with the overflow effect and lost without it, while 10 hit points at 50 percent homesickness
    // become 5.
    int32_t want = c.expected == 0 ? max : c.expected < 0 ? max - c.expected : c.expected;
    EXPECT_EQ(unit[TROOP].hp, want);
    // Experience rises by one in every case, even for the type that cannot heal.
    EXPECT_EQ(unit[TROOP].xp, xp + 1);
  }
}

TEST_F(Hostend, HealingCuresDemonsKillsTheSickAndSparesTheMindlessExperience) {
  mondata[FIXTROOPTYPE].flags |= MF_DEMON;
  unit[TROOP].aff |= AFF_DISEASED;
  mondata[FIXMONSTERTYPE].mor = 50;
  addunitfx(23, 261, 2, 0);  // horror marks of a mindless wolf
  int32_t xp = unit[23].xp;
  // A diseased commander on his last hit point dies of it, and his nation hears.
  unit[1].aff |= AFF_DISEASED;
  setunithp(1, 1);
  // One call covers all three: the demon spearman loses his disease, the mindless wolf loses its
  // marks and gains no experience, and the sick commander dies.
  host_heal();
  EXPECT_LE(unit[1].hp, 0);
  EXPECT_NE(msgtexts(FIXA).find("Aldous the Fixture Captain died from a disease.\n\nAldous was located in "),
            std::string::npos)
      << msgtexts(FIXA);
  EXPECT_EQ(unit[TROOP].aff & AFF_DISEASED, 0u);
  EXPECT_EQ(unit[23].xp, xp);
  // Every effect slot is searched, because the effect must be gone and not merely at a lower
  // value.
  for (uint16_t id : unit[23].fxid) EXPECT_NE(id, 261);
}

TEST_F(Hostend, TheFortTakesBackItsCountryside) {
  struct reclaimcase {
    const char *what;
    int32_t besieger;
    bool troopsleave;
    int32_t owner;  // of the countryside afterwards
  } cases[] = {
      {"besiegers still there", FIXC, false, FIXC},
      {"besiegers gone", FIXC, true, FIXA},
      {"an ally's troops", FIXB, false, FIXA},
  };
  for (const reclaimcase &c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    for (int32_t u = firstlandunit(FIXBESIEGED); u >= 0; u = nextlandunit(FIXBESIEGED, u)) {
      // Units that stay are handed to the besieger of the case, so the same units act once as
      // enemies and once as allies.
      if (c.troopsleave) setunitlnr(u, FIXCAPC);
      else unit[u].owner = static_cast<int16_t>(c.besieger);
    }
    land[FIXBESIEGED].owner = static_cast<int16_t>(c.besieger);
    host_reclaim();
    // A holds the fort throughout. The countryside returns to it once no enemy unit is left, and
    // an ally's troops do not prevent that.
    EXPECT_EQ(land[FIXBESIEGED].owner, c.owner);
    EXPECT_EQ(land[FIXBESIEGED].fortowner, FIXA);
  }
}

TEST_F(Hostend, TheAftermathStrikesOffTheDeadButNotTheFamousOrGods) {
  // A nonzero order makes it visible that the aftermath clears it when the slot is freed.
  com[FIXPROPHETA].host_order = 5;
  for (int32_t u : {0, 1, 8}) setunithp(u, 0);  // god, prophet, hall-of-fame scout
  // Scales end within -3 and 3, so 5 becomes 3 and -7 becomes -3. Unrest stops at 500, and in
  // province 4 at the population of 20.
  land[3].scales[1] = 5;
  land[3].scales[2] = -7;
  land[3].unrest = 900;
  land[4].population = 20;
  land[4].unrest = 300;
  land[9].owner = FIXB;  // no fort: the countryside and the province are one
  host_aftermath(FIXTURETURN);
  EXPECT_EQ(com[FIXGODA].unr, 0);
  EXPECT_EQ(com[FIXSCOUTA].unr, 8);
  EXPECT_EQ(com[FIXPROPHETA].unr, -1);
  EXPECT_EQ(com[FIXPROPHETA].host_order, 0);  // no order left for a free slot
  EXPECT_EQ(land[3].scales[1], 3);
  EXPECT_EQ(land[3].scales[2], -3);
  EXPECT_EQ(land[3].unrest, 500);
  EXPECT_EQ(land[4].unrest, 20);
  EXPECT_EQ(land[9].fortowner, FIXB);
}

// n living units: the fixture's, then spearmen of A in province 3 and ten of
// B's in province 4, written whole and listed once.
void fillunits(int32_t n) {
  int32_t u = highestunit + 1;
  unitrec r = unit[TROOP];
  // The copies must not belong to the spearman's squad or to any commander, or the links would no
  // longer match.
  r.snr = -1;
  r.cnr = -1;
  for (int32_t i = 0; u < MAXUNITS && i < 10; i++, u++) {
    unit[u] = r;
    unit[u].owner = FIXB;
    unit[u].lnr = 4;
  }
  int32_t living = 0;
  // Counts the fixture's own living units and B's ten, so that the loop below adds only what is
  // missing to n.
  for (int32_t v = 0; v < u; v++)
    if (unit[v].hp > 0) living++;
  // Also stops at the end of the table, possibly short of n, so the caller checks the count.
  for (; u < MAXUNITS && living < n; u++, living++) {
    unit[u] = r;
    unit[u].lnr = 3;
  }
  highestunit = u - 1;
  // The records were written directly, so the province lists have to be rebuilt before anything
  // walks them.
  relistunits();
}

int32_t livingcount() {
  int32_t n = 0;
  // The argument is the first number looked at, hence u + 1 to get past the unit just counted.
  for (int32_t u = nextlivingunit(0); u >= 0; u = nextlivingunit(u + 1)) n++;
  return n;
}

TEST_F(Hostend, OverpopulationThinsOnlyCrowdsOfOrdinaryUnits) {
  lastgamenbr = FIXTUREGAMENBR;
  gameturn = FIXTURETURN;
  struct popcase {
    // MAXUNITS - 3000 living units are left alone; with a thousand more, exactly that thousand
    // dies.
    int32_t living, after;
  } cases[] = {{MAXUNITS - 3000, MAXUNITS - 3000}, {MAXUNITS - 2000, MAXUNITS - 3000}};
  std::vector<int32_t> firstdead;
  // The second pass repeats both cases from a fresh game, to compare its dead with those of the
  // first.
  for (int32_t pass = 0; pass < 2; pass++)
    for (const popcase &c : cases) {
      SetUp();
      lastgamenbr = FIXTUREGAMENBR;
      gameturn = FIXTURETURN;
      fillunits(c.living);
      ASSERT_EQ(livingcount(), c.living);
      // Peeking does not advance the generator, so an equal value after the thinning shows that no
      // number was drawn from it.
      int32_t before = peekrandom(1000000);
      host_overpop();
      EXPECT_EQ(livingcount(), c.after);
      EXPECT_EQ(peekrandom(1000000), before);  // the game's generator is untouched
      for (int32_t c2 = 0; c2 <= highestcom; c2++) {
        if (com[c2].unr >= 0) {
          EXPECT_GT(unit[com[c2].unr].hp, 0) << c2;
        }
      }
      for (int32_t u = firstlandunit(4); u >= 0; u = nextlandunit(4, u)) EXPECT_GT(unit[u].hp, 0);
      int32_t b = 0;
      for (int32_t u = firstlandunit(4); u >= 0; u = nextlandunit(4, u)) b += unit[u].owner == FIXB;
      // B's ten stand in a province without a crowd and must all survive.
      EXPECT_EQ(b, 10);
      if (c.after != c.living) {
        // The same game and month thin the same units.
        std::vector<int32_t> dead;
        // Starts behind the fixture's own units and takes the first twenty dead as a sample of the
        // choice.
        for (int32_t u = FIXUNITS; u <= highestunit && dead.size() < 20; u++)
          if (unit[u].hp <= 0) dead.push_back(u);
        if (pass == 0) firstdead = dead;
        else EXPECT_EQ(dead, firstdead);
      }
    }
}

TEST_F(Hostend, SquadsMixingTheMindlessAreSplit) {
  const int32_t squad = com[FIXPROPHETA].snr[0];
  newunits(FIXTROOPTYPE, FIXA, 1, FIXCAPA, squad);  // six spearmen in the squad
  mondata[FIXMONSTERTYPE].mor = 50;
  struct splitcase {
    // Of six members the larger group stays, and at three against three the mindless do.
    int32_t mindless;
    bool mindlessstay;
  } cases[] = {{3, true}, {2, false}, {4, true}};
  std::vector<int32_t> members;
  // The members are noted beforehand, because each split takes some of them out of the squad.
  eachinsquad(squad, [&](int32_t u) { members.push_back(u); });
  ASSERT_EQ(members.size(), 6u);
  for (const splitcase &c : cases) {
    SCOPED_TRACE(c.mindless);
    for (size_t i = 0; i < members.size(); i++) {
      // Brings back those whom the previous case put out.
      setunitsnr(members[i], squad);
      setunitmnr(members[i], static_cast<int32_t>(i) < c.mindless ? FIXMONSTERTYPE : FIXTROOPTYPE);
    }
    splitmor50(FIXPROPHETA);
    for (size_t i = 0; i < members.size(); i++) {
      bool mindless = static_cast<int32_t>(i) < c.mindless;
      // Exactly the group meant to stay may still carry the squad number.
      EXPECT_EQ(unit[members[i]].snr == squad, mindless == c.mindlessstay) << i;
    }
  }
  // Continues with the squad the last case left behind: one member with effect 367 must be enough
  // for state 3.
  addunitfx(members[0], 367, 1, 0);
  setunitsnr(members[0], squad);
  fixundisc(FIXPROPHETA);
  EXPECT_EQ(com[FIXPROPHETA].sqstate[0], 3);
}

TEST_F(Hostend, BadBattleOrdersAreCleared) {
  struct ordercase {
    uint8_t cord, ctarg, sord;
    // Orders 6 and 4 are cleared along with their targets. Order 2 stays with squad order 0, but
    // squad order 10 clears it while the target 3 and the squad order itself remain.
    uint8_t cordafter, ctargafter;
  } cases[] = {{6, 1, 0, 0, 0}, {4, 7, 0, 0, 0}, {2, 3, 0, 2, 3}, {2, 3, 10, 0, 3}};
  for (const ordercase &c : cases) {
    comrec &r = com[FIXPROPHETA];
    r.cord = c.cord;
    r.ctarg = c.ctarg;
    r.sord[2] = c.sord;
    clearbadorders(FIXPROPHETA);
    EXPECT_EQ(r.cord, c.cordafter);
    EXPECT_EQ(r.ctarg, c.ctargafter);
    EXPECT_EQ(r.sord[2], c.sord);
  }
}

TEST_F(Hostend, TheFirstAstralMageCatchesTheScryer) {
  // Both of A's commanders stand in A's capital with astral 3: no draw can miss.
  com[FIXGODA].paths[4] = 3;
  com[FIXPROPHETA].paths[4] = 3;
  // Two mages could catch the scryer, but the first success ends the search: only Solace reports,
  // and Aldous must not appear in the message.
  EXPECT_EQ(astralcord(FIXGODC, FIXCAPA, -1), 1);
  EXPECT_NE(unit[com[FIXGODC].unr].aff & AFF_FEEBLEMINDED, 0u);
  std::string told = msgtexts(FIXA);
  EXPECT_NE(told.find("Solace discovered a hostile mage scrying upon your land. Solace severed the astral cord of "
                      "the mage called Thorn."),
            std::string::npos)
      << told;
  EXPECT_EQ(told.find("Aldous discovered"), std::string::npos);
  EXPECT_NE(msgtexts(FIXC).find("A hostile mage discovered Thorn's astral cord and severed it."), std::string::npos);
  // Nobody with astral magic in the province: nothing happens.
  com[FIXGODA].paths[4] = com[FIXPROPHETA].paths[4] = 0;
  EXPECT_EQ(astralcord(FIXGODB, FIXCAPA, -1), 0);
}

TEST_F(Hostend, OneArenaContestantPerNationFightersFirst) {
  for (int32_t c : {FIXGODA, FIXPROPHETA, FIXSCOUTA, FIXGODB, FIXGODC}) com[c].host_order = 49;
  addunitfx(com[FIXSCOUTA].unr, 239, 1, 0);
  for (int32_t seed = 0; seed < 8; seed++) {
    seedrandom(static_cast<uint32_t>(seed));
    // Those of A who are passed over lose their order, so all three need it again for the next
    // seed. The gods of B and C keep theirs.
    for (int32_t c : {FIXGODA, FIXPROPHETA, FIXSCOUTA}) com[c].host_order = 49;
    // Three nations send one contestant each. For A it is the scout under every seed, because
    // effect 239 puts him before the others.
    EXPECT_EQ(arenacount(), 3);
    EXPECT_EQ(com[FIXSCOUTA].host_order, 49);
    EXPECT_EQ(com[FIXGODA].host_order, 0);
    EXPECT_EQ(com[FIXPROPHETA].host_order, 0);
  }
}

}  // namespace

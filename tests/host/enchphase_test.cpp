// The enchantments phase on the shipped test game: what each kind of
// enchantment does in a month and tells its owner, the edge cases of the
// strands, the lure, the water and the melancholia, the arena and the
// countdown of enchantments.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/checkgame.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_comquery.h"
#include "game/rules_links.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/enchphase.h"
#include "host/hostinit.h"
#include "host/horrors.h"
#include "host/phases.h"
#include "host/provbattle.h"
#include "magic/enchantments.h"
#include "magic/wishes.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace enchphasetest {

// A constant instead of a real clock, so whatever reads randomclock during a test gets the same
// number in each run and the seeded results can repeat.
uint32_t enchclock() { return 424242; }

// These are indexes into unit[], not into com[]. The commander records are reached through
// FIXGODA, FIXLEADERC, ECOMAGEA and the like; SCOUTA_UNIT, for instance, is the unit behind
// com[ECOMAGEA].
constexpr int32_t GODA_UNIT = 0, SCOUTA_UNIT = 8, GODC_UNIT = 16, LEADERC_UNIT = 21;
constexpr int32_t MONTH = FIXTURETURN + 1;  // no arena can be scheduled in it

// SetUp builds the whole state anew, which lets the tests call it by hand in the middle of a body
// to start another case. Whatever a test changes in the game must therefore be covered by SetUp or
// be undone by the test itself.
class EnchPhase : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame("economy"));
    // Cleared only after the game has been made, so that the enchantments a test casts are the
    // only ones that act in its month.
    clearenchs();
    beginhostbattles();
    randomclock = enchclock;
    arenawish = 0;
    seedrandom(99);
  }
  // Puts the clock pointer back, since it is a global that would otherwise stay on enchclock for
  // later tests in the same program.
  void TearDown() override { randomclock = saved; }
  // A global enchantment of the kind cast by the unit.
  static int32_t global(int32_t kind, int32_t caster = GODA_UNIT) {
    // The -1 stands where onprovince passes a province number. A strength of 1000 months is far
    // beyond what the countdown can use up here, so a global enchantment that is gone after a
    // month was ended by its own rules.
    const int32_t e = newench(kind, -1, caster, 1000);
    ench[e].spell = 600;
    return e;
  }
  // The months become the strength of the enchantment. The default of 3 leaves 2 after one
  // countdown, while the cord case passes 1.
  static int32_t onprovince(int32_t kind, int32_t lnr, int32_t caster, int32_t months = 3) {
    const int32_t e = newench(kind, lnr, caster, months);
    ench[e].spell = 670;
    return e;
  }
  // Owner and strength belong together: a province with strength 0 has owner -1, as the
  // melancholia case checks. Set both whenever one changes.
  static void orvane(int32_t lnr, int32_t k, int32_t strength) {
    land[lnr].orvowner = static_cast<int16_t>(k);
    land[lnr].orvane = static_cast<int16_t>(strength);
  }
  // Runs the phase once and then the consistency check, so a case fails on damaged records even
  // when its message is right. Tests that want the phase alone call host_enchar directly.
  static void month() {
    host_enchar(MONTH);
    checkgame(100);
  }
  // Filled when the fixture object is constructed, before the first SetUp. Saving it inside SetUp
  // would go wrong, because a second SetUp in the same test would save enchclock itself.
  uint32_t (*saved)() = randomclock;
};

bool has(const std::string &s, const char *part) { return s.find(part) != std::string::npos; }

// One case per kind: the set-up, and what the owner (A) or the struck
// kingdom (C) is told.
struct enchcase {
  const char *name;
  std::function<void()> setup;
  // The kingdom whose messages are searched. It is -1 in the cases without a text and is not read
  // there.
  int32_t to;
  const char *told;
  // An extra look at the records after the month; null where the message alone proves that the
  // enchantment acted.
  std::function<void()> check;
};

// Each case goes through SetUp, its own set-up, one month and then the checks. The fixture has
// already run SetUp once before the body, and the loop runs it again so that no enchantment,
// changed record or message passes from one case to the next.
TEST_F(EnchPhase, EachKindActsAndTellsWhomItConcerns) {
  const enchcase cases[] = {
      {"wrath", [] { global(EK_WRATH); }, FIXA, "The wrath of god has wounded", nullptr},
      {"lure", [] { global(EK_LURE); }, FIXA, "The Lure of the Deep has drowned", nullptr},
      {"nexus",
       [] {
         global(EK_NEXUS);
         nexusowner = FIXA;
         // A power of 40 is told as 10 gems. With 32760 in store the sum would be 32770, so the
         // store has to stop at 32767.
         ritualpower = 40;
         kingdom[FIXA].gems[4] = 32760;  // the store saturates
       },
       FIXA, "equal to 10 astral gems", [] { EXPECT_EQ(kingdom[FIXA].gems[4], 32767); }},
      {"burden", [] { global(EK_BURDEN); }, FIXA, "Burden of Time",
       [] { EXPECT_LT(land[1].population, 500 + 37); }},
      {"foul air", [] { global(EK_FOULAIR); }, -1, nullptr, [] { EXPECT_GT(land[1].unrest, 1 % 3 * 5); }},
      {"rainbow",
       [] {
         global(EK_RAINBOW);
         // Starting from no gold makes the lower bound of 304 a measure of what the month brought
         // in.
         kingdom[FIXA].gold = 0;
       },
       FIXA, "Thanks to the rainbow", [] { EXPECT_GE(kingdom[FIXA].gold, 304); }},
      {"purgatory",
       [] {
         global(EK_PURGATORY);
         setunitmnr(17, 178);  // a lich among the besiegers
         orvane(FIXBESIEGED, FIXA, 10);
       },
       FIXA, "The Purgatory has struck one undead creature.", nullptr},
      {"strands",
       [] {
         global(EK_STRANDS);
         com[FIXGODA].paths[4] = 8;
         orvane(FIXBESIEGED, FIXA, 3);
       },
       FIXA, "Solace", nullptr},
      {"vortex",
       [] {
         ench[global(EK_VORTEX)].eaux2 = FIXCAPA;
         // The store is already full, so the gems of the vortex must be dropped rather than wrap
         // the count round.
         kingdom[FIXA].gems[7] = 32767;
       },
       FIXA, "have thrown themselves into the blood vortex", [] { EXPECT_EQ(kingdom[FIXA].gems[7], 32767); }},
      {"melancholia",
       [] {
         onprovince(EK_MELANCHOLIA, 2, GODC_UNIT);
         // One point is all the orvane there is, so losing a single point must also clear the
         // owner to -1.
         orvane(2, FIXA, 1);
       },
       FIXA, "has become depressed and listless",
       [] {
         EXPECT_EQ(land[2].orvane, 0) << "the orvane is gone";
         EXPECT_EQ(land[2].orvowner, -1);
         EXPECT_EQ(land[2].scales[1], 3);
       }},
      {"vengeful water",
       [] {
         global(EK_VENGEFUL);
         orvane(FIXBESIEGED, FIXA, 20);
       },
       FIXC, "escaped from its barrel and attacked Kael", nullptr},
      {"astral cord",
       [] {
         // This commander's unit is SCOUTA_UNIT, which also casts the cord. His level 2 stands
         // against level 5 on the other side, and the check expects him to pay for it.
         com[ECOMAGEA].paths[4] = 2;
         onprovince(EK_CORD, FIXBESIEGED, SCOUTA_UNIT, 1);
         com[FIXLEADERC].paths[4] = 5;  // catches every scrying mage
       },
       FIXA, "astral cord and severed it",
       [] { EXPECT_TRUE(unit[SCOUTA_UNIT].aff & AFF_FEEBLEMINDED); }},
      {"gift of health",
       [] {
         global(EK_HEALTH);
         orvane(2, FIXA, 5);
         // Ten sick units give the cure ten separate rolls, so the check needs only one success
         // and not a particular unit.
         for (int32_t i = 0; i < 10; i++) {
           const int32_t u = newunit1(unit[2].mnr, FIXA);
           setunitlnr(u, 2);
           unit[u].aff |= AFF_DISEASED;
         }
       },
       -1, nullptr,
       [] {
         int32_t sick = 0;
         for (int32_t u = firstlandunit(2); u >= 0; u = nextlandunit(2, u)) sick += (unit[u].aff & AFF_DISEASED) != 0;
         EXPECT_LT(sick, 10) << "each is cured with the chance of the orvane";
       }},
      {"looming hell",
       [] {
         global(EK_HELL);
         orvane(FIXBESIEGED, FIXA, 9);
       },
       FIXA, "The looming devils managed to convert an enemy soldier", nullptr},
      {"carrion woods",
       [] {
         global(EK_CARRION);
         orvane(4, FIXA, 2);
         // Scale 3 counts death upwards, so -3 is the end farthest from it. The 20 corpses are the
         // stock from which the dead can rise.
         land[4].scales[3] = -3;
         land[4].corpses[0] = 20;
       },
       -1, nullptr,
       [] {
         int32_t risen = 0;
         // Counts units without a commander record, for which u2c is negative, that belong to B,
         // although the enchantment was cast by A.
         for (int32_t u = firstlandunit(4); u >= 0; u = nextlandunit(4, u))
           if (unit[u].owner == FIXB && u2c(u) < 0) risen++;
         EXPECT_GT(risen, 4) << "the dead of the wood rise for the team";
       }},
      {"kindly ones",
       [] {
         const int32_t e = global(EK_KINDLY);
         ench[e].edata[0] = 1;
         ench[e].edata[1] = 0;
         ench[e].edata[2] = 0;
         // A blood path makes this commander a possible victim.
         // TheKindlyOnesWithNobodyToHuntDoNothing takes away both paths and kills to get the
         // opposite.
         com[FIXLEADERC].paths[7] = 2;
       },
       -1, nullptr, [] { EXPECT_TRUE(has(readlog(), "  kindly ones 1 0 0")); }},
  };
  for (const enchcase &c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.setup();
    month();
    if (c.told) {
      EXPECT_TRUE(has(msgtexts(c.to), c.told)) << msgtexts(c.to);
    }
    if (c.check) c.check();
  }
}

// The raids fight real battles in the provinces they reach.
TEST_F(EnchPhase, RaidsFightWhereTheyStrike) {
  struct raid {
    const char *name;
    std::function<void()> setup;
    // The raids are recognised by a line in the host log, since the outcome of the battle itself
    // is left open.
    const char *logged;
  } raids[] = {
      {"armada", [] { global(EK_ARMADA); }, "host_battle lnr"},
      {"forest",
       [] {
         global(EK_ENCHFOREST);
         orvane(FIXCAPC, FIXA, 3);
       },
       "  enchanted forest, l 16, attlnr 16"},
      {"wild hunt",
       [] {
         global(EK_WILDHUNT);
         // Gives the hunt a holy victim, the one the log line names. Without such a level the hunt
         // finds nobody, as TheWildHuntEndsOnlyWithItsLeader shows.
         com[FIXGODC].paths[8] = 5;
       },
       "  wild hunt vs 6 (Thorn)"},
      {"rimefall",
       [] {
         global(EK_RIMEFALL);
         for (int32_t l = 1; l <= landcount; l++) land[l].scales[2] = 2;
       },
       "  rimefall"},
      {"utterdark", [] { global(EK_UTTERDARK); }, "  utterdark"},
  };
  for (const raid &r : raids) {
    SCOPED_TRACE(r.name);
    SetUp();
    r.setup();
    month();
    EXPECT_TRUE(has(readlog(), r.logged)) << readlog().substr(0, 4000);
    // Raiders are brought together in province 0, and a unit left there would be met by the next
    // user of that province.
    EXPECT_EQ(firstlandunit(0), -1) << "the scratch province is empty again";
  }
}

TEST_F(EnchPhase, TheStrandsCasterWhoLosesTheDuelStopsTheAttacks) {
  global(EK_STRANDS);
  com[FIXGODA].paths[4] = 1;
  com[FIXLEADERC].paths[4] = 9;  // always wins the duel
  orvane(FIXBESIEGED, FIXA, 3);
  setunitmnr(LEADERC_UNIT, unit[GODA_UNIT].mnr);  // a resistance the roll can beat
  // The duel is certain but the resistance roll is not, so the month is repeated up to 20 times
  // until the caster is struck. Messages are cleared before each try, which ties the texts checked
  // below to the month of the loss.
  for (int32_t i = 0; i < 20 && !(unit[GODA_UNIT].aff & AFF_FEEBLEMINDED); i++) {
    clearmsgs();
    host_enchar(MONTH);
  }
  ASSERT_TRUE(unit[GODA_UNIT].aff & AFF_FEEBLEMINDED);
  EXPECT_TRUE(has(msgtexts(FIXA), "managed to retaliate at the hostile presence"));
  EXPECT_TRUE(has(msgtexts(FIXC), "managed to retaliate at the hostile presence"));
  EXPECT_FALSE(unit[LEADERC_UNIT].aff & AFF_FEEBLEMINDED);
  // Feeble minded, the caster no longer holds the strands.
  EXPECT_EQ(findench(EK_STRANDS, -1, -1), -1);
}

TEST_F(EnchPhase, TheStrandsOfADeadCasterOrAStrangerDoNothing) {
  // Both ways of losing the caster: his unit dies, or the enchantment's owner no longer matches
  // him. Either must keep the strands silent for both kingdoms and remove them by the end of the
  // phase.
  for (const bool dead : {true, false}) {
    SetUp();
    const int32_t e = global(EK_STRANDS);
    if (dead) {
      killunit(GODA_UNIT);
    } else {
      ench[e].eowner = FIXC;  // the slot went to another kingdom's commander
    }
    month();
    EXPECT_FALSE(has(msgtexts(FIXA) + msgtexts(FIXC), "arcane power strands")) << dead;
    EXPECT_EQ(findench(EK_STRANDS, -1, -1), -1) << "the end of the phase ends them";
  }
}

TEST_F(EnchPhase, WrathStrikesAtLeastOneInAHundred) {
  global(EK_WRATH);
  for (int32_t l = 1; l <= landcount; l++) {
    // Full order, the opposite end of turmoil on scale 0, and no orvane anywhere leave only the
    // least chance of one in a hundred.
    land[l].scales[0] = -3;
    land[l].orvane = 0;
    land[l].orvowner = -1;
  }
  const int32_t troop = unit[17].mnr;
  // With 600 units at one in a hundred about six are struck; the chance that nobody is struck is
  // roughly 0.24 percent.
  for (int32_t i = 0; i < 600; i++) setunitlnr(newunit1(troop, FIXC), 11);
  month();
  EXPECT_TRUE(has(msgtexts(FIXC), "Lightning from a malicious pretender god")) << msgtexts(FIXA);
}

TEST_F(EnchPhase, TheLureDrownsNobodyWhileTheSeasAreStill) {
  for (const int32_t still : {EK_FROZENSEAS, EK_NODROWNING}) {
    SetUp();
    global(EK_LURE);
    global(still);
    // A strong orvane in every province means that only the still seas can explain why nobody
    // drowns.
    for (int32_t l = 1; l <= landcount; l++) orvane(l, FIXA, 9);
    const int32_t before = livingunits(unit[17].mnr);
    month();
    EXPECT_TRUE(has(msgtexts(FIXA), "The Lure of the Deep is of no use")) << still;
    EXPECT_EQ(livingunits(unit[17].mnr), before);
  }
}

TEST_F(EnchPhase, VengefulWaterSparesTheWasteAndTheLifeless) {
  struct where {
    uint32_t terrain;
    bool lifeless;
    const char *text;  // none: no attack
  } places[] = {
      {TER_FARM | TER_WASTE, false, nullptr},
      {TER_FARM | TER_FRESHWATER, false, "small stream of water"},
      {TER_FARM | TER_FRESHWATER, true, "barrel of rain water"},
      {TER_SWAMP, false, "swamp water came to life"},
  };
  for (const where &w : places) {
    SetUp();
    global(EK_VENGEFUL);
    // The orvane is the same 20 for each place, so only the terrain and the type of the leader
    // decide between no attack and the three texts.
    orvane(FIXBESIEGED, FIXA, 20);
    landgeo[FIXBESIEGED].terrain = w.terrain;
    if (w.lifeless) setunitmnr(LEADERC_UNIT, 313);  // a manikin never drinks
    month();
    const std::string c = msgtexts(FIXC);
    if (w.text) {
      EXPECT_TRUE(has(c, w.text)) << w.terrain << " " << w.lifeless << c;
    } else {
      EXPECT_FALSE(has(c, "Suddenly")) << c;
    }
  }
}

// The fleet lasts while it takes what it attacks: a province it holds after
// the battle is plundered and given up, one it does not ends the armada.
TEST_F(EnchPhase, TheArmadaLastsOnlyWhileItTakesItsTarget) {
  // No defenders should let the fleet win and 200 in each province should hold it off. The check
  // compares the enchantment with the plunder message, so it holds whichever way a battle ends.
  for (const int32_t defenders : {0, 200}) {
    SetUp();
    const int32_t e = global(EK_ARMADA);
    // Both provinces are given to C, so that whichever of them the fleet picks has the same owner
    // and the same defence.
    for (int32_t l : {15, 19}) {
      land[l].owner = land[l].fortowner = FIXC;
      if (defenders) popgang(1224, 1653, defenders, FIXC, l);
    }
    month();
    const bool plundered = has(msgtexts(FIXA), "Admiral Torgrin plundered one province");
    EXPECT_EQ(ench[e].kind == EK_ARMADA, plundered) << defenders;
    EXPECT_TRUE(land[15].owner != FIXA && land[19].owner != FIXA) << "a plundered province is given up";
  }
}

TEST_F(EnchPhase, TheWildHuntEndsOnlyWithItsLeader) {
  const int32_t e = global(EK_WILDHUNT);
  com[FIXGODC].paths[8] = 5;
  month();
  const std::string log = readlog();
  ASSERT_TRUE(has(log, "  wild hunt vs 6 (Thorn)"));
  // The line about small hunts appears only while the hunt goes on, so it tells from the log
  // whether the leader survived, and the enchantment must agree.
  const bool leaderlives = has(log, "  small hunts");
  EXPECT_EQ(ench[e].kind == EK_WILDHUNT, leaderlives) << "the small hunts run while the hunt lasts";
  // Without any holy victim the hunt finds nobody and lasts.
  SetUp();
  const int32_t f = global(EK_WILDHUNT);
  month();
  EXPECT_EQ(ench[f].kind, EK_WILDHUNT);
}

TEST_F(EnchPhase, TheKindlyOnesWithNobodyToHuntDoNothing) {
  const int32_t e = global(EK_KINDLY);
  ench[e].edata[0] = ench[e].edata[1] = ench[e].edata[2] = 1;
  // No commander has a blood path or a kill: nobody fits in 500 draws.
  for (int32_t c = 0; c <= highestcom; c++) {
    com[c].paths[7] = 0;
    com[c].kills = 0;
  }
  month();
  EXPECT_EQ(ench[e].kind, EK_KINDLY);
  EXPECT_EQ(ench[e].edata[0], 1);
  // Nobody alive to draw at all: the month passes without a hunt.
  SetUp();
  const int32_t f = global(EK_KINDLY);
  ench[f].edata[0] = ench[f].edata[1] = ench[f].edata[2] = 1;
  // Slots with a negative unit number hold no commander and are skipped; the other commanders get
  // a unit with no hit points.
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0) setunithp(com[c].unr, 0);
  host_enchar(MONTH);
  EXPECT_EQ(ench[f].edata[0], 1);
  EXPECT_EQ(ench[f].edata[2], 1);
}

TEST_F(EnchPhase, NegativeMonthsNeverExpire) {
  const int32_t forever = onprovince(EK_MELANCHOLIA, 2, GODC_UNIT, -1);
  const int32_t once = onprovince(EK_MELANCHOLIA, 3, GODC_UNIT, 1);
  const int32_t twice = onprovince(EK_MELANCHOLIA, 6, GODC_UNIT, 2);
  // One countdown tests the three cases together: -1 stays as it is, 1 runs out and frees the slot
  // with kind 0 and owner -1, and 2 becomes 1.
  expireenchs();
  EXPECT_EQ(ench[forever].kind, EK_MELANCHOLIA);
  EXPECT_EQ(ench[forever].strength, -1);
  EXPECT_EQ(ench[once].kind, 0);
  EXPECT_EQ(ench[once].eowner, -1);
  EXPECT_EQ(ench[twice].kind, EK_MELANCHOLIA);
  EXPECT_EQ(ench[twice].strength, 1);
}

TEST_F(EnchPhase, TheArenaIsScheduledFromTheFourthTurnEveryFourthOrAfterAWish) {
  struct when {
    int32_t turn;
    uint16_t wish;
    // For a positive number it is the least count of arenas in all tries together; zero means that
    // not one may appear.
    int32_t tries, scheduled;  // months hosted, arenas expected at least
  } table[] = {{1, 1, 1, 1}, {3, 0, 50, 0}, {2, 0, 50, 0}, {4, 0, 200, 1}, {6, 0, 200, 0}};
  for (const when &w : table) {
    SetUp();
    int32_t n = 0;
    for (int32_t i = 0; i < w.tries; i++) {
      // Scheduling uses up the wish, so it is set again for each try. The enchantments are cleared
      // as well, or the arena of an earlier try would be counted again.
      arenawish = w.wish;
      clearenchs();
      schedulearena(w.turn);
      if (findench(ENCH_ARENA, 0, -1) >= 0) n++;
      EXPECT_EQ(arenawish, 0);
    }
    if (w.scheduled) {
      EXPECT_GE(n, w.scheduled) << w.turn;
    } else {
      EXPECT_EQ(n, 0) << w.turn;
    }
    // Seven in a hundred: far fewer than half the fourth turns.
    if (w.turn == 4) {
      // Seven in a hundred over 200 tries gives about 14 arenas, well between the lower bound of 1
      // and this limit of 40.
      EXPECT_LT(n, 40);
    }
    if (w.wish) {
      EXPECT_TRUE(has(msgtexts(FIXB), "A death match competition is scheduled in the arena."));
    }
  }
}

TEST_F(EnchPhase, ASingleChampionWinsThePrizeWithoutAFight) {
  // Order 49 enters the commander for the arena. He is the only entrant, so the prize, the
  // experience and the message must come without a fight, and the order is cleared afterwards.
  com[ECOMAGEA].host_order = 49;
  const int32_t xp = unit[SCOUTA_UNIT].xp;
  month();
  EXPECT_EQ(unit[SCOUTA_UNIT].xp, xp + 100);
  EXPECT_FALSE(has(readlog(), "  Arena fight"));
  EXPECT_TRUE(has(msgtexts(FIXB), "Congratulations to Wren who won the arena death match in the name of"));
  int32_t items = 0;
  for (int16_t it : com[ECOMAGEA].items) items += it > 0;
  EXPECT_GE(items, 1);
  EXPECT_EQ(com[ECOMAGEA].host_order, 0);
}

TEST_F(EnchPhase, ArenaFightsEndWithOneChampionAtMost) {
  com[ECOMAGEA].host_order = 49;
  com[FIXLEADERC].host_order = 49;
  // Commander 5 adds a third kingdom, so more than one fight may be needed before a champion is
  // left.
  com[5].host_order = 49;  // B's
  month();
  const std::string log = readlog();
  EXPECT_TRUE(has(log, "  Arena fight")) << log.substr(0, 3000);
  EXPECT_TRUE(has(log, "Death match resolved"));
  // The order must be gone from each commander, winners and losers alike, or he would enter again
  // in the next month.
  for (int32_t c = 0; c <= highestcom; c++) EXPECT_NE(com[c].host_order, 49) << c;
  EXPECT_EQ(firstlandunit(0), -1);
}

}  // namespace enchphasetest

// Prophets appointed, blood slaves hunted, mages empowered, pearls
// cultivated and items counted, with the orders a damaged file may carry.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/random.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace prophets_test_file {

namespace {

// Runs single host phases on a small fixture game and checks the records, messages and log they
// leave. A test creates commanders through leader, which also gives them their order, sets the few
// fields that matter, calls the phase directly and compares the outcome with a table row. Phases
// use up orders and change nations, so tests that loop over cases call SetUp again for each row.
// Several rows carry dead commanders or arguments out of range, which must have no effect beyond
// the order being withdrawn.
constexpr int32_t WARLORD = 119, WARPROPHET = 118;  // a type that changes on becoming prophet

class ProphetPhases : public testing::Test {
 protected:
  // The fixture already has a prophet for A. Both the nation's link and the unit's mark are
  // removed, so that an appointment can take place, and the messages are cleared so that only
  // those of the phase are read.
  void SetUp() override {
    hostsetup();
    makefixturegame();
    kingdom[FIXA].prophet = -1;
    unit[com[FIXPROPHETA].unr].ben = 0;
    clearmsgs();
  }
  // Returns the commander's index, not the unit's. The paths are zeroed because the tests compare
  // exact levels afterwards.
  int32_t leader(int32_t owner, int32_t lnr, int32_t order) {
    const int32_t c = newcom(FIXLEADERTYPE, owner);
    EXPECT_GE(c, 0);
    setunitlnr(com[c].unr, lnr);
    memset(com[c].paths, 0, sizeof com[c].paths);
    com[c].host_order = static_cast<uint8_t>(order);
    return c;
  }
};

// Among several living candidates the later one wins. Dead ones, with 0 or negative hit points,
// are passed over, yet their order is cleared as well.
TEST_F(ProphetPhases, TheLastLivingCandidateBecomesProphet) {
  struct {
    const char *what;
    bool firstdead, lastdead;
    int32_t winner;  // 0 the first candidate, 1 the last, -1 none
  } cases[] = {
      {"two living", false, false, 1},
      {"the last killed earlier this month", false, true, 0},
      {"both killed", true, true, -1},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    SetUp();
    const int32_t a = leader(FIXA, 2, 10), b = leader(FIXA, 6, 10);
    if (k.firstdead) setunithp(com[a].unr, 0);
    if (k.lastdead) setunithp(com[b].unr, -3);
    host_appoint();
    EXPECT_EQ(com[a].host_order, 0);
    EXPECT_EQ(com[b].host_order, 0);
    const int32_t want = k.winner < 0 ? -1 : k.winner ? b : a;
    EXPECT_EQ(kingdom[FIXA].prophet, want);
    if (want >= 0) {
      EXPECT_TRUE(unit[com[want].unr].ben & BEN_PROPHET);
      EXPECT_EQ(com[want].paths[8], 3);
      for (int32_t r : {FIXA, FIXB, FIXC})
        EXPECT_NE(msgtexts(r).find(std::string(com[want].name) + " the "), std::string::npos) << r;
    } else {
      // With no candidate alive, the other nations must hear nothing.
      EXPECT_EQ(msgtexts(FIXB), "");
    }
  }
}

// The new holy level is one more than before but at least 3: 0 and 1 give 3, 3 gives 4, 4 gives 5.
// A changed form comes with the full hit points of the new type. With a heroab of 2 the kills pick
// the wording: 3 make a beloved hero, 26 a feared killer.
TEST_F(ProphetPhases, ProphetsGainHolinessChangeFormAndAreProclaimedByFame) {
  struct {
    int32_t holy, mnr, heroab, kills;
    int32_t holyafter, mnrafter;
    const char *words;
  } cases[] = {
      {0, FIXLEADERTYPE, 0, 0, 3, FIXLEADERTYPE, " shall hereby be known as the prophet of Solace."},
      {4, WARLORD, 0, 0, 5, WARPROPHET, "Warlord shall hereby be known"},
      {3, FIXLEADERTYPE, 2, 3, 4, FIXLEADERTYPE, "the world's most beloved hero"},
      {1, FIXLEADERTYPE, 2, 26, 3, FIXLEADERTYPE, "the world's most feared killer of men"},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.words);
    SetUp();
    const int32_t c = leader(FIXA, 2, 10);
    setunitmnr(com[c].unr, k.mnr);
    com[c].paths[8] = static_cast<uint8_t>(k.holy);
    com[c].heroab = static_cast<int16_t>(k.heroab);
    com[c].kills = static_cast<int16_t>(k.kills);
    host_appoint();
    EXPECT_EQ(com[c].paths[8], k.holyafter);
    EXPECT_EQ(unit[com[c].unr].mnr, k.mnrafter);
    EXPECT_EQ(unit[com[c].unr].hp, mondata[k.mnrafter].hp);
    const std::string t = msgtexts(FIXB);
    // rfind from position 0 matches only at the start, so the proclamation must be the first
    // message B has.
    EXPECT_EQ(t.rfind("A proclamation from ", 0), 0u) << t;
    EXPECT_NE(t.find(k.words), std::string::npos) << t;
  }
}

TEST_F(ProphetPhases, ADeadProphetBlocksTheNextForFiveMonths) {
  // A negative value below -1 counts the months still blocked, rising by one a month: -5 after the
  // first, -1 after the fifth. That month only frees the place, and the candidate gets it in the
  // sixth.
  kingdom[FIXA].prophet = -6;
  const int32_t c = leader(FIXA, 2, 10);
  for (int32_t month = 1; month <= 6; month++) {
    SCOPED_TRACE(month);
    clearmsgs();
    // Given anew each month, since the phase clears the order even when nobody is appointed.
    com[c].host_order = 10;
    host_appoint();
    const bool freed = msgtexts(FIXA).find("The remnants of the dead prophet's power have left this world.") !=
                       std::string::npos;
    EXPECT_EQ(freed, month == 5);
    EXPECT_EQ(kingdom[FIXA].prophet, month < 5 ? -6 + month : month == 5 ? -1 : c);
  }
}

TEST_F(ProphetPhases, BloodHuntsNeedPeopleAndRoomForTheSlaves) {
  constexpr int32_t field = 6, home = FIXCAPA;  // A's: no lab, and A's capital with lab and fortress
  struct {
    const char *what;
    int32_t lnr, pop, carried;
    bool caught, overloaded, treasury;
  } cases[] = {
      {"a small province", field, 10, 0, false, false, false},
      {"an empty-handed hunter", field, 2000, 0, true, false, false},
      {"a hunter with thirty gems", field, 2000, 30, false, true, false},
      {"thirty gems at home", home, 2000, 30, true, false, true},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    // Five seeds per row, so that the outcome does not hang on one lucky draw.
    for (uint32_t seed = 1; seed <= 5; seed++) {
      SetUp();
      landrec &l = land[k.lnr];
      l.population = static_cast<int16_t>(k.pop);
      l.unrest = 0;
      const int32_t c = leader(FIXA, k.lnr, 8);
      com[c].paths[7] = 3;
      com[c].gems[0] = static_cast<int8_t>(k.carried);
      const int32_t slaves = kingdom[FIXA].gems[7];
      // Seeded after the setup, so that any draws made there cannot shift those of the hunt.
      seedrandom(seed);
      host_blood();
      const std::string t = msgtexts(FIXA);
      // Slaves end up either with the hunter or, at home, in the treasury. Thirty gems fill a
      // hunter in the field, so his catch is lost and reported.
      EXPECT_EQ(com[c].gems[7] > 0, k.caught && !k.treasury) << t;
      EXPECT_EQ(kingdom[FIXA].gems[7] > slaves, k.treasury) << t;
      EXPECT_EQ(t.find("has captured") != std::string::npos, k.caught) << t;
      EXPECT_EQ(t.find("1 of the blood hunters found good blood slaves but couldn't handle") != std::string::npos,
                k.overloaded)
          << t;
      EXPECT_LE(com[c].gems[0] + com[c].gems[7], std::max(30, k.carried));
      EXPECT_GE(l.unrest, 0);
      if (!k.caught) {
        EXPECT_LE(l.unrest, 40) << "a failed hunt stirs the people a little";
      }
    }
  }
}

// Order 5 takes a path from 0 to 7, so 8, the holy path, is refused; order 70 takes an amount from
// 0 to 100. The values just outside, and one far outside, must cost the order and change nothing.
TEST_F(ProphetPhases, OrdersFromADamagedFileAreWithdrawnNotObeyed) {
  struct {
    int32_t order, arg;
    bool obeyed;
  } cases[] = {
      {5, 3, true}, {5, 7, true}, {5, 8, false}, {5, -1, false}, {5, 1 << 30, false},
      {70, 0, true}, {70, 100, true}, {70, 101, false}, {70, -5, false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(std::to_string(k.order) + " " + std::to_string(k.arg));
    SetUp();
    const int32_t c = leader(FIXA, 2, k.order);
    com[c]._a1 = k.arg;
    uint8_t paths[9];
    memcpy(paths, com[c].paths, sizeof paths);
    // Whole copies of the other two nations, to catch a write that an unchecked index would send
    // into their records.
    const kingdomrec b = kingdom[FIXB], cc = kingdom[FIXC];
    const int16_t pearls = kingdom[FIXA].gems[4];
    host_train();
    host_makepearls();
    EXPECT_EQ(com[c].host_order, 0);
    EXPECT_EQ(memcmp(&b, &kingdom[FIXB], sizeof b), 0);
    EXPECT_EQ(memcmp(&cc, &kingdom[FIXC], sizeof cc), 0);
    if (k.order == 5) {
      // The bool counts as 1 or 0, so exactly one path rises by one, and none if the order was
      // refused.
      for (int32_t p = 0; p < 9; p++) EXPECT_EQ(com[c].paths[p], paths[p] + (k.obeyed && p == k.arg)) << p;
    } else {
      EXPECT_EQ(kingdom[FIXA].gems[4], pearls + (k.obeyed ? k.arg : 0));
    }
    if (!k.obeyed) {
      EXPECT_NE(readlog().find("removed"), std::string::npos);
    }
  }
  // The pearl store fills up to its limit and no further.
  const int32_t c = leader(FIXA, 2, 70);
  com[c]._a1 = 100;
  // 32700 + 100 would be 32800, past the 32767 a 16-bit store can hold.
  kingdom[FIXA].gems[4] = 32700;
  host_makepearls();
  EXPECT_EQ(kingdom[FIXA].gems[4], 32767);
  // The first leader's order was used up above, so any pearls found now could only come from the
  // dead one.
  const int32_t dead = leader(FIXA, 2, 70);
  com[dead]._a1 = 50;
  setunithp(com[dead].unr, 0);
  kingdom[FIXA].gems[4] = 0;
  host_makepearls();
  EXPECT_EQ(kingdom[FIXA].gems[4], 0) << "the dead cultivate nothing";
}

// Item 40 counts 3: two carried by a living commander and one in C's laboratory. Item 41 is held
// only by a dead one and counts 0. B's laboratory full of item 42 stops at 125.
TEST_F(ProphetPhases, ItemsInPlayCountTheLivingAndTheLaboratoriesUpToTheLimit) {
  const int32_t c = leader(FIXA, 2, 0), dead = leader(FIXB, 4, 0);
  com[c].items[0] = 40;
  com[c].items[1] = 40;
  com[dead].items[0] = 41;
  setunithp(com[dead].unr, 0);
  for (int32_t i = 0; i < LABITEMS; i++) kingdom[FIXB].labitems[i] = 42;
  kingdom[FIXC].labitems[0] = 40;
  // A leftover count for an item nobody has; it must drop to 0, which shows the phase counts
  // afresh instead of adding.
  itemsinplay[43] = 9;
  host_upditemsinplay();
  EXPECT_EQ(itemsinplay[40], 3);
  EXPECT_EQ(itemsinplay[41], 0);
  EXPECT_EQ(itemsinplay[42], 125);
  EXPECT_EQ(itemsinplay[43], 0);
}

}  // namespace

}  // namespace prophets_test_file

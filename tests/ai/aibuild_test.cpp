// The computer player's buildings, site searches, entered sites, claimed
// thrones and the commanders it sets aside for one task.
#include <gtest/gtest.h>

#include "ai/dedicated.h"
#include "ai/pathtables.h"
#include "ai/phases_pending.h"
#include "ai/sites.h"
#include "ai/strength.h"
#include "tests/ai/aiorders.h"
#include "turn/orders.h"

namespace aibuild_test_file {

namespace {

enum { SITE = 1990, THRONE = 1991, FX_GOLDBYUNIT = 452, PRIEST = 6994 };

class AiBuild : public AiOrders {
 protected:
  void SetUp() override {
    AiOrders::SetUp();
    giveownfx(placeunit(MAN, K, HOME), {{FX_GOLDBYUNIT, 100}});
    kingdom[K].gold = 5000;
    maketype(PRIEST, "Test Priest", 10);
    mondata[PRIEST].flags |= MF_HOLY;
  }
  // A commander of a holy type: the host raises his temples.
  static int32_t holyman(int32_t lnr, int32_t level) {
    const int32_t c = placecom(PRIEST, K, lnr);
    com[c].paths[P_HOLY] = static_cast<uint8_t>(level);
    return c;
  }
  // A search site of the path at the level in slot 0 of the province.
  static void hidesite(int32_t lnr, int32_t path, int32_t level, fxlist feats = {{1, 1}}) {
    makesite(SITE, feats);
    sitedata[SITE].path = static_cast<int16_t>(path);
    sitedata[SITE].level = static_cast<int16_t>(level);
    land[lnr].sites[0] = SITE;
    land[lnr].siteknown[0] = 0;
  }
};

TEST_F(AiBuild, LaboratoriesTemplesAndFortsWhereTheyAreWorthIt) {
  // A mage at a fort without a laboratory builds one and pays for it.
  land[LAB].lab = 0;
  const int32_t m = mage(LAB, P_FIRE, 1);
  ai_buildlab(K);
  EXPECT_EQ(com[m].host_order, ORD_BUILDLAB);
  EXPECT_EQ(aigood[m], 300);
  EXPECT_EQ(kingdom[K].gold, 4500);
  EXPECT_EQ(rho(m), 1);
  EXPECT_EQ(kingdom[K].gold, 5000) << "taken back, the gold returns";
  land[LAB].lab = 1;

  // Where the god's orvane stands strong: temples only on even months,
  // behind a defence of 5; a fort adds to the good.
  for (int32_t p : {LAB, HOME}) land[p].orvowner = K, land[p].orvane = 3;
  const int32_t priest = holyman(LAB, 1);
  land[LAB].defence = 0;
  gameturn = 4;
  ai_buildtemple(K);
  EXPECT_EQ(com[priest].host_order, 0) << "an undefended province of a strong orvane";
  land[LAB].defence = 5;
  for (int32_t turn : {3, 4}) {
    noorders();
    gameturn = turn;
    ai_buildtemple(K);
    EXPECT_EQ(com[priest].host_order, turn % 2 ? 0 : ORD_BUILDTEMPLE) << turn;
  }
  EXPECT_EQ(aigood[priest], 250);
  // Beside a hostile province a weak defence is not worth a temple.
  noorders();
  land[HOME].defence = 5;
  const int32_t border = holyman(HOME, 1);
  ai_buildtemple(K);
  EXPECT_EQ(com[border].host_order, 0);
  land[HOME].defence = 10;
  ai_buildtemple(K);
  EXPECT_EQ(com[border].host_order, ORD_BUILDTEMPLE);
  EXPECT_EQ(aigood[border], 30);

  // Where the orvane is weak or another god's, a temple is wanted even
  // undefended and beside a hostile province.
  struct weakrow {
    int32_t owner, orv, gold;
    bool builds;
  } weakrows[] = {{K, 0, 5000, true}, {K + 1, 2, 5000, true}, {K, 2, 5000, false}, {K + 1, 2, 400, false}};
  for (const weakrow &w : weakrows) {
    noorders();
    land[HOME].temple = 0;
    land[HOME].defence = 0;
    land[HOME].orvowner = static_cast<int16_t>(w.owner);
    land[HOME].orvane = static_cast<int16_t>(w.orv);
    kingdom[K].gold = w.gold;
    ai_buildtemple(K);
    EXPECT_EQ(com[border].host_order == ORD_BUILDTEMPLE, w.builds) << w.owner << " " << w.orv << " " << w.gold;
    if (w.builds) {
      EXPECT_EQ(aigood[border], 60);
    }
  }
  // A priest of a type that is not holy: the host would raise no temple for
  // the gold, so none is ordered.
  noorders();
  land[HOME].orvowner = K, land[HOME].orvane = 0;
  kingdom[K].gold = 5000;
  com[border].paths[P_HOLY] = com[priest].paths[P_HOLY] = 0;
  const int32_t lay = mage(HOME, P_HOLY, 3);
  ai_buildtemple(K);
  EXPECT_EQ(com[lay].host_order, 0);
  EXPECT_EQ(kingdom[K].gold, 5000);
  com[border].paths[P_HOLY] = com[priest].paths[P_HOLY] = 1;
  unit[com[lay].unr].hp = 0;
  land[HOME].orvane = 3;

  // Forts: not beside a hostile province, unless the province is worth it.
  struct row {
    const char *what;
    bool wildisours, lab, temple;
    uint16_t vp;
    bool builds;
  } rows[] = {
      {"beside an independent province", false, false, false, 0, false},
      {"beside one, with laboratory and temple", false, true, true, 0, true},
      {"beside one, with a laboratory only", false, true, false, 0, false},
      {"beside one, with a victory point", false, false, false, 1, true},
      {"among own provinces", true, false, false, 0, true},
  };
  land[LAB].fort = 0;
  land[LAB].defence = 0;  // no fort wanted there
  land[HOME].defence = 2;
  for (const row &r : rows) {
    noorders();
    kingdom[K].gold = 5000;
    land[HOME].fortinconstr = 0;
    land[WILD].owner = land[WILD].fortowner = r.wildisours ? K : 0;
    land[HOME].lab = r.lab;
    land[HOME].temple = r.temple;
    land[HOME].lflags = r.vp;
    ai_buildfort(K);
    EXPECT_EQ(com[border].host_order == ORD_BUILDFORT, r.builds) << r.what;
    if (!r.builds) continue;
    EXPECT_EQ(land[HOME].fortinconstr, com[border]._a1) << r.what;
    EXPECT_GT(land[HOME].fortinconstr, 0) << r.what;
    EXPECT_LT(kingdom[K].gold, 5000) << r.what;
    EXPECT_EQ(aigood[border], 20) << "a fifth of the income";
  }
  noorders();
  land[HOME].fortinconstr = 0;
  kingdom[K].gold = 499;
  ai_buildfort(K);
  EXPECT_EQ(com[border].host_order, 0) << "below 500 gold";
}

TEST_F(AiBuild, SearchesWhereUnfoundSitesLieButNotWithAStrongMage) {
  hidesite(HOME, P_FIRE, 2);
  const int32_t weak = mage(HOME, P_FIRE, 2);
  EXPECT_GT(runs(40, weak, ORD_SEARCH, [] { ai_search(K); }), 30);
  EXPECT_EQ(aigood[weak], 150);
  com[weak].paths[P_FIRE] = 1;
  EXPECT_EQ(runs(40, weak, ORD_SEARCH, [] { ai_search(K); }), 0) << "the site needs fire 2";
  com[weak].paths[P_FIRE] = 2;
  land[HOME].siteknown[0] = 1;
  EXPECT_EQ(runs(40, weak, ORD_SEARCH, [] { ai_search(K); }), 0) << "already found";
  land[HOME].siteknown[0] = 0;
  unit[com[weak].unr].hp = 2000;
  ASSERT_GT(comstr(weak), 300);
  EXPECT_EQ(runs(200, weak, ORD_SEARCH, [] { ai_search(K); }), 0) << "a strong mage never searches";

  // cansearchmore: a level above what the kingdom searched with, counted at most 3.
  struct row {
    uint8_t level, searched;
    int32_t want;
  } rows[] = {{1, 0, 1}, {1, 1, 0}, {5, 3, 0}, {5, 2, 1}, {0, 0, 0}};
  const int32_t m = man(HOME);
  for (const row &r : rows) {
    com[m].paths[P_WATER] = r.level;
    land[HOME].searched[K][P_WATER] = r.searched;
    EXPECT_EQ(cansearchmore(m, HOME), r.want) << int(r.level) << " " << int(r.searched);
  }
  EXPECT_EQ(cansearchmore(-1, HOME), 0);
  EXPECT_EQ(cansearchmore(m, 0), 0);
}

TEST_F(AiBuild, DedicatedTemplerAndSearcher) {
  // A templer of a type that is not holy builds nothing.
  const int32_t lay = mage(LAB, P_HOLY, 2);
  unit[com[lay].unr].ben |= BEN_AITEMPLER;
  ai_dedtemple(K);
  EXPECT_EQ(com[lay].host_order, 0);
  EXPECT_EQ(kingdom[K].gold, 5000);
  unit[com[lay].unr].hp = 0;
  // Without the gold for the temple the builder is left without an order.
  const int32_t templer = holyman(LAB, 1);
  unit[com[templer].unr].ben |= BEN_AITEMPLER;
  com[templer].host_order = ORD_PATROL;
  kingdom[K].gold = 0;
  dbglevel = 2;
  dbgreset();
  ai_dedtemple(K);
  EXPECT_EQ(com[templer].host_order, 0);
  EXPECT_EQ(count(readlog(), " dedicated temple later\n"), 1);
  kingdom[K].gold = 400;
  ai_dedtemple(K);
  EXPECT_EQ(com[templer].host_order, ORD_BUILDTEMPLE);
  EXPECT_EQ(kingdom[K].gold, 0);

  // A searcher with nothing left to search moves to the last province drawn.
  const int32_t searcher = mage(HOME, P_FIRE, 1);
  unit[com[searcher].unr].ben |= BEN_AISEARCHER;
  for (int32_t p : {LAB, HOME}) land[p].searched[K][P_FIRE] = 1;
  int32_t moved = 0, stayed = 0;
  for (int32_t seed = 1; seed <= 60; seed++) {
    noorders();
    seedrandom(seed);
    ai_dedsearch(K);
    if (com[searcher].host_order == ORD_MOVE) {
      EXPECT_EQ(com[searcher]._a1, LAB);
      moved++;
    } else {
      EXPECT_EQ(com[searcher].host_order, 0);
      stayed++;
    }
  }
  EXPECT_GT(moved, 5);
  EXPECT_GT(stayed, 5);
  // Something to search at the laboratory: it is found within the tries.
  land[LAB].searched[K][P_FIRE] = 0;
  EXPECT_EQ(runs(30, searcher, ORD_MOVE, [] { ai_dedsearch(K); }), 30);
  land[HOME].searched[K][P_FIRE] = 0;
  EXPECT_EQ(runs(10, searcher, ORD_SEARCH, [] { ai_dedsearch(K); }), 10);
  EXPECT_GE(aigood[searcher], 176);
}

TEST_F(AiBuild, DedicatedWalksNeverTargetWhatTheArmyCannotReach) {
  // Three own provinces in a row: the two-step walks from the laboratory
  // end back in it or two steps away, out of reach with one move point.
  land[WILD].owner = land[WILD].fortowner = K;
  const int32_t searcher = mage(LAB, P_FIRE, 1);
  unit[com[searcher].unr].ben |= BEN_AISEARCHER;
  const int32_t templer = holyman(LAB, 1);
  unit[com[templer].unr].ben |= BEN_AITEMPLER;
  land[LAB].temple = 1;
  for (int32_t p : {LAB, HOME, WILD}) land[p].searched[K][P_FIRE] = 1;
  for (int32_t points : {1, 2}) {
    mondata[MAN].mapmove = mondata[PRIEST].mapmove = static_cast<uint8_t>(points);
    aipathreset();
    int32_t moves = 0;
    for (int32_t seed = 1; seed <= 80; seed++) {
      noorders();
      seedrandom(seed);
      ai_dedtemple(K);
      ai_dedsearch(K);
      for (int32_t c : {searcher, templer}) {
        if (com[c].host_order != ORD_MOVE) continue;
        moves++;
        EXPECT_EQ(com[c]._a1, WILD);
      }
    }
    if (points == 1) {
      EXPECT_EQ(moves, 0) << "the province two steps away is never ordered";
    } else {
      EXPECT_GT(moves, 20) << "two move points reach it";
    }
  }
}

TEST_F(AiBuild, OneTemplerAndOneSearcherPerKingdomResearchersMany) {
  struct row {
    int32_t turn;
    int32_t templers, searchers;
    bool researchers;
  } rows[] = {{30, 1, 1, true}, {20, 0, 1, true}, {5, 0, 0, true}};
  for (const row &r : rows) {
    gameturn = r.turn;
    for (int32_t c = 0; c <= highestcom; c++) unit[com[c].unr].ben &= ~(0x7ull << 32);
    for (int32_t i = 0; i < 40; i++) {
      dedicatedcoms(holyman(HOME, 2));
      dedicatedcoms(mage(HOME, P_FIRE, 3));
    }
    int32_t t = 0, s = 0, res = 0;
    for (int32_t c = 0; c <= highestcom; c++) {
      const uint64_t b = unit[com[c].unr].ben;
      t += (b & BEN_AITEMPLER) != 0;
      s += (b & BEN_AISEARCHER) != 0;
      res += (b & BEN_AIRES) != 0;
      EXPECT_LE(((b & BEN_AITEMPLER) != 0) + ((b & BEN_AISEARCHER) != 0) + ((b & BEN_AIRES) != 0), 1);
    }
    EXPECT_EQ(t, r.templers) << r.turn;
    EXPECT_EQ(s, r.searchers) << r.turn;
    EXPECT_GT(res, 3) << r.turn;
  }
  // A priest of a type that is not holy is never the templer.
  gameturn = 30;
  for (int32_t i = 0; i < 40; i++) {
    const int32_t lay = mage(HOME, P_HOLY, 2);
    dedicatedcoms(lay);
    EXPECT_EQ(unit[com[lay].unr].ben & BEN_AITEMPLER, 0u);
  }
  // A human kingdom's commanders get no role.
  kingdom[FOE].controller = CTRL_HUMAN;
  const int32_t human = mage(RIVAL, P_FIRE, 3, FOE);
  for (int32_t i = 0; i < 30; i++) dedicatedcoms(human);
  EXPECT_EQ(unit[com[human].unr].ben & (0x7ull << 32), 0u);
}

TEST_F(AiBuild, ThronesAreClaimedAndSitesEntered) {
  makesite(THRONE, {{276, 1}});
  sitedata[THRONE].path = P_HOLY;
  land[LAB].sites[0] = THRONE;
  land[LAB].siteknown[0] = 1;
  const int32_t god = man(LAB), plain = man(LAB);
  kingdom[K].god = static_cast<int16_t>(god);
  ai_claimthrones(K);
  EXPECT_EQ(com[god].host_order, 69);
  EXPECT_GE(aigood[god], 500);
  EXPECT_EQ(com[plain].host_order, 0) << "one claimer, and only a god or a high priest";
  noorders();
  com[plain].paths[P_HOLY] = 3;
  kingdom[K].god = -1;
  ai_claimthrones(K);
  EXPECT_EQ(com[plain].host_order, 69);
  noorders();
  land[LAB].sitevalue = K;
  ai_claimthrones(K);
  EXPECT_EQ(com[plain].host_order, 0) << "claimed already";

  // A site that brings a monster is worth that monster; one naming no type, nothing.
  const int32_t m = mage(LAB, P_FIRE, 1);
  makesite(SITE, {{18, MAN}});
  sitedata[SITE].path = P_FIRE;
  land[LAB].sites[1] = SITE;
  land[LAB].siteknown[1] = 1;
  EXPECT_GT(runs(20, m, ORD_ENTERSITE, [] { ai_entersite(K); }), 12);
  EXPECT_EQ(com[m]._a1, 1);
  EXPECT_EQ(aigood[m], monstr(MAN));
  sitedata[SITE].featval[0] = 99999;
  EXPECT_EQ(runs(20, m, ORD_ENTERSITE, [] { ai_entersite(K); }), 0);
}

}  // namespace

}  // namespace aibuild_test_file

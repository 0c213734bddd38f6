// The rules of the province view without a window: the token grid and its
// pages, the map filter keys, the idle commander search, select all, the
// token gestures, the orders of a map click and the province dump.
#include <gtest/gtest.h>

#include <string>

#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/general.h"
#include "tests/turn/turnfixture.h"
#include "turn/orders.h"
#include "turn/provview.h"
#include "turn/selection.h"

namespace {

class ProvinceView : public testing::Test {
 protected:
  void SetUp() override {
    resetgeneral();
    maketurngame();
    for (int32_t c : {FIXGODA, FIXPROPHETA, FIXSCOUTA}) com[c].follow = 0;
  }
};

TEST_F(ProvinceView, TokenGridBySizeCommandersAndReports) {
  const struct {
    int32_t pref, n, rows8, rows5;
    int32_t size, lines, perline, useline, uselines;
  } rows[] = {
      {-1, 5, 0, 0, 12, 5, 3, 1, 5},  // automatic: 12 up to five
      {-1, 6, 0, 0, 10, 6, 4, 1, 6},  // and 10 above
      {-1, 7, 0, 0, 10, 6, 4, 2, 4},
      {-1, 7, 0, 9, 10, 3, 4, 3, 3},   // a scouting report of 9 rows takes 3 lines
      {-1, 7, 2, 9, 10, 2, 4, 4, 2},   // and a kind-8 box of 2 rows one more
      {-1, 30, 40, 40, 10, 1, 4, 4, 1}, // never below one line
      {30, 3, 0, 0, 20, 4, 3, 1, 3},   // the preference clamped to 20
      {8, 20, 0, 0, 8, 8, 4, 3, 7},
      {6, 0, 0, 0, 6, 10, 6, 0, 0},
  };
  for (const auto &r : rows) {
    const tokengrid g = tokengridfor(r.pref, r.n, r.rows8, r.rows5);
    const std::string at = "pref " + std::to_string(r.pref) + " n " + std::to_string(r.n);
    EXPECT_EQ(g.size, r.size) << at;
    EXPECT_EQ(g.lines, r.lines) << at;
    EXPECT_EQ(g.perline, r.perline) << at;
    EXPECT_EQ(g.useline, r.useline) << at;
    EXPECT_EQ(g.uselines, r.uselines) << at;
  }
  EXPECT_FLOAT_EQ(tokengridfor(8, 1, 0, 0).s, 0.78f);
  EXPECT_EQ(tokengridfor(12, 1, 0, 0).w, 72);
  EXPECT_EQ(tokengridfor(12, 1, 0, 0).h, 84);
}

// '+' and '-' move by one line of P' tokens, '+' only while tokens are hidden.
TEST_F(ProvinceView, PagesMoveByALine) {
  const tokengrid g = tokengridfor(14, 20, 0, 0);  // 3 a line, 4 lines: 12 shown
  ASSERT_EQ(g.useline * g.uselines, 12);
  int32_t offset = 0;
  const int32_t forward[] = {3, 6, 9, 9};
  for (int32_t want : forward) EXPECT_EQ(offset = tokenpage(offset, 1, 20, g), want);
  const int32_t back[] = {6, 3, 0, 0};
  for (int32_t want : back) EXPECT_EQ(offset = tokenpage(offset, -1, 20, g), want);
  EXPECT_EQ(tokenpage(0, 1, 12, g), 0) << "all shown";
}

TEST_F(ProvinceView, FilterKeysSetPairsWhenTheLowerBitIsOffElseFlipThem) {
  const struct {
    int32_t mask, key, want;
  } rows[] = {
      {0, '1', 0x104},     {0x100, '1', 0x104}, {0x4, '1', 0x100}, {0x104, '1', 0},
      {0, '2', 0x18},      {0x10, '2', 0x18},   {0x8, '2', 0x10},  {0x18, '2', 0},
      {0, '5', 0x240},     {0x40, '5', 0x200},  {0x240, '5', 0},   {0x1, '3', 0},
      {0, '4', 0x80},      {0, '6', 0x1000},    {0, '7', 0x2000},  {0x20, '8', 0},
      {0, '9', 0x400},     {893, 'x', 893},
  };
  for (const auto &r : rows) EXPECT_EQ(filterkey(r.mask, r.key), r.want) << r.mask << " " << char(r.key);
}

// A's god stands idle in province 1 beside the researching prophet; the
// scout waits idle in province 2.
TEST_F(ProvinceView, IdleSearchWrapsAndStopsAtTheViewedProvince) {
  putscout(OWNLAND);
  com[FIXGODA].host_order = 0;
  int32_t lnr = -1;
  selectcom(FIXGODA);
  EXPECT_EQ(nextidle(FIXA, FIXCAPA, 1, &lnr), FIXSCOUTA);
  EXPECT_EQ(lnr, OWNLAND);
  selcomlast = -1;
  selectcom(FIXSCOUTA);
  EXPECT_EQ(nextidle(FIXA, OWNLAND, 1, &lnr), FIXGODA) << "wraps to province 1";
  EXPECT_EQ(lnr, FIXCAPA);
  selcomlast = -1;
  selectcom(FIXGODA);
  EXPECT_EQ(nextidle(FIXA, FIXCAPA, -1, &lnr), FIXSCOUTA) << "'j' wraps from province 1 to the last";
  EXPECT_EQ(lnr, OWNLAND);
  // A frozen order is never found: the scout finds himself again.
  giveunitfx(0, FX_ORDERFROZEN, 1);
  selcomlast = -1;
  selectcom(FIXSCOUTA);
  EXPECT_EQ(nextidle(FIXA, OWNLAND, 1, &lnr), FIXSCOUTA);
  com[FIXSCOUTA].host_order = ORD_RESEARCH;
  EXPECT_EQ(nextidle(FIXA, OWNLAND, 1, &lnr), -1);
  EXPECT_EQ(lnr, -1);
}

TEST_F(ProvinceView, SelectAllLeavesFrozenOrdersAndASecondPressDeselects) {
  putscout(FIXCAPA);
  giveunitfx(1, FX_ORDERFROZEN, 1);  // the prophet
  selectall(FIXA, FIXCAPA);
  EXPECT_EQ(selcomlast, 1);
  EXPECT_GE(selcomindex(FIXGODA), 0);
  EXPECT_GE(selcomindex(FIXSCOUTA), 0);
  EXPECT_LT(selcomindex(FIXPROPHETA), 0);
  EXPECT_NE(com[FIXGODA].follow, 0);
  EXPECT_EQ(com[FIXGODA].follow, com[FIXSCOUTA].follow);
  selectall(FIXA, FIXCAPA);
  EXPECT_EQ(selcomlast, -1);
  EXPECT_EQ(com[FIXGODA].follow, 0);
}

TEST_F(ProvinceView, TokenGestures) {
  putscout(FIXCAPA);
  int32_t anchor = -1;
  tokengesture(FIXGODA, FIXA, FIXCAPA, 0, 0, 0, &anchor);  // plain: him alone, a new army
  EXPECT_EQ(selcomlast, 0);
  const int16_t army = com[FIXGODA].follow;
  EXPECT_NE(army, 0);
  tokengesture(FIXSCOUTA, FIXA, FIXCAPA, 1, 0, 0, &anchor);  // Ctrl: added, same army, the anchor
  EXPECT_EQ(selcomlast, 1);
  EXPECT_EQ(com[FIXSCOUTA].follow, army);
  EXPECT_EQ(anchor, FIXSCOUTA);
  tokengesture(FIXSCOUTA, FIXA, FIXCAPA, 1, 0, 0, &anchor);  // Ctrl on a selected one: out, army 0
  EXPECT_EQ(selcomlast, 0);
  EXPECT_EQ(com[FIXSCOUTA].follow, 0);
  anchor = -1;
  tokengesture(FIXSCOUTA, FIXA, FIXCAPA, 0, 1, 0, &anchor);  // Shift: the range from the first selected
  EXPECT_EQ(selcomlast, 2);
  EXPECT_EQ(anchor, FIXGODA);
  EXPECT_EQ(com[FIXPROPHETA].follow, army);
  tokengesture(FIXPROPHETA, FIXA, FIXCAPA, 0, 0, 0, &anchor);  // plain on a selected one: all out
  EXPECT_EQ(selcomlast, -1);
  tokengesture(FIXPROPHETA, FIXA, FIXCAPA, 0, 0, 0, &anchor);  // plain again: his army with him
  EXPECT_EQ(selcomlast, 2);
}

// The scout in province 6 of A, next to A's 1 and C's 11; mapmove's
// dialogs take their first choice without a window.
TEST_F(ProvinceView, MapClickOrders) {
  const int32_t from = 6, own = FIXCAPA, enemy = ENEMYLAND;
  struct row {
    const char *what;
    int32_t target, sneak, pillage, shift, ctrl, order, arg;
  } rows[] = {
      {"own province", own, 0, 0, 0, 0, ORD_MOVE, own},
      {"enemy province", enemy, 0, 0, 0, 0, ORD_MOVE, enemy},
      {"sneaking", enemy, 1, 0, 0, 0, ORD_SNEAK, enemy},
      {"sneaking with Ctrl", enemy, 1, 0, 0, 1, ORD_MOVE, enemy},
      {"raid", enemy, 0, 1, 1, 0, ORD_RAID, enemy},
      {"Shift without pillage", enemy, 0, 0, 1, 0, ORD_MOVE, enemy},
      {"the viewed own province", from, 0, 0, 0, 0, ORD_DEFEND, -1},
      {"too far", 15, 0, 0, 0, 0, ORD_DEFEND, -1},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    maketurngame();
    putscout(from);
    giveunitfx(SCOUTUNIT, 425, 2);  // map speed: the fixture's types have none
    if (r.sneak) giveunitfx(SCOUTUNIT, 109, 100);
    if (r.pillage) giveunitfx(SCOUTUNIT, 131, 5);
    com[FIXSCOUTA].host_order = ORD_DEFEND;
    selectcom(FIXSCOUTA);
    EXPECT_EQ(mapclickorders(FIXA, from, r.target, r.shift, r.ctrl), 1);
    EXPECT_EQ(com[FIXSCOUTA].host_order, r.order);
    EXPECT_EQ(com[FIXSCOUTA]._a1, r.arg);
    EXPECT_EQ(com[FIXSCOUTA].viewmark != 0, r.order != ORD_DEFEND);
  }
}

TEST_F(ProvinceView, OrderKeysAndThePreachKey) {
  EXPECT_EQ(orderkeyid('D', FIXA, OWNLAND), 100);
  EXPECT_EQ(orderkeyid('O', FIXA, OWNLAND), 171);
  EXPECT_EQ(orderkeyid('P', FIXA, OWNLAND), 106);
  EXPECT_EQ(orderkeyid('P', FIXA, ENEMYLAND), 143);
  EXPECT_EQ(orderkeyid('Q', FIXA, OWNLAND), 0);
  putscout(OWNLAND);
  com[FIXSCOUTA].host_order = ORD_RESEARCH;
  EXPECT_EQ(orderkeyapply(100, FIXA, -1), 0) << "nothing selected, nothing under the mouse";
  EXPECT_EQ(orderkeyapply(100, FIXA, FIXSCOUTA), 1);
  EXPECT_EQ(com[FIXSCOUTA].host_order, ORD_DEFEND);
}

TEST_F(ProvinceView, TheDumpNamesTheHiddenFacts) {
  char text[5000];
  provincedump(FIXBESIEGED, FIXA, text, sizeof text);
  const std::string s = text;
  EXPECT_NE(s.find("owner 7 fortowner 5"), std::string::npos) << s;
  EXPECT_NE(s.find("infolevel 0x"), std::string::npos) << s;
  EXPECT_NE(s.find("NearestPlayer 1"), std::string::npos) << s;
  EXPECT_EQ(land[FIXBESIEGED].owner, FIXC) << "the owner is back after the search";
}

}  // namespace

// A small kingdom of the computer player for the tests of its order phases:
// provinces 1..4 in a row, 1 and 2 wholly its own with a fort and a
// laboratory in 1, 3 independent, 4 a rival computer player's. Made-up
// spell, item, site and nation rows are put back after each test.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ai/driver.h"
#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "gamedata/items.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "magic/spells.h"

class AiOrders : public testing::Test {
 protected:
  enum { MAN = 6990, K = 6, FOE = 7, LAB = 1, HOME = 2, WILD = 3, RIVAL = 4 };
  void SetUp() override {
    spells.assign(spelldata, spelldata + SPELLROWS);
    items.assign(itemdata, itemdata + ITEMROWS);
    nations.assign(nationdata, nationdata + NATIONROWS);
    sites.assign(sitedata, sitedata + SITEROWS);
    emptygame(4);
    clearwarmatrix();
    clearspellbooks();
    clearresearch();
    for (int32_t k = 0; k < MAXKINGDOMS; k++) {
      kingdom[k].teamleader = static_cast<int16_t>(k);
      kingdom[k].god = kingdom[k].prophet = -1;
    }
    makenation(K, {});
    makenation(FOE, {});
    maketype(MAN, "Test Man", 10);
    mondata[MAN].mapmove = 2;
    kingdom[K].controller = kingdom[FOE].controller = CTRL_AI;
    kingdom[K].aitype = kingdom[FOE].aitype = 1;
    for (int32_t p : {LAB, HOME}) land[p].owner = land[p].fortowner = K;
    land[RIVAL].owner = land[RIVAL].fortowner = FOE;
    land[LAB].lab = 1;
    land[LAB].fort = 1;
    link(LAB, HOME);
    link(HOME, WILD);
    link(WILD, RIVAL);
    clearaigood();
    seedrandom(5);
  }
  void TearDown() override {
    std::copy(spells.begin(), spells.end(), spelldata);
    spellschanged();
    std::copy(items.begin(), items.end(), itemdata);
    std::copy(nations.begin(), nations.end(), nationdata);
    std::copy(sites.begin(), sites.end(), sitedata);
  }
  static void clearaigood() {
    for (int32_t &g : aigood) g = 0;
  }
  // Every commander without an order and without a good of this turn.
  static void noorders() {
    for (int32_t c = 0; c <= highestcom; c++) com[c].host_order = 0, com[c]._a1 = com[c]._a2 = com[c]._a3 = 0;
    clearaigood();
  }
  static int32_t man(int32_t lnr, int32_t owner = K, int16_t hp = 10) {
    const int32_t c = placecom(MAN, owner, lnr);
    unit[com[c].unr].hp = hp;
    return c;
  }
  static int32_t mage(int32_t lnr, int32_t path, int32_t level, int32_t owner = K) {
    const int32_t c = man(lnr, owner);
    com[c].paths[path] = static_cast<uint8_t>(level);
    return c;
  }
  static int32_t count(const std::string &text, const std::string &what) {
    int32_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
    return n;
  }
  // Runs the phase over seeds 1..runs from a turn without orders; how often
  // the commander ended with the order.
  template <class F>
  static int32_t runs(int32_t n, int32_t cnr, int32_t order, F phase) {
    int32_t got = 0;
    for (int32_t s = 1; s <= n; s++) {
      noorders();
      seedrandom(s);
      phase();
      got += com[cnr].host_order == order;
    }
    return got;
  }
  std::vector<spellrow> spells;
  std::vector<itemrow> items;
  std::vector<nationrow> nations;
  std::vector<siterow> sites;
};

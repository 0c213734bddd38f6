// The shipped event table: which codes it uses, and every row made valid in
// a province of the fixture game and played there once, the game state
// checked after each.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/armies.h"
#include "game/checkgame.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_calendar.h"
#include "game/sitelists.h"
#include "gamedata/events.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "host/events.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace eventrowstest {

constexpr int32_t HOME = 2;       // A's farm province
constexpr int32_t COASTAL = 15;   // next to the sea
constexpr int32_t WREN = 8;       // unit of A's commander Wren in HOME

int32_t rowcount() {
  // The bound is tested before the row is read, so a table without an end row stops at EVENTROWS
  // instead of being read past its end.
  int32_t n = 0;
  while (n < EVENTROWS && evtdata[n].rarity != EVT_END) n++;
  return n;
}

TEST(EventsRows, TheTableUsesEveryCodeThatActs) {
  std::set<int32_t> reqs, effs, dice, groups;
  for (int32_t r = 0; r < rowcount(); r++) {
    const evtrow &e = evtdata[r];
    // The codes of a row are packed from the front, and the first kind below 1 ends the list.
    for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++) reqs.insert(e.reqkind[i]);
    for (int32_t i = 0; i < EVTEFFS && e.effkind[i] >= 1; i++) {
      effs.insert(e.effkind[i]);
      // Codes 24 to 39 stand for dice counts 1 to 16: code 24 gives 1 and code 39 gives 16.
      if (e.effkind[i] >= 24 && e.effkind[i] <= 39) dice.insert(e.effkind[i] - 23);
      // For the gem effects a value from 0 to 7 names one kind of gem. Other values, such as 53 or
      // -1, stand for a group and are collected apart.
      if (e.effkind[i] >= 14 && e.effkind[i] <= 19 && (e.effval[i] > 7 || e.effval[i] < 0))
        groups.insert(static_cast<int32_t>(e.effval[i]));
    }
  }
  std::string line = "requirements:";
  char num[16];
  // The comma makes the formatting and the appending one loop body, so num is used before the next
  // code overwrites it.
  for (int32_t c : reqs) snprintf(num, sizeof num, " %d", c), line += num;
  line += "\neffects:";
  for (int32_t c : effs) snprintf(num, sizeof num, " %d", c), line += num;
  printf("%s\n%d rows\n", line.c_str(), rowcount());
  for (int32_t c = 1; c <= 115; c++) {
    // Codes left out of this condition may be absent from the table without failing the test. When
    // a new code starts to be used, extend the ranges here.
    const bool tested = (c <= 65 && c != 23 && c != 26 && c != 33 && c != 36 && c != 48) || (c >= 100 && c <= 105) ||
                        (c >= 110 && c <= 115);
    if (tested) {
      EXPECT_TRUE(reqs.count(c)) << "requirement " << c;
    }
  }
  for (int32_t c = 1; c <= 104; c++) {
    const bool acts = c == 1 || c == 2 || (c >= 8 && c <= 23) || (c >= 40 && c <= 44) || c == 47 ||
                      (c >= 50 && c <= 66) || (c >= 68 && c <= 69) || (c >= 71 && c <= 93) || (c >= 95 && c <= 104);
    if (acts) {
      EXPECT_TRUE(effs.count(c)) << "effect " << c;
    }
  }
  EXPECT_GE(dice.size(), 4u);
  for (int32_t g : {51, 52, 53, 56, -1}) EXPECT_TRUE(groups.count(g)) << "gem group " << g;
  EXPECT_GE(rowcount(), 190);
}

// The province a row's requirements ask for.
int32_t provincefor(const evtrow &e) {
  // The first requirement that matches decides, so a row that asks for both the coast and a
  // capital is played in whichever comes first.
  for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++) {
    const int32_t c = e.reqkind[i], v = e.reqval[i];
    if (c == 3 && v == 1) return COASTAL;
    if (c == 37 && v == 1) return FIXCAPA;
    if (c == 5 && v == 0) return FIXSEA;
  }
  return HOME;
}

void setterrain(int32_t p, uint32_t flag, int32_t on) {
  if (on) {
    landgeo[p].terrain |= flag;
  } else {
    landgeo[p].terrain &= ~flag;
  }
}

// Changes the fixture so that each requirement of the row holds in p, but
// for the chance of rare and the scaled values, which the caller retries.
void meet(const evtrow &e, int32_t p) {
  landrec &l = land[p];
  l.owner = l.fortowner = FIXA;
  // The fixture's sea is empty; the maps give a sea a population of 200 to 1400.
  if (p == FIXSEA && l.population < 200) l.population = 200;
  // Moved only when p is not his own province. Later cases may send him to province 9 again where
  // the row wants no commander.
  if (p != HOME) setunitlnr(WREN, p);  // the commander the path and research codes look at
  char text[2000], name[100] = "";
  mystrcpy(text, e.text, sizeof text);
  // The name in square brackets in the event text is the site that the site codes mean. Without
  // brackets site stays -1 and those cases change nothing.
  between(name, text, sizeof name, '[', ']', 0);
  const int32_t site = name[0] ? sitename2nr(name) : -1;
  for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++) {
    const int32_t c = e.reqkind[i], v = e.reqval[i];
    switch (c) {
      case 1: l.lab = static_cast<uint8_t>(v); break;
      // Twice the value plus 10 leaves room above the minimum: a row that asks for 300 gets 610.
      // Other minimum codes use the same doubling, with a cap where the field has one.
      case 2: l.population = static_cast<int16_t>(v * 2 + 10); break;
      case 4: l.temple = static_cast<uint8_t>(v); break;
      case 6: l.unrest = static_cast<int16_t>(v * 2 > 500 ? 500 : v * 2); break;
      case 7: l.unrest = 0; break;
      case 8: popgang(FIXTROOPTYPE, -1, v * 2, FIXA, p); break;
      case 9:
        // A limit on units is met by sending A's other units to province 9. Wren may stay if the
        // limit is at least 2.
        for (int32_t u = firstlandunit(p); u >= 0; u = nextlandunit(p, u))
          if (unit[u].owner == FIXA && u != WREN) setunitlnr(u, 9);
        if (v < 2) setunitlnr(WREN, 9);
        break;
      case 10: kingdom[FIXA].gems[v] = 5; break;
      case 11:
        if (v <= 0) setunitlnr(WREN, 9);
        break;
      // At least one point even for a value of 0, because the owner A set beside it needs some
      // strength to go with it.
      case 12: l.orvane = static_cast<int16_t>(v < 1 ? 1 : v), l.orvowner = FIXA; break;
      case 16: l.orvane = 0, l.orvowner = -1; break;
      case 13: setterrain(p, TER_MOUNTAIN, v); break;
      case 14: setterrain(p, TER_FOREST, v); break;
      case 15: setterrain(p, TER_FARM, v); break;
      case 24: setterrain(p, TER_SWAMP, v); break;
      case 25: setterrain(p, TER_WASTE, v); break;
      case 30: setterrain(p, TER_FRESHWATER, v); break;
      case 19:
        if (v == 1) l.orvane = 2, l.orvowner = FIXA;
        if (v == 0) l.orvane = 0, l.orvowner = -1;
        break;
      case 20:
        // Turn limits only move the turn as far as needed, so a row with both a lower and an upper
        // limit can meet both.
        if (gameturn < v) gameturn = v;
        break;
      case 38:
        if (gameturn > v) gameturn = v;
        break;
      case 29:
        for (int32_t s = 0; s < LANDSITES; s++) setlandsite(p, s, 0);
        break;
      case 31: gameinfo.era = static_cast<uint16_t>(v); break;
      case 32: gameinfo.era = static_cast<uint16_t>(v == 1 ? 2 : 1); break;
      case 34: case 35: com[FIXSCOUTA].host_order = 4; break;
      case 39: case 40: case 41: case 42: case 43: case 44: case 45: case 46:
        // Codes 39 to 46 map to paths 0 to 7, so 41 sets path 2.
        com[FIXSCOUTA].paths[c - 39] = static_cast<uint8_t>(v);
        break;
      case 49: case 50: case 51: case 52: case 62: case 63:
        if (site >= 1 && (c == 52 || c >= 62 || v >= 1)) {
          // The last slot is used, which leaves the sites in the earlier slots alone. Code 50
          // wants the site still hidden, and code 62 also needs its value set.
          setlandsite(p, LANDSITES - 1, site);
          l.siteknown[LANDSITES - 1] = c != 50;
          l.sitevalue = c == 62;
        }
        break;
      case 54: l.defence = static_cast<uint8_t>(v * 2 > 100 ? 100 : v * 2); break;
      case 55: l.defence = 0; break;
      case 56: l.poptype = static_cast<uint8_t>(v); break;
      case 57: l.fort = v ? 1 : 0; break;
      case 59: l.evtcode = static_cast<int16_t>(v); break;
      case 61: popgang(v, -1, 1, 0, p); break;
      case 65: l.population = static_cast<int16_t>(v / 2); break;
      case 100: case 101: case 102: case 103: case 104: case 105:
        l.scales[c - 100] = static_cast<int8_t>(v > 3 ? 3 : v);
        break;
      case 110: case 111: case 112: case 113: case 114: case 115:
        // These codes ask for the opposite side of the same six scales: a value of 2 becomes -2,
        // and 5 is held at -3.
        l.scales[c - 110] = static_cast<int8_t>(v > 3 ? -3 : -v);
        break;
      default: break;
    }
  }
  // The season, after the turn limits.
  for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++) {
    const int32_t c = e.reqkind[i], v = e.reqval[i];
    // Steps the turn until code 27 sees its season or code 28 sees another one. Twelve steps at
    // most keep a season that is never reached from looping for ever.
    for (int32_t t = 0; t < 12 && ((c == 27 && season() != v) || (c == 28 && season() == v)); t++) gameturn++;
  }
}

// Plays the shipped rows of the classes, each in a fresh fixture game.
void playrows(std::initializer_list<int32_t> classes) {
  int32_t played = 0;
  for (int32_t r = 0; r < rowcount(); r++) {
    // A copy, because the row in the table may be altered below for the nation and has to be put
    // back from here.
    const evtrow e = evtdata[r];
    bool mine = false;
    for (int32_t k : classes) mine |= e.rarity == k;
    if (!mine) continue;
    makefixturegame();
    highestmon = FIXMONSTERTYPE > highestmon ? FIXMONSTERTYPE : highestmon;
    const int32_t p = provincefor(e);
    meet(e, p);
    // A row for other nations only is played with A standing in for the first of them.
    bool listed = false, forA = false;
    for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++)
      if (e.reqkind[i] == 47) listed = true, forA |= e.reqval[i] == FIXA;
    // Runs only for a row that names nations but not A, and changes the first of them only;
    // setting forA ends the loop.
    for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1 && listed && !forA; i++)
      if (e.reqkind[i] == 47) evtdata[r].reqval[i] = FIXA, forA = true;
    bool valid = false;
    // Rare chances and scaled values depend on the draw, so seeds are tried until the row is
    // valid. The event is then played with the random state that the successful try left behind.
    for (int32_t seed = 1; seed < 3000 && !valid; seed++) {
      seedrandom(static_cast<uint32_t>(seed));
      valid = validevent(p, r) == 1;
    }
    // Restored before the assertion, so a row that fails does not leave A's number in the table
    // for the tests that follow.
    evtdata[r] = e;
    ASSERT_TRUE(valid) << "row " << r << ": " << e.text;
    const int32_t msgs = highestmsg;
    processevent(p, r);
    EXPECT_GT(highestmsg, msgs) << "row " << r << " told nobody";
    // The placeholder must have been replaced by the name of the province in the message that was
    // sent.
    EXPECT_EQ(std::string(msg[highestmsg].text).find("##landname##"), std::string::npos) << "row " << r;
    checkgame(1);
    played++;
  }
  // Fails if none of the classes has a row, which would otherwise pass without testing anything.
  EXPECT_GT(played, 0);
}

class EventsRowsPlayed : public testing::Test {
 protected:
  // The host is set up once for each test, while playrows makes a new fixture game for each row.
  void SetUp() override { hostsetup(); }
};

TEST_F(EventsRowsPlayed, GoodRows) { playrows({EVT_GOOD}); }
TEST_F(EventsRowsPlayed, RareGoodRows) { playrows({EVT_RAREGOOD}); }
TEST_F(EventsRowsPlayed, BadRows) { playrows({EVT_BAD, EVT_RAREBAD}); }
TEST_F(EventsRowsPlayed, ScriptedAndWorldRows) {
  playrows({EVT_SCRIPTED, EVT_WORLDSCRIPTED, EVT_WORLD, EVT_RAREWORLD});
}

}  // namespace eventrowstest

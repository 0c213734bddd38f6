// Random events on the fixture game: one case per requirement and effect
// code, the choice of events by luck and by the calendar, and the faults of
// hostile table values and queues.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <functional>
#include <string>

#include "foundation/random.h"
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
#include "gamedata/general.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "host/events.h"
#include "host/worldevents.h"
#include "magic/spellevents.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"
#include "tests/support/randdraws.h"

namespace eventstest {

constexpr int32_t P = 2;     // A's farm province, next to the site province
constexpr int32_t SITEP = 3;  // holds site 5, found
constexpr int32_t EV = 1;     // the test row; row 0 is another class

// Holds the shipped table while a test writes its own rows into evtdata. SetUp fills it and
// TearDown copies it back, so a test may change any row without undoing it.
evtrow savedrows[EVENTROWS];

// Row EV with the codes; the table ends after it.
void testrow(int32_t rarity, std::initializer_list<std::pair<int32_t, int64_t>> effs,
             std::initializer_list<std::pair<int32_t, int32_t>> reqs = {}, const char *text = "Test event.") {
  // Row 0 is given a class of its own, so a search for good or bad events passes over it. Tests
  // that want it played copy row EV here and set the rarity again.
  evtdata[0] = {};
  evtdata[0].text = "Row zero.";
  evtdata[0].rarity = 50;
  evtrow &r = evtdata[EV];
  r = {};
  r.text = text;
  r.rarity = static_cast<int8_t>(rarity);
  int32_t i = 0;
  // The index moves on in the second assignment, after the kind has been stored, so kind and value
  // land in the same slot. The rest of the row is zero from the reset above, and that zero ends
  // the list.
  for (auto &e : effs) r.effkind[i] = static_cast<int16_t>(e.first), r.effval[i++] = e.second;
  i = 0;
  for (auto &q : reqs) r.reqkind[i] = static_cast<int16_t>(q.first), r.reqval[i++] = q.second;
  // The end row hides the shipped rows behind it, so searches meet only rows 0 and EV.
  evtdata[EV + 1] = {};
  evtdata[EV + 1].text = "end";
  evtdata[EV + 1].rarity = EVT_END;
}

// The last event message; a battle of the event may have made others since.
std::string lastmsg() {
  // Searches backwards for the marker that opens the effect lines, because a battle report may
  // have a higher number than the event's own message.
  for (int32_t m = highestmsg; m >= 0; m--)
    if (strstr(msg[m].text, "##EFF")) return msg[m].text;
  return "";
}

// The effect lines of the last message, after its "##EFF".
std::string efflines() {
  std::string t = lastmsg();
  size_t at = t.find("##EFF");
  // Skips the five characters of the marker; a message without it gives an empty string.
  return at == std::string::npos ? "" : t.substr(at + 5);
}

class EventsFixture : public testing::Test {
 protected:
  void SetUp() override {
    // Saved before anything else, so the copy is still the shipped table even if a later step of
    // SetUp changes rows.
    memcpy(savedrows, evtdata, sizeof evtdata);
    hostsetup();
    makefixturegame();
    // Raises the highest monster type to the fixture's own, which lies outside what the fixture
    // game sets by itself.
    highestmon = FIXMONSTERTYPE;
    clearspellevents();  // the host init empties it; a test may not meet an earlier test's queue
    seedrandom(77);
  }
  // The rows hold pointers to their texts, so this also drops any pointer to a text that a test
  // supplied.
  void TearDown() override { memcpy(evtdata, savedrows, sizeof evtdata); }
};

// A commander of A in P with the fixture captain's type.
int32_t acom() { return popgang(0, FIXLEADERTYPE, 0, FIXA, P); }

struct reqcase {
  // The requirement code and its value, written into the one requirement slot of row EV.
  int32_t code, value;
  std::function<void()> setup;
  bool want;
  // The province the event is tried in; cases that need the sea, a capital or the site province
  // name another one.
  int32_t lnr = P;
};

// Most codes come at least twice, once where the condition holds and once where it fails, because
// a code that is ignored would pass the first kind of case. Codes 23 and 33 appear only as
// holding.
TEST_F(EventsFixture, EveryRequirementCodeTestsItsCondition) {
  const char *site = sitedata[5].name;
  // The row keeps a pointer to this text and not a copy, so the buffer is static and stays valid
  // as long as the row does.
  static char sitetext[200];
  snprintf(sitetext, sizeof sitetext, "Sites. [%s]", site);
  auto none = [] {};
  const reqcase cases[] = {
      {1, 1, [] { land[P].lab = 1; }, true},
      {1, 1, none, false},
      {2, 300, none, true},
      {2, 2000, none, false},
      {3, 0, none, true},
      {3, 1, none, false},
      {4, 0, none, true},
      {5, 1, none, true},
      {5, 0, none, false},
      {5, 0, [] { land[FIXSEA].population = 100; }, true, FIXSEA},
      {6, 50, [] { land[P].unrest = 100; }, true},
      {7, 20, [] { land[P].unrest = 100; }, false},
      {8, 8, [] { popgang(FIXTROOPTYPE, FIXLEADERTYPE, 10, FIXA, P); }, true},
      {9, 4, [] { popgang(FIXTROOPTYPE, FIXLEADERTYPE, 10, FIXA, P); }, false},
      {10, 3, [] { kingdom[FIXA].gems[3] = 1; }, true},
      {10, 2, [] { kingdom[FIXA].gems[2] = 0; }, false},
      {11, 1, none, true},  // Wren stands there
      {11, 1, [] { setunitlnr(8, 9); }, false},
      {11, 0, [] { setunitlnr(8, 9); }, true},
      {12, 2, [] { land[P].orvane = 3, land[P].orvowner = FIXA; }, true},
      {12, 2, [] { land[P].orvane = 3, land[P].orvowner = FIXC; }, false},
      {13, 1, none, false},
      {14, 0, none, true},
      {15, 1, none, true},
      {16, 2, [] { land[P].orvane = 5, land[P].orvowner = FIXA; }, false},
      {16, 2, none, true},
      {17, 0, none, true},
      {18, FIXB, none, true},
      {18, 199, none, false},
      {19, 3, none, true},  // any other value does not restrict
      {19, 1, [] { land[P].orvane = 0, land[P].orvowner = -1; }, false},
      {19, 0, [] { land[P].orvane = 0, land[P].orvowner = -1; }, true},
      {19, 1, [] { land[P].orvane = 2, land[P].orvowner = FIXA; }, true},
      {20, FIXTURETURN, none, true},
      {20, FIXTURETURN + 1, none, false},
      {21, FIXA, none, true},
      {21, FIXB, none, false},
      {22, FIXMONSTERTYPE, none, false},
      {22, FIXGODTYPE - 1, none, true},
      {24, 0, none, true},
      {25, 1, none, false},
      {27, season(), none, true},
      {28, season(), none, false},
      {29, 8, none, true},
      {29, 8, [] { setlandsite(P, 3, 5); }, false},
      {30, 0, none, true},
      {31, 2, none, true},
      {32, 2, none, false},
      {34, 1, [] { com[FIXSCOUTA].host_order = 4; }, true},
      {34, 1, none, false},
      {35, 1, [] { com[FIXSCOUTA].host_order = 4; }, true},
      {35, 1, none, false},
      {37, 1, none, true, FIXCAPA},
      {37, 1, none, false},
      {38, FIXTURETURN, none, true},
      {38, FIXTURETURN - 1, none, false},
      {39, 1, none, true},  // Wren knows fire 1
      {40, 1, none, false},
      {46, 1, [] { com[FIXSCOUTA].paths[7] = 2; }, true},
      {47, FIXA, none, true},
      {47, FIXB, none, false},
      {49, 1, none, true, SITEP},
      {49, 0, none, false, SITEP},
      {50, 1, none, false, SITEP},
      {50, 1, [] { land[SITEP].siteknown[0] = 0; }, true, SITEP},
      {51, 1, none, true, SITEP},
      {51, 1, none, false},
      {52, 1, none, true},  // in the neighbour
      {52, 1, none, false, 15},
      {53, 100, none, true},
      {53, 0, none, false},
      {54, 30, [] { land[P].defence = 50; }, true},
      {55, 20, [] { land[P].defence = 50; }, false},
      {56, 25, none, true},
      {56, 25, none, false, FIXCAPA},  // a home province
      {57, 0, none, true},
      {57, 1, none, false},
      {58, 1, none, true},
      {58, 1, [] { evthappen[EV] = 1; }, false},
      {59, 9, [] { land[12].owner = land[12].fortowner = FIXA, land[12].fort = 1; }, true, 12},
      {59, 9, none, false, 12},  // a follow-up of gold needs the countryside
      {59, 9, none, false},
      {60, FIXTROOPTYPE, none, false},
      {60, FIXMONSTERTYPE, none, true},
      {61, FIXMONSTERTYPE, none, true, SITEP},
      {61, FIXMONSTERTYPE, none, false},
      {62, 1, none, false, SITEP},
      {62, 1, [] { land[SITEP].sitevalue = 1; }, true},  // from any province
      {63, 1, none, true},
      {65, 1000, none, true},
      {65, 100, none, false},
      {100, 1, none, true},  // turmoil 1 in province 2
      {110, 1, none, false},
      {111, 0, none, true},
      {23, FIXA, none, true},  // notnation never blocks
      {33, 5, none, true},
  };
  for (const reqcase &c : cases) {
    // The order matters: a new game first, then the row, then the case's own change, so that
    // nothing a case sets is overwritten or left for the next one.
    makefixturegame();
    testrow(EVT_GOOD, {{42, 10}}, {{c.code, c.value}}, sitetext);
    c.setup();
    EXPECT_EQ(validevent(c.lnr, EV), c.want ? 1 : 0) << "code " << c.code << " value " << c.value << " in "
                                                      << c.lnr;
  }
}

TEST_F(EventsFixture, SelectionEdgeCases) {
  // Two fornation requirements: either nation, no other.
  testrow(EVT_GOOD, {{42, 10}}, {{47, 13}, {47, FIXA}});
  // A repeated nation code works as a choice: A matches the second entry although the first names
  // another nation. B matches neither and is refused.
  EXPECT_EQ(validevent(P, EV), 1);
  EXPECT_EQ(validevent(FIXCAPB, EV), 0);
  // Few people: only events with pop0ok, except scripted ones.
  land[P].population = 4;
  testrow(EVT_GOOD, {{42, 10}});
  // Four people are too few for an ordinary event. Code 64 lifts that limit, and the scripted
  // class never has it, as the next two checks show.
  EXPECT_EQ(validevent(P, EV), 0);
  testrow(EVT_GOOD, {{42, 10}}, {{64, 1}});
  EXPECT_EQ(validevent(P, EV), 1);
  testrow(EVT_SCRIPTED, {{42, 10}});
  EXPECT_EQ(validevent(P, EV), 1);
  land[P].population = 500;
  // A large value draws its scaled value even where the code ignores it.
  testrow(EVT_GOOD, {{42, 10}}, {{4, 0}, {13, 0}, {53, 100}});
  // Takes the random state just before the call, so that the draws made by validevent alone can be
  // counted.
  randstate b = nowrand();
  validevent(P, EV);
  // The two zero values draw nothing. The 100 of code 53 draws once to scale the value and once
  // for the chance, which makes two; a change in this number would shift every later draw of a
  // game.
  EXPECT_EQ(drawssince(b), 2) << "rare 100 scales and rolls";
  // A follow-up event: gold needs the countryside, gems the fort.
  testrow(EVT_SCRIPTED, {{42, 10}}, {{59, 9}});
  EXPECT_EQ(validevent(12, EV), 0) << "province 12 is the independents'";
  land[12].owner = land[12].fortowner = FIXA;
  // The fort is what makes the difference: A owns both the province and its fort, so the gold
  // event now finds the countryside under the same hand.
  land[12].fort = 1;
  EXPECT_EQ(validevent(12, EV), 1);
  testrow(EVT_SCRIPTED, {{50, -2}}, {{59, 9}});
  land[12].defence = 0;
  // The row would take 2 points of defence from a province that has none, so it is refused.
  EXPECT_EQ(validevent(12, EV), 0);
  // A site name that no site has makes the event invalid.
  testrow(EVT_GOOD, {{42, 10}}, {{51, 1}}, "Lost. [No Such Site Anywhere]");
  EXPECT_EQ(validevent(SITEP, EV), 0);
  // The exit checks run in a child process, so the stop they provoke does not end the test program
  // or change its game.
  EXPECT_EXIT(validevent(0, EV), testing::ExitedWithCode(1), "validevent: bad lnr");
}

struct effcase {
  // The effects in the order they are played. The order counts, because some codes set up the next
  // one and some end the row.
  std::initializer_list<std::pair<int32_t, int64_t>> effs;
  std::function<void()> setup;
  // Looks at the game records after the event and returns whether the effect is there.
  std::function<bool()> check;
  const char *line;  // expected among the effect lines, "" none
  // The world effects need EVT_WORLD here, since processevent tells and counts such a row
  // differently from one of a single province.
  int32_t rarity = EVT_GOOD;
};

bool inlab(int32_t item) {
  // Looks through all slots of A's laboratory, so the place where the item was stored does not
  // matter.
  for (int16_t i : kingdom[FIXA].labitems)
    if (i == item) return true;
  return false;
}

int32_t units(int32_t lnr, int32_t owner, int32_t mnr) {
  // A negative type counts units of any type. Owner 0 is the independents, who get the units of a
  // row that names no owner.
  int32_t n = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
    n += unit[u].owner == owner && (mnr < 0 || unit[u].mnr == mnr);
  return n;
}

TEST_F(EventsFixture, EveryEffectCodeActs) {
  // Static, so the set-up and the check of a case can share it without capturing anything.
  static int32_t before = 0;
  auto none = [] {};
  // People are stored in tens: 50 percent of 100 leaves 50 and is told as -500, and 20 percent of
  // 1000 leaves 800 and is told as 2000 people gone. Corpses stop at 32767, so 32760 plus 50 does
  // not wrap. Defence is held to the population, so 30 in a province of 12 gives 12, though the
  // line still says +30. Gold of 1 is exact, while 100 may bring 50 to 150.
  const effcase cases[] = {
      {{{8, 5}}, none, [] { return land[P].baseinc == 10 + P + 5; }, "Province income +5"},
      {{{9, -2}}, none, [] { return land[P].baseres == 5 + P - 2; }, "Province resource +-2"},
      {{{10, 50}}, [] { land[P].population = 100, land[P].corpses[0] = 0; },
       [] { return land[P].population == 50 && land[P].corpses[0] == 50; }, "Population -500"},
      {{{10, 50}}, [] { land[P].population = 100, land[P].corpses[0] = 32760; },
       [] { return land[P].corpses[0] == 32767; }, ""},
      {{{11, 20}}, [] { land[P].population = 1000; }, [] { return land[P].population == 800; }, "2000 people left"},
      {{{12, -30}}, [] { land[P].unrest = 10; }, [] { return land[P].unrest == 0; }, "Unrest +-10"},
      {{{13, 1}}, none, [] { return land[P].lab == 1; }, "Lab gained"},
      {{{51, 1}}, none, [] { return land[P].temple == 1; }, "Temple gained"},
      {{{14, 3}}, none, [] { return kingdom[FIXA].gems[3] >= 1; }, "Earth Gems +"},
      {{{15, 53}}, none, [] { return true; }, ""},
      {{{16, 51}}, [] { memset(kingdom[FIXA].gems, 0, sizeof kingdom[FIXA].gems); },
       [] { return kingdom[FIXA].gems[0] >= 1 && kingdom[FIXA].gems[3] >= 1 && kingdom[FIXA].gems[4] == 0; },
       "Fire Gems +"},
      {{{17, 56}}, none, [] { return true; }, ""},
      {{{18, 6}}, [] { kingdom[FIXA].gems[6] = 0; }, [] { return kingdom[FIXA].gems[6] >= 3; }, "Nature Gems +"},
      {{{19, 7}}, [] { kingdom[FIXA].gems[7] = 0; }, [] { return kingdom[FIXA].gems[7] >= 4; }, ""},
      {{{1, -2}, {20, FIXLEADERTYPE}, {25, FIXTROOPTYPE}}, [] { before = units(P, FIXA, FIXTROOPTYPE); },
       [] { return units(P, FIXA, FIXLEADERTYPE) == 2 && units(P, FIXA, FIXTROOPTYPE) >= before + 2; },
       "has joined"},
      {{{1, -2}, {25, FIXTROOPTYPE}}, none, [] { return units(P, FIXA, FIXTROOPTYPE) >= 2; }, ""},
      {{{21, FIXLEADERTYPE}, {22, FIXLEADERTYPE}}, none, [] { return units(P, 0, FIXLEADERTYPE) == 6; }, ""},
      {{{1, -2}, {23, FIXLEADERTYPE}, {104, FIXTROOPTYPE}, {92, FIXTROOPTYPE}}, none,
       [] { return units(P, FIXA, FIXLEADERTYPE) == 6 && units(P, FIXA, FIXTROOPTYPE) >= 2; }, ""},
      {{{1, -2}, {20, -99999}}, none, [] { return units(P, FIXA, -1) == 1; }, ""},  // an unknown code: nothing
      {{{41, 9}}, none, [] { return inlab(mitemnr("Fire Brand")); }, "Fire Brand gained"},
      {{{41, 9}}, [] { for (int16_t &i : kingdom[FIXA].labitems) i = 1; },
       [] { return true; }, "Fire Brand was lost"},
      {{{42, 1}}, [] { kingdom[FIXA].gold = 100; }, [] { return kingdom[FIXA].gold == 101; }, "Gold +1"},
      {{{42, -1000}}, [] { kingdom[FIXA].gold = 100; }, [] { return kingdom[FIXA].gold == 0; }, ""},
      {{{42, 100}}, [] { kingdom[FIXA].gold = 0; },
       [] { return kingdom[FIXA].gold >= 50 && kingdom[FIXA].gold <= 150; }, "Gold +"},
      {{{1, FIXB}, {43, 3}}, none, [] { return land[P].orvowner == FIXA && land[P].orvane >= 1; }, "Orvane change"},
      {{{1, -2}, {20, FIXLEADERTYPE}, {44, 9}}, none,
       [] { return units(P, FIXA, FIXLEADERTYPE) == 2; }, ""},
      {{{47, 1}}, none, [] { return land[P].fort == 1; }, "Fortification gained"},
      {{{50, 30}}, [] { land[P].population = 12, land[P].defence = 0; }, [] { return land[P].defence == 12; },
       "Defence +30"},
      {{{52, 1}}, none, [] { return land[P].owner == 0 && land[P].fortowner == 0; }, ""},
      {{{53, 2}}, [] { kingdom[FIXA].gems[2] = 1; }, [] { return kingdom[FIXA].gems[2] == 0; }, "Water Gems -1"},
      {{{54, 3}}, [] { land[P].scales[3] = 2; }, [] { return land[P].scales[3] == 3; }, "Death +1"},
      {{{59, 4}}, [] { land[P].scales[4] = 0; }, [] { return land[P].scales[4] == -3; }, "Luck +3"},
      {{{61, 99}}, none, [] { return (unit[8].aff & 2) != 0 && (unit[22].aff & 2) != 0; },
       "1 units have been cursed"},
      {{{62, 99}}, none, [] { return (unit[8].aff & 1) != 0; }, "1 units have been diseased"},
      {{{63, FIXTROOPTYPE}, {42, 500}}, [] { kingdom[FIXA].gold = 0; },
       [] { return kingdom[FIXA].gold > 0; }, ""},  // no unit of A of that type: nothing, gold goes on
      {{{68, -1}, {42, 500}}, [] { kingdom[FIXA].gold = 0; },
       [] { return unit[8].hp <= 0 && kingdom[FIXA].gold == 0; }, "has been killed"},
      {{{64, 2}}, [] { land[P].orvowner = FIXA, land[P].orvane = 1; }, [] { return land[P].orvane == 3; },
       "Orvane +2"},
      {{{65, 5}}, none, [] { return land[P].sites[0] == 5 && land[P].siteknown[0] == 1; }, "Magic site found"},
      {{{1, -2}, {66, FIXLEADERTYPE}}, none, [] { return units(P, FIXA, FIXLEADERTYPE) == 2; }, ""},
      {{{69, 5}}, none, [] { return true; }, "Worldwide: Unrest increased", EVT_WORLD},
      {{{71, 2}}, [] { land[9].scales[2] = 0; }, [] { return land[9].scales[2] == 1; }, "Worldwide: Cold +1",
       EVT_WORLD},
      {{{76, 2}}, [] { land[9].scales[2] = 0; }, [] { return land[9].scales[2] == -3; }, "Worldwide: Heat +3",
       EVT_WORLD},
      {{{77, 0x400000}}, [] { com[FIXSCOUTA].host_order = 4; }, [] { return true; }, "was wounded"},
      {{{78, 50}}, [] { kingdom[FIXA].gold = 0; }, [] { return kingdom[FIXA].gold > 0; }, "Tax +50%"},
      {{{79, 5}}, none, [] { return true; }, "Thaumaturgy rituals are cheaper", EVT_WORLD},
      {{{80, 1}}, [] { land[9].orvane = 1, land[9].orvowner = FIXA; },
       [] { return land[9].orvane == 2 && land[11].orvane == 0 && land[11].orvowner == -1; }, "Worldwide: Orvane +1",
       EVT_WORLD},
      {{{81, 10}}, [] { land[P].population = 32767; }, [] { return land[P].population == 32767; }, ""},
      {{{81, 100}}, [] { land[P].population = 100; }, [] { return land[P].population >= 150; }, "Population +"},
      {{{82, 1}}, [] { land[SITEP].siteknown[0] = 0; }, [] { return true; }, ""},
      {{{83, -1}}, [] { com[FIXSCOUTA].paths[0] = 0; }, [] { return com[FIXSCOUTA].paths[0] <= 1; }, ""},
      {{{93, 7}}, none, [] { return land[P].evtcode == 7; }, ""},
      {{{95, 1000}}, none, [] { return unit[8].hp <= 0; }, "units have been killed"},
      {{{96, 1}, {42, 500}}, [] { kingdom[FIXA].gold = 0; },
       [] { return land[P].scouted[FIXB] == 1 && kingdom[FIXA].gold == 0; }, ""},
      {{{98, 1}}, none, [] { return true; }, "Worldwide: Constant darkness", EVT_WORLD},
      {{{99, 100}}, none, [] { return (unit[8].aff & 2) != 0; }, "Worldwide: Units cursed", EVT_WORLD},
      {{{100, 100}}, none, [] { return true; }, "Worldwide: Units affected by disease", EVT_WORLD},
      {{{101, 100}}, none, [] { return true; }, "Worldwide: Units horror marked", EVT_WORLD},
      {{{102, 100}}, none, [] { return (unit[24].aff & 1) == 0; }, "Worldwide: Units have been healed", EVT_WORLD},
      {{{103, 5}}, none, [] { return unit[8].age >= 28 + 5; }, "Worldwide: Units have aged", EVT_WORLD},
      {{{2, FIXLEADERTYPE}}, none, [] { return checkgame(1), true; }, "Assassination attempt on"},
      {{{60, 1}, {1, -2}}, none, [] { return true; }, ""},
  };
  int32_t n = 0;
  for (const effcase &c : cases) {
    makefixturegame();
    // The seed depends on the place in the table, so a case put in the middle gives all later
    // cases other draws. Add new cases at the end to leave the others unchanged. Seeding after the
    // game is made also keeps its construction from shifting the draws.
    seedrandom(101 + n++);
    testrow(c.rarity, c.effs, {{5, 1}}, "Fire. [Fire Brand]");  // on land, as the table check wants
    // Runs after the row is written and just before the event, so stores, scales and populations
    // start from exactly the numbers the check assumes.
    c.setup();
    processevent(P, EV);
    const std::string lines = efflines();
    // Only a label for failures, the first code of the row. In rows that start with the owner code
    // 1 the effect under test is a later one.
    const int32_t code = c.effs.begin()->first;
    EXPECT_TRUE(c.check()) << "effect " << code << ": " << lines;
    // An empty text means that the line is not checked, not that the effect must stay silent.
    if (*c.line) {
      EXPECT_NE(lines.find(c.line), std::string::npos) << "effect " << code << ": " << lines;
    }
    EXPECT_EQ(lastmsg().find("##landname##"), std::string::npos);
    // The records must also agree with each other afterwards, which catches an effect that changes
    // units or sites without keeping their lists in step.
    checkgame(1);
  }
}

TEST_F(EventsFixture, MessagesHappenCountsAndOwners) {
  testrow(EVT_GOOD, {{42, 1}}, {}, "In ##landname## a coin.");
  processevent(P, EV);
  EXPECT_EQ(msg[highestmsg].receiver, FIXA);
  // The whole message is compared, so this fixes the frame, the replaced province name and the
  // effect line behind the marker all at once.
  EXPECT_EQ(lastmsg(), std::string("An unexpected event has occured in ") + land[P].name + ".\n\n\n In " +
                           land[P].name + " a coin.##EFFGold +1\n\n");
  EXPECT_EQ(evthappen[EV], 1);
  // The independents' province changes but nobody is told.
  const int32_t msgs = highestmsg;
  land[12].defence = 0;
  testrow(EVT_GOOD, {{50, 5}});
  processevent(12, EV);
  // The event still happens: defence rises from 0 to 5 and the counter goes to 2, but no message
  // is made for the independents.
  EXPECT_EQ(highestmsg, msgs);
  EXPECT_EQ(land[12].defence, 5);
  EXPECT_EQ(evthappen[EV], 2);
  // A world event tells everybody and counts nothing here.
  testrow(EVT_WORLD, {{80, 1}});
  processevent(P, EV);
  EXPECT_EQ(msg[highestmsg].receiver, RCV_ALL);
  // Still 2: playing a world event through processevent leaves the count alone, as globalevents
  // does the counting when it schedules one.
  EXPECT_EQ(evthappen[EV], 2);
  // An owner out of range: a warning and nothing else.
  land[P].owner = 300;
  testrow(EVT_GOOD, {{42, 1}});
  processevent(P, EV);
  // With owner 300 the call returns before the effects and the counter, so the 2 is unchanged.
  EXPECT_EQ(evthappen[EV], 2);
  // A bad province or row number ends the program, unlike a bad owner, which only costs the event.
  EXPECT_EXIT(processevent(0, EV), testing::ExitedWithCode(1), "processevent: bad lnr");
  EXPECT_EXIT(processevent(P, 2000), testing::ExitedWithCode(1), "processevent: bad evtnr 2000");
}

TEST_F(EventsFixture, TheCalendarSchedulesLingersAndForesees) {
  // A world event lingering three months from slot 998 fills 998 and 999.
  testrow(EVT_WORLDSCRIPTED, {{80, 1}, {97, 3}, {93, 4}});
  // Events are scheduled seven turns ahead, so turn 991 reaches slot 998, close enough to the end
  // of the calendar for a lingering event to run over it.
  gameturn = 991;
  globalevents();
  EXPECT_EQ(eventcal.event[998], EV);
  // Three months from 998 would also take slot 1000, which the calendar does not have, so the
  // event fills 998 and 999 and the rest is dropped.
  EXPECT_EQ(eventcal.event[999], EV);
  EXPECT_EQ(eventcal.lnr[998], 1) << "the first province that yields it";
  // The count goes up by the three months of the event, although only two of them found a slot.
  EXPECT_EQ(evthappen[EV], 3);
  EXPECT_EQ(land[1].evtcode, 4);
  // Already scheduled: nothing more.
  evthappen[EV] = 0;
  globalevents();
  EXPECT_EQ(evthappen[EV], 0);
  gameturn = 999;
  // Turn 999 asks for slot 1006, past the end of the calendar. The call has to return without
  // writing there.
  globalevents();  // slot 1006 has no place
  // Played in its month; in force in the next.
  gameturn = 998;
  // The calendar's first month plays the event and tells everybody; the month after it only keeps
  // the effect in force, which ggea then reports.
  const int32_t msgs = highestmsg;
  playcalevent();
  EXPECT_GT(highestmsg, msgs);
  EXPECT_NE(std::string(msg[highestmsg].text).find("A worldwide event has occured."), std::string::npos);
  gameturn = 999;
  // The lingering row gives effect 80 the value 1 in slot 999. Effect 79 is not in that row, so
  // the answer is -1.
  EXPECT_EQ(ggea(80, -1), 1);
  EXPECT_EQ(ggea(79, -1), -1);
  // A Fortune Teller of A sees it three months ahead.
  cleareventcal();
  gameturn = FIXTURETURN;
  // The slot is written by hand, so the forecast is tested apart from globalevents and its choice
  // of row and province.
  eventcal.event[FIXTURETURN + 3] = EV;
  eventcal.lnr[FIXTURETURN + 3] = P;
  testrow(EVT_WORLD, {{80, 1}}, {}, "Over ##landname## a star. [Fire Brand]");
  unit[8].fxid[0] = FX_FORTUNETELLER;
  unit[8].fxval[0] = 100;
  // The forecast must use the event's text with the province name filled in, but without the part
  // in brackets, which is a name for the program and not for the reader.
  foreseeevents();
  const std::string t = msg[highestmsg].text;
  EXPECT_NE(t.find("has forseen a major event that will occur in 3 months time"), std::string::npos) << t;
  EXPECT_NE(t.find(std::string("Over ") + land[P].name + " a star."), std::string::npos) << t;
  EXPECT_EQ(t.find("[Fire Brand]"), std::string::npos) << t;
}

TEST_F(EventsFixture, LuckFollowsTheTurnTheSettingAndTheSeers) {
  testrow(EVT_BAD, {{42, -10}});
  // Both luck classes get a row, so a month finds something to play whether the luck is good or
  // bad.
  evtdata[0] = evtdata[EV];
  evtdata[0].rarity = EVT_GOOD;
  // Turn 0: no luck event at all.
  gameturn = 0;
  const int32_t msgs = highestmsg;
  // At turn 0 the call must return without a luck event, whatever the random state is.
  rle();
  EXPECT_EQ(highestmsg, msgs);
  // A damaged rarity byte divides nothing by zero.
  gameturn = FIXTURETURN;
  gameinfo.eventrarity = 0;
  // Zero is raised to 1 because the factor is used as a divisor, and 9 is brought down to 2.
  EXPECT_EQ(eventrarityfactor(), 1);
  gameinfo.eventrarity = 9;
  EXPECT_EQ(eventrarityfactor(), 2);
  // Thirty seeds stand for thirty months. One month may well bring nothing, so the check asks only
  // for some message in all of them.
  for (int32_t s = 0; s < 30; s++) {
    seedrandom(s);
    rle();
  }
  EXPECT_GT(highestmsg, msgs) << "some luck in thirty months";
  // A Fortune Teller stops every bad event of A in his province.
  makefixturegame();
  testrow(EVT_BAD, {{42, -10}});
  // Leaves A with province P alone, so any bad event for A would have to fall where the Fortune
  // Teller stands. Without this, events in A's other provinces would reach A and spoil the check.
  for (int32_t p = 1; p <= landcount; p++)
    if (land[p].owner == FIXA && p != P) land[p].owner = FIXB;
  unit[8].fxid[0] = FX_FORTUNETELLER;
  unit[8].fxval[0] = 100;
  for (int32_t s = 0; s < 30; s++) {
    seedrandom(s);
    rle();
  }
  // Looks at all messages from all thirty months, not only the last, since one event that slipped
  // through would be enough to fail.
  for (int32_t i = 0; i <= highestmsg; i++)
    if (msg[i].receiver == FIXA) {
      EXPECT_EQ(std::string(msg[i].text).find("Test event"), std::string::npos);
    }
}

// Each luck try reads the kingdom anew: an event of the first try that sets
// its capital in turmoil leaves the later tries only the least chance.
TEST_F(EventsFixture, ALuckEventChangesTheChancesOfTheLaterTries) {
  // These three are global settings that making a new game need not restore, so they are kept here
  // and put back after the loop.
  const int32_t oldturmoil = turmoilevents, oldluck = luckevents, oldrare = eventisrare;
  turmoilevents = luckevents = 100;  // a scale point moves the chance by 100
  eventisrare = 0;
  int32_t tries = 0, seeds = 20;
  for (int32_t s = 0; s < seeds; s++) {
    makefixturegame();
    gameturn = 100;
    testrow(EVT_GOOD, {{59, 0}});  // turmoil 3 in the event's province
    // Both classes carry the same effect, so whichever way the luck turns, the first event leaves
    // the capital in turmoil.
    evtdata[0] = evtdata[EV];
    evtdata[0].rarity = EVT_BAD;
    const int32_t cap = kingdom[FIXA].capital;
    ASSERT_GE(cap, 1);
    // With the capital as A's only province, the event has to strike the very province whose
    // scales set the chance of the next try.
    for (int32_t p = 1; p <= landcount; p++)
      if (land[p].owner == FIXA && p != cap) land[p].owner = FIXB;
    land[cap].owner = FIXA;
    std::fill(std::begin(land[cap].scales), std::end(land[cap].scales), 0);
    land[cap].scales[4] = 3;  // every try sure while the capital is calm
    seedrandom(s);
    // The log grows over the seeds, so only the part written after this point is searched.
    const size_t start = readlog().size();
    rle();
    const std::string log = readlog().substr(start);
    char tag[40];
    snprintf(tag, sizeof tag, "rle: luckevent p%d, lnr%d\n", FIXA, cap);
    // Counts the luck events by the log line that names A and its capital, moving one character on
    // after each match.
    for (size_t at = log.find(tag); at != std::string::npos; at = log.find(tag, at + 1)) tries++;
  }
  // Restored before the expectations, so the settings are back to normal whatever the result is.
  turmoilevents = oldturmoil;
  luckevents = oldluck;
  eventisrare = oldrare;
  // Twenty seeds must give at least 20 events, one for each first try, and fewer than 30. If later
  // tries still used the chances from before the first event, each would succeed and the count
  // would go far above that.
  EXPECT_GE(tries, seeds) << "the first try always comes";
  EXPECT_LT(tries, seeds + seeds / 2) << "later tries mostly fail once the capital is in turmoil";
}

TEST_F(EventsFixture, SpellEventsPlayRowZeroAndSkipUnknownIds) {
  // A chance of 0 in code 53 means that the row can never pass as an ordinary event. That it plays
  // all the same shows that queued spell events do not depend on their requirements.
  testrow(EVT_SCRIPTED, {{40, 31}, {42, 1}}, {{53, 0}});
  evtdata[0] = evtdata[EV];
  evtdata[0].text = "Row zero plays.";
  // The copy in row 0 was taken first and keeps id 31; from here on row EV answers to id 32. An id
  // in row 0 must work like any other.
  evtdata[EV].effval[0] = 32;
  clearspellevents();
  addspellevent(31, P);
  addspellevent(555, P);  // no event has it
  addspellevent(32, 99);  // no such province
  addspellevent(32, P);
  // More entries than the queue can take: the count has to stop at SPELLEVENTS - 1 and the rest
  // are dropped.
  for (int32_t i = 0; i < 200; i++) addspellevent(32, P);
  EXPECT_EQ(spelleventcount, SPELLEVENTS - 1);
  gameturn = 0;  // no luck events in the way
  kingdom[FIXA].gold = 0;
  rle();
  // The queue holds SPELLEVENTS - 1 entries. One of them is the unknown id 555, which pays
  // nothing, and the entry for province 99 took no place, so SPELLEVENTS - 2 rows pay 1 gold each.
  EXPECT_EQ(kingdom[FIXA].gold, SPELLEVENTS - 2);
  EXPECT_EQ(evthappen[0], 1);
  EXPECT_NE(readlog().find("unknown spell event id 555"), std::string::npos);
}

TEST_F(EventsFixture, TheStartUpCheckRefusesValuesTheHostWouldStopOn) {
  struct {
    std::initializer_list<std::pair<int32_t, int64_t>> effs;
    std::initializer_list<std::pair<int32_t, int32_t>> reqs;
    // The beginning of the line that must be printed for the fault.
    const char *why;  // "" passes
  } cases[] = {
      {{{42, 1}}, {{10, 8}}, "bad req_gem"},
      {{{42, 1}}, {{10, 7}}, ""},
      {{{42, 1}}, {{18, 200}}, "bad req_nation"},
      {{{42, 1}}, {{21, 200}}, "bad req_fullowner"},
      {{{42, 1}}, {{47, 250}}, "bad req_fornation"},
      {{{15, -2}}, {}, "bad vis"},
      {{{15, -1}}, {}, ""},
      {{{15, 53}}, {}, ""},
      {{{18, 8}}, {}, "bad vis"},
      {{{53, 9}}, {}, "bad vis"},
      {{{53, 53}}, {}, ""},
      {{{55, 6}}, {}, "bad event_incscale2"},
      {{{76, -1}}, {}, "bad event_worlddecscale3"},
      {{{72, 5}}, {}, ""},
  };
  // The cases lie on both sides of the limits: gem 7 passes and 8 does not, and the gem group 53
  // and the value -1 pass where -2 does not. A row that got through here would stop the host
  // later, in the middle of a turn.
  for (auto &c : cases) {
    testrow(EVT_GOOD, c.effs, c.reqs);
    // Output is caught around the one call, so that the printed reason belongs to this row alone.
    testing::internal::CaptureStdout();
    const int32_t n = countbadeventvalues();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(n, *c.why ? 1 : 0) << c.why << out;
    // Searching from position 0 only tests that the output starts with the reason. The empty
    // reason of a passing row fits any output, so for those the count above is the real test.
    EXPECT_EQ(out.rfind(c.why, 0), 0u) << out;
  }
  testrow(EVT_GOOD, {{42, 1}}, {{10, 8}});
  // The same fault that countbadeventvalues only reports ends the program when it is found through
  // checkevents.
  EXPECT_EXIT(checkevents(), testing::ExitedWithCode(1), "bad event value");
}

TEST_F(EventsFixture, SiteListsFollowTheWriterAndTheCheck) {
  EXPECT_EQ(firstsiteland(5), SITEP);
  EXPECT_EQ(nextsiteland(5, SITEP), -1);
  // Province 9 is added before province 1, yet the walk below gives 1, 3, 9: the list is kept in
  // order of province and not of insertion.
  setlandsite(9, 2, 5);
  setlandsite(1, 7, 5);
  EXPECT_EQ(firstsiteland(5), 1);
  EXPECT_EQ(nextsiteland(5, 1), SITEP);
  EXPECT_EQ(nextsiteland(5, SITEP), 9);
  // Writing 0 takes the site out of the slot and the province out of the list, so the walk now
  // goes from 1 straight to 9.
  setlandsite(SITEP, 0, 0);
  EXPECT_EQ(nextsiteland(5, 1), 9);
  checkgame(1);
  // A direct write changes the slot but not the list. Sites must go through setlandsite, or
  // relistsites must run before the next check, as it does below to rebuild the lists from the
  // slots.
  land[4].sites[1] = 6;  // written past the writer
  EXPECT_EXIT(checkgame(1), testing::ExitedWithCode(1), "site of land 4 slot 1 not listed");
  relistsites();
  EXPECT_EQ(firstsiteland(6), 4);
}

}  // namespace eventstest

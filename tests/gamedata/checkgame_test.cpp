// The consistency check: it passes on the shipped tables and a small game,
// stops at every fault with the message of that fault, and mends the unit and
// commander faults it may mend when the log level is 0.
#include "game/checkgame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "game/commanders.h"
#include "game/guardwords.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/settings.h"
#include "game/units.h"
#include "gamedata/events.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "gamedata/weapons.h"
#include "tablefixture.h"

namespace {

// Three provinces in a row, a nation with its god in the first, two soldiers
// under a commander in the second.
struct smallgame {
  // god and cmdr are commander numbers, indexes into com; godunit, cmdrunit and soldier are unit
  // numbers, indexes into unit. The cases below corrupt one or the other, so the two must not be
  // mixed up.
  int32_t god, godunit, cmdr, cmdrunit, soldier;
};

// Builds the smallest game that checkgame accepts. Every case below relies on it being free of
// faults, since a fault here would stop the check with another message.
smallgame makegame() {
  cleargame(1);
  landcount = 3;
  for (int l = 0; l <= MAXLNR; l++) memset(landgeo[l].nbr, 0, sizeof landgeo[l].nbr);
  // Each link is entered from both sides, 1 with 2 and 2 with 3, because the check refuses an
  // entrance without an exit.
  landgeo[1].nbr[0] = 2;
  landgeo[2].nbr[0] = 1;
  landgeo[2].nbr[1] = 3;
  landgeo[3].nbr[0] = 2;
  for (int l = 1; l <= 3; l++) {
    land[l].population = 500;
    // Province 3 belongs to nobody, which is written as 0. Owner and fort owner are set together.
    land[l].owner = land[l].fortowner = l == 3 ? 0 : 5;
  }
  smallgame g;
  int32_t god = 0;
  // Ends with the last pretender of the nation: the loop overwrites god until it meets a 0 or the
  // end of the list.
  for (int32_t i = 0; i < NATIONGODS && nationdata[5].pretenders[i]; i++) god = nationdata[5].pretenders[i];
  g.god = newcom(god, 5);
  g.godunit = com[g.god].unr;
  setunitlnr(g.godunit, 1);
  kingdom[5].controller = CTRL_AI;
  // The god is stored as a commander number and not as a unit number. The nation leads its own
  // team, and its capital is the province where the god stands.
  kingdom[5].god = g.god;
  kingdom[5].teamleader = 5;
  kingdom[5].capital = 1;
  g.cmdr = newcom(34, 5);
  g.cmdrunit = com[g.cmdr].unr;
  setunitlnr(g.cmdrunit, 2);
  // The soldiers are created in the commander's province and with his first squad number, so they
  // belong under him from the start.
  g.soldier = newunits(38, 5, 2, 2, com[g.cmdr].snr[0]);
  return g;
}

class Checkgame : public TablesTest {
 protected:
  // The base class goes first because makegame reads the nation tables. Log level 0 lets the check
  // mend what it may, textonly leaves out the sprites, and a null height field leaves no block to
  // test. The guards are set and armed here, so that the first checkgame of a test already tests
  // them.
  void SetUp() override {
    TablesTest::SetUp();
    dbglevel = 0;
    textonly = 1;
    checkedheightfield = nullptr;
    g = makegame();
    setguardwords();
    guardsarmed = 1;
  }
  smallgame g;
};

}  // namespace

// The levels are run one after the other on the same game, which also shows that a pass leaves
// nothing behind that the next would refuse. After the second cleargame there is no nation or unit
// of makegame left, and the check must accept that as well.
TEST_F(Checkgame, PassesOnTheShippedTablesAFreshResetAndASmallGame) {
  for (int32_t level : {0, 3, 9, 100}) checkgame(level);
  textonly = 0;  // sprites are checked too with a window
  checkgame(3);
  cleargame(1);
  checkgame(3);
  checkevents();
}

// A guard goes through two steps: a call with guardword1 set arms the guards without testing them,
// and the calls after that compare all five words.
TEST_F(Checkgame, TheFirstCallArmsTheGuards) {
  guardsarmed = 0;
  guardword1 = 0;  // not set yet: nothing is armed
  checkgame(0);
  EXPECT_EQ(guardsarmed, 0);
  setguardwords();
  // The wrong word is set before the arming call, so the call that arms must let it pass and the
  // next one must stop with its number.
  guardword3 = 7;
  checkgame(0);  // arms and tests nothing
  EXPECT_EQ(guardsarmed, 1);
  EXPECT_EXIT(checkgame(0), testing::ExitedWithCode(1), "bugtrap 3");
  // guardword3 was covered above. All words are set anew on each round, so that a single one is
  // wrong and the number in the message can be told by comparing pointers.
  for (int32_t *w : {&guardword1, &guardword2, &guardword4, &guardword5}) {
    setguardwords();
    *w = 0;
    std::string want = "bugtrap " + std::to_string(w == &guardword1   ? 1
                                                   : w == &guardword2 ? 2
                                                   : w == &guardword4 ? 4
                                                                      : 5);
    EXPECT_EXIT(checkgame(0), testing::ExitedWithCode(1), want);
  }
}

// Level 0 passes over both faults, level 9 stops at the tax but not at the scale, and level 3
// stops at the scale.
TEST_F(Checkgame, EachLevelStopsWhereItShould) {
  land[1].scales[2] = 11;
  checkgame(0);
  checkgame(9);  // a turn file's bad scale is not looked at by the player's loader
  EXPECT_EXIT(checkgame(3), testing::ExitedWithCode(1), "bc: bad scale");
  // The scale is put right before the tax is spoiled, so that one fault at a time is present.
  land[1].scales[2] = 0;
  land[2].tax = 101;
  checkgame(0);
  EXPECT_EXIT(checkgame(9), testing::ExitedWithCode(1), "bc: bad tax");
}

TEST_F(Checkgame, TheHeightFieldBlockIsChecked) {
  uint8_t *hf = (uint8_t *)mymalloc(64);
  checkedheightfield = hf;
  checkgame(0);
  // The block has bytes 0 to 63, so index 64 is the first byte of the guard that mymalloc keeps
  // behind it.
  hf[64] = 'x';  // past the end, over the high guard
  EXPECT_EXIT(checkgame(0), testing::ExitedWithCode(1), "corrupted mem block");
  // The guard byte is put back in the parent process before myfree gets the block, and the pointer
  // is cleared first so that checkgame no longer refers to it.
  hf[64] = '1';
  checkedheightfield = nullptr;
  myfree(hf);
}

TEST_F(Checkgame, EveryFaultStopsWithItsMessage) {
  // one more ability of the archer type
  auto addfx = [](uint16_t code, int32_t value) {
    // The ability list ends at the first code of 0, so the new ability goes there and those of the
    // type stay in force. That is why the two shapes of different ages can be added one after the
    // other.
    int32_t i = 0;
    while (mondata[17].fxid[i]) i++;
    mondata[17].fxid[i] = code;
    mondata[17].fxval[i] = value;
  };
  // an event whose list holds exactly the given effects and requirements
  auto event = [](std::initializer_list<std::pair<int, int64_t>> effs,
                  std::initializer_list<std::pair<int, int>> reqs = {}, const char *text = "A test event.") {
    evtrow &e = evtdata[0];
    // The row is emptied first, so no effect or requirement of the shipped event can cause the
    // message. Kind and value share an index, which is raised after the value is stored.
    e = {};
    e.text = text;
    e.rarity = EVT_GOOD;
    int i = 0;
    for (auto &f : effs) e.effkind[i] = (int16_t)f.first, e.effval[i++] = f.second;
    i = 0;
    for (auto &r : reqs) e.reqkind[i] = (int16_t)r.first, e.reqval[i++] = r.second;
  };
  int32_t u = g.soldier, c = g.cmdr, cu = g.cmdrunit;
  struct {
    const char *what;
    std::function<void()> corrupt;
    // The message is a regular expression searched for in the output, so a part of it is enough,
    // and literal brackets must be escaped.
    const char *msg;
  } cases[] = {
      // provinces and kingdoms
      {"neighbour beyond the map", [] { landgeo[1].nbr[1] = 9; }, "bad neighbor"},
      {"entrance without exit", [] { landgeo[3].nbr[0] = 0; }, "bad neighbor"},
      {"fort type", [] { land[1].fort = 50; }, "bc: bad fort"},
      {"population", [] { land[2].population = -5; }, "Land 2 has pop -5"},
      {"owner", [] { land[3].owner = 200; }, "Land 3 has owner 200"},
      {"fort owner", [] { land[3].fortowner = 250; }, "Land 3 has fortowner 250"},
      {"orvane owner", [] { land[1].orvane = 3, land[1].orvowner = -1; }, "bc: land 1 has orvowner -1 str 3"},
      {"god", [] { kingdom[5].god = 999; }, "bc: king has bad cnr \\(p5 c999"},
      {"god's body", [this] { setcomunr(g.god, 150000); }, "bc: king has bad unr"},
      {"god's type", [this] { setunitmnr(g.godunit, 0); }, "bc: king has bad mnr"},
      {"team leader", [] { kingdom[5].teamleader = 200; }, "bc: bad tl 5 200"},
      {"throne in the capital", [] { gameinfo.victory = VIC_THRONES, land[1].lflags |= 2; },
       "bc: king has throne in capital"},
      // units
      {"broken body link", [u, c] { unit[u].cnr = c; }, "damn inconsistency!"},
      {"province", [u] { setunitlnr(u, 7); }, "bc: unit has lnr 7 \\(3\\)"},
      {"unit owner", [u] { unit[u].owner = 200; }, "bc: unit has owner 200"},
      {"unit type", [u] { setunitmnr(u, 7001); }, "bc: Bad type"},
      // monster types, their weapons and costs
      {"hit points", [] { mondata[17].hp = 0; }, "bc: bad hp mnr 17"},
      {"size", [] { mondata[17].size = 11; }, "bc: bad size mnr 17"},
      {"strength", [] { mondata[17].str = 0; }, "bc: bad str mnr 17"},
      {"morale", [] { mondata[17].mor = 51; }, "bc: bad maxmorale mnr 17"},
      {"magic resistance", [] { mondata[17].mr = 0; }, "bc: bad mr mnr 17"},
      {"ability code", [&addfx] { addfx(600, 1); }, "Bad unitfx"},
      {"ability without value", [&addfx] { addfx(100, 0); }, "Pointless unitfx"},
      {"name type", [&addfx] { addfx(251, 50); }, "bc: bad nametype mnr 17"},
      {"shapes of two ages", [&addfx] { addfx(193, 18), addfx(284, 60); },
       "bc: different maxages for mnr 17 \\(Archer\\)"},
      {"sprite", [] { textonly = 0, mondata[17].spr = 20000; }, "bc: bad spr mnr 17"},
      {"resource cost", [] { mondata[17].rcost = 5000; }, "Bad monres"},
      {"weapon number", [] { mondata[17].weapons[0] = 2500; }, "Bad weapon"},
      {"ammunition", [] { weapondata[9].ammo = 31; }, "w9 has too much ammo"},
      {"length", [] { weapondata[7].len = 10; }, "w7 has bad length"},
      // items, armors, spells, companies
      {"item ability", [] { itemdata[1].fxid[0] = 700, itemdata[1].fxval[0] = 1; }, "Bad itemfx"},
      {"item ability without value", [] { itemdata[1].fxid[0] = 30, itemdata[1].fxval[0] = 0; }, "Pointless itemfx"},
      {"armor ability", [] { armordata[1].fxid[0] = 501, armordata[1].fxval[0] = 1; }, "Bad armor fx"},
      {"armor ability without value", [] { armordata[1].fxid[0] = 5, armordata[1].fxval[0] = 0; },
       "Pointless armor fx"},
      {"spell attribute", [] { spelldata[58].fxid[0] = 801, spelldata[58].fxval[0] = 1; }, "Bad spell fx"},
      {"spell attribute without value", [] { spelldata[58].fxid[0] = 700, spelldata[58].fxval[0] = 0; },
       "Pointless spellfx"},
      {"company without name", [cu] { merc[0].leader = (int16_t)cu, merc[0].name[0] = 0; }, "bad merc"},
      // events
      {"tenth effect",
       [&event] {
         // Effects are numbered from 0, so the tenth is index 9 and the message reads 9/12, index
         // and then kind. Nine effects are the most a list may hold.
         event({{12, 1}, {12, 1}, {12, 1}, {12, 1}, {12, 1}, {12, 1}, {12, 1}, {12, 1}, {12, 1}, {12, 1}});
       },
       "bad event 9/12"},
      {"negative effect",
       [&event] {
         // The first effect is a good one, which places the fault at index 1 and shows that the
         // message names the right entry.
         event({{42, 5}, {-3, 1}});
       },
       "bad event 1/-3"},
      {"commander of no type",
       [&event] {
         // The requirement of kind 5 with value 1 ties the event to land. It keeps the drowning
         // checks out of the picture, so that the type number 0 is the fault that is met.
         event({{20, 0}}, {{5, 1}});
       },
       "bad event_com"},
      {"two commanders of no type",
       [&event] {
         event({{21, -1}}, {{5, 1}});
       },
       "bad event_2com"},
      {"no dice of units",
       [&event] {
         event({{26, 0}}, {{5, 1}});
       },
       "bad event_3d6units"},
      {"no unrest",
       [&event] {
         event({{12, 0}});
       },
       "bad event_unrest"},
      {"scale",
       [&event] {
         event({{54, 6}});
       },
       "bad event_incscale"},
      {"falling scale",
       [&event] {
         event({{57, -1}});
       },
       "bad event_decscale"},
      {"killing more than all",
       [&event] {
         event({{10, 100}});
       },
       "bad event_kill"},
      {"emigration",
       [&event] {
         event({{11, -1}});
       },
       "bad event_emigration"},
      {"curse",
       [&event] {
         event({{61, 100}});
       },
       "bad event_curse"},
      {"disease",
       [&event] {
         event({{62, 150}});
       },
       "bad event_disease"},
      {"sea creatures anywhere",
       [&event] {
         // There is no requirement here on purpose: the type is a creature of the sea and nothing
         // keeps the event from happening on land.
         event({{20, 174}});
       },
       "event with land drown risk"},
      {"soldiers anywhere",
       [&event] {
         // The reverse of the case before. Type 38 is the soldier used in makegame, and the event
         // could take place under water.
         event({{24, 38}});
       },
       "event with drown risk"},
      {"rare by no chance",
       [&event] {
         // Effect 42 with value 5 passes the check, as in the negative effect case, and serves
         // here and below as filler so that the requirement is the fault.
         event({{42, 5}}, {{53, 0}});
       },
       "bad req_rare"},
      {"land",
       [&event] {
         // The value 2 is refused, while the cases above use 1 for the same requirement.
         event({{42, 5}}, {{5, 2}});
       },
       "bad req_land"},
      {"coast",
       [&event] {
         event({{42, 5}}, {{3, 3}});
       },
       "bad req_coast"},
      {"forest",
       [&event] {
         event({{42, 5}}, {{14, -1}});
       },
       "bad req_forest"},
      {"unknown name",
       [&event] {
         // The effect is good and the fault lies in the text: a name in square brackets must be
         // known to the check.
         event({{42, 5}}, {}, "A test event. [Nowhere Land]");
       },
       "Event has unknown \\[Nowhere Land\\]"},
      // sites and nations
      {"site placed nowhere", [] { sitedata[40].rarity = 2, sitedata[40].loc = 0x400; }, "has loc 0 and rarity 2"},
      {"site rarity", [] { sitedata[40].rarity = 14; }, "has rarity 14"},
      {"site feat", [] { sitedata[40].featid[1] = 1001, sitedata[40].featval[1] = 1; }, "has bad feat 1001"},
      {"defence multiplier", [] { nationdata[5].featid[0] = 80, nationdata[5].featval[0] = 101; },
       "PD mult1 too high 101, p5"},
      {"defence unit", [] { nationdata[5].featid[0] = 76, nationdata[5].featval[0] = 7001; }, "PD bad unit1 7001, p5"},
      {"temple picture", [] { nationdata[5].featid[0] = 138, nationdata[5].featval[0] = 100; },
       "bad templepic 100, p5"},
      {"ideal cold", [] { nationdata[5].featid[0] = 73, nationdata[5].featval[0] = 4; }, "bad bestcold 4, p5"},
      {"blood nation", [] { nationdata[5].featid[0] = 207, nationdata[5].featval[0] = 2; }, "bad bloodnation 2, p5"},
  };
  // Corruption and check both run in the child process that EXPECT_EXIT starts. The parent's
  // tables and game stay whole, so the cases do not add up and need no undoing. The comma makes
  // the two calls one statement.
  for (auto &f : cases) EXPECT_EXIT((f.corrupt(), checkgame(3)), testing::ExitedWithCode(1), f.msg) << f.what;
}

// One call must mend all five values, which shows that the check goes on after a repair. Each of
// them is set to 0, so the spoiled item and gems are lost and not restored.
TEST_F(Checkgame, MendsUnitsAndCommandersAtLogLevelZero) {
  land[2].owner = -1;
  land[3].fortowner = -3;
  unit[g.soldier].xp = -4;
  com[g.cmdr].gems[2] = 120;
  com[g.cmdr].items[5] = 1500;
  checkgame(3);
  EXPECT_EQ(land[2].owner, 0);
  EXPECT_EQ(land[3].fortowner, 0);
  EXPECT_EQ(unit[g.soldier].xp, 0);
  EXPECT_EQ(com[g.cmdr].gems[2], 0);
  EXPECT_EQ(com[g.cmdr].items[5], 0);

  unit[g.soldier].owner = -1;  // a living unit of nobody is killed
  checkgame(3);
  EXPECT_LE(unit[g.soldier].hp, 0);

  int32_t twin = newcom(34, 5);
  // The twin's own body is remembered before the link is moved, then killed and unlinked, so that
  // the shared body is the fault under test.
  int32_t lost = com[twin].unr;
  setcomunr(twin, g.cmdrunit);  // two commanders with one body
  setunithp(lost, 0);
  unit[lost].cnr = -1;
  checkgame(3);
  // Neither commander keeps the shared body: both links become -1, and the unit itself is killed
  // and loses its type and its commander.
  EXPECT_EQ(com[g.cmdr].unr, -1);
  EXPECT_EQ(com[twin].unr, -1);
  EXPECT_LE(unit[g.cmdrunit].hp, 0);
  EXPECT_EQ(unit[g.cmdrunit].mnr, -1);
  EXPECT_EQ(unit[g.cmdrunit].cnr, -1);
}

// At log level 1 nothing is mended and the program stops at the first fault found. As above, each
// case spoils its own child process.
TEST_F(Checkgame, TheSameUnitFaultsStopTheProgramAboveLevelZero) {
  dbglevel = 1;
  struct {
    std::function<void()> corrupt;
    const char *msg;
  } cases[] = {
      {[this] { unit[g.soldier].xp = -1; }, "bad xp"},
      {[this] { com[g.cmdr].gems[0] = -2; }, "bad gems"},
      {[this] { com[g.cmdr].items[0] = 1000; }, "bad equip"},
      {[this] { unit[g.soldier].owner = -1; }, "bc: Bad owner"},
  };
  for (auto &c : cases) EXPECT_EXIT((c.corrupt(), checkgame(3)), testing::ExitedWithCode(1), c.msg);
}

TEST_F(Checkgame, AMercenaryAtTheEdgeOfTheMapPasses) {
  // MAXLNR lies far past the three provinces of this map, yet it is accepted, while province 7 in
  // the table of faults is refused. A stricter test against landcount must keep this exception.
  setunitlnr(g.soldier, MAXLNR);  // idle companies wait in the last province of any map
  checkgame(3);
}

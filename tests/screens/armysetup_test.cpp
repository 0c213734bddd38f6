// The army set-up worked as a player works it: units picked and moved into a
// new squad, its orders, target, position and formation and the commander's
// script set, the army sent into an enemy province and the battle fought by
// the host with what was set; the battle orders, position and province
// defence screens on their own.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "battle/provdefence.h"
#include "foundation/random.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "foundation/tga.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_replay.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_alliance.h"
#include "game/rules_leadership.h"
#include "game/runpaths.h"
#include "game/squadunits.h"
#include "game/rules_links.h"
#include "game/rules_squads.h"
#include "game/settings.h"
#include "game/records_tables.h"
#include "game/records_gameinfo.h"
#include "turn/turnload.h"
#include "tests/support/display/programrun.h"
#include "game/units.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gfx/window.h"
#include "magic/spells.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/fixturegame.h"
#include "tests/support/game/testgames.h"
#include "turn/battleorders.h"
#include "turn/deploy.h"
#include "turn/orders.h"
#include "turn/playturn.h"
#include "turn/provview.h"
#include "turn/screens/armysetup.h"
#include "turn/screens/batorders.h"
#include "turn/screens/deployment.h"
#include "turn/screens/playnation.h"
#include "turn/selection.h"
#include "turn/transfer.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/mapview.h"

namespace armysetup_screen_test_file {
namespace {

constexpr int32_t P = FIXPROPHETA;
constexpr int32_t CAMP = 6;      // A's province beside C's
constexpr int32_t TARGET = 11;   // C's, without a fort

// The whole log so far as one string. The battle test keeps its length from before the host runs
// and searches only what comes after it, so lines of earlier steps cannot match.
std::string logtext() { return slurpfile("log.txt"); }

// Takes the step by value and gives it back with its check replaced, so that a check can be added
// inside a step list. A check the step already had is lost.
uistep with(uistep s, std::function<void()> check) {
  s.check = std::move(check);
  return s;
}

// Window pixels of a virtual point.
void windowpoint(float vx, float vy, int32_t *x, int32_t *y) {
  *x = static_cast<int32_t>(vx * scrw / vscrw);
  *y = scrh - 1 - static_cast<int32_t>(vy * scrh / vscrh);
}

// The pointer goes over the area of the action, without a click.
void hover(int32_t action) {
  const int32_t a = findarea(action);
  if (a < 0) uifail("no area " + std::to_string(action));
  // The centre of the area is a virtual point with y counted from the bottom, while window pixels
  // count from the top. With a window and a virtual screen both of 640 by 480, the point (100,
  // 100) becomes pixel (100, 379).
  int32_t x, y;
  windowpoint(guiareas[a].x + guiareas[a].w / 2, guiareas[a].y + guiareas[a].h / 2, &x, &y);
  pushmotion(x, y);
}

// The motion goes first so that the pointer is over the point when the press and the release
// arrive.
void clickat(float vx, float vy) {
  int32_t x, y;
  windowpoint(vx, vy, &x, &y);
  pushmotion(x, y);
  pushbutton(1, true, x, y);
  pushbutton(1, false, x, y);
}

// Looks the area up when it is called, not when the script is built. Steps whose action number is
// known only while the script runs, such as that of a new squad, need this instead of uiclick.
void clickarea(int32_t action) {
  const int32_t a = findarea(action);
  if (a < 0) uifail("no area " + std::to_string(action));
  clickat(guiareas[a].x + guiareas[a].w / 2, guiareas[a].y + guiareas[a].h / 2);
}

// The tests take a missing area to mean that the button or unit accepts no clicks at the moment.
bool hasarea(int32_t action) { return findarea(action) >= 0; }

// Counts the areas whose action lies in lo..hi, both ends included. Slots of height 0 are passed
// over as not in use.
int32_t areacount(int32_t lo, int32_t hi) {
  int32_t n = 0;
  for (int32_t i = 0; i <= highestarea; i++) n += guiareas[i].h != 0 && guiareas[i].action >= lo && guiareas[i].action <= hi;
  return n;
}

// Walks the units of the province and keeps A's that are in no squad (snr -1) and are not
// commanders. The result holds unit numbers, which stay usable after the units have joined a
// squad.
std::vector<int32_t> garrisonof(int32_t lnr) {
  std::vector<int32_t> out;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
    if (unit[u].owner == FIXA && unit[u].snr == -1 && u2c(u) < 0) out.push_back(u);
  return out;
}

// Writes a plain, opaque picture of 512 by 512 as the map's image, the size SetUp gives bigmap.
// The file name is appended to dir as it stands, so dir must end in a slash. Red and blue are
// equal, so their order in the pixel does not matter.
void mappicture(const std::string &dir) {
  std::vector<uint8_t> pix(512 * 512 * 4);
  for (size_t i = 0; i < pix.size(); i += 4) pix[i] = 40, pix[i + 1] = 120, pix[i + 2] = 40, pix[i + 3] = 255;
  ASSERT_EQ(savetga32(pix.data(), 512, 512, (dir + global_mappic).c_str()), 1);
}

// The screens work on global state: the save path, the map's picture and size, the zoom and the
// monster table. SetUp gives each test the same start, and TearDown takes back what single tests
// change.
class ArmySetup : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerprovviewscreens();
    resetgeneral();
    mystrcpy(savepath, "saves", PATHSIZE);
    // The result is not looked at, since the directory may already be there.
    mkdir("saves", 0755);
    flushmap("");
    global_mappic[0] = bigmap.name[0] = 0;
    bigmap.w = bigmap.h = 512;
    mapzoom = 1;
    zoomlevel = -1;
    tuzoom = 1;
    hideresearchers = 0;
  }
  // Runs also when a test stops at a failed ASSERT. The debug level raised for the host and the
  // LEAD_NONE flag put on the leader type are therefore undone here and not at the end of the
  // tests that set them.
  void TearDown() override {
    dbglevel = 1;
    mondata[FIXLEADERTYPE].flags3 &= ~LEAD_NONE;
    ScreenTest::TearDown();
  }
};

// The prophet and his squad with ten more soldiers in the garrison of A's
// province beside C's.
void camp() {
  setunitlnr(com[P].unr, CAMP);
  eachinsquad(com[P].snr[0], [](int32_t u) { setunitlnr(u, CAMP); });
  // With no target at the start, the check before the end of the turn can find TARGET in _a1 only
  // if the script's own move order put it there.
  com[P].host_order = ORD_DEFEND;
  com[P]._a1 = -1;
  com[P].paths[0] = 1;  // fire, for a spell of his in the script
  addnametospellbook("Flame Bolt", FIXA);
  newunits(unit[2].mnr, FIXA, 10, CAMP, -1);
}

// Runs in three stages: a script plays A's turn through ppt, the host makes the next month from
// the saved orders, and the new turn file's replays are searched for the prophet's battle. Its
// records are compared with what the script saw itself set.
TEST_F(ArmySetup, WhatThePlayerSetsIsWhatTheBattleFights) {
  ASSERT_TRUE(maketestgame("economy"));
  camp();
  // Kept from before the game is written. The same unit numbers pick the first click and, at the
  // end, tell whether the ten fight in the new squad.
  const std::vector<int32_t> garrison = garrisonof(CAMP);
  ASSERT_EQ(garrison.size(), 10u);
  const int32_t defence = land[FIXCAPA].defence;
  writetestgame("g");
  mappicture("saves/g/");
  clearacceptedpasswords();
  const std::string prompt = std::string("Enter password for ") + nationdata[FIXA].name;
  const std::string heading = std::string(land[CAMP].name) + ", 10 units in garrison";
  const std::string orders = std::string("Set battle orders for ") + com[P].name;
  // Filled in while the script runs, long after the step list is built. Steps that need them are
  // therefore lambdas capturing by reference; a plain uiclick would have taken the -1.
  int32_t made = -1, chosen = -1;
  float fieldx = 0, fieldy = 0, fieldw = 0, fieldh = 0;
  uiscript s;
  s.name = "armysetup";
  s.shots = false;
  s.steps = {
      uitype(prompt, FIXAPASSWORD), uikey(prompt, SDLK_RETURN), uikey("Messages", SDLK_ESCAPE),
      uicheck("End turn", [] { gotoland = CAMP; }),
      uikey("End turn", 't'),
      uiclick(heading, 100000 + garrison[0]),
      with(uikey("", 'a'), [] {
        // A check runs before its own step's key or click is sent, so it judges what the previous
        // step did: here the one unit clicked, and in the next step the ten that 'a' picked.
        if (selunitcount() != 1) uifail("the click picks one unit");
      }),
      with(uiclick("", 10000 + P), [&] {
        if (selunitcount() != 10) uifail("'a' over a garrison unit picks the garrison: " + std::to_string(selunitcount()));
      }),
      uicheck("", [&] {
        // Slot 0 holds the squad the prophet already leads, so the new one appears in slot 1. The
        // pointer is then put on its line, because the next key acts on the line under the
        // pointer.
        made = com[P].snr[1];
        if (made == -1 || squadcount(made) != 10) uifail("no new squad of ten");
        hover(3000000 + made);
      }),
      uikey("", 'a'),
      uicheck("", [&] {
        if (com[P].sord[1] != BO_ATTACK) uifail("'a' over the squad's line gives attack");
        hover(3000000 + made);  // the line's text is shorter now
      }),
      uikey("", 'A'),
      uicheck("", [&] {
        if (com[P].starg[1] != 2) uifail("'A' targets archers");
        clickarea(1000000 + made);
      }),
      uikey("Position Squad", 'l'),
      uicheck("Position Squad", [&] {
        // The field's place and size are kept because the expected position is worked out from
        // them after the run. The click falls 77.5% across and 27.5% up from the bottom.
        const int32_t a = findarea(5);
        if (a < 0) uifail("no field");
        fieldx = guiareas[a].x, fieldy = guiareas[a].y, fieldw = guiareas[a].w, fieldh = guiareas[a].h + 20;
        clickat(fieldx + fieldw * 0.775f, fieldy + fieldh * 0.275f);
      }),
      uikey("Position Squad", SDLK_ESCAPE),
      uiclick("", 700000 + P),
      uiclick(orders, 2),   // the fixture's script goes
      uiclick(orders, 53),  // hold one turn
      uiclick(orders, 51),  // a spell of his
      uicheck("Choose spell", [&] {
        // Spell buttons carry 100 plus the spell's number. The lowest one offered is taken, and
        // the same number without the 100 must later stand in the script.
        for (int32_t a = 101; a < 10000 && chosen < 0; a++)
          if (hasarea(a)) chosen = a - 100;
        if (chosen < 0) uifail("the prophet has no spell to choose");
        clickarea(100 + chosen);
      }),
      uiclick(orders, 11),  // attack, then the target
      uiclick("Preferred target", 15),
      with(uikey(orders, SDLK_RETURN), [&] {
        if (com[P].script[0] != SC_HOLD || com[P].script[1] != chosen) uifail("the script is hold, then the spell");
        if (com[P].cord != BO_ATTACK || com[P].ctarg != 5) uifail("attack the closest");
      }),
      uikey("", SDLK_ESCAPE),
      // Defence bought in the capital, which no enemy reaches this month.
      uicheck("End turn", [] { gotoland = FIXCAPA; }),
      uikey("End turn", 'd'),
      uiclick("Province Defence", 1),
      uiclick("Province Defence", 1),
      uikey("Province Defence", SDLK_ESCAPE),
      uicheck("End turn", [] { gotoland = CAMP; }),
      uiclick("End turn", 1000 + P),
      with(uiclick("End turn", 15), [] { mapcamx = landgeo[TARGET].x, mapcamy = landgeo[TARGET].y; }),
      with(uikey("End turn", 'e'), [] {
        // Checked just before 'e' ends the turn, when the click on the map has already set the
        // target.
        if (com[P]._a1 != TARGET) uifail("the prophet is not sent");
      }),
  };
  quitflag = 0;
  int32_t played = 0;
  const std::string before = logtext();
  // The screens draw from the game generator as they go; the host starts
  // from the state before them, as the Host button does, so that the
  // month's events do not follow how many frames the script took.
  const randstate atstart = nowrand();
  // ppt plays the nation's turn while the script feeds it. uirun gives an empty string when no
  // step failed, and played keeps ppt's own result.
  ASSERT_EQ(uirun(s, [&] { played = ppt(FIXA, "g"); }), "");
  ASSERT_EQ(played, 1);
  ASSERT_NE(made, -1);
  // The field is 20 cells each way with 0 in the middle, and y counts from the top. On a field 400
  // wide and high the click is about 310 across, cell 15, so x is 5; from the top it is about 290,
  // cell 14, so y is 4. Both points lie mid-cell, so a pixel lost in rounding changes nothing.
  const int32_t wantx = static_cast<int32_t>(static_cast<int32_t>(fieldw * 0.775f) * 20 / fieldw) - 10;
  const int32_t wanty = static_cast<int32_t>(static_cast<int32_t>(fieldh - fieldh * 0.275f) * 20 / fieldh) - 10;
  delvcrs();
  dbglevel = 2;  // the deployment lines
  textonly = 1;
  setrand(atstart);
  hostgame("g", FIXTURETURN);
  textonly = 0;
  const std::string log = logtext().substr(before.size());
  EXPECT_EQ(log.find("has an invalid host_order"), std::string::npos);
  EXPECT_NE(log.find("(squad " + std::to_string(made) + ")"), std::string::npos) << "the squad is deployed";
  // The replay of the prophet's battle carries what was set.
  bool found = false;
  // Tries the replays of A's new turn file one after another until one was fought in either
  // province. The file is opened and the tables cleared anew for each, so nothing of the replay
  // before stays in them. When no further replay can be read the loop ends with found still false,
  // and the test fails below.
  for (int32_t n = 0; !found; n++) {
    int32_t got = -1;
    FILE *f = readfileheader("g", FIXTUREGAMENBR, FIXTURETURN + 1, 1, FIXA, &got, nullptr, nullptr, nullptr, 1);
    ASSERT_TRUE(f);
    cleargame(1);
    int32_t lnr, def, att, castle, seed, lsatt, lsdef, provarg;
    const bool ok = findvcr(f, n) && readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &provarg, 1, f);
    fclose(f);
    if (!ok) break;
    // The month's draws of the host may bring C's army into the camp first.
    if (lnr != TARGET && lnr != CAMP) continue;
    // From here the commander and unit tables hold what the replay stored, not what the script
    // left in memory.
    found = true;
    const comrec &c = com[P];
    EXPECT_EQ(c.snr[1], made);
    EXPECT_EQ(c.sord[1], BO_ATTACK);
    EXPECT_EQ(c.starg[1], 2);
    EXPECT_EQ(c.sqstate[1], FORM_LINE);
    EXPECT_EQ(c.sxpos[1], wantx);
    EXPECT_EQ(c.sypos[1], wanty);
    EXPECT_EQ(c.cord, BO_ATTACK);
    EXPECT_EQ(c.ctarg, 5);
    EXPECT_EQ(c.script[0], SC_HOLD);
    EXPECT_EQ(c.script[1], chosen);
    int32_t inmade = 0;
    for (int32_t u : garrison) inmade += unit[u].snr == made;
    EXPECT_EQ(inmade, 10);
  }
  EXPECT_TRUE(found) << "no battle of the prophet's";
  int32_t turn = -1;
  FILE *f = readfileheader("g", 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(f);
  // Without clearing, the defence checked below could be a value left in memory instead of the one
  // the host saved.
  cleargame(1);
  ASSERT_TRUE(getfatherland(f));
  fclose(f);
  EXPECT_EQ(land[FIXCAPA].defence, defence + 2) << "the bought defence";
}


// The fixture with ten soldiers in the garrison of A's capital, where the
// prophet leads his squad of five (units 2..6).
std::vector<int32_t> capitalgarrison() {
  makefixturegame();
  selcomlast = -1;
  newunits(FIXTROOPTYPE, FIXA, 10, FIXCAPA, -1);
  return garrisonof(FIXCAPA);
}

void opencapital() { tu(FIXA, FIXCAPA, -1, -1); }

// Finds an area by its action and its exact text, where findarea goes by the action alone. The
// result points into the live table, or is null when nothing matches.
const guiarea *areaof(int32_t action, const std::string &text) {
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h != 0 && guiareas[i].action == action && text == guiareas[i].text) return &guiareas[i];
  return nullptr;
}

TEST_F(ArmySetup, ASelectionKeepsToOneSquadAndARefusalIsTold) {
  const std::vector<int32_t> g = capitalgarrison();
  ASSERT_EQ(g.size(), 10u);
  // An empty script together with no order is the case in which the line reads "<set battle
  // orders>".
  for (int16_t &e : com[P].script) e = SC_END;
  com[P].cord = 0;
  const std::string heading = std::string(land[FIXCAPA].name) + ", 10 units in garrison";
  uiscript s;
  s.name = "armypick";
  s.shots = false;
  s.steps = {
      with(uiclick(heading, 100000 + g[0]),
           [] {
             // A unit's area is 100000 plus its number, and unit 2 belongs to the prophet's squad.
             // This check runs before the first click, so nothing is picked yet.
             if (!areaof(700000 + P, "<set battle orders>")) uifail("no script and no order: <set battle orders>");
             if (!hasarea(100000 + 2)) uifail("nothing picked: the squad's units take clicks");
           }),
      with(uikey("", SDLK_RETURN),
           [&] {
             if (hasarea(100000 + 2)) uifail("a garrison unit picked: the squad's units take none");
             if (!hasarea(100000 + g[1])) uifail("the rest of the garrison does");
             if (!hasarea(10000 + P)) uifail("the prophet takes the units");
           }),
      with(uiclick("", 100000 + 2),
           [&] {
             if (selunitcount() != 0) uifail("Enter empties the selection");
             if (!hasarea(100000 + g[0])) uifail("and every unit takes clicks again");
           }),
      with(uikey("", SDLK_RETURN),
           [&] {
             if (hasarea(100000 + g[0])) uifail("a squad's unit picked: the garrison takes none");
             if (!hasarea(1)) uifail("the garrison bar takes the squad's units");
           }),
      // Apart in time from the last click, which would make it a double click.
      [&] {
        // Built by hand because this step needs a longer wait as well as a check, and with() sets
        // only the check.
        uistep st = uiclick("", 100000 + g[0]);
        st.frames = 40;
        // Set in the middle of the script, just before the unit is picked, so the steps above
        // still run with the prophet's usual leadership.
        st.check = [] { mondata[FIXLEADERTYPE].flags3 |= LEAD_NONE; };
        return st;
      }(),
      with(uiclick("", 10000 + P), [] {
        if (hasarea(2000000 + com[P].snr[0])) uifail("a full leader offers no squad");
      }),
      uikey("1 unit was not moved:\nthe commander's leadership is full (1)", SDLK_ESCAPE),
      with(uikey(heading, SDLK_ESCAPE), [&] {
        // A refused move must leave no trace: the unit is still in the garrison, and slot 1 holds
        // no empty squad made for it.
        if (unit[g[0]].snr != -1 || com[P].snr[1] != -1) uifail("the unit stays, no squad is left behind");
      }),
  };
  EXPECT_EQ(uirun(s, opencapital), "");
}

// The fixture is made once and the rows run in order on the same commander, so a row starts with
// whatever the rows before left unless its own setup sets it.
TEST_F(ArmySetup, BattleOrders) {
  makefixturegame();
  comrec &c = com[P];
  const std::string title = std::string("Set battle orders for ") + c.name;
  struct row {
    const char *what;
    // The squad slot whose orders are opened, or -1 for the commander's own orders and script.
    int32_t sq;
    std::function<void()> setup;
    std::vector<uistep> steps;
    std::function<void()> after;
  };
  const std::vector<row> rows = {
      {"five entries: no single-round order",
       -1,
       [&] {
         // Fills every entry of the script, leaving no room for another order.
         for (int16_t &e : c.script) e = SC_HOLD;
       },
       {with(uikey(title, SDLK_ESCAPE),
             [] {
               for (int32_t a = 50; a <= 55; a++)
                 if (hasarea(a)) uifail("button " + std::to_string(a) + " takes clicks");
               // Delete buttons are 200 plus the entry's index from 0, so 204 belongs to the fifth
               // entry.
               if (!hasarea(204)) uifail("the fifth entry can be deleted");
             })},
       [] {}},
      {"'e' is not his, the mouse entry is",
       -1,
       [&] {
         for (int16_t &e : c.script) e = SC_END;
         c.cord = BO_ATTACK;
         unit[c.unr].fxid[0] = 193, unit[c.unr].fxval[0] = 1;  // he changes shape
       },
       {with(uikey(title, 'e'), [] {}),
        with(uiclick(title, 52),
             [&] {
               // Runs after 'e' and before the click on 52. Button 19 must still be missing here;
               // once 52 has put the shape change in the script, the next step can click it, and
               // the order found at the end comes from that click.
               if (c.cord != BO_ATTACK) uifail("'e' changed his order");
               if (hasarea(19)) uifail("no missile weapon, no fire and keep distance");
             }),
        with(uiclick(title, 19), [] {}), uiclick("Preferred target", 15), uikey(title, SDLK_ESCAPE)},
       [&] {
         EXPECT_EQ(c.script[0], SC_SHAPE);
         EXPECT_EQ(c.cord, BO_FIREDISTANCE);
         EXPECT_EQ(c.ctarg, 5);
       }},
      {"clear orders of a squad keeps the script",
       0,
       [&] {
         // The script is set along with the squad's order and target, so that a clear reaching
         // beyond the squad would show.
         c.script[0] = SC_HOLD;
         c.sord[0] = BO_FIRE, c.starg[0] = 2;
       },
       {uiclick("Set battle orders for squad", 2), uikey("Set battle orders for squad", SDLK_ESCAPE)},
       [&] {
         EXPECT_EQ(c.sord[0], 0);
         EXPECT_EQ(c.starg[0], 0);
         EXPECT_EQ(c.script[0], SC_HOLD);
       }},
      {"clear orders of the commander empties it",
       -1,
       [&] { c.script[0] = SC_HOLD, c.script[1] = SC_CAST; },
       {uiclick(title, 2), uikey(title, SDLK_ESCAPE)},
       [&] {
         for (int16_t e : c.script) EXPECT_EQ(e, SC_END);
         EXPECT_EQ(c.cord, 0);
       }},
  };
  // The setup runs before the screen opens, so the screen starts from it, and after() reads the
  // commander once the screen has closed.
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    r.setup();
    uiscript s;
    s.name = "batorders";
    s.shots = false;
    s.steps = r.steps;
    EXPECT_EQ(uirun(s, [&] { setbatorders(P, r.sq); }), "");
    r.after();
  }
}

TEST_F(ArmySetup, Positions) {
  makefixturegame();
  comrec &c = com[P];
  c.sxpos[0] = c.sypos[0] = 0;
  uiscript s;
  s.name = "positions";
  s.shots = false;
  // Ten presses to the left end at -8 and not at -10: the squad stops at the edge of the field.
  for (int32_t i = 0; i < 10; i++) s.steps.push_back(uikey("Position Squad", SDLK_LEFT));
  s.steps.push_back(uikey("Position Squad", SDLK_ESCAPE));
  EXPECT_EQ(uirun(s, [] { setpos(P, 0, -1); }), "");
  EXPECT_EQ(c.sxpos[0], -8);
  EXPECT_EQ(c.sypos[0], 0);

  // Unit 3 is one of the five in the prophet's squad. One undisciplined member is enough to leave
  // the whole squad nothing but the skirmish formation.
  unit[3].fxid[0] = FX_UNDISC, unit[3].fxval[0] = 1;
  c.sqstate[0] = FORM_LINE;
  s.steps = {with(uikey("Position Squad", 'b'), [] {
               for (int32_t a : {10, 11, 12, 14})
                 if (hasarea(a)) uifail("a formation besides skirmish: " + std::to_string(a));
               if (!areaof(13, "Skirmish formation")) uifail("no skirmish formation");
             }),
             uikey("Position Squad", SDLK_ESCAPE)};
  EXPECT_EQ(uirun(s, [] { setpos(P, 0, -1); }), "");
  EXPECT_EQ(c.sqstate[0], FORM_SKIRMISH);

  comrec &god = com[FIXGODA];
  // Both values start away from 0, so the zeros below can only come from 'c' putting the commander
  // back in the middle.
  god.cxpos = 5, god.cypos = -3;
  s.steps = {uikey("Position Commander", 'c'), uikey("Position Commander", SDLK_ESCAPE)};
  EXPECT_EQ(uirun(s, [] { setpos(FIXGODA, -1, -1); }), "");
  EXPECT_EQ(god.cxpos, 0);
  EXPECT_EQ(god.cypos, 0);
}

TEST_F(ArmySetup, ProvinceDefence) {
  struct row {
    const char *what;
    // start is the defence the month began with and goes into defence2. Only points above it can
    // be sold back.
    int32_t defence, start, gold, population;
    std::vector<uistep> steps;
    int32_t defenceafter, goldafter;
  };
  const std::vector<row> rows = {
      {"10 gold at defence 10: no plus", 10, 10, 10, 500,
       {with(uikey("Province Defence", SDLK_UP), [] {
          // The eleventh point would cost 11 gold, one more than there is.
          if (hasarea(1)) uifail("the plus takes clicks");
        })},
       10, 10},
      {"three points cost six, sold back for six", 0, 0, 100, 500,
       {uiclick("Province Defence", 1), uiclick("Province Defence", 1), uiclick("Province Defence", 1),
        with(uiclick("Province Defence", 2),
             [] {
               // Runs after three purchases and before the first sale. The points cost 1, 2 and 3,
               // so 100 gold is down to 94. Selling the third and the second returns 3 and 2,
               // which gives the row's 99 gold at defence 1.
               if (kingdom[FIXA].gold != 94) uifail("paid " + std::to_string(100 - kingdom[FIXA].gold));
             }),
        uikey("Province Defence", SDLK_DOWN)},
       1, 99},
      {"last turn's defence does not sell", 5, 5, 100, 500,
       {with(uikey("Province Defence", SDLK_DOWN), [] {
          if (hasarea(2)) uifail("the minus takes clicks");
        })},
       5, 100},
      {"population 300 stops at 30", 30, 30, 100, 30,
       {with(uikey("Province Defence", SDLK_UP), [] {
          // Point 31 could be paid from 100 gold, so it is the population that stops it. The field
          // counts in tens: 30 is the 300 people of the row's name.
          if (hasarea(1)) uifail("the plus takes clicks");
        })},
       30, 100},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    // Made anew for each row, since the purchases change the gold and the defence. l refers to the
    // land table itself, so it shows what the screen has written there.
    makefixturegame();
    landrec &l = land[FIXCAPA];
    l.defence = static_cast<uint8_t>(r.defence);
    l.defence2 = static_cast<int8_t>(r.start);
    l.population = static_cast<int16_t>(r.population);
    kingdom[FIXA].gold = r.gold;
    uiscript s;
    s.name = "defence";
    s.shots = false;
    s.steps = r.steps;
    s.steps.push_back(uikey("Province Defence", SDLK_ESCAPE));
    EXPECT_EQ(uirun(s, [] { provdefence(FIXA, FIXCAPA); }), "");
    EXPECT_EQ(l.defence, r.defenceafter);
    EXPECT_EQ(kingdom[FIXA].gold, r.goldafter);
  }
}

// Second-line defenders come at 20, as many as the table gives for one point.
TEST_F(ArmySetup, ProvinceDefenceUnits) {
  makefixturegame();
  // A second line of two soldiers per point from defence 20.
  nationrow &n = nationdata[FIXA];
  // The nation table is shared and is changed below, so the whole row is kept and put back at the
  // end for the tests that follow.
  const nationrow saved = n;
  // Looks for the slot to write: one that already holds feature 82, else the first free one. When
  // all are taken it stops at the last slot, which is then overwritten, and never runs past the
  // array.
  int32_t i = 0;
  while (i < NATIONATTRS - 1 && n.featid[i] > 0 && n.featid[i] != 82) i++;
  n.featid[i] = 82, n.featval[i] = 20;
  pdtable t;
  pdunits(FIXCAPA, &t);
  // Slots 6 to 9 are the second line. Their mult is in tenths of a unit for a point, so 20 gives
  // two units for the single point counted at defence 20.
  int32_t second = 0;
  for (int32_t i = 6; i <= 9; i++)
    if (t.unit[i] >= 0) second += t.mult[i] / 10;
  ASSERT_GT(second, 0) << "the table has second-line defenders";
  for (int32_t d : {19, 20}) {
    land[FIXCAPA].defence = static_cast<uint8_t>(d);
    // The first line grows with every point, and each slot is rounded down on its own: 19 points
    // at a mult of 15 give 285 tenths, 28 units. A negative unit type marks an empty slot.
    int32_t first = 0;
    for (int32_t i = 1; i <= 5; i++)
      if (t.unit[i] >= 0) first += d * t.mult[i] / 10;
    if (t.xunitA >= 0) first += d * t.xmultA / 10;
    if (t.xunitB >= 0) first += d * t.xmultB / 10;
    // At 19 only the first line is expected; at 20 the second line joins it. The two values
    // together fix where the threshold lies.
    const int32_t want = first + (d >= 20 ? second : 0);
    uiscript s;
    s.name = "defenceunits";
    s.shots = false;
    s.steps = {with(uikey("Province Defence", SDLK_ESCAPE), [want, d] {
      // The defenders' icons have actions from 200000 to 299999. They are counted before Escape
      // closes the screen.
      const int32_t got = areacount(200000, 299999);
      if (got != want) uifail("defence " + std::to_string(d) + ": " + std::to_string(got) + " unit icons");
    })};
    EXPECT_EQ(uirun(s, [] { provdefence(FIXA, FIXCAPA); }), "");
  }
  n = saved;
}

TEST_F(ArmySetup, Picture) {
  const std::vector<int32_t> g = capitalgarrison();
  uiscript s;
  s.name = "armysetuppicture";
  s.steps = {with(uikey(std::string(land[FIXCAPA].name) + ", 10 units in garrison", SDLK_ESCAPE), [] {
    // An empty result means the last frame matches the stored picture; otherwise the text says why
    // not and becomes the failure.
    const std::string why = matchpicture(lastframe, storedpictures() + "/armysetup.tga");
    if (!why.empty()) uifail(why);
  })};
  // Gives the screen a few frames to be drawn before the check compares it.
  s.steps[0].frames = 3;
  EXPECT_EQ(uirun(s, opencapital), "");
}

}  // namespace
}  // namespace armysetup_screen_test_file

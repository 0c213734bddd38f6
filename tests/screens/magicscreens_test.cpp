// The magic screens worked as a player works them: two rituals ordered from
// the province view with their gems and target and then hosted, the research
// shares set on their screen and hosted, the global enchantments listed, the
// filters of the school screen, the spell choice and the gem dialog, and one
// stored picture of a ritual's information box.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "foundation/tga.h"
#include "game/commanders.h"
#include "game/enchantments.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_paths.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "gamedata/spells.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "magic/screens/spellchoice.h"
#include "magic/screens/spellinfo.h"
#include "magic/spells.h"
#include "magic/wishes.h"
#include "tests/screens/mapscreens.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/fixturegame.h"
#include "tests/support/game/testgame_battle.h"
#include "tests/support/game/testgames.h"
#include "turn/ordermenu.h"
#include "turn/playturn.h"
#include "turn/research.h"
#include "turn/screens/playnation.h"
#include "turn/screens/provview.h"
#include "turn/screens/research.h"
#include "turn/selection.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/mapview.h"

namespace magicscreens_test_file {
namespace {

enum { MADE = 115 };  // free rows inside the battle spells, 115 .. 117

// The screen tests below rely on when a check runs: it sees the box before the step's own key or
// click goes out, so it judges the result of the step before it. It can also prepare for its own
// step, as the one that presses shift just before '+'.
uistep with(uistep s, std::function<void()> check) {
  s.check = std::move(check);
  return s;
}

std::vector<std::string> itemtexts() {
  std::vector<std::string> v;
  for (int32_t i = 0; i <= highestitem; i++)
    if (boxitems[i].type == IT_TEXT) v.push_back(boxitems[i].text);
  return v;
}

// Compares whole texts, not parts of them, so an expected line must match the item exactly, with
// its spaces and numbers.
bool shows(const std::string &t) {
  const std::vector<std::string> v = itemtexts();
  return std::find(v.begin(), v.end(), t) != v.end();
}

// For use inside a step's check: the miss goes to uifail, so it comes out in the string uirun
// returns, which the tests compare with "".
void mustshow(const std::string &t) {
  if (!shows(t)) uifail("\"" + t + "\" is not shown");
}

// The spells a list shows, by their actions spell + 100.
std::vector<int32_t> listedspells() {
  std::vector<int32_t> v;
  for (int32_t i = 0; i <= highestitem; i++) {
    const int32_t a = boxitems[i].action;
    // The action decides what is a spell: headings and buttons are texts too, but their actions
    // fall outside 100 .. 100 + SPELLROWS - 1. Taking off the 100 gives the row in spelldata.
    if (boxitems[i].type == IT_TEXT && a >= 100 && a < 100 + static_cast<int32_t>(SPELLROWS)) v.push_back(a - 100);
  }
  return v;
}

// Writes one plain opaque picture of 512 x 512, the size SetUp gives bigmap. The directory and
// global_mappic are simply joined, so dir must end in a slash. A failed ASSERT here leaves this
// helper but not the test that called it.
void mappicture(const std::string &dir) {
  std::vector<uint8_t> pix(512 * 512 * 4);
  for (size_t i = 0; i < pix.size(); i += 4) pix[i] = 40, pix[i + 1] = 120, pix[i + 2] = 40, pix[i + 3] = 255;
  ASSERT_EQ(savetga32(pix.data(), 512, 512, (dir + global_mappic).c_str()), 1);
}

// A mage of A's own type in the province, with one path at the level.
int32_t magein(int32_t lnr, const char *name, int32_t path, int32_t level) {
  // The battle scenario's commander of A where this game has one, else A's
  // first commander: a plain fixture game leaves the scenario's numbers stale.
  auto ofa = [](int32_t k) { return k >= 0 && k <= highestcom && com[k].unr >= 0 && unit[com[k].unr].owner == FIXA; };
  // A negative model means none is found yet; it also ends the search below at the first commander
  // of A. With no commander of A at all the function returns -1, which callers have to test before
  // using it as an index.
  int32_t model = ofa(batcoms.borderA) ? batcoms.borderA : -1;
  for (int32_t k = 0; model < 0 && k <= highestcom; k++)
    if (ofa(k)) model = k;
  if (model < 0) return -1;
  // The new commander copies the monster number of the model, so he is of a type this nation
  // already has in the game at hand.
  const int32_t c = newcom(unit[com[model].unr].mnr, FIXA);
  if (c < 0) return c;
  setunitlnr(com[c].unr, lnr);
  // The type may bring paths of its own. Clearing them first leaves exactly the one asked for, so
  // gem limits and refusals depend on the level passed in.
  memset(com[c].paths, 0, sizeof com[c].paths);
  com[c].paths[path] = static_cast<uint8_t>(level);
  // Starts without an order, which lets the ritual test take a later nonzero host_order as the
  // work of the screen.
  com[c].host_order = 0;
  mystrcpy(com[c].name, name, sizeof com[c].name);
  return c;
}

// The turn file of A, read into the tables; the new turn number.
int32_t readturnofA() {
  // The turn number is kept in a local because the tables are wiped before the data is read. After
  // this call com, land, kingdom and research hold what the file says, so values set by a test
  // before it are gone. A file that does not open or does not read gives -1.
  int32_t turn = -1;
  FILE *f = readfileheader("g", 0, -1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return -1;
  cleargame(1);
  const bool ok = getturndata(FIXA, f);
  fclose(f);
  return ok ? turn : -1;
}

class MagicWindow : public ScreenTest {
 protected:
  // The base class goes first, then the magic tests' own state: a save directory relative to the
  // working directory, an empty map cache and a map of 512 x 512. The result of mkdir is not
  // looked at, since the directory may be there from an earlier test.
  void SetUp() override {
    ScreenTest::SetUp();
    resetgeneral();
    mystrcpy(savepath, "saves", PATHSIZE);
    mkdir("saves", 0755);
    flushmap("");
    global_mappic[0] = bigmap.name[0] = 0;
    bigmap.w = bigmap.h = 512;
    mapzoom = 1;
    zoomlevel = -1;
    registerturnscreens();
  }
  // Undoes what a test may leave behind even when it stops halfway: a script that fails between
  // pressing and releasing shift would otherwise leave the key down. The spell rows are put back
  // before spellschanged, so whatever that call refreshes sees the restored rows. The base class
  // comes last, the reverse of SetUp.
  void TearDown() override {
    if (k_lshift > 0) keydowntab[k_lshift] = 0;
    std::copy(shipped.begin(), shipped.end(), spelldata);
    spellschanged();
    selcomlast = -1;
    ordermenu_hooks = {};
    ScreenTest::TearDown();
  }
  // Copied when the fixture object is built, before SetUp and the test body. GoogleTest builds a
  // new object for each test, so tests may overwrite rows such as MADE and have them restored by
  // TearDown.
  std::vector<spellrow> shipped{spelldata, spelldata + SPELLROWS};
};

using Ritual = MagicWindow;
using ResearchScreen = MagicWindow;
using EnchantmentScreen = MagicWindow;
using SpellScreens = MagicWindow;

// Two mages in A's capital with its laboratory: one boosts a global
// enchantment, the other raises a fortress in a province picked on the map.
TEST_F(Ritual, TwoRitualsAreOrderedWithTheGemsShownAndHosted) {
  ASSERT_TRUE(maketestgame("mages"));
  const int32_t foul = spellname2nbr("Foul Air"), fortress = spellname2nbr("Raise Fortress");
  ASSERT_GE(foul, 1);
  ASSERT_GE(fortress, 1);
  land[FIXCAPA].lab = 1;
  land[FIXCAPA].fortowner = FIXA;
  // No site of A's makes gems: the treasury moves only by the rituals.
  for (int32_t p = 1; p <= landcount; p++)
    if (land[p].owner == FIXA || land[p].fortowner == FIXA)
      for (int16_t &s : land[p].sites) s = 0;
  const int32_t target = 2;
  ASSERT_EQ(land[target].owner, FIXA);
  // The province starts with neither a fortress nor one being built, so the fort found after
  // hosting can be put down to the ritual.
  land[target].fort = 0;
  land[target].fortinconstr = 0;
  const int32_t enchanter = magein(FIXCAPA, "Enchanter", P_AIR, 3);
  const int32_t builder = magein(FIXCAPA, "Builder", P_EARTH, 4);
  ASSERT_GE(builder, 0);
  // The host casts only what the research has reached.
  research[FIXA].level[spelldata[foul].school] = spelldata[foul].researchlevel;
  research[FIXA].level[spelldata[fortress].school] = spelldata[fortress].researchlevel;
  // The book is made after the research levels are set, and the two asserts below confirm that
  // both rituals got into it; the chooser could not offer them otherwise.
  makespellbook(FIXA);
  ASSERT_GE(spellbookpos(FIXA, foul), 0);
  ASSERT_GE(spellbookpos(FIXA, fortress), 0);
  // Five gems more than each ritual costs, 30 and 40. The spare five air gems leave room to boost
  // and are few enough for a step of 10 to hit the limit.
  kingdom[FIXA].gems[P_AIR] = 35;
  kingdom[FIXA].gems[P_EARTH] = 45;
  clearenchs();
  // Everything the played turn should start from must be in the tables by now, because ppt plays
  // the saved game.
  writetestgame("g");
  mappicture("saves/g/");
  // Makes the game ask for A's password again, which the first two steps of the script answer. A
  // password accepted in an earlier test could otherwise skip the prompt.
  clearacceptedpasswords();

  // A ritual's price in gems is its fatigue cost divided by 100. The asserts pin the two prices
  // because the texts and gem counts in the script are worked out from them.
  const int32_t foulcost = spelldata[foul].fatiguecost / 100, fortcost = spelldata[fortress].fatiguecost / 100;
  ASSERT_EQ(foulcost, 30);
  ASSERT_EQ(fortcost, 40);
  const std::string prompt = std::string("Enter password for ") + nationdata[FIXA].name;
  const std::string enchtitle = "Cast Ritual Spell (Enchanter)", buildtitle = "Cast Ritual Spell (Builder)";
  const std::string pick = "Select target province for Raise Fortress";
  // Sets the entry for the left shift in the key table directly, so it stays down over several
  // steps until it is set back.
  auto shift = [](bool on) { keydowntab[k_lshift] = on ? 1 : 0; };
  uiscript s;
  s.name = "ritual";
  s.shots = false;
  s.steps = {
      uitype(prompt, FIXAPASSWORD),
      uikey(prompt, SDLK_RETURN),
      uikey("Messages", SDLK_ESCAPE),
      uicheck("End turn", [] { gotoland = FIXCAPA; }),
      uiclick("End turn", 1000 + enchanter),
      uikey("End turn", 'C'),
      uiclick(enchtitle, 100 + foul),
      // Cancelled: no order and nothing taken.
      with(uikey("Boost Spell", SDLK_ESCAPE),
           [] {
             // The dialog opens with the bare cost put in: 35 - 30 = 5 left.
             mustshow("There are 5 air gems left");
             mustshow("30 are put into the spell");
           }),
      uikey("End turn", 'C'),
      with(uiclick(enchtitle, 100 + foul),
           [enchanter] {
             // The dialog was cancelled two steps earlier. This looks at the tables with the
             // chooser open again, before the ritual is picked a second time.
             if (com[enchanter].host_order != 0) uifail("the cancelled ritual left an order");
             if (kingdom[FIXA].gems[P_AIR] != 35) uifail("the cancelled ritual took gems");
           }),
      // Shift adds 10, but never more than there are, nor less than the cost.
      with(uikey("Boost Spell", '+'), [shift] { shift(true); }),
      with(uikey("Boost Spell", '-'),
           [] {
             // The result of shift and '+': 30 + 10 would be 40, but there are 35, so all 35 go in
             // and none is left.
             mustshow("There are 0 air gems left");
             mustshow("35 are put into the spell");
           }),
      with(uikey("Boost Spell", '+'),
           [shift] {
             // The result of shift and '-': 35 - 10 would be 25, below the cost, so it stops at 30
             // and 5 are left. Shift is released here, before this step's own '+', so that key and
             // the next add one each: 31, then 32.
             shift(false);
             mustshow("There are 5 air gems left");
           }),
      uikey("Boost Spell", '+'),
      with(uiclick("Boost Spell", 5),
           [] {
             mustshow("There are 3 air gems left");
             mustshow("32 are put into the spell");
           }),
      with(uiclick("End turn", 1000 + enchanter),
           [enchanter, foul] {
             // A ritual is order 9, with the spell in _a1 and the gems put in in _a2; the
             // builder's order below has its target province in _a3. The treasury pays when the
             // order is given, not when it is hosted: 35 - 32 = 3.
             const comrec &c = com[enchanter];
             if (c.host_order != 9 || c._a1 != foul || c._a2 != 32)
               uifail("the enchanter's order " + std::to_string(c.host_order) + " " + std::to_string(c._a2));
             if (kingdom[FIXA].gems[P_AIR] != 3) uifail("air gems " + std::to_string(kingdom[FIXA].gems[P_AIR]));
           }),
      uiclick("End turn", 1000 + builder),
      uikey("End turn", 'C'),
      uiclick(buildtitle, 100 + fortress),
      uicheck(pick, [target] { clickat(L2Sx(target), L2Sy(target)); }),
      with(uikey(pick, SDLK_RETURN), [target] { mustshow(std::string(land[target].name) + " (2)"); }),
      with(uikey("End turn", 'e'),
           [builder, fortress, target] {
             const comrec &c = com[builder];
             if (c.host_order != 9 || c._a1 != fortress || c._a3 != target)
               uifail("the builder's order " + std::to_string(c.host_order) + " at " + std::to_string(c._a3));
             // The fortress ritual went from the chooser straight to the map without a gem dialog,
             // so it takes its bare cost: 45 - 40 = 5.
             if (kingdom[FIXA].gems[P_EARTH] != 5) uifail("earth gems " + std::to_string(kingdom[FIXA].gems[P_EARTH]));
           }),
  };
  quitflag = 0;
  int32_t played = 0;
  ASSERT_EQ(uirun(s, [&] { played = ppt(FIXA, "g"); }), "");
  ASSERT_EQ(played, 1);
  ASSERT_EQ(hostfixed("g", FIXTURETURN), 0);  // a fixed clock: no random event moves the gems

  int32_t turn = -1;
  // Reads the file opened with -1 in place of a nation, through getfatherland, to look at the
  // enchantments. This has to come before readturnofA, which clears the tables again and fills
  // them from A's own file.
  FILE *f = readfileheader("g", 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(f);
  cleargame(1);
  ASSERT_TRUE(getfatherland(f));
  fclose(f);
  EXPECT_EQ(turn, FIXTURETURN + 1);
  int32_t cast = -1;
  // An elnr of -1 marks an enchantment bound to no province. The list was cleared before the game
  // was saved, so a match is the one cast this turn.
  for (int32_t e = 0; e <= highestench; e++)
    if (ench[e].kind > 0 && ench[e].spell == foul && ench[e].elnr == -1) cast = e;
  EXPECT_GE(cast, 0) << "the global enchantment stands";
  ASSERT_EQ(readturnofA(), FIXTURETURN + 1);
  EXPECT_GE(land[target].fort, 1) << "the fortress stands";
  EXPECT_EQ(kingdom[FIXA].gems[P_AIR], 35 - 32);
  EXPECT_EQ(kingdom[FIXA].gems[P_EARTH], 45 - 40);
}

// The shares of each row: percentages of the seven schools, the month's
// points, the points each school shows.
TEST_F(ResearchScreen, ThePointsShownAreTheSharesOfTheMonth) {
  makefixturegame();
  const int32_t c = magein(FIXCAPA, "Scholar", P_FIRE, 0);  // no points of his own
  ASSERT_GE(c, 0);
  // Takes the research order (4) from A's other commanders, so the month's points come from the
  // scholar alone and his _a2 can set the total.
  for (int32_t o = 0; o <= highestcom; o++)
    if (com[o].unr >= 0 && unit[com[o].unr].owner == FIXA && com[o].host_order == 4) com[o].host_order = 0;
  com[c].host_order = 4;
  const int32_t own = comresearch(c, 0);
  struct row {
    uint16_t alloc[7];
    int32_t total;
    int32_t shown[7];
  } rows[] = {
      {{50, 50, 0, 0, 0, 0, 0}, 10, {5, 5, 0, 0, 0, 0, 0}},
      {{33, 33, 34, 0, 0, 0, 0}, 10, {4, 3, 3, 0, 0, 0, 0}},
      {{50, 50, 0, 0, 0, 0, 0}, 3, {2, 1, 0, 0, 0, 0, 0}},
      {{50, 50, 0, 0, 0, 0, 0}, 1, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const row &r : rows) {
    // His _a2 makes up the difference between what he yields by himself and the row's total. With
    // 0 points of his own and a total of 10 it is 10.
    com[c]._a2 = r.total - own;
    // The table has eight shares but the screen shows seven schools; the eighth is set to zero so
    // it draws nothing from the total.
    for (int32_t s = 0; s < 8; s++) research[FIXA].alloc[s] = s < 7 ? r.alloc[s] : 0;
    research[FIXA].level[3] = 9;
    std::vector<int32_t> got;
    bool speed = false, completed = false;
    uiscript sc;
    sc.name = "researchshares";
    sc.shots = false;
    sc.steps = {with(uikey("Magic Research", SDLK_ESCAPE), [&] {
      for (const std::string &t : itemtexts()) {
        int32_t v;
        char tail[8];
        // A count of exactly 1 means a number with nothing after "rp": " 5 rp" gives 1, while " 5
        // rp per turn" also fills tail and gives 2. The leading space is tested separately because
        // a blank in a scanf format also matches no blank at all. An empty text gives EOF, so
        // front is not reached for it.
        if (sscanf(t.c_str(), " %d rp%7s", &v, tail) == 1 && t.front() == ' ') got.push_back(v);
      }
      speed = shows("Research speed: " + std::to_string(r.total) + " rp per turn");
      completed = shows("Completed");
    })};
    ASSERT_EQ(uirun(sc, [] { viewresearch(FIXA); }), "");
    EXPECT_EQ(got, std::vector<int32_t>(r.shown, r.shown + 7)) << r.total << " points";
    EXPECT_TRUE(speed) << r.total;
    EXPECT_TRUE(completed) << "level 9";
    // The rule itself must agree with the screen. For 10 points at 33, 33 and 34 percent both give
    // 4, 3, 3: the odd point goes to the first school, not to the one with the largest share.
    for (int32_t s = 0; s < 7; s++) EXPECT_EQ(calcresearch(FIXA, s), r.shown[s]);
  }
}

int32_t allocsum(int32_t k) {
  int32_t sum = 0;
  for (int32_t s = 0; s < 7; s++) sum += research[k].alloc[s];
  return sum;
}

// Clicks on the sliders and the fine tuning keep the sum at 100; the shares
// set go out in the orders file and come back in the next turn file.
TEST_F(ResearchScreen, SharesSetOnTheScreenReachTheNextTurn) {
  ASSERT_TRUE(maketestgame("economy"));
  for (int32_t s = 0; s < 8; s++) research[FIXA].alloc[s] = 0;
  research[FIXA].alloc[0] = 100;
  writetestgame("g");
  mappicture("saves/g/");
  clearacceptedpasswords();
  const std::string prompt = std::string("Enter password for ") + nationdata[FIXA].name;
  uint16_t chosen[7] = {};
  // Makes a check that carries its own wording. It returns a function, so a check that calls it
  // from inside needs a second pair of brackets. Only the pointer to the text is kept, which is
  // enough for string literals.
  auto summed = [](const char *when) {
    return [when] {
      if (allocsum(FIXA) != 100) uifail(std::string("the shares sum to ") + std::to_string(allocsum(FIXA)) + " " + when);
    };
  };
  uiscript s;
  s.name = "researchhost";
  s.shots = false;
  s.steps = {
      uitype(prompt, FIXAPASSWORD),
      uikey(prompt, SDLK_RETURN),
      uikey("Messages", SDLK_ESCAPE),
      uikey("End turn", SDLK_F5),
      uiclick("Magic Research", 32),  // the middle of evocation's slider: 50
      with(uiclick("Magic Research", 34), summed("after the first click")),
      with(uikey("Magic Research", '+'),
           [summed] {
             summed("after the second click")();
             // The click's point within the slider, read back through the window's pixels.
             const int32_t e = research[FIXA].alloc[4];
             // The click was aimed at the middle of the slider, 50. Its place goes through whole
             // window pixels, so a few points either way are accepted.
             if (e < 45 || e > 55) uifail("enchantment at " + std::to_string(e));
           }),
      with(uikey("Magic Research", '-'), summed("after +")),
      with(uikey("Magic Research", '-'), summed("after -")),
      with(uikey("Magic Research", SDLK_ESCAPE),
           [summed, &chosen] {
             summed("after the second -")();
             // Taken just before Escape closes the screen, after the last '-'. These are the
             // shares the next turn file is compared with.
             for (int32_t i = 0; i < 7; i++) chosen[i] = research[FIXA].alloc[i];
             if (chosen[2] == 0) uifail("evocation lost its share");
             // Each school's points are its share of the month.
             const int32_t total = calcresearch(FIXA, -1);
             if (!shows("Research speed: " + std::to_string(total) + " rp per turn")) uifail("no research speed line");
           }),
      uikey("End turn", 'e'),
  };
  quitflag = 0;
  int32_t played = 0;
  ASSERT_EQ(uirun(s, [&] { played = ppt(FIXA, "g"); }), "");
  ASSERT_EQ(played, 1);
  ASSERT_EQ(hostfixed("g", FIXTURETURN), 0);  // a fixed clock: the turn hosts alike every run
  ASSERT_EQ(readturnofA(), FIXTURETURN + 1);
  for (int32_t i = 0; i < 7; i++) EXPECT_EQ(research[FIXA].alloc[i], chosen[i]) << "school " << i;
  EXPECT_EQ(allocsum(FIXA), 100);
}

// Rows of the screen: the names shown, the flags drawn and the bars.
struct enchview {
  std::vector<std::string> names;
  int32_t flags = 0, bars = 0, lit = 0;
  bool exit = false;
};

// Opens the list once, counts its rows and closes it. The optional function runs after the
// counting, while the box is still open.
enchview lookatench(const std::function<void()> &after = {}) {
  enchview v;
  uiscript s;
  s.name = "viewench";
  s.shots = false;
  s.steps = {uicheck("Global Enchantments", [&v] {
    for (int32_t i = 0; i <= highestitem; i++) {
      const boxitem &it = boxitems[i];
      if (it.type == IT_BAR) {
        v.bars++;
        if (it.alpha > 0) v.lit++;
      }
      // A row's action is 1000 plus the enchantment's index, which tells names from headings and
      // is also what a test clicks on.
      if (it.type == IT_TEXT && it.action >= 1000 && it.action < 1000 + static_cast<int32_t>(MAXENCH)) v.names.push_back(it.text);
      if (it.sprfile == 8 && it.type != IT_TEXT && it.type != IT_BAR) v.flags++;
      if (it.type == IT_TEXT && it.action == ACTION_EXIT && !strcmp(it.text, "Exit")) v.exit = true;
    }
  })};
  // The old check is copied into the new one before the assignment replaces it, so the new check
  // calls the old one and not itself.
  if (after) s.steps[0].check = [&v, check = s.steps[0].check, after] { check(), after(); };
  s.steps.push_back(uikey("Global Enchantments", SDLK_ESCAPE));
  EXPECT_EQ(uirun(s, [] { viewench(FIXA); }), "");
  return v;
}

TEST_F(EnchantmentScreen, OnlyGlobalOnesAreListedAndTheOwnerlessHaveNoFlag) {
  makefixturegame();
  clearenchs();
  enchview none = lookatench();
  EXPECT_TRUE(none.names.empty());
  EXPECT_EQ(none.bars, 5) << "five empty bars";
  EXPECT_EQ(none.lit, 3) << "the first, third and fifth";
  EXPECT_TRUE(none.exit);

  const int32_t foul = spellname2nbr("Foul Air"), fortress = spellname2nbr("Raise Fortress");
  // Despite its name this one belongs to nation B, while the list is opened for A: a global
  // enchantment is listed whoever owns it.
  const int32_t mine = newench(10, -1, com[FIXGODB].unr, 500);
  const int32_t onprovince = newench(40, FIXCAPA, com[FIXGODA].unr, 3);
  const int32_t nobody = newench(11, -1, -1, 500);
  ASSERT_GE(mine, 0);
  ASSERT_GE(onprovince, 0);
  ASSERT_GE(nobody, 0);
  ench[mine].spell = static_cast<int16_t>(foul);
  ench[mine].eowner = FIXB;
  ench[onprovince].spell = static_cast<int16_t>(fortress);
  // The same spell as the one on the province. If that one were listed too, "Raise Fortress" would
  // appear twice and the comparison of names would fail.
  ench[nobody].spell = static_cast<int16_t>(fortress);
  ench[nobody].eowner = -1;
  enchview two = lookatench();
  EXPECT_EQ(two.names, (std::vector<std::string>{spelldata[foul].name, spelldata[fortress].name}));
  EXPECT_EQ(two.flags, 1) << "no flag for an owner of -1";
  EXPECT_EQ(two.bars, 5);
  // A click shows the spell.
  uiscript s;
  s.name = "viewenchclick";
  s.shots = false;
  s.steps = {uiclick("Global Enchantments", 1000 + mine), uikey(spelldata[foul].name, SDLK_ESCAPE),
             uikey("Global Enchantments", SDLK_ESCAPE)};
  EXPECT_EQ(uirun(s, [] { viewench(FIXA); }), "");
}

TEST_F(SpellScreens, TheSchoolKeysFilterThePaths) {
  makefixturegame();
  // Each step: the key, then the first paths every listed spell must have
  // (empty: any), and whether rituals and battle spells may show.
  struct row {
    int32_t key;
    std::vector<int32_t> paths;
    bool rituals, battle;
  } rows[] = {
      {'f', {P_FIRE}, true, true},         {'f', {}, true, true},  {'f', {P_FIRE}, true, true},
      {'w', {P_WATER}, true, true},        {'*', {}, true, true},  {'r', {}, true, false},
      {'r', {}, true, true},
  };
  std::vector<std::string> faults;
  std::vector<size_t> counts;
  uiscript s;
  s.name = "schoolkeys";
  s.shots = false;
  int32_t n = 0;
  // Runs before each key goes out, so with n keys pressed it judges the list by row n - 1. The
  // first look, at n = 0, has no key behind it and just records the full count.
  auto look = [&faults, &counts, &n, &rows] {
    const std::vector<int32_t> listed = listedspells();
    counts.push_back(listed.size());
    if (n == 0) return;
    const row &r = rows[n - 1];
    for (int32_t sp : listed) {
      const spellrow &x = spelldata[sp];
      // Effects from 10000 up are rituals, lower ones battle spells.
      const bool ritual = x.effect >= 10000;
      if (!r.paths.empty() && std::find(r.paths.begin(), r.paths.end(), x.path[0]) == r.paths.end())
        faults.push_back(std::string(x.name) + " after key " + static_cast<char>(r.key));
      if ((ritual && !r.rituals) || (!ritual && !r.battle))
        faults.push_back(std::string(x.name) + " of the wrong kind after " + static_cast<char>(r.key));
    }
  };
  for (const row &r : rows) {
    // The look must come before the increment: raised first, n would make it judge the list by the
    // key that is about to be pressed.
    s.steps.push_back(with(uikey("Evocation", r.key), [&] { look(), n++; }));
    (void)r;
  }
  s.steps.push_back(with(uikey("Evocation", SDLK_ESCAPE), [&] { look(); }));
  ASSERT_EQ(uirun(s, [] { schoolinfo(-1, 2, 100); }), "");
  // GoogleTest evaluates the streamed message only when the check fails, so front is not called on
  // an empty list.
  EXPECT_TRUE(faults.empty()) << faults.front();
  // One count before the keys and one after each of the seven, so counts[k] belongs to the list
  // after k keys: counts[5] follows '*' and counts[6] the first 'r'.
  ASSERT_EQ(counts.size(), 8u);
  EXPECT_GT(counts[0], counts[1]) << "fire only lists fewer";
  EXPECT_EQ(counts[0], counts[2]) << "'f' again lists everything";
  EXPECT_EQ(counts[0], counts[5]) << "'*' lists everything";
  EXPECT_LT(counts[6], counts[0]) << "'r' hides the battle spells";
  EXPECT_EQ(counts[7], counts[0]);
}

TEST_F(SpellScreens, TheChoiceSortsOtherAfterDivineDimsAndRefuses) {
  ASSERT_TRUE(maketestgame("mages"));
  const int32_t c = magein(FIXCAPA, "Chooser", P_DEATH, 1);
  ASSERT_GE(c, 0);
  // Three rituals of death: divine, of no school, and one above his level.
  struct made {
    int32_t row, school, level;
    const char *name;
  } rows[] = {{MADE, SCHOOL_DIVINE, 1, "Divine Rite"}, {MADE + 1, -1, 1, "Odd Rite"}, {MADE + 2, 2, 3, "Deep Rite"}};
  // Empties A's book so that the chooser has just the three made rituals to sort.
  for (int32_t i = 0; i < SPELLBOOKLEN; i++) spellbook[FIXA][i] = NONE16;
  for (const made &m : rows) {
    spellrow &r = spelldata[m.row];
    memset(&r, 0, sizeof r);
    mystrcpy(r.name, m.name, NAMELEN);
    r.school = static_cast<int8_t>(m.school);
    r.researchlevel = 1;
    // The second path must be -1, not the zero left by memset, to mean that there is none.
    r.path[0] = P_DEATH, r.path[1] = -1;
    r.pathlevel[0] = static_cast<int8_t>(m.level);
    r.fatiguecost = 100;
    r.effect = 10010;
    r.spec = 0x800000;
    addtospellbook(m.row, FIXA);
  }
  std::vector<std::string> order;
  float dim = -1, plain = -1;
  int32_t got = 0;
  uiscript s;
  s.name = "choosespell";
  s.shots = false;
  // The check gathers headings and brightness before the click on the ritual that is too hard. The
  // refusal then has to return to the same chooser, where the last step picks "Odd Rite".
  s.steps = {with(uiclick("Cast here", 100 + MADE + 2),
                  [&] {
                    for (int32_t i = 0; i <= highestitem; i++) {
                      const boxitem &it = boxitems[i];
                      if (it.type != IT_TEXT) continue;
                      const std::string t = it.text;
                      if (t == "Divine" || t == "Other" || t == "Evocation") order.push_back(t);
                      if (it.action == 100 + MADE + 2) dim = it.alpha * it.red;
                      if (it.action == 100 + MADE) plain = it.alpha * it.red;
                    }
                  }),
             uikey("The ritual is too\ncomplex for this mage", SDLK_RETURN), uiclick("Cast here", 100 + MADE + 1)};
  ASSERT_EQ(uirun(s, [&] { got = choosespell("Cast here", c, 1); }), "");
  // The rows were added as Divine, Other, Evocation, so this order comes from the chooser's
  // sorting and not from the book.
  EXPECT_EQ(order, (std::vector<std::string>{"Evocation", "Divine", "Other"}));
  EXPECT_LT(dim, plain) << "the ritual above his level is dimmed";
  EXPECT_EQ(got, MADE + 1);
}

TEST_F(SpellScreens, TheGemDialogCountsWhatIsLeft) {
  makefixturegame();
  const int32_t c = magein(FIXCAPA, "Booster", P_DEATH, 2);
  ASSERT_GE(c, 0);
  spellrow &r = spelldata[MADE];
  memset(&r, 0, sizeof r);
  mystrcpy(r.name, "Test Pall", NAMELEN);
  r.school = 4, r.researchlevel = 1;
  r.path[0] = P_DEATH, r.path[1] = -1, r.pathlevel[0] = 1;
  r.fatiguecost = 300;
  r.effect = 10081;
  r.spec = 0x800000;
  kingdom[FIXA].gems[P_DEATH] = 5;
  // A start value that is neither a number of gems nor the -1 of a refusal, so a dialog that was
  // not reached shows up.
  int32_t got = -2;
  uiscript s;
  s.name = "choosevis";
  s.shots = false;
  s.steps = {with(uikey("Boost Spell", SDLK_RETURN), [] { mustshow("There are 2 death gems left"); })};
  ASSERT_EQ(uirun(s, [&] { got = choosevis(c, MADE, 0); }), "");
  // The fatigue cost of 300 makes 3 gems, which Ok accepts unboosted: 5 - 3 = 2 stay in the
  // treasury.
  EXPECT_EQ(got, 3);
  EXPECT_EQ(kingdom[FIXA].gems[P_DEATH], 2) << "Ok takes the gems from the treasury";
  // Up to the five there are: up, up, up reaches 5 and stays.
  kingdom[FIXA].gems[P_DEATH] = 5;
  // From the cost of 3 the keys go to 4 and 5, and the third has no gem left to add.
  s.steps = {uikey("Boost Spell", 'u'), uikey("Boost Spell", 'u'), uikey("Boost Spell", 'u'),
             with(uikey("Boost Spell", SDLK_RETURN), [] {
               mustshow("There are 0 death gems left");
               mustshow("5 are put into the spell");
             })};
  ASSERT_EQ(uirun(s, [&] { got = choosevis(c, MADE, 0); }), "");
  EXPECT_EQ(got, 5);
  EXPECT_EQ(kingdom[FIXA].gems[P_DEATH], 0);
  // Short of the cost: the message and nothing taken.
  kingdom[FIXA].gems[P_DEATH] = 2;
  s.steps = {uikey("You do not have enough\n magic gems to\n cast this spell", SDLK_RETURN)};
  ASSERT_EQ(uirun(s, [&] { got = choosevis(c, MADE, 0); }), "");
  EXPECT_EQ(got, -1);
  EXPECT_EQ(kingdom[FIXA].gems[P_DEATH], 2);
}

// One stored picture of a ritual's information box.
TEST_F(SpellScreens, ARitualsInformationLooksAsStored) {
  makefixturegame();
  const int32_t fortress = spellname2nbr("Raise Fortress");
  uiscript s;
  s.name = "spellinfo_picture";
  s.steps = {uicheck("Raise Fortress",
                     [] {
                       mustshow("Ritual");
                       mustshow("Range: 3 provinces");
                       const std::string why = matchpicture(lastframe, storedpictures() + "/spellinfo.tga");
                       if (!why.empty()) uifail(why);
                     }),
             uikey("Raise Fortress", SDLK_ESCAPE)};
  s.steps[0].frames = 5;
  ASSERT_EQ(uirun(s,
                  [fortress] {
                    // The pointer is put in a fixed corner and the frame drawn on black, so the
                    // stored picture does not depend on where earlier tests left the mouse or what
                    // they drew.
                    SDL_WarpMouse(5, 5);
                    cleargui();
                    drawframe(0, BG_BLACK);
                    showspell(fortress);
                  }),
            "");
}

// With a window a wish is typed into an input box; a wish not understood is
// told and asked again, and "nothing" gives up.
TEST_F(Ritual, AWishIsTypedIntoTheBox) {
  ASSERT_TRUE(wishprompt);
  makefixturegame();
  const char *const q = "what do you wish for";
  struct row {
    std::vector<std::string> answers;
    int32_t result;
  } rows[] = {{{"lots of gold"}, 1}, {{"a purple cloud", "nothing"}, -1}};
  for (const row &r : rows) {
    uiscript s;
    s.name = "wish";
    s.shots = false;
    s.steps = {uitype(q, r.answers[0]), uikey(q, SDLK_RETURN)};
    // Each further answer means the one before was refused: the message is closed first, then the
    // same box is filled again. The second row thus takes five steps, and its "nothing" ends in
    // -1.
    for (size_t i = 1; i < r.answers.size(); i++) {
      s.steps.push_back(uikey("I cannot give you that", SDLK_RETURN));
      s.steps.push_back(uitype(q, r.answers[i]));
      s.steps.push_back(uikey(q, SDLK_RETURN));
    }
    int32_t got = 0;
    EXPECT_EQ(uirun(s, [&] { got = askwish(FIXSCOUTA); }), "") << r.answers[0];
    EXPECT_EQ(got, r.result) << r.answers[0];
    if (r.result == 1) {
      // A granted wish leaves its kind in the commander's _a3; the row that gives up has none to
      // compare.
      EXPECT_EQ(com[FIXSCOUTA]._a3, WISH_GOLD);
    }
  }
}

}  // namespace
}  // namespace magicscreens_test_file

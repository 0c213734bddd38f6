// The unit information box over the fixture game: the statistics and icons
// it builds for a table of units, renaming with its refusals and the orders
// file it reaches, and the boxes of monster types that leave no trace.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/commanders.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_actionpoints.h"
#include "game/rules_combat.h"
#include "game/rules_hp.h"
#include "game/rules_leadership.h"
#include "game/rules_protection.h"
#include "game/rules_unitstats.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/descriptions.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "gui/font.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "info/screens/unitbox.h"
#include "tests/content/descriptions_check.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/fixturegame.h"
#include "turn/screens/provview.h"
#include "worldmap/bigmap.h"

namespace unitbox_test_file {
namespace {

// Opens the box of a unit with ustatbox, or of a monster type with mnrstatbox, and reads what it
// drew from the guiareas table while it is up. Expected values come from the same rule functions
// and game records, not from stored numbers, save for one picture comparison. Checks run inside
// the script and leave their findings in local variables, which are asserted after uirun has
// returned. The game records are globals, so the table tests build the fixture game again for each
// row. The three constants are unit numbers in that game.
constexpr int32_t SOLDIER = 2, AFFLICTED = 3, UNDEAD = 23;

// Replaces any check that the step already had.
uistep with(uistep s, std::function<void()> check) {
  s.check = std::move(check);
  return s;
}

// Counts the areas in use that the predicate accepts. highestarea is the last index, not a count,
// and an entry without height is passed over.
template <class P>
int32_t areas(P pred) {
  int32_t n = 0;
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && pred(guiareas[i])) n++;
  return n;
}

// The whole text has to match, so a value of 1 is not found in an area that shows 10.
bool texted(int32_t action, const std::string &text) {
  return areas([&](const guiarea &g) { return g.action == action && text == g.text; }) > 0;
}

// The ability icons shown: sheet 10 with their action.
std::multiset<int32_t> abilityicons() {
  // A multiset, because one icon can be shown several times: three afflictions give sprite 0 three
  // times. Sprite 18 counts only if its action is 218, which keeps other pictures from the same
  // sheet out.
  std::multiset<int32_t> s;
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && guiareas[i].sprfile == 10 && guiareas[i].action == 200 + guiareas[i].sprnr)
      s.insert(guiareas[i].sprnr);
  return s;
}

int32_t gemicons() {
  return areas([](const guiarea &g) { return g.sprfile == 27 && g.sprnr >= 85 && g.sprnr <= 93; });
}

// The mage commander: A's scout with paths, two items and gems.
void mage() {
  // Overwrites just these entries and leaves the rest of the record alone, so the result depends
  // on the fixture game having been built before.
  comrec &c = com[FIXSCOUTA];
  c.paths[0] = 2, c.paths[4] = 1, c.paths[8] = 1;
  c.items[0] = 3;
  c.items[2] = 5;
  c.gems[0] = 3, c.gems[4] = 2;
}

// Gives the bytes that A's orders would have at this moment, so that two states of the game can be
// compared as strings. ftell after the writing gives the size; the temporary file is gone once it
// is closed.
std::string ordersbody() {
  FILE *f = tmpfile();
  put2hdata(FIXA, f);
  std::string s(static_cast<size_t>(ftell(f)), '\0');
  rewind(f);
  const size_t got = fread(s.data(), 1, s.size(), f);
  fclose(f);
  s.resize(got);
  return s;
}

class UnitBox : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    resetgeneral();
    makefixturegame();
  }
  void TearDown() override {
    // KeysThatDoNothing sets this to 0.
    dbglevel = 1;
    ScreenTest::TearDown();
  }
  // Runs the box of the unit, checks it when it is up and leaves with Esc.
  static std::string look(const std::string &title, std::function<void()> check, std::function<void()> open) {
    // The check is run before Esc is sent, so the box is still up when the areas are read. The
    // result is uirun's: empty when the script went through.
    uiscript s;
    s.name = "unitbox";
    s.shots = false;
    s.steps = {with(uikey(title, SDLK_ESCAPE), std::move(check))};
    return uirun(s, open);
  }
};

TEST_F(UnitBox, FixtureUnitsShowTheirStatisticsAndIcons) {
  // setup runs on a freshly built game, just before the box is opened. The icons are compared as a
  // whole, so one too many fails as well as one missing.
  struct row {
    const char *what;
    std::function<void()> setup;
    int32_t unr, mode;
    std::string title;
    std::multiset<int32_t> icons;
  };
  const std::string leader = mondata[FIXLEADERTYPE].name, trooper = mondata[FIXTROOPTYPE].name;
  // Item 3 (carried by the god and the mage) resists fire and poison; the
  // fixture's experience is three times the unit number (one star from 15,
  // two from 50).
  const std::vector<row> rows = {
      {"soldier", [] {}, SOLDIER, 0, trooper + " from " + land[FIXCAPA].name, {}},
      {"mage commander", mage, 8, 0, "Wren the " + leader, {1, 3, 18, 22}},
      {"pretender in mode 3", [] {}, 0, 3, std::string("Solace the ") + mondata[FIXGODTYPE].name, {1, 3, 23}},
      {"undead", [] { mondata[FIXMONSTERTYPE].flags |= MF_UNDEAD; }, UNDEAD, 0,
       mondata[FIXMONSTERTYPE].name + std::string(" from ") + land[unit[UNDEAD].home].name, {5, 18, 18}},
      {"afflicted", [] { unit[AFFLICTED].aff |= AFF_BLIND | AFF_LIMP | AFF_DISEASED; }, AFFLICTED, 0,
       trooper + " from " + land[FIXCAPA].name, {0, 0, 0}},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    // Clears what the row before did to units and commanders; without it the mage's items and the
    // afflictions would still be there.
    makefixturegame();
    r.setup();
    const int32_t u = r.unr;
    const bool commander = unit[u].cnr >= 0;
    std::string why;
    const std::string run = look(r.title,
                                 [&] {
                                   // Pairs the action code of a statistic's area with the value it
                                   // has to show. Hit points are shown less getundying, so a unit
                                   // with 12 hit points and 2 from getundying shows 10.
                                   const struct {
                                     int32_t code;
                                     int32_t value;
                                   } stats[] = {{10, unit[u].hp - getundying(u)}, {12, getstr(u)},
                                                {16, getenc(u, 0)},               {15, getprot(u, 0, 0)},
                                                {13, getatt(u)},                  {17, unit[u].fatigue},
                                                {14, getmr(u)},                   {19, getdef(u, 2)},
                                                {20, getmaxmorale(u)},            {18, getprec(u)}};
                                   // Misses are collected rather than asserted, so one run names
                                   // all the statistics that are wrong.
                                   for (const auto &s : stats)
                                     if (!texted(s.code, std::to_string(s.value)))
                                       why += " stat " + std::to_string(s.code);
                                   if (abilityicons() != r.icons) {
                                     why += " icons";
                                     for (int32_t i : abilityicons()) why += " " + std::to_string(i);
                                   }
                                   const bool lead = texted(21, "Leadership");
                                   const bool items = areas([](const guiarea &g) {
                                                        return g.action >= 150 && g.action <= 185;
                                                      }) > 0;
                                   const bool paths = areas([](const guiarea &g) {
                                                        return g.sprfile == 27 && g.sprnr >= 98 && g.sprnr <= 106;
                                                      }) > 0;
                                   // The three parts go together: a commander must have
                                   // leadership, item slots and paths, and a plain unit none of
                                   // them.
                                   if (lead != commander || items != commander || paths != commander)
                                     why += " commander part";
                                   // Checked in one direction only, as a commander may have no
                                   // gems to show.
                                   if (!commander && areas([](const guiarea &g) { return g.action == 3; }))
                                     why += " gems of a plain unit";
                                 },
                                 [u, m = r.mode] { ustatbox(u, 0, 0, m); });
    EXPECT_EQ(run, "");
    EXPECT_EQ(why, "");
  }
}

TEST_F(UnitBox, TitleMoraleGemsAndSelection) {
  // Routing, and a home province without a name.
  unit[SOLDIER].order = 5;
  // The title expected below is therefore the type's name alone, without the "from" part.
  land[FIXCAPA].name[0] = 0;
  std::string why;
  EXPECT_EQ(look(mondata[FIXTROOPTYPE].name,
                 [&] {
                   // Counts the areas of the morale action in half-strength red; the label and the
                   // value make two.
                   const int32_t dark = areas([](const guiarea &g) {
                     return g.action == 20 && g.red == 0.5f && g.green == 0 && g.blue == 0;
                   });
                   if (dark != 2) why += " morale label and value in dark red: " + std::to_string(dark);
                   // The counterpart: strength is drawn, but must not take the colour that routing
                   // gives to morale.
                   if (texted(12, "Strength") &&
                       areas([](const guiarea &g) { return g.action == 12 && g.red == 0.5f; }))
                     why += " strength coloured too";
                 },
                 [] { ustatbox(SOLDIER, 0, 0, 0); }),
            "");
  EXPECT_EQ(why, "");

  // Forty gems give thirty icons.
  mage();
  // mage() has put in gems of its own, which would spoil the sum of 25 and 15.
  for (int8_t &g : com[FIXSCOUTA].gems) g = 0;
  com[FIXSCOUTA].gems[1] = 25, com[FIXSCOUTA].gems[6] = 15;
  // Starts at -1, so a check that never ran cannot pass for a box without gems.
  int32_t gems = -1;
  EXPECT_EQ(look("Wren the " + std::string(mondata[FIXLEADERTYPE].name), [&] { gems = gemicons(); },
                 [] { ustatbox(8, 0, 0, 0); }),
            "");
  EXPECT_EQ(gems, 30);

  // The list of selected units ends at -1. Seven entries give six areas, two give two, and a list
  // that starts with -1 gives none, whatever follows it.
  const struct {
    std::vector<int32_t> sel;
    int32_t shown;
  } sels[] = {{{2, 3, 4, 5, 6, 2, 3, -1}, 6}, {{4, 5, -1}, 2}, {{-1, 2, 3}, 0}};
  for (const auto &s : sels) {
    int32_t shown = -1;
    // Actions 110 to 129 belong to the selected units' areas.
    EXPECT_EQ(look(mondata[FIXTROOPTYPE].name,
                   [&] { shown = areas([](const guiarea &g) { return g.action >= 110 && g.action <= 129; }); },
                   [&] { ustatbox(SOLDIER, s.sel.data(), 0, 0); }),
              "");
    EXPECT_EQ(shown, s.shown);
  }
}

TEST_F(UnitBox, MageCommanderPicture) {
  mage();
  uiscript s;
  s.name = "unitbox_mage";
  // This test compares pixels, so unlike the others here it has its pictures turned on.
  s.shots = true;
  std::string why;
  s.steps = {with(uikey("Wren the " + std::string(mondata[FIXLEADERTYPE].name), SDLK_ESCAPE),
                  [&] { why = matchpicture(lastframe, storedpictures() + "/unitbox.tga"); })};
  // Lets the box be drawn for thirty frames before lastframe is compared with the stored picture.
  s.steps[0].frames = 30;
  EXPECT_EQ(uirun(s, [] { ustatbox(8, 0, 0, 0); }), "");
  EXPECT_EQ(why, "");
}

TEST_F(UnitBox, RenamingRefusalsEachWithItsText) {
  // Looked up through the unit, since the commander number is what the rows and the renaming need.
  // The rows keep this number while the game is built again, so the fixture has to give him the
  // same one each time.
  const int32_t hero = unit[14].cnr;  // B's leader
  ASSERT_GE(hero, 0);
  const struct {
    const char *what;
    std::function<void()> setup;
    int32_t cnr;
    std::string refusal;
  } rows[] = {
      {"renaming off", [] { gameinfo.gflags &= ~GF_RENAMING; }, hero, "Commander renaming is not enabled in this game"},
      {"pretender", [] {}, FIXGODA, "The Pretender God will not be renamed"},
      {"prophet", [] {}, FIXPROPHETA, "The Prophet cannot be renamed"},
      {"hall of fame", [] {}, FIXSCOUTA, "Wren is a famous person and cannot be renamed"},
      {"hero", [hero] { com[hero].heroab = 3; }, hero, std::string(com[hero].name) + " is a famous person and cannot be renamed"},
      {"named mercenary", [] {}, FIXMERCLEADER, std::string(com[FIXMERCLEADER].name) + " doesn't want to be renamed"},
  };
  for (const auto &r : rows) {
    SCOPED_TRACE(r.what);
    makefixturegame();
    // Switched on before setup, so that the first row can switch it off again and the others are
    // refused for their own reason.
    gameinfo.gflags |= GF_RENAMING;
    r.setup();
    const std::string name = com[r.cnr].name;
    // A prophet is titled as such instead of by his monster type, and the script finds the box by
    // its title.
    const std::string title = name + " the " + (unit[com[r.cnr].unr].ben & BEN_PROPHET
                                                    ? std::string("Prophet")
                                                    : std::string(mondata[unit[com[r.cnr].unr].mnr].name));
    uiscript s;
    s.name = "rename";
    s.shots = false;
    // After the refusal is closed the box must still be there under the old title, or the last
    // step does not find it.
    s.steps = {uikey(title, 'r'), uikey(r.refusal, SDLK_RETURN), uikey(title, SDLK_ESCAPE)};
    EXPECT_EQ(uirun(s, [u = com[r.cnr].unr] { ustatbox(u, 0, 1, 0); }), "");
    EXPECT_EQ(com[r.cnr].name, name);
  }
}

TEST_F(UnitBox, RenamedNameIsDataAndReachesTheOrdersFile) {
  mystrcpy(savepath, "saves", PATHSIZE);
  mkdir("saves", 0755);
  gameinfo.gflags |= GF_RENAMING;
  // A new commander, because the fixture's own ones in the test above are refused for one reason
  // or another.
  const int32_t c = newcom(FIXLEADERTYPE, FIXA);
  ASSERT_GE(c, 0);
  setunitlnr(com[c].unr, FIXCAPA);
  mystrcpy(com[c].name, "Oldname", COMNAMELEN);
  // Written once he exists and has his old name, so that the game on disk knows him as well.
  writefixturegame("g");
  global_mappic[0] = bigmap.name[0] = 0;
  const std::string title = std::string("Oldname the ") + mondata[FIXLEADERTYPE].name;
  // An empty text keeps the name.
  uiscript s;
  s.name = "renamed";
  s.shots = false;
  // Button 3 on the commander in the province view opens his box. The first Return leaves the name
  // as it was, which the second 'r' proves by finding the old title. The typed name holds printf
  // conversions, and the next title must show them unchanged.
  s.steps = {uiclick("End turn", 1000 + c, 3),
             uikey(title, 'r'),
             uikey("Rename commander to", SDLK_RETURN),
             uikey(title, 'r'),
             uitype("Rename commander to", "Zed%n%s"),
             uikey("Rename commander to", SDLK_RETURN),
             uikey("Zed%n%s the " + std::string(mondata[FIXLEADERTYPE].name), SDLK_ESCAPE),
             uikey("End turn", 'e')};
  EXPECT_EQ(uirun(s, [] { viewland(FIXCAPA, FIXA, 0, "g", FIXTURETURN, FIXTUREGAMENBR, 0, 0, FIXTUREKEY); }), "");
  EXPECT_STREQ(com[c].name, "Zed%n%s");
  save2h(FIXA, "g", FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY);  // as the turn's player does after 'e'
  int32_t turn = -1;
  // Returns the orders file open behind its header, where get2hdata goes on reading.
  FILE *f = readfileheader("g", 0, -1, 0, FIXA, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(f);
  // Wiped in memory, so that the name compared below can only have come from the file.
  mystrcpy(com[c].name, "cleared", COMNAMELEN);
  ASSERT_TRUE(get2hdata(FIXA, f, 0));
  fclose(f);
  EXPECT_STREQ(com[c].name, "Zed%n%s");
}

TEST_F(UnitBox, MonsterTypeBoxesLeaveNoTrace) {
  const struct {
    int32_t mnr, mode;
    std::string title;  // a part of it
  } rows[] = {{FIXTROOPTYPE, 0, mondata[FIXTROOPTYPE].name},
              {FIXTROOPTYPE, 1, mondata[FIXTROOPTYPE].name},
              {FIXLEADERTYPE, 2, mondata[FIXLEADERTYPE].name},
              {FIXLEADERTYPE, 3, std::string(" the ") + mondata[FIXLEADERTYPE].name}};
  for (const auto &r : rows) {
    SCOPED_TRACE(r.mode);
    makefixturegame();
    // A fixed seed gives the generator a known state to start from.
    seedrandom(31);
    const std::string before = ordersbody();
    const int32_t hu = highestunit, hc = highestcom;
    // Taken last, after ordersbody, so that just the box lies between this state and the one
    // compared.
    const randstate rs = nowrand();
    bool titled = false;
    uiscript s;
    s.name = "mnrbox";
    s.shots = false;
    s.steps = {with(uikey("", SDLK_ESCAPE), [&] {
      // A part is enough: in mode 3 the title has a name before " the " which the test does not
      // know.
      titled = highestbox >= 0 && std::string(boxes[0].title).find(r.title) != std::string::npos;
    })};
    EXPECT_EQ(uirun(s, [&] { mnrstatbox(r.mnr, r.mode); }), "");
    EXPECT_TRUE(titled);
    EXPECT_EQ(highestunit, hu);
    EXPECT_EQ(highestcom, hc);
    // A box that drew even one random number would change what comes after it in the game.
    EXPECT_TRUE(nowrand() == rs);
    EXPECT_TRUE(ordersbody() == before) << "the orders file changed";
    checklandlists();
  }
}

// The real box at 1024 x 768 shows every row of a type's description and
// needs no scrolling: for the type whose text takes the most rows, a
// pretender form and a commander with lance, sword and hooves.
TEST_F(UnitBox, DescriptionsShowWhole) {
  // The text is split here at the width meant for the box's own rows; with another width the rows
  // would break elsewhere and not be found.
  const float width = UB_TEXTW / (15 * UB_DESCRSCALE);
  int32_t longest = 1, most = 0;
  for (int32_t m : descrcheck::metmonsters()) {
    const int32_t rows = SplitText(descrcheck::descrtext(mondescr(m)), width);
    // On a tie the type met first is kept.
    if (rows > most) most = rows, longest = m;
  }
  for (int32_t mnr : {longest, monnr("Titan of the Forge"), monnr("Knight Commander")}) {
    SCOPED_TRACE(mondata[mnr].name);
    ASSERT_GT(mnr, 0);
    const char *text = descrcheck::descrtext(mondescr(mnr));
    std::vector<std::string> rows;
    // SplitText leaves its rows in the shared strowstart and strowlen, which the next split
    // overwrites, so they are copied before the box opens. A row's length counts one more than its
    // text: 41 stands for 40 characters.
    for (int32_t r = 0, n = SplitText(text, width); r < n; r++)
      rows.emplace_back(strowstart[r], static_cast<size_t>(strowlen[r] - 1));
    ASSERT_FALSE(rows.empty());
    // Rows found on the screen are struck off, and what is left was not shown. std::erase takes
    // out all equal rows at once, so a row that occurs twice needs to be seen just once.
    std::vector<std::string> missing = rows;
    float contenth = 0;
    uiscript s;
    s.name = "descrbox";
    s.shots = false;
    s.steps = {with(uikey(mondata[mnr].name, SDLK_ESCAPE), [&] {
      for (int32_t i = 0; i <= highestarea; i++)
        if (guiareas[i].h > 0) std::erase(missing, std::string(guiareas[i].text));
      // -1 when no box is up, which fails the test for a height above 0.
      contenth = highestbox >= 0 ? boxes[0].contenth : -1;
    })};
    EXPECT_EQ(uirun(s, [&] { mnrstatbox(mnr, 0); }), "");
    // front() is evaluated only if the expectation fails, so it is not called on an empty list.
    EXPECT_TRUE(missing.empty()) << missing.size() << " rows not shown, the first: " << missing.front();
    EXPECT_GT(contenth, 0);
    EXPECT_LE(contenth, UB_MAXH) << "the box scrolls";
  }
}

TEST_F(UnitBox, KeysThatDoNothing) {
  mage();
  const std::string title = "Wren the " + std::string(mondata[FIXLEADERTYPE].name);
  const int32_t item = com[FIXSCOUTA].items[0];
  // TearDown sets it back to 1.
  dbglevel = 0;
  uiscript s;
  s.name = "nokeys";
  s.shots = false;
  s.steps = {uikey(title, 'l'), uikey(title, 'd', KMOD_LCTRL),
             with(uikey(title, SDLK_ESCAPE), [] {
               if (uiboxup("No lab in this province")) uifail("'l' acted off an item slot");
             })};
  // Leaves time for a message to appear after the keys before, so that its absence means
  // something.
  s.steps[2].frames = 5;
  EXPECT_EQ(uirun(s, [] { ustatbox(8, 0, 1, 0); }), "");
  EXPECT_EQ(com[FIXSCOUTA].items[0], item);
}

}  // namespace
}  // namespace unitbox_test_file

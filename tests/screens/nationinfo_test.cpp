// The nation information screens worked from the province view: the Nation
// Overview's jumps and side boxes, the score graph's switches, and every key
// and click that opens a box and comes back; then the boxes' own edge cases
// read off the GUI areas they build.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/names.h"
#include "game/rules_links.h"
#include "game/files_master.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "game/sitelists.h"
#include "gamedata/forts.h"
#include "gamedata/general.h"
#include "gamedata/sites.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "info/screens/infoboxes.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/fixturegame.h"
#include "turn/infolevel.h"
#include "turn/provview.h"
#include "turn/screens/nationmenus.h"
#include "turn/screens/playnation.h"
#include "turn/selection.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/mapview.h"
#include "worldmap/screens/overlay.h"
#include "worldmap/screens/thrones.h"

namespace nationinfo_screens_file {
namespace {

// SITE is an existing site that the fixture places in two provinces. SCRATCH is a row of sitedata
// that the tests overwrite to build sites of their own.
constexpr int32_t SITE = 5, SCRATCH = 1990;

// The check runs before the step's own input is sent. In the long script below, a check therefore
// judges the click or key of the step above it.
uistep with(uistep s, std::function<void()> check) {
  s.check = std::move(check);
  return s;
}

// Areas without height are passed over, here and in the other helpers. The pointer leads into
// guiareas and may be null, so callers test it first.
const guiarea *areawith(int32_t action) {
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && guiareas[i].action == action) return &guiareas[i];
  return nullptr;
}

int32_t areascount(const std::function<bool(const guiarea &)> &ok) {
  int32_t n = 0;
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && ok(guiareas[i])) n++;
  return n;
}

// Counts areas and not occurrences, and a part of the text is enough. Expecting 0 thus rules the
// words out everywhere on the screen, also inside longer lines.
int32_t textcount(const std::string &part) {
  return areascount([&](const guiarea &a) { return std::string(a.text).find(part) != std::string::npos; });
}

// The viewed province as the province panel names it.
bool viewing(int32_t p) {
  // The blank and both brackets belong to the tail, so province 6 is not taken for 16. The size
  // test below also asks for some name in front of it.
  const std::string tail = " (" + std::to_string(p) + ")";
  return areascount([&](const guiarea &a) {
           const std::string t = a.text;
           return a.x == 20 && a.y == 570 && t.size() > tail.size() &&
                  t.compare(t.size() - tail.size(), tail.size(), tail) == 0;
         }) > 0;
}

// A switch that is not on the screen counts as off.
bool radioon(int32_t action) {
  const guiarea *a = areawith(action);
  return a && a->u > 0.5f;
}

class NationInfo : public ScreenTest {
 protected:
  // The sites and the size of the hall of fame are set before writefixturegame, so the game on
  // disk has them as well as the records in memory.
  void SetUp() override {
    ScreenTest::SetUp();
    registerprovviewscreens();
    resetgeneral();
    mystrcpy(savepath, "saves", PATHSIZE);
    mkdir("saves", 0755);
    makefixturegame();
    // A site known in A's capital and in province 2, a hall of fame of 10.
    for (int32_t p : {FIXCAPA, 2}) land[p].sites[0] = SITE, land[p].siteknown[0] = 1;
    gameinfo.hofsize = 10;
    writefixturegame("g");
    flushmap("");
    global_mappic[0] = bigmap.name[0] = 0;
    // There is no map picture behind these tests, as both names are empty, so the map is given a
    // size by hand.
    bigmap.w = bigmap.h = 512;
    mapzoom = 1;
    zoomlevel = -1;
    // sitedata is shared by all tests in the program, so the row is kept here and put back in
    // TearDown.
    keep = sitedata[SCRATCH];
  }
  void TearDown() override {
    sitedata[SCRATCH] = keep;
    ScreenTest::TearDown();
  }
  siterow keep{};
};

// Starts at A's capital with no replays. The game name must be the one SetUp wrote.
void openview() { viewland(FIXCAPA, FIXA, 0, "g", FIXTURETURN, FIXTUREGAMENBR, 0, 0, FIXTUREKEY); }

TEST_F(NationInfo, OverviewGraphsAndBoxesFromTheProvinceView) {
  // The boxes carry these names as their titles, and the script finds the boxes by them.
  const std::string sitename = sitedata[SITE].name, fort = fortdata[land[FIXCAPA].fort].name;
  uiscript s;
  s.name = "nationinfo";
  s.shots = false;
  // On the overview, 8000 plus a province or 10000 plus a commander leaves for the province view,
  // and 2000 plus a site opens a box on top that returns to the overview. The score graph's steps
  // follow, then the boxes reached from the capital.
  s.steps = {
      uikey("End turn", SDLK_F1),
      uiclick("Nation Overview", 8000 + 6),
      with(uikey("End turn", SDLK_F1),
           [] {
             if (!viewing(6)) uifail("a province name shows that province");
           }),
      uiclick("Nation Overview", 10000 + FIXSCOUTA),
      with(uikey("End turn", SDLK_F1),
           [] {
             // The scout stands in province 2, so the view has to move there as well as select
             // him.
             if (!viewing(2)) uifail("a commander shows his province");
             // selcomlast is the last index, so 0 means that exactly one commander is selected.
             if (selcomlast != 0 || selcoms[0] != FIXSCOUTA) uifail("a commander is selected");
           }),
      uiclick("Nation Overview", 2000 + SITE),
      uikey(sitename, SDLK_ESCAPE),
      uikey("Nation Overview", SDLK_ESCAPE),
      // The score graph: series, keys and flags switch; space hides the panel.
      uikey("End turn", SDLK_F2),
      with(uiclick("Provinces", 12),
           [] {
             // The switches are 10 for Provinces, 11 for Forts and 12 for Income. The step's click
             // on 12 comes after this check and is judged by the next one.
             if (!radioon(10)) uifail("the first visit shows Provinces");
             const std::string why = matchpicture(lastframe, storedpictures() + "/scoregraph.tga");
             if (!why.empty()) uifail(why);
           }),
      with(uikey("Provinces", 'f'),
           [] {
             if (!radioon(12)) uifail("the Income button selects Income");
           }),
      with(uiclick("Provinces", 100 + FIXB),
           [] {
             if (!radioon(11)) uifail("'f' selects Forts");
           }),
      with(uikey("Provinces", ' '),
           [] {
             // A hidden nation keeps its flag, so that it can be clicked again; the flag is only
             // drawn fainter. That is why the area must exist and its alpha must be low.
             const guiarea *flag = areawith(100 + FIXB);
             if (!flag || flag->alpha > 0.3f) uifail("B's flag is dimmed once hidden");
           }),
      with(uikey("", 'i'),
           [] {
             // The panel's first switch stands for the whole panel here. The step then presses 'i'
             // to show that the keys still work while it is hidden.
             if (areawith(10)) uifail("space hides the panel");
           }),
      with(uikey("", SDLK_ESCAPE),
           [] {
             // Income: B's turn 2 is the maximum, drawn at the top; B is hidden, so only A reaches 500.
             if (areascount([](const guiarea &a) { return a.type == GA_LINE; }) == 0) uifail("no lines");
             // A line has a height at both ends, y and v, and either one near the top would betray
             // B's maximum.
             const int32_t top =
                 areascount([](const guiarea &a) { return a.type == GA_LINE && (a.v > 499 || a.y > 499); });
             if (top != 0) uifail("the hidden nation B is drawn");
             // A line rising above 400 is the sign that the graph now shows Income, since the
             // switches cannot be asked with the panel hidden.
             if (areascount([](const guiarea &a) { return a.type == GA_LINE && a.v > 400; }) == 0)
               uifail("'i' did not switch to Income with the panel hidden");
           }),
      uikey("End turn", SDLK_HOME),  // back to the capital, with its fort, site and scales
      uikey("End turn", SDLK_F3),
      uikey("Hall of Fame", SDLK_ESCAPE),
      uikey("End turn", SDLK_F4),
      uikey("Pretenders of the World", SDLK_ESCAPE),
      uikey("End turn", SDLK_F9),
      uikey("Thrones of Quellaris", SDLK_ESCAPE),
      uikey("End turn", 'o'),
      uikey("Temple", SDLK_ESCAPE),
      uikey("End turn", 'f'),
      uikey(fort, SDLK_ESCAPE),
      uiclick("End turn", 30),
      uikey(sitename, SDLK_ESCAPE),
      uiclick("End turn", 82),
      uikey("Orvane Info", SDLK_ESCAPE),
      uikey("End turn", 'e'),
  };
  // Step 9 is the one that compares the picture. The number counts from the start of the list, so
  // a step added before it has to move it.
  s.steps[9].frames = 60;  // the picture once the boxes have faded in
  EXPECT_EQ(uirun(s, openview), "");
}

// Runs one box under a script whose first step reads it.
std::string readbox(const std::string &box, std::function<void()> check, const std::function<void()> &screen,
                    int32_t key = SDLK_ESCAPE) {
  // The check reads the finished box and the key then closes it. What comes back is uirun's
  // message, which is empty when everything held.
  uiscript s;
  s.name = "nationboxes";
  s.shots = false;
  s.steps = {with(uikey(box, key), std::move(check))};
  return uirun(s, screen);
}

// The boxes are called directly, without the province view around them. The changes to the records
// add up from one block to the next, so the order of the blocks matters for the scratch site.
TEST_F(NationInfo, BoxesShowWhatTheyShould) {
  // Orvane Info of a province A knows nothing of, once the all-seeing
  // enchantment is C's.
  ench[0].eowner = FIXC;
  // Searches for a province instead of naming one, because which provinces A knows depends on the
  // fixture and on infolevel. The assert below catches the case that A knows them all.
  int32_t unknown = -1;
  for (int32_t p = 1; p <= landcount && unknown < 0; p++)
    if (!(infolevel(p, FIXA, 0) & IL_ORVANE)) unknown = p;
  ASSERT_GT(unknown, 0);
  EXPECT_EQ(readbox("Orvane Info",
                    [] {
                      if (textcount("Nothing is known about the Orvane in this province") != 1 ||
                          textcount("Orvane strength") != 0)
                        uifail("only the notice");
                    },
                    [unknown] { orvaneinfo(FIXA, unknown); }),
            "");
  // A hall of fame of 10 with 3 entries; ten deaths of the scout.
  scorelist[2] = FIXPROPHETA;
  // -1 marks a free place. Places 0 to 2 stay filled, so of the 10 places shown 7 must read
  // "None".
  for (int32_t i = 3; i < HOFLEN; i++) scorelist[i] = -1;
  com[FIXSCOUTA].deaths = 10;
  EXPECT_EQ(readbox("Hall of Fame",
                    [] {
                      // 10 places less 3 entries leaves 7.
                      if (textcount("None") != 7) uifail(std::to_string(textcount("None")) + " None rows");
                      std::vector<float> xs;
                      for (int32_t i = 0; i <= highestarea; i++)
                        if (guiareas[i].h > 0 && guiareas[i].sprfile == 27 && guiareas[i].sprnr == 113)
                          xs.push_back(guiareas[i].x);
                      // The areas need not have been built from left to right, so the positions
                      // are sorted before the distances are taken.
                      std::sort(xs.begin(), xs.end());
                      // Ten skulls have nine gaps, and 9 * 10 = 90. The size is tested first, so
                      // an empty list is not read by back, front or xs[1].
                      if (xs.size() != 10 || xs.back() - xs.front() != 90 || xs[1] - xs[0] != 10)
                        uifail("ten skulls 10 apart over 90 units");
                    },
                    [] { halloffame(FIXA); }),
            "");
  // A dead god: no god line; strength 12: 100 %.
  setunithp(com[FIXGODA].unr, 0);
  // Strength 12 is the case where the box has to show a full 100 %.
  com[FIXGODA].orvanestr = 12;
  EXPECT_EQ(readbox("Temple",
                    [] {
                      if (textcount("God ") != 0) uifail("a dead god spreads nothing");
                      if (textcount("Chance of successful orvane spread 100%") != 1) uifail("12 reads 100 %");
                    },
                    [] { vt(FIXA); }),
            "");
  // Site boxes: an empty site; two summon slots; a claimed throne.
  siterow &st = sitedata[SCRATCH];
  // Clearing the ids is enough to empty the site, as a slot with id 0 gives no line.
  memset(st.featid, 0, sizeof st.featid);
  mystrcpy(st.name, "Scratch Grove", sizeof st.name);
  st.path = 6, st.level = 0;
  EXPECT_EQ(readbox("Scratch Grove",
                    [] {
                      const int32_t texts = areascount([](const guiarea &a) {
                        return a.type == IT_TEXT && a.text[0] && strcmp(a.text, "Exit") && strcmp(a.text, "Scratch Grove");
                      });
                      if (texts != 0 || textcount("Exit") != 1) uifail("only Exit beside the picture");
                    },
                    [] { featbox(SCRATCH, -1); }),
            "");
  // Two equal summon slots at the start have to be joined into one line with the plural name,
  // instead of two lines or one in the singular.
  st.featid[0] = st.featid[1] = 18, st.featval[0] = st.featval[1] = FIXMONSTERTYPE;
  const std::string plural = std::string("A nature mage may enter to summon ") + montypename(FIXMONSTERTYPE, 2);
  EXPECT_EQ(readbox("Scratch Grove",
                    [plural] {
                      // The first count allows one summon line in all and the second asks that it
                      // be the plural one.
                      if (textcount("may enter to summon") != 1 || textcount(plural) != 1)
                        uifail("one plural line: " + plural);
                    },
                    [] { featbox(SCRATCH, -1); }),
            "");
  // Code 276 goes with the claim line and 13 with gold per turn. Slots 0 and 1 are overwritten, so
  // nothing of the summoning remains.
  st.featid[0] = 276, st.featval[0] = 1, st.featid[1] = 13, st.featval[1] = 20;
  land[4].sitevalue = FIXB;
  // With -1 the box belongs to no province and cannot name a claimant, although province 4 has
  // one. With 4 it reads the sitevalue set above. The gold line is expected both times.
  for (int32_t lnr : {-1, 4}) {
    EXPECT_EQ(readbox("Scratch Grove",
                      [lnr] {
                        if (textcount("has been claimed by") != (lnr < 0 ? 0 : 1)) uifail("the claimant line");
                        if (textcount("Brings 20 gold per turn") != 1) uifail("the throne's effect");
                      },
                      [lnr] { featbox(SCRATCH, lnr); }),
              "")
        << lnr;
  }
  // A fort without extra buildings: the stripe and nothing under it.
  EXPECT_EQ(readbox(fortdata[land[FIXCAPA].fort].name,
                    [] {
                      const guiarea *extra = nullptr, *status = nullptr;
                      for (int32_t i = 0; i <= highestarea; i++) {
                        if (guiareas[i].h <= 0) continue;
                        if (!strcmp(guiareas[i].text, "Extra Buildings")) extra = &guiareas[i];
                        if (!strcmp(guiareas[i].text, "Status")) status = &guiareas[i];
                      }
                      if (!extra || !status) uifail("both stripes");
                      const float top = extra->y, bottom = status->y;
                      // y grows upwards here, so a line under the Extra Buildings stripe has a y
                      // between that of Status and that of the stripe.
                      if (areascount([&](const guiarea &a) {
                            return a.type == IT_TEXT && a.text[0] && a.y < top && a.y > bottom;
                          }) != 0)
                        uifail("lines under Extra Buildings");
                    },
                    [] { castlebox(FIXA, FIXCAPA, land[FIXCAPA].fort); }),
            "");
}

// The texts a box shows, in the order it built them, without its title and Exit.
std::vector<std::string> boxtexts(const std::string &title) {
  // The order in guiareas is kept, because the expected lines are compared as a sequence. The
  // title and Exit are dropped by exact comparison, so a line that merely contains them stays.
  std::vector<std::string> out;
  for (int32_t i = 0; i <= highestarea; i++) {
    const guiarea &a = guiareas[i];
    if (a.h > 0 && a.type == IT_TEXT && a.text[0] && title != a.text && strcmp(a.text, "Exit")) out.push_back(a.text);
  }
  return out;
}

// A table of slot contents and the lines they must give, on the scratch site. It fixes the wording
// by code, the order of the slots, and that a line already shown is not repeated.
TEST_F(NationInfo, SiteLinesByCode) {
  siterow &st = sitedata[SCRATCH];
  mystrcpy(st.name, "Scratch Grove", sizeof st.name);
  st.path = 6, st.level = 1;
  const std::string wolf = montypename(FIXMONSTERTYPE, 1);
  // The sign picks the word: 19 with -3 gives "Increases unrest by 3", and 0 still counts as a
  // decrease. 13 with 5, 5 and 6 gives two lines, as the second 5 repeats the first. 72 names its
  // duration for 3 but not for 1, and 281 with 0 gives no line.
  const struct {
    std::vector<std::pair<uint16_t, int32_t>> feats;
    std::vector<std::string> lines;
  } rows[] = {
      {{{19, 0}, {19, -3}}, {"Decreases unrest by 0", "Increases unrest by 3"}},
      {{{281, 0}, {284, -2}, {286, 1}}, {"Orvane gets growth +2", "Orvane gets drain +1"}},
      {{{262, 1}, {262, 5}, {262, 999}}, {"Reveals orvane score graphs", "Reveals all score graphs"}},
      {{{13, 5}, {13, 5}, {13, 6}}, {"Brings 5 gold per turn", "Brings 6 gold per turn"}},
      {{{250, 1}, {500, -2}, {251, 3}}, {"Boosts fire ritual range by 1 province", "Blessed troops get morale -2",
                                         "Boosts air ritual range by 3 provinces"}},
      {{{72, 3}, {72, 1}}, {"A nature mage may enter to scry (duration 3 months)", "A nature mage may enter to scry"}},
      {{{32, 2}, {31, 2}, {21, 1}}, {"Increases Cold", "Increases Heat", "Spreads deadly diseases"}},
      // The pair at slots 4 and 5 is not a plural one; its copy goes by the duplicate rule.
      {{{13, 1}, {14, 2}, {20, 3}, {22, 1}, {18, FIXMONSTERTYPE}, {18, FIXMONSTERTYPE}},
       {"Brings 1 gold per turn", "Produces 2 resources", "Provides 3 supply points", "Enter for combat training",
        "A nature mage may enter to summon a " + wolf}},
  };
  for (const auto &r : rows) {
    // The ids of the row before are wiped, since a shorter row would otherwise keep its last
    // slots. Old values may stay behind, as they mean nothing without an id.
    memset(st.featid, 0, sizeof st.featid);
    for (size_t i = 0; i < r.feats.size(); i++) st.featid[i] = r.feats[i].first, st.featval[i] = r.feats[i].second;
    // The lines are carried out of the box and compared afterwards, so a failure prints both lists
    // and not just a message from the script.
    std::vector<std::string> seen;
    EXPECT_EQ(readbox("Scratch Grove", [&seen] { seen = boxtexts("Scratch Grove"); }, [] { featbox(SCRATCH, -1); }),
              "");
    EXPECT_EQ(seen, r.lines) << r.lines[0];
  }
}

// One throne in two provinces, as a world often has it: two rows, each
// naming its province, and each row's name opens the box of its own
// province's claim.
TEST_F(NationInfo, ThronesOfOneNameInTwoProvinces) {
  const int32_t sun = 52, first = 3, second = 7;
  ASSERT_STREQ(sitedata[sun].name, "Throne of the Sun");
  for (int32_t p : {first, second}) {
    // Every site slot is emptied first, which leaves the throne as the one site of the province.
    for (int32_t i = 0; i < LANDSITES; i++) setlandsite(p, i, 0);
    setlandsite(p, 0, sun);
    land[p].siteknown[0] = 1;
  }
  // Only the second throne gets a claimant, so a box opened for the wrong province shows at once.
  land[second].sitevalue = FIXB;
  std::vector<std::string> rows;
  std::string claim;
  uiscript s;
  s.name = "thrones";
  // Pictures are taken only when THRONESHOTS is set in the environment.
  s.shots = getenv("THRONESHOTS") != nullptr;
  s.steps = {uicheck("Thrones of Quellaris",
                     [&] {
                       // Starting from an empty list keeps the rows from doubling should the check
                       // run more than once.
                       rows.clear();
                       // The action is 1000 plus the province and not the site, since both rows
                       // have the same site. The throne's name and the province's name carry the
                       // same action, so a row gives two texts.
                       for (int32_t i = 0; i <= highestarea; i++)
                         if (guiareas[i].h > 0 && guiareas[i].action == 1000 + first) rows.push_back(guiareas[i].text);
                         else if (guiareas[i].h > 0 && guiareas[i].action == 1000 + second)
                           rows.push_back(guiareas[i].text);
                     }),
             uiclick("Thrones of Quellaris", 1000 + second),
             uicheck("Throne of the Sun",
                     [&] {
                       // claim is filled only when the line with B's name is there, so it stays
                       // empty if the box belongs to the other province.
                       if (textcount("has been claimed by " + std::string(kingdom[FIXB].name)) == 1)
                         claim = kingdom[FIXB].name;
                     }),
             uikey("Throne of the Sun", SDLK_ESCAPE), uiclick("Thrones of Quellaris", 1000 + first),
             uicheck("Throne of the Sun",
                     [&] {
                       if (textcount("has been claimed by") != 0) uifail("the unclaimed throne's box names a claimant");
                     }),
             uikey("Throne of the Sun", SDLK_ESCAPE), uikey("Thrones of Quellaris", SDLK_ESCAPE)};
  ASSERT_EQ(uirun(s, [] { thronescreen(FIXA); }), "");
  // Province 3 comes before province 7, with the throne's name ahead of the province's in both
  // rows.
  const std::vector<std::string> want = {"Throne of the Sun", land[first].name, "Throne of the Sun", land[second].name};
  EXPECT_EQ(rows, want);
  EXPECT_EQ(claim, kingdom[FIXB].name);
}

// The Tab key in the overview hides the commanders. A province listed merely because one of them
// stands there has to go with them, while A's own stay.
TEST_F(NationInfo, OverviewRowsStarsAndHiddenCommanders) {
  // Wren stands in province 3, which is not A's, with experience 15.
  setunitlnr(com[FIXSCOUTA].unr, 3);
  // 14 and 15 lie on the two sides of the first star, and 50 gives the second.
  const struct {
    int32_t xp, stars;
  } rows[] = {{14, 0}, {15, 1}, {50, 2}};
  for (const auto &r : rows) {
    unit[com[FIXSCOUTA].unr].xp = static_cast<int16_t>(r.xp);
    // -1 matches no player, so the army list is built anew and not taken from before the
    // experience changed.
    armycacheplayer = -1;
    auto stars = [] {
      return areascount([](const guiarea &a) { return a.sprfile == 10 && a.sprnr == 18; });
    };
    uiscript s;
    s.name = "overviewrows";
    s.shots = false;
    s.steps = {with(uikey("Nation Overview", SDLK_TAB),
                    [&] {
                      // The heading is there before Tab is pressed, and the next check looks again
                      // after it.
                      if (textcount("(3)") != 1) uifail("province 3 is headed for its commander");
                      if (stars() != r.stars) uifail(std::to_string(stars()) + " stars");
                    }),
               with(uikey("Nation Overview", SDLK_ESCAPE), [&] {
                 if (textcount("(3)") != 0 || textcount("Wren") != 0) uifail("hidden commanders hide province 3");
                 // Province 6 belongs to A and is listed without regard to commanders.
                 if (textcount("(6)") != 1) uifail("A's own provinces stay");
               })};
    EXPECT_EQ(uirun(s, [] { nationoverview(FIXA); }), "") << r.xp;
  }
}

// The parts share the records, so the flag that withholds information on other nations is set for
// one box and cleared again for the next.
TEST_F(NationInfo, HallOfFameNamesPretendersAndTemplesOfDisciples) {
  // A holds the all-seeing enchantment: C's captain's box opens; then it does not.
  for (int32_t eyes : {1, 0}) {
    // Whoever owns the enchantment decides whether A may look at a captain of C. The second pass
    // hands it to C and expects the click to do nothing.
    ench[0].eowner = static_cast<int16_t>(eyes ? FIXA : FIXC);
    bool opened = false;
    uiscript s;
    s.name = "hofclick";
    s.shots = false;
    s.steps = {uiclick("Hall of Fame", 100000 + com[FIXLEADERC].unr), uicheck("", [&] {
                 // A box on top means that the hall is no longer the screen in front. It is noted
                 // instead of reported, because opening is right in one pass and wrong in the
                 // other.
                 opened = !uiboxup("Hall of Fame");
                 if (!opened) return;
                 // The extra box appears in one pass only, so no fixed step can close it. The
                 // check sends Escape itself, down and up, and the last step then finds the hall
                 // in both passes.
                 pushkey(SDLK_ESCAPE, 27, 0, true);
                 pushkey(SDLK_ESCAPE, 27, 0, false);
               }),
               uikey("Hall of Fame", SDLK_ESCAPE)};
    EXPECT_EQ(uirun(s, [] { halloffame(FIXA); }), "");
    EXPECT_EQ(opened, eyes == 1) << eyes;
  }
  // Without information on other nations only the notice.
  gameinfo.gflags |= GF_NONATIONINFO;
  EXPECT_EQ(readbox("Pretenders of the World",
                    [] {
                      if (textcount("No info on other nations is available") != 1 || textcount("Human") != 0)
                        uifail("only the notice");
                    },
                    [] { pretenders(); }),
            "");
  // Cleared with the complement of the bit, which leaves the other flags of the game as they were.
  gameinfo.gflags &= ~static_cast<uint32_t>(GF_NONATIONINFO);
  EXPECT_EQ(readbox("Pretenders of the World",
                    [] {
                      // The three nations are two humans and one computer. A and B count as
                      // separate humans although B is a disciple.
                      if (textcount("Human") != 2 || textcount("AI") != 1) uifail("two humans and a computer");
                      if (textcount(std::string(kingdom[FIXB].name) + ", disciple of " + kingdom[FIXA].name) != 1)
                        uifail("B is A's disciple");
                    },
                    [] { pretenders(); }),
            "");
  // B follows A: the disciple line, no god line.
  EXPECT_EQ(readbox("Temple",
                    [] {
                      // B's own temple has to count one disciple and show no god, because the god
                      // B follows is A's.
                      if (textcount("Disciple 1") != 1 || textcount("God ") != 0) uifail("a disciple's sources");
                    },
                    [] { vt(FIXB); }),
            "");
  // F9 reaches the thrones even in a game not won by them, which lists no entry for it.
  uiscript s;
  s.name = "statsmenu";
  s.shots = false;
  s.steps = {with(uikey("Statistics", SDLK_F9),
                  [] {
                    if (textcount("Thrones of Quellaris") != 0) uifail("no thrones entry");
                  }),
             uikey("Thrones of Quellaris", SDLK_ESCAPE), uikey("Statistics", SDLK_ESCAPE)};
  // -5 is a value the test does not expect back, so the 0 below can only come from statsmenu.
  int32_t r = -5;
  EXPECT_EQ(uirun(s, [&r] { r = statsmenu(FIXA); }), "");
  EXPECT_EQ(r, 0);
}

// Each button is clicked once, so starting with everything on must end with everything off, and
// the other way round.
TEST_F(NationInfo, MapFiltersStoreTheirMask) {
  const int32_t toggles[] = {1, 2, 3, 4, 5, 8, 9};
  const struct {
    // 0x7fd has ten bits set, all of the lowest eleven but the second. Seven buttons cover them,
    // so at least one button switches several bits together.
    int32_t from, to;
  } rows[] = {{0x7fd, 0}, {0, 0x7fd}};
  for (const auto &r : rows) {
    // The mask lives in two places, the global and the nation's record. Both start alike and both
    // are compared at the end, so a screen that stored only one would be noticed.
    mapfilter = r.from;
    kingdom[FIXA].mapfilter = static_cast<int16_t>(r.from);
    uiscript s;
    s.name = "mapfilters";
    s.shots = false;
    for (int32_t t : toggles) s.steps.push_back(uiclick("Map Filters", t));
    // 999 is the button that leaves the screen, so it has to come after the toggles.
    s.steps.push_back(uiclick("Map Filters", 999));
    EXPECT_EQ(uirun(s, [] { mapfilters(FIXA); }), "");
    EXPECT_EQ(kingdom[FIXA].mapfilter, r.to) << r.from;
    EXPECT_EQ(mapfilter, r.to) << r.from;
  }
}

}  // namespace
}  // namespace nationinfo_screens_file

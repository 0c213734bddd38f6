// The screens of new game setup in the test's own window: going back from
// each of them, the participants table and its checks, the game settings'
// actions, and deleting a map from its information box.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "frontend/gamesettings.h"
#include "frontend/newgame.h"
#include "frontend/participants.h"
#include "info/screens/keyhelp.h"
#include "frontend/screens/design.h"
#include "frontend/screens/frontscreens.h"
#include "frontend/screens/gamesettings.h"
#include "frontend/screens/participants.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/reset.h"
#include "game/rules_kingdom.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gui/guidata.h"
#include "startup/spritelabels.h"
#include "startup/titlemenu.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "worldmap/mapfile.h"
#include "worldmap/maplist.h"
#include "worldmap/picture.h"
#include "worldmap/screens/choosemap.h"

namespace {

// On Select Nation a nation's row has the action 100 plus its number, so the plain 105 in the
// cancel test below is this same nation.
constexpr int32_t NATIONA = 5;
// The shipped maps are read where they lie in the source tree, not from a copy. DeleteMap
// therefore also checks that small.map and small.tga in it are still there afterwards.
const std::string SHIPPED = std::string(ORV4_SOURCE_DIR) + "/maps";

bool exists(const std::string &p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

// A faded button keeps its text but has no area with its action, so the tests tell "can be
// clicked" from "is shown" by this search. Areas without height are passed over.
bool hasaction(int32_t a) {
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && guiareas[i].action == a) return true;
  return false;
}

// The whole help text must be equal; a part of it does not count.
bool hashelp(const std::string &text) {
  for (int32_t i = 0; i <= highesthelp; i++)
    if (text == helptexts[i]) return true;
  return false;
}

// Ok is faded, and with a help text when one is given.
uistep okfaded(const std::string &box, const std::string &help) {
  // The help text is captured by value because the check runs later, when uirun plays the script,
  // and okfaded has long returned by then.
  return uicheck(box, [help] {
    // Faded takes two findings together: no area with action 999, yet the word Ok on the screen.
    // Without the second, a missing button would pass as a faded one.
    if (hasaction(999)) uifail("Ok is not faded");
    if (!uihastext("Ok")) uifail("no Ok at all");
    if (!help.empty() && !hashelp(help)) uifail("no help \"" + help + "\"");
  });
}

// Puts the globals that the setup screens share into a known state before each test. Saves and
// user maps go to two directories under the working directory, while the shipped maps come from
// the source tree.
class NewGameScreens : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    spritelabels();
    registerfrontscreens();
    designgod = dg;
    cleargame(1);
    // With the flag at 0 the mapallowed table does not limit the nations. One row of the
    // participants table switches it on and must put it back.
    mapallowedflag = 0;
    // Each kingdom leads itself, so no nation starts out under another's leadership.
    for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].teamleader = static_cast<int16_t>(k);
    mystrcpy(savepath, "setupsaves", PATHSIZE);
    mystrcpy(mappath, SHIPPED.c_str(), PATHSIZE);
    mystrcpy(localmappath, "setupmaps", PATHSIZE);
    // The result is ignored on purpose: from the second test on the directory may already exist,
    // and mkdir then merely fails with EEXIST.
    mkdir("setupsaves", 0755);
    mkdir("setupmaps", 0755);
    // Maps left by an earlier test would be listed on Choose Map, so the user map directory is
    // emptied. The save directory is not, which is why tests compare its contents before and
    // after.
    for (auto &[path, bytes] : filetree("setupmaps")) remove(("setupmaps/" + path).c_str());
  }
};

// Adds nothing to the fixture; the separate name makes the participants tests a suite of their own
// that can be picked by a filter.
class Participants : public NewGameScreens {};

// The god of the first early nation named "Zed", from its summary on.
std::vector<uistep> zed() {
  std::vector<uistep> st = {uikey("Aurelon, Circle of the Four", SDLK_RETURN), uiclick("The God of Aurelon", 5)};
  // The name field is emptied first, with backspaces to spare, so that the god is called exactly
  // "Zed". The last step waits for a box titled "All praise Zed" and would not find it with a
  // leftover letter.
  for (int32_t i = 0; i < 36; i++) st.push_back(uikey("Enter the name of your God", SDLK_BACKSPACE));
  st.push_back(uitype("Enter the name of your God", "Zed"));
  st.push_back(uikey("Enter the name of your God", SDLK_RETURN));
  st.push_back(uikey("All praise Zed", SDLK_RETURN));
  return st;
}

// Each row walks forward to one screen, cancels there and then cancels its way out through Choose
// Map. The scripts name the box each step expects, so a cancel that jumps too far or not far
// enough fails the run.
TEST_F(NewGameScreens, EachCancelGoesOneStepBack) {
  // From Choose Map up to the era choice. The game name typed here, "back", is the directory
  // looked for under setupsaves after the run.
  const std::vector<uistep> toera = {uiclicktext("Choose Map", "Four Shores"), uikey("Four Shores", SDLK_RETURN),
                                     uitype("Enter game name", "back"), uikey("Enter game name", SDLK_RETURN)};
  const uistep totable = uikey("Select Era", 'e');
  // Gives row 0 a nation and presses Ok (999), which leads on to the design of that nation's god.
  const std::vector<uistep> tosettings = {uiclick("Choose Participants", 1000), uiclick("Select Nation", 105),
                                          uiclick("Choose Participants", 999)};
  // Back out of whatever the row reached, to the map choice's Cancel.
  const std::vector<uistep> out = {uikey("Select Era", SDLK_ESCAPE), uikey("Choose Map", SDLK_ESCAPE)};
  struct row {
    const char *what;
    std::vector<uistep> steps;
  };
  std::vector<row> rows;
  {
    row r{"Cancel on Select Era", toera};
    r.steps.push_back(uikey("Select Era", SDLK_ESCAPE));
    r.steps.push_back(uikey("Choose Map", SDLK_ESCAPE));
    rows.push_back(r);
  }
  {
    row r{"Esc on Choose Participants", toera};
    r.steps.push_back(totable);
    r.steps.push_back(uikey("Choose Participants", SDLK_ESCAPE));
    r.steps.insert(r.steps.end(), out.begin(), out.end());
    rows.push_back(r);
  }
  {
    row r{"Cancel on Game Settings", toera};
    r.steps.push_back(totable);
    r.steps.insert(r.steps.end(), tosettings.begin(), tosettings.end());
    // The god has to be designed and named before Game Settings comes up, so these steps cannot be
    // left out.
    for (const uistep &s : zed()) r.steps.push_back(s);
    // Cancel (998) leads back to Choose Participants and not into the god design. From there the
    // way out is Select Era, Choose Map and then the return from cng.
    r.steps.push_back(uiclick("Game Settings", 998));
    r.steps.push_back(uikey("Choose Participants", SDLK_ESCAPE));
    r.steps.insert(r.steps.end(), out.begin(), out.end());
    rows.push_back(r);
  }
  for (const row &r : rows) {
    uiscript s;
    s.name = "newgameback";
    s.shots = false;
    s.steps = r.steps;
    // Both results start with values a cancelled setup must not leave: -1 and "x". Finding 0 and
    // an empty name afterwards proves that cng set them itself.
    int32_t made = -1;
    char out[100] = "x";
    EXPECT_EQ(uirun(s, [&] { made = cng(nullptr, 0, out); }), "") << r.what;
    EXPECT_EQ(made, 0) << r.what;
    EXPECT_STREQ(out, "") << r.what;
    // A cancelled setup must not have written the game's master file, even though the name was
    // already typed.
    EXPECT_FALSE(exists("setupsaves/back/vuzizuzu")) << r.what;
  }
  // Cancel on Choose Map is back on the title menu, with no game directory.
  const auto before = filetree("setupsaves");
  uiscript s;
  s.name = "newgameback";
  s.shots = false;
  s.steps = {uikey("Orvanes 4", 'c'), uikey("Choose Map", SDLK_ESCAPE), uikey("Orvanes 4", 'q')};
  animback = 0;
  EXPECT_EQ(uirun(s, [] { titlemenu(); }), "");
  // The trees hold paths with their bytes, so a changed file would show as well as a new one.
  EXPECT_TRUE(filetree("setupsaves") == before);
}

// Each row opens a fresh table, plays its clicks and leaves by Esc, so chooseparticipants must
// return 0 whatever was set in between.
TEST_F(Participants, Table) {
  struct row {
    const char *what;
    std::vector<uistep> steps;
  };
  // The row number is added to a column's base action: 1000 opens the nation choice, 2000 is the
  // player column, 4000 the team. So 1001 is the nation of the second row, and three clicks each
  // on 4000 and 4001 bring both rows to team 3.
  std::vector<row> rows = {
      {"two rows on one nation",
       {uiclick("Choose Participants", 1000), uiclick("Select Nation", 100 + NATIONA),
        uiclick("Choose Participants", 1001), uiclick("Select Nation", 100 + NATIONA),
        okfaded("Choose Participants", "Two players cannot be control the same nation")}},
      {"everyone on team 3",
       {uiclick("Choose Participants", 7), uiclick("Choose Participants", 4000), uiclick("Choose Participants", 4000),
        uiclick("Choose Participants", 4000), uiclick("Choose Participants", 4001),
        uiclick("Choose Participants", 4001), uiclick("Choose Participants", 4001),
        okfaded("Choose Participants", "Everyone cannot be on the same team")}},
      {"more random rows than the map allows",
       {uicheck("Choose Participants",
                [] {
                  // The limit is set from within the running script, once the screen is up. The
                  // table opens with two rows and now just one nation is allowed, so the random
                  // players cannot all be given one.
                  mapallowedflag = 1;
                  memset(mapallowed, 0, sizeof mapallowed);
                  mapallowed[NATIONA] = 1;
                }),
        uiclick("Choose Participants", 2001),
        okfaded("Choose Participants", "There are not enough nations for the random players"),
        uicheck("Choose Participants",
                [] {
                  // Action 1 adds a row; with too few nations left it must be gone too.
                  if (hasaction(1)) uifail("a row can still be added");
                  // SetUp runs once for the whole test, not per row, so the limit has to be lifted
                  // here or the rows that follow would inherit it.
                  mapallowedflag = 0;
                })}},
  };
  // 'T' with eight rows: four teams of two, a pretender god and a disciple each.
  {
    row r{"'T' with 8 rows", {}};
    // The table opens with two rows; six more make eight, so lastparticipant, an index, ends at 7.
    for (int32_t i = 0; i < 6; i++) r.steps.push_back(uikey("Choose Participants", 'n'));
    r.steps.push_back(uikey("Choose Participants", 'T'));
    r.steps.push_back(uicheck("Choose Participants", [] {
      if (lastparticipant != 7) uifail("not eight rows");
      // Rows pair up by integer division: rows 0 and 1 give team 1, rows 6 and 7 give team 4. The
      // odd row of a pair is the disciple, so row 5 is the disciple of team 3.
      for (int32_t i = 0; i <= 7; i++)
        if (participants[i].team != i / 2 + 1 || participants[i].disciple != i % 2)
          uifail("row " + std::to_string(i) + " is not in team " + std::to_string(i / 2 + 1) + " as it should be");
      if (!hasaction(999)) uifail("Ok is faded for four good teams");
    }));
    rows.push_back(r);
  }
  // The player column from a human: the six computer levels, then human again.
  {
    row r{"the player column cycles", {}};
    // The labels in the order the clicks bring them, starting from a human in row 0. The seventh
    // click closes the circle.
    const char *const shown[] = {"Easy AI",   "Normal AI",     "Difficult AI", "Mighty AI",
                                 "Master AI", "Impossible AI", "Human"};
    for (const char *t : shown) {
      r.steps.push_back(uiclick("Choose Participants", 2000));
      r.steps.push_back(uicheck("Choose Participants", [t] {
        const participantrow &p = participants[0];
        // The row's kind tells human from computer; which computer level it is comes from the text
        // on the screen.
        const bool human = std::string(t) == "Human";
        if (human != (p.kind == PK_HUMAN) || !uihastext(t)) uifail(std::string("row 0 should show ") + t);
      }));
    }
    rows.push_back(r);
  }
  {
    // The key help page has the screen's own title: it is the box above it.
    row r{"'?' opens the key help", {uikey("Choose Participants", '?')}};
    r.steps.push_back(uicheck("Choose Participants", [] {
      char key[100], what[100];
      // The expected text is taken from the help table itself, so rewording the help does not
      // break the test. The part before the bar is the key, and its padding spaces are cut off
      // before comparing.
      splitat(keyhelpline(8, 0), "|", key, sizeof key, what, sizeof what);
      std::string k = key;
      while (!k.empty() && k.back() == ' ') k.pop_back();
      bool found = false;
      // rfind with position 0 asks whether the item begins with the key.
      for (int32_t j = 0; j <= highestitem && !found; j++) found = std::string(boxitems[j].text).rfind(k, 0) == 0;
      if (!found) uifail("key help page 8 is not shown");
    }));
    // This Esc closes the help page; the one added to each row below closes the table under it.
    r.steps.push_back(uikey("Choose Participants", SDLK_ESCAPE));
    rows.push_back(r);
  }
  for (row &r : rows) {
    r.steps.push_back(uikey("Choose Participants", SDLK_ESCAPE));
    uiscript s;
    s.name = "participants";
    s.shots = false;
    s.steps = r.steps;
    dbgreset();
    dbglevel = 1;
    // A global that outlives a row, so it is reset for each one; otherwise the team clicks of one
    // row could start from what an earlier row left.
    ngteamgame = 0;
    int32_t got = -1;
    EXPECT_EQ(uirun(s, [&] { got = chooseparticipants(1); }), "") << r.what;
    EXPECT_EQ(got, 0) << r.what;
    dbglevel = 0;
  }
}

// Era and game type are fixed first because the pictures show values that follow from them. A
// changed default there means the stored pictures no longer match.
TEST_F(Participants, StoredPicturesOfParticipantsAndSettings) {
  gameinfo.era = 1;
  setgametype(1, 2);
  for (const auto &[name, box, open] : std::vector<std::tuple<std::string, std::string, std::function<void()>>>{
           {"participants", "Choose Participants", [] { chooseparticipants(1); }},
           {"gamesettings", "Game Settings", [] { selectgametype(2); }}}) {
    uiscript s;
    s.name = name;
    // Setting SETUPSHOTS to any value, even an empty one, turns the script's shots on.
    s.shots = getenv("SETUPSHOTS") != nullptr;
    const std::string pic = storedpictures() + "/" + name + ".tga";
    s.steps = {uicheck(box,
                       [pic] {
                         const std::string why = matchpicture(lastframe, pic);
                         if (!why.empty()) uifail(why);
                       }),
               uikey(box, SDLK_ESCAPE)};
    // Gives the screen a few frames to be drawn before lastframe is compared with the stored
    // picture.
    s.steps[0].frames = 3;
    EXPECT_EQ(uirun(s, open), "") << name;
  }
}

// Each row sets a starting value, clicks, leaves with Ok and then looks at the globals, so it
// tests what the screen keeps and not just what it shows.
TEST_F(NewGameScreens, SettingsActions) {
  gameinfo.era = 1;
  struct row {
    const char *what;
    std::function<void()> before;
    std::vector<uistep> clicks;
    std::function<bool()> holds;
  };
  // The first two rows start at the ends of the money range, 300 and 50, where a further click
  // must change nothing. Three clicks on the Hall of Fame go 5, 10, 15 and back to 5. Action 40
  // opens the victory box and 9 closes it; thrones of 2 + 2 + 2 must then add up to 0.
  const std::vector<row> rows = {
      {"money at 300 stays", [] { gameinfo.richness = 300; }, {uiclick("Game Settings", 23)},
       [] { return gameinfo.richness == 300; }},
      {"money at 50 stays on a right click", [] { gameinfo.richness = 50; }, {uiclick("Game Settings", 23, 3)},
       [] { return gameinfo.richness == 50; }},
      {"Hall of Fame 5, 10, 15, 5", [] { gameinfo.hofsize = 5; },
       {uiclick("Game Settings", 19), uiclick("Game Settings", 19), uiclick("Game Settings", 19)},
       [] { return gameinfo.hofsize == 5; }},
      {"graphs: disabled, enabled, no information, disabled", [] { gameinfo.gflags = 0; },
       {uiclick("Game Settings", 18), uiclick("Game Settings", 17), uiclick("Game Settings", 16)},
       [] { return (gameinfo.gflags & (GF_NONATIONINFO | GF_SCOREGRAPHS)) == 0; }},
      {"thrones cleared for Conquer all", [] { thronecount[0] = thronecount[1] = thronecount[2] = 2; },
       {uiclick("Game Settings", 40), uiclick("Set Victory Condition", 1), uiclick("Set Victory Condition", 9)},
       [] { return gameinfo.victory == VIC_CONQUER && thronecount[0] + thronecount[1] + thronecount[2] == 0; }},
      {"provinces keep their working value", [] {},
       {uiclick("Game Settings", 40), uiclick("Set Victory Condition", 4), uiclick("Set Victory Condition", 9)},
       [] { return gameinfo.victory == VIC_PROVINCES && gameinfo.victoryvalue == 30; }},
  };
  for (const row &r : rows) {
    // Must come before the row's own preparation, since it sets the defaults and would overwrite
    // the value the row starts from.
    setgametype(1, 3);
    r.before();
    uiscript s;
    s.name = "gamesettings";
    s.shots = false;
    s.steps = r.clicks;
    s.steps.push_back(uiclick("Game Settings", 999));
    int32_t got = -1;
    EXPECT_EQ(uirun(s, [&] { got = selectgametype(2); }), "") << r.what;
    // Ok returns 1, where a cancelled setup screen returns 0.
    EXPECT_EQ(got, 1) << r.what;
    EXPECT_TRUE(r.holds()) << r.what;
  }
}

// A copy of the small map under another title and picture name.
void usermap(const std::string &file, const std::string &title, const std::string &picture) {
  std::string text = slurpfile(SHIPPED + "/small.map");
  // Replaces the first occurrence. If the shipped map no longer has that line the test fails here,
  // instead of working on a copy that still carries the old title or picture.
  auto swap = [&](const std::string &from, const std::string &to) {
    const size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, from.size(), to);
  };
  swap("#orv2title Four Shores", "#orv2title " + title);
  swap("#imagefile small.tga", "#imagefile " + picture);
  // localmappath points at this directory, so the copy is listed on Choose Map beside the shipped
  // maps.
  writefile("setupmaps/" + file, text);
}

// A map whose picture is missing is refused with the map error, and the
// player is back on Choose Map; the last map's provinces never stand in.
TEST_F(NewGameScreens, AMapWithoutItsPictureIsRefused) {
  // Only the map file is written, so the picture it names exists in neither map directory.
  usermap("lostshores.map", "Lost Shores", "lostshores.tga");
  uiscript s;
  s.name = "newgamenopicture";
  s.shots = false;
  // Four Shores is opened and left first so that a good map has been loaded before the broken one.
  // Without it there would be no earlier provinces that could wrongly stand in.
  s.steps = {uiclicktext("Choose Map", "Four Shores"), uikey("Four Shores", SDLK_ESCAPE),
             uiclicktext("Choose Map", "Lost Shores"), uikey("Can't find map image: lostshores.tga", SDLK_RETURN),
             uikey("Choose Map", SDLK_ESCAPE)};
  int32_t made = -1;
  char out[100] = "x";
  const auto before = filetree("setupsaves");
  EXPECT_EQ(uirun(s, [&] { made = cng(nullptr, 0, out); }), "");
  EXPECT_EQ(made, 0);
  EXPECT_TRUE(filetree("setupsaves") == before);
}

TEST_F(NewGameScreens, DeleteMap) {
  // The bytes of a real picture, so that the user maps below can be opened like any other.
  const std::string shippedpic = slurpfile(SHIPPED + "/small.tga");
  struct row {
    // offered says whether the information box has "Delete map"; gone and kept are files to look
    // for on disk after the run.
    const char *what;
    const char *title;
    bool offered;
    std::vector<std::string> gone, kept;
  };
  // A picture goes with its map unless something else needs it: mine.tga is deleted, small.tga
  // stays because it is shipped, and shared.tga stays because sharedb.map still names it.
  const std::vector<row> rows = {
      {"a user map", "Mine", true, {"setupmaps/mine.map", "setupmaps/mine.tga"}, {"setupmaps/theirs.map"}},
      {"a shipped map", "Four Shores", false, {}, {SHIPPED + "/small.map", SHIPPED + "/small.tga"}},
      {"a user map naming a shipped picture", "Theirs", true, {"setupmaps/theirs.map"}, {SHIPPED + "/small.tga"}},
      {"a picture another map names", "Shared A", true, {"setupmaps/shareda.map"},
       {"setupmaps/shared.tga", "setupmaps/sharedb.map"}},
  };
  for (const row &r : rows) {
    // The row before may have deleted files, so the same four maps and two pictures are laid out
    // again for each row.
    for (auto &[path, bytes] : filetree("setupmaps")) remove(("setupmaps/" + path).c_str());
    usermap("mine.map", "Mine", "mine.tga");
    writefile("setupmaps/mine.tga", shippedpic);
    usermap("theirs.map", "Theirs", "small.tga");
    usermap("shareda.map", "Shared A", "shared.tga");
    usermap("sharedb.map", "Shared B", "shared.tga");
    writefile("setupmaps/shared.tga", shippedpic);
    const std::string title = r.title;
    uiscript s;
    s.name = "deletemap";
    s.shots = false;
    s.steps = {uiclicktext("Choose Map", title)};
    if (r.offered) {
      s.steps.push_back(uiclicktext(title, "Delete map"));
      s.steps.push_back(uiclicktext("Delete Map?", "Confirm"));
      // Confirming leads back to the map choice, which must have read the list anew.
      s.steps.push_back(uicheck("Choose Map", [title] {
        if (uihastext(title)) uifail("the deleted map is still listed");
      }));
    } else {
      s.steps.push_back(uicheck(title, [] {
        if (uihastext("Delete map")) uifail("a shipped map offers \"Delete map\"");
      }));
      // The Delete key is tried as well as the missing button. The next step expects the same
      // information box, so the key must not have opened a question or closed it.
      s.steps.push_back(uikey(title, SDLK_DELETE));
      s.steps.push_back(uikey(title, SDLK_ESCAPE));
    }
    s.steps.push_back(uikey("Choose Map", SDLK_ESCAPE));
    EXPECT_EQ(uirun(s,
                    [] {
                      char name[MAPNAMELEN], pic[MAPTEXTLEN];
                      // Plays the choice and the information box in turn, as the player meets
                      // them, until Esc on Choose Map makes choosemap return something other than
                      // 1.
                      while (choosemap(1, name, pic) == 1) {
                        // The provinces of the map opened before are cleared first, so the box
                        // describes the map just chosen.
                        clearlands();
                        FindCapitals("", pic);
                        mapinfobox();
                      }
                    }),
              "")
        << r.what;
    for (const std::string &p : r.gone) EXPECT_FALSE(exists(p)) << r.what << ": " << p;
    for (const std::string &p : r.kept) EXPECT_TRUE(exists(p)) << r.what << ": " << p;
  }
}

}  // namespace

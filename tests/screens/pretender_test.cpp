// The pretender screens under a script: the design flow from the nation
// chooser to the saved god file, the saved-god browser in both modes, and
// the nation, summary and era choosers.
#include <SDL.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <cstring>
#include <string>
#include <vector>

#include "ai/pretender.h"
#include "frontend/gamesettings.h"
#include "frontend/pretender.h"
#include "foundation/files.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "frontend/screens/design.h"
#include "frontend/screens/frontmenus.h"
#include "frontend/screens/nationscreens.h"
#include "game/files_pretender.h"
#include "game/passwords.h"
#include "game/commanders.h"
#include "game/records_com.h"
#include "game/rules_abilities.h"
#include "gamedata/monsters.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "startup/spritelabels.h"
#include "startup/titlemenu.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/display/uiscript.h"

namespace {

// Scripts the god design, load, browse, nation and era screens, and checks their return values,
// the files they leave and the global game records. The fixture starts from a cleared game and an
// emptied set of god files, so the first save gets number 0. While a design is open,
// kingdom[NATION].god leads to the commander being edited, and checks read that record between
// clicks. Saved gods are either read back into free slots with readgod or prepared in advance by
// savegods. Most tests run a table of cases, each with its own script and expected answer.
constexpr int32_t NATION = 5;  // the first nation of the early ages
// Used as a printf format with the save number. It has to agree with the name snl gives this
// nation's files, and savegods and the clean-up lines spell out number 60 by hand, so they change
// together with it.
const char *const GODFILE = "saves/newlords/early_aurelon_%d.2h";

std::string godfile(int32_t i) {
  char b[100];
  snprintf(b, sizeof b, GODFILE, i);
  return b;
}

// Binary mode keeps the bytes exact for comparing and searching. A file that cannot be opened
// reads as an empty string, so existence is tested separately.
std::string readfile(const std::string &p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

bool exists(const std::string &p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0;
}

class Pretender : public ScreenTest {
 protected:
  // The era window is hooked in because the design flow starts by choosing an era. Each kingdom is
  // made its own team leader, so none begins under another, and leftover gods 0 to 3 are removed
  // because a save takes the first free number.
  void SetUp() override {
    ScreenTest::SetUp();
    spritelabels();
    selecterascreen = selecterawindow;
    cleargame(1);
    for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].teamleader = static_cast<int16_t>(k);
    mystrcpy(savepath, "saves", PATHSIZE);
    mkdir("saves", 0755);
    mkdir("saves/newlords", 0755);
    for (int32_t i = 0; i < 4; i++) remove(godfile(i).c_str());
  }
  // Reads saved god i into fresh slots; its password into pw.
  static int32_t readgod(int32_t i, char *pw, orvanesrec *sway) {
    // The slots just past the highest used ones are free, so loading overwrites nothing. The
    // result is the commander's index, or -1 when lnl does not report 1; sway may be null when the
    // caller has no use for it.
    const int32_t c = highestcom + 1, u = highestunit + 1;
    int32_t type = -1;
    return lnl("newlords", NATION, c, u, pw, i, &type, sway) == 1 ? c : -1;
  }
};

// Worked out from the records at the moment of the call, so it must be called inside a step's
// check, after the click whose effect it should show.
std::string points() {
  char b[60];
  snprintf(b, sizeof b, "Design points: %d", 500 - gdp(NATION, 0));
  return b;
}

// Looked up anew on each call, because choosing another form or loading a god can put a different
// commander in this place; do not keep the reference across such a step.
comrec &god() { return com[kingdom[NATION].god]; }

// Walks the whole path from the tools menu to a saved file: change the god, have an overspent
// design refused, set a password and name, then load the file and compare. Steps capture the local
// variables by reference, so these must live until uirun returns.
TEST_F(Pretender, PretenderDesign) {
  const std::string design = "The God of Aurelon";
  int32_t basefire = -1, baseorv = -1;
  std::vector<uistep> st = {
      uiclicktext("Game Tools", "Create a Pretender God"),
      uikey("Select Era", 'e'),
      uiclick("Select Nation", 100 + NATION),
      uiclicktext("Aurelon, Circle of the Four", "Ok"),
      uicheck(design,
              [&] {
                // The starting levels depend on the god that was drawn, so they are noted here and
                // later expectations are relative to them.
                basefire = god().paths[0], baseorv = god().orvanestr;
                if (!uihastext(points())) uifail("points at the start: " + points());
              }),
  };
  // Each click, then what the god holds after it.
  struct click {
    const char *what;
    int32_t action, button;
    std::function<bool()> holds;
  };
  const std::vector<click> clicks = {
      {"fire +1", 200, 1, [&] { return god().paths[0] == basefire + 1; }},
      {"fire +1 again", 200, 1, [&] { return god().paths[0] == basefire + 2; }},
      {"fire back", 200, 3, [&] { return god().paths[0] == basefire + 1; }},
      {"fire back to its own level", 200, 3, [&] { return god().paths[0] == basefire; }},
      {"fire below its own level", 200, 3, [&] { return god().paths[0] == basefire; }},
      {"strength +1", 1, 1, [&] { return god().orvanestr == baseorv + 1; }},
      {"turmoil toward order", 20, 1, [&] { return orvanes[NATION].godscales[0] == -1; }},
      {"dormant", 101, 1, [&] { return orvanes[NATION].godstate == GOD_DORMANT; }},
  };
  for (const click &c : clicks) {
    st.push_back(uiclick(design, c.action, c.button));
    // Capturing the row by reference works because clicks is never changed and outlives the run.
    st.push_back(uicheck(design, [&c] {
      if (!c.holds()) uifail(std::string(c.what) + ": the god did not change so");
      if (!uihastext(points())) uifail(std::string(c.what) + ": not shown: " + points());
    }));
  }
  // Too many paths: Ok is refused, then the paths go back.
  uint8_t kept[8];
  // Setting all eight paths to 10 by hand overspends at once, without dozens of clicks. The
  // commander and the kingdom hold the same levels, so both are written here and both are put back
  // before the next Ok.
  st.push_back(uicheck(design, [&] {
    for (int32_t p = 0; p < 8; p++) kept[p] = god().paths[p], god().paths[p] = kingdom[NATION].godpaths[p] = 10;
  }));
  st.push_back(uiclick(design, 5));
  st.push_back(uikey("You cannot have a negative amount of points left", SDLK_RETURN));
  st.push_back(uicheck(design, [&] {
    for (int32_t p = 0; p < 8; p++) god().paths[p] = kingdom[NATION].godpaths[p] = kept[p];
  }));
  st.push_back(uiclick(design, 7));
  st.push_back(uitype("Enter password", "pw"));
  st.push_back(uikey("Enter password", SDLK_RETURN));
  st.push_back(uicheck(design, [] {
    if (!uihastext("Password: **")) uifail("two stars not shown");
  }));
  st.push_back(uiclick(design, 5));
  // The name box opens with a suggested name, which has to be erased completely or the typed text
  // would be added to it.
  for (int32_t i = 0; i < 36; i++) st.push_back(uikey("Enter the name of your God", SDLK_BACKSPACE));
  // The percent sign must not reach the stored name: a space takes its place, as the message and
  // the loaded god both show.
  st.push_back(uitype("Enter the name of your God", "Zed%x"));
  st.push_back(uikey("Enter the name of your God", SDLK_RETURN));
  st.push_back(uikey("All praise Zed x", SDLK_RETURN));
  st.push_back(uikey("Game Tools", SDLK_ESCAPE));
  uiscript s;
  s.name = "pretenderdesign";
  s.shots = false;
  s.gap = 1;
  s.steps = st;
  animback = 0;
  ASSERT_EQ(uirun(s, [] { gametoolsmenu(); }), "");
  ASSERT_TRUE(exists(godfile(0)));
  // A negative unr marks a free commander slot.
  for (int32_t i = 0; i <= highestcom; i++) EXPECT_LT(com[i].unr, 0) << "the designed god is cleared again";

  char pw[PASSWORDLEN] = {};
  orvanesrec sway{};
  const int32_t c = readgod(0, pw, &sway);
  ASSERT_GE(c, 0);
  EXPECT_STREQ(com[c].name, "Zed x");
  // Fire was raised twice and lowered back, so the file must hold the starting level, while the
  // strength keeps its single point.
  EXPECT_EQ(com[c].paths[0], basefire);
  EXPECT_EQ(com[c].orvanestr, baseorv + 1);
  EXPECT_EQ(sway.godstate, GOD_DORMANT);
  EXPECT_EQ(sway.godscales[0], -1);
  EXPECT_TRUE(ispasswordhash(pw));
  EXPECT_TRUE(checkpassword("pw", pw));
  EXPECT_FALSE(checkpassword("", pw));
  // The typed text is nowhere in the file but for what its salted hash may
  // hold by chance.
  std::string bytes = readfile(godfile(0));
  for (size_t at; (at = bytes.find(pw)) != std::string::npos;) bytes.erase(at, strlen(pw));
  EXPECT_EQ(bytes.find("pw"), std::string::npos);

  // The next free index: 1, then after deleting 0 the gap.
  snl("newlords", NATION, 0, c, "", 0);
  EXPECT_TRUE(exists(godfile(1)));
  remove(godfile(0).c_str());
  snl("newlords", NATION, 0, c, "", 0);
  EXPECT_TRUE(exists(godfile(0)));
  EXPECT_FALSE(exists(godfile(2)));
}

// Opens the design with 2 as the last argument, the disciple form, which has 450 points to spend
// instead of 500 and hides the orvane choices. A name of blanks alone must fall back to the
// suggested one.
TEST_F(Pretender, DiscipleDesignAndBlankName) {
  const std::string design = "The God of Aurelon";
  uiscript s;
  s.name = "discipledesign";
  s.shots = false;
  s.gap = 1;
  s.steps = {uiclick("Select Nation", 100 + NATION), uiclicktext("Aurelon, Circle of the Four", "Ok"),
             uicheck(design,
                     [] {
                       if (uihastext("Orvane") || uihastext("Imprisonment") || uihastext("Dormant (gain 150 points)"))
                         uifail("a disciple shows the orvane or the imprisonment");
                       for (const char *t : {"Bless effects: "})
                         if (uihastext(t)) uifail("a disciple shows its bless effects");
                       char b[60];
                       snprintf(b, sizeof b, "Design points: %d", 450 - gdp(NATION, 2));
                       if (!uihastext(b)) uifail(std::string("not shown: ") + b);
                     }),
             uiclick(design, 5)};
  std::string previous;
  // The suggested name is noted while its box is open and still untouched, to be compared with the
  // name in the file.
  s.steps.push_back(uicheck("Enter the name of your God", [&] { previous = god().name; }));
  for (int32_t i = 0; i < 36; i++) s.steps.push_back(uikey("Enter the name of your God", SDLK_BACKSPACE));
  s.steps.push_back(uitype("Enter the name of your God", "   "));
  s.steps.push_back(uikey("Enter the name of your God", SDLK_RETURN));
  s.steps.push_back(uikey("", SDLK_RETURN));
  int32_t r = -9;
  ASSERT_EQ(uirun(s, [&] { r = dg(-1, 1, 1, "unknown", 2); }), "");
  EXPECT_EQ(r, 1);
  char pw[PASSWORDLEN] = {};
  const int32_t c = readgod(0, pw, nullptr);
  ASSERT_GE(c, 0);
  EXPECT_EQ(std::string(com[c].name), previous);
  EXPECT_STREQ(pw, "");
}

// The monster type of the name, -1 when there is none.
int32_t typenamed(const char *name) {
  // The search starts at row 1 and the first match wins, so a found type is always positive, which
  // seedforgod relies on.
  for (int32_t m = 1; m <= highestmon; m++)
    if (strcmp(mondata[m].name, name) == 0) return m;
  return -1;
}

// A seed whose first god drawn for the nation is the named type. The draw
// runs over the whole monster table: with rows added the seed changes, the
// chassis of the stored picture does not.
uint32_t seedforgod(const char *name) {
  const int32_t m = typenamed(name);
  // An unknown name makes m -1, so the loop does not run and 0 is returned, as when no seed below
  // 100000 fits. The draw that confirms a seed has already moved the generator on, so the caller
  // must seed again with the result.
  for (uint32_t seed = 1; m > 0 && seed < 100000; seed++) {
    seedrandom(seed);
    if (randomgodtype(NATION, 0) == m) return seed;
  }
  return 0;
}

// Saved gods of the first nation: 0 "Locked One" with the password "pw",
// 1 "Open One" without, and "Far One" beyond a gap of 58 missing numbers.
void savegods() {
  // Needs numbers 0 to 2 to be free, since snl picks the number itself and the names are matched
  // to files by the order of saving.
  const char *names[3] = {"Locked One", "Open One", "Far One"};
  char hashed[PASSWORDLEN];
  hashpassword("pw", hashed, sizeof hashed);
  for (int32_t i = 0; i < 3; i++) {
    const int32_t c = cgu(NATION, typenamed("Colossus of Bronze"), nullptr);
    mystrcpy(com[c].name, names[i], COMNAMELEN);
    snl("newlords", NATION, 0, c, i == 0 ? hashed : "", 0);
    // The unit goes first, because its index is read from the commander that the next line clears.
    clearunit(com[c].unr);
    clearcom(c);
  }
  // Brings the records back to the empty state, so callers can expect -1 again after a screen has
  // loaded and dropped gods.
  highestcom = highestunit = -1;
  // Number 2 becomes 60, leaving 2 to 59 unused; the browser's list is expected to end before it.
  rename(godfile(2).c_str(), "saves/newlords/early_aurelon_60.2h");
}

// Covers the browser for viewing and for choosing. The answer is the number of the chosen god or
// -1, row i is clicked as action 1000 + i, and 5001 deletes row 1. Only god 0 asks for a password,
// so the wrong, right and cancelled entries all click row 1000.
TEST_F(Pretender, ViewPretenders) {
  const std::string view = "View Pretenders", pick = "Load Pretender God";
  const uistep listed = uicheck("", [] {
    if (!uihastext("Locked One") || !uihastext("Open One")) uifail("a saved god is not listed");
    if (uihastext("Far One")) uifail("a god beyond the gap is listed");
  });
  struct {
    const char *what;
    int32_t select;
    std::vector<uistep> steps;
    int32_t answer;
    bool deleted;
  } cases[] = {
      {"view: wrong password",
       0,
       {uiclick(view, 1000), uitype("Enter Password", "xx"), uikey("Enter Password", SDLK_RETURN),
        uikey("Wrong password", SDLK_RETURN), uikey(view, SDLK_ESCAPE)},
       -1,
       false},
      {"view: Cancel shows nothing",
       0,
       {uiclick(view, 1000), uiclick("Enter Password", 2),
        uicheck(view, [] { if (uiboxup("Wrong password")) uifail("a message after Cancel"); }),
        uikey(view, SDLK_ESCAPE)},
       -1,
       false},
      {"view: <del>", 0, {uiclick(view, 5001), uikey(view, SDLK_ESCAPE)}, -1, true},
      {"select: open god", 1, {uiclick(pick, 1001)}, 1, false},
      {"select: right password",
       1,
       {uiclick(pick, 1000), uitype("Enter Password", "pw"), uikey("Enter Password", SDLK_RETURN)},
       0,
       false},
      {"select: wrong password",
       1,
       {uiclick(pick, 1000), uitype("Enter Password", "xx"), uikey("Enter Password", SDLK_RETURN),
        uikey("Wrong password", SDLK_RETURN), uikey(pick, SDLK_ESCAPE)},
       -1,
       false},
      {"select: Cancel", 1, {uiclick(pick, 1000), uiclick("Enter Password", 2), uikey(pick, SDLK_ESCAPE)}, -1, false},
      {"select: a right click views",
       1,
       {uiclick(pick, 1001, 3), uikey("Open One the Colossus of Bronze", SDLK_ESCAPE), uikey(pick, SDLK_ESCAPE)},
       -1,
       false},
  };
  for (auto &c : cases) {
    // Made afresh for each case, since one of them deletes a god; the removals at the end of the
    // loop free the numbers for the next round.
    savegods();
    uiscript s;
    s.name = "viewpretenders";
    s.shots = false;
    s.steps = c.steps;
    s.steps.insert(s.steps.begin(), listed);
    char name[50] = {};
    int32_t r = -9;
    EXPECT_EQ(uirun(s, [&] {
      // Choosing passes a nation and a buffer that receives the god's name; viewing passes -1 for
      // both numbers and no buffer.
      r = c.select ? browsepretenders("Load Pretender God", NATION, -1, name, 1)
                   : browsepretenders("View Pretenders", -1, -1, nullptr, 0);
    }),
              "")
        << c.what;
    EXPECT_EQ(r, c.answer) << c.what;
    if (c.answer == 1) {
      EXPECT_STREQ(name, "Open One");
    }
    EXPECT_EQ(exists(godfile(1)), !c.deleted) << c.what;
    EXPECT_EQ(highestcom, -1) << c.what << ": the game state is as before";
    for (int32_t i = 0; i < 2; i++) remove(godfile(i).c_str());
    remove("saves/newlords/early_aurelon_60.2h");
  }
}

// Loads a saved god from within the design screen, once into a game directory that can be made and
// once where it cannot. Success ends the design with 2 and no commander; failure returns to the
// design in progress, which must be intact and can still be accepted with 1.
TEST_F(Pretender, LoadIntoAGame) {
  const std::string design = "The God of Aurelon";
  struct {
    const char *what;
    bool blocked;  // the game directory cannot be made: the copy fails
    int32_t answer;
  } cases[] = {{"loaded", false, 2}, {"Load failed", true, 1}};
  for (auto &c : cases) {
    savegods();
    // The order clears either leftover: the copied god must go before rmdir can take the
    // directory, and the last call removes a plain file of that name from a blocked case.
    remove("saves/g1/early_aurelon.2h");
    rmdir("saves/g1");
    remove("saves/g1");
    // A plain file with the directory's name keeps the directory from being created.
    if (c.blocked) writefile("saves/g1", "in the way");
    int32_t chassis = -1;
    uiscript s;
    s.name = "loadgod";
    s.shots = false;
    s.steps = {uicheck(design, [&] { chassis = unit[god().unr].mnr; }), uiclick(design, 10),
               uiclick("Load Pretender God", 1000), uitype("Enter Password", "pw"),
               uikey("Enter Password", SDLK_RETURN)};
    if (c.blocked) {
      s.steps.push_back(uikey("Load failed", SDLK_RETURN));
      s.steps.push_back(uicheck(design, [&] {
        if (unit[god().unr].mnr != chassis) uifail("the designed god changed");
      }));
      s.steps.push_back(uikey(design, SDLK_RETURN));
    }
    char pw[PASSWORDLEN];
    int32_t out = -9, r = -9;
    EXPECT_EQ(uirun(s, [&] { r = designpretender(NATION, 1, 0, pw, "g1", &out, 0); }), "") << c.what;
    EXPECT_EQ(r, c.answer) << c.what;
    EXPECT_EQ(exists("saves/g1/early_aurelon.2h"), !c.blocked) << c.what;
    if (c.blocked) {
      EXPECT_GE(out, 0) << c.what;
    } else {
      EXPECT_EQ(out, -1) << c.what;
      // The load is a plain copy, so the file in the game must match the saved god byte for byte,
      // its password hash included.
      EXPECT_EQ(readfile("saves/g1/early_aurelon.2h"), readfile(godfile(0))) << c.what;
    }
    remove("saves/g1");
    for (int32_t i = 0; i < 2; i++) remove(godfile(i).c_str());
    remove("saves/newlords/early_aurelon_60.2h");
  }
}

// The first chassis that "Select Physical Form" lists for the nation.
int32_t firstform() {
  // The lowest key comes first: starting orvane from high to low, then class, then size from large
  // to small. Rank 3, class 2, size 4 gives 100 + 20 + 2 = 122, while rank 4 with the same class
  // and size gives 22 and wins. Ranks outside 1 to 4 are clamped, and on a tie the earlier row
  // stays.
  int32_t best = -1, bestkey = 1 << 30;
  for (int32_t m = 0; m < MONROWS && mondata[m].spr != -1; m++) {
    if (!godallowed(NATION, m, 0)) continue;
    int32_t rank = getmonfx(m, MA_STARTORV);
    rank = rank < 1 ? 1 : rank > 4 ? 4 : rank;
    const int32_t key = (4 - rank) * 100 + getmonfx(m, MA_GODCLASS) * 10 + (6 - mondata[m].size);
    if (key < bestkey) bestkey = key, best = m;
  }
  return best;
}

// Leaving the form list with Esc must keep the same god, and choosing a form must start again from
// that form's own paths. The first listed form is used, so the click needs no scrolling.
TEST_F(Pretender, PhysicalFormResetsThePaths) {
  const std::string design = "The God of Aurelon", forms = "Select Physical Form";
  const int32_t m = firstform();
  ASSERT_GE(m, 0);
  int32_t before = -1, fire = -1;
  uiscript s;
  s.name = "physicalform";
  s.shots = false;
  s.steps = {uicheck(design, [&] { before = kingdom[NATION].god; }),
             uiclick(design, 9),
             uikey(forms, SDLK_ESCAPE),
             uicheck(design,
                     [&] {
                       if (kingdom[NATION].god != before) uifail("Cancel changed the god");
                     }),
             uiclick(design, 200),
             uiclick(design, 9),
             uiclick(forms, 1000 + m),
             uicheck(design,
                     [&] {
                       const comrec &c = god();
                       const int32_t t = unit[c.unr].mnr;
                       // A form may appear as its other shape instead, so either type counts as
                       // the chosen one.
                       if (t != m && t != getmonfx(m, MA_OTHERSHAPE)) uifail("the chosen chassis is not the god");
                       if (c.paths[0] != kingdom[NATION].godpaths[0]) uifail("the kingdom's paths do not follow");
                       // One fire point was added before the form changed. Had it been carried
                       // over, the right click that follows would take it away and the next check
                       // would see a lower level than this.
                       fire = c.paths[0];
                     }),
             // The new chassis' own level is the lower bound again.
             uiclick(design, 200, 3),
             uicheck(design,
                     [&] {
                       if (god().paths[0] != fire) uifail("fire fell below the new chassis' own level");
                     }),
             uikey(design, SDLK_ESCAPE)};
  char pw[PASSWORDLEN];
  int32_t out;
  EXPECT_EQ(uirun(s, [&] { designpretender(NATION, 1, 1, pw, "unknown", &out, 0); }), "");
}

TEST_F(Pretender, DesignScreenPicture) {
  const uint32_t seed = seedforgod("Colossus of Bronze");
  ASSERT_GT(seed, 0u);
  // Seeding again is needed because the search used up the draw; now the screen's first draw gives
  // the expected god and the picture can match.
  seedrandom(seed);
  uiscript s;
  s.name = "designpicture";
  s.steps = {uicheck("The God of Aurelon",
                     [] {
                       const std::string why = matchpicture(lastframe, storedpictures() + "/design.tga");
                       if (!why.empty()) uifail(why);
                     }),
             // The forms to choose from, each its own picture.
             uiclick("The God of Aurelon", 9),
             uicheck("Select Physical Form",
                     [] {
                       const std::string why = matchpicture(lastframe, storedpictures() + "/physicalform.tga");
                       if (!why.empty()) uifail(why);
                     }),
             uikey("Select Physical Form", SDLK_ESCAPE),
             uikey("The God of Aurelon", SDLK_ESCAPE)};
  char pw[PASSWORDLEN];
  int32_t out;
  EXPECT_EQ(uirun(s, [&] { designpretender(NATION, 1, 1, pw, "unknown", &out, 0); }), "");
}

TEST_F(Pretender, NationChooser) {
  // Mode 6 lists the human kingdoms: a short list that leaves the extra rows in view.
  kingdom[NATION].controller = kingdom[7].controller = CTRL_HUMAN;
  kingdom[6].controller = CTRL_AI;
  const std::string box = "Select Nation";
  // An ordinary row is clicked as 100 plus the nation, so 107 answers 7; the extra rows answer
  // with their CN_ codes.
  struct {
    const char *what;
    int32_t mode;
    std::vector<uistep> steps;
    int32_t answer;
  } cases[] = {
      {"a nation of the era", 1, {uiclick(box, 100 + NATION)}, NATION},
      {"Cancel", 1, {uikey(box, SDLK_ESCAPE)}, CN_CANCEL},
      {"a human kingdom", 6, {uiclick(box, 107)}, 7},
      {"<Random>", 6, {uiclicktext(box, "<Random>")}, CN_RANDOM},
      {"<Random land nation>", 6, {uiclicktext(box, "<Random land nation>")}, CN_RANDOMLAND},
      {"<Random water nation>", 6, {uiclicktext(box, "<Random water nation>")}, CN_RANDOMWATER},
      {"<None>", 6, {uiclicktext(box, "<None>")}, CN_NONE},
  };
  for (auto &c : cases) {
    uiscript s;
    s.name = "choosenation";
    s.shots = false;
    s.steps = c.steps;
    // Put in front of every case, in both modes, which is why NATION must also be a human kingdom:
    // otherwise mode 6 would not list it.
    s.steps.insert(s.steps.begin(), uicheck(box, [] {
      if (!uihastext("Aurelon, Circle of the Four")) uifail("the first nation is not listed");
      if (uihastext("Morvath, Dusk Empire")) uifail("the excluded nation is listed");
      if (uihastext("Morvath, Empire of Graves")) uifail("a nation of another era is listed");
    }));
    int32_t r = -9;
    EXPECT_EQ(uirun(s, [&] { r = choosenation(c.mode, 1, 0, 6, 0, 1); }), "") << c.what;
    EXPECT_EQ(r, c.answer) << c.what;
  }
}

TEST_F(Pretender, SummaryAndEra) {
  // The functions are called only inside uirun, so each window opens with its script already in
  // place.
  struct {
    const char *what;
    std::function<int32_t()> screen;
    uistep step;
    int32_t answer;
  } cases[] = {
      {"summary Ok", [] { return nationsummary(NATION, 0, 1); }, uikey("Aurelon, Circle of the Four", SDLK_RETURN), 1},
      {"summary R", [] { return nationsummary(NATION, 0, 1); }, uikey("Aurelon, Circle of the Four", 'R'), 2},
      {"summary Cancel", [] { return nationsummary(NATION, 0, 1); }, uikey("Aurelon, Circle of the Four", SDLK_ESCAPE),
       0},
      {"era e", [] { return selecterawindow(1); }, uikey("Select Era", 'e'), 1},
      {"era m", [] { return selecterawindow(1); }, uikey("Select Era", 'm'), 2},
      {"era l", [] { return selecterawindow(1); }, uikey("Select Era", 'l'), 3},
      {"era Cancel", [] { return selecterawindow(1); }, uikey("Select Era", SDLK_ESCAPE), 0},
  };
  for (auto &c : cases) {
    uiscript s;
    s.name = "summaryera";
    s.shots = false;
    s.steps = {c.step};
    int32_t r = -9;
    EXPECT_EQ(uirun(s, [&] { r = c.screen(); }), "") << c.what;
    EXPECT_EQ(r, c.answer) << c.what;
  }
  // With the check, an era of fewer than two playable nations cannot be picked.
  std::vector<int32_t> late;
  for (int32_t n = 0; n < NATIONROWS; n++)
    if (nationdata[n].era == 3) late.push_back(n);
  // Only the first nation of era 3 stays in it, one short of the two required. The refused key
  // leaves the window open, so the script needs a second step to close it, with answer 0.
  for (size_t i = 1; i < late.size(); i++) nationdata[late[i]].era = 0;
  uiscript few;
  few.name = "fewnations";
  few.shots = false;
  few.steps = {uikey("Select Era", 'l'), uikey("Select Era", SDLK_ESCAPE)};
  int32_t era = -9;
  EXPECT_EQ(uirun(few, [&] { era = selecterawindow(1); }), "");
  EXPECT_EQ(era, 0);
  few.steps = {uikey("Select Era", 'l')};
  EXPECT_EQ(uirun(few, [&] { era = selecterawindow(0); }), "");
  EXPECT_EQ(era, 3) << "without the check every era is open";
  // The nation table is shared by the whole program, so it is put back for the tests that follow.
  // The checks above are EXPECT and not ASSERT, so a failure still gets here.
  for (size_t i = 1; i < late.size(); i++) nationdata[late[i]].era = 3;

  // The shown texts are the shipped descriptions.
  uiscript s;
  s.name = "summarytext";
  s.shots = false;
  s.steps = {uicheck("Aurelon, Circle of the Four",
                     [] {
                       if (uihastext("no description available")) uifail("a description is missing");
                     }),
             uikey("Aurelon, Circle of the Four", SDLK_RETURN)};
  EXPECT_EQ(uirun(s, [] { nationsummary(NATION, 0, 0); }), "");
}

}  // namespace

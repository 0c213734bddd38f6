// Personal names by name list, the display texts with their rotating
// buffers, ruler titles.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "gamedata/names.h"
#include "gamedata/nations.h"
#include "gamedata/uniquenames.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace {

// Checks how a unit type gets a personal name and how names are put into display texts. randomname
// picks a list from the type's number, name, flags, size, attributes and the nations that recruit
// it, draws an entry, and returns the list's number. The fixture gives each list one telltale
// name, so text and number can be checked against each other. Name lists, nation rows and unique
// names are global tables, which is why the fixture saves and restores some and refills others.
// The last tests cover the shared text buffers, ruler titles and the removal of percent signs.
enum { T = 6990, SHAPE = 6991 };

// Every list holds one name that tells which list it is.
class Names : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(2);
    // Static because the name lists keep pointers to these texts, which must stay valid after
    // SetUp returns.
    static char texts[NAMELISTS][16];
    for (int32_t l = 0; l < NAMELISTS; l++) {
      snprintf(texts[l], sizeof texts[l], "Name%d", l);
      namelist[l][0] = texts[l];
      // The word "end" closes a list. Tests that write longer lists need no cleanup: this puts the
      // mark back at position 1, and entries behind it are not reached.
      namelist[l][1] = "end";
    }
    // A fixed seed makes the draws the same in each run.
    seedrandom(77);
    memcpy(savednations, nationdata, sizeof nationdata);
    memcpy(savedunique, uniquenames, sizeof uniquenames);
  }
  void TearDown() override {
    memcpy(nationdata, savednations, sizeof nationdata);
    memcpy(uniquenames, savedunique, sizeof uniquenames);
    // The mod names are not saved like the other two tables, so the one entry a test may have set
    // is emptied by hand.
    fixednames[T][0] = 0;
  }
  static inline nationrow savednations[NATIONROWS];
  static inline uniquenamerow savedunique[UNIQUENAMEROWS];
  static void type(const char *name, uint64_t flags, fxlist fx = {}) {
    maketype(T, name, 10);
    mondata[T].flags = flags;
    for (auto &f : fx) addtypefx(T, (uint16_t)f.first, f.second);
  }
  // Besides returning the number, this checks that the drawn text really came from the list with
  // that number.
  static int32_t list(int32_t shapes = 1) {
    char out[RNAMELEN];
    int32_t n = randomname(T, out, shapes);
    EXPECT_EQ(std::string(out), "Name" + std::to_string(n));
    return n;
  }
};

struct listcase {
  const char *name;
  uint64_t flags;
  int16_t size;
  // An fx of 0 means that the case has no attribute.
  int32_t fx, fxval;
  int32_t list;
};

TEST_F(Names, ListByFlagsNameAndAttributes) {
  // The order of the rules shows where two of them meet. Size 4 gives list 15 even with cold
  // resistance. "Dragon" counts as a whole name, so "Dragon Kin" gets list 0. Attribute 251 names
  // the list directly as its value less 100: 105 gives list 5, in spite of the flags and the size.
  const listcase cases[] = {
      {"Plain", 0, 2, 0, 0, 0},
      {"Frost", MF_COLDRES, 2, 0, 0, 11},
      {"Frost", MF_COLDRES | MF_FEMALE, 2, 0, 0, 12},
      {"Giant", 0, 4, 0, 0, 15},
      {"Frost Giant", MF_COLDRES, 4, 0, 0, 15},
      {"Heat", MF_HEATAURA | MF_HEAL, 2, 0, 0, 1},
      {"Lizard", MF_COLDBLOOD | MF_ANIMAL, 2, 0, 0, 13},
      {"Lizard", MF_COLDBLOOD | MF_FEMALE, 2, 0, 0, 20},
      {"Hill Barbarian", 0, 2, 0, 0, 31},
      {"Ronin", 0, 2, 0, 0, 34},
      {"Ronin", MF_FEMALE, 2, 0, 0, 33},
      {"Dragon", 0, 2, 0, 0, 15},
      {"Dragon Kin", 0, 2, 0, 0, 0},
      {"Fire Elemental", MF_UNDEAD, 2, 0, 0, 5},
      {"Pit Fiend", MF_DEMON, 2, 0, 0, 40},
      {"Pit Fiend", MF_DEMON | MF_FEMALE, 2, 0, 0, 50},
      {"Walker", 0, 2, 277, 1, 17},
      {"Realmborn", MF_DEMON, 2, 426, 4, 21},
      {"Realmborn", 0, 2, 426, 10, 0},
      {"Wisp", MF_HEATAURA | MF_FEMALE, 2, 0, 0, 19},  // a list without a female twin
      {"Named", MF_UNDEAD | MF_FEMALE, 4, 251, 105, 5},
  };
  for (const listcase &c : cases) {
    type(c.name, c.flags);
    if (c.fx) addtypefx(T, (uint16_t)c.fx, c.fxval);
    // Set for each case, since they all share row T and a giant's size would otherwise decide the
    // list.
    mondata[T].size = c.size;
    EXPECT_EQ(list(), c.list) << c.name;
  }
}

TEST_F(Names, NationsThatRecruitTheTypeDecide) {
  type("Recruit", MF_FEMALE);
  // The recruit list ends at -1. Nothing else about the type points to list 12: it is female, and
  // the nation supplies the rest.
  nationdata[46].recruit[0] = T;
  nationdata[46].recruit[1] = -1;
  EXPECT_EQ(list(), 12);
  // An earlier group wins.
  nationdata[37].recruit[0] = -2;
  nationdata[37].recruit[1] = T;
  nationdata[37].recruit[2] = -1;
  mondata[T].flags = 0;
  EXPECT_EQ(list(), 2);
}

TEST_F(Names, TypeNumbersWithListsOfTheirOwn) {
  struct {
    int32_t mnr, list;
  } cases[] = {{204, 12}, {1188, 36}, {1330, 30}, {1331, 29}, {1320, 29}, {1105, 6}, {0, 6}, {1172, 35}};
  for (auto &c : cases) {
    maketype(c.mnr, "Someone", 10);
    // List 35 is checked for a female 1172, so this type number does not decide alone in the test.
    if (c.mnr == 1172) mondata[c.mnr].flags = MF_FEMALE;
    char out[RNAMELEN];
    EXPECT_EQ(randomname(c.mnr, out, 1), c.list) << c.mnr;
  }
  maketype(1331, "Someone", 10);
  // Type 1331 had list 29 from its number a moment ago. The attribute replaces that: 103 - 100 =
  // 3.
  addtypefx(1331, 251, 103);
  char out[RNAMELEN];
  EXPECT_EQ(randomname(1331, out, 1), 3) << "the name type attribute comes last";
}

TEST_F(Names, ShapeLendsItsList) {
  maketype(SHAPE, "Frost Form", 10);
  mondata[SHAPE].flags = MF_COLDRES;
  type("Changer", 0, {{193, SHAPE}});
  // The position in the random sequence. It must move even though the list holds a single name,
  // since skipping the draw would shift the random numbers that come after it.
  int32_t pos = randpos;
  EXPECT_EQ(list(1), 11);
  EXPECT_NE(randpos, pos);
  // With shapes set to 0 the other form is not looked at, and the type's own plain looks give list
  // 0.
  EXPECT_EQ(list(0), 0);
  // The first shape attribute that is set is the one looked at.
  type("Changer", 0, {{193, SHAPE}, {195, -1}});
  EXPECT_EQ(list(1), 0);
}

TEST_F(Names, DrawsAmongTheListsNames) {
  namelist[11][0] = "Ada";
  namelist[11][1] = "Bea";
  namelist[11][2] = "Cyd";
  namelist[11][3] = "end";
  type("Frost", MF_COLDRES);
  std::string seen;
  seedrandom(5);
  for (int32_t i = 0; i < 40; i++) {
    char out[RNAMELEN];
    randomname(T, out, 1);
    // Each new name is added once. Three names of three letters make 9 characters, whatever the
    // order in which they came.
    if (seen.find(out) == std::string::npos) seen += out;
  }
  EXPECT_EQ(seen.size(), 9u) << seen;
  seedrandom(5);
  // Repeats the draw by hand from the same seed. It matches only if randomname makes a single draw
  // over the number of names before the end mark, here 3.
  int32_t first = random(3);
  seedrandom(5);
  char out[RNAMELEN];
  randomname(T, out, 1);
  EXPECT_STREQ(out, namelist[11][first]);
}

TEST_F(Names, EmptyListFallsBackToTheFirstList) {
  // List 12 is now empty from the start. The result is 0 and not 12, so callers learn which list
  // the name really came from.
  namelist[12][0] = "end";
  type("Frost", MF_COLDRES | MF_FEMALE);
  char out[RNAMELEN];
  EXPECT_EQ(randomname(T, out, 1), 0);
  EXPECT_STREQ(out, "Name0");
  EXPECT_NE(readlog().find("*** Warning: randomname: no name in list 12"), std::string::npos);
  // A null pointer ends a list as well as the word does. With the first list empty too, the old
  // contents of the buffer must still be cleared.
  namelist[0][0] = nullptr;
  strcpy(out, "old");
  EXPECT_EQ(randomname(T, out, 1), 0);
  EXPECT_STREQ(out, "") << "no name at all, but no stop";
}

TEST_F(Names, FixedNamesWinAfterTheDraw) {
  type("Unique", 0);
  int32_t end = 0;
  while (uniquenames[end].mnr != UNIQUENAME_END) end++;
  uniquenames[end].mnr = T;
  mystrcpy(uniquenames[end].name, "Fixed One", NAMELEN);
  uniquenames[end + 1].mnr = UNIQUENAME_END;
  namelist[0][1] = "Other";
  namelist[0][2] = "end";
  char out[RNAMELEN];
  int32_t pos = randpos;
  randomname(T, out, 1);
  EXPECT_STREQ(out, "Fixed One");
  EXPECT_NE(randpos, pos) << "the draw is still made";
  // The unique name is still in its table here, so this shows the order: mod name first, then
  // unique name, then the drawn one.
  mystrcpy(fixednames[T], "Mod Name", NAMELEN);
  randomname(T, out, 1);
  EXPECT_STREQ(out, "Mod Name");
}

TEST_F(Names, BadNumbersStop) {
  // The value 350 would lead to list 250 by the rule of value less 100, and the name type is
  // refused as bad.
  type("Broken", 0, {{251, 350}});
  char out[RNAMELEN];
  EXPECT_EXIT(randomname(T, out, 1), testing::ExitedWithCode(1), "bad nametype");
  EXPECT_EXIT(randomname(7001, out, 1), testing::ExitedWithCode(1), "randomname: bad mtype");
  EXPECT_EXIT(randomname(-1, out, 1), testing::ExitedWithCode(1), "randomname: bad mtype");
}

TEST_F(Names, DisplayTexts) {
  maketype(T, "Wolf", 10);
  // Type numbers above this limit count as no monster. That is what makes the unit with T + 1 a
  // bad unit below.
  highestmon = T;
  int32_t c = placecom(T, 5, 1);
  mystrcpy(com[c].name, "Grey", COMNAMELEN);
  int32_t u = placeunit(T, 5, 1);
  int32_t bad = placeunit(T, 5, 1);
  setunitmnr(bad, T + 1);
  // A unit led by a commander record shows his name before the type. The plain unit of the same
  // type next to it shows the type alone.
  EXPECT_STREQ(unitname(com[c].unr), "Grey the Wolf");
  EXPECT_STREQ(unitname(u), "Wolf");
  EXPECT_STREQ(unitname(bad), "bad unit");
  EXPECT_STREQ(unitname(-1), "no unit");
  EXPECT_STREQ(unitname(160000), "no unit");
  EXPECT_STREQ(unittypename(com[c].unr), "Wolf");
  EXPECT_STREQ(unittypename(bad), "bad unit");
  EXPECT_STREQ(comnamestr(c), "Grey the Wolf");
  EXPECT_STREQ(comnamestr(9900), "no com (9900)");
  EXPECT_STREQ(comnamestr(-1), "no com (-1)");
  EXPECT_STREQ(montypename(T, 1), "Wolf");
  // The count selects the form: 1 gives the singular, 3 and also 0 the plural, and "Wolf" becomes
  // "Wolves" and not "Wolfs".
  EXPECT_STREQ(montypename(T, 3), "Wolves");
  EXPECT_STREQ(montypename(T, 0), "Wolves");
  EXPECT_STREQ(montypename(T + 1, 1), "no monster");
  EXPECT_STREQ(montypename(-1, 1), "no monster");
}

TEST_F(Names, EightRotatingBuffers) {
  maketype(T, "Wolf", 10);
  int32_t u = placeunit(T, 5, 1);
  const char *first = unitname(u);
  // The failure text takes a buffer like a real name does. The first call and these seven fill the
  // eight buffers, and the next call is back at the first one. A caller who needs the text for
  // longer has to copy it.
  for (int32_t i = 0; i < 7; i++) EXPECT_NE(unitname(-1), first) << i;
  EXPECT_STREQ(first, "Wolf") << "valid for the next seven calls";
  const char *ninth = unitname(-1);
  EXPECT_EQ(ninth, first);
  EXPECT_STREQ(first, "no unit") << "overwritten";
}

TEST_F(Names, RulerTitle) {
  mystrcpy(kingdom[6].name, "Oros", KDMNAMELEN);
  mystrcpy(nationdata[6].name, "Vale", NAMELEN);
  mystrcpy(orvanes[6].title, "the Patient", TITLELEN);
  // The second argument puts in the part with the nation, the third the title. The word before the
  // nation depends on the team: once the kingdom has another as its team leader, "God" turns into
  // "Ruler".
  EXPECT_STREQ(rulertitle(6, 1, 1), "Oros, God of Vale, the Patient");
  EXPECT_STREQ(rulertitle(6, 0, 1), "Oros, the Patient");
  EXPECT_STREQ(rulertitle(6, 0, 0), "Oros");
  kingdom[6].teamleader = 7;
  EXPECT_STREQ(rulertitle(6, 1, 0), "Oros, Ruler of Vale");
  EXPECT_STREQ(rulertitle(200, 1, 1), "");
  EXPECT_STREQ(rulertitle(-1, 1, 1), "");
  std::string longtitle(240, 't');
  mystrcpy(orvanes[6].title, longtitle.c_str(), TITLELEN);
  // The parts together would be longer, but the finished text stops at 199 characters.
  EXPECT_EQ(strlen(rulertitle(6, 1, 1)), 199u);
}

TEST(PercentToBlank, Texts) {
  // An array and not a pointer to a literal, because the function writes into the text it is
  // given.
  char text[] = "100%";
  percent2blank(text);
  EXPECT_STREQ(text, "100 ");
  // Each sign becomes a blank of its own, so the doubled one gives two blanks and the length stays
  // at 4.
  char twice[] = "%d%%";
  percent2blank(twice);
  EXPECT_STREQ(twice, " d  ");
  // A null pointer is accepted and nothing happens.
  percent2blank(nullptr);
}

}  // namespace

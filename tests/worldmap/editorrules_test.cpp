// The map editor's rules on the records: terrain toggles and the sea rule,
// the mouse's links and border kinds, insertion and removal of a province,
// and the names a map is saved under.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/provlinks.h"
#include "game/records_land.h"
#include "tests/worldmap/landfixture.h"
#include "tests/worldmap/mapfixture.h"
#include "worldmap/mapedit.h"
#include "worldmap/mapwrite.h"
#include "worldmap/nbors.h"

namespace editorrules_test {

void setlist(int32_t p, const std::vector<int16_t> &l) {
  for (int16_t &n : landgeo[p].nbr) n = 0;
  for (size_t i = 0; i < l.size(); i++) landgeo[p].nbr[i] = l[i];
}

std::vector<int16_t> list(int32_t p) {
  std::vector<int16_t> l;
  for (int16_t n : landgeo[p].nbr)
    if (n >= 1) l.push_back(n);
    else break;
  return l;
}

bool linked(int32_t a, int32_t b) {
  for (int16_t n : list(a))
    if (n == b) return true;
  return false;
}

TEST(EditorRules, TerrainTogglesWithTheSeaRule) {
  const uint32_t wet = TER_FOREST | TER_MOUNTAIN | TER_SWAMP | TER_FRESHWATER;
  struct row {
    uint32_t before;
    int32_t action;
    uint32_t after;
  } rows[] = {
      {wet | TER_FARM, 14, TER_SEA | TER_DEEPSEA | TER_FARM},  // deep sea on land
      {TER_SEA | TER_DEEPSEA, 1, 0},                           // sea off clears both
      {TER_SEA, 5, TER_SEA},                                   // no mountain at sea
      {TER_LARGE, 3, TER_SMALL},
      {TER_SMALL, 3, 0},
      {TER_SMALL, 4, TER_LARGE},
      {0, 34, TER_START},
      {0, EDIT_THRONE, TER_THRONE},
      {TER_FOREST, 10, TER_FOREST},  // the name, no toggle
  };
  for (const row &r : rows) {
    mapgame(8);
    landgeo[6].terrain = r.before;
    EXPECT_EQ(editterrain(6, r.action), r.action != 10);
    searule(6);
    EXPECT_EQ(landgeo[6].terrain, r.after) << r.action;
  }
  landgeo[6].terrain = 0x2000 | 0x200000 | TER_FOREST;
  clearknownsites(6);
  EXPECT_EQ(landgeo[6].terrain, TER_FOREST);
}

TEST(EditorRules, MouseLinksUnlinksAndStepsBorderKinds) {
  mapgame(8);
  editorpointer e{1, 0};
  editormouse(&e, 2, EDIT_LEFT, 0, 0, 0);
  EXPECT_FALSE(linked(1, 2)) << "no link before the latch is set";
  editormouse(&e, 2, 0, 0, 0, 0);
  for (int32_t c : {2, 3, 4}) editormouse(&e, c, EDIT_LEFT, 0, 0, 0);  // a drag
  for (int32_t c : {2, 3, 4}) EXPECT_TRUE(linked(1, c) && linked(c, 1)) << c;
  editormouse(&e, 5, EDIT_LEFT, 1, 0, 0);
  EXPECT_FALSE(linked(1, 5)) << "over a box";
  editormouse(&e, 3, EDIT_LEFT, 0, 1, 0);
  editormouse(&e, 7, EDIT_LEFT, 0, 1, 0);
  EXPECT_FALSE(linked(1, 3) || linked(3, 1) || linked(1, 7)) << "a Ctrl+click leaves no link";
  // Shift: an unlinked province becomes a pass; holding makes one step only.
  const int32_t kinds[] = {BORDER_PASS, BORDER_RIVER, 0, BORDER_PASS};
  for (int32_t k : kinds) {
    editormouse(&e, 0, 0, 0, 0, 0);
    editormouse(&e, 5, EDIT_LEFT, 0, 0, 1);
    editormouse(&e, 5, EDIT_LEFT, 0, 0, 1);
    EXPECT_TRUE(linked(1, 5));
    EXPECT_EQ(getnborspec(1, 5), k);
    EXPECT_EQ(getnborspec(5, 1), k);
  }
  editormouse(&e, 6, EDIT_RIGHT, 0, 0, 0);
  EXPECT_EQ(e.selected, 6);
  editormouse(&e, -1, EDIT_RIGHT, 0, 0, 0);
  EXPECT_EQ(e.selected, 6);
}

TEST(EditorRules, InsertionAndRemovalMoveAndRenumberTheLists) {
  using L = std::vector<int16_t>;
  struct row {
    bool insert;
    std::vector<L> before, after;  // provinces 1..5
  } rows[] = {
      // A dot added to a picture of 4: province 5 is new.
      {true, {{2, 3}, {1, 3, 4}, {1, 2, 4}, {2, 3}, {}}, {{2, 4}, {1, 4, 5}, {1, 2, 5}, {1, 2, 5}, {2, 4}}},
      // Links to 3 go with it, also where 3 stands first.
      {false, {{2, 5}, {1, 4}, {4, 5}, {2, 3}, {3, 1}}, {{2, 4}, {1, 3}, {2}, {1}, {3, 1}}},
  };
  for (const row &r : rows) {
    mapgame(5);
    for (int32_t p = 1; p <= 5; p++) setlist(p, r.before[p - 1]), landgeo[p].terrain = 100u + p;
    if (r.insert) insertprovince(3);
    else removeprovince(3);
    for (int32_t p = 1; p <= 5; p++) EXPECT_EQ(list(p), r.after[p - 1]) << r.insert << " " << p;
    const uint32_t terrains[2][5] = {{101, 102, 104, 105, 105}, {101, 102, 103, 103, 104}};
    for (int32_t p = 1; p <= 5; p++) EXPECT_EQ(landgeo[p].terrain, terrains[r.insert][p - 1]) << p;
  }
  // A border kind stays with its link when the list closes up.
  mapgame(5);
  setlist(1, {3, 4});
  setnborspec(1, 4, BORDER_RIVER);
  removeprovince(3);
  EXPECT_EQ(list(1), (L{3}));
  EXPECT_EQ(getnborspec(1, 3), BORDER_RIVER);
  mapgame(5);
  setlist(2, {1, 3});
  insertprovince(0);
  removeprovince(6);
  EXPECT_EQ(list(2), (L{1, 3}));
}

TEST(EditorRules, SaveNamesArePlainNames) {
  struct row {
    const char *answer, *file, *plain;  // null: refused
  } rows[] = {
      {"edited", "edited.map", "edited"},     {"edited.map", "edited.map", "edited"},
      {"world.tga", "world.tga", nullptr},    {"a.b", nullptr, nullptr},
      {"../x", nullptr, nullptr},             {"a/b", nullptr, nullptr},
      {"", nullptr, nullptr},                 {"../x.map", nullptr, nullptr},
  };
  for (const row &r : rows) {
    char out[100] = "";
    EXPECT_EQ(editorsavename(r.answer, out, sizeof out), r.file != nullptr) << r.answer;
    if (r.file) {
      EXPECT_STREQ(out, r.file);
    }
    EXPECT_EQ(plainmapname(r.answer, out, sizeof out), r.plain != nullptr) << r.answer;
    if (r.plain) {
      EXPECT_STREQ(out, r.plain);
    }
  }
  mapgame(3);
  EXPECT_EQ(trycmf("no_such_dir/x.map", "x.tga"), 0);
  EXPECT_EQ(trycmf("x.map", "x.tga"), 1);
  EXPECT_NE(readfile("x.map").find("#imagefile x.tga"), std::string::npos);
}

}  // namespace editorrules_test

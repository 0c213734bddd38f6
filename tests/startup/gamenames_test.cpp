/*
 * Tests which names validgamename accepts and how findgames fills gamelist from the directories
 * under a path. hgame is the index of the last entry, so -1 means an empty list, and the tests set
 * it to that before a fresh scan.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fixture.h"
#include "foundation/paths.h"
#include "game/gamenames.h"

TEST(GameNames, ValidNames) {
  const std::string len99(99, 'a'), len100(100, 'a');
  // Reserved words are refused in lower, upper or mixed case, but only as whole names: newlordsx
  // passes. The longest valid name has 99 characters.
  struct {
    const char *name;
    int32_t valid;
  } cases[] = {
      {"my_game-2", 1}, {"Z", 1}, {len99.c_str(), 1}, {"newlordsx", 1},
      {nullptr, 0}, {"", 0}, {".", 0}, {"..", 0}, {len100.c_str(), 0},
      {"my game", 0}, {"a/b", 0}, {"a\\b", 0}, {"a.b", 0}, {"na\xc3\xafve", 0}, {"~x", 0},
      {"newlords", 0}, {"RawSound", 0}, {"doc", 0}, {"KEY", 0}, {"debug", 0}, {"Maps", 0},
      {"MODS", 0}, {"log", 0},
  };
  for (auto &c : cases) EXPECT_EQ(validgamename(c.name), c.valid) << (c.name ? c.name : "(none)");
}

TEST(GameNames, ListHoldsValidDirectoriesOnly) {
  mkdirs("saves/alpha");
  mkdirs("saves/beta_2");
  mkdirs("saves/bad name");
  mkdirs("saves/maps");
  touch("saves/notadir");
  hgame = -1;
  findgames("saves");
  std::set<std::string> found;
  for (int32_t i = 0; i <= hgame; i++) found.insert(gamelist[i]);
  EXPECT_EQ(found, (std::set<std::string>{"alpha", "beta_2"}));

  hgame = -1;
  findgames("nosuchdir");
  EXPECT_EQ(hgame, -1);
}

TEST(GameNames, ListStopsAtItsLimit) {
  std::set<std::string> made;
  for (int i = 0; i < 300; i++) {
    std::string name = "g";
    name += std::to_string(i);
    mkdirs(("many/" + name).c_str());
    made.insert(name);
  }
  hgame = -1;
  findgames("many");
  ASSERT_EQ(hgame, MAXGAMES - 1);
  std::set<std::string> found;
  for (int32_t i = 0; i <= hgame; i++) found.insert(gamelist[i]);
  // hgame is 249 here, so 250 different names mean that none is listed twice.
  EXPECT_EQ(found.size(), 250u);
  for (auto &g : found) EXPECT_TRUE(made.count(g)) << g;
  // A full list takes nothing more.
  findgames("many");
  EXPECT_EQ(hgame, MAXGAMES - 1);
}

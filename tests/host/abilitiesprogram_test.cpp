// The program hosting the shipped test game with a forger, a summoner at a
// void gate and an adventurer in a ruin: the new turn file holds the forged
// item and the messages, and the same files hosted again give the same files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "game/armies.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/unitfx.h"
#include "gamedata/items.h"
#include "host/comstuff.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"
#include "turn/orders.h"

namespace abilitiesprogram_test_file {
namespace {

const char *const ABILITYGAME = "gates";
constexpr int32_t RUINPROV = 2;  // A's
enum { SITE_RUIN = 340, SITE_VOID = 341 };

// A shipped item of the first construction level with one path.
int32_t plainitem() {
  for (int32_t i = 1; i < ITEMROWS && itemdata[i].constlevel != CL_END; i++)
    if (itemdata[i].constlevel == 1 && itemdata[i].secondarypath == 255 && itemdata[i].mainpath >= 0 &&
        itemdata[i].mainpath < NGEMS && itemfx(i, FX_RESTRICTED) == 0)
      return i;
  return -1;
}

int32_t mage(int32_t lnr, int32_t order, int32_t a1) {
  const int32_t c = popgang(unit[2].mnr, unit[1].mnr, 0, FIXA, lnr);
  memset(com[c].paths, 0, sizeof com[c].paths);
  com[c].host_order = static_cast<uint8_t>(order);
  com[c]._a1 = a1;
  return c;
}

TEST(AbilitiesProgram, AForgedItemAVoidSummoningAndARuinAdventure) {
  hostsetup();
  ASSERT_TRUE(maketestgame("economy"));
  const int32_t item = plainitem();
  ASSERT_GT(item, 0);
  const int32_t f = mage(FIXCAPA, ORD_FORGE, item);
  com[f].paths[itemdata[item].mainpath] = 5;
  com[f]._a2 = 1;
  research[FIXA].level[3] = 10;
  memset(kingdom[FIXA].labitems, 0, sizeof kingdom[FIXA].labitems);

  landrec &gate = land[ECOHOLYPROV];
  gate.sites[0] = SITE_VOID;
  gate.siteknown[0] = 1;
  const int32_t v = mage(ECOHOLYPROV, ORD_ENTERSITE, 0);
  com[v].paths[P_ASTRAL] = 3;
  addunitfx(com[v].unr, FX_VOIDPROGRESS, 100, 1);
  const std::string summoner = com[v].name;

  landrec &ruin = land[RUINPROV];
  ruin.sites[0] = SITE_RUIN;
  ruin.siteknown[0] = 1;
  ruin.turnwork[0] = 6;
  mage(RUINPROV, ORD_ENTERSITE, 0);
  writetestgame(ABILITYGAME);
  const std::map<std::string, std::string> before = gamedirfiles(ABILITYGAME);

  ASSERT_EQ(runprogramhost(ABILITYGAME, "424242"), 0) << slurp(testdir() + "/program.out");
  const std::map<std::string, std::string> first = gamedirfiles(ABILITYGAME);
  const std::string all = hostedmessages(ABILITYGAME, FIXA);
  int32_t forged = 0;
  for (int16_t it : kingdom[FIXA].labitems) forged += it == item;
  EXPECT_EQ(forged, 1) << "in the pool of the new turn file";
  EXPECT_NE(all.find("has entered Sunken Ruins."), std::string::npos) << all;
  // The void answers with servants or sends a horror or its spawn, as the
  // month's dice fall; either way the summoner's owner reads of it.
  const size_t attack = all.find(" was suddenly attacked by ");
  if (attack != std::string::npos)
    EXPECT_EQ(all.compare(all.rfind("--\n", attack) + 3, summoner.size(), summoner), 0) << all;
  else
    EXPECT_NE(all.find(summoner + "'s summoning was"), std::string::npos) << all;

  for (const auto &[name, bytes] : first) remove((gamedirof(ABILITYGAME) + "/" + name).c_str());
  for (const auto &[name, bytes] : before) spit(gamedirof(ABILITYGAME) + "/" + name, bytes);
  ASSERT_EQ(runprogramhost(ABILITYGAME, "424242"), 0);
  const std::map<std::string, std::string> second = gamedirfiles(ABILITYGAME);
  ASSERT_EQ(first.size(), second.size());
  for (const auto &[name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name;
}

}  // namespace
}  // namespace abilitiesprogram_test_file

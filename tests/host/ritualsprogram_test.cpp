// The program hosting the shipped test game with a remote battle ritual
// ordered and an arena due: the ritual's battle is fought and its replay
// fights again the same from the turn file, the champions meet in the arena,
// and a second hosting of the same files gives the same files.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "game/armies.h"
#include "game/enchantments.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "magic/enchantments.h"
#include "magic/ritualorders.h"
#include "magic/spells.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace ritualsprogramtest {

const char *const GAME = "wolfmoon";
constexpr int32_t TARGET = 11;  // C's province, three steps from the mage

// The economy test game with A's researching mage ordered to cast the ritual
// at the target, with the path level, gems and research it needs.
void orderritual(const char *spell, int32_t path, int32_t level, int32_t gems, int32_t target) {
  hostsetup();
  ASSERT_TRUE(maketestgame("economy"));
  for (int16_t &l : research[FIXA].level) l = 9;
  kingdom[FIXA].gems[path] = 100;
  comrec &mage = com[ECOMAGEA];
  mage.paths[path] = static_cast<uint8_t>(level);
  mage.host_order = ORDER_RITUAL;
  mage._a1 = name2spell(spell);
  ASSERT_GT(mage._a1, 0) << spell;
  mage._a2 = gems;
  mage._a3 = target;
}

TEST(RitualsProgram, ARemoteBattleIsFoughtAndReplayedAndTheArenaHeld) {
  orderritual("Send the Wolf Pack", 6, 3, 15, TARGET);
  if (testing::Test::HasFatalFailure()) return;
  // The arena of this month, and a champion of each human nation.
  ench[newench(ENCH_ARENA, 0, -1, 1)].spell = 0;
  com[FIXPROPHETA].host_order = 49;
  com[5].host_order = 49;
  writetestgame(GAME);
  const std::map<std::string, std::string> before = gamedirfiles(GAME);

  ASSERT_EQ(runprogramhost(GAME, "656565", true), 0) << slurp(testdir() + "/program.out");
  const std::map<std::string, std::string> first = gamedirfiles(GAME);
  const std::string log = readlog();
  EXPECT_NE(log.find("is casting spell"), std::string::npos);
  EXPECT_NE(log.find("Resolve spell battle 11 "), std::string::npos) << log.substr(0, 3000);
  EXPECT_NE(log.find("  Arena fight "), std::string::npos);
  EXPECT_NE(log.find("Death match resolved"), std::string::npos);
  EXPECT_NE(hostedmessages(GAME, FIXA).find("has cast Send the Wolf Pack"), std::string::npos);

  bool wolves = false, arena = false;
  for (const replayrun &r : replayagain(GAME, FIXA)) {
    EXPECT_EQ(r.differ, 0) << "the replay of the battle in " << r.lnr << " fights again the same";
    EXPECT_GT(r.equal, 0) << r.lnr;
    wolves |= r.lnr == TARGET;
    arena |= r.lnr == 0;
  }
  EXPECT_TRUE(wolves) << "the caster's nation gets the replay of the ritual's battle";
  EXPECT_TRUE(arena) << "and that of its champion's fight";

  for (const auto &[name, bytes] : first) remove((gamedirof(GAME) + "/" + name).c_str());
  for (const auto &[name, bytes] : before) spit(gamedirof(GAME) + "/" + name, bytes);
  ASSERT_EQ(runprogramhost(GAME, "656565"), 0);
  const std::map<std::string, std::string> second = gamedirfiles(GAME);
  ASSERT_EQ(first.size(), second.size());
  for (const auto &[name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name;
}

// A remote battle ritual on B's capital: the monster it sends fights a
// commander of B in a battle of its own, whose report and replay both
// nations read, and which fights again the same from either turn file.
TEST(RitualsProgram, ARemoteBattleRitualReachesBothNationsAsABattleWithItsReplay) {
  orderritual("Unleash the Behemoth", 3, 4, 40, FIXCAPB);
  if (testing::Test::HasFatalFailure()) return;
  // The victim: a walking commander of B with a few men in B's capital; B
  // leaves A's team, so that its commanders are A's enemies.
  kingdom[FIXB].teamleader = FIXB;
  const int32_t victim = popgang(unit[2].mnr, unit[1].mnr, 3, FIXB, FIXCAPB);
  ASSERT_GE(victim, 0);
  writetestgame(GAME);
  const std::map<std::string, std::string> before = gamedirfiles(GAME);

  ASSERT_EQ(runprogramhost(GAME, "737373", true), 0) << slurp(testdir() + "/program.out");
  const std::map<std::string, std::string> first = gamedirfiles(GAME);
  EXPECT_NE(hostedmessages(GAME, FIXA).find("has cast Unleash the Behemoth"), std::string::npos);
  EXPECT_NE(hostedmessages(GAME, FIXB).find("Suddenly a huge Behemoth appeared out of nowhere and attacked "),
            std::string::npos)
      << hostedmessages(GAME, FIXB);

  std::map<int32_t, int32_t> seeds[2];
  for (int32_t side = 0; side < 2; side++)
    for (const replayrun &r : replayagain(GAME, side == 0 ? FIXA : FIXB)) {
      EXPECT_EQ(r.differ, 0) << "the replay of the battle in " << r.lnr << " fights again the same";
      EXPECT_GT(r.equal, 0) << r.lnr;
      seeds[side][r.seed]++;
    }
  int32_t shared = 0;
  for (const auto &[seed, n] : seeds[0]) shared += seeds[1].count(seed) > 0;
  EXPECT_GT(shared, 0) << "the caster's nation and the victim's read the replay of one battle";

  for (const auto &[name, bytes] : first) remove((gamedirof(GAME) + "/" + name).c_str());
  for (const auto &[name, bytes] : before) spit(gamedirof(GAME) + "/" + name, bytes);
  ASSERT_EQ(runprogramhost(GAME, "737373"), 0);
  const std::map<std::string, std::string> second = gamedirfiles(GAME);
  ASSERT_EQ(first.size(), second.size());
  for (const auto &[name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name;
}

}  // namespace ritualsprogramtest

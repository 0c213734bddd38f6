// The program hosting the shipped test game with an assassin at work: both
// sides read of the fight in their turn files, and the same files hosted
// again give the same files.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "game/armies.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/unitfx.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace {

const char *const ASSASSINGAME = "daggers";

// The battle seed of the kingdom's message holding the text, read from its
// turn file; -1 without such a message.
int32_t assassinseed(int32_t k, const char *text) {
  const std::string all = hostedmessages(ASSASSINGAME, k);
  if (all.find(text) == std::string::npos) return -1;
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].receiver == k && msg[m].kind == MSG_BATTLE && std::string(msg[m].text).find(text) != std::string::npos)
      return msg[m].subject;
  return -1;
}

TEST(AssassinProgram, BothSidesReadOfTheAttemptAndAHostingRepeats) {
  hostsetup();
  ASSERT_TRUE(maketestgame("economy"));
  kingdom[FIXC].controller = CTRL_HUMAN;  // so that the victim's side gets a turn file
  const int32_t k = popgang(unit[2].mnr, unit[1].mnr, 0, FIXA, FIXBESIEGED);
  addunitfx(com[k].unr, 213, 1, 0);
  com[k].host_order = 48;
  writetestgame(ASSASSINGAME);
  const std::map<std::string, std::string> before = gamedirfiles(ASSASSINGAME);

  ASSERT_EQ(runprogramhost(ASSASSINGAME, "777000"), 0) << slurp(testdir() + "/program.out");
  const std::map<std::string, std::string> first = gamedirfiles(ASSASSINGAME);
  const int32_t seeda = assassinseed(FIXA, "tried to assassinate");
  const int32_t seedc = assassinseed(FIXC, "was the victim of an assassination attempt.");
  EXPECT_NE(seeda, -1) << hostedmessages(ASSASSINGAME, FIXA);
  EXPECT_NE(seeda, 0);
  EXPECT_EQ(seeda, seedc);

  for (const auto &[name, bytes] : first) remove((gamedirof(ASSASSINGAME) + "/" + name).c_str());
  for (const auto &[name, bytes] : before) spit(gamedirof(ASSASSINGAME) + "/" + name, bytes);
  ASSERT_EQ(runprogramhost(ASSASSINGAME, "777000"), 0);
  const std::map<std::string, std::string> second = gamedirfiles(ASSASSINGAME);
  ASSERT_EQ(first.size(), second.size());
  for (const auto &[name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name;
}

}  // namespace

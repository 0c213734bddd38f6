// The program hosting the test game "scouts": the scout's report, both
// messages of the raid and the new prophet's proclamation reach the turn
// files of their receivers, and the same files and clock host the same way.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/msgs.h"
#include "game/records_land.h"
#include "game/reset.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgame_scouts.h"
#include "tests/support/game/testgames.h"

namespace testgame_scouts_test_file {

namespace {

const char *const SGAME = "scouts";

// The messages of the kingdom's new turn file, kind and texts; the scout
// report on SCOUTPROV apart.
struct scoutsturn {
  std::string texts;
  int32_t scoutacc = -1, scoutflag = -1;
};

scoutsturn turnof(int32_t k) {
  scoutsturn t;
  int32_t turn = -1;
  FILE *f = readfileheader(SGAME, FIXTUREGAMENBR, FIXTURETURN + 1, 1, k, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return t;
  cleargame(1);
  const bool ok = getturndata(k, f);
  fclose(f);
  if (!ok) return t;
  for (int32_t m = 0; m <= highestmsg; m++) {
    if (msg[m].receiver == -1) continue;
    t.texts += std::string(msg[m].text) + "\n--\n";
    if (msg[m].kind == MSG_SCOUT && msg[m].subject == SCOUTPROV) {
      t.scoutacc = msg[m].subject2;
      t.scoutflag = msg[m].data[2];
    }
  }
  return t;
}

bool has(const std::string &all, const char *words) { return all.find(words) != std::string::npos; }

TEST(TestGameScouts, ScoutsRaidersAndProphetsReachTheTurnFiles) {
  hostsetup();
  ASSERT_TRUE(maketestgame(SGAME));
  writetestgame(SGAME);
  const std::map<std::string, std::string> before = gamedirfiles(SGAME);
  ASSERT_EQ(runprogramhost(SGAME, "424242"), 0) << slurp(testdir() + "/program.out");
  const std::map<std::string, std::string> first = gamedirfiles(SGAME);

  const scoutsturn a = turnof(FIXA), b = turnof(FIXB), c = turnof(FIXC);
  EXPECT_EQ(a.scoutacc, 30) << a.texts;
  EXPECT_EQ(a.scoutflag, 1);
  EXPECT_EQ(b.scoutacc, 30) << "A's ally reads the same report";
  EXPECT_TRUE(has(c.texts, "tried to raid Fallowmere.") || has(c.texts, "has raided in Fallowmere.")) << c.texts;
  EXPECT_TRUE(has(a.texts, "tried to raid Fallowmere but were repelled") ||
              has(a.texts, "an enemy force has raided Fallowmere."))
      << a.texts;
  for (const scoutsturn *t : {&a, &b, &c})
    EXPECT_TRUE(has(t->texts, "A proclamation from ") && has(t->texts, "shall hereby be known as the prophet of"))
        << t->texts;

  for (const auto &[name, bytes] : first) remove((gamedirof(SGAME) + "/" + name).c_str());
  for (const auto &[name, bytes] : before) spit(gamedirof(SGAME) + "/" + name, bytes);
  ASSERT_EQ(runprogramhost(SGAME, "424242"), 0);
  const std::map<std::string, std::string> second = gamedirfiles(SGAME);
  ASSERT_EQ(first.size(), second.size());
  for (const auto &[name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name;
}

}  // namespace

}  // namespace testgame_scouts_test_file

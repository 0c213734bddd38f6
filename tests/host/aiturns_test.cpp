// Several turns of the fixture game with computer nations: the same files
// whether the computer players play in the host or in one or three child
// processes at a time.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "foundation/fatal.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace {

const char *const AITURNSGAME = "aiturns";
enum { AITURNS = 3 };

uint32_t aiturnsclock() { return 515151; }

// The game directory after each hosted turn.
std::vector<std::map<std::string, std::string>> aiturnsplay(int32_t children) {
  hostsetup();
  // clearcom keeps the squad set-up, which the last run's turns wrote.
  memset(com, 0, sizeof com);
  makefixturegame();
  highestmon = FIXMONSTERTYPE;
  kingdom[FIXB].controller = CTRL_AI;
  writefixturegame(AITURNSGAME);
  comptrn = 1;
  checkeveryphase = 0;
  dbglevel = 0;  // the full-scan checks of every phase belong to the other tests; here only the bytes count
  multiai = children;
  std::vector<std::map<std::string, std::string>> out;
  for (int32_t t = 0; t < AITURNS; t++) {
    randomclock = aiturnsclock;
    seedrandomtime();
    csrandtime();
    EXPECT_EQ(hostturn(AITURNSGAME, FIXTURETURN + t), 0) << children << " turn " << t;
    out.push_back(gamedirfiles(AITURNSGAME));
  }
  return out;
}

TEST(AiTurns, TheSameFilesWithOrWithoutChildProcesses) {
  uint32_t (*saved)() = randomclock;
  const auto inhost = aiturnsplay(0);
  for (int32_t n : {1, 3}) {
    const auto forked = aiturnsplay(n);
    ASSERT_EQ(forked.size(), inhost.size());
    for (size_t t = 0; t < inhost.size(); t++) {
      ASSERT_EQ(forked[t].size(), inhost[t].size()) << n << " turn " << t;
      for (const auto &[name, bytes] : inhost[t]) {
        const std::string &other = forked[t].count(name) ? forked[t].at(name) : std::string();
        size_t d = 0;
        while (d < bytes.size() && d < other.size() && bytes[d] == other[d]) d++;
        if (bytes != other) { spit("/tmp/wt41_a_" + name, bytes); spit("/tmp/wt41_b_" + name, other); }
        EXPECT_TRUE(bytes == other) << name << " after turn " << t << " with " << n << " children differs at byte "
                                    << d << " of " << bytes.size();
      }
    }
  }
  // The computer players' own turn files are there to compare.
  size_t trn = 0;
  for (const auto &[name, bytes] : inhost.back()) trn += name.find(".trn") != std::string::npos;
  EXPECT_GE(trn, 3u);
  EXPECT_NE(inhost.front(), inhost.back());
  randomclock = saved;
}

}  // namespace

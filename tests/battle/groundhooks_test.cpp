// The window's ground hooks change no battle: every fixture battle gives the
// same winner and the same round checksums with the patch rebuilding, the
// flattening and the window's model numbers in place as without them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "battle/driver.h"
#include "battleview/heightfield.h"
#include "battleview/massobjects.h"
#include "battleview/worldpatches.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/strings.h"
#include "game/runpaths.h"
#include "tests/support/battle/battlekinds.h"
#include "tests/support/battle/plainbattle.h"

namespace groundhooks_test_file {

namespace {

struct outcome {
  int32_t winner;
  int32_t sums[BATTLECHECKSUMS];
};

outcome fight(const char *kind) {
  EXPECT_EQ(kindbattle(kind, 30, 0), 1);
  outcome o;
  o.winner = fightbattle(77, 0, 0);
  memcpy(o.sums, checksums, sizeof o.sums);
  return o;
}

std::string logtext() {
  void *p = tryloadmalloc("log.txt");
  if (!p) return "";
  std::string s(static_cast<const char *>(p), loadsize);
  myfree(p);
  return s;
}

}  // namespace

TEST(GroundHooks, FixtureBattlesFightAlikeWithTheWindowsHooks) {
  mystrcpy(temppath, ".", sizeof temppath);
  dbglevel = 1;
  for (int32_t k = 0; battlekinds[k]; k++) {
    SCOPED_TRACE(battlekinds[k]);
    const outcome bare = fight(battlekinds[k]);
    const size_t logged = logtext().size();
    hfworld_hooks = {dirtyregion, freeworldlists, flattenworld};
    const int32_t keeptree = treemodel;
    treemodel = 700;  // where a window's tree file would start
    const outcome hooked = fight(battlekinds[k]);
    treemodel = keeptree;
    hfworld_hooks = {};
    freeworldlists();
    EXPECT_EQ(hooked.winner, bare.winner);
    EXPECT_EQ(memcmp(hooked.sums, bare.sums, sizeof bare.sums), 0);
    EXPECT_NE(bare.sums[0], 0);
    EXPECT_NE(logtext().find("OptimizeWorld, ", logged), std::string::npos) << "the flattening ran";
  }
}

}  // namespace groundhooks_test_file

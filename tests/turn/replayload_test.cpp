// A battle replay read for the battle view: a damaged one is refused and the
// turn's other replays still read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/guardwords.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "host/hostturn.h"
#include "tests/support/game/testgames.h"
#include "tests/turn/turnfixture.h"
#include "turn/replayload.h"

namespace replayload_test_file {
namespace {

const char *const GAME = "rl";

uint32_t fixedclock() { return 913000; }

TEST(ReplayLoad, ADamagedReplayIsRefusedAndTheOthersStillRead) {
  resetsettings();
  initgeneral();
  setguardwords();
  mystrcpy(savepath, ".", sizeof savepath);
  mystrcpy(temppath, ".", sizeof temppath);
  textonly = 1;
  uint32_t (*savedclock)() = randomclock;
  delvcrs();
  ASSERT_TRUE(maketestgame("battle"));
  writetestgame(GAME);
  randomclock = fixedclock;
  seedrandomtime();
  ASSERT_EQ(hostturn(GAME, FIXTURETURN), 0);
  randomclock = savedclock;

  // Where the last replay starts, and how many there are.
  int32_t turn = -1, count = 0;
  long last = -1;
  FILE *f = readfileheader(GAME, 0, -1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(f);
  for (; findvcr(f, 0); count++) last = ftell(f);  // each search goes on from the last
  fclose(f);
  ASSERT_GE(count, 2);
  replaybattle b;
  EXPECT_EQ(loadreplay(FIXA, GAME, count - 1, &b), 1) << gamefileerror;

  // The file cut inside the last replay, its checksum made whole again.
  char path[GAMEPATHLEN];
  gamefilename(path, sizeof path, GAME, 1, FIXA, 0);
  ASSERT_EQ(truncate(path, last + 200), 0);
  addcrc(path);
  ASSERT_TRUE(checkcrc(path));
  EXPECT_EQ(loadreplay(FIXA, GAME, count - 1, &b), 0);
  EXPECT_EQ(loadreplay(FIXA, GAME, count, &b), 0);
  EXPECT_EQ(loadreplay(FIXA, GAME, 0, &b), 1) << gamefileerror;
  EXPECT_EQ(loadreplay(FIXB + 40, GAME, 0, &b), -1);
}

}  // namespace
}  // namespace replayload_test_file

// A new game on a generated map, hosted for a turn.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "frontend/newgame.h"
#include "gamedata/general.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "host/hostturn.h"
#include "tests/support/display/programrun.h"

namespace {

// Goes from setup to the first hosting in one process: cng makes the map and the game files under
// save/g, and hostturn then plays a turn on those files.
TEST(RmgNewGame, GameOnAGeneratedMapHostsATurn) {
  resetsettings();
  textonly = 1;
  rmquiet = 1;
  comptrn = 1;  // computer nations play on without humans, as --comptrn --superhost
  superhost = 1;
  mkdir("save", 0700);
  mkdir("maps", 0700);
  mystrcpy(savepath, "save", PATHSIZE);
  mystrcpy(localmappath, "maps", PATHSIZE);
  mystrcpy(mappath, "maps", PATHSIZE);
  mkdir("tmp", 0700);
  mystrcpy(temppath, "tmp", PATHSIZE);
  seedrandom(9);
  csrand(9);
  // Clearing comes first, so the era and the three computer nations below are set on cleared
  // records.
  cleargame(1);
  resetgeneral();
  gameinfo.era = 1;
  for (int32_t k : {5, 6, 7}) {
    kingdom[k].controller = CTRL_AI;
    kingdom[k].ailevel = 2;  // a normal computer player
  }
  ngrandmap = 10;
  rmmapsize[0] = 400;
  rmmapsize[1] = 300;
  ASSERT_EQ(cng("g", 0, nullptr), 1);
  const std::string map = slurpfile("save/g/__randommap_g.map");
  ASSERT_NE(map.find("#imagefile __randommap_g.rgb"), std::string::npos);
  EXPECT_GE(landcount, 20);
  // Copied before hosting because the turn is written to the same file; the comparison at the end
  // needs the old contents to show that the game moved on.
  const std::string before = slurpfile("save/g/vuzizuzu");
  EXPECT_EQ(hostturn("g", -1), 0);
  const std::string after = slurpfile("save/g/vuzizuzu");
  EXPECT_FALSE(after.empty());
  EXPECT_NE(after, before);
}

}  // namespace

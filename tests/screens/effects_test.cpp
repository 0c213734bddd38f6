// The battle effects in the window: a stored battle of mages casting fire
// replayed at every speed, paused, skipped and quit, with its particles,
// flames and floating numbers drawn, fights the battle the host fought, as
// battlerun fights it hidden, and takes as many draws of the game's
// generator as the same replay hidden.
#include <SDL.h>

#include <cstdio>
#include <map>
#include <string>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "battleview/floattexts.h"
#include "battleview/refresh.h"
#include "battleview/screens/battleview.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_replay.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/particles.h"
#include "gfx/window.h"
#include "startup/spritelabels.h"
#include "tests/screens/battlescreens.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/testgame_orders.h"
#include "tests/support/game/testgames.h"
#include "tests/support/randdraws.h"
#include "turn/screens/replays.h"

namespace {

const char *const CLOCK = "1700000000";
const char *const GAME = "mages";
enum { VIEWER = FIXB };

runtree hosted;

// What battlerun prints of the n-th replay fought hidden: slot -> checksum,
// and the game generator's state after the fight.
struct hiddenfight {
  std::map<int32_t, int32_t> slots;
  int32_t turns = -1;
  randstate after = {-1, -1, -1};
};
hiddenfight fighthidden(int32_t nation, int32_t n) {
  const std::string cmd = std::string(ORV4_BATTLERUN) + " --turnfile " + hosted.save() + " " + GAME + " " +
                          std::to_string(nation) + " " + std::to_string(n);
  hiddenfight h;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return h;
  int32_t s, c, winner;
  char line[200];
  while (fgets(line, sizeof line, p)) {
    if (sscanf(line, "slot %d %d", &s, &c) == 2) h.slots[s] = c;
    sscanf(line, "winner %d turns %d", &winner, &h.turns);
    sscanf(line, "generator %d %d %d", &h.after.pos, &h.after.shift, &h.after.mix);
  }
  pclose(p);
  return h;
}

void key(int32_t c) {
  pushkey(c, c, 0, true);
  pushkey(c, c, 0, false);
}

// What one replay's frames did and saw.
struct watcher {
  int32_t speedkey = 0, pauseturn = 0, skipturn = 0, quitturn = 0;
  int32_t started = 0, pushed = 0, paused = 0;
  uint32_t pausestart = 0;
  int32_t maxparticles = 0, maxtexts = 0;
  bool picture = false;
  std::string pictured;
};
watcher w;
void (*oldswap)();

void everyframe() {
  if (oldswap) oldswap();
  if (curbgkind != BG_BATTLE || batland < 0) return;
  if (!w.started) {
    w.started = 1;
    if (w.speedkey) key(w.speedkey);
    return;
  }
  w.maxparticles = std::max(w.maxparticles, particlehigh + 1);
  w.maxtexts = std::max(w.maxtexts, lastfloattext + 1);
  if (w.pauseturn && battleturn == w.pauseturn && !(w.pushed & 1)) {
    w.pushed |= 1;
    w.pausestart = fakeclock_now();
    key('p');
  } else if ((w.pushed & 1) && battlepaused && !w.paused && fakeclock_now() - w.pausestart >= 2000) {
    w.paused = 1;
    key('p');
  }
  if (w.skipturn && battleturn == w.skipturn && !(w.pushed & 2)) w.pushed |= 2, key('n');
  if (w.quitturn && battleturn == w.quitturn && !(w.pushed & 4)) w.pushed |= 4, key('q');
  // A turn of fire: bolts flying and bursting, numbers rising.
  if (w.picture && w.pictured.empty() && battleturn >= 2 && lastfloattext >= 0 && particlehigh > 100) {
    captureframe();
    w.pictured = matchpicture(lastframe, storedpictures() + "/effects.tga");
    if (w.pictured.empty()) w.pictured = "ok";
  }
}

class Effects : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    hosted = freshtree("effects");
    mystrcpy(savepath, hosted.save().c_str(), PATHSIZE);
    mystrcpy(temppath, hosted.save().c_str(), PATHSIZE);
    ASSERT_TRUE(maketestgame(GAME));
    writetestgame(GAME);
    ASSERT_EQ(writescriptorders(GAME), 2);
    const programrun r = runorv4(hosted, {"--textonly", "--host", GAME}, CLOCK);
    ASSERT_EQ(r.code, 0) << r.err;
    mystrcpy(temppath, hosted.root.c_str(), PATHSIZE);
    maxfps = 5;
    noarcade = 1;
    lightfx = 1;
    spritelabels();
    registerbattleviewscreens();
    nearbattleview();
    oldswap = beforeswap_hook;
    beforeswap_hook = everyframe;
  }
  void TearDown() override {
    beforeswap_hook = oldswap;
    farbattleview();
    ScreenTest::TearDown();
  }
};

TEST_F(Effects, AShownFireBattleAtEverySpeedFightsTheHiddenOne) {
  const hiddenfight hidden = fighthidden(VIEWER, 0);
  ASSERT_GE(hidden.slots.size(), 3u);
  ASSERT_GE(hidden.after.pos, 0);
  struct row {
    const char *name;
    int32_t speedkey, pause, skip, quit;
  } rows[] = {
      // The slow rows are left early: the window's frames cost the time.
      {"speed 100", 0, 0, 0, 0},        {"speed 500", 't', 0, 0, 0},     {"skipped at turn 1", 0, 0, 1, 0},
      {"speed 50 to turn 2", 'z', 0, 0, 2}, {"paused at turn 1", 0, 1, 0, 2}, {"quit at turn 2", 0, 0, 0, 2},
  };
  for (const row &r : rows) {
    w = watcher{};
    w.speedkey = r.speedkey, w.pauseturn = r.pause, w.skipturn = r.skip, w.quitturn = r.quit;
    w.picture = r.speedkey == 0 && !r.pause && !r.skip && !r.quit;
    for (int32_t &c : checksums) c = 0;
    // The software renderer's frames cost their pixels: only the row that
    // takes the picture plays in the full window.
    ASSERT_EQ(w.picture ? windowsize(1024, 768) : windowsize(512, 384), "");
    Playvcr(VIEWER, GAME, 0);
    const randstate after = nowrand();
    const int32_t reached = battleturn;
    EXPECT_EQ(roundsdiffer, 0) << r.name;
    EXPECT_EQ(roundsequal, reached + 1) << r.name;
    for (int32_t t = 0; t <= reached; t++) {
      ASSERT_TRUE(hidden.slots.count(t)) << r.name << " slot " << t;
      EXPECT_EQ(checksums[t], hidden.slots.at(t)) << r.name << " slot " << t;
    }
    if (r.quit) {
      EXPECT_LT(reached, hidden.turns) << r.name;
    } else {
      EXPECT_EQ(reached, hidden.turns) << r.name;
      EXPECT_TRUE(after == hidden.after) << r.name << ": the game generator drew as often as hidden";
    }
    EXPECT_GT(w.maxparticles, 0) << r.name << ": effects were drawn";
    if (r.pause) {
      EXPECT_EQ(w.paused, 1) << r.name << ": paused for two seconds";
    }
    if (w.picture) {
      EXPECT_GT(w.maxtexts, 0) << "floating numbers rose";
      EXPECT_EQ(w.pictured, "ok") << "a frame of fire";
    }
  }
}

}  // namespace

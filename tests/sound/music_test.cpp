// The music choice and A-law decoding; and sound never changes what the
// program computes: the runtime generator of the main thread and a battle
// shown with its sounds go as they do in silence.
#include <unistd.h>

#include <cstring>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "battle/soundqueue.h"
#include "battleview/refresh.h"
#include "foundation/random.h"
#include "game/files_replay.h"
#include "game/settings.h"
#include "gamedata/weapons.h"
#include "sound/soundstart.h"
#include "tests/sound/soundfixture.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/battle/battlekinds.h"
#include "tests/support/battle/plainbattle.h"

TEST(Music, ALawDecodesByTheTable) {
  uint8_t in[256];
  int16_t out[256];
  for (int32_t i = 0; i < 256; i++) in[i] = static_cast<uint8_t>(i);
  alaw2pcm(out, in, 256);
  EXPECT_EQ(out[0xd5], 8);
  EXPECT_EQ(out[0x2a], -32256);
  EXPECT_EQ(out[0xaa], 32256);
  for (int32_t i = 0; i < 128; i++) EXPECT_EQ(out[i], -out[i | 0x80]) << i;
}

TEST(Music, ChoicesKeepToTheirTracks) {
  const std::set<int32_t> music(std::begin(maintracks), std::end(maintracks));
  std::set<int32_t> all = music;
  all.insert(std::begin(chaintracks), std::end(chaintracks));
  struct {
    int32_t (*pick)();
    int32_t draws;
    std::set<int32_t> allowed;
  } cases[] = {
      {[] { return mainmusic(0); }, 1000, {90, 91, 92}},
      {[] { return mainmusic(3); }, 1000, {91, 92, 93, 95, 96, 97}},
      {[] { return mainmusic(1); }, 1000, {91, 92, 93, 95, 96, 97}},
      {musicpick2, 1000, {60, 94}},
      {[] { return randomtrack(90); }, 10000, [&] {
         std::set<int32_t> s = all;
         s.erase(90);
         return s;
       }()},
      {[] { return randomtrack(59); }, 10000, [&] {
         std::set<int32_t> s = all;
         s.erase(59);
         return s;
       }()},
  };
  for (auto &c : cases) {
    std::set<int32_t> seen;
    for (int32_t i = 0; i < c.draws; i++) seen.insert(c.pick());
    EXPECT_EQ(seen, c.allowed) << "every allowed track and no other";
  }
}

namespace {

std::vector<int32_t> cdraws() {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < 50; i++) v.push_back(crandom(1000));
  return v;
}

int32_t firsttrack;
enum { SHORTBOW = 9 };  // the archers' missile weapon

}  // namespace

TEST(Generator, MusicLeavesTheRuntimeGeneratorAlone) {
  // Without sound the callers choose no music at all.
  csrand(9);
  const std::vector<int32_t> silent = cdraws();

  sounddata d("music");
  putmusic(d, 3000);
  ASSERT_TRUE(openmixer(d.dir, "music.raw"));
  csrand(9);
  firsttrack = mainmusic(0);
  ASSERT_GE(playsmp(firsttrack, 255, 128, 0), 0);
  musicpick2();
  EXPECT_TRUE(waitfor([] { return issmpplaying(firsttrack) == 0 && musicplaying() == 1; }, 5000))
      << "the track chained";
  EXPECT_EQ(cdraws(), silent);
  closemixer("music.raw");
}

TEST(Generator, ABattleShownWithSoundFightsAsTheHiddenOne) {
  // The archers' short bows sound as they shoot, hidden or shown.
  const int16_t oldsound = weapondata[SHORTBOW].sound;
  weapondata[SHORTBOW].sound = 13;
  kindbattle("archers", 20, 0);
  const int32_t hidden = fightbattle(77, 0, 0);
  const int32_t turns = battleturn;
  int32_t saved[BATTLECHECKSUMS];
  memcpy(saved, checksums, sizeof saved);

  ASSERT_TRUE(openmixer(ORV4_DATADIR, "battle.raw"));
  static int32_t played;
  played = 0;
  void (*oldhook)(int32_t, int32_t, int32_t) = battleplaysmp;
  battleplaysmp = [](int32_t s, int32_t v, int32_t p) { played += playsmp(s, v, p, 0) >= 0; };
  // Every frame of the view moves a clock of the test's own by 5 ms: the
  // battle's pacing takes no time.
  const bvwindowhooks oldview = bvwindow_hooks;
  bvwindow_hooks = {};
  bvwindow_hooks.drawbattlefield = [] { fakeclock_add(5); };
  fakeclock_on();
  const int32_t oldfx = fxvol;
  fxvol = 200;
  textonly = 0;
  kindbattle("archers", 20, 0);
  memcpy(checksums, saved, sizeof saved);
  seedrandom(77);
  initbattle(PB_LAND, PB_DEF, PB_ATT, pb_castlemode, 0, 0);
  EXPECT_EQ(dobatl(PB_DEF, PB_ATT, 1, 0, 0, PB_LAND), hidden);
  EXPECT_EQ(battleturn, turns);
  EXPECT_EQ(roundsdiffer, 0);
  EXPECT_GE(roundsequal, 2);
  EXPECT_GT(played, 0) << "the shown battle was heard";
  fakeclock_off();
  bvwindow_hooks = oldview;
  fxvol = oldfx;
  weapondata[SHORTBOW].sound = oldsound;
  battleplaysmp = oldhook;
  closemixer("battle.raw");
}

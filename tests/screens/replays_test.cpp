// Battle replays in the window: a stored battle replayed at every speed,
// paused, skipped and quit fights the battle the host fought, as battlerun
// fights it hidden; the province list of battles leaves the turn as it was.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "battleview/heightfield.h"
#include "battleview/refresh.h"
#include "battleview/screens/battleview.h"
#include "battleview/sqfx.h"
#include "gamedata/monsters.h"
#include "gfx/sprites.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_replay.h"
#include "game/files_turn.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/window.h"
#include "startup/spritelabels.h"
#include "tests/screens/screenfixture.h"
#include "tests/screens/battlescreens.h"
#include "tests/support/display/uiscript.h"
#include "gui/guidata.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/testgame_orders.h"
#include "tests/support/game/testgames.h"
#include "turn/screens/replays.h"
#include "turn/turnload.h"

namespace {

const char *const CLOCK = "1700000000";
const char *const GAME = "battle";
// The hosted month's battles, as the host fights them: the field battle in
// province 7 comes first in both nations' turn files,
// the storming of the fort in province 11 second.
enum { VIEWER = FIXB, FIELDLNR = 7, SIEGELNR = 11, NOBATTLELNR = 1 };

// The battle game with scripted orders, hosted text-only with its replays;
// made anew in each test's own directory.
runtree hosted;
const runtree &hostedgame() { return hosted; }

void hostgame() {
  hosted = freshtree("replays");
  mystrcpy(savepath, hosted.save().c_str(), PATHSIZE);
  mystrcpy(temppath, hosted.save().c_str(), PATHSIZE);
  ASSERT_TRUE(maketestgame(GAME));
  writetestgame(GAME);
  ASSERT_EQ(writescriptorders(GAME), 2);
  const programrun r = runorv4(hosted, {"--textonly", "--host", GAME}, CLOCK);
  ASSERT_EQ(r.code, 0) << r.err;
}

// What battlerun prints of the n-th replay fought hidden: slot -> checksum.
std::map<int32_t, int32_t> hiddenslots(int32_t nation, int32_t n) {
  const std::string cmd = std::string(ORV4_BATTLERUN) + " --turnfile " + hostedgame().save() + " " + GAME + " " +
                          std::to_string(nation) + " " + std::to_string(n);
  std::map<int32_t, int32_t> slots;
  FILE *p = popen(cmd.c_str(), "r");
  if (!p) return slots;
  int32_t s, c;
  char line[200];
  while (fgets(line, sizeof line, p))
    if (sscanf(line, "slot %d %d", &s, &c) == 2) slots[s] = c;
  pclose(p);
  return slots;
}

void key(int32_t c) {
  pushkey(c, c, 0, true);
  pushkey(c, c, 0, false);
}

// One replay's viewer: keys at battle turns, read on every frame.
struct viewer {
  int32_t speedkey = 0;   // pressed on the first frame of the battle view
  int32_t pauseturn = 0;  // paused for two seconds at this battle turn
  int32_t skipturn = 0;   // 'n' at this battle turn
  int32_t quitturn = 0;   // 'q' at this battle turn
  // What the frames saw.
  int32_t sped = 0, pausedat = -1, pausedframes = 0, skippedframes = 0, shownagain = 0, pushed = 0;
  uint32_t pausestart = 0, pausedms = 0;
  int32_t speedseen = 0;
  std::string picture;  // a frame of battle turn 2 against the stored picture
  bool pictured = false;
  bool startseen = false;
  int32_t startframes = 0;
  int32_t figures = 0, offscreen = 0;  // at the first camera
  float lowest = 1e9f;                 // pixels of the smallest figure
};

// Where the first camera shows every figure: each unit's feet and head as
// the view's projection (60 degrees high, the window's shape) puts them.
void lookatfigures(viewer &v) {
  const float t = std::tan(30 * static_cast<float>(M_PI) / 180), aspect = (float)scrw / scrh;
  const float p = cam.pitch * static_cast<float>(M_PI) / 180, y = cam.yaw * static_cast<float>(M_PI) / 180;
  auto project = [&](float wx, float wy, float wz, float *sx, float *sy) {
    const float dx = wx - cam.x, dy = wy - (cam.h + cam.eh), dz = wz - cam.z;
    const float x1 = dx * std::cos(y) - dz * std::sin(y), z1 = dx * std::sin(y) + dz * std::cos(y);
    const float y2 = dy * std::cos(p) - z1 * std::sin(p), z2 = dy * std::sin(p) + z1 * std::cos(p);
    const float depth = -z2;
    *sx = depth > 0 ? x1 / (depth * t * aspect) : 9;
    *sy = depth > 0 ? (1 + y2 / (depth * t)) * scrh / 2 : -1e6f;
  };
  for (int32_t u = 0; u <= highestunit; u++) {
    float fx, fz;
    unitpos3d(u, &fx, &fz);
    if (unit[u].mnr < 0 || fx < 0) continue;
    int32_t pw = 0, ph = 0;
    RSD(33, mondata[unit[u].mnr].spr, &pw, &ph);
    const float g = hfheight(fx, fz);
    float x0, y0, x1, y1;
    project(fx, g, fz, &x0, &y0);
    project(fx, g + ph / 64.0f, fz, &x1, &y1);
    v.figures++;
    if (std::fabs(x0) > 1 || y0 < 0 || y1 > scrh) v.offscreen++;
    v.lowest = std::min(v.lowest, y1 - y0);
  }
}
viewer view;
void (*oldswap)();

void everyframe() {
  if (oldswap) oldswap();
  viewer &v = view;
  if (curbgkind != BG_BATTLE || batland < 0) return;
  if (!v.sped) {
    v.sped = 1;
    if (v.speedkey) key(v.speedkey);
    return;
  }
  if (!v.speedseen && battleturn >= 1) v.speedseen = bgspeed;
  if (v.pauseturn && battleturn == v.pauseturn && v.pausedat < 0 && !battlepaused) {
    v.pausedat = battleturn;
    v.pausestart = fakeclock_now();
    key('p');
  } else if (battlepaused && v.pausedat >= 0) {
    v.pausedframes++;
    if (battleturn != v.pausedat) v.pausedat = 1000;  // the battle went on while paused
    if (fakeclock_now() - v.pausestart >= 2000 && v.pausedms == 0) {
      v.pausedms = fakeclock_now() - v.pausestart;
      key('p');
    }
  }
  if (v.skipturn && battleturn == v.skipturn && !(v.pushed & 1)) {
    v.pushed |= 1;
    key('n');
    return;
  }
  // A hidden battle draws no frame: none more of the skipped turn.
  if ((v.pushed & 1) && battleturn == v.skipturn) v.skippedframes++;
  if ((v.pushed & 1) && bgvisible && battleturn > v.skipturn) v.shownagain = 1;
  if (v.quitturn && battleturn == v.quitturn && !(v.pushed & 2)) {
    v.pushed |= 2;
    key('q');
  }
  // The battle's first frame still shows the camera of the scene before.
  if (!v.startseen && battleturn == 0 && ++v.startframes == 3 && !v.speedkey && !v.pauseturn && !v.skipturn &&
      !v.quitturn) {
    v.startseen = true;
    captureframe();
    savescreen("battleview_start");
    lookatfigures(v);
  }
  if (!v.pictured && battleturn == 2 && !v.speedkey && !v.pauseturn && !v.skipturn && !v.quitturn) {
    v.pictured = true;
    captureframe();
    savescreen("battleview_turn2");
    v.picture = matchpicture(lastframe, storedpictures() + "/battleview.tga");
  }
}

class Replays : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    hostgame();
    mystrcpy(savepath, hostedgame().save().c_str(), PATHSIZE);
    mystrcpy(temppath, hostedgame().root.c_str(), PATHSIZE);
    maxfps = 5;  // one frame a tick: the fake clock paces the replay, the frames cost the time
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

TEST_F(Replays, EverySpeedPauseSkipAndQuitFightTheHostedBattle) {
  const std::map<int32_t, int32_t> hidden = hiddenslots(VIEWER, 0);
  // The set-up and the battle's turns: enough of them for every row's key.
  ASSERT_GE(hidden.size(), 6u);
  const int32_t last = hidden.rbegin()->first;
  ASSERT_EQ(last + 1, (int32_t)hidden.size()) << "a slot for every turn";
  struct row {
    const char *name;
    viewer v;
    int32_t speed;
  };
  auto with = [](int32_t speedkey, int32_t pause, int32_t skip, int32_t quit) {
    viewer v;
    v.speedkey = speedkey, v.pauseturn = pause, v.skipturn = skip, v.quitturn = quit;
    return v;
  };
  const row rows[] = {
      {"speed 50", with('z', 0, 0, 0), 50},       {"speed 100", with(0, 0, 0, 0), 100},
      {"speed 500", with('t', 0, 0, 0), 500},     {"paused 2 s at turn 3", with(0, 3, 0, 0), 100},
      {"skipped at turn 2", with(0, 0, 2, 0), 100}, {"quit at turn 4", with(0, 0, 0, 4), 100},
  };
  for (const row &r : rows) {
    view = r.v;
    for (int32_t &c : checksums) c = 0;
    // The software renderer's frames cost their pixels: only the row that
    // takes the picture plays in the full window.
    const bool pictures = !r.v.speedkey && !r.v.pauseturn && !r.v.skipturn && !r.v.quitturn;
    ASSERT_EQ(pictures ? windowsize(1024, 768) : windowsize(512, 384), "");
    Playvcr(VIEWER, GAME, 0);
    const int32_t reached = battleturn;
    EXPECT_EQ(roundsdiffer, 0) << r.name;
    EXPECT_EQ(roundsequal, reached + 1) << r.name << ": every stored slot reached is compared";
    for (int32_t t = 0; t <= reached; t++) {
      ASSERT_TRUE(hidden.count(t)) << r.name << " slot " << t;
      EXPECT_EQ(checksums[t], hidden.at(t)) << r.name << " slot " << t;
    }
    EXPECT_EQ(view.speedseen, r.speed) << r.name;
    if (r.v.quitturn) {
      EXPECT_LT(reached, last) << r.name << ": the replay was left";
      EXPECT_GE(reached, r.v.quitturn) << r.name;
    } else {
      EXPECT_EQ(reached, last) << r.name;
    }
    if (r.v.pauseturn) {
      EXPECT_EQ(view.pausedat, r.v.pauseturn) << r.name << ": the battle stood still while paused";
      EXPECT_GE(view.pausedms, 2000u) << r.name;
      EXPECT_GT(view.pausedframes, 5) << r.name;
    }
    if (r.v.skipturn) {
      EXPECT_EQ(view.skippedframes, 0) << r.name << ": hidden until the next turn";
      EXPECT_TRUE(view.shownagain) << r.name << ": shown again at the next turn";
    }
    if (view.startseen) {
      // Both armies in sight, every figure large enough to follow.
      EXPECT_GT(view.figures, 20) << r.name;
      EXPECT_EQ(view.offscreen, 0) << r.name << ": of " << view.figures << " figures";
      EXPECT_GE(view.lowest, 24) << r.name;
    }
    if (view.pictured) {
      EXPECT_EQ(view.picture, "") << r.name;
    }
  }
}

// The game state in its file form, and the message store.
std::string statebytes() {
  const std::string path = hostedgame().root + "/state.bin";
  FILE *f = opengamefile(path.c_str());
  if (!f) return "";
  putfatherland(f);
  closegamefile(f);
  std::string s = slurpfile(path);
  s.append(reinterpret_cast<const char *>(msg), sizeof msg);
  s.append(reinterpret_cast<const char *>(&highestmsg), sizeof highestmsg);
  return s;
}

TEST_F(Replays, TheBattleListLeavesTheTurnAsItWas) {
  loadedturn lt;
  ASSERT_EQ(loadturn(VIEWER, GAME, &lt), LOAD_PLAYED);
  ASSERT_EQ(lt.replays, 2);
  // An order given before the replays.
  int32_t c = 0;
  while (c <= highestcom && (com[c].unr < 0 || unit[com[c].unr].owner != VIEWER || unit[com[c].unr].hp <= 0)) c++;
  ASSERT_LE(c, highestcom);
  com[c].host_order = 1;
  com[c]._a1 = FIELDLNR;
  const std::string before = statebytes();
  ASSERT_FALSE(before.empty());
  const int32_t turn = gameturn;

  // Without a battle nothing is drawn.
  const uint32_t frames = framesdrawn;
  viewvcrs(VIEWER, NOBATTLELNR, lt.replays, GAME);
  EXPECT_EQ(framesdrawn, frames);
  EXPECT_TRUE(statebytes() == before);

  // One battle: replayed at once, without a list (q leaves it on its first frame).
  view = viewer{};
  view.quitturn = 0;
  battlepaused = 0;
  beforeswap_hook = [] {
    everyframe();
    if (curbgkind == BG_BATTLE && batland == SIEGELNR && !(view.pushed & 2)) {
      view.pushed |= 2;
      key('q');
    }
  };
  viewvcrs(VIEWER, SIEGELNR, lt.replays, GAME);
  EXPECT_TRUE(view.pushed & 2) << "the battle of the province was shown";
  EXPECT_EQ(gameturn, turn);
  EXPECT_TRUE(statebytes() == before) << "the state after the replay differs";

  save2h(VIEWER, GAME, lt.turn, lt.gamenbr, 0, lt.turnkey);
  loadedturn again;
  ASSERT_EQ(loadturn(VIEWER, GAME, &again), LOAD_PLAYED);
  EXPECT_EQ(again.withorders, 1);
  EXPECT_EQ(com[c].host_order, 1);
  EXPECT_EQ(com[c]._a1, FIELDLNR);
}

// No key and no area of the view gives the developer actions that change a
// battle in progress.
bool developeractions() {
  for (int32_t i = 0; i <= highestshortcut; i++)
    if (shortcuts[i].action == 30 || shortcuts[i].action == 31) return true;
  for (int32_t a = 0; a <= highestarea; a++)
    if (guiareas[a].h > 0 && (guiareas[a].action == 30 || guiareas[a].action == 31)) return true;
  return false;
}

int32_t grid0, teams0, objects0;

TEST_F(Replays, KeysFlipTheSwitchesTheMenuQuitsAndTheHoveredSquareNeedsFreeButtons) {
  beforeswap_hook = oldswap;
  const std::string up = "The registry's battle";
  uiscript s;
  s.name = "replaykeys";
  s.shots = false;
  auto check = [&](std::function<void()> f) { return uicheck(up, std::move(f)); };
  s.steps = {
      check([] {
        if (developeractions()) uifail("a key or an area gives action 30 or 31");
        grid0 = showgrid, teams0 = teamsquares, objects0 = showobjects;
      }),
      uikey(up, 'g'),
      uikey(up, 'c'),
      check([] {
        if (showgrid == grid0 || teamsquares == teams0) uifail("g and c flip the grid and the team squares");
        pushmotion(2, 2);  // the sky above the field
      }),
      check([] {
        if (hoversquare.x != -1 || hoversquare.y != -1) uifail("a square hovered off the field");
        pushbutton(3, true, scrw / 2, scrh / 2);
      }),
      check([] {
        if (hoversquare.x != -1 || hoversquare.y != -1) uifail("a square hovered while a button is down");
        pushbutton(3, false, scrw / 2, scrh / 2);
      }),
      uikey(up, 'w'),
      check([] {
        if (showobjects == objects0 || showgrid != 1 - showobjects) uifail("w flips the objects and sets the grid");
      }),
      uikey(up, 'm'),
      uiclicktext("Team colored squares", "Quit battle replay"),
  };
  s.steps[4].frames = 3;
  s.steps[5].frames = 3;
  EXPECT_EQ(uirun(s, [] { shownbattle(), battleview(); }), "");
  EXPECT_EQ(quitbattle, 1) << "Quit in the menu takes the path of q";
  EXPECT_EQ(bgvisible, 0);
  EXPECT_EQ(battlepaused, 0);
  showobjects = 1;
  showgrid = teamsquares = 0;
}

}  // namespace

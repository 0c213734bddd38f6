#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "foundation/binio.h"
#include "foundation/paths.h"
#include "startup/config.h"
#include "startup/modlist.h"
#include "game/runpaths.h"
#include "game/settings.h"

namespace {

// A stored file as the older versions wrote it: every field in file order.
struct stored {
  int32_t version = CONFIGVERSION;
  int32_t fade = 0, sound = 3, music = 11, effects = 22, anim = 0, full = 0, w = 1280, h = 1024;
  int32_t reserved = 77, opacity = 40, level = 12;
  std::vector<std::string> mods;
  int32_t light = 0, zoom = 7, wheel = 0, edge = 2, tokens = 0, fps = 30;
  int32_t autoorders = 1, tips = 1, leftmouse = 1, warnend = 1;
};

std::string configfile() { return std::string(confpath) + "/orv4config"; }

void write(const stored &s) {
  FILE *f = fopen(configfile().c_str(), "wb");
  ASSERT_TRUE(f);
  for (int32_t v : {s.version, s.fade, s.sound, s.music, s.effects, s.anim, s.full, s.w, s.h, s.reserved,
                    s.opacity, s.level, (int32_t)s.mods.size()})
    putint(v, f);
  for (auto &m : s.mods) put_string(m.c_str(), f);
  putint(s.light, f);
  if (s.version >= 250)
    putint(s.zoom, f);
  else
    putfixed(2.5f, f);
  for (int32_t v : {s.wheel, s.edge, s.tokens, s.fps}) putint(v, f);
  if (s.version >= 249) putint(s.autoorders, f);
  if (s.version >= 250) putint(s.tips, f);
  if (s.version >= 252) putint(s.leftmouse, f);
  if (s.version >= 253) putint(s.warnend, f);
  fclose(f);
}

void addmodfile(const char *name) { touch(std::string(modpath) + "/" + name); }

std::vector<std::string> enabled() {
  std::vector<std::string> v;
  for (int32_t i = 0; i < cfgmodcount(); i++) v.push_back(cfgmodname(i));
  return v;
}

class Config : public testing::Test {
 protected:
  void SetUp() override {
    freshstart();
    mkdirs(confpath);
    mkdirs(modpath);
  }
  void TearDown() override { removetempdir(); }
};

}  // namespace

TEST_F(Config, SaveThenLoadRoundTripsByteForByte) {
  addmodfile("a.om");
  addmodfile("b.om");
  fadefx = 0, sounddev = 4, musicvol = 100, fxvol = 150, animback = 0, fullscreen = 0;
  fullscrw = 1600, fullscrh = 1200, cfgreserved = 5, guiopacity = 70, gfxlevel = 14;
  cfgenablemod("b.om");
  cfgenablemod("a.om");
  lightfx = 0, zoomlevel = 4, wheelzoom = 0, edgescroll = 2, pathtokens = 0, maxfps = 20;
  autoorder = 1, showtips = 1, leftscroll = 1, warnendturn = 1;
  saveconfig();
  std::string first = slurp(configfile());

  resetsettings();
  cfgclearmods();
  loadconfig();
  EXPECT_EQ(sounddev, 4);
  EXPECT_EQ(fullscrw, 1600);
  EXPECT_EQ(gfxlevel, 14);
  EXPECT_EQ(enabled(), (std::vector<std::string>{"b.om", "a.om"}));
  EXPECT_EQ(maxfps, 20);
  EXPECT_EQ(warnendturn, 1);
  saveconfig();
  EXPECT_EQ(slurp(configfile()), first);
  EXPECT_EQ(first.size(), 4u * 23 + 2 * 5);
}

TEST_F(Config, OlderVersionsReadAsTheyWereWritten) {
  struct {
    int32_t version;
    int32_t autoorders, tips, leftmouse, warnend, zoom;
  } cases[] = {
      // Fields a version does not hold keep their start values; the old fixed zoom is dropped.
      {248, 0, 0, 0, 0, 10}, {249, 1, 0, 0, 0, 10}, {250, 1, 1, 0, 0, 7}, {251, 1, 1, 0, 0, 7},
      {252, 1, 1, 1, 0, 7},  {253, 1, 1, 1, 1, 7},  {300, 1, 1, 1, 1, 7},
  };
  for (auto &c : cases) {
    resetsettings();
    stored s;
    s.version = c.version;
    write(s);
    loadconfig();
    EXPECT_EQ(autoorder, c.autoorders) << c.version;
    EXPECT_EQ(showtips, c.tips) << c.version;
    EXPECT_EQ(leftscroll, c.leftmouse) << c.version;
    EXPECT_EQ(warnendturn, c.warnend) << c.version;
    EXPECT_EQ(zoomlevel, c.zoom) << c.version;
    // The fields after the zoom sit where the version put them.
    EXPECT_EQ(maxfps, 30) << c.version;
    EXPECT_EQ(edgescroll, 2) << c.version;
    EXPECT_EQ(musicvol, 11) << c.version;
  }

  // A version-250 file saved again is the newest version with the new fields at their start.
  resetsettings();
  stored s;
  s.version = 250;
  write(s);
  loadconfig();
  saveconfig();
  std::string b = slurp(configfile());
  ASSERT_EQ(b.size(), 4u * 23);
  EXPECT_EQ(b.substr(0, 4), std::string("\xfd\0\0\0", 4));
  EXPECT_EQ(b.substr(b.size() - 8), std::string(8, '\0'));
}

TEST_F(Config, TooOldIsDeletedUnread) {
  stored s;
  s.version = 247;
  write(s);
  loadconfig();
  EXPECT_FALSE(fopen(configfile().c_str(), "rb"));
  EXPECT_EQ(musicvol, 255);
  loadconfig();  // missing now: nothing happens
  EXPECT_EQ(sounddev, 1);
}

TEST_F(Config, StoredValuesAreClampedOrRefused) {
  struct {
    int32_t sound, music, w, h, fps;
    int32_t expsound, expmusic, expw, exph, expfps;
  } cases[] = {
      {0, 10, 1024, 0, 60, 1, 10, 1024, 400, 60},   // sound cannot be switched off through the file
      {2, 10, 320, 240, 60, 2, 10, 640, 400, 60},
      {2, 10, -2, -2, 60, 2, 10, -2, -2, 60},       // the desktop size stays
      {2, 10, -2, 500, 60, 2, 10, 640, 500, 60},
      // Values no reader could use keep their start values.
      {99, 300, 800, 600, 0, 1, 255, 800, 600, 60},
      {-4, -1, 800, 600, 5000, 1, 255, 800, 600, 60},
  };
  for (auto &c : cases) {
    resetsettings();
    stored s;
    s.sound = c.sound, s.music = c.music, s.w = c.w, s.h = c.h, s.fps = c.fps;
    write(s);
    loadconfig();
    EXPECT_EQ(sounddev, c.expsound) << c.sound;
    EXPECT_EQ(musicvol, c.expmusic) << c.music;
    EXPECT_EQ(fullscrw, c.expw) << c.w;
    EXPECT_EQ(fullscrh, c.exph) << c.h;
    EXPECT_EQ(maxfps, c.expfps) << c.fps;
  }
}

TEST_F(Config, ModsWithoutTheirFileAreDropped) {
  addmodfile("kept.om");
  stored s;
  s.mods = {"gone.om", "kept.om"};
  write(s);
  loadconfig();
  EXPECT_EQ(enabled(), std::vector<std::string>{"kept.om"});
  EXPECT_EQ(warnendturn, 1);  // the fields after the names still line up
  saveconfig();
  std::string b = slurp(configfile());
  EXPECT_EQ(b.find(std::string(1, (char)('g' ^ STRINGMASK))), std::string::npos);
}

TEST_F(Config, ShortOrDamagedFileGivesStartValuesNeverAStop) {
  addmodfile("m.om");
  stored s;
  s.mods = {"m.om"};
  write(s);
  const std::string whole = slurp(configfile());
  for (size_t cut = 0; cut < whole.size(); cut++) {
    resetsettings();
    cfgclearmods();
    FILE *f = fopen(configfile().c_str(), "wb");
    fwrite(whole.data(), 1, cut, f);
    fclose(f);
    loadconfig();  // a stop here ends the test program
    // The last field is never in a cut file; the first ones are once they fit.
    EXPECT_EQ(warnendturn, 0) << cut;
    EXPECT_EQ(fadefx, cut >= 8 ? 0 : 1) << cut;
    EXPECT_EQ(fullscrw, cut >= 36 ? 1280 : -2) << cut;
    EXPECT_EQ(cfgmodcount(), cut >= 57 ? 1 : 0) << cut;
    EXPECT_EQ(lightfx, cut >= 61 ? 0 : 1) << cut;
  }

  // A mod count no file could hold ends the reading there.
  resetsettings();
  cfgclearmods();
  s.mods.clear();
  write(s);
  std::string b = slurp(configfile());
  b[48] = 0, b[49] = 0x10;  // 4096 names
  FILE *f = fopen(configfile().c_str(), "wb");
  fwrite(b.data(), 1, b.size(), f);
  fclose(f);
  loadconfig();
  EXPECT_EQ(cfgmodcount(), 0);
  EXPECT_EQ(gfxlevel, 12);
  EXPECT_EQ(lightfx, 1);
}

// A pipe or a directory where the file should be is not read: the start
// values stand, and start-up never waits on it.
TEST_F(Config, OnlyARegularFileIsRead) {
  ASSERT_EQ(mkfifo(configfile().c_str(), 0600), 0);
  resetsettings();
  const pid_t child = fork();
  if (child == 0) {
    loadconfig();
    _exit(fadefx == 1 && fullscrw == -2 ? 0 : 2);
  }
  int status = 0;
  bool ended = false;
  for (int32_t i = 0; i < 500 && !ended; i++) {
    ended = waitpid(child, &status, WNOHANG) == child;
    if (!ended) usleep(10000);
  }
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  EXPECT_TRUE(ended) << "the reading waited on the pipe";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  remove(configfile().c_str());
  ASSERT_EQ(mkdir(configfile().c_str(), 0700), 0);
  loadconfig();
  EXPECT_EQ(fadefx, 1);
  rmdir(configfile().c_str());
}

TEST_F(Config, SaveReplacesTheFileWholeOrFailsLoudly) {
  write(stored{});
  saveconfig();
  // Nothing of the save is left beside the file.
  EXPECT_EQ(entries(confpath), 1);
  EXPECT_FALSE(slurp(configfile()).empty());

  // The configuration directory is made when missing.
  setenv("ORV4_CONF", (here() + "/fresh/conf").c_str(), 1);
  setpaths("prog");
  saveconfig();
  EXPECT_EQ(slurp(configfile()).size(), 4u * 23);

  touch("plainfile");
  setenv("ORV4_CONF", (here() + "/plainfile").c_str(), 1);
  setpaths("prog");
  EXPECT_EXIT(saveconfig(), testing::ExitedWithCode(1), "cannot create config file: .*/plainfile/orv4config");
}

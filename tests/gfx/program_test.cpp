// The program itself under the virtual display: the window it opens, the
// full-screen fall-back, and what it does without a display.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/childrun.h"
#include "tests/support/display/vdisplay.h"

namespace {

struct result {
  int code = -1;
  std::string out, err, log;
};

std::string slurp(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs the program in the test's directory with its own home; display
// empty runs it without one.
result orv4(const std::vector<std::string> &words, const std::string &display) {
  char cwd[4096];
  if (!getcwd(cwd, sizeof cwd)) return {};
  childrun c;
  c.unset = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORV4_DATA", "ORV4_SAVE", "ORV4_CONF", "ORV4_MAPS",
             "ORV4_LOCALMAPS", "ORV4_MODS", "TMP", "TEMP", "ORV4_CLOCK", "SDL_VIDEODRIVER"};
  if (display.empty()) c.unset.push_back("DISPLAY");
  else c.env.emplace_back("DISPLAY", display);
  c.env.insert(c.env.end(), {{"HOME", cwd}, {"TMPDIR", cwd}});
  const int pid = startchild(ORV4_BINARY, words, c);
  // A windowed run stays in the title scene until it is closed: once the
  // scene has run a while, it is closed as the window's close button does
  // (SDL turns the signal into a quit event).
  int status = 0;
  for (int tenths = 0, shown = 0; pid > 0 && waitpid(pid, &status, WNOHANG) == 0; tenths++) {
    usleep(100000);
    if (shown == 0 && slurp("log.txt").find("setintropath") != std::string::npos) shown = tenths;
    if ((shown > 0 && tenths - shown == 30) || tenths == 1200) kill(pid, SIGTERM);
    if (tenths == 1800) kill(pid, SIGKILL);
  }
  result r;
  r.code = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurp("stdout");
  r.err = slurp("stderr");
  r.log = slurp("log.txt");
  return r;
}

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// The plain windowed run, read by two tests: the program is started once.
const result &plainwindow() {
  static const result r = orv4({"--window", "-d"}, vdisplay_name());
  return r;
}

}  // namespace

TEST(WindowProgram, OpensItsWindowOrFallsBackOnTheVirtualDisplay) {
  ASSERT_EQ(vdisplay_start(), "");
  struct {
    std::vector<std::string> words;
    const char *line;
  } cases[] = {
      {{"--window", "-d"}, "SetVideoMode  res 1024 768, maxres 1024 768, fullscreen 0, bpp 32, zbuf 16\n"},
      // The display offers 1024 x 768 only: the size is lowered to 800 x 600.
      {{"--fullscreen", "--res", "1600", "1200", "-d"}, "SetVideoMode  res 800 600, maxres 1024 768, fullscreen 1"},
  };
  for (auto &c : cases) {
    const result r = c.words[0] == "--window" ? plainwindow() : orv4(c.words, vdisplay_name());
    EXPECT_TRUE(has(r.log, c.line)) << c.words[0] << "\n" << r.log << r.err;
    EXPECT_TRUE(has(r.log, "max texture size: ")) << c.words[0];
    EXPECT_TRUE(has(r.log, "-- InitGLStuff --\n")) << c.words[0];
    EXPECT_FALSE(has(r.err, "Failed to init OpenGL")) << c.words[0] << r.err;
  }
}

TEST(WindowProgram, WithoutADisplayTheWindowFails) {
  const result r = orv4({}, "");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(has(r.err, "Failed to init OpenGL\n")) << r.err;
  // SDL was asked for X11, not left to fall back to a text terminal.
  EXPECT_TRUE(has(r.out, "Could not init SDL: ")) << r.out;
}

TEST(WindowProgram, TextOnlyRunsNeverTouchTheDisplay) {
  // A display that cannot be reached: any attempt to open it would say so.
  const result r = orv4({"--tcpserver", "--textonly", "-d"}, ":4711");
  // Standard input ends where the port is asked: nothing to serve.
  EXPECT_EQ(r.code, 1) << r.err;
  EXPECT_TRUE(has(r.out, "Enter port number (1024-65535): ")) << r.out;
  EXPECT_FALSE(has(r.out, "Could not init SDL")) << r.out;
  EXPECT_FALSE(has(r.log, "SetVideoMode")) << r.log;
}

TEST(WindowProgram, TakesTheShippedDataAndReadsTheUnitLabels) {
  ASSERT_EQ(vdisplay_start(), "");
  const result r = orv4({"--window", "-d", "-d"}, vdisplay_name());
  EXPECT_TRUE(has(r.log, "Loading 33 (")) << r.log << r.err;
  EXPECT_TRUE(has(r.log, "/data/monster.trs)\n")) << r.log;
  EXPECT_TRUE(has(r.log, "Unit sprite label 1 = 1024\n")) << r.log;
  EXPECT_FALSE(has(r.log, "*** Warning: no particle picture")) << r.log;
}

// The title menu's stand-in shows the title scene until the window closes:
// frames of the random battlefield, no OpenGL error, a normal end.
TEST(WindowProgram, ShowsTheTitleSceneUntilClosed) {
  ASSERT_EQ(vdisplay_start(), "");
  const result &r = plainwindow();
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(r.log, "RandomizeLand 0\n")) << r.log;
  EXPECT_TRUE(has(r.log, "setintropath 2\n")) << r.log;
  EXPECT_FALSE(has(r.log, "OpenGL Error")) << r.log;
  EXPECT_FALSE(has(r.log, "*** Refused model file")) << r.log;
  EXPECT_FALSE(has(r.log, "Can't open file")) << r.log;
}

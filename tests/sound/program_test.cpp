// The program with sound under the virtual display and SDL's disk writer:
// the title music is heard, and a key ends the program at once, without
// waiting in the audio shutdown.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/childrun.h"
#include "tests/support/display/vdisplay.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// The program's window on the display, 0 when it is not there.
Window findwindow(Display *d, Window w) {
  char *name = nullptr;
  if (XFetchName(d, w, &name) && name) {
    const bool found = std::string(name) == "Orvanes 4";
    XFree(name);
    if (found) return w;
  }
  Window root, parent, *kids = nullptr;
  unsigned int n = 0;
  Window hit = 0;
  if (XQueryTree(d, w, &root, &parent, &kids, &n)) {
    for (unsigned int i = 0; i < n && !hit; i++) hit = findwindow(d, kids[i]);
    if (kids) XFree(kids);
  }
  return hit;
}

// A key typed into the program's window.
bool typekey(KeySym sym) {
  Display *d = XOpenDisplay(vdisplay_name().c_str());
  if (!d) return false;
  const Window w = findwindow(d, DefaultRootWindow(d));
  if (w) {
    XKeyEvent e = {};
    e.display = d;
    e.window = w;
    e.root = DefaultRootWindow(d);
    e.same_screen = True;
    e.keycode = XKeysymToKeycode(d, sym);
    for (int type : {KeyPress, KeyRelease}) {
      e.type = type;
      XSendEvent(d, w, True, KeyPressMask | KeyReleaseMask, reinterpret_cast<XEvent *>(&e));
    }
    XFlush(d);
  }
  XCloseDisplay(d);
  return w != 0;
}

// Whether the written sound holds anything but silence.
bool heard(const std::string &raw) {
  const std::string b = slurp(raw);
  return b.find_first_not_of('\0') != std::string::npos;
}

// The files of a directory tree by relative name.
std::map<std::string, std::string> treefiles(const std::string &root) {
  std::map<std::string, std::string> files;
  for (const auto &e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = slurp(e.path().string());
  return files;
}

// Hosts the game of the save directory once in a window, with sound into
// the disk writer or without sound.
int hostrun(const std::string &dir, bool sound) {
  childrun c;
  c.dir = dir;
  c.unset = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORV4_DATA", "ORV4_MAPS", "ORV4_LOCALMAPS", "ORV4_MODS", "TMP",
             "TEMP", "SDL_VIDEODRIVER", "DISPLAY"};
  c.env = {{"HOME", dir}, {"TMPDIR", dir}, {"ORV4_CONF", dir + "/conf"}, {"ORV4_SAVE", dir + "/save"},
           {"ORV4_CLOCK", "1700000000"}, {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", dir + "/sound.raw"},
           {"SDL_DISKAUDIODELAY", "20"}};
  c.env.emplace_back("DISPLAY", vdisplay_name());
  // A small window at the lowest graphics level: the battle's frames in the
  // software renderer cost their pixels and trees, and the files depend on
  // neither.
  std::vector<std::string> words = {"--window", "--res", "400", "300", "--gfxlevel", "5", "--host", "duel", "-d"};
  if (!sound) words.push_back("--nosound");
  return waitchild(startchild(ORV4_BINARY, words, c));
}

struct soundrun {
  int code = -1;
  double shutseconds = -1;  // from the key to the sound's shutdown
  double quitseconds = -1;  // from the key to the end
  std::string log, err, raw;
};

// Runs the program in a window with sound into the disk writer; once the
// title menu has shown a while, types q (the credits are off).
soundrun windowrun(const std::string &dir, const std::string &device) {
  fs::remove_all(dir);
  fs::create_directories(dir + "/conf");
  if (!device.empty()) {
    // A configuration file that ends after the sound device.
    const uint8_t conf[12] = {253, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(std::stoi(device)), 0, 0, 0};
    std::ofstream(dir + "/conf/orv4config", std::ios::binary).write(reinterpret_cast<const char *>(conf), 12);
  }
  childrun c;
  c.dir = dir;
  c.unset = {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORV4_DATA", "ORV4_SAVE", "ORV4_MAPS", "ORV4_LOCALMAPS",
             "ORV4_MODS", "TMP", "TEMP", "ORV4_CLOCK", "SDL_VIDEODRIVER"};
  c.env = {{"DISPLAY", vdisplay_name()}, {"HOME", dir}, {"TMPDIR", dir}, {"ORV4_CONF", dir + "/conf"},
           {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", dir + "/sound.raw"}, {"SDL_DISKAUDIODELAY", "20"}};
  const int pid = startchild(ORV4_BINARY, {"--window", "-d", "--nocredits"}, c);
  soundrun r;
  int status = 0;
  auto pressed = std::chrono::steady_clock::now();
  bool sent = false;
  for (int tenths = 0, shown = 0; pid > 0 && waitpid(pid, &status, WNOHANG) == 0; tenths++) {
    usleep(100000);
    if (shown == 0 && slurp(dir + "/log.txt").find("setintropath") != std::string::npos) shown = tenths;
    if (!sent && shown > 0 && tenths - shown >= 10 && typekey(XK_q)) {
      sent = true;
      pressed = std::chrono::steady_clock::now();
    }
    if (sent && r.shutseconds < 0 && slurp(dir + "/log.txt").find("Shutting down SDL sound") != std::string::npos)
      r.shutseconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
    if (tenths == 600) kill(pid, SIGKILL);
  }
  if (sent) r.quitseconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
  r.code = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.log = slurp(dir + "/log.txt");
  r.err = slurp(dir + "/stderr");
  r.raw = dir + "/sound.raw";
  return r;
}

}  // namespace

TEST(SoundProgram, TheTitleMusicPlaysAndQuitEndsTheProgramAtOnce) {
  ASSERT_EQ(vdisplay_start(), "");
  // The default device, and device 4 of the configuration file, which names
  // a driver of another platform: both open the default driver.
  for (const std::string device : {"", "4"}) {
    const soundrun r = windowrun((fs::current_path() / ("soundprog" + device)).string(), device);
    EXPECT_EQ(r.code, 0) << device << r.err;
    EXPECT_GE(r.quitseconds, 0) << device << " the window was found";
    EXPECT_GE(r.shutseconds, 0) << device;
    // The key is taken at the next frame; a busy machine under the
    // sanitizers takes a few seconds to get there and leave the menu.
    EXPECT_LT(r.shutseconds, 10.0) << device << " the key was taken at once";
    // The process's own end under the sanitizers' exit checks on a busy
    // machine takes a few seconds more; a wait in the audio shutdown would
    // hold it until it is killed.
    EXPECT_LT(r.quitseconds, 15.0) << device;
    EXPECT_EQ(r.log.find("sound_init failed"), std::string::npos) << device << r.log;
    EXPECT_NE(r.log.find("mainmusic era 0"), std::string::npos) << device;
    EXPECT_NE(r.log.find("Shutting down SDL sound"), std::string::npos) << device;
    EXPECT_TRUE(heard(r.raw)) << device << " the title track was heard";
  }
}

// A turn with a battle hosted in a window while the music plays and chains
// writes the very files that the same window host without sound writes
// from a copy of the game, on one fixed clock.
TEST(SoundProgram, HostingWithMusicWritesTheFilesOfTheSilentHost) {
  ASSERT_EQ(vdisplay_start(), "");
  const std::string silent = (fs::current_path() / "hostsilent").string();
  const std::string heardir = (fs::current_path() / "hostsound").string();
  for (const std::string &d : {silent, heardir}) fs::remove_all(d);
  fs::create_directories(silent + "/save");
  fs::create_directories(silent + "/conf");
  // The duel's orders carry an army over a capital's walls: a turn with a battle.
  const std::string tool = std::string(ORV4_TESTGAME) + " ";
  ASSERT_EQ(system((tool + silent + "/save duel > /dev/null").c_str()), 0);
  ASSERT_EQ(system((tool + "--orders " + silent + "/save duel > /dev/null").c_str()), 0);
  fs::copy(silent, heardir, fs::copy_options::recursive);
  ASSERT_EQ(hostrun(silent, false), 0) << slurp(silent + "/stderr");
  ASSERT_EQ(hostrun(heardir, true), 0) << slurp(heardir + "/stderr");
  const std::string log = slurp(heardir + "/log.txt");
  EXPECT_NE(log.find("mainmusic era 0"), std::string::npos);
  EXPECT_NE(log.find("dobatl: "), std::string::npos) << "a battle was fought";
  EXPECT_TRUE(heard(heardir + "/sound.raw")) << "the music played while the turn was hosted";
  const auto a = treefiles(silent + "/save"), b = treefiles(heardir + "/save");
  EXPECT_GT(a.size(), 3u);
  EXPECT_EQ(a.size(), b.size());
  for (const auto &[name, bytes] : a) {
    auto other = b.find(name);
    ASSERT_NE(other, b.end()) << name;
    EXPECT_TRUE(bytes == other->second) << name << " differs";
  }
}

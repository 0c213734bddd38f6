// A windowed client joins a text-only server of a game being set up: the
// Network screen, the address and port, the nation choice with a saved god,
// the password asked in a masked box, the status screen of the created game,
// and the connection remembered afterwards.
#include <SDL.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ai/pretender.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_pretender.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_orvanes.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "net/netclient.h"
#include "net/packets.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "startup/main.h"
#include "tests/support/display/progmainrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"

namespace {

const char *const CLOCK = "1700000000";
const char *const GODPW = "opensesame";

int32_t loopbackport() {
  // Ports from the process id, apart from those of the other network tests.
  return 41000 + static_cast<int32_t>(getpid() % 4000);
}

// The program as a text-only server in a forked child under the fake clock,
// so that its waits pass as soon as it sleeps through them.
pid_t startserver(const runtree &t, const std::vector<std::string> &words) {
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir((t.root + "/run").c_str()) != 0) _exit(120);
  if (!freopen("stdout", "w", stdout) || !freopen("stderr", "w", stderr) || !freopen("/dev/null", "r", stdin))
    _exit(121);
  for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORV4_DATA", "ORV4_MAPS", "ORV4_MODS", "TMP", "TEMP",
                        "DISPLAY"})
    unsetenv(v);
  setenv("ORV4_CLOCK", CLOCK, 1);
  setenv("HOME", t.root.c_str(), 1);
  setenv("ORV4_SAVE", t.save().c_str(), 1);
  setenv("ORV4_CONF", (t.root + "/conf").c_str(), 1);
  setenv("ORV4_LOCALMAPS", t.localmaps().c_str(), 1);
  setenv("TMPDIR", (t.root + "/tmp").c_str(), 1);
  fakeclock_on();
  // The packet layer's budgets on this clock would close a peer before its
  // first request had crossed.
  net_idlems = net_stallms = 86400000;
  setenv("ORV4_NETIDLE", "86000", 1);
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  self[n > 0 ? n : 0] = 0;
  std::vector<std::string> all{self};
  all.insert(all.end(), words.begin(), words.end());
  std::vector<char *> argv;
  for (std::string &w : all) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int code = progmain(static_cast<int32_t>(all.size()), argv.data());
  fflush(nullptr);
  _exit(code);
}

void stopserver(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int32_t i = 0; i < 100; i++) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    usleep(50000);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

// A saved god of the nation, with a password, under the tree's newlords: its name.
std::string savegod(const runtree &t, int32_t nation) {
  char keep[PATHSIZE];
  mystrcpy(keep, savepath, PATHSIZE);
  mystrcpy(savepath, t.save().c_str(), PATHSIZE);
  cleargame(1);
  resetgeneral();
  gameinfo.era = 1;
  seedrandom(4242);
  const int32_t c = randgod(nation, 0, 0);
  orvanes[0] = orvanes[nation];
  snl("newlords", nation, 0, c, GODPW, 0);
  const std::string name = com[c].name;
  cleargame(1);
  mystrcpy(savepath, keep, PATHSIZE);
  return name;
}

std::string turnfile(const runtree &t, int32_t nation) {
  char keep[PATHSIZE];
  mystrcpy(keep, savepath, PATHSIZE);
  mystrcpy(savepath, t.save().c_str(), PATHSIZE);
  char path[PATHSIZE * 2];
  gamefilename(path, sizeof path, "net1", 1, nation, 0);
  mystrcpy(savepath, keep, PATHSIZE);
  return slurpfile(path);
}

int32_t firstnation(int32_t era) {
  for (int32_t n = 5; n < NATIONROWS; n++)
    if (nationdata[n].era == era) return n;
  return -1;
}

// An input field of the GUI that shows stars for its text of n characters.
bool maskedfield(size_t n) {
  for (int32_t i = 0; i <= highestarea; i++) {
    const guiarea &g = guiareas[i];
    if (g.type == IT_INPUT && g.ptr && g.lo == 1 && strlen(static_cast<const char *>(g.ptr)) == n) return true;
  }
  return false;
}

TEST(NetworkClient, JoinsUploadsAGodAndSeesTheCreatedGame) {
  const int32_t nation = firstnation(1);
  ASSERT_GT(nation, 0);
  const int32_t p = loopbackport();
  runtree srv = freshtree("netserver"), cl = freshtree("netclient");
  const std::string god = savegod(cl, nation);
  const pid_t server = startserver(
      srv, {"-d", "--textonly", "--tcpserver", "--port", std::to_string(p), "--era", "1", "--mapfile", "small.map",
            "--uploadmaxp", "1", "net1"});
  ASSERT_GT(server, 0);
  for (int32_t i = 0; i < 200 && slurpfile(srv.root + "/run/stdout").find("Setup port") == std::string::npos; i++)
    usleep(50000);

  const std::string wrong = "wrong";
  uiscript s;
  s.name = "networkclient";
  s.waitframes = 3000;
  uistep typedwrong = uitype("Enter password for " + std::string(nationdata[nation].name), wrong);
  s.steps = {
      uikey("Orvanes 4", 'n'),
      uiclicktext("Network", "Connect to a Orvanes Server"),
      uitype("Enter IP address of the Server", "127.0.0.1"),
      uikey("Enter IP address of the Server", SDLK_RETURN),
      uitype("Enter port number of the Server", std::to_string(p)),
      uikey("Enter port number of the Server", SDLK_RETURN),
      uiclick("Select which nation to play", 100 + nation),
      uiclick("Select Pretender", 1000),
      uitype("Enter Password", GODPW),
      uikey("Enter Password", SDLK_RETURN),
      uikey(god + " is now the ruler of " + nationdata[nation].name, SDLK_RETURN),
      typedwrong,
      uicheck("Enter password for " + std::string(nationdata[nation].name),
              [&] {
                if (!maskedfield(wrong.size())) uifail("the password is not typed into a masked field");
                if (uihastext(wrong)) uifail("the typed password is shown");
              }),
      uikey("Enter password for " + std::string(nationdata[nation].name), SDLK_RETURN),
      uikey("Wrong password", SDLK_RETURN),
      uitype("Enter password for " + std::string(nationdata[nation].name), GODPW),
      uikey("Enter password for " + std::string(nationdata[nation].name), SDLK_RETURN),
      uicheck("net1 (turn nbr 1)",
              [&] {
                if (!uihastext(std::string(nationdata[nation].name) + " has not played its turn"))
                  uifail("the nation's row is missing");
              }),
      uiclick("net1 (turn nbr 1)", 2),
      uicheck("Network",
              [&] {
                if (!uihastext("127.0.0.1:" + std::to_string(p) + " (net1)")) uifail("the connection is not listed");
              }),
      uikey("Network", SDLK_ESCAPE),
      uikey("Orvanes 4", 'q'),
  };
  const mainrun r =
      runmain(cl, {"-d", "--window", "--nocredits", "--nosound"}, CLOCK, &s, [] { net_stallms = 86400000; });
  stopserver(server);
  EXPECT_EQ(r.failure, "") << r.log.substr(r.log.size() > 4000 ? r.log.size() - 4000 : 0);
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string mine = turnfile(cl, nation);
  EXPECT_FALSE(mine.empty());
  EXPECT_TRUE(mine == turnfile(srv, nation)) << "the client's turn file is the server's";
  for (auto &[path, bytes] : filetree(cl.root))
    EXPECT_EQ(bytes.find(GODPW), std::string::npos) << path << " holds the password";
}

// A loopback socket that listens and never accepts: connects succeed, no
// answer ever comes. Its port, or closed at once a port nobody listens on.
int listener(int32_t *port, bool keep) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || listen(fd, 4) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr *>(&a), &len) != 0) {
    if (fd >= 0) close(fd);
    return -1;
  }
  *port = ntohs(a.sin_port);
  if (keep) return fd;
  close(fd);
  return 0;
}

TEST(ConnectFailed, EveryWaitOfTheStartLeavesForTheNetworkScreen) {
  struct row {
    const char *name;
    bool listening;
    std::vector<uistep> steps;  // from the port on to the Network screen
  };
  const std::vector<row> rows = {
      {"closed port", false, {uiclick("Connection Failed", 9)}},
      {"Cancel while connecting", false, {uikey("Connecting to Server", SDLK_ESCAPE)}},
      {"Cancel while waiting for the game", true, {uikey("Waiting for game info", SDLK_ESCAPE)}},
      {"silent server", true, {uikey("The server did not answer", SDLK_RETURN)}},
  };
  int32_t at = 0;
  for (const row &c : rows) {
    int32_t p = 0;
    const int fd = listener(&p, c.listening);
    ASSERT_GE(fd, 0) << c.name;
    runtree t = freshtree("connectfailed" + std::to_string(at++));
    uiscript s;
    s.name = "connectfailed";
    s.shots = false;
    s.waitframes = 1000;
    s.steps = {uikey("Orvanes 4", 'n'), uikey("Network", 'c'), uitype("Enter IP address of the Server", "127.0.0.1"),
               uikey("Enter IP address of the Server", SDLK_RETURN),
               uitype("Enter port number of the Server", std::to_string(p)),
               uikey("Enter port number of the Server", SDLK_RETURN)};
    s.steps.insert(s.steps.end(), c.steps.begin(), c.steps.end());
    s.steps.push_back(uikey("Network", SDLK_ESCAPE));
    s.steps.push_back(uikey("Orvanes 4", 'q'));
    const mainrun r = runmain(t, {"-d", "--window", "--nocredits", "--nosound", "--noanimback"}, CLOCK, &s, [] {
      // The client's waits count frames, a second each: the packet
      // layer's threads sleep on the fake clock too and move it at will.
      net_clock = [] { return static_cast<uint32_t>(uiframes()) * 1000u; };
      net_stallms = 86400000;
      client_replyms = 20000;
    });
    if (fd > 0) close(fd);
    EXPECT_EQ(r.failure, "") << c.name << "\n" << r.log.substr(r.log.size() > 1500 ? r.log.size() - 1500 : 0);
    EXPECT_EQ(r.code, 0) << c.name << r.err;
  }
}

}  // namespace

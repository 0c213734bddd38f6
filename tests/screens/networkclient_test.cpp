// A windowed client joins a text-only server of a game being set up: the
// Network screen, the address and port, the nation choice with a saved god,
// the password asked in a masked box, the status screen of the created game,
// and the connection remembered afterwards.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/records_gameinfo.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"
#include "net/netclient.h"
#include "net/packets.h"
#include "net/screens/netscreens.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "tests/support/display/progmainrun.h"
#include "tests/support/freeport.h"
#include "tests/screens/netfixture.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"

namespace {

const char *const CLOCK = "1700000000";
const char *const GODPW = "opensesame";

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
  const int32_t p = freeport();  // ports from the process number met other tests' ports
  ASSERT_GT(p, 0);
  runtree srv = freshtree("netserver"), cl = freshtree("netclient");
  const std::string god = savenewgod(cl, nation, GODPW, 4242).name;
  // The server's waits pass as soon as it sleeps through them; the packet
  // layer's budgets on that clock would close a peer before its first
  // request had crossed.
  const pid_t server = startmain(srv,
                                 {"-d", "--textonly", "--tcpserver", "--port", std::to_string(p), "--era", "1",
                                  "--mapfile", "small.map", "--uploadmaxp", "1", "net1"},
                                 CLOCK, [] {
                                   net_idlems = net_stallms = 86400000;
                                   setenv("ORV4_NETIDLE", "86000", 1);
                                 });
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
      runmain(cl, {"-d", "--window", "--nocredits", "--nosound"}, CLOCK, &s, [] {
        // The waits for the server count real time: on the fake clock the
        // client's sleeps used up its reply budget while a loaded server
        // was still making the world.
        net_clock = realms;
        net_stallms = 86400000;
      });
  stopmain(server);
  EXPECT_EQ(r.failure, "") << r.log.substr(r.log.size() > 4000 ? r.log.size() - 4000 : 0);
  EXPECT_EQ(r.code, 0) << r.err;
  const std::string mine = turnfile(cl, nation);
  EXPECT_FALSE(mine.empty());
  EXPECT_TRUE(mine == turnfile(srv, nation)) << "the client's turn file is the server's";
  for (auto &[path, bytes] : filetree(cl.root))
    EXPECT_EQ(bytes.find(GODPW), std::string::npos) << path << " holds the password";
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
    // A listener that never accepts: connects succeed, no answer comes.
    int32_t p = 0;
    const int fd = c.listening ? rawlisten(&p) : 0;
    if (!c.listening) p = freeport();
    ASSERT_GE(fd, 0) << c.name;
    ASSERT_GT(p, 0) << c.name;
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

class NetQuestion : public ScreenTest {};

TEST_F(NetQuestion, ANumberIsAskedAgainUntilAWholeOneInRangeIsTyped) {
  const char *const q = "Port of the test";
  uiscript s;
  s.name = "netnumber";
  s.shots = false;
  s.steps = {uitype(q, "12x"), uikey(q, SDLK_RETURN)};  // not a number
  for (int32_t i = 0; i < 3; i++) s.steps.push_back(uikey(q, SDLK_BACKSPACE));
  s.steps.push_back(uitype(q, "99"));  // out of range
  s.steps.push_back(uikey(q, SDLK_RETURN));
  for (int32_t i = 0; i < 2; i++) s.steps.push_back(uikey(q, SDLK_BACKSPACE));
  s.steps.push_back(uitype(q, "7 "));
  s.steps.push_back(uikey(q, SDLK_RETURN));
  int32_t r = -1, v = 0;
  ASSERT_EQ(uirun(s, [&] { r = netinputnumber(q, 1, 50, 0, &v); }), "");
  EXPECT_EQ(r, 1);
  EXPECT_EQ(v, 7);
}

}  // namespace

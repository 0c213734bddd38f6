// A network game played through the windows: a text-only server on
// loopback and two clients, one window after the other. Each client designs
// its god, joins and uploads it; the second upload creates the game; each
// plays two turns from the status screen, buying defence, and the server
// hosts on its quick-host schedule once every nation has played. The turn
// and orders files the clients hold are the server's and belong to the turn
// and key of its master file, which shows what the orders bought.
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_turn.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"
#include "net/netclient.h"
#include "net/packets.h"
#include "platform/clock.h"
#include "tests/screens/netfixture.h"
#include "tests/support/display/progmainrun.h"
#include "tests/support/freeport.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"

namespace {

const char *const CLOCK = "1700000000";
const char *const GAME = "net1";

// The server's clock runs ten times as fast as the real one and its sleeps
// are real: the set-up's countdown and the quick host's pass in a fraction
// of their time, and an idle server does not spin.
uint32_t fastbase = 0;
uint32_t fastms() { return fastbase + (realms() - fastbase) * 10; }

// One client: its tree, its nation, its god and password.
struct player {
  runtree tree;
  int32_t nation;
  std::string god, pw;
  std::string name() const { return nationdata[nation].name; }
};

std::string status(int32_t turn) { return std::string(GAME) + " (turn nbr " + std::to_string(turn) + ")"; }

void add(std::vector<uistep> *s, const std::vector<uistep> &more) { s->insert(s->end(), more.begin(), more.end()); }

// From the title menu through Game Tools: the god designed with a password
// and a name of its own, saved, and back at the title menu.
std::vector<uistep> designgod(const player &p) {
  const nationrow &n = nationdata[p.nation];
  const std::string design = std::string("The God of ") + n.name;
  std::vector<uistep> s = {
      uikey("Orvanes 4", 'g'),
      uiclicktext("Game Tools", "Create a Pretender God"),
      uikey("Select Era", 'e'),
      uiclick("Select Nation", 100 + p.nation),
      uiclicktext(std::string(n.name) + ", " + n.epithet, "Ok"),
      uiclick(design, 1),  // a point of strength
      uiclick(design, 7),
      uitype("Enter password", p.pw),
      uikey("Enter password", SDLK_RETURN),
      uiclick(design, 5),
  };
  for (int32_t i = 0; i < 36; i++) s.push_back(uikey("Enter the name of your God", SDLK_BACKSPACE));
  add(&s, {uitype("Enter the name of your God", p.god), uikey("Enter the name of your God", SDLK_RETURN),
           uikey("All praise " + p.god, SDLK_RETURN), uikey("Game Tools", SDLK_ESCAPE)});
  return s;
}

std::vector<uistep> join(int32_t port) {
  return {uikey("Orvanes 4", 'n'),
          uiclicktext("Network", "Connect to a Orvanes Server"),
          uitype("Enter IP address of the Server", "127.0.0.1"),
          uikey("Enter IP address of the Server", SDLK_RETURN),
          uitype("Enter port number of the Server", std::to_string(port)),
          uikey("Enter port number of the Server", SDLK_RETURN)};
}

// Back to a game joined before: its row in the Network screen, the address
// it fills in taken as it is.
std::vector<uistep> rejoin(int32_t port) {
  return {uikey("Orvanes 4", 'n'), uiclicktext("Network", "127.0.0.1:" + std::to_string(port) + " (" + GAME + ")"),
          uikey("Enter IP address of the Server", SDLK_RETURN)};
}

std::vector<uistep> uploadgod(const player &p) {
  return {uiclick("Select which nation to play", 100 + p.nation), uiclick("Select Pretender", 1000),
          uitype("Enter Password", p.pw), uikey("Enter Password", SDLK_RETURN),
          uikey(p.god + " is now the ruler of " + p.name(), SDLK_RETURN)};
}

std::vector<uistep> password(const player &p) {
  const std::string q = "Enter password for " + p.name();
  return {uitype(q, p.pw), uikey(q, SDLK_RETURN)};
}

// The turn played from the status screen: the province view opened (the
// password asked the first time in a run) and the turn ended, its orders
// uploaded as the client comes back.
std::vector<uistep> playturn(const player &p, int32_t turn, bool asked) {
  std::vector<uistep> s = {uiclick(status(turn), 10 + p.nation)};
  if (asked) add(&s, password(p));
  // The turn's messages open on its first frame, when it has any.
  uistep messages = uikey("Messages", SDLK_ESCAPE);
  messages.unless = "End turn";
  // A point of defence bought in the capital, where the view opens.
  add(&s, {messages, uikey("End turn", 'd'), uiclick("Province Defence", 1), uikey("Province Defence", SDLK_ESCAPE),
           uikey("End turn", 'e')});
  return s;
}

// While the box is up, waits in real time until the server's game is
// running and has hosted the turns given, serving again after the last.
uistep serverwait(const std::string &box, const std::string &serverout, int32_t hostings) {
  return uicheck(box, [=] {
    const std::string serving = std::string(GAME) + ", Connections";
    for (int32_t i = 0; i < 6000; i++) {
      const std::string out = slurpfile(serverout);
      size_t at = 0;
      int32_t seen = 0;
      while (seen < hostings && (at = out.find("Generating next turn", at)) != std::string::npos) seen++, at++;
      if (seen == hostings && out.find(serving, at) != std::string::npos) return;
      usleep(20000);
    }
    uifail("the server did not host " + std::to_string(hostings) + " turns");
  });
}

std::vector<uistep> leave(int32_t turn) {
  return {uiclick(status(turn), 2), uikey("Network", SDLK_ESCAPE), uikey("Orvanes 4", 'q')};
}

mainrun runclient(const player &p, const std::string &name, std::vector<uistep> steps) {
  uiscript s;
  s.name = name;
  s.shots = false;
  s.waitframes = 4000;
  s.steps = std::move(steps);
  return runmain(p.tree, {"-d", "--window", "--nocredits", "--nosound", "--noanimback"}, CLOCK, &s, [] {
    // The waits for the server count real time.
    net_clock = realms;
    net_stallms = 86400000;
  });
}

std::string tail(const std::string &s) { return s.substr(s.size() > 3000 ? s.size() - 3000 : 0); }

// A file of the game in a tree (the master file for nation -1, else the
// nation's turn or orders file): its bytes, its header's turn and key, the
// name of the player's god and the province defence of its capital.
struct gamefile {
  std::string bytes, god;
  int32_t turn = -1, key = 0, defence = -1;
};
gamefile readgamefile(const runtree &t, int32_t trn, int32_t nation, const player &p) {
  char keep[PATHSIZE];
  mystrcpy(keep, savepath, PATHSIZE);
  mystrcpy(savepath, t.save().c_str(), PATHSIZE);
  gamefile g;
  char path[PATHSIZE * 2];
  gamefilename(path, sizeof path, GAME, trn, nation, 0);
  g.bytes = slurpfile(path);
  cleargame(1);
  if (FILE *f = readfileheader(GAME, 0, -1, trn, nation, &g.turn, nullptr, nullptr, nullptr, 1, nullptr, &g.key)) {
    const bool ok = nation < 0 ? getfatherland(f) : trn ? getturndata(nation, f) : get2hdata(nation, f, 0);
    fclose(f);
    const int32_t cap = kingdom[p.nation].capital, god = kingdom[p.nation].god;
    if (ok && cap >= 0 && cap < MAXLANDS) g.defence = land[cap].defence;
    if (ok && god >= 0 && god < MAXCOMS) g.god = com[god].name;
  }
  cleargame(1);
  mystrcpy(savepath, keep, PATHSIZE);
  return g;
}

// The client's turn and orders files are the server's; the turn file is of
// the master's turn and key and shows the capital as the master does, with
// the defence bought in every turn hosted since the first; the orders, of
// the turn given, hold the defence of every turn played up to theirs.
void agrees(const runtree &srv, const player &p, int32_t turn, int32_t orderturn, int32_t firstdefence) {
  const gamefile master = readgamefile(srv, 1, -1, p);
  EXPECT_EQ(master.turn, turn);
  EXPECT_EQ(master.defence, firstdefence + turn - 1) << p.name();
  const gamefile mine = readgamefile(p.tree, 1, p.nation, p), theirs = readgamefile(srv, 1, p.nation, p);
  EXPECT_FALSE(mine.bytes.empty()) << p.name();
  EXPECT_TRUE(mine.bytes == theirs.bytes) << p.name() << ": the client's turn file is not the server's";
  EXPECT_EQ(mine.turn, master.turn) << p.name();
  EXPECT_EQ(mine.key, master.key) << p.name();
  EXPECT_EQ(mine.defence, master.defence) << p.name();
  const gamefile orders = readgamefile(p.tree, 0, p.nation, p);
  EXPECT_FALSE(orders.bytes.empty()) << p.name();
  EXPECT_TRUE(orders.bytes == readgamefile(srv, 0, p.nation, p).bytes) << p.name() << ": the orders differ";
  EXPECT_EQ(orders.turn, orderturn) << p.name();
  EXPECT_EQ(orders.defence, firstdefence + orderturn) << p.name();
}

TEST(NetworkGame, TwoClientsDesignJoinAndPlayTwoTurns) {
  std::vector<int32_t> early;
  for (int32_t n = 5; n < NATIONROWS && early.size() < 2; n++)
    if (nationdata[n].era == 1) early.push_back(n);
  ASSERT_EQ(early.size(), 2u);
  runtree srv = freshtree("netgameserver");
  player a{freshtree("netgamea"), early[0], "Aster", "alpha"};
  player b{freshtree("netgameb"), early[1], "Boreal", "beta"};
  const int32_t port = freeport();
  ASSERT_GT(port, 0);
  const pid_t server = startmain(srv,
                                 {"-d", "--textonly", "--tcpserver", "--port", std::to_string(port), "--era", "1",
                                  "--mapfile", "small.map", "--uploadmaxp", "2", "--minutes", "1440", GAME},
                                 CLOCK, [] {
                                   fakeclock_off();
                                   fastbase = realms();
                                   clock_seam.monotonicms = fastms;
                                   net_idlems = net_stallms = 86400000;
                                   setenv("ORV4_NETIDLE", "86000", 1);
                                 });
  ASSERT_GT(server, 0);
  // The server goes with the test, however it ends.
  const struct serverguard {
    pid_t pid;
    ~serverguard() { stopmain(pid); }
  } guard{server};
  const std::string out = srv.root + "/run/stdout", srvlog = srv.root + "/run/log.txt";
  for (int32_t i = 0; i < 3000 && slurpfile(out).find("Setup port") == std::string::npos; i++) usleep(20000);
  ASSERT_NE(slurpfile(out).find("Setup port"), std::string::npos) << slurpfile(srvlog);

  // A designs and uploads its god, then leaves the game being set up.
  std::vector<uistep> s = designgod(a);
  add(&s, join(port));
  add(&s, uploadgod(a));
  add(&s, {uiclick("Select which nation to play", 3), uikey("Network", SDLK_ESCAPE), uikey("Orvanes 4", 'q')});
  mainrun r = runclient(a, "netgame_a1", s);
  ASSERT_EQ(r.failure, "") << tail(r.log) << "\nserver:\n" << tail(slurpfile(srvlog));
  ASSERT_EQ(r.code, 0) << r.err;

  // B's god creates the game; B plays the first turn.
  s = designgod(b);
  add(&s, join(port));
  add(&s, uploadgod(b));
  s.insert(s.end() - 1, serverwait(s.back().box, out, 0));
  add(&s, password(b));
  add(&s, playturn(b, 1, true));
  add(&s, leave(1));
  r = runclient(b, "netgame_b1", s);
  ASSERT_EQ(r.failure, "") << tail(r.log) << "\nserver:\n" << tail(slurpfile(srvlog));
  ASSERT_EQ(r.code, 0) << r.err;
  // Both designed gods lead their nations in the game created.
  const gamefile createda = readgamefile(srv, 1, -1, a), createdb = readgamefile(srv, 1, -1, b);
  EXPECT_EQ(createda.god, a.god);
  EXPECT_EQ(createdb.god, b.god);
  const int32_t firsta = createda.defence, firstb = createdb.defence;
  ASSERT_GE(firsta, 0);
  ASSERT_GE(firstb, 0);

  // A comes back, chooses its nation and plays; the server hosts; A plays the second turn.
  s = rejoin(port);
  add(&s, {uiclick("Select Your Nation(s)", 100 + a.nation), uiclick("Select Your Nation(s)", 999)});
  add(&s, password(a));
  add(&s, playturn(a, 1, true));
  add(&s, {serverwait(status(1), out, 1)});
  add(&s, playturn(a, 2, false));
  add(&s, leave(2));
  r = runclient(a, "netgame_a2", s);
  ASSERT_EQ(r.failure, "") << tail(r.log) << "\nserver:\n" << tail(slurpfile(srvlog));
  ASSERT_EQ(r.code, 0) << r.err;
  agrees(srv, a, 2, 2, firsta);

  // B comes back to its nation and plays the second turn; the server hosts the third.
  s = rejoin(port);
  add(&s, {uikey("Play the following nation(s)", SDLK_RETURN)});
  add(&s, password(b));
  add(&s, playturn(b, 2, true));
  add(&s, {serverwait(status(2), out, 2)});
  add(&s, leave(3));
  r = runclient(b, "netgame_b2", s);
  ASSERT_EQ(r.failure, "") << tail(r.log) << "\nserver:\n" << tail(slurpfile(srvlog));
  ASSERT_EQ(r.code, 0) << r.err;
  agrees(srv, b, 3, 2, firstb);

  // A fetches the third turn.
  s = rejoin(port);
  add(&s, {uikey("Play the following nation(s)", SDLK_RETURN)});
  add(&s, password(a));
  add(&s, leave(3));
  r = runclient(a, "netgame_a3", s);
  ASSERT_EQ(r.failure, "") << tail(r.log) << "\nserver:\n" << tail(slurpfile(srvlog));
  ASSERT_EQ(r.code, 0) << r.err;
  agrees(srv, a, 3, 2, firsta);
}

}  // namespace

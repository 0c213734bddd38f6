// The setup loop in this process on a clock the test moves: when the game is
// to be created, when its timer is dropped, what the operator's actions do;
// then games created from what the setup gathered, and a whole game set up
// by two client processes, created and played for a turn.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "frontend/netteams.h"
#include "frontend/newgame.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "net/gameserver.h"
#include "net/messages.h"
#include "net/netclient.h"
#include "net/netstart.h"
#include "net/packets.h"
#include "net/schedule.h"
#include "net/setupphase.h"
#include "net/sockets.h"
#include "tests/net/netgame.h"
#include "tests/net/nethelp.h"
#include "tests/net/setupgame.h"

namespace {

// The loop tests run in two threads. The test's own thread blocks in tcpchoose, while a client
// thread talks to the port and moves this clock by hand. The clock and the cancel flag are atomic
// because both threads touch them. Time stands still between calls of sp_advance, so a reply can
// be compared with an exact number of milliseconds.
std::atomic<uint32_t> spclock{1000};
uint32_t sp_clock() { return spclock.load(); }
std::atomic<int32_t> spcancel{0};
// A plain integer is enough here, as the client threads do not touch it. SetUp resets it, so a
// test that calls tcpchoose twice spends one budget of 60000 frames on both.
int32_t spframes = 0;

// The operator's window: the frame driver serves the setup's requests; the
// test's Cancel, or a minute without an end, leaves.
int32_t sp_frame(const char *) {
  // Without this poll the client thread's askinfo would get no answer while tcpchoose runs. The
  // sleep of 1 ms makes 60000 frames last at least a minute, after which 2 leaves the setup just
  // as Cancel does.
  ng_poll();
  mysleep(1);
  if (++spframes > 60000 || spcancel.load()) return 2;
  return 0;
}

// Moves the clock in steps the loop takes one at a time.
void sp_advance(int32_t ms) {
  // The step is 250 ms, so an amount that is no multiple is rounded up: 15500 takes 62 steps,
  // 15600 takes 63. The real sleep of 2 ms gives the loop time to run a frame at the new time
  // before the next step.
  for (int32_t t = 0; t < ms; t += 250) {
    spclock += 250;
    mysleep(2);
  }
}

// The game information once it shows the time left (at most a second of waiting).
setupinfo sp_waitms(int fd, int32_t ms) {
  setupinfo in;
  for (int32_t i = 0; i < 200; i++) {
    in = askinfo(fd);
    // An exact match works because the clock does not move during the wait. If the value never
    // comes, the last reply is returned and the caller's check shows what was there instead.
    if (in.msleft == ms) break;
    mysleep(5);
  }
  return in;
}

// The fixture prepares a server whose setup loop runs in the test's thread. Settings, clock, flags
// and hooks are globals that outlive a test, so SetUp sets them afresh and TearDown clears the
// hooks, which would otherwise still point to sp_frame.
class SetupLoop : public NetServer {
 protected:
  void SetUp() override {
    resetsettings();
    resetgeneral();
    NetServer::SetUp();
    textonly = 0;
    r = makenetroot("setup");
    useclientroot(r);
    cleargame(1);
    // Era 2 is set after cleargame so that the clearing cannot undo it.
    gameinfo.era = 2;
    net_clock = sp_clock;
    spclock = 1000;
    // A test that ended by Cancel leaves this at 1, which would end the next tcpchoose in its
    // first frame.
    spcancel = 0;
    spframes = 0;
    setup_hooks = {};
    setup_hooks.frame = sp_frame;
  }
  void TearDown() override {
    setup_hooks = {};
    NetServer::TearDown();
    textonly = 1;
  }
  netroot r;
};

// One god of the two needed starts no timer, however long the clock runs. The second sets the time
// left to NG_CUTMS, and the game is created when that has passed. tcpchoose then returns the
// number of players.
TEST_F(SetupLoop, TheSecondPlayerOfUploadMaxpCreatesTheGameFifteenSecondsLater) {
  uploadmaxp = 2;
  const std::string a = makesavedgod(r.root + "/gods", MIDA, "alpha", 0);
  const std::string b = makesavedgod(r.root + "/gods", MIDB, "beta", 0);
  uint32_t cutat = 0;
  std::thread client([&] {
    int fd = rawconnect(port);
    rawsend(fd, hframe(godupload(MIDA, a)));
    EXPECT_EQ(askinfo(fd).msleft, -1) << "one player of two";
    sp_advance(30000);
    EXPECT_EQ(askinfo(fd).msleft, -1) << "no timer without --uploadtime";
    rawsend(fd, hframe(godupload(MIDB, b)));
    EXPECT_EQ(sp_waitms(fd, NG_CUTMS).msleft, NG_CUTMS);
    // Only this thread moves the clock, so this is the exact moment the countdown was seen at its
    // full length.
    cutat = spclock;
    // 14000 of the 15000 ms pass in 56 steps, which leaves at most 1000 and the setup still open.
    // The further 2000 go past the end, 16000 in total, and this is where the bounds on endat come
    // from.
    sp_advance(14000);
    setupinfo in = askinfo(fd);
    EXPECT_EQ(in.status, 1);
    EXPECT_GT(in.msleft, 0);
    EXPECT_LE(in.msleft, 1000);
    sp_advance(2000);
    close(fd);
  });
  const int32_t players = tcpchoose(NEWGAME);
  const uint32_t endat = spclock;
  client.join();
  EXPECT_EQ(players, 2) << readlog().substr(0, 3000);
  EXPECT_GE(endat - cutat, 15000u);
  EXPECT_LE(endat - cutat, 16000u);
  EXPECT_EQ(ngrandmap, 15) << "without a map a random one of 15 provinces per player";
  EXPECT_EQ(maxfps, NG_FPS) << "a created game keeps the setup's frame rate";
  EXPECT_EQ(ng.active, 0);
}

// The same upload and start request are played twice. With clientstart 0 the request leaves the
// time at -1 and the setup has to be cancelled; with 1 it starts the countdown and the lone player
// gets a game.
TEST_F(SetupLoop, AClientsStartRequestCountsOnlyWhenClientsMayStart) {
  const std::string a = makesavedgod(r.root + "/gods", MIDA, "alpha", 0);
  for (int32_t allowed : {0, 1}) {
    clientstart = allowed;
    // The refused round ends by setting this flag, so it must be cleared before the next round's
    // loop starts.
    spcancel = 0;
    std::thread client([&] {
      int fd = rawconnect(port);
      rawsend(fd, hframe(godupload(MIDA, a)));
      rawsend(fd, hframe({NM_START}));
      setupinfo in = askinfo(fd);
      in = allowed ? sp_waitms(fd, NG_CUTMS) : askinfo(fd);
      EXPECT_EQ(in.canstart, allowed);
      EXPECT_EQ(in.msleft, allowed ? NG_CUTMS : -1);
      // 15500 ms go past the 15 seconds in both rounds. In the allowed round that ends tcpchoose;
      // in the other the status must still be 1, and only the cancel flag lets the test thread
      // return.
      sp_advance(15500);
      if (!allowed) {
        EXPECT_EQ(askinfo(fd).status, 1);
        spcancel = 1;
      }
      close(fd);
    });
    EXPECT_EQ(tcpchoose(NEWGAME), allowed ? 1 : -1) << allowed;
    client.join();
  }
}

TEST_F(SetupLoop, AtTheTimeLimitWithoutAHumanTheTimerIsDropped) {
  // The setting is in milliseconds, as the first reply shows by giving the same 60000.
  uploadtime = 60000;
  // The setup runs at its own frame rate, so a value of the test's own is needed to see that
  // Cancel restores it.
  maxfps = 60;
  std::thread client([&] {
    int fd = rawconnect(port);
    EXPECT_EQ(askinfo(fd).msleft, 60000);
    // One second past the limit with nobody uploaded: the setup goes on with status 1 and no
    // timer, and does not create an empty game.
    sp_advance(61000);
    setupinfo in = askinfo(fd);
    EXPECT_EQ(in.status, 1);
    EXPECT_EQ(in.msleft, -1);
    spcancel = 1;
    close(fd);
  });
  EXPECT_EQ(tcpchoose(NEWGAME), -1);
  client.join();
  EXPECT_EQ(maxfps, 60) << "Cancel gives the frame rate back";
}

// Both gods arrive and the countdown runs out, but team 12 holds only a disciple. The start is
// refused, the timer goes back to -1 and the setup stays open until the test cancels it.
TEST_F(SetupLoop, ATeamWithoutItsGodCreatesNothing) {
  ngteamgame = 1;
  uploadmaxp = 2;
  nationteam[MIDA] = 1, nationrole[MIDA] = 1;
  nationteam[MIDB] = 12, nationrole[MIDB] = 2;
  const std::string a = makesavedgod(r.root + "/gods", MIDA, "alpha", 1);
  const std::string b = makesavedgod(r.root + "/gods", MIDB, "beta", 2);
  std::thread client([&] {
    int fd = rawconnect(port);
    rawsend(fd, hframe(godupload(MIDA, a)));
    rawsend(fd, hframe(godupload(MIDB, b)));
    EXPECT_EQ(sp_waitms(fd, NG_CUTMS).msleft, NG_CUTMS);
    sp_advance(16000);
    setupinfo in = askinfo(fd);
    EXPECT_EQ(in.status, 1);
    EXPECT_EQ(in.msleft, -1) << "the timer is dropped";
    EXPECT_EQ(in.team[MIDB], 12);
    // The setting counts roles from 1 and the reply from 0, so the role 2 given above comes back
    // as 1.
    EXPECT_EQ(in.role[MIDB], 1);
    spcancel = 1;
    close(fd);
  });
  EXPECT_EQ(tcpchoose(NEWGAME), -1);
  client.join();
  // The setup's state survives tcpchoose, so the reason for the refusal can still be read after
  // Cancel.
  EXPECT_EQ(ng_startstate(), NETTEAM_NOGOD);
  char line[NG_STATUSLEN];
  ng_statusline(line, sizeof line);
  EXPECT_NE(strstr(line, "(There must be one pretender god per team.)"), nullptr) << line;
  // A count of one shows that the refused start is not tried again in each frame after the timer
  // ran out.
  EXPECT_EQ(countlog("(ng) No game created: There must be one pretender god per team."), 1);
}

// The actions are called directly, without the loop or a client, so the test fills in by hand the
// state that they read.
TEST_F(SetupLoop, TheOperatorsActions) {
  // The era is set here because no tcpchoose runs in this test.
  ng.era = 2;
  clientstart = 1;
  struct {
    uint16_t ctrl;
    int16_t level;
    uint16_t next;
    int16_t nextlevel;
  } cycle[] = {{0, 0, CTRL_AI, 1},  {CTRL_HUMAN, 0, CTRL_AI, 1}, {CTRL_AI, 1, CTRL_AI, 2},
               {CTRL_AI, 5, CTRL_AI, 6}, {CTRL_AI, 6, NG_CLOSED, 7}, {NG_CLOSED, 0, 0, 0}};
  // A click on a nation takes it round a ring: free, AI level 1 up to 6, closed, free again. A
  // human's nation enters the ring at AI level 1, like a free one.
  for (const auto &c : cycle) {
    kingdom[MIDA].controller = c.ctrl;
    kingdom[MIDA].ailevel = c.level;
    // An action number is a base plus the nation, so one code carries both the button and its row.
    ng_action(NGA_NATION + MIDA);
    EXPECT_EQ(kingdom[MIDA].controller, c.next) << c.ctrl << " level " << c.level;
    // The level has a meaning only under the AI, so the one left behind on a closed or free nation
    // is not compared.
    if (c.next == CTRL_AI) {
      EXPECT_EQ(kingdom[MIDA].ailevel, c.nextlevel);
    }
  }
  // Starting at 14 shows both the last step up, to 15, and the wrap to 0, which stands for no
  // team.
  netteam[MIDA] = 14;
  ng_action(NGA_TEAM + MIDA);
  EXPECT_EQ(netteam[MIDA], 15);
  ng_action(NGA_TEAM + MIDA);
  EXPECT_EQ(netteam[MIDA], 0) << "after 15 no team";
  ng_action(NGA_ROLE + MIDA);
  EXPECT_EQ(netrole[MIDA], NETROLE_DISCIPLE);
  ng_action(NGA_ROLE + MIDA);
  EXPECT_EQ(netrole[MIDA], NETROLE_PRETENDER);
  kingdom[MIDA].controller = 0;
  kingdom[MIDB].controller = CTRL_HUMAN;
  // Closing takes the free nations and leaves the human's alone. Opening turns the closed ones
  // back to 0.
  ng_action(NGA_CLOSEOPEN);
  EXPECT_EQ(kingdom[MIDA].controller, NG_CLOSED);
  EXPECT_EQ(kingdom[MIDB].controller, CTRL_HUMAN);
  ng_action(NGA_OPENCLOSED);
  EXPECT_EQ(kingdom[MIDA].controller, 0);
  ng_action(NGA_CLIENTSTART);
  EXPECT_EQ(clientstart, 0);
  // -1 means that no timer runs, so the operator's start has to set one itself.
  timeleft = -1;
  ng_action(NGA_START);
  EXPECT_EQ(timeleft, NG_STARTMS);
  // Cancel copies the kept frame rate back to maxfps. The odd value 45 makes sure that it came
  // from here.
  ng.keptfps = 45;
  EXPECT_EQ(ng_action(NGA_CANCEL), -1);
  EXPECT_EQ(maxfps, 45);
}

// Three gods are uploaded: a pretender and a disciple of team 1, and one without a team that has
// 1500 design points too many. The last still counts as a player, so tcpchoose returns 3, but it
// is marked faulty. The game is then created from the gathered state.
TEST_F(SetupLoop, ATeamGameIsCreatedWithItsDisciplesAndAFaultyGodStaysHuman) {
  ngteamgame = 1;
  uploadmaxp = 3;
  nationteam[MIDA] = 1, nationrole[MIDA] = 1;
  nationteam[MIDB] = 1, nationrole[MIDB] = 2;
  const std::string a = makesavedgod(r.root + "/gods", MIDA, "alpha", 1);
  const std::string b = makesavedgod(r.root + "/gods", MIDB, "beta", 2);
  const std::string c = makesavedgod(r.root + "/gods", MIDC, "gamma", 0, 1500);
  std::thread client([&] {
    int fd = rawconnect(port);
    for (const auto &[n, god] : {std::pair{MIDA, a}, {MIDB, b}, {MIDC, c}}) rawsend(fd, hframe(godupload(n, god)));
    EXPECT_EQ(sp_waitms(fd, NG_CUTMS).msleft, NG_CUTMS);
    sp_advance(16000);
    close(fd);
  });
  EXPECT_EQ(tcpchoose(NEWGAME), 3);
  client.join();
  EXPECT_EQ(ng.faulty[MIDA], 0);
  EXPECT_EQ(ng.faulty[MIDB], 0);
  EXPECT_EQ(ng.faulty[MIDC], 1) << "a god over the design points";
  EXPECT_EQ(ng.godkind[MIDB], 2);
  // The map size is set before cng, which draws the random map.
  rmmapsize[0] = 600;
  rmmapsize[1] = 450;
  rmquiet = 1;
  // The checks below read the new game's kingdoms and files, so the test stops here if the
  // creation failed.
  ASSERT_EQ(cng(NEWGAME, 1, nullptr), 1);
  // A disciple points to the pretender of its team, here 34 to 33. A pretender points to itself,
  // and so does a nation without a team, 35 to 35.
  EXPECT_EQ(kingdom[MIDB].teamleader, MIDA) << "the disciple's leader is its team's god";
  EXPECT_EQ(kingdom[MIDA].teamleader, MIDA);
  EXPECT_EQ(kingdom[MIDC].teamleader, MIDC);
  EXPECT_EQ(kingdom[MIDC].controller, CTRL_HUMAN);
  for (int32_t n : {MIDA, MIDB, MIDC})
    EXPECT_FALSE(netfile(r.save() + "/" + NEWGAME + "/" + nationdata[n].stem + ".trn").empty()) << n;
  EXPECT_FALSE(netfile(r.save() + "/" + NEWGAME + "/__randommap_newgame.map").empty());
  EXPECT_EQ(countlog("randommap '" + r.save() + "/" + NEWGAME + "', prov "), 1);
}

// A client process of the whole game: it uploads its saved god in the
// setup, joins the created game, plays one turn and leaves once it was hosted.
struct clientplay {
  // The struct lives in a forked process, so each client has its own copy and no locking is
  // needed.
  int32_t nation = 0;
  const char *password = "";
  // The frame count is shared by the chooser and the status window: together they get 20000 frames
  // before the client gives up.
  int32_t frames = 0, uploaded = 0, played = 0;
};
clientplay cp;

// The number returned is the button pressed: 100 plus a nation picks that nation, 0 does nothing
// and 3 disconnects. The pick is made once, then the client waits with 0 until the server has the
// game.
int32_t cp_choose() {
  if (++cp.frames > 20000) return 3;
  if (!cp.uploaded) {
    cp.uploaded = 1;
    return 100 + cp.nation;
  }
  return 0;
}
int32_t cp_browse(int32_t, int32_t, char *name, int32_t size) {
  mystrcpy(name, "Their God", size);
  return 0;
}
void cp_askpw(int32_t, char *out, int32_t size) { mystrcpy(out, cp.password, size); }
// Plays a turn without a window. It reads the turn file's header and body, keeps the password,
// marks the kingdom finished and writes the orders with the turn, game number and key taken from
// that header.
void cp_ppt(int32_t n, const char *gname) {
  cleargame(1);
  int32_t turn = 0, key = 0;
  char pw[PASSWORDLEN] = "";
  FILE *f = readfileheader(gname, 0, -1, 1, n, &turn, pw, nullptr, nullptr, 1, nullptr, &key);
  if (!f) return;
  // Copied right after the header was read, before further reading can change the global.
  const int32_t gamenbr = lastgamenbr;
  // The result is kept so that the file is closed on both paths.
  const bool ok = getturndata(n, f);
  fclose(f);
  if (!ok) return;
  mystrcpy(natpassword[n], pw, PASSWORDLEN);
  kingdom[n].flags &= ~KDMFLAG_UNFINISHED;
  save2h(n, gname, turn, gamenbr, 0, key);
  // Set only after the orders are written. After a failed read it stays 0, and cp_status asks for
  // the turn again.
  cp.played = 1;
}
int32_t cp_status() {
  if (++cp.frames > 20000) return 2;
  // 10 plus the nation opens that nation's turn, 43 for nation 33, which leads to cp_ppt.
  if (!cp.played) return 10 + cp.nation;
  mysleep(10);
  // The game starts at turn 1, so turn 2 means that the orders were hosted. With a request still
  // unanswered, cinfo may be out of date, so the client waits for the reply first.
  return cinfo.turn >= 2 && !infopending ? 2 : 0;
}

// The return value becomes the process's exit code: 0 for a played turn, 1 for a failed one, 3
// when the directory cannot be entered and 4 when the socket cannot be opened. The directory is
// changed first, so each client writes its own log.txt there.
int cp_run(const netroot &c, int32_t nation, const char *password, int32_t p) {
  if (chdir(c.run().c_str()) != 0) return 3;
  useclientroot(c);
  dbgreset();
  cp = clientplay();
  cp.nation = nation;
  cp.password = password;
  client_hooks = {};
  client_hooks.askpassword = cp_askpw;
  client_hooks.ppt = cp_ppt;
  client_hooks.statusframe = cp_status;
  choose_hooks = {};
  choose_hooks.frame = cp_choose;
  choose_hooks.browsepretenders = cp_browse;
  client_replyms = 60000;
  mystrcpy(serveradr, "127.0.0.1", sizeof serveradr);
  port = p;
  if (socket_init(0, 0) != 1) return 4;
  tcp_init(1);
  const int32_t r = starttcpclient();
  tcp_deinit();
  socket_shutdown();
  return r == 1 && cp.played && myplayed[nation] ? 0 : 1;
}

// A wait of 15 seconds on this clock takes 1.5 real seconds.
uint32_t fastclock() { return timems() * 10; }

TEST(SetupGame, TwoClientsSetUpCreateAndPlayATurn) {
  resetsettings();
  textonly = 1;
  dbglevel = 1;
  dbgreset();
  netroot sr = makenetroot("server"), c1 = makenetroot("client1"), c2 = makenetroot("client2");
  makesavedgod(c1.save(), MIDA, "alpha", 0);
  makesavedgod(c2.save(), MIDB, "beta", 0);
  // The port is picked before the fork, so that both children know it.
  const int32_t p = freeport();
  pid_t kids[2];
  const struct {
    const netroot *root;
    int32_t nation;
    const char *pw;
  } clients[] = {{&c1, MIDA, "alpha"}, {&c2, MIDB, "beta"}};
  for (int32_t i = 0; i < 2; i++) {
    // The fork comes before the server opens its socket and starts its thread, so the children
    // inherit neither.
    kids[i] = fork();
    if (kids[i] == 0) {
      const int code = cp_run(*clients[i].root, clients[i].nation, clients[i].pw, p);
      // _exit does not write out buffered output, so that is done by hand. It also keeps the child
      // from running the test program's own exit steps.
      fflush(nullptr);
      _exit(code);
    }
  }
  // The server: the program's own steps, on a clock ten times as fast.
  useclientroot(sr);
  ngera = 2;
  uploadmaxp = 2;
  quickhost = 1;
  rmmapsize[0] = 600;
  rmmapsize[1] = 450;
  rmquiet = 1;
  port = p;
  // Set after the fork, so the fast clock belongs to the server's process alone.
  net_clock = fastclock;
  ASSERT_EQ(socket_init(static_cast<uint16_t>(p), 1), 1);
  tcp_init(MAXSENDERS);
  int codes[2] = {-1, -1};
  // starttcpserver blocks this thread, so another one waits for the clients and asks the server to
  // stop once both are gone. A client killed by a signal leaves the code at -1.
  std::thread waiter([&] {
    for (int32_t i = 0; i < 2; i++) {
      int status = 0;
      waitpid(kids[i], &status, 0);
      codes[i] = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    srv_requeststop();
  });
  starttcpserver(NEWGAME);
  // The codes may be read only after this join.
  waiter.join();
  tcp_deinit();
  socket_shutdown();
  net_clock = timems;
  EXPECT_EQ(codes[0], 0) << netfile(c1.run() + "/log.txt");
  EXPECT_EQ(codes[1], 0) << netfile(c2.run() + "/log.txt");
  // The game in memory is cleared first, so the turn checked below comes from the file on disk.
  cleargame(1);
  int32_t turn = 0;
  FILE *f = readfileheader(NEWGAME, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(f);
  fclose(f);
  EXPECT_EQ(turn, 2) << "the turn both played was hosted";
  for (const netroot *c : {&c1, &c2})
    EXPECT_FALSE(netfile(c->maps() + "/__randommap_newgame.rgb").empty()) << "the client fetched the random map";
}

}  // namespace

namespace {

// A setup server of the test's own: the game information it answers with,
// and what the client sent it.
struct fakesetup {
  // The test changes the answers and reads the counters while the server thread runs, hence the
  // atomics. Status 1 is a game in setup and 2 one that exists; godnation holds the nation of the
  // latest upload.
  std::atomic<int32_t> status{1}, msleft{-1}, infos{0}, goduploads{0}, godnation{0}, starts{0};
  std::atomic<int32_t> stop{0};
};

// Builds the reply field by field in the order the client reads them, so a field moved or left out
// shifts those behind it.
bytes fs_info(const fakesetup &s) {
  bytes b = {NM_INFO};
  auto i32 = [&](int32_t v) {
    bytes n = le32bytes(static_cast<uint32_t>(v));
    b.insert(b.end(), n.begin(), n.end());
  };
  i32(NETPROTOCOL);
  b.push_back(static_cast<uint8_t>(s.status.load()));
  for (char c : std::string(NEWGAME)) b.push_back(static_cast<uint8_t>(c));
  b.push_back(0);
  b.push_back(2);
  i32(0);
  b.push_back(INFOMAGIC);
  i32(s.msleft.load());
  b.push_back(0);
  bytes ctrl(200, 0);
  // A controller travels as one byte: closed is 65533, or 0xfffd, of which the low byte 0xfd is
  // sent.
  ctrl[MIDA] = CTRL_HUMAN, ctrl[MIDB] = CTRL_AI, ctrl[MIDC] = 0xfd;
  b.insert(b.end(), ctrl.begin(), ctrl.end());
  b.insert(b.end(), 400, 0);
  // The turn is -1 as long as the game is being set up, and 1 once it exists.
  i32(s.status == 1 ? -1 : 1);
  b.push_back(1);
  i32(0);
  return b;
}

// Serves a single connection. rawframe gives 0 when nothing came within its wait of 200, which
// lets the loop look at the stop flag. A result other than an H or J frame ends it.
void fs_serve(int lfd, fakesetup *s) {
  int fd = accept(lfd, nullptr, nullptr);
  bytes p;
  while (!s->stop) {
    int32_t k = rawframe(fd, &p, 200);
    if (k == 0) continue;
    if (k != 'H' && k != 'J') break;
    if (p.empty()) continue;
    if (p[0] == NM_INFOREQ) {
      s->infos++;
      rawsend(fd, hframe(fs_info(*s)));
    } else if (p[0] == NM_GODUP && p.size() > 2) {
      s->goduploads++;
      s->godnation = p[1];
    } else if (p[0] == NM_START) {
      s->starts++;
    }
  }
  close(fd);
}

struct chooserscript {
  // Besides 100 plus a nation, 1 presses Start Game and 3 disconnects.
  std::vector<int32_t> actions;  // one per frame, then 0
  size_t next = 0;
  int32_t confirm = 0;
  std::string messages, asked;
};
chooserscript cs2;

int32_t cs2_frame() {
  mysleep(2);
  return cs2.next < cs2.actions.size() ? cs2.actions[cs2.next++] : 0;
}
int32_t cs2_confirm(const char *q) {
  cs2.asked += std::string(q) + "|";
  return cs2.confirm;
}
int32_t cs2_browse(int32_t, int32_t, char *name, int32_t size) {
  mystrcpy(name, "Their God", size);
  return 0;
}
void cs2_message(const char *t) { cs2.messages += std::string(t) + "|"; }

// The real client runs in the test's thread against fs_serve in another. SetUp connects it and
// fetches the first information, because tcpclientchoose starts from what is already known.
class SetupClient : public testing::Test {
 protected:
  void SetUp() override {
    resetsettings();
    resetgeneral();
    dbglevel = 1;
    dbgreset();
    r = makenetroot("client");
    useclientroot(r);
    lfd = rawlisten(&fport);
    server = std::thread(fs_serve, lfd, &fs);
    ASSERT_EQ(socket_init(0, 0), 1);
    tcp_init(1);
    bool connected = false;
    // socket_connect returns 0 until the connection stands, so it is repeated for about 2.5
    // seconds at most.
    for (int32_t i = 0; i < 500 && !connected; i++) {
      connected = socket_connect("127.0.0.1", static_cast<uint16_t>(fport)) == 1;
      if (!connected) mysleep(5);
    }
    ASSERT_TRUE(connected);
    tcpconnected = 1;
    clearplayed();
    requestinfo();  // the client's first information, as the client's start reads it
    waitinfo();
    cs2 = chooserscript();
    client_hooks = {};
    client_hooks.message = cs2_message;
    choose_hooks = {cs2_frame, cs2_browse, cs2_confirm};
  }
  void TearDown() override {
    fs.stop = 1;
    tcp_close(MAINSOCKET);
    tcp_deinit();
    socket_shutdown();
    // The thread uses both fs and the listening socket, so it must have ended before either goes
    // away.
    server.join();
    close(lfd);
    choose_hooks = {};
    client_hooks = {};
    tcpconnected = 0;
    infopending = 0;
  }
  netroot r;
  fakesetup fs;
  int lfd = -1;
  int32_t fport = 0;
  std::thread server;
};

TEST_F(SetupClient, NationsThatCannotBeChosenSayWhyAndAGodReplacesAnothersOnlyWhenConfirmed) {
  for (int32_t n : {MIDA, MIDB, MIDC}) makesavedgod(r.save(), n, "alpha", 0);
  // In turn: an AI's nation, a closed one, nation 8 without a saved god, and one held by a human.
  // The question about the last is answered with no, so nothing is uploaded before 3 leaves.
  cs2.actions = {100 + MIDB, 100 + MIDC, 100 + 8, 100 + MIDA, 0, 0, 0, 3};
  EXPECT_EQ(tcpclientchoose(), 0) << "Disconnect";
  EXPECT_EQ(cs2.messages,
            "This nation is controlled by the AI. Choose another one.|This nation has been closed by the host. Choose "
            "another one.|You have not created a god for this nation|");
  EXPECT_EQ(cs2.asked,
            "Aurelon is already controlled by someone. Are you sure you want to replace Aurelon's current Pretender "
            "God with your one?|");
  EXPECT_EQ(fs.goduploads.load(), 0) << "cancelled";
  EXPECT_EQ(myplayed[MIDA], 0);
  cs2 = chooserscript();
  cs2.actions = {100 + MIDA, 1, 0, 0, 3};
  cs2.confirm = 1;
  EXPECT_EQ(tcpclientchoose(), 0);
  EXPECT_EQ(cs2.messages, "Their God is now the ruler of Aurelon|");
  // The counter is raised in the server's thread, so give it up to a second. The upload went out
  // earlier on the same connection, so it has been counted by then too.
  for (int32_t i = 0; i < 200 && fs.starts == 0; i++) mysleep(5);
  EXPECT_EQ(fs.goduploads.load(), 1);
  EXPECT_EQ(fs.godnation.load(), MIDA);
  EXPECT_EQ(fs.starts.load(), 1) << "Start Game asks the server";
  EXPECT_EQ(myplayed[MIDA], 1);
}

TEST_F(SetupClient, AtTheEndOfTheTimeTheClientGoesOnOnlyOnceTheGameExists) {
  // The time runs out while the server still sets up: the client stays.
  fs.msleft = 300;
  cs2.actions.assign(400, 0);
  uint32_t start = timems();
  // This thread plays the slow server: after the third request it reports no timer, and a second
  // later a game that exists. The client may not return before that second has passed.
  std::thread later([&] {
    while (fs.infos < 3) mysleep(5);  // the first, and one after the time ran out
    fs.msleft = -1;
    mysleep(1000);
    fs.status = 2;
  });
  EXPECT_EQ(tcpclientchoose(), 1);
  later.join();
  EXPECT_GE(timems() - start, 1000u) << "not before the server reports the game";
  EXPECT_EQ(cinfo.status, 2);
}

}  // namespace

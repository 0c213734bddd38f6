// A windowed server of a game being set up, with a client in the test
// process: the nation rows and keys of Waiting for Participants, Start Game
// once a god is uploaded, then on the status screen the host schedule as the
// status query reports it and the statistics before and after a hosting.
#include <SDL.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "foundation/strings.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "gui/guidata.h"
#include "net/messages.h"
#include "net/packets.h"
#include "net/schedule.h"
#include "net/setupphase.h"
#include "tests/support/display/progmainrun.h"
#include "tests/support/freeport.h"
#include "tests/screens/netfixture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/testgames.h"

namespace {

const char *const CLOCK = "1700000000";

// From the system: ports made from the process number met other tests' ports.
int32_t serverport() { return freeport(); }

void le32(std::string *s, uint32_t v) {
  for (int32_t i = 0; i < 4; i++) s->push_back(static_cast<char>(v >> (8 * i)));
}

// Sends the god as message 52 in a plain frame; the socket stays open.
int uploadgod(int32_t port, int32_t nation, const std::string &body) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0) return -1;
  std::string payload{static_cast<char>(NM_GODUP), static_cast<char>(nation), static_cast<char>(NM_2HBODY)};
  le32(&payload, static_cast<uint32_t>(body.size()));
  payload += body;
  std::string frame = "fH";
  le32(&frame, static_cast<uint32_t>(payload.size()));
  frame += payload;
  if (send(fd, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) return -1;
  return fd;
}

// The client threads wait for the server's script to reach its step; a loaded
// machine may take long to get there, and the test marks the file itself when
// the server's run ends, so the wait is bounded by the run.
constexpr int32_t STEPWAITMS = 300000;

// The server's run is forked while this thread waits: the wait takes no lock
// (no allocation, no stream), or the forked child could find one held and
// never get it. `polling` is set once the thread is in the loop.
bool waitfile(const char *path, int32_t ms, std::atomic<bool> *polling) {
  polling->store(true);
  for (int32_t i = 0; i < ms / 20; i++) {
    if (access(path, F_OK) == 0) return true;
    usleep(20000);
  }
  return false;
}

void untilpolling(const std::atomic<bool> &polling) {
  while (!polling.load()) usleep(1000);
}

void mark(const char *name) {
  FILE *f = fopen(name, "w");
  if (f) fputs("1", f), fclose(f);
}

// The nations of the early era, in order.
std::vector<int32_t> earlynations() {
  std::vector<int32_t> v;
  for (int32_t n = 5; n < NATIONROWS; n++)
    if (nationdata[n].era == 1) v.push_back(n);
  return v;
}

int32_t anyfree(uint16_t c) {
  int32_t count = 0;
  for (int32_t n = 5; n < NATIONROWS; n++)
    if (nationdata[n].era == 1 && kingdom[n].controller == c) count++;
  return count;
}

bool startactive() {
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && guiareas[i].action == NGA_START) return true;
  return false;
}

schedclock tuesdayseven() { return schedclock{2, 19, 0, 0, 1}; }

// Frames are the server's clock, a second each; its wall clock is Tuesday 19:00.
void serverclocks() {
  net_clock = [] { return static_cast<uint32_t>(uiframes()) * 1000u; };
  net_idlems = net_stallms = 86400000;
  sched_localtime = tuesdayseven;
}

std::vector<std::string> serverwords(int32_t port, const std::vector<std::string> &more) {
  std::vector<std::string> w{"-d", "--window", "--nocredits", "--nosound", "--noanimback", "--tcpserver", "--port",
                             std::to_string(port)};
  w.insert(w.end(), more.begin(), more.end());
  return w;
}

TEST(NetworkServer, WaitingForParticipantsRowsKeysAndStart) {
  const int32_t p = serverport();
  ASSERT_GT(p, 0);
  const std::vector<int32_t> early = earlynations();
  ASSERT_GE(early.size(), 2u);
  const int32_t nation = early[0], other = early[1];
  runtree srv = freshtree("setupserver"), gods = freshtree("setupgods");
  const std::string god = savenewgod(gods, other, "", 77).bytes;
  ASSERT_FALSE(god.empty());
  const std::string run = srv.root + "/run/";
  const std::string upload = run + "uploadnow";
  std::atomic<int> fd{-1};
  std::atomic<bool> polling{false};
  std::thread client([&] {
    if (waitfile(upload.c_str(), STEPWAITMS, &polling)) fd = uploadgod(p, other, god);
  });
  untilpolling(polling);

  const std::string title = "Waiting for Participants (net1)";
  const auto row = [&](const char *want) {
    return uicheck(title, [=] {
      const kingdomrec &k = kingdom[nation];
      std::string got = k.controller == 0 ? "open" : k.controller == NG_CLOSED ? "closed" : "ai";
      if (k.controller == CTRL_AI) got = std::to_string(k.ailevel);
      if (got != want) uifail("the row reads " + got + ", not " + want);
    });
  };
  uiscript s;
  s.name = "setupserver";
  s.shots = false;
  // The upload comes from a thread of this process while the screen runs
  // its frames as fast as it can: on a loaded machine 2000 frames passed
  // before the god arrived.
  s.waitframes = 20000;
  s.steps = {row("open")};
  for (const char *want : {"1", "2", "3", "4", "5", "6", "closed", "open"}) {
    s.steps.push_back(uiclick(title, NGA_NATION + nation));
    s.steps.push_back(row(want));
  }
  s.steps.push_back(uicheck(title, [] {
    if (startactive()) uifail("Start Game is offered without a human player");
    if (!uiboxup("Start Game")) uifail("Start Game is not shown");
  }));
  s.steps.push_back(uikey(title, 'C'));
  s.steps.push_back(uicheck(title, [] {
    if (anyfree(0) != 0) uifail("C left open nations");
  }));
  s.steps.push_back(uikey(title, 'O'));
  s.steps.push_back(uicheck(title, [] {
    if (anyfree(NG_CLOSED) != 0) uifail("O left closed nations");
    mark("uploadnow");
  }));
  // The uploaded god's row reads "human": then Start Game is offered.
  s.steps.push_back(uicheck("human", [] {
    if (!startactive()) uifail("Start Game is not offered after the upload");
  }));
  s.steps.back().frames = 3;  // the areas follow the items a frame later
  s.steps.push_back(uiclick(title, NGA_CANCEL));
  s.steps.push_back(uikey("Select Era", SDLK_ESCAPE));  // the server asks for the era again
  const mainrun r = runmain(srv, serverwords(p, {"--era", "1", "--mapfile", "small.map", "net1"}), CLOCK, &s,
                            serverclocks);
  mark((run + "uploadnow").c_str());
  client.join();
  if (fd >= 0) close(fd);
  EXPECT_EQ(r.failure, "") << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST(NetworkServer, ScheduleAsTheQueryReportsItAndStatisticsOfAHosting) {
  const int32_t p = serverport();
  ASSERT_GT(p, 0);
  runtree srv = freshtree("statusserver"), query = freshtree("statusquery");
  char keep[PATHSIZE];
  mystrcpy(keep, savepath, PATHSIZE);
  mystrcpy(savepath, srv.save().c_str(), PATHSIZE);
  ASSERT_TRUE(maketestgame("economy"));
  writetestgame("net1");
  const int32_t turn = gameturn;
  mystrcpy(savepath, keep, PATHSIZE);
  writefile(srv.save() + "/net1/" + global_mappic, std::string(1000, 'm'));
  const std::string run = srv.root + "/run/";
  std::string queried;
  const std::string querynow = run + "querynow";
  std::atomic<bool> polling{false};
  std::thread client([&] {
    if (!waitfile(querynow.c_str(), STEPWAITMS, &polling)) return;
    queried = runorv4(query, {"--textonly", "--tcpquery", "--ipadr", "127.0.0.1", "--port", std::to_string(p)},
                      CLOCK).out;
  });
  untilpolling(polling);

  uiscript s;
  s.name = "statusserver";
  s.shots = false;
  s.waitframes = 3000;
  const std::string t1 = "net1 (turn nbr " + std::to_string(turn) + ")";
  const std::string t2 = "net1 (turn nbr " + std::to_string(turn + 1) + ")";
  uistep answered = uicheck(t1, [] {});
  answered.frames = 300;  // the status query is answered meanwhile
  s.steps = {
      uiclick(t1, 4),
      uikey("No statistics collected yet", SDLK_ESCAPE),
      uiclick(t1, 3),
      uiclick("Host Schedule", 5),
      uitype("Hours left until next host", "900"),
      uikey("Hours left until next host", SDLK_RETURN),
      uicheck("Host Schedule",
              [] {
                if (timeleft != INT32_MAX) uifail("900 hours left is not the longest time: " + std::to_string(timeleft));
              }),
      uiclick("Host Schedule", 10 + 2),
      uitype("Hour for Hosting (0-23) (24=off)", "20"),
      uikey("Hour for Hosting (0-23) (24=off)", SDLK_RETURN),
      uicheck("Host Schedule",
              [] {
                if (hostinterval != 0) uifail("the interval was kept");
                for (int32_t d = 0; d < 7; d++)
                  if (pauseday[d]) uifail("a paused day was kept");
                if (hosthour[2] != 20) uifail("Tuesday's hour was not set");
              }),
      uikey("Host Schedule", SDLK_ESCAPE),
      uicheck(t1, [] { mark("querynow"); }),
      answered,
      uiclick(t1, 2),
      uiclick(t2, 4),
      uicheck("Recent Game Activity",
              [] {
                if (stathighest != 0) uifail("the hosting left no statistics row");
                if (uihastext("No statistics collected yet")) uifail("the statistics are not shown");
              }),
      uikey("Recent Game Activity", SDLK_ESCAPE),
      uiclick(t2, 9),
  };
  s.leaveframes = 3000;
  const mainrun r = runmain(srv, serverwords(p, {"--noquickhost", "--minutes", "90", "--pauseday", "3", "net1"}), CLOCK, &s,
                            [] {
                              // The loop's own clock: the fake one runs with every sleep of the packet threads.
                              serverclocks();
                              fakeclock_off();
                            });
  mark((run + "querynow").c_str());
  client.join();
  EXPECT_EQ(r.failure, "") << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(queried.find("Time left: 3600000 ms"), std::string::npos) << queried;
}

}  // namespace

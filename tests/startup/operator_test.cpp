// What an operator meets at the command line: every failure ends with exit
// code 1 and its reason, one host at a time per game, a stopped host leaves
// nothing behind, and the computer players' nations are chosen after the mods.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "fixture.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/runpaths.h"
#include "tests/support/childrun.h"

namespace {

// Each test in a tree of its own, a case of a table in a subfolder of it.
std::string optree(const std::string &sub = "") {
  const testing::TestInfo *t = testing::UnitTest::GetInstance()->current_test_info();
  return here() + "/operator/" + (t ? t->name() : "none") + (sub.empty() ? "" : "/" + sub);
}
std::string opsave() { return optree() + "/save"; }
std::string optmp(const std::string &sub) { return optree(sub) + "/tmp"; }

// Starts the program in optree(sub) with the words, input on its standard
// input; the save directory and the mod directory are shared by the test.
int opstart(const std::vector<std::string> &words, const std::string &sub, const std::string &input = "",
            const std::string &mods = "") {
  const std::string dir = optree(sub);
  mkdirs(optmp(sub).c_str());
  mkdirs(opsave().c_str());
  FILE *in = fopen((dir + "/stdin").c_str(), "wb");
  fputs(input.c_str(), in);
  fclose(in);
  childrun c;
  c.dir = dir;
  c.unset = {"DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORV4_DATA", "ORV4_CONF", "ORV4_MAPS",
             "ORV4_LOCALMAPS", "ORV4_MODS", "TMP", "TEMP"};
  c.env = {{"HOME", dir + "/home"}, {"TMPDIR", optmp(sub)}, {"ORV4_SAVE", opsave()}, {"ORV4_CLOCK", "515151"}};
  if (!mods.empty()) c.env.emplace_back("ORV4_MODS", mods);
  c.in = "stdin";
  return startchild(ORV4_BINARY, words, c);
}

struct opresult {
  int code = -1, signal = 0;
  std::string out, err, log;
};

opresult opwait(int pid, const std::string &sub) {
  opresult r;
  r.code = waitchild(pid, &r.signal);
  r.out = slurp(optree(sub) + "/stdout");
  r.err = slurp(optree(sub) + "/stderr");
  r.log = slurp(optree(sub) + "/log.txt");
  return r;
}

opresult oprun(const std::vector<std::string> &words, const std::string &sub = "run",
               const std::string &mods = "") {
  return opwait(opstart(words, sub, "", mods), sub);
}

std::string words(const std::vector<std::string> &w) {
  std::string s;
  for (const std::string &x : w) s += x + " ";
  return s;
}

bool holds(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// A new all-computer game on the small map at turn 1. It is won by victory
// points, which take years to sum up.
void opgame(const char *gname) {
  opresult r = oprun({"--textonly", "--allai", "--era", "1", "--mapfile", "small.map", "--capitalvp", "--summervp",
                      "--requiredvp", "5", "--superhost", "--endturn", "1", gname});
  ASSERT_EQ(r.code, 0) << r.err;
}

// A game that no host reaches the end of within a test: a bigger map and no
// victory points, so that a host stopped at a random time is always mid-game.
void oplonggame(const char *gname) {
  opresult r = oprun({"--textonly", "--allai", "--era", "1", "--mapfile", "midsize.map", "--superhost", "--endturn",
                      "1", gname});
  ASSERT_EQ(r.code, 0) << r.err;
}

int32_t opturn(const char *gname) {
  mystrcpy(savepath, opsave().c_str(), PATHSIZE);
  int32_t turn = -1;
  FILE *f = readfileheader(gname, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return -1;
  fclose(f);
  return turn;
}

// Every file of the game's directory, the hidden ones too.
std::map<std::string, std::string> opfiles(const char *gname) {
  std::map<std::string, std::string> files;
  const std::string dir = opsave() + "/" + gname;
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
        files[e->d_name] = slurp(dir + "/" + e->d_name);
    closedir(d);
  }
  return files;
}

// A local TCP port: listening (taken) or only bound (refuses connections).
struct opport {
  int fd = -1, nr = 0;
  explicit opport(bool listening) {
    fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0 || (listening && listen(fd, 1) != 0)) return;
    socklen_t n = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr *>(&a), &n);
    nr = ntohs(a.sin_port);
  }
  ~opport() { close(fd); }
  std::string text() const { return std::to_string(nr); }
};

TEST(OperatorExit, EveryFailureEndsWithExitCodeOneAndItsReason) {
  const opport taken(true), refusing(false);
  ASSERT_GT(taken.nr, 1023);
  ASSERT_GT(refusing.nr, 1023);
  std::string freeport;
  {
    const opport spare(false);
    freeport = spare.text();
  }
  const std::string mods = optree() + "/mods";
  mkdirs(mods.c_str());
  FILE *bad = fopen((mods + "/bad.om").c_str(), "wb");
  fputs("#modname \"Bad\"\n#newweapon 12\n", bad);
  fclose(bad);
  struct {
    std::vector<std::string> words;
    bool out;  // the line is on standard output, else on standard error
    std::string line;
  } cases[] = {
      {{"--textonly", "--host"}, false, "no game name given"},
      {{"-T", "--superhost"}, false, "no game name given"},
      {{"-T", "--finalhost"}, false, "no game name given"},
      {{"--verify"}, false, "no game name given"},
      {{"--verify", "nosuch"}, false, "There is no game called nosuch"},
      {{"-T", "--tcpserver", "--port", taken.text(), "g"}, false,
       "Network Error: Address already in use (port " + taken.text() + ")"},
      // Standard input ends where the server asks its port or its era.
      {{"-T", "--tcpserver"}, false, "no port number given"},
      {{"-T", "--tcpserver", "--port", freeport, "newgame"}, false, "no era given"},
      {{"--tcpquery", "--ipadr", "127.0.0.1", "--port", refusing.text()}, true, "Connection failed"},
      {{"--tcpquery", "--ipadr", "nosuch.invalid", "--port", "6000"}, true,
       "nosuch.invalid could not be found. Make sure you entered the correct address"},
      {{"-M", "nosuch.om", "--check"}, true, "Can't find mod: nosuch.om"},
      {{"--check", "-M", "nosuch.om"}, true, "Can't find mod: nosuch.om"},
      // The check runs once every option is read.
      {{"--check", "-M", "bad.om"}, false, "bad.om:2: Bad #newweapon command"},
  };
  // Side by side: the refused connection is given up only after a minute.
  std::vector<int> pids;
  for (size_t i = 0; i < std::size(cases); i++) pids.push_back(opstart(cases[i].words, std::to_string(i), "", mods));
  for (size_t i = 0; i < std::size(cases); i++) {
    const opresult r = opwait(pids[i], std::to_string(i));
    EXPECT_EQ(r.code, 1) << words(cases[i].words) << r.out << r.err;
    EXPECT_TRUE(holds(cases[i].out ? r.out : r.err, cases[i].line + "\n"))
        << words(cases[i].words) << "\nout: " << r.out << "\nerr: " << r.err;
    EXPECT_EQ(entries(optmp(std::to_string(i))), 0) << words(cases[i].words);
  }
}

TEST(Operator, ASecondHostOfTheSameGameRefusesAndChangesNothing) {
  opgame("twice");
  const int32_t turn = opturn("twice");
  ASSERT_GT(turn, 0);
  // The first host holds the game while its pre-command waits for the test.
  // A computer players' game is hosted by --superhost; at the end turn it stops.
  const std::string started = optree("first") + "/started";
  const int first = opstart({"-T", "--superhost", "--endturn", std::to_string(turn + 1), "twice", "--preexec",
                             "[ -e started ] || { touch started; for i in $(seq 600); do [ -e release ] && break; "
                             "sleep 0.1; done; }"},
                            "first");
  for (int i = 0; i < 600 && access(started.c_str(), F_OK) != 0; i++) usleep(50000);
  ASSERT_EQ(access(started.c_str(), F_OK), 0);
  const std::map<std::string, std::string> before = opfiles("twice");
  for (const char *mode : {"--host", "--superhost", "--finalhost"}) {
    const opresult second = oprun({"-T", mode, "twice"}, "second");
    EXPECT_EQ(second.code, 1) << mode << second.err;
    EXPECT_TRUE(holds(second.err, "Game twice is being hosted by another process\n")) << mode << second.err;
    EXPECT_TRUE(opfiles("twice") == before) << mode;
    EXPECT_EQ(entries(optmp("second")), 0) << mode;
  }
  touch(optree("first") + "/release");
  const opresult r = opwait(first, "first");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(opturn("twice"), turn + 1) << "exactly one hosted turn";
}

TEST(Operator, AHostStoppedBySigtermLeavesNoTemporaryDirectoryAndHostsAgain) {
  oplonggame("stopped");
  std::mt19937 draw(8282);
  int32_t turn = opturn("stopped");
  for (int i = 0; i < 10; i++) {
    const int pid = opstart({"--textonly", "--superhost", "--endturn", "1000", "stopped"}, "host");
    usleep(100000 + draw() % 2000000);
    kill(pid, SIGTERM);
    const opresult r = opwait(pid, "host");
    EXPECT_EQ(r.signal, SIGTERM) << i << r.err;
    EXPECT_EQ(entries(optmp("host")), 0) << i;
    const int32_t now = opturn("stopped");
    EXPECT_GE(now, turn) << i << ": the game files stand whole";
    turn = now;
  }
  const opresult r = oprun({"--textonly", "--superhost", "--endturn", std::to_string(turn + 1), "stopped"});
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(opturn("stopped"), turn + 1);
}

TEST(Operator, AllAiTakesTheNationOfAnEnabledModIntoTheGame) {
  const opresult r = oprun({"-d", "--textonly", "--allai", "--era", "2", "--mapfile", "midsize.map", "-M",
                            "example_arms.om", "-M", "example_realm.om", "--superhost", "--endturn", "1", "modded"},
                           "run", ORV4_SOURCE_DIR "/data/mods");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(holds(r.log, "Briarholt cont 2\n")) << r.log;
}

}  // namespace

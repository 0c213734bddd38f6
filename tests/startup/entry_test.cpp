// The program itself, run as a user runs it: a fresh home, no display, and
// only what the command line, standard input and the files say.
#include <gtest/gtest.h>

#include <dirent.h>
#include <ftw.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "fixture.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/rules_slots.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/reset.h"
#include "game/rules_abilities.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "tests/support/childrun.h"
#include "tests/support/game/fixturegame.h"

namespace {

// How one run ended and what it wrote. The tests compare these texts after the program is gone, so
// nothing is read while it still runs.
struct result {
  int code = -1;    // exit code, -1 when a signal ended it
  int signal = 0;
  std::string out, err, log;
};

const char *const REFUSAL = "Text only mode can only be used with --tcpserver, --tcpquery, --makemap or --host";

// Each test runs the program in a tree of its own: tests run side by side,
// and one test's temporary directories must not show in another's count.
std::string base() {
  // The test info is null outside a running test, hence the fallback name. Suite and test name
  // together keep two tests from sharing a tree.
  const testing::TestInfo *t = testing::UnitTest::GetInstance()->current_test_info();
  return here() + "/program/" + (t ? std::string(t->test_suite_name()) + "." + t->name() : "none");
}
std::string rundir() { return base() + "/run"; }
std::string tmpbase() { return base() + "/tmp"; }
std::string homedir() { return base() + "/home"; }
// The program derives this path from HOME by itself. The test process writes its games here by
// pointing savepath at it, so both sides must agree on the path.
std::string savedir() { return homedir() + "/.local/share/orv4/savedgames"; }

// Runs the program in rundir() with the words as its arguments and input on
// its standard input.
result orv4(const std::vector<std::string> &words, const std::string &input = "", const char *clock = nullptr) {
  // Sets up the tree, runs the program to its end and collects its outputs. The home directory is
  // not emptied between calls, so a later run within a test sees the games and turns an earlier
  // one left.
  mkdirs(rundir().c_str());
  mkdirs(tmpbase().c_str());
  // A run that writes no log must give an empty text, not the log of the run before it.
  remove((rundir() + "/log.txt").c_str());
  // Input comes from a file, so the program meets the end of input right after the text; an empty
  // input ends at once and no run can wait for a person to type.
  FILE *in = fopen((rundir() + "/stdin").c_str(), "wb");
  fputs(input.c_str(), in);
  fclose(in);
  childrun c;
  c.dir = rundir();
  // Settings of the person running the tests must not reach the program: a display would let the
  // window open, and a path variable would send it to directories outside this tree.
  c.unset = {"DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORV4_DATA", "ORV4_SAVE", "ORV4_CONF",
             "ORV4_MAPS", "ORV4_LOCALMAPS", "ORV4_MODS", "TMP", "TEMP", "ORV4_CLOCK"};
  // With a null clock the variable stays out of the environment and the run goes by the real time.
  if (clock) c.env.emplace_back("ORV4_CLOCK", clock);
  c.env.insert(c.env.end(), {{"HOME", homedir()}, {"TMPDIR", tmpbase()}});
  c.in = "stdin";
  result r;
  r.code = waitchild(startchild(ORV4_BINARY, words, c), &r.signal);
  r.out = slurp(rundir() + "/stdout");
  r.err = slurp(rundir() + "/stderr");
  r.log = slurp(rundir() + "/log.txt");
  return r;
}

// Callback of the tree walk below. remove takes files as well as empty directories, and a result
// other than 0 ends the walk.
int removeentry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

// What a killed run could not remove itself.
void cleartmp() {
  // FTW_DEPTH visits what is in a directory before the directory itself, so each is empty when its
  // turn comes; FTW_PHYS keeps the walk from following links out of the tree. The base goes too,
  // so it is made again afterwards.
  nftw(tmpbase().c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
  mkdirs(tmpbase().c_str());
}

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

int count(const std::string &text, const std::string &part) {
  int n = 0;
  // The search goes on one character after each hit, so overlapping hits count too. The part must
  // not be empty.
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

// A game directory with a master file of the turn, header only.
void makegame(const char *gname, int32_t turn) {
  // savepath belongs to the test process and is what the file writers use; the program being run
  // finds the same directory through HOME.
  mystrcpy(savepath, savedir().c_str(), PATHSIZE);
  // The numbers come back in the verify report: 77 as the game number and turn as the turn number.
  // Realm -1 stands for the master file, as in the header reads below.
  FILE *f = createfileheader(gname, 77, turn, 1, -1, "filler", 0, 1234);
  ASSERT_TRUE(f);
  ASSERT_EQ(closegamefile(f), 1);
}

// The fixture game in the tables, ready to be written for the program. The
// program knows only the shipped monster types, so the fixture's own types
// give way to a shipped one.
void makehostedtables() {
  mystrcpy(savepath, savedir().c_str(), PATHSIZE);
  makefixturegame();
  // Looks for the first shipped type with hp and ap of at least 1. If none before the last one
  // qualifies, the loop stops at the last one.
  int32_t shipped = 1;
  while (shipped < lastbuiltinmon() && (mondata[shipped].hp < 1 || mondata[shipped].ap < 1)) shipped++;
  // highestunit is itself a valid index, so the loop includes it. Types from FIXGODTYPE on are the
  // fixture's own; units of lower types keep theirs.
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].mnr >= FIXGODTYPE) setunitmnr(u, shipped);
}

// The fixture game as a game directory the program can host.
void makehostedgame(const char *gname) {
  // The tables stay filled after writing, so a test can change them and write one of the files
  // again, or use them to compare with what the hosting wrote.
  makehostedtables();
  writefixturegame(gname);
}

std::string describe(const std::vector<std::string> &words) {
  std::string s;
  for (const std::string &w : words) s += w + " ";
  return s;
}

TEST(Program, EarlyExitsLeaveNoTemporaryDirectory) {
  struct {
    std::vector<std::string> words;
    int code;
    const char *out;
  } cases[] = {
      {{"--check"}, 0, ""},
      {{"--version"}, 0, "Orvanes 4, version 4.01 ("},
      {{"-v"}, 0, "Orvanes 4, version 4.01 ("},
      {{"--help"}, 0, "usage: orv4 [option(s)] [gamename]\n"},
      {{"--exit"}, 15, ""},
  };
  for (auto &c : cases) {
    result r = orv4(c.words);
    EXPECT_EQ(r.code, c.code) << describe(c.words) << r.err;
    // rfind from position 0 tests for a beginning only, which leaves the rest of the version line
    // and the help text open. An empty expected text matches whatever was written.
    EXPECT_EQ(r.out.rfind(c.out, 0), 0u) << describe(c.words) << r.out;
    // The temporary directory lies under TMPDIR, which is this test's own, so one entry here is
    // one directory the run failed to remove.
    EXPECT_EQ(entries(tmpbase()), 0) << describe(c.words);
  }
}

TEST(Program, RefusalsGoToStandardErrorWithExitCodeOne) {
  struct {
    std::vector<std::string> words;
    const char *message;
  } cases[] = {
      {{"--textonly"}, REFUSAL},
      {{"-T", "mygame"}, REFUSAL},
      {{"--tcpclient", "--textonly"}, REFUSAL},
      {{"--allai", "--textonly", "mygame"}, REFUSAL},
      {{"--tcpquery"}, "no --ipadr set"},
      {{"--tcpquery", "--ipadr", "127.0.0.1"}, "no --port set"},
      {{"--host", "--textonly", "../elsewhere"}, "Bad game name '../elsewhere'"},
      // No display: the window cannot open, and nothing waits on a box.
      {{}, "Failed to init OpenGL"},
      {{"mygame"}, "Failed to init OpenGL"},
  };
  for (auto &c : cases) {
    result r = orv4(c.words);
    EXPECT_EQ(r.code, 1) << describe(c.words);
    // Heading, message and the line end after it are matched as one piece, so extra words behind a
    // message would fail.
    EXPECT_TRUE(has(r.err, std::string("Något gick fel!\n") + c.message + "\n")) << describe(c.words) << r.err;
    // Only the video start-up's own lines, one per attempt to reach a display.
    std::string out = r.out;
    // The line is 46 characters long with its line end. Each pass erases one copy and searches
    // again from the start, until none is left; whatever remains is unexpected output.
    for (size_t at; (at = out.find("Could not init SDL: No available video device\n")) != std::string::npos;)
      out.erase(at, 46);
    EXPECT_EQ(out, "") << describe(c.words);
    EXPECT_EQ(entries(tmpbase()), 0) << describe(c.words);
  }
}

TEST(Program, TextOnlyRunsAcceptedWithABatchMode) {
  // Each gets past the text-only refusal to its mode's entry.
  struct {
    std::vector<std::string> words;
    int code;
    bool out;  // the text is on standard output, else on standard error
    const char *message;
  } cases[] = {
      {{"--makemap", "newmap", "--textonly", "--mapsize", "10", "10"}, 1, false, "maparea too small"},
      // The server asks for its port, and standard input ends: nothing to serve.
      {{"--tcpserver", "--textonly"}, 1, true, "Enter port number (1024-65535): "},
      {{"-S", "-T"}, 1, true, "Enter port number (1024-65535): "},
      {{"--tcpquery", "--port", "6000"}, 1, false, "no --ipadr set"},
  };
  for (auto &c : cases) {
    result r = orv4(c.words);
    EXPECT_EQ(r.code, c.code) << describe(c.words);
    EXPECT_TRUE(has(c.out ? r.out : r.err, c.message)) << describe(c.words) << r.out << r.err;
    // Failing later with the mode's own message shows that the run got past the check on text-only
    // mode; this line rules out that both texts were written.
    EXPECT_FALSE(has(r.err, REFUSAL)) << describe(c.words);
    EXPECT_EQ(entries(tmpbase()), 0) << describe(c.words);
  }
}

TEST(Program, LogHoldsBannerAndPaths) {
  // A hosting run is used because it passes through the whole start-up without a display and ends
  // by itself with code 0.
  makehostedgame("logged");
  result r = orv4({"-d", "--textonly", "--host", "logged"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string banner =
      "\n-------------------------\n----- ORVANES 4 -------\n-------------------------\n\n"
      "Version version 4.01 (401)dbglevel 1 pc_endian\n";
  // The banner has to be the very first text of the log. The single -d shows in it as dbglevel 1.
  EXPECT_EQ(r.log.rfind(banner, 0), 0u) << r.log;
  const std::string home = homedir();
  for (const std::string &line :
       {"confpath='" + home + "/.config/orv4'\n", "savepath='" + savedir() + "'\n",
        "modpath='" + home + "/.local/share/orv4/mods'\n", "localmappath='" + home + "/.local/share/orv4/maps'\n",
        std::string("temppath='") + tmpbase() + "/orv4_"})
    EXPECT_TRUE(has(r.log, line)) << line << r.log;
  // A text that is not found gives npos, the largest value, so a missing left side fails its
  // comparison. The general_init line is covered that way, as it stands on the left in the last of
  // the three.
  EXPECT_LT(r.log.find("datapath='"), r.log.find("confpath='"));
  EXPECT_LT(r.log.find("temppath='"), r.log.find("-- general_init --"));
  EXPECT_LT(r.log.find("-- general_init --"), r.log.find("-- start --"));
  EXPECT_TRUE(has(r.log, "-- no sound --\n"));
  EXPECT_TRUE(isdir(home + "/.local/share/orv4/mods"));
  EXPECT_EQ(entries(tmpbase()), 0);

  // Without -d the log level is 0: none of this is written.
  r = orv4({"--textonly", "--host", "logged"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(has(r.log, "ORVANES 4"));
}

TEST(Program, HostRunsTheUserCommandsAroundTheHostStep) {
  makehostedgame("hosted");
  // The pre-command writes its $0 to standard error, which names the shell that runs it. The
  // post-command writes to a file as well as to standard output.
  result r = orv4({"--textonly", "--host", "hosted", "--preexec", "echo PRE; echo $0 >&2", "--postexec",
                   "echo POST >postexec.txt; echo POST"});
  ASSERT_EQ(r.code, 0) << r.err;
  size_t pre = r.out.find("PRE\n"), host = r.out.find("new turn completed\n"), post = r.out.find("POST\n");
  ASSERT_NE(host, std::string::npos) << r.out;
  EXPECT_LT(pre, host) << r.out;
  EXPECT_LT(host, post) << r.out;
  // The whole of standard error is compared, so a warning from the hosting itself would fail here
  // too.
  EXPECT_EQ(r.err, "sh\n");  // through the shell
  // The command gave a relative name and the file turns up in rundir(), so user commands run in
  // the program's own working directory.
  EXPECT_EQ(slurp(rundir() + "/postexec.txt"), "POST\n");
  EXPECT_FALSE(has(r.out, "Failed to execute user command"));
  EXPECT_EQ(entries(tmpbase()), 0);

  // A command the shell cannot start is reported; hosting goes on.
  for (const std::vector<std::string> &words :
       {std::vector<std::string>{"-T", "-g", "hosted", "--preexec", "/nonexistent/command", "--postexec", "echo POST"},
        std::vector<std::string>{"-T", "--finalhost", "hosted", "--preexec", rundir() + "/stdin", "--postexec",
                                 "echo POST"}}) {
    // One command does not exist, the other is the input file, which has no execute permission. A
    // POSIX shell reports these with status 127 and 126. The game is not written anew, so each run
    // hosts the turn that the one before it made.
    r = orv4(words);
    EXPECT_EQ(r.code, 0) << describe(words) << r.err;
    size_t failed = r.out.find("Failed to execute user command\n");
    host = r.out.find("new turn completed\n");
    EXPECT_NE(failed, std::string::npos) << describe(words) << r.out;
    EXPECT_LT(failed, host) << r.out;
    EXPECT_LT(host, r.out.find("POST\n")) << r.out;
  }

  // A command that runs and fails is the user's business, not a start failure.
  r = orv4({"-T", "--host", "hosted", "--preexec", "exit 3"});
  // Status 3 comes from the command itself, unlike the shell's own 126 and 127, so it must not be
  // taken for a failed start.
  EXPECT_EQ(r.code, 0);
  EXPECT_FALSE(has(r.out, "Failed to execute user command"));

  // Without a master file there is nothing to host.
  r = orv4({"-T", "--host", "nosuchgame"});
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(has(r.err, "no fatherland file found")) << r.err;
}

TEST(Program, HostingTheFixtureGameWritesTheNextTurn) {
  makehostedgame("next");
  result r = orv4({"-d", "-d", "--textonly", "--host", "next"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(r.log, "hosting from turn nbr 12 to turn nbr 13")) << r.log;
  // The position moves on with each step found, so the steps must stand in this order. After a
  // missing step it is npos and the steps behind it fail as well.
  size_t at = r.log.find("fatherland ok");
  for (const char *step : {"host step 1 host_init: Init", "host step 4 host_ai: AI thinking",
                           "host step 33 host_move: Move", "host step 73 host_updateendstats: (label kept)",
                           "host step 83 checkgame: Checking"}) {
    size_t next = r.log.find(step, at);
    EXPECT_NE(next, std::string::npos) << step;
    at = next;
  }
  EXPECT_FALSE(has(r.log, "2h file was")) << "both orders files are taken";
  int32_t turn = -1, key = 0;
  // Realm -1 reads the master file, the others the files of the two nations. All three must have
  // moved from turn 12 to 13 and carry a key other than the one the fixture was written with.
  for (int32_t realm : {-1, static_cast<int32_t>(FIXA), static_cast<int32_t>(FIXB)}) {
    FILE *f = readfileheader("next", FIXTUREGAMENBR, -1, 1, realm, &turn, nullptr, nullptr, nullptr, 1, nullptr, &key);
    ASSERT_TRUE(f) << realm;
    fclose(f);
    EXPECT_EQ(turn, FIXTURETURN + 1) << realm;
    EXPECT_NE(key, FIXTUREKEY) << realm;
  }
  EXPECT_EQ(entries(tmpbase()), 0);
}

TEST(Program, IllegalOrdersAndARewiredMapFromAnOrdersFileChangeNothing) {
  makehostedgame("crafted");
  // A's orders file: storming his own capital, an empowerment of path 200,
  // and a province of his with other neighbours and terrain.
  const landgeorec geo = landgeo[FIXCAPA];
  // The neighbours and terrain were copied beforehand, because the next lines change the very
  // table entry that the end of the test compares.
  com[FIXGODA].host_order = 31;
  com[FIXPROPHETA].host_order = 5;
  com[FIXPROPHETA]._a1 = 200;
  landgeo[FIXCAPA].nbr[0] = 19;
  landgeo[FIXCAPA].terrain = TER_SEA;
  // Only A's orders file is written again, so the master file still holds the true map. Turn, game
  // number and key are the fixture's own: the contents are wrong, not the header.
  save2h(FIXA, "crafted", FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY);
  result r = orv4({"-d", "--textonly", "--host", "crafted"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.signal, 0);
  EXPECT_TRUE(has(r.out, "new turn completed\n")) << r.out;
  // One message for each of the two changed commanders, and none for the rest of the fixture.
  EXPECT_EQ(count(r.log, "has an invalid host_order"), 2) << r.log;
  EXPECT_TRUE(has(r.log, "has an invalid host_order 5")) << r.log;
  EXPECT_TRUE(has(r.log, "has an invalid host_order 31")) << r.log;
  // Says something only when the program is built with AddressSanitizer, which reports a bad
  // memory access this way.
  EXPECT_FALSE(has(r.err, "ERROR: AddressSanitizer")) << r.err;
  int32_t turn = -1;
  FILE *f = readfileheader("crafted", FIXTUREGAMENBR, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(f);
  // Loads the hosted master file over the changed tables of the test process. Without it the
  // comparison below would see the test's own changes.
  ASSERT_TRUE(getfatherland(f));
  fclose(f);
  EXPECT_EQ(landgeo[FIXCAPA].nbr[0], geo.nbr[0]);
  EXPECT_EQ(landgeo[FIXCAPA].terrain, geo.terrain);
}

TEST(Program, HostingGivesCommandersWhatTheirItemsGive) {
  makehostedtables();
  int32_t eye = mitemnr("Warding Glass Eye");
  ASSERT_GT(eye, 0);
  // With an empty mask the checks at the end would read 0 equals 0 and pass whatever the hosting
  // did.
  ASSERT_GT(itemdata[eye].ben, 0u);
  ASSERT_GT(itemdata[eye].ben2, 0u);
  comrec &prophet = com[FIXPROPHETA];
  int32_t u = prophet.unr;
  // A slot his body has for such an item, so that the aftermath leaves it there.
  int32_t slot = COMITEMS - 1;
  while (slot > 0 && slotfor(u, -1, slot) != SK_MISC) slot--;
  // The search ends at slot 0 without looking at it, so the slot found is checked once more.
  ASSERT_EQ(slotfor(u, -1, slot), SK_MISC);
  prophet.items[slot] = static_cast<int16_t>(eye);
  // The bits are taken away before the game is written, so finding them afterwards shows that the
  // hosting set them from the item.
  unit[u].ben &= ~itemdata[eye].ben;
  unit[u].ben2 &= ~itemdata[eye].ben2;
  // The count must be 0 beforehand for the 1 at the end to be the hosting's work.
  ASSERT_EQ(getownfx(u, 602), 0);
  writefixturegame("itembits");

  result r = orv4({"--textonly", "--host", "itembits"});
  ASSERT_EQ(r.code, 0) << r.err;
  int32_t turn = -1;
  FILE *f = readfileheader("itembits", FIXTUREGAMENBR, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1, nullptr, nullptr);
  ASSERT_TRUE(f);
  EXPECT_EQ(turn, FIXTURETURN + 1);
  // The tables still hold this test's own values. Emptying them first means that what is checked
  // below was read from the hosted file.
  cleargame(1);
  ASSERT_TRUE(getfatherland(f));
  fclose(f);
  EXPECT_EQ(com[FIXPROPHETA].items[slot], eye);
  EXPECT_EQ(unit[u].ben & itemdata[eye].ben, itemdata[eye].ben);
  EXPECT_EQ(unit[u].ben2 & itemdata[eye].ben2, itemdata[eye].ben2);
  EXPECT_EQ(getownfx(u, 602), 1) << "the glass eye took one of his own";
}

TEST(Program, SuperhostHostsAgainAndAgain) {
  makehostedgame("again");
  // The count file lies in rundir(), which outlives a test run. Three old lines in it would make
  // the first pre-command stop the program before any hosting.
  remove((rundir() + "/count").c_str());  // an earlier run's count
  // The third pre-command stops the endless hosting from outside.
  result r = orv4({"-T", "--superhost", "again", "--preexec",
                   "echo PRE; echo x >>count; [ $(wc -l <count) -ge 3 ] && kill $PPID; true", "--postexec",
                   "echo POST"});
  // The program is the shell's parent, so kill $PPID ends it by SIGTERM and no exit code is left
  // to check.
  EXPECT_EQ(r.signal, SIGTERM) << r.code << r.err;
  // The third PRE is written before the kill, which comes before the third hosting: three PRE, but
  // two completed turns and two POST. Turns 12 and 13 each show up once, so the second hosting
  // started from the result of the first.
  EXPECT_EQ(count(r.out, "PRE\n"), 3) << r.out;
  EXPECT_EQ(count(r.out, "Turn nbr 12\n"), 1) << r.out;
  EXPECT_EQ(count(r.out, "Turn nbr 13\n"), 1) << r.out;
  EXPECT_EQ(count(r.out, "new turn completed\n"), 2) << r.out;
  EXPECT_EQ(count(r.out, "POST\n"), 2) << r.out;
  // A program ended by a signal does not get to remove its temporary directory, so the test does
  // it.
  cleartmp();
}

TEST(Program, VerifyWritesTheReports) {
  // Only a header is written, yet the report on the master file needs no more than that.
  makegame("checked", 6);
  const std::string report = savedir() + "/checked/vuzizuzu.chk";
  result r = orv4({"--verify", "checked"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(slurp(report), "Davadezivo file\n  gamenbr 77\n  turnnbr 6\n  stardate 0\n");
  EXPECT_EQ(entries(tmpbase()), 0);

  // Without a game name the name is asked on standard input.
  remove(report.c_str());
  // The old report was removed first, so the one read below must come from this run.
  r = orv4({"--verify"}, "checked\n");
  ASSERT_EQ(r.code, 0) << r.err;
  // The whole output is compared: the question appears once and nothing follows it.
  EXPECT_EQ(r.out, "Enter Game Name: ");
  EXPECT_TRUE(has(slurp(report), "turnnbr 6"));

  // No answer at all is no game name.
  r = orv4({"--verify"}, "");
  EXPECT_EQ(r.code, 1);
  EXPECT_TRUE(has(r.err, "no game name given")) << r.err;
  EXPECT_EQ(entries(tmpbase()), 0);
}

TEST(Program, VerifyReportsOnTheFixtureGame) {
  // Only nations with a file stem in the program's own table have files it looks for.
  std::vector<int32_t> named;
  // Reports are named after the stem, so a nation with an empty one would have no file name to
  // look for.
  for (int32_t k : {FIXA, FIXB})
    if (nationdata[k].stem[0]) named.push_back(k);
  mystrcpy(savepath, savedir().c_str(), PATHSIZE);
  makefixturegame();
  writefixturegame("fixture");
  result r = orv4({"--verify", "fixture"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(slurp(savedir() + "/fixture/vuzizuzu.chk"), "Davadezivo file\n  gamenbr 4711\n  turnnbr 12\n  stardate 0\n");
  for (int32_t k : named) {
    std::string report = slurp(savedir() + "/fixture/" + nationdata[k].stem + ".chk");
    // Only the beginning is fixed, and the game and turn number in it must match the master report
    // above.
    EXPECT_EQ(report.rfind("2h file is OK!\n  gamenbr 4711\n  turnnbr 12\n", 0), 0u) << k << report;
  }
  EXPECT_EQ(entries(tmpbase()), 0);
}

// Every file of a game directory by name.
std::map<std::string, std::string> gamefiles(const char *gname) {
  std::map<std::string, std::string> files;
  std::string dir = savedir() + "/" + gname;
  // A directory that cannot be opened gives an empty map. Names that begin with a dot are passed
  // over, among them the directory's own two entries.
  if (DIR *d = opendir(dir.c_str())) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') files[e->d_name] = slurp(dir + "/" + e->d_name);
    closedir(d);
  }
  return files;
}

void putgamefiles(const char *gname, const std::map<std::string, std::string> &files) {
  std::string dir = savedir() + "/" + gname;
  // Files already there go first, including ones a hosting added that the saved set lacks.
  // Otherwise they would be input to the next hosting and the two runs would not start alike.
  for (auto &[name, bytes] : gamefiles(gname)) remove((dir + "/" + name).c_str());
  for (auto &[name, bytes] : files) {
    FILE *f = fopen((dir + "/" + name).c_str(), "wb");
    ASSERT_TRUE(f) << name;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
}

int32_t newturnkey(const char *gname) {
  int32_t turn = -1, key = 0;
  // Returns -1 when no header can be read, which the caller's check for a key above 0 then
  // catches.
  FILE *f = readfileheader(gname, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1, nullptr, &key);
  if (!f) return -1;
  fclose(f);
  return key;
}

TEST(Program, AFixedClockRepeatsAHostingByteForByte) {
  makehostedgame("repeated");
  const std::map<std::string, std::string> before = gamefiles("repeated");
  std::map<std::string, std::string> hosted[2];
  for (auto &after : hosted) {
    // The second round must start from the same bytes as the first, not from the turn that the
    // first one made.
    putgamefiles("repeated", before);
    result r = orv4({"--textonly", "--host", "repeated"}, "", "424242");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has(r.log, "fixed clock 424242")) << r.log;
    after = gamefiles("repeated");
  }
  // Two runs that both left the files alone would be equal as well; this shows that the hosting
  // did change them.
  EXPECT_NE(hosted[0], before);
  EXPECT_EQ(hosted[0], hosted[1]);

  // A clock that is no number is reported and the real one goes on.
  putgamefiles("repeated", before);
  // The trailing letter is enough to refuse the value. The run must still succeed, as a bad clock
  // is only a warning.
  result r = orv4({"--textonly", "--host", "repeated"}, "", "42x");
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(r.log, "*** Warning: ORV4_CLOCK is no number of seconds: '42x'")) << r.log;
}

// The text between the first line holding from and the next holding to.
std::string between(const std::string &log, const std::string &from, const std::string &to) {
  // Without the first text the result is empty and the callers' search in it fails. The result
  // begins with that text itself.
  size_t a = log.find(from);
  if (a == std::string::npos) return "";
  // The search starts behind the first text because that one may hold the second: "host step 37
  // host_drown" contains "host step" and would otherwise end the piece at once.
  size_t b = log.find(to, a + from.size());
  return log.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

TEST(Program, HostsTheTestGamesAsWritten) {
  // The work each scenario's steps must show in the log.
  struct step {
    // The work text must stand between from and to, so the same words in another step do not
    // count. Some from texts end in a line end, which keeps "host: build" from matching "host:
    // buildarmies".
    const char *from, *to, *work;
  };
  const struct {
    const char *scenario;
    std::vector<step> steps;
  } games[] = {
      {"economy",
       {{"host: research", "host step", "  player 5 researching "},
        {"host: research", "host step", "  player 6 researching "},
        {"host: buildarmies", "host step", "  new com "},
        {"host: buildarmies", "host step", "  new unit "},
        {"host: upkeep", "host step", "cost for "},
        {"host: payup", "host step", "  payup 5 "}}},
      {"siege",
       {{"host: changesieger\n", "host step", "  Changing siege owner in 11, "},
        {"host: build\n", "host step", "building fort nbr "},
        {"host: build\n", "host step", "  siege str in land "},
        {"host: build\n", "host step", "  desiege str in land "},
        {"host: inc\n", "host step", "Income for "},
        {"host: inc\n", "host step", "  destealth str in land "},
        {"host: mercs\n", "host step", "Merc 1 "}}},
  };
  for (const auto &g : games) {
    SCOPED_TRACE(g.scenario);
    // The path is quoted for the shell, and the tool's output is dropped so that it does not mix
    // with the test's own.
    const std::string cmd = std::string(ORV4_TESTGAME) + " '" + savedir() + "' " + g.scenario + " > /dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    // The tool must refuse to write over a game that is already there.
    EXPECT_NE(std::system(cmd.c_str()), 0) << "a second game over the first";
    const std::map<std::string, std::string> before = gamefiles(g.scenario);
    // An empty set would make the restoring below clear the game directory.
    ASSERT_FALSE(before.empty());
    std::map<std::string, std::string> hosted[2];
    for (auto &after : hosted) {
      putgamefiles(g.scenario, before);
      result r = orv4({"-d", "-d", "--textonly", "--host", g.scenario}, "", "424242");
      ASSERT_EQ(r.code, 0) << r.err;
      EXPECT_TRUE(has(r.out, "new turn completed\n")) << r.out;
      // Checked in both rounds. from and work are printed on failure because several steps share
      // the same from text.
      for (auto &s : g.steps) EXPECT_TRUE(has(between(r.log, s.from, s.to), s.work)) << s.from << ": " << s.work;
      EXPECT_FALSE(has(r.log, "illegal unit")) << "the scenario queues only what may be recruited";
      EXPECT_FALSE(has(r.log, "illegal com")) << "the scenario queues only what may be recruited";
      EXPECT_FALSE(has(r.log, "has an invalid host_order")) << "the scenario gives only legal orders";
      EXPECT_FALSE(has(r.out + r.log, "is corrupted")) << "every orders file is read";
      after = gamefiles(g.scenario);
    }
    EXPECT_NE(hosted[0], before);
    // Same files and same clock must give the same directory: every file name and every byte is
    // compared.
    EXPECT_EQ(hosted[0], hosted[1]);
  }
}

TEST(Program, HostsThePillageTestGame) {
  const std::string cmd = std::string(ORV4_TESTGAME) + " '" + savedir() + "' pillage > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::map<std::string, std::string> before = gamefiles("pillage");
  // Two -d raise the log level so that the steps write out the work looked for below.
  result r = orv4({"-d", "-d", "--textonly", "--host", "pillage"}, "", "515151");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(r.log, "  Bertil is pillaging in ")) << r.log;
  EXPECT_TRUE(has(r.log, "Reliquish successful, 5 -> 6")) << r.log;
  // A step that is only a placeholder announces itself in the log as not built yet. Its absence
  // alone would also fit a step that never ran, so the loop after this one looks for the steps'
  // own headings.
  for (const char *step : {"host_relinquish", "host_pillage", "host_heroes", "host_offloners", "host_scorelist",
                           "host_becomehero", "finalscores"})
    EXPECT_FALSE(has(r.log, std::string("  ") + step + ": not built yet")) << step;
  for (const char *line : {"host: relinquish", "host: pillage", "host: heroes", "host: offloners", "host: scorelist",
                           "host: becomehero"})
    EXPECT_TRUE(has(r.log, line)) << line;
  EXPECT_NE(gamefiles("pillage"), before);
}

TEST(Program, HostsTheBattleTestGameWithItsReplays) {
  const std::string cmd = std::string(ORV4_TESTGAME) + " '" + savedir() + "' battle > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  result r = orv4({"-d", "-d", "--textonly", "--host", "battle"}, "", "424242");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(has(r.out, "new turn completed\n")) << r.out;
  // Only the move step's part of the log is searched, so other steps cannot supply these lines.
  const std::string move = between(r.log, "host: move", "host step");
  for (const char *work : {"  friendly move: ", "  attack move: ", "  Move interrupted from ", "  createvcr to5 ",
                           "  Undefended land 12 was conquered by 5\n", "disperseunits 7 2\n", "  move done\n"})
    EXPECT_TRUE(has(move, work)) << work;
  EXPECT_FALSE(has(r.log, "host_move: not built yet"));
  EXPECT_FALSE(has(r.log, "fightbattles: not built yet"));
  int32_t trn = 0;
  for (auto &[name, bytes] : gamefiles("battle")) {
    // The length comes first: for a name shorter than four characters the subtraction would wrap
    // around and compare would throw.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".trn") != 0) continue;
    trn++;
    int32_t records = 0;
    // Each replay record in a turn file is recognised by this marker, so counting markers counts
    // records.
    for (size_t at = bytes.find("_vcr_VCR"); at != std::string::npos; at = bytes.find("_vcr_VCR", at + 1)) records++;
    EXPECT_EQ(records, 3) << name;
  }
  // Shows that turn files were found at all; with none, the check of three records in each would
  // never have run.
  EXPECT_EQ(trn, 2);
}

TEST(Program, HostsTheHungerTestGameAsWritten) {
  const std::string cmd = std::string(ORV4_TESTGAME) + " '" + savedir() + "' hunger > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  const std::map<std::string, std::string> before = gamefiles("hunger");
  std::map<std::string, std::string> hosted[2];
  for (auto &after : hosted) {
    putgamefiles("hunger", before);
    result r = orv4({"-d", "-d", "--textonly", "--host", "hunger"}, "", "424242");
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(has(r.out, "new turn completed\n")) << r.out;
    struct {
      const char *from, *to, *work;
    } steps[] = {
        {"host step 37 host_drown", "host step", " drowned\n"},
        {"host: starve", "host step", "  land "},
        {"host: age", "host step", "Age "},
        {"host: insanity", "host step", "rho Mad Mab"},
        {"host step 65 host_tartarianunits", "host step", "rho Grim Gorm"},
    };
    // Each piece ends where the next step begins, so a unit's name must appear in the very step
    // that is meant to deal with it.
    for (auto &s : steps) EXPECT_TRUE(has(between(r.log, s.from, s.to), s.work)) << s.from << ": " << s.work;
    after = gamefiles("hunger");
  }
  EXPECT_NE(hosted[0], before);
  EXPECT_EQ(hosted[0], hosted[1]);
}

TEST(Program, WithoutAFixedClockHostingsASecondApartDrawOtherTurnKeys) {
  makehostedgame("clocked");
  const std::map<std::string, std::string> before = gamefiles("clocked");
  int32_t keys[2];
  for (int32_t &key : keys) {
    // Both hostings start from the same files and no clock is given, so the time is the difference
    // this test puts between them.
    putgamefiles("clocked", before);
    ASSERT_EQ(orv4({"--textonly", "--host", "clocked"}).code, 0);
    key = newturnkey("clocked");
    // Taken after the run has ended. Waiting until the clock has passed this second puts the next
    // start in a later one; two runs within one second could draw the same key.
    time_t done = time(nullptr);
    while (time(nullptr) <= done) usleep(50000);  // the next run starts in a later second
  }
  // Rules out the -1 of an unreadable header, which would also differ from a proper key.
  EXPECT_GT(keys[0], 0);
  EXPECT_NE(keys[0], keys[1]);
}

// The duel test game hosted by the program, its orders written by the test
// tool between hostings, until the program announces the new god; the first
// month hosted twice from the same files with the same clock gives the same
// directory.
TEST(Program, HostsTheDuelToItsWinnerWithScriptedOrders) {
  const std::string make = std::string(ORV4_TESTGAME) + " '" + savedir() + "' duel > /dev/null";
  ASSERT_EQ(std::system(make.c_str()), 0) << make;
  const std::string orders = std::string(ORV4_TESTGAME) + " --orders '" + savedir() + "' duel > /dev/null";
  // Both are kept across the hostings: an elimination may be logged turns before the win.
  bool out = false, won = false;
  // The limit of 25 hostings ends the test when no winner comes; the check after the loop then
  // fails.
  for (int32_t hosting = 0; hosting < 25 && !won; hosting++) {
    SCOPED_TRACE(hosting);
    // Orders are written for the turn the last hosting made, and before the files are copied, so
    // the copy below includes them.
    ASSERT_EQ(std::system(orders.c_str()), 0) << orders;
    const std::map<std::string, std::string> before = gamefiles("duel");
    result r = orv4({"-d", "--textonly", "--host", "duel"}, "", "424242");
    ASSERT_EQ(r.code, 0) << r.err;
    // Once true it stays true, because each run's log replaces the one before it.
    out = out || has(r.log, " is out! (lands ");
    won = has(r.log, "The true God has ascended!");
    if (won) {
      EXPECT_TRUE(out) << "an elimination came first";
      // The run that announces the winner must leave the files as they were, orders included, and
      // still exit with code 0.
      EXPECT_EQ(gamefiles("duel"), before) << "a won game is not hosted on";
    } else {
      EXPECT_TRUE(has(r.out, "new turn completed\n")) << r.out;
    }
    if (hosting == 0) {
      const std::map<std::string, std::string> first = gamefiles("duel");
      EXPECT_NE(first, before);
      // Goes back to the first turn with its orders and hosts it again with the same clock. The
      // result must equal the first one, so the loop then goes on as if the month had been hosted
      // once.
      putgamefiles("duel", before);
      ASSERT_EQ(orv4({"-d", "--textonly", "--host", "duel"}, "", "424242").code, 0);
      EXPECT_EQ(gamefiles("duel"), first);
    }
  }
  EXPECT_TRUE(won);
}

}  // namespace

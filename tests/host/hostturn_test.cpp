// Hosting whole turns of the fixture game and reading what the files say.
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include <functional>
#include <map>
#include <utility>
#include <string>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/timers.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_turn.h"
#include "game/guardwords.h"
#include "game/msgs.h"
#include "game/passwords.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "host/gameover.h"
#include "host/hostturn.h"
#include "host/newturnfiles.h"
#include "host/phases.h"
#include "turn/playturn.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace hostturn_test_file {

namespace {

const char *const GAME = "fixhost";

uint32_t fixedclock() { return 424242; }

using files = std::map<std::string, std::string>;

// Each test starts with the fixture game freshly written to disk, hosts it, and compares the
// directory's files, the log or the messages. Hosting moves both the files and the game in memory
// to the next month, so a test that hosts again from the same start needs snapshot, restore and
// fixseeds.
class HostTurn : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    // The fixture's own types lie past the shipped ones, as a mod's would.
    highestmon = FIXMONSTERTYPE;
    writefixturegame(GAME);
    // Drops what writing the fixture logged, so that searches in the log see the hosting alone.
    clearlog();
  }
  // The clock is a global function pointer, and a fixed one would carry over into later tests.
  void TearDown() override { randomclock = saved; }

  std::string path(const std::string &name) { return gamedirof(GAME) + "/" + name; }
  std::string stem(int32_t k) { return nationdata[k].stem; }
  std::string orders(int32_t k) { return path(stem(k) + ".2h"); }

  // A directory such as newturn.tmp appears as a name with empty contents, which lets tests look
  // for leftover staging with count.
  files snapshot() {
    files out;
    int32_t h = myopendir(gamedirof(GAME).c_str());
    while (const char *n = myreaddir(h))
      if (strcmp(n, ".") && strcmp(n, "..")) out[n] = slurp(path(n));
    myclosedir(h);
    return out;
  }
  // Everything present is removed first, so files that a hosting added do not linger. A directory
  // that still has files in it is not removed by this; recoverstagedturn has to clear the staging
  // before.
  void restore(const files &fs) {
    for (auto &[name, bytes] : snapshot()) remove(path(name).c_str());
    for (auto &[name, bytes] : fs) spit(path(name), bytes);
  }
  // The same clock for both generators, as start-up seeds them.
  void fixseeds() {
    // The clock is replaced before the seeding, which would otherwise take the real time.
    randomclock = fixedclock;
    seedrandomtime();
    csrandtime();
  }
  // The game's files after the turn hosted twice from the same files and
  // seeds, with between run after the second seeding.
  std::pair<files, files> hostedtwice(const std::function<void()> &between) {
    const files before = snapshot();
    fixseeds();
    EXPECT_EQ(hostturn(GAME, FIXTURETURN), 0);
    const files first = snapshot();
    restore(before);
    fixseeds();
    between();
    EXPECT_EQ(hostturn(GAME, FIXTURETURN), 0);
    return {first, snapshot()};
  }
  // The messages of the nation's new turn file.
  std::string messagesof(int32_t k, int32_t newturn = FIXTURETURN + 1) {
    int32_t turn = -1;
    FILE *f = readfileheader(GAME, FIXTUREGAMENBR, newturn, 1, k, &turn, nullptr, nullptr, nullptr, 1);
    if (!f) return "<no turn file>";
    cleargame(1);
    bool ok = getturndata(k, f);
    fclose(f);
    if (!ok) return std::string("<unreadable: ") + gamefileerror + ">";
    std::string all;
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].receiver != -1) all += std::string(msg[m].text) + "\n--\n";  // slots the file left empty hold old texts
    return all;
  }

  // Set when the test object is built, before SetUp or fixseeds runs, so it holds the clock that
  // was in use before the test.
  uint32_t (*saved)() = randomclock;
};

TEST_F(HostTurn, HostsOneTurnThroughEveryPhase) {
  EXPECT_EQ(hostturn(GAME, FIXTURETURN), 0);
  EXPECT_EQ(playedturn[FIXA], 1);
  EXPECT_EQ(playedturn[FIXB], 1);
  EXPECT_EQ(playedturn[FIXC], 0) << "a computer player has no orders file to read";

  int32_t turn = -1, key = 0;
  // Realm -1 is the master file. Passing -1 as the wanted turn accepts the turn the file has and
  // hands it back in turn, which the next check compares.
  FILE *f = readfileheader(GAME, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1, nullptr, &key);
  ASSERT_TRUE(f);
  EXPECT_EQ(turn, FIXTURETURN + 1);
  // The hosting draws a new key and writes the same one into the master file and each turn file.
  // Orders are later held against it, so a file with a different key would make its player's next
  // orders unusable.
  EXPECT_EQ(key, turnkey);
  EXPECT_NE(key, FIXTUREKEY);
  EXPECT_GE(key, 1);
  EXPECT_LE(key, 32768);
  cleargame(1);
  EXPECT_TRUE(getfatherland(f)) << gamefileerror;
  fclose(f);
  // Three things must hold for each human player: the checksum fits, the header carries the new
  // key, and the body can be read to its end.
  for (int32_t k : {FIXA, FIXB}) {
    EXPECT_EQ(checkcrc(path(stem(k) + ".trn").c_str()), 1) << k;
    f = readfileheader(GAME, FIXTUREGAMENBR, FIXTURETURN + 1, 1, k, &turn, nullptr, nullptr, nullptr, 1, nullptr, &key);
    ASSERT_TRUE(f) << k;
    EXPECT_EQ(key, turnkey);
    cleargame(1);
    EXPECT_TRUE(getturndata(k, f)) << gamefileerror;
    fclose(f);
  }
  EXPECT_FALSE(fileexists(path(stem(FIXC) + ".trn").c_str())) << "no turn file for a computer player";
  EXPECT_FALSE(direxists(path("newturn.tmp").c_str()));

  // Every step in its order, the kept labels too.
  std::string log = readlog();
  // The search for each step starts where the last one was found. A step that is missing or logged
  // too early is then not found, so the loop proves the order as well as the presence. A phase
  // without a label of its own is logged as "(label kept)".
  size_t at = log.find("fatherland ok");
  ASSERT_NE(at, std::string::npos);
  for (int32_t i = 0; i < nhostphases; i++) {
    std::string line = "host step " + std::to_string(hostphases[i].step) + " " + hostphases[i].name + ": ";
    line += hostphases[i].label ? hostphases[i].label : "(label kept)";
    size_t next = log.find(line, at);
    ASSERT_NE(next, std::string::npos) << line;
    at = next;
  }
  EXPECT_LT(at, log.find("kingdom 5 controller 1"));

  // The orders files of the old turn no longer fit.
  clearlog();
  // The .2h files still carry turn 12 while the game is now at 13, so A's orders are refused and
  // the message arrives in the file of turn 14.
  EXPECT_EQ(hostturn(GAME, FIXTURETURN + 1), 0);
  EXPECT_EQ(playedturn[FIXA], 0);
  EXPECT_NE(messagesof(FIXA, FIXTURETURN + 2).find("Your 2h file was too old."), std::string::npos);
}

// Each case spoils A's orders in one way and expects the same outcome: the hosting succeeds, A
// counts as not having played, B's orders are still read, and A is told why.
TEST_F(HostTurn, RefusedOrdersFilesAreToldAndTheHostGoesOn) {
  const files pristine = snapshot();
  // The last hosting left the next month in memory, so the fixture is rebuilt before the orders
  // are saved. Only the argument that differs from the fixture's values makes the file wrong.
  auto rewrite = [&](int32_t turn, int32_t gamenbr, int32_t key) {
    makefixturegame();
    save2h(FIXA, GAME, turn, gamenbr, 0, key);
  };
  const std::string a = nationdata[FIXA].name;
  // An empty box means that no notice is looked for in the program's own output; message is what
  // the player must read in the new turn file.
  struct {
    const char *what;
    std::function<void()> spoil;
    const char *message;
    std::string box;
  } cases[] = {
      {"stale", [&] { rewrite(FIXTURETURN - 1, FIXTUREGAMENBR, FIXTUREKEY); }, "Your 2h file was too old.", ""},
      {"foreign", [&] { rewrite(FIXTURETURN, 999, FIXTUREKEY); }, "Your 2h file was from another saved game.",
       ""},
      {"wrongly keyed", [&] { rewrite(FIXTURETURN, FIXTUREGAMENBR, 1111); },
       "Your 2h file was from an alternate universe. You have not given any new orders this last turn. (2468, 1111)",
       a + "'s 2h file was from an alternate universe"},
      {"wrong password",
       [&] {
         // Rebuilding restores the password, which is then changed in memory only. The master file
         // on disk keeps the right one, so the orders file is the side that disagrees.
         makefixturegame();
         hashpassword("beta", natpassword[FIXA], PASSWORDLEN);
         save2h(FIXA, GAME, FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY);
       },
       "Your 2h file had an incorrect password.", a + "'s 2h file has an incorrect password"},
      {"corrupted",
       [&] {
         std::string b = slurp(orders(FIXA));
         // Flipping bits with a nonzero mask changes the byte whatever it was, so the checksum can
         // no longer fit.
         b[b.size() / 2] ^= 0x55;
         spit(orders(FIXA), b);
       },
       "Your 2h file containing all your orders was corrupted.", "2h file for " + a + " is corrupted!"},
      {"missing", [&] { remove(orders(FIXA).c_str()); }, "You had no 2h file.", ""},
      // Files the Parts would have stopped the host for.
      {"other version",
       [&] {
         std::string b = slurp(orders(FIXA));
         // The version is stored low byte first at offset 10: 380 is 0x017c, giving 0x7c and then
         // 0x01.
         b[10] = static_cast<char>(380 & 0xff);
         b[11] = static_cast<char>(380 >> 8);
         spit(orders(FIXA), b);
       },
       "Your 2h file containing all your orders was corrupted.", "2h file for " + a + " is corrupted!"},
      {"damaged body with a sound trailer",
       [&] {
         std::string b = slurp(orders(FIXA));
         // Forty bytes are cut off and a new checksum is added, so the checksum test passes and
         // the damage shows only when the body is read.
         b.resize(b.size() - 40);
         spit(orders(FIXA), b);
         addcrc(orders(FIXA).c_str());
       },
       "Your 2h file containing all your orders was corrupted.", "2h file for " + a + " is corrupted!"},
  };
  for (auto &c : cases) {
    // The hosting of the previous case has moved the files on a month, so each case begins from
    // the pristine set.
    restore(pristine);
    c.spoil();
    // In text-only mode the notices go to standard output, where box is searched for.
    testing::internal::CaptureStdout();
    EXPECT_EQ(hostturn(GAME, FIXTURETURN), 0) << c.what;
    std::string out = testing::internal::GetCapturedStdout();
    // Read before messagesof, which clears the game in memory.
    EXPECT_EQ(playedturn[FIXA], 0) << c.what;
    EXPECT_EQ(playedturn[FIXB], 1) << c.what;
    EXPECT_NE(messagesof(FIXA).find(c.message), std::string::npos) << c.what << "\n" << messagesof(FIXA);
    if (!c.box.empty()) {
      EXPECT_NE(out.find(c.box), std::string::npos) << c.what << "\n" << out;
    }
    EXPECT_EQ(messagesof(FIXB).find("Stale Turn"), std::string::npos) << c.what;
  }
}

TEST_F(HostTurn, AnEmptyPasswordTakesAnyOrdersFile) {
  makefixturegame();
  // The hash goes into B's orders file alone, because the master file was already written by SetUp
  // with B's password empty. The host must accept the orders although the two differ.
  hashpassword("gamma", natpassword[FIXB], PASSWORDLEN);
  save2h(FIXB, GAME, FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY);
  EXPECT_EQ(hostturn(GAME, FIXTURETURN), 0);
  EXPECT_EQ(playedturn[FIXB], 1);
}

TEST_F(HostTurn, ComputerPlayersWithTurnFilesAreReadQuietly) {
  // With comptrn on, the computer player gets a turn file and its orders are looked for. Their
  // absence is noted in the log, but the player is not sent the message a human would get.
  comptrn = 1;
  EXPECT_EQ(hostturn(GAME, FIXTURETURN), 0);
  EXPECT_EQ(playedturn[FIXC], 0);
  EXPECT_EQ(messagesof(FIXC).find("Stale Turn"), std::string::npos);
  EXPECT_NE(readlog().find(std::string(nationdata[FIXC].name) + "'s 2h file was not found"), std::string::npos);
  EXPECT_TRUE(fileexists(path(stem(FIXC) + ".trn").c_str()));

  // Without --comptrn the computer player's turn file goes.
  comptrn = 0;
  // The file written by the first hosting is still there, so this checks that the host removes it
  // and not merely that it writes none.
  EXPECT_EQ(hostturn(GAME, FIXTURETURN + 1), 0);
  EXPECT_FALSE(fileexists(path(stem(FIXC) + ".trn").c_str()));
}

TEST_F(HostTurn, TheSameFilesAndSeedsGiveTheSameTurn) {
  const files before = snapshot();
  const auto [first, second] = hostedtwice([] {});
  // Equal counts, together with the lookup of each name below, mean that both hostings left the
  // same set of files.
  ASSERT_EQ(first.size(), second.size());
  for (auto &[name, bytes] : first) {
    ASSERT_TRUE(second.count(name)) << name;
    const std::string &other = second.at(name);
    // Finds the first byte that differs, to point to the place in the failure message. It equals
    // the shorter length when one file is just the beginning of the other.
    size_t d = 0;
    while (d < bytes.size() && d < other.size() && bytes[d] == other[d]) d++;
    EXPECT_TRUE(bytes == other) << name << " differs at byte " << d << " of " << bytes.size();
    // Two hostings that wrote nothing would also agree, so the master and turn files must differ
    // from those before the hosting.
    if (name == "vuzizuzu" || name.find(".trn") != std::string::npos) {
      EXPECT_FALSE(bytes == before.at(name)) << name << " was not rewritten";
    }
  }
}

// A window that drew from the runtime generator before the host (the event
// gold and population amounts come from it) changes nothing of the turn.
TEST_F(HostTurn, WhatRanBeforeTheHostDoesNotChangeTheTurn) {
  const auto [first, second] = hostedtwice([] {
    // Drawn after the seeding, so the second hosting finds the generator 777 numbers further on
    // than the first did.
    for (int32_t i = 0; i < 777; i++) crandf();
  });
  ASSERT_EQ(first.size(), second.size());
  for (auto &[name, bytes] : first) {
    ASSERT_TRUE(second.count(name)) << name;
    EXPECT_TRUE(bytes == second.at(name)) << name;
  }
}

TEST_F(HostTurn, StatisticsFilesAfterTheTurn) {
  statfile = 1;
  scoredump = 1;
  EXPECT_EQ(hostturn(GAME, FIXTURETURN), 0);
  // stats.txt names the turn that was played, 12, while the scores page below names the new turn,
  // 13.
  EXPECT_EQ(slurp(path("stats.txt")), std::string("Statistics for game 'fixhost' turn 12\n\n") + nationdata[FIXA].name +
                                           " played this turn\n" + nationdata[FIXB].name + " played this turn\n" +
                                           nationdata[FIXC].name + " is computer controlled\n");
  std::string page = slurp(path("scores.html"));
  EXPECT_NE(page.find("<title>Orvanes 4 Scores, fixhost turn 13</title>"), std::string::npos) << page;
}

// The end turn stops before any orders file is read; a server only stops
// hosting the game, any other program ends.
TEST_F(HostTurn, EndTurnWritesTheEndStatistics) {
  const files before = snapshot();
  endturn = FIXTURETURN;
  // As a server the host returns 1 and sets hostgameover, so the process lives on and the files
  // can be examined. The master file must be unchanged, since no new month was played.
  netmode = 1;
  EXPECT_EQ(hostturn(GAME, FIXTURETURN), 1);
  EXPECT_EQ(hostgameover, 1);
  EXPECT_EQ(slurp(path("endstats.txt")).rfind("Result of fixhost at turn 12\nWinner: ", 0), 0u);
  EXPECT_TRUE(slurp(path("vuzizuzu")) == before.at("vuzizuzu"));
  EXPECT_EQ(readlog().find("failed reading 2h file"), std::string::npos);

  netmode = 0;
  // The program ends here, so the call runs in the child process of a death test, which must exit
  // with code 0.
  EXPECT_EXIT(hostturn(GAME, FIXTURETURN), testing::ExitedWithCode(0), "");
}

TEST_F(HostTurn, ABrokenStateStopsTheHostBeforeAnyFileIsWritten) {
  const files before = snapshot();
  // The guard word is changed in the child process only, so the parent's memory stays intact for
  // later tests. The files are shared by both, which is why comparing the directory afterwards
  // shows whether the child wrote anything.
  EXPECT_EXIT(
      {
        // A stray write between the checks; step 83 at the latest finds it.
        guardword3 = 1;
        hostturn(GAME, FIXTURETURN);
      },
      testing::ExitedWithCode(1), "bugtrap 3");
  EXPECT_TRUE(snapshot() == before);
}

TEST_F(HostTurn, AMissingMasterFileIsFatal) {
  remove(path("vuzizuzu").c_str());
  EXPECT_EXIT(hostturn(GAME, -1), testing::ExitedWithCode(1), "no fatherland file found");
}

// A hosting that stops while writing leaves the old turn whole; one that
// stops while putting complete files in place is finished by the next.
TEST_F(HostTurn, NewFilesAppearAllAtOnce) {
  const files before = snapshot();
  // The child stops with the master file complete and A's file just begun, both still in staging
  // because committurn was never called. Recovery must throw them away, since a mixture of old and
  // new files would not be one turn.
  EXPECT_EXIT(
      {
        beginstagedturn(GAME);
        FILE *f = createfileheader(GAME, FIXTUREGAMENBR, FIXTURETURN + 1, 1, -1, "", 0, 99);
        putfatherland(f);
        closegamefile(f);
        f = createfileheader(GAME, FIXTUREGAMENBR, FIXTURETURN + 1, 1, FIXA, "", 0, 99);
        quit("stopped while writing");
      },
      testing::ExitedWithCode(1), "stopped while writing");
  // The staging directory must still exist here; otherwise the recovery below would have nothing
  // to clear and the test would prove little.
  EXPECT_TRUE(snapshot().count("newturn.tmp"));
  recoverstagedturn(GAME);
  EXPECT_TRUE(snapshot() == before);

  // This time committurn runs before the child quits. B's turn file is marked with stagedelete, so
  // its removal belongs to the same commit as the new master file and must not happen earlier.
  EXPECT_EXIT(
      {
        beginstagedturn(GAME);
        FILE *f = createfileheader(GAME, FIXTUREGAMENBR, FIXTURETURN + 1, 1, -1, "", 0, 99);
        putfatherland(f);
        closegamefile(f);
        stagedelete((stem(FIXB) + ".trn").c_str());
        committurn(GAME);
        quit("not reached");
      },
      testing::ExitedWithCode(1), "not reached");
  // After the commit the new master file is in place, B's file is gone and no staging is left,
  // without any call to recoverstagedturn.
  files after = snapshot();
  EXPECT_FALSE(after.at("vuzizuzu") == before.at("vuzizuzu"));
  EXPECT_FALSE(after.count(stem(FIXB) + ".trn"));
  EXPECT_FALSE(after.count("newturn.tmp"));
}

// A hosting killed at any moment: the files a player's program reads right
// after belong to one turn, and the next hosting leaves no staging behind.
TEST_F(HostTurn, AHostingKilledAtAnyMomentLeavesOneTurn) {
  // Each round starts again from these files, so a kill that came after the new turn stood does
  // not affect the next round.
  const files before = snapshot();
  // The child ends with _exit, so it does not run the test program's own exit handlers or go on
  // with the remaining tests.
  auto child = [&] {
    pid_t pid = fork();
    if (pid == 0) {
      fixseeds();
      hostturn(GAME, FIXTURETURN);
      _exit(0);
    }
    return pid;
  };
  // One undisturbed hosting is timed first, because the moments of the kills are fractions of its
  // length. It also has to succeed, or the kills would test nothing.
  uint32_t start = timems();
  pid_t pid = child();
  ASSERT_GT(pid, 0);
  int status = 0;
  waitpid(pid, &status, 0);
  const uint32_t whole = timems() - start;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Gives the turn in the header of a realm's file, or -1 if the file is missing or unreadable,
  // which then fails the comparison with the current turn.
  auto turnof = [&](int32_t realm) {
    int32_t turn = -1;
    FILE *f = readfileheader(GAME, FIXTUREGAMENBR, -1, 1, realm, &turn, nullptr, nullptr, nullptr, 1);
    if (f) fclose(f);
    return turn;
  };
  int32_t newturns = 0;
  // Odd rounds spread over the whole hosting: round 25 kills at 25/50, halfway through. Even
  // rounds start at 90 percent and gain one percent every four: round 40 kills at 100 percent and
  // round 48 at 102, when the child may already be done.
  for (int32_t round = 0; round < 50; round++) {
    SCOPED_TRACE(round);
    restore(before);
    // Most moments fall in the phases; the last tenth of a hosting, where
    // the files are written and put in place, gets half of the rounds.
    const uint32_t at = round % 2 ? whole * static_cast<uint32_t>(round) / 50
                                  : whole * (90 + static_cast<uint32_t>(round) / 4) / 100;
    pid = child();
    ASSERT_GT(pid, 0);
    mysleep(static_cast<int32_t>(at));
    // SIGKILL cannot be caught, so the child gets no chance to tidy up. Waiting for it makes sure
    // that it is gone before the files are read.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    // The player's program, as it starts.
    const int32_t turn = currentturn(GAME);
    EXPECT_TRUE(turn == FIXTURETURN || turn == FIXTURETURN + 1) << turn;
    EXPECT_EQ(turnof(-1), turn);
    for (int32_t k : {FIXA, FIXB}) EXPECT_EQ(turnof(k), turn) << "turn file of " << k;
    // Adds 1 when the new turn already stood at the kill. The total is only printed and not
    // checked, since it depends on the speed of the machine.
    newturns += turn == FIXTURETURN + 1;
    recoverstagedturn(GAME);
    EXPECT_FALSE(snapshot().count("newturn.tmp"));
  }
  printf("hosting %u ms, %d of 50 kills after the new turn stood\n", whole, newturns);
}

}  // namespace

}  // namespace hostturn_test_file

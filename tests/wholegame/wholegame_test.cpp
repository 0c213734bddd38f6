// A whole all-computer game on the shipped small map, as a user meets it:
// created by the program, hosted turn after turn with the game checked after
// every phase and every battle fought again from its replay record, verified
// by the program, and leaving no file where it has no business. A host
// killed at any moment goes on from its last complete turn.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "battle/driver.h"
#include "battle/replayturn.h"
#include "battleview/refresh.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/checkgame.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_replay.h"
#include "game/guardwords.h"
#include "game/hostlock.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "host/gameover.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "magic/magicinit.h"
#include "tests/support/display/programrun.h"
#include "turn/infolevel.h"

namespace wholegame_test_file {

namespace {

const char *const GAME = "g";
const char *const CLOCK = "1700000000";
constexpr int32_t TURNS = 25;

// Every all-computer game here: the early era on the small map, turn files
// for the computer players too, so that their battles' replays are kept.
std::vector<std::string> allai(std::vector<std::string> extra, const char *map = "small.map") {
  std::vector<std::string> w{"--textonly", "--allai", "--era", "1", "--mapfile", map, "--comptrn"};
  w.insert(w.end(), extra.begin(), extra.end());
  w.push_back(GAME);
  return w;
}

// The turn of the game's master file, -1 when there is none.
int32_t masterturn(const runtree &t) {
  mystrcpy(savepath, t.save().c_str(), PATHSIZE);
  int32_t turn = -1;
  FILE *f = readfileheader(GAME, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return -1;
  fclose(f);
  return turn;
}

// The turn of every "Turn nbr" line of a superhost's output, in order.
std::vector<int32_t> hostedturns(const std::string &out) {
  std::vector<int32_t> turns;
  for (size_t at = out.find("Turn nbr "); at != std::string::npos; at = out.find("Turn nbr ", at + 1))
    turns.push_back(atoi(out.c_str() + at + 9));
  return turns;
}

// The names a game directory may hold: master file, the nations' turn,
// orders and report files, the statistics, the host lock.
bool ofthegame(const std::string &name) {
  static const std::set<std::string> plain{"vuzizuzu", "vuzizuzu.chk", "scores.html", "stats.txt", "endstats.txt",
                                           HOSTLOCKNAME};
  if (plain.count(name)) return true;
  for (int32_t k = 0; k < NATIONROWS && nationdata[k].state != NS_END; k++) {
    const std::string stem = nationdata[k].stem;
    if (stem.empty()) continue;
    for (const char *ext : {".trn", ".2h", ".chk"})
      if (name == stem + ext) return true;
  }
  return false;
}

// Every file of the game's directory is of the game.
void expectgamedir(const runtree &t) {
  int32_t files = 0;
  for (const auto &[name, bytes] : filetree(t.save() + "/" + GAME)) {
    EXPECT_TRUE(ofthegame(name.substr(1))) << "a file of a foreign kind: " << name;
    files++;
  }
  EXPECT_GT(files, 1);
}

// Every nation's turn file answers the master file's turn: no hosting left
// the one newer than the others.
void expectoneturn(const runtree &t) {
  const int32_t master = masterturn(t);
  int32_t files = 0;
  for (int32_t k = FIRSTNATION; k < NATIONROWS && nationdata[k].state != NS_END; k++) {
    if (!nationdata[k].stem[0]) continue;
    int32_t turn = -1;
    FILE *f = readfileheader(GAME, 0, -1, 1, k, &turn, nullptr, nullptr, nullptr, 1);
    if (!f) continue;
    fclose(f);
    files++;
    EXPECT_EQ(turn, master) << nationdata[k].name;
  }
  EXPECT_GT(files, 0) << "no turn files";
}

// Besides the game's directory only the program's own files in its working
// directory were written: nothing in the user's directories, nothing left
// in the temporary directory.
void expectnothingoutside(const runtree &t) {
  const std::string game = std::string("/save/") + GAME + "/";
  static const std::set<std::string> workfiles{"/run/stdout", "/run/stderr", "/run/log.txt", "/run/superstats.txt"};
  for (const auto &[path, bytes] : filetree(t.root)) {
    if (path.rfind(game, 0) != 0) {
      EXPECT_TRUE(workfiles.count(path)) << "written outside the game: " << path;
    }
  }
}

// The program's check of the game's files: every report good, the master
// file's at the turn given.
void expectverified(const runtree &t, int32_t turn) {
  programrun v = runorv4(t, {"--verify", GAME}, CLOCK);
  ASSERT_EQ(v.code, 0) << v.out << v.err;
  const std::string dir = t.save() + "/" + GAME;
  const std::string master = slurpfile(dir + "/vuzizuzu.chk");
  EXPECT_NE(master.find("Davadezivo file\n"), std::string::npos) << master;
  EXPECT_NE(master.find("  turnnbr " + std::to_string(turn) + "\n"), std::string::npos) << master;
  for (const auto &[name, bytes] : filetree(dir)) {
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".chk") == 0) {
      EXPECT_EQ(bytes.find("Error"), std::string::npos) << name << ": " << bytes;
    }
  }
}

// Hosting in this process as the program hosts: its hooks, a fixed clock,
// the game's directories, and the whole check after every phase. The end of the
// game leaves hostturn as it leaves a server's, instead of ending the test.
class HostHere {
 public:
  explicit HostHere(const runtree &t) : tree(t) {
    getcwd(savedcwd, sizeof savedcwd);
    savedclock = randomclock;
    resetsettings();
    initgeneral();
    setguardwords();
    registerturnrules();
    registerbattleview();
    initmagic();
    textonly = 1;
    sounddev = 0;
    superhost = 1;
    comptrn = 1;
    netmode = 1;
    // The whole check after every phase, without the log of level 1 that
    // checkeveryphase would need for it.
    dbglevel = 0;
    hostphasewatch = [](int32_t, bool after) {
      if (after) checkgame(1);
    };
    const std::string tmp = t.root + "/tmp/host";
    mkdirs(tmp.c_str());
    mystrcpy(savepath, t.save().c_str(), PATHSIZE);
    mystrcpy(temppath, tmp.c_str(), PATHSIZE);
    // The working directory of the program's own runs takes the log too.
    EXPECT_EQ(chdir((t.root + "/run").c_str()), 0);
    randomclock = [] { return static_cast<uint32_t>(atol(CLOCK)); };
    seedrandomtime();
    csrandtime();
    cleargame(1);
  }
  ~HostHere() {
    // What the program's quit does with the run's temporary files.
    delvcrs();
    for (const char *name : {"tmp_fl", "tmpmon.trs"}) remove((std::string(temppath) + "/" + name).c_str());
    remove(temppath);
    hostphasewatch = nullptr;
    netmode = 0;
    randomclock = savedclock;
    if (chdir(savedcwd) != 0) ADD_FAILURE() << "back to " << savedcwd;
  }

 private:
  const runtree &tree;
  char savedcwd[PATHSIZE] = {};
  uint32_t (*savedclock)() = nullptr;
};

// Every battle of the turn, once, fought again: each must keep every slot.
int32_t replayingturn;
replaystats replayturn(int32_t turn) {
  replayingturn = turn;
  return replayturnbattles(GAME, turn, [](int32_t seed, int32_t lnr, int32_t equal, int32_t differ) {
    EXPECT_EQ(differ, 0) << "turn " << replayingturn << ": the battle of seed " << seed << " in province " << lnr
                         << " went otherwise";
    EXPECT_GT(equal, 0) << "turn " << replayingturn << ": seed " << seed;
  });
}

TEST(WholeGame, TwentyFiveTurnsCheckedReplayedAndVerified) {
  runtree t = freshtree("wholegame");
  // The program makes the game and stops at once, at its first turn.
  programrun made = runorv4(t, allai({"--superhost", "--endturn", "1"}), CLOCK);
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  ASSERT_EQ(masterturn(t), 1);

  int32_t turn = 1, battles = 0;
  bool won = false;
  {
    HostHere here(t);
    for (int32_t n = 0; n < TURNS; n++) {
      ASSERT_EQ(hostturn(GAME, turn), hostgameover) << "turn " << turn;
      if (hostgameover) {
        // Only a winner ends a game of computers under the superhost.
        EXPECT_GE(gameinfo.winner, FIRSTNATION) << "turn " << turn << " ended the game without a winner";
        won = true;
        break;
      }
      ASSERT_EQ(masterturn(t), turn + 1);
      turn++;
      const replaystats r = replayturn(turn);
      battles += r.battles;
      if (HasFailure()) return;
    }
  }
  printf("%d turns hosted, %d battles replayed%s\n", turn - 1, battles, won ? ", won" : "");
  EXPECT_TRUE(won || turn == TURNS + 1);
  EXPECT_GT(battles, 0) << "no battle was fought";
  expectverified(t, turn);
  expectgamedir(t);
  expectnothingoutside(t);
}

// The mid-size map's first turns: every battle of them, replayed from the
// turn files, keeps every checksum slot (tools/replaycheck.sh plays the long
// game the same way).
TEST(WholeGame, EveryBattleOfTheMidsizeMapsFirstTurnsReplaysEqual) {
  constexpr int32_t MIDTURNS = 3;
  runtree t = freshtree("wholegamemid");
  programrun made = runorv4(t, allai({"--superhost", "--endturn", "1"}, "midsize.map"), CLOCK);
  ASSERT_EQ(made.code, 0) << made.out << made.err;
  int32_t turn = 1, battles = 0, slots = 0;
  {
    HostHere here(t);
    for (int32_t n = 0; n < MIDTURNS; n++) {
      ASSERT_EQ(hostturn(GAME, turn), 0) << "turn " << turn;
      turn++;
      const replaystats r = replayturn(turn);
      battles += r.battles;
      slots += r.equal;
      if (HasFailure()) return;
    }
  }
  printf("%d turns on the mid-size map, %d battles replayed, %d slots equal\n", MIDTURNS, battles, slots);
  EXPECT_GT(battles, 0) << "no battle was fought";
}

// The game's master file with its first computer player as the winner: the
// next hosting ends the game. The winner, -1 when the file would not read.
int32_t declarewinner(const runtree &t) {
  mystrcpy(savepath, t.save().c_str(), PATHSIZE);
  cleargame(1);
  int32_t turn = -1, key = 0;
  FILE *f = readfileheader(GAME, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1, nullptr, &key);
  if (!f) return -1;
  const bool ok = getfatherland(f);
  fclose(f);
  if (!ok) return -1;
  int32_t winner = -1;
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS && winner < 0; k++)
    if (kingdom[k].controller == CTRL_AI) winner = k;
  gameinfo.winner = static_cast<int8_t>(winner);
  FILE *w = createfileheader(GAME, lastgamenbr, turn, 1, -1, "master", 0, key);
  putfatherland(w);
  return closegamefile(w) ? winner : -1;
}

TEST(GameEnd, TheEndIsToldWithTheGamesFiles) {
  runtree t = freshtree("wholegameend");
  const std::vector<std::string> told{"--superhost", "--scoredump", "--statfile"};
  std::vector<std::string> capped = told;
  capped.insert(capped.end(), {"--endturn", "3"});
  programrun cap = runorv4(t, allai(capped), CLOCK);
  ASSERT_EQ(cap.code, 0) << cap.out << cap.err;
  const std::string dir = t.save() + "/" + GAME + "/";
  EXPECT_NE(cap.out.find("Turn nbr 3\nLoading mods\nGame ended at turn 3\n"), std::string::npos) << cap.out;
  for (const std::string &line : {"Scores: " + dir + "scores.html\n", "Statistics: " + dir + "stats.txt\n",
                                  "End statistics: " + dir + "endstats.txt\n"})
    EXPECT_NE(cap.out.find(line), std::string::npos) << line << " missing from\n" << cap.out;
  EXPECT_EQ(cap.out.find("Superhost statistics"), std::string::npos) << "none before turn 5";

  const int32_t winner = declarewinner(t);
  ASSERT_GE(winner, FIRSTNATION);
  const std::string master = slurpfile(dir + "vuzizuzu");
  programrun won = runorv4(t, {"--textonly", "--superhost", "--scoredump", "--statfile", GAME}, CLOCK);
  ASSERT_EQ(won.code, 0) << won.out << won.err;
  const std::string story = "Rejoice! A true god has ascended!\n\n";
  const size_t at = won.out.find(story);
  ASSERT_NE(at, std::string::npos) << won.out;
  EXPECT_NE(won.out.find(std::string(", great ruler of ") + nationdata[winner].name + ", ", at), std::string::npos)
      << won.out;
  EXPECT_LT(at, won.out.find("Scores: " + dir + "scores.html\n")) << won.out;
  EXPECT_TRUE(slurpfile(dir + "vuzizuzu") == master) << "the won game was hosted on";
  expectgamedir(t);
}

TEST(KilledHost, GoesOnFromItsLastCompleteTurn) {
  runtree t = freshtree("wholegamekilled");
  std::mt19937 draw(4242);
  int32_t pid = startorv4(t, allai({"--superhost"}), CLOCK);
  for (int32_t kill = 0; kill < 3; kill++) {
    // Killed once the game is hosted, at any moment of a turn.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (hostedturns(slurpfile(t.root + "/run/stdout")).empty() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(draw() % 3000));
    ::kill(pid, SIGKILL);
    programrun killed = finishorv4(t, pid);
    const std::vector<int32_t> before = hostedturns(killed.out);
    ASSERT_FALSE(before.empty()) << "killed before it hosted: " << killed.out << killed.err;
    const int32_t last = before.back(), master = masterturn(t);
    ASSERT_GE(master, last) << "the master file went back";
    ASSERT_LE(master, last + 1);

    const int32_t end = last + 3;
    if (kill < 2) {
      pid = startorv4(t, {"--textonly", "--comptrn", "--superhost", GAME}, CLOCK);
      continue;
    }
    programrun resumed = runorv4(t, {"--textonly", "--comptrn", "--superhost", "--endturn", std::to_string(end), GAME}, CLOCK);
    ASSERT_EQ(resumed.code, 0) << resumed.out << resumed.err;
    const std::vector<int32_t> after = hostedturns(resumed.out);
    ASSERT_FALSE(after.empty()) << resumed.out;
    // The turn being hosted when the kill came, or the next one when its
    // files were all written.
    EXPECT_TRUE(after.front() == last || after.front() == last + 1) << last << " then " << after.front();
    EXPECT_GE(after.front(), master);
    for (size_t i = 1; i < after.size(); i++) EXPECT_EQ(after[i], after[i - 1] + 1) << resumed.out;
    const int32_t final = masterturn(t);
    EXPECT_TRUE(final == end || resumed.out.find("Rejoice! A true god has ascended!") != std::string::npos)
        << resumed.out;
    expectverified(t, final);
    expectoneturn(t);
  }
  // The killed runs' temporary directories are theirs to lose; the game's
  // directory holds no half-hosted turn.
  expectgamedir(t);
}

}  // namespace

}  // namespace wholegame_test_file

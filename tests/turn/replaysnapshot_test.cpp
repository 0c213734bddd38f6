// The turn's state set aside around a battle replay: whatever the replay
// puts into the tables, the turn comes back as it was, messages and letters
// included, and so does the orders file saved afterwards; a damaged replay
// is refused and the others still read.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/files_tmpunits.h"
#include "game/files_turn.h"
#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_links.h"
#include "game/runpaths.h"
#include "game/guardwords.h"
#include "gamedata/general.h"
#include "game/settings.h"
#include "host/hostturn.h"
#include "tests/gamedata/resetstate.h"
#include "tests/support/game/testgames.h"
#include "tests/turn/turnfixture.h"
#include "turn/infolevel.h"
#include "turn/replayload.h"
#include "turn/replaystate.h"
#include "turn/turnload.h"
#include "battle/replayturn.h"
#include <dirent.h>
#include <map>

namespace replaysnapshot_test_file {
namespace {

const char *const GAME = "snap";

std::vector<uint8_t> filebytes(const std::string &p) {
  std::vector<uint8_t> b;
  if (FILE *f = fopen(p.c_str(), "rb")) {
    for (int c; (c = fgetc(f)) != EOF;) b.push_back(static_cast<uint8_t>(c));
    fclose(f);
  }
  return b;
}

std::string snappath() {
  char p[1024];
  tmpflpath(p, sizeof p);
  return p;
}

std::string orderspath(int32_t k) {
  char p[GAMEPATHLEN];
  gamefilename(p, sizeof p, GAME, 0, k, 0);
  return p;
}

int32_t typedpw(const char *, char *buf, int32_t n) { return mystrcpy(buf, FIXAPASSWORD, n), 1; }
uint32_t fixedclock() { return 913000; }

class ReplaySnapshot : public testing::Test {
 protected:
  void SetUp() override {
    resetsettings();
    initgeneral();
    setguardwords();
    mystrcpy(savepath, ".", sizeof savepath);
    mystrcpy(temppath, ".", sizeof temppath);
    textonly = 1;
    turnload_hooks = {nullptr, typedpw};
  }
  void TearDown() override {
    turnload_hooks = {};
    randomclock = savedclock;
  }
  // The test game of a battle hosted once under the fixed clock.
  void hostbattle() {
    delvcrs();
    ASSERT_TRUE(maketestgame("battle"));
    writetestgame(GAME);
    randomclock = fixedclock;
    seedrandomtime();
    ASSERT_EQ(hostturn(GAME, FIXTURETURN), 0);
  }
  uint32_t (*savedclock)() = randomclock;
};

TEST_F(ReplaySnapshot, SaveResetRestoreGivesEveryTableBack) {
  maketurngame();
  // Letters and messages of the turn, which the master file's body leaves out.
  pmess[FIXA * LETTERSPERKDM + 5] = {FIXB, GIFT_GOLD, "", 70};
  t2msg(newmsg(-1, FIXA, MSG_PROVINCE, 3), "A report to keep");
  // The caches as the province view builds them at the start of the turn.
  updinfolevels(FIXA, 0);
  cachearmysizes(FIXA);
  const armysizerec cached = armysizecache[FIXCAPA];
  random(7);
  const int32_t pos = randpos;
  const uint32_t before = statehash();
  ASSERT_TRUE(savereplaystate(GAME));
  cleargame(1);
  random(3);
  ASSERT_NE(statehash(), before);
  armysizecache[FIXCAPA] = {};
  ASSERT_TRUE(restorereplaystate(GAME));
  EXPECT_EQ(statehash(), before);
  EXPECT_EQ(randpos, pos) << "the game's generator where the turn left it";
  EXPECT_EQ(armysizecache[FIXCAPA].coms, cached.coms) << "the army sizes are built again";
  EXPECT_EQ(armysizecache[FIXCAPA].total, cached.total);
}

TEST_F(ReplaySnapshot, AMissingOrDamagedSnapshotResetsTheGame) {
  remove(snappath().c_str());
  maketurngame();
  EXPECT_FALSE(restorereplaystate(GAME));
  EXPECT_EQ(highestunit, -1);
  maketurngame();
  ASSERT_TRUE(savereplaystate(GAME));
  std::vector<uint8_t> b = filebytes(snappath());
  for (size_t keep : {size_t{3}, b.size() / 2, b.size() - 1}) {
    SCOPED_TRACE(keep);
    FILE *f = fopen(snappath().c_str(), "wb");
    ASSERT_TRUE(f);
    fwrite(b.data(), 1, keep, f);
    fclose(f);
    EXPECT_FALSE(restorereplaystate(GAME));
    EXPECT_EQ(highestunit, -1);
    EXPECT_EQ(highestmsg, -1);
  }
}

// A hosted battle's replay read into the tables, as the replay viewer does,
// between the save and the restore: the orders file is the same byte for byte.
TEST_F(ReplaySnapshot, OrdersAfterAReplayAreTheSame) {
  ASSERT_NO_FATAL_FAILURE(hostbattle());
  loadedturn lt;
  ASSERT_EQ(loadturn(FIXA, GAME, &lt), LOAD_PLAYED);
  ASSERT_GT(lt.replays, 0);
  updinfolevels(FIXA, 0);
  cachearmysizes(FIXA);
  save2h(FIXA, GAME, lt.turn, lt.gamenbr, lt.reserved, lt.turnkey);
  const std::vector<uint8_t> plain = filebytes(orderspath(FIXA));
  const uint32_t before = statehash();
  const int32_t msgs = highestmsg;

  ASSERT_TRUE(savereplaystate(GAME));
  cleargame(1);
  int32_t turn = -1;
  FILE *f = readfileheader(GAME, 0, -1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(f);
  ASSERT_EQ(findvcr(f, 0), 1);
  int32_t l, d, a, c, s, l1, l2, p;
  ASSERT_EQ(readvcr(&l, &d, &a, &c, &s, &l1, &l2, &p, 1, f), 1) << gamefileerror;
  fclose(f);
  ASSERT_GE(highestunit, 0) << "the replay's units are in the tables";
  ASSERT_TRUE(restorereplaystate(GAME));

  EXPECT_EQ(statehash(), before);
  EXPECT_EQ(highestmsg, msgs);
  save2h(FIXA, GAME, lt.turn, lt.gamenbr, lt.reserved, lt.turnkey);
  EXPECT_EQ(filebytes(orderspath(FIXA)), plain);
}

// Every file of the game in the working folder by name.
std::map<std::string, std::vector<uint8_t>> gamedir() {
  std::map<std::string, std::vector<uint8_t>> out;
  if (DIR *d = opendir(GAME)) {
    while (dirent *e = readdir(d))
      if (e->d_name[0] != '.') out[e->d_name] = filebytes(std::string(GAME) + "/" + e->d_name);
    closedir(d);
  }
  return out;
}

void putgamedir(const std::map<std::string, std::vector<uint8_t>> &files) {
  for (const auto &[name, bytes] : files) {
    const std::string p = std::string(GAME) + "/" + name;
    savefile(p.c_str(), bytes.data(), static_cast<int32_t>(bytes.size()));
  }
}

// A replay watched in the turn, fought again between the save and the
// restore of the turn's state: the next hosting in the same run writes the
// same files as one without the replay. The fight of a battle with fire
// draws from the runtime generator where the hidden battle did (the colours
// of scorched ground), and the hosting draws the turn key and event values
// from it.
TEST_F(ReplaySnapshot, AHostingAfterAWatchedReplayIsTheSame) {
  ASSERT_NO_FATAL_FAILURE(hostbattle());
  loadedturn lt;
  ASSERT_EQ(loadturn(FIXA, GAME, &lt), LOAD_PLAYED);
  ASSERT_GT(lt.replays, 0);
  const auto before = gamedir();
  ASSERT_FALSE(before.empty());
  const uint32_t runtime = crandpeek();
  auto hostnext = [&]() {
    seedrandomtime();
    EXPECT_EQ(hostturn(GAME, lt.turn), 0);
    return gamedir();
  };
  const auto plain = hostnext();

  putgamedir(before);
  ASSERT_EQ(loadturn(FIXA, GAME, &lt), LOAD_PLAYED);
  csrand(runtime);
  ASSERT_TRUE(savereplaystate(GAME));
  const replaystats r = replayturnbattles(GAME, lt.turn, nullptr);
  ASSERT_GT(r.battles, 0);
  EXPECT_EQ(r.differ, 0);
  // The fixture's battles scorch no ground: the draws of the colours of a
  // burnt-out cell, as a replay of a battle with fire makes them.
  for (int32_t i = 0; i < 12; i++) crandf();
  ASSERT_TRUE(restorereplaystate(GAME));
  EXPECT_EQ(crandpeek(), runtime) << "the runtime generator where the turn left it";
  cleargame(1);
  const auto watched = hostnext();
  ASSERT_EQ(plain.size(), watched.size());
  for (const auto &[name, bytes] : plain) EXPECT_TRUE(bytes == watched.at(name)) << name << " differs";
}

// A replay read for the battle view: a damaged one is refused and the turn's
// other replays still read.
TEST_F(ReplaySnapshot, ADamagedReplayIsRefusedAndTheOthersStillRead) {
  ASSERT_NO_FATAL_FAILURE(hostbattle());

  // Where the last replay starts, and how many there are.
  int32_t turn = -1, count = 0;
  long last = -1;
  FILE *f = readfileheader(GAME, 0, -1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(f);
  for (; findvcr(f, 0); count++) last = ftell(f);  // each search goes on from the last
  fclose(f);
  ASSERT_GE(count, 2);
  replaybattle b;
  EXPECT_EQ(loadreplay(FIXA, GAME, count - 1, &b), 1) << gamefileerror;

  char path[GAMEPATHLEN];
  gamefilename(path, sizeof path, GAME, 1, FIXA, 0);
  const std::vector<uint8_t> whole = filebytes(path);
  ASSERT_GT(whole.size(), static_cast<size_t>(last + 40));

  // The last replay's header naming a province or nation outside the tables,
  // the checksum made whole again: the header's words after its mark are the
  // version, the province, the defender and the attacker, then the listing
  // province ninth.
  struct patch {
    int32_t word, value;
  } patches[] = {{1, -1}, {1, MAXLNR + 1}, {2, MAXKINGDOMS}, {3, -1}, {8, MAXLNR + 1}};
  for (const patch &p : patches) {
    SCOPED_TRACE(std::to_string(p.word) + " " + std::to_string(p.value));
    std::vector<uint8_t> bytes(whole.begin(), whole.end() - 2);
    const uint32_t v = static_cast<uint32_t>(p.value);
    const size_t at = static_cast<size_t>(last + 4 + 4 * p.word);
    for (int32_t i = 0; i < 4; i++) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    savefile(path, bytes.data(), static_cast<int32_t>(bytes.size()));
    addcrc(path);
    ASSERT_TRUE(checkcrc(path));
    EXPECT_EQ(loadreplay(FIXA, GAME, count - 1, &b), 0);
    EXPECT_EQ(loadreplay(FIXA, GAME, 0, &b), 1) << gamefileerror;
  }

  // The file cut inside the last replay, its checksum made whole again.
  savefile(path, whole.data(), static_cast<int32_t>(whole.size()));
  ASSERT_EQ(truncate(path, last + 200), 0);
  addcrc(path);
  ASSERT_TRUE(checkcrc(path));
  EXPECT_EQ(loadreplay(FIXA, GAME, count - 1, &b), 0);
  EXPECT_EQ(loadreplay(FIXA, GAME, count, &b), 0);
  EXPECT_EQ(loadreplay(FIXA, GAME, 0, &b), 1) << gamefileerror;
  EXPECT_EQ(loadreplay(FIXB + 40, GAME, 0, &b), -1);
}

}  // namespace
}  // namespace replaysnapshot_test_file

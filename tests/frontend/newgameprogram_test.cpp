// New games made by the program from the command line, as a batch run makes
// them: the files they leave, their repeatability, the replacement of an old
// game of the same name, and the failures that must leave nothing behind.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/checkgame.h"
#include "game/files_crc.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"
#include "tests/support/display/programrun.h"

namespace {

// Fixed so that runs can be repeated: two runs with the same clock must leave the same files.
const char *const CLOCK = "1700000000";

std::string shippedmap(const char *name) { return std::string(ORV4_SOURCE_DIR) + "/maps/" + name; }

// Builds the command line of a run. The extra options go in before the game's name, which comes
// last; without hosting the game stays at turn 1, with it the master file is at turn 2.
std::vector<std::string> create(const char *map, std::vector<std::string> extra, bool host) {
  std::vector<std::string> w{"--textonly", "--allai", "--mapfile", map, "--comptrn"};
  // Hosting stops when it reaches the end turn: 1 leaves the game as created.
  w.insert(w.end(), {"--superhost", "--endturn", host ? "2" : "1"});
  w.insert(w.end(), extra.begin(), extra.end());
  w.push_back("g");
  return w;
}

// Reads the game's master file into the records; its turn.
int32_t loadmaster(const runtree &t, const char *gname = "g") {
  // The records are globals shared by all tests, so the previous game is cleared before another is
  // read over it.
  cleargame(1);
  // Points the reader at the save folder of this run; each test has its own tree.
  mystrcpy(savepath, t.save().c_str(), PATHSIZE);
  int32_t turn = -1;
  FILE *f = readfileheader(gname, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return -1;
  bool ok = getfatherland(f);
  fclose(f);
  // A header that cannot be opened and a body that cannot be read both give -1, so a test
  // comparing the turn fails in either case.
  return ok ? turn : -1;
}

std::vector<int32_t> players() {
  std::vector<int32_t> out;
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (kingdom[k].controller == CTRL_AI || kingdom[k].controller == CTRL_HUMAN) out.push_back(k);
  return out;
}

int32_t provincesof(int32_t k) {
  int32_t n = 0;
  // Provinces are numbered from 1 to landcount inclusive, so record 0 is left out.
  for (int32_t p = 1; p <= landcount; p++) n += land[p].owner == k;
  return n;
}

TEST(NewGameProgram, CreatesAndHostsTheFirstTurn) {
  runtree t = freshtree("host");
  programrun r = runorv4(t, create("small.map", {"--era", "1"}, true), CLOCK);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string dir = t.save() + "/g";
  EXPECT_EQ(checkcrc((dir + "/vuzizuzu").c_str()), 0) << "the master file carries no checksum trailer";
  ASSERT_EQ(loadmaster(t), 2);
  // Works on the records that loadmaster has just filled, so it has to follow a successful load.
  checkgame(1);
  const std::vector<int32_t> ps = players();
  EXPECT_EQ(ps.size(), 4u) << "the map allows four early nations";
  for (int32_t k : ps)
    EXPECT_EQ(checkcrc((dir + "/" + nationdata[k].stem + ".trn").c_str()), 1) << nationdata[k].stem;
  programrun v = runorv4(t, {"--textonly", "--verify", "g"}, CLOCK);
  EXPECT_EQ(v.code, 0) << v.out << v.err;
  for (const auto &[name, bytes] : filetree(dir)) {
    // The length is tested first because size() is unsigned: for a name of two letters, size() - 4
    // would wrap to a huge position and compare would throw.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".chk") == 0) {
      EXPECT_EQ(bytes.find("Error"), std::string::npos) << name << ": " << bytes;
    }
  }
}

TEST(NewGameProgram, EveryNationStartsInItsCapital) {
  runtree t = freshtree("start");
  ASSERT_EQ(runorv4(t, create("small.map", {"--era", "1"}, false), CLOCK).code, 0);
  ASSERT_EQ(loadmaster(t), 1);
  EXPECT_STREQ(hdrmasterpw, "") << "no master password was asked for";
  checkgame(1);
  const std::vector<int32_t> ps = players();
  ASSERT_EQ(ps.size(), 4u);
  // Counted by owner. A unit with a cnr of 0 or more goes to the commanders, the others to the
  // army.
  std::vector<int32_t> army(MAXKINGDOMS, 0), commanders(MAXKINGDOMS, 0);
  int32_t independents = 0;
  for (int32_t u = 0; u <= highestunit; u++) {
    // Skips dead units and those off the map. A god who is not awake is among them, with lnr -7,
    // and is checked on its own further down.
    if (unit[u].hp <= 0 || unit[u].lnr < 1) continue;
    const int32_t o = unit[u].owner;
    if (o >= FIRSTNATION) {
      EXPECT_EQ(unit[u].lnr, kingdom[o].capital) << "unit " << u << " of " << o;
      (unit[u].cnr >= 0 ? commanders : army)[o]++;
    } else if (o == 0) {
      independents++;
      EXPECT_LT(land[unit[u].lnr].owner, FIRSTNATION) << "independents in a nation's province";
    }
  }
  EXPECT_GT(independents, 0);
  int32_t thrones = 0;
  for (int32_t p = 1; p <= landcount; p++) thrones += (land[p].lflags & LF_VPMASK) != 0;
  EXPECT_GT(thrones, 0);
  for (int32_t k : ps) {
    SCOPED_TRACE(nationdata[k].name);
    const int32_t cap = kingdom[k].capital;
    ASSERT_GE(cap, 1);
    EXPECT_EQ(land[cap].owner, k);
    EXPECT_EQ(land[cap].fortowner, k);
    EXPECT_GT(land[cap].fort, 0);
    EXPECT_EQ(land[cap].lab, 1);
    EXPECT_EQ(land[cap].temple, 1);
    EXPECT_EQ(land[cap].defence, 25);
    ASSERT_GE(kingdom[k].god, 0);
    const unitrec &god = unit[com[kingdom[k].god].unr];
    EXPECT_TRUE(god.ben2 & BEN2_PRETENDER);
    EXPECT_STREQ(kingdom[k].name, com[kingdom[k].god].name);
    // Only an awake god stands in the capital at the start; a dormant or imprisoned one waits off
    // the map at -7.
    EXPECT_EQ(god.lnr, orvanes[k].godstate == GOD_AWAKE ? cap : -7);
    // A god off the map was skipped by the unit loop, so for such a nation the start commanders
    // alone must reach 2.
    EXPECT_GE(commanders[k], 2) << "the god and the start commanders";
    EXPECT_GE(army[k], 10) << "a start army";
    EXPECT_EQ(kingdom[k].gold, 400) << "money multiple 100";
    EXPECT_EQ(provincesof(k), 1);
  }
}

TEST(NewGameProgram, GoldFollowsTheMoneyMultiple) {
  struct {
    const char *richness;
    // The three cases fit 200 plus twice the multiple: 50 gives 300, 100 gives 400 and 300 gives
    // 800.
    int32_t gold;
  } cases[] = {{"50", 300}, {"100", 400}, {"300", 800}};
  for (const auto &c : cases) {
    runtree t = freshtree(std::string("gold") + c.richness);
    ASSERT_EQ(runorv4(t, create("small.map", {"--era", "1", "--richness", c.richness}, false), CLOCK).code, 0);
    ASSERT_EQ(loadmaster(t), 1);
    for (int32_t k : players()) EXPECT_EQ(kingdom[k].gold, c.gold) << c.richness << " " << k;
  }
}

TEST(NewGameProgram, ExtraStartProvincesNextToHome) {
  runtree t = freshtree("startprov");
  ASSERT_EQ(runorv4(t, create("small.map", {"--era", "1", "--startprov", "3"}, false), CLOCK).code, 0);
  ASSERT_EQ(loadmaster(t), 1);
  int32_t more = 0;
  for (int32_t k : players()) {
    const int32_t n = provincesof(k);
    EXPECT_GE(n, 1);
    // The option counts the capital as well, so 3 means at most two provinces more. Fewer are
    // accepted for a single nation.
    EXPECT_LE(n, 3) << k;
    more += n - 1;
    for (int32_t p = 1; p <= landcount; p++)
      if (land[p].owner == k && p != kingdom[k].capital) {
        EXPECT_EQ(land[p].lflags & LF_VPMASK, 0) << "no throne is taken";
        EXPECT_GE(land[p].defence, 1);
        EXPECT_LE(land[p].defence, 10);
      }
  }
  // Since every nation may fall short, the sum makes sure that extra provinces were handed out at
  // all.
  EXPECT_GT(more, 0);
}

TEST(NewGameProgram, WithoutEraAskNothingAndMakeAMiddleEraGame) {
  runtree t = freshtree("noera");
  // No --era among the options: the run must settle on era 2 by itself instead of waiting for an
  // answer.
  programrun r = runorv4(t, create("small.map", {}, false), CLOCK);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("Choose era"), std::string::npos);
  ASSERT_EQ(loadmaster(t), 1);
  EXPECT_EQ(gameinfo.era, 2);
  EXPECT_FALSE(players().empty());
}

TEST(NewGameProgram, SameClockSameGameOtherClockOtherGame) {
  runtree a = freshtree("a"), b = freshtree("b"), c = freshtree("c");
  ASSERT_EQ(runorv4(a, create("small.map", {"--era", "1"}, true), CLOCK).code, 0);
  ASSERT_EQ(runorv4(b, create("small.map", {"--era", "1"}, true), CLOCK).code, 0);
  ASSERT_EQ(runorv4(c, create("small.map", {"--era", "1"}, true), "1700000777").code, 0);
  const auto fa = filetree(a.save()), fb = filetree(b.save()), fc = filetree(c.save());
  ASSERT_FALSE(fa.empty());
  // The loop below looks up only the names of the first run, so the equal size is what rules out
  // an extra file in the second.
  EXPECT_EQ(fa.size(), fb.size());
  for (const auto &[name, bytes] : fa) {
    auto it = fb.find(name);
    ASSERT_NE(it, fb.end()) << name;
    EXPECT_TRUE(it->second == bytes) << name << " differs between two runs of one clock";
  }
  // The master file alone is compared here, as other files might be equal under different clocks.
  EXPECT_NE(fa.at("/g/vuzizuzu"), fc.at("/g/vuzizuzu"));
}

// Without a window no box can ask whether the old game may go: the run is
// refused with the game's name, and every file of it stays as it was.
TEST(NewGameProgram, WithoutAWindowTheSameNameLeavesTheOldGame) {
  runtree t = freshtree("again");
  ASSERT_EQ(runorv4(t, create("small.map", {"--era", "1"}, true), CLOCK).code, 0);
  const std::string dir = t.save() + "/g";
  // What an interrupted hosting and the statistics leave, and a file of the user's.
  mkdirs((dir + "/newturn.tmp/g").c_str());
  savestring((dir + "/newturn.tmp/g/vuzizuzu").c_str(), "an old staged turn");
  savestring((dir + "/newturn.tmp/complete").c_str(), "");
  savestring((dir + "/stats.txt").c_str(), "old");
  savestring((dir + "/notes.txt").c_str(), "mine");
  // Taken after the extra files are planted, so the comparison covers them as well as the game's
  // own files.
  const auto before = filetree(t.save());
  const programrun r = runorv4(t, create("small.map", {"--era", "1"}, false), CLOCK);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("A game called g already exists\n"), std::string::npos) << r.err;
  const auto after = filetree(t.save());
  EXPECT_EQ(after.size(), before.size());
  for (const auto &[name, bytes] : before) {
    auto it = after.find(name);
    ASSERT_NE(it, after.end()) << name;
    EXPECT_TRUE(it->second == bytes) << name << " changed";
  }
}

TEST(NewGameProgram, TooSmallAMapMakesNoGame) {
  runtree t = freshtree("crowded");
  // The small map open to every nation of the era.
  std::string text = slurpfile(shippedmap("small.map")), kept;
  // Copies the map line by line without those starting with #allowedplayer. A last line without a
  // newline ends at text.size(), which puts at beyond the end and stops the loop; it gains a
  // newline in the copy.
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (line.rfind("#allowedplayer", 0) != 0) kept += line + "\n";
    at = end + 1;
  }
  writefile(t.localmaps() + "/crowded.map", kept);
  // The rest of the map text is unchanged, so the picture is copied under its old name and not as
  // crowded.tga.
  writefile(t.localmaps() + "/small.tga", slurpfile(shippedmap("small.tga")));
  programrun r = runorv4(t, create("crowded.map", {"--era", "1"}, true), CLOCK);
  EXPECT_EQ(r.code, 1);
  EXPECT_NE((r.out + r.err).find("Failed to find good start positions"), std::string::npos) << r.out << r.err;
  // The failure must come without a trace: not even a partly made game may stay in the save
  // folder.
  EXPECT_TRUE(filetree(t.save()).empty());
}

TEST(NewGameProgram, MidSizeMapWithEveryEarlyNation) {
  runtree t = freshtree("midsize");
  programrun r = runorv4(t, create("midsize.map", {"--era", "1"}, true), CLOCK);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  // The time is printed for information; no limit is tested.
  printf("mid-size map, every early nation: creation and first hosting %.1f s\n", r.seconds);
  ASSERT_EQ(loadmaster(t), 2);
  checkgame(1);
  // The expected number is taken from the nation table, leaving out free rows and other eras, so
  // the test keeps up when nations are added.
  int32_t early = 0;
  for (int32_t k = FIRSTNATION; k < NATIONROWS && nationdata[k].state != NS_END; k++)
    early += nationdata[k].state != NS_FREE && nationdata[k].era == 1;
  EXPECT_EQ(static_cast<int32_t>(players().size()), early);
}

}  // namespace

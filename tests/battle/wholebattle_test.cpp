// Whole battles of the plain fixture, fought hidden as the host fights them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "battle/aftermath.h"
#include "battle/battlestate.h"
#include "battle/damage.h"
#include "battle/driver.h"
#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/files_replay.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "tests/support/battle/fixturebattles.h"
#include "tests/support/battle/plainbattle.h"

namespace {

struct result {
  int32_t winner, turns;
  int32_t sums[BATTLECHECKSUMS];
};

result fight(int32_t n, uint32_t seed) {
  plainbattle(n, 0);
  result r;
  r.winner = fightbattle(seed, 0, 0);
  r.turns = battleturn;
  memcpy(r.sums, checksums, sizeof r.sums);
  return r;
}

std::string run(const std::string &args) {
  std::string out;
  FILE *p = popen((std::string(ORV4_BATTLERUN) + " " + args).c_str(), "r");
  if (!p) return out;
  char buf[256];
  while (fgets(buf, sizeof buf, p)) out += buf;
  pclose(p);
  return out;
}

}  // namespace

TEST(BattleWhole, TheSameSeedAndRecordsGiveTheSameBattleTwice) {
  result a = fight(40, 321);
  result b = fight(40, 321);
  EXPECT_EQ(a.winner, b.winner);
  EXPECT_EQ(a.turns, b.turns);
  EXPECT_EQ(memcmp(a.sums, b.sums, sizeof a.sums), 0);
  EXPECT_NE(a.sums[0], 0);
  // Another seed fights another battle.
  result c = fight(40, 322);
  EXPECT_NE(memcmp(a.sums, c.sums, sizeof a.sums), 0);
}

TEST(BattleWhole, TwoRunsOfBattlerunPrintTheSame) {
  std::string a = run("--fixture plain --size 30 --seed 77");
  std::string b = run("--fixture plain --size 30 --seed 77");
  EXPECT_NE(a.find("slot 0 "), std::string::npos) << a;
  EXPECT_NE(a.find("winner "), std::string::npos) << a;
  EXPECT_EQ(a, b);
}

TEST(BattleWhole, AReplayIsForeseenRoundByRound) {
  std::string out = run("-d 1 --size 20 --seed 55 --replay");
  int32_t slots = 0;
  for (size_t at = 0; (at = out.find("slot ", at)) != std::string::npos; at++) slots++;
  ASSERT_GT(slots, 1) << out;
  char want[80];
  snprintf(want, sizeof want, "replay: %d slots equal, 0 differ", slots);
  EXPECT_NE(out.find(want), std::string::npos) << out;
  std::string log = readlog();
  EXPECT_EQ(log.find("Battle inconsistency"), std::string::npos);
  EXPECT_NE(log.find("This battle looks just like I have foreseen (round 0)\n"), std::string::npos);
  for (int32_t t = 1; t < slots; t++) {
    snprintf(want, sizeof want, "Battle running along just as I have foreseen (round %d)\n", t);
    EXPECT_NE(log.find(want), std::string::npos) << t;
  }
}

TEST(BattleWhole, AReplayInProcessComparesEverySlot) {
  mystrcpy(temppath, ".", sizeof temppath);
  plainbattle(20, 0);
  char path[PATHSIZE + 32];
  int32_t w = fightrecorded(91, path, sizeof path);
  ASSERT_TRUE(path[0]);
  int32_t stored = 0;
  for (int32_t s : checksums) stored += s != 0;
  EXPECT_EQ(replayrecord(path), w);
  EXPECT_EQ(roundsequal, stored);
  EXPECT_EQ(roundsdiffer, 0);
  remove(path);
}

// The slots of one battle, pinned in every build. Regenerate after a change
// of the battle rules with the command in the file's first line.
TEST(BattleWhole, TheGoldenBattleKeepsItsSlots) {
  struct slot {
    int32_t turn, sum;
  };
  int32_t size = 0, seed = 0, winner = 0, turns = 0;
  const slot slots[] = {
#define GOLDEN_BATTLE(n, s, w, t) {-1, (size = n, seed = s, winner = w, turns = t, 0)},
#define GOLDEN_SLOT(t, c) {t, c},
#include "tests/battle/battle_golden.inc"
#undef GOLDEN_BATTLE
#undef GOLDEN_SLOT
  };
  result r = fight(size, (uint32_t)seed);
  EXPECT_EQ(r.winner, winner);
  EXPECT_EQ(r.turns, turns);
  int32_t n = 0;
  for (const slot &s : slots) {
    if (s.turn < 0) continue;
    n++;
    EXPECT_EQ(r.sums[s.turn], s.sum) << "slot " << s.turn;
  }
  int32_t stored = 0;
  for (int32_t s : r.sums) stored += s != 0;
  EXPECT_EQ(stored, n);
}

TEST(BattleWhole, EveryFixtureFightsTheSameTwiceAndReplaysEqual) {
  for (const battlefixture *f = battlefixtures; f->name; f++) {
    std::string args = std::string("--fixture ") + f->name + " --size 30 --seed 91";
    std::string a = run(args), b = run(args);
    EXPECT_NE(a.find("winner "), std::string::npos) << f->name << a;
    EXPECT_EQ(a, b) << f->name;
    std::string out = run(args + " --replay");
    int32_t slots = 0;
    for (size_t at = 0; (at = out.find("slot ", at)) != std::string::npos; at++) slots++;
    ASSERT_GT(slots, 1) << f->name << out;
    char want[80];
    snprintf(want, sizeof want, "replay: %d slots equal, 0 differ", slots);
    EXPECT_NE(out.find(want), std::string::npos) << f->name << out;
  }
}

TEST(BattleWhole, ItemsDroppedBeforeABattleAreNoSpoilsOfIt) {
  plainbattle(10, 0);
  droppeditems[0] = {1, ITEMFORANY};
  droppedlast = 0;
  fightbattle(17, 0, 0);
  for (int32_t c = 0; c <= highestcom; c++)
    for (int16_t it : com[c].items) EXPECT_NE(it, 1) << c;
}

// The fixture battles of missiles, sieges, summonings and fire: the same
// seed fights the same battle twice, and its replay record fights it again
// with every checksum equal.
TEST(BattleKinds, EachFixtureFightsAlikeTwiceAndReplaysEqual) {
  for (const char *kind : {"archers", "siege", "summons", "fire"}) {
    std::string args = std::string("--fixture ") + kind + " --size 30 --seed 77 --replay";
    std::string a = run(args), b = run(args);
    EXPECT_NE(a.find("slot 1 "), std::string::npos) << kind << "\n" << a;
    EXPECT_EQ(a, b) << kind;
    EXPECT_NE(a.find(" 0 differ"), std::string::npos) << kind << "\n" << a;
    // Each fixture is its own battle, not the plain one.
    EXPECT_NE(a, run("--fixture plain --size 30 --seed 77 --replay")) << kind;
  }
  EXPECT_EQ(run("--fixture nosuch 2>/dev/null"), "");
}

// Without a window a battle the caller would show is fought hidden: nothing
// starts a show, and it ends as the hidden battle of the same seed does.
TEST(BattleWhole, ATextOnlyRunShowsNoBattle) {
  static int32_t shows;
  shows = 0;
  battlehooks saved = battle_hooks;
  battle_hooks.showstart = [] { shows++; };
  plainbattle(10, 0);
  int32_t hidden = fightbattle(33, 0, 0);
  int32_t turns = battleturn;
  textonly = 1;
  plainbattle(10, 0);
  seedrandom(33);
  initbattle(PB_LAND, PB_DEF, PB_ATT, 0, 0, 0);
  EXPECT_EQ(dobatl(PB_DEF, PB_ATT, 0, 0, 0, PB_LAND), hidden);
  EXPECT_EQ(battleturn, turns);
  EXPECT_EQ(shows, 0);
  textonly = 0;
  battle_hooks = saved;
}

// Holy Avenger triggers that the last blows of a battle leave pending are
// not handed to the next battle of the process: that one's replay, alone in
// a fresh process, keeps every slot.
TEST(BattleWhole, PendingAvengerTriggersEndWithTheirBattle) {
  mystrcpy(temppath, ".", sizeof temppath);
  plainbattle(20, 0);
  fightbattle(17, 0, 0);
  avengeratt = 4;  // struck after the attacker's last turn start
  avengerdef = 4;
  plainbattle(20, 0);
  char path[PATHSIZE + 32];
  fightrecorded(23, path, sizeof path);
  ASSERT_TRUE(path[0]);
  int32_t stored = 0;
  for (int32_t s : checksums) stored += s != 0;
  int32_t code = childexit([&] {
    lossesatt = lossesdef = avengeratt = avengerdef = 0;  // as a fresh process starts
    replayrecord(path);
    _exit(roundsdiffer == 0 && roundsequal == stored ? 0 : 1);
  });
  EXPECT_EQ(code, 0);
  remove(path);
}

// Gurus dying under their own orvane are reborn or join their god in the
// hosted battle; the replay draws for them alike and keeps every slot.
TEST(BattleWhole, AReplayOfDyingGurusKeepsEverySlot) {
  mystrcpy(temppath, ".", sizeof temppath);
  plainbattle(20, 0);
  land[PB_LAND].orvowner = PB_DEF;
  land[PB_LAND].orvane = 3;
  kingdom[PB_DEF].capital = PB_LAND;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].owner == PB_DEF && unit[u].hp > 0) {
      giveownfx(u, {{304, 100}});
      unit[u].xp = 30;
    }
  readlog();
  char path[PATHSIZE + 32];
  int32_t w = fightrecorded(29, path, sizeof path);
  ASSERT_TRUE(path[0]);
  EXPECT_NE(readlog().find("Guru"), std::string::npos) << "a guru died";
  int32_t stored = 0;
  for (int32_t s : checksums) stored += s != 0;
  EXPECT_EQ(replayrecord(path), w);
  EXPECT_EQ(roundsequal, stored);
  EXPECT_EQ(roundsdiffer, 0);
  remove(path);
}

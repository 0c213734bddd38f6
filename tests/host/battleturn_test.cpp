// Hostings of the test game "battle" with the tables checked after every
// phase: the armies move, meet, fight, conquer and flee as ordered, every
// battle's replay reaches its players and fights again the same, and the
// same files and clock give the same new files.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "battle/driver.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/files_turn.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgame_battle.h"
#include "tests/support/game/testgames.h"

namespace {

const char *const BATGAME = "battle";

uint32_t battleclock() { return 913000; }

// What the tables held right after the movement phase.
struct aftermove {
  bool seen = false;
  int32_t owner[FIXTUREPROVS + 1], fortowner[FIXTUREPROVS + 1];
  uint8_t order[MAXCOMS];
  int32_t a1[MAXCOMS], lnr[MAXCOMS];
  int32_t straggler = 0, lonesoldierhp = 0;
  int8_t warAC = 0, warCA = 0, warA0 = 0, war0A = 0;
};
aftermove moved;

void watchmove(int32_t i, bool after) {
  if (!after || strcmp(hostphases[i].name, "host_move") != 0) return;
  moved.seen = true;
  for (int32_t p = 1; p <= FIXTUREPROVS; p++) {
    moved.owner[p] = land[p].owner;
    moved.fortowner[p] = land[p].fortowner;
  }
  for (int32_t c = 0; c <= highestcom; c++) {
    moved.order[c] = com[c].host_order;
    moved.a1[c] = com[c]._a1;
    moved.lnr[c] = com[c].unr >= 0 ? unit[com[c].unr].lnr : -99;
  }
  moved.straggler = unit[13].snr;
  moved.lonesoldierhp = unit[FIXCINAPROV].hp;
  moved.warAC = warmatrix[FIXA][FIXC];
  moved.warCA = warmatrix[FIXC][FIXA];
  moved.warA0 = warmatrix[FIXA][0];
  moved.war0A = warmatrix[0][FIXA];
}

// The texts of the messages a nation's new turn file carries.
std::vector<std::string> turnmessages(int32_t k) {
  int32_t got = -1;
  FILE *f = readfileheader(BATGAME, FIXTUREGAMENBR, FIXTURETURN + 1, 1, k, &got, nullptr, nullptr, nullptr, 1);
  if (!f) return {};
  cleargame(1);
  bool ok = getturndata(k, f);
  fclose(f);
  std::vector<std::string> out;
  if (!ok) return out;
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].kind != MSG_FREE) out.emplace_back(msg[m].text);
  return out;
}

bool holds(const std::vector<std::string> &texts, const std::string &piece) {
  for (const std::string &t : texts)
    if (t.find(piece) != std::string::npos) return true;
  return false;
}

class BattleTurn : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    delvcrs();
    ASSERT_TRUE(maketestgame(BATGAME));
    writetestgame(BATGAME);
    moved = aftermove{};
    hostphasewatch = watchmove;
  }
  void TearDown() override {
    hostphasewatch = nullptr;
    randomclock = savedclock;
  }
  void host() {
    randomclock = battleclock;
    seedrandomtime();
    csrandtime();
    ASSERT_EQ(hostturn(BATGAME, FIXTURETURN), 0);
  }
  uint32_t (*savedclock)() = randomclock;
};

TEST_F(BattleTurn, ArmiesMoveFightConquerAndFleeAsOrdered) {
  host();
  ASSERT_TRUE(moved.seen);
  const battlecoms &c = batcoms;
  // Conquests: the siege is broken, the empty province taken, the breached
  // fort stormed; the border army that lost the roll stayed home, and the
  // one that went on took its province.
  struct {
    const char *what;
    int32_t lnr, owner, fortowner;
  } lands[] = {
      {"the relieved fort", BATSIEGE, FIXA, FIXA},
      {"the undefended province", BATEMPTY, FIXA, FIXA},
      {"the stormed fort", BATSTORMED, FIXB, FIXB},
      {"the raiders' own province", BATRAIDFROM, FIXA, FIXA},
      {"where the sneak went", BATSNEAKTO, 0, 0},
      {"where the leaderless soldier stood", BATLEADERLESS, FIXA, FIXA},
  };
  for (const auto &l : lands) {
    EXPECT_EQ(moved.owner[l.lnr], l.owner) << l.what;
    EXPECT_EQ(moved.fortowner[l.lnr], l.fortowner) << l.what;
  }
  const std::string log = readlog();
  const bool cstopped = log.find("  Move interrupted from 14 to 13") != std::string::npos;
  EXPECT_NE(cstopped, log.find("  Move interrupted from 13 to 14") != std::string::npos)
      << "exactly one border army was stopped";
  if (!cstopped) {
    EXPECT_EQ(moved.lnr[c.borderA], BATRAIDFROM);
  }
  EXPECT_EQ(moved.owner[BATCLASHC], cstopped ? FIXA : FIXC) << "A's border army, stronger, wins where it fights";

  // Orders as the phase leaves them.
  for (int32_t k = 0; k <= highestcom && k < MAXCOMS; k++)
    for (uint8_t o : {1, 31, 32, 46, 47, 68}) EXPECT_NE(moved.order[k], o) << "commander " << k;
  EXPECT_EQ(moved.order[c.patroller], 3);
  EXPECT_EQ(moved.a1[c.patroller], 666);
  EXPECT_EQ(moved.lnr[c.patroller], BATPATROLTO);
  EXPECT_EQ(moved.straggler, -1) << "the squad member left behind dropped out";
  EXPECT_EQ(moved.order[c.sneaker], 2);
  EXPECT_EQ(moved.a1[c.sneaker], 0);
  EXPECT_EQ(moved.lnr[c.sneaker], BATSNEAKTO);
  EXPECT_EQ(moved.lnr[c.stormer], BATSTORMED);

  // War: the attack moves raise both war values to at least 5; the sneak
  // into the independents' land changes nothing.
  EXPECT_GE(moved.warAC, 5);
  EXPECT_GE(moved.warCA, 5);
  EXPECT_EQ(moved.warA0, 0);
  EXPECT_EQ(moved.war0A, 0);

  // The leaderless soldier of C was dispersed without a battle and, with no
  // allied neighbour to run to, died.
  EXPECT_LE(moved.lonesoldierhp, 0);
  for (const char *line : {"disperseunits 7 2\n", "  Undefended land 12 was conquered by 5\n",
                           "  broken unit 22 has been killed (nowhere to run)\n", "  Move interrupted from ",
                           "  attack move: ", "  friendly move: ", "  move done\n"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
  EXPECT_EQ(log.find("host_move: not built yet"), std::string::npos);
  EXPECT_EQ(log.find("fightbattles: not built yet"), std::string::npos);
  EXPECT_EQ(log.find("is illegal and has been removed"), std::string::npos) << "every move of the scenario is legal";

  // What the players read.
  const std::vector<std::string> a = turnmessages(FIXA), b = turnmessages(FIXB);
  EXPECT_TRUE(holds(a, "We have now taken control of the province Lowmarsh. Our forces met no resistance."));
  EXPECT_TRUE(holds(a, "There was a battle in Greystone.\n\n\nThe sieging force has been beaten by our forces."));
  EXPECT_TRUE(holds(b, "There was a battle at the fortress of Kestrel.\n\n\nWe captured the fortress!"));
  EXPECT_TRUE(holds(a, "There was a battle in Kestrel.\n\n")) << "the ally of the stormer hears of it";

  // Three battles, each replayed in both humans' turn files, fight again the same.
  for (int32_t k : {FIXA, FIXB}) {
    SCOPED_TRACE(k);
    const std::vector<replayrun> r = replayagain(BATGAME, k);
    ASSERT_EQ(r.size(), 3u);
    for (const replayrun &p : r) {
      EXPECT_GT(p.equal, 0) << "battle in " << p.lnr;
      EXPECT_EQ(p.differ, 0) << "battle in " << p.lnr;
    }
  }
}

TEST_F(BattleTurn, SameFilesAndClockGiveTheSameNewFiles) {
  const auto old = gamedirfiles(BATGAME);
  std::map<std::string, std::string> hosted[2];
  for (auto &files : hosted) {
    hostsetup();
    delvcrs();  // the last hosting's replays would go into the new game's turn files
    ASSERT_TRUE(maketestgame(BATGAME));
    writetestgame(BATGAME);
    host();
    files = gamedirfiles(BATGAME);
  }
  EXPECT_NE(hosted[0], old);
  ASSERT_EQ(hosted[0].size(), hosted[1].size());
  for (const auto &[name, bytes] : hosted[0]) EXPECT_TRUE(bytes == hosted[1][name]) << name << " differs";
}

}  // namespace

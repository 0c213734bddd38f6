// Whole games of computer players on the shipped small map, hosted by the
// program itself from new game creation on: the computer players recruit,
// march, fight, conquer and knock nations out, and the same game comes out
// whether their turns run in one process or in several.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/strings.h"
#include "ai/pathtables.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/checkgame.h"
#include "game/findpath.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/records_gameinfo.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_move.h"
#include "game/runpaths.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "tests/support/game/testgames.h"
#include "tests/support/display/programrun.h"
#include "turn/movecheck.h"

namespace allai_test_file {

namespace {

const char *const AICLOCK = "1700000000";
// The conquest game's clock: its nations meet early and one capital falls.
const char *const AIWARCLOCK = "1700000019";
// Capitals are worth a victory point each, summed every summer (months 4, 16,
// 28, 40), and four points win. One capital alone reaches four only in the
// fourth summer, so a winner before it has held a conquered capital.
const std::vector<std::string> AICONQUEST{"--capitalvp", "--summervp", "--requiredvp", "4"};
constexpr int32_t AITURNCAP = 39;   // months hosted at most, short of the fourth summer
constexpr int32_t AISAMETURNS = 3;  // months compared with and without child processes

std::vector<std::string> aicreate(int32_t endturn, std::vector<std::string> extra, const char *gname) {
  std::vector<std::string> w{"-d",       "--textonly", "--allai",     "--era",  "1", "--mapfile",
                             "small.map", "--comptrn", "--superhost", "--endturn", std::to_string(endturn)};
  w.insert(w.end(), extra.begin(), extra.end());
  w.push_back(gname);
  return w;
}

struct aistate {
  int32_t turn = -1, winner = -1;
  int32_t labs = 0, temples = 0, forts = 0;  // provinces with one, a fort begun counting
  std::set<int32_t> buildings;                // province x 4 + 0 lab, 1 temple, 2 fort
  std::map<int32_t, std::vector<uint16_t>> research;  // allocation of each kingdom in play
  std::map<int32_t, int32_t> provinces, units, commanders, awayunits;
  std::map<int32_t, int32_t> fortsheld;  // by kingdom
  std::vector<std::pair<int32_t, int32_t>> slots;  // owner and type of each unit slot, 0 when dead
  std::vector<int32_t> players, out;
};

aistate aiload(const runtree &t, const char *gname) {
  aistate s;
  cleargame(1);
  mystrcpy(savepath, t.save().c_str(), PATHSIZE);
  FILE *f = readfileheader(gname, 0, -1, 1, -1, &s.turn, nullptr, nullptr, nullptr, 1);
  if (!f) return s;
  bool ok = getfatherland(f);
  fclose(f);
  if (!ok) {
    s.turn = -1;
    return s;
  }
  checkgame(1);
  s.winner = gameinfo.winner;
  for (int32_t k = 5; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller == CTRL_AI || kingdom[k].controller == CTRL_HUMAN) s.players.push_back(k);
    if (kingdom[k].controller == CTRL_OUT || kingdom[k].controller == CTRL_ELIMINATED) s.out.push_back(k);
  }
  for (int32_t k : s.players) s.research[k].assign(research[k].alloc, research[k].alloc + 8);
  for (int32_t p = 1; p <= landcount; p++) {
    s.provinces[land[p].owner]++;
    s.labs += land[p].lab != 0;
    s.temples += land[p].temple != 0;
    s.forts += land[p].fort != 0 || land[p].fortinconstr != 0;
    if (land[p].lab) s.buildings.insert(p * 4);
    if (land[p].temple) s.buildings.insert(p * 4 + 1);
    if (land[p].fort || land[p].fortinconstr) s.buildings.insert(p * 4 + 2);
    if (land[p].fort) s.fortsheld[land[p].fortowner]++;
  }
  s.slots.assign(static_cast<size_t>(highestunit + 1), {0, 0});
  for (int32_t u = 0; u <= highestunit; u++) {
    if (unit[u].hp <= 0 || unit[u].lnr < 1) continue;
    const int32_t o = unit[u].owner;
    (unit[u].cnr >= 0 ? s.commanders : s.units)[o]++;
    if (o >= 5 && o < MAXKINGDOMS && unit[u].lnr != kingdom[o].capital) s.awayunits[o]++;
    s.slots[static_cast<size_t>(u)] = {o, unit[u].mnr};
  }
  return s;
}

int32_t aicount(const std::string &text, const std::string &what) {
  int32_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

TEST(AiGame, SmallMapPlayedByComputersOnly) {
  runtree first = freshtree("aifirst");
  ASSERT_EQ(runorv4(first, aicreate(1, AICONQUEST, "g"), AIWARCLOCK).code, 0);
  const aistate start = aiload(first, "g");
  ASSERT_EQ(start.turn, 1);
  ASSERT_GE(start.players.size(), 4u);
  std::vector<int32_t> capitals;
  for (int32_t k : start.players) capitals.push_back(kingdom[k].capital);

  runtree t = freshtree("aigame");
  // The orders of the computer players' phases are logged at the second level.
  std::vector<std::string> verbose = AICONQUEST;
  verbose.push_back("-d");
  programrun r = runorv4(t, aicreate(AITURNCAP, verbose, "g"), AIWARCLOCK);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string log = slurpfile(t.root + "/run/log.txt");
  const aistate end = aiload(t, "g");
  ASSERT_GT(end.turn, 1);

  int32_t recruited = 0, away = 0, conquered = 0, emptied = 0;
  for (int32_t k : start.players) {
    const int32_t units = end.units.count(k) ? end.units.at(k) : 0;
    const int32_t before = start.units.count(k) ? start.units.at(k) : 0;
    const int32_t lands = end.provinces.count(k) ? end.provinces.at(k) : 0;
    const int32_t lands0 = start.provinces.count(k) ? start.provinces.at(k) : 0;
    recruited += units > before;
    away += end.awayunits.count(k) ? end.awayunits.at(k) : 0;
    conquered += lands > lands0;
    emptied += lands == 0;
    printf("kingdom %d: provinces %d -> %d, units %d -> %d\n", k, lands0, lands, before, units);
  }
  printf("turn %d: %d attacks, %d battles, %d eliminated\n", end.turn, aicount(log, ") attacking "),
         aicount(log, "initbattle lnr"), (int)end.out.size());
  EXPECT_GT(aicount(log, "ai_recruit: gold"), 0);
  EXPECT_GT(recruited, 0) << "no kingdom has more troops than it started with";
  EXPECT_GT(aicount(log, " rand move to ") + aicount(log, " movetoarmies to "), 0);
  EXPECT_GT(away, 0) << "every army stayed in its capital";
  EXPECT_GT(aicount(log, ") attacking "), 0);
  EXPECT_GT(aicount(log, "initbattle lnr"), 0) << "no battle was fought";
  EXPECT_GT(conquered, 0) << "no kingdom holds more provinces than it started with";
  EXPECT_GT(emptied + (int32_t)end.out.size(), 0) << "no kingdom was knocked out";
  // The computer players put their research into one school and never
  // spend what their treasury lacks. Whether a month for a building comes
  // in these few months of war is the dice's: the buildings are shown by
  // the sixty months of the mid-size map and by a month that asks for each.
  printf("laboratories %d -> %d, temples %d -> %d, forts %d -> %d\n", start.labs, end.labs, start.temples,
         end.temples, start.forts, end.forts);
  EXPECT_GT(aicount(log, "research school "), 0);
  EXPECT_GT(aicount(log, " researching (good "), 0);
  int32_t oneschool = 0;
  for (const auto &[k, alloc] : end.research) {
    const int32_t full = static_cast<int32_t>(std::count(alloc.begin(), alloc.end(), 100));
    const int32_t none = static_cast<int32_t>(std::count(alloc.begin(), alloc.end(), 0));
    const bool unchanged = start.research.count(k) && start.research.at(k) == alloc;
    EXPECT_TRUE((full == 1 && none == 7) || unchanged) << "kingdom " << k << " researches several schools";
    oneschool += full == 1 && none == 7;
  }
  EXPECT_GT(oneschool, 0);
  EXPECT_EQ(aicount(log, " left gems "), 0) << "a treasury count went below 0";
  EXPECT_EQ(aicount(log, " left the gold of "), 0) << "the gold went below 0";
  EXPECT_LT(end.turn, AITURNCAP) << "the game found no winner before the cap";
  ASSERT_GE(end.winner, 5) << "no winner";
  int32_t held = 0;
  for (int32_t cap : capitals) held += land[cap].fortowner == end.winner;
  EXPECT_GE(held, 2) << "the winner holds no conquered capital";
  EXPECT_EQ(std::count(end.out.begin(), end.out.end(), end.winner), 0) << "the winner is out";
  printf("winner %d in turn %d with %d capitals\n", end.winner, end.turn, held);
}

// One month of the shipped test game, hosted by the program, in which the
// computer player C has the gold and the commanders for each building: a
// mage at its capital's fort without a laboratory, a priest where no orvane
// stands, and a commander in a defended province among its own. A whole
// game shows whether the moment comes; this month it has come.
TEST(AiGame, ComputerPlayersBuildWhereTheirRulesAsk) {
  runtree t = freshtree("aibuilds");
  mystrcpy(savepath, t.save().c_str(), PATHSIZE);
  ASSERT_TRUE(maketestgame("economy"));
  const int32_t leader = unit[com[FIXLEADERC].unr].mnr;
  auto commander = [](int32_t type, int32_t lnr) {
    const int32_t c = popgang(0, type, 0, FIXC, lnr);
    memset(com[c].paths, 0, sizeof com[c].paths);
    return c;
  };
  constexpr int32_t TEMPLEPROV = 11, FORTPROV = 18;
  land[FIXCAPC].lab = 0;
  com[commander(leader, FIXCAPC)].paths[P_FIRE] = 2;
  land[TEMPLEPROV].temple = 0;
  land[TEMPLEPROV].orvane = 0;
  land[TEMPLEPROV].defence = 0;  // no fort wanted there
  // Temples are raised by holy commanders: C's prophet.
  const int32_t prophet = commander(leader, TEMPLEPROV);
  com[prophet].paths[P_HOLY] = 1;
  unit[com[prophet].unr].ben |= BEN_PROPHET;
  kingdom[FIXC].prophet = static_cast<int16_t>(prophet);
  // Province 18 lies among C's own, none of them with a fort.
  for (int32_t p : {13, FORTPROV, 19}) {
    land[p].owner = land[p].fortowner = FIXC;
    land[p].fort = land[p].fortinconstr = 0;
  }
  land[FORTPROV].defence = 10;
  commander(leader, FORTPROV);
  kingdom[FIXC].gold = 5000;
  writetestgame("g");
  const aistate before = aiload(t, "g");
  ASSERT_EQ(before.turn, FIXTURETURN);
  for (int32_t b : {FIXCAPC * 4, TEMPLEPROV * 4 + 1, FORTPROV * 4 + 2}) ASSERT_EQ(before.buildings.count(b), 0u) << b;

  const programrun r = runorv4(t, {"--textonly", "--host", "-d", "-d", "g"}, "424242");
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const std::string log = slurpfile(t.root + "/run/log.txt");
  EXPECT_EQ(aicount(log, " building lab (good "), 1);
  EXPECT_EQ(aicount(log, " building tmpl (good "), 1);
  EXPECT_EQ(aicount(log, " building fort (good "), 1);
  const aistate after = aiload(t, "g");
  ASSERT_EQ(after.turn, FIXTURETURN + 1);
  EXPECT_EQ(after.buildings.count(FIXCAPC * 4), 1u) << "the laboratory";
  EXPECT_EQ(after.buildings.count(TEMPLEPROV * 4 + 1), 1u) << "the temple";
  EXPECT_EQ(after.buildings.count(FORTPROV * 4 + 2), 1u) << "the fort begun";
}

TEST(AiGame, ChildProcessesPlayTheSameGame) {
  runtree one = freshtree("aione"), three = freshtree("aithree");
  ASSERT_EQ(runorv4(one, aicreate(AISAMETURNS, {}, "g"), AICLOCK).code, 0);
  ASSERT_EQ(runorv4(three, aicreate(AISAMETURNS, {"--multiai", "3"}, "g"), AICLOCK).code, 0);
  const auto a = filetree(one.save() + "/g"), b = filetree(three.save() + "/g");
  ASSERT_FALSE(a.empty());
  ASSERT_EQ(a.size(), b.size());
  for (const auto &[name, bytes] : a) {
    auto it = b.find(name);
    ASSERT_NE(it, b.end()) << name;
    EXPECT_TRUE(it->second == bytes) << name << " differs with child processes";
  }
}

TEST(AiGame, KeptTablesAnswerAsThePathfinder) {
  runtree t = freshtree("aitables");
  ASSERT_EQ(runorv4(t, aicreate(3, {}, "g"), AICLOCK).code, 0);
  ASSERT_EQ(aiload(t, "g").turn, 3);
  std::vector<int32_t> sides{0};
  for (int32_t k = 5; k < MAXKINGDOMS; k++)
    if (kingdom[k].controller == CTRL_AI) sides.push_back(k);
  const int32_t kinds[] = {MV_LAND | 1,          MV_LAND | 2,          MV_LAND | 4,         MV_SEA | 1,
                           MV_SEA | MV_LAND | 2, MV_LAND | MV_FLY | 3, MV_LAND | MV_TELEPORT | 1,
                           MV_LAND | MV_FOREST | MV_MOUNTAIN | 3};
  seedrandom(4242);
  int32_t asked = 0, month = 0, far = 0;
  for (int32_t knr : sides) {
    aipathreset();
    for (int32_t q = 0; q < 300; q++) {
      const int32_t from = random(landcount) + 1, flags = kinds[random(8)];
      // Near targets as often as far ones: a neighbour's neighbour or anywhere.
      int32_t to = random(landcount) + 1;
      if (q % 2) {
        const int32_t nb = landgeo[from].nbr[random(2)];
        if (nb > 0) to = nb;
      }
      int32_t ok1 = -1, ok2 = -1, d1 = -1, d2 = -1;
      const int32_t n1 = findpath(knr, from, to, flags, &ok1, &d1);
      const int32_t n2 = aifindpath(knr, from, to, flags, &ok2, &d2);
      ASSERT_EQ(n1, n2) << knr << ": " << from << " to " << to << " flags " << flags;
      ASSERT_EQ(ok1, ok2) << knr << ": " << from << " to " << to;
      ASSERT_EQ(d1, d2) << knr << ": " << from << " to " << to;
      asked++;
      month += ok1 == 1;
      far += n1 > 0 && ok1 == 0;
    }
  }
  EXPECT_GT(month, 20);
  EXPECT_GT(far, 20);
  // The game's own commanders: the month question and the move check.
  int32_t moves = 0;
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || unit[u].hp <= 0 || unit[u].lnr < 1 || unit[u].lnr > landcount) continue;
    const int32_t owner = unit[u].owner, s = unit[u].lnr;
    aipathreset();
    for (int32_t q = 0; q < 20; q++) {
      const int32_t to = random(landcount) + 1;
      ASSERT_EQ(pathmovecost(c, s, to, -1), aipathmovecost(c, s, to, -1)) << c << " to " << to;
      if (owner < 5) continue;
      const int32_t a = aimapmoveok(c, to), b = mapmove(c, to, 0);
      ASSERT_EQ(a, b) << c << " to " << to;
      moves += a;
    }
  }
  EXPECT_GT(moves, 0);
  printf("%d pathfinder questions, %d within a month, %d beyond\n", asked, month, far);
}

// Every type on a nation's recruitment lists, of home and foreign provinces.
std::set<int32_t> ownlist(int32_t k) {
  std::set<int32_t> out;
  for (int32_t i = 0; i < NATIONRECRUIT && nationdata[k].recruit[i] != NR_END; i++)
    if (nationdata[k].recruit[i] >= 0) out.insert(nationdata[k].recruit[i]);
  return out;
}

// The rows the shipped monster table keeps free for later content.
bool sparerow(int32_t m) { return m <= 0 || m > MAXMNR || strcmp(mondata[m].name, "Unused Type") == 0; }

TEST(AiGame, MidSizeMapNationsRecruitTheirOwnAndResearch) {
#ifdef ORV4_SANITIZED
  GTEST_SKIP() << "sixty months of thirty nations are played in the Release build";
#endif
  // Sixty months on the mid-size map with every early nation, no victory
  // condition to end it.
  auto create = [](int32_t endturn) {
    return std::vector<std::string>{"--textonly", "--allai",     "--era",    "1", "--mapfile", "midsize.map",
                                    "--comptrn",  "--superhost", "--endturn", std::to_string(endturn), "g"};
  };
  runtree first = freshtree("midfirst");
  ASSERT_EQ(runorv4(first, create(1), AICLOCK).code, 0);
  const aistate start = aiload(first, "g");
  ASSERT_EQ(start.turn, 1);
  ASSERT_EQ(start.players.size(), 30u);
  std::map<int32_t, int32_t> levels0;
  for (int32_t k : start.players)
    for (int32_t s = 0; s < NSCHOOLS; s++) levels0[k] += research[k].level[s];

  runtree t = freshtree("midgame");
  programrun r = runorv4(t, create(60), AICLOCK);
  ASSERT_EQ(r.code, 0) << r.out << r.err;
  const aistate end = aiload(t, "g");
  ASSERT_EQ(end.turn, 60);
  std::map<int32_t, int32_t> own, levels;
  // A unit is new where its slot was past the table or held another unit:
  // a full table hands out the slots of the dead again.
  for (int32_t u = 0; u <= highestunit; u++) {
    if (unit[u].owner < FIRSTNATION || unit[u].hp <= 0) continue;
    const std::pair<int32_t, int32_t> now{unit[u].owner, unit[u].mnr};
    if (static_cast<size_t>(u) < start.slots.size() && start.slots[static_cast<size_t>(u)] == now) continue;
    ASSERT_FALSE(sparerow(unit[u].mnr)) << "unit " << u << " of " << unit[u].owner << " is of the spare row "
                                         << unit[u].mnr;
    own[unit[u].owner] += ownlist(unit[u].owner).count(unit[u].mnr) > 0;
  }
  int32_t playing = 0, recruiting = 0;
  for (int32_t k : start.players) {
    if (!end.provinces.count(k)) continue;  // knocked out
    playing++;
    for (int32_t s = 0; s < NSCHOOLS; s++) levels[k] += research[k].level[s];
    const int32_t forts = end.fortsheld.count(k) ? end.fortsheld.at(k) : 0;
    printf("%-24s provinces %3d, forts %2d, own types recruited %4d, research levels %d -> %d\n",
           nationdata[k].name, end.provinces.at(k), forts, own[k], levels0[k], levels[k]);
    // Troops are recruited at a fort: a nation left without one has no place to.
    if (forts > 0) {
      recruiting++;
      EXPECT_GT(own[k], 0) << nationdata[k].name << " recruits none of its own types";
    }
    EXPECT_GT(levels[k], levels0[k]) << nationdata[k].name << " does not research";
  }
  EXPECT_GE(playing, 15) << "most nations are knocked out";
  EXPECT_GE(recruiting, 12) << "most nations lost their forts";
  // Thirty nations in sixty months raise each kind of building somewhere.
  int32_t raised[3] = {0, 0, 0};
  for (int32_t b : end.buildings) raised[b % 4] += !start.buildings.count(b);
  printf("raised: %d laboratories, %d temples, %d forts\n", raised[0], raised[1], raised[2]);
  EXPECT_GT(raised[0], 0) << "no laboratory was built";
  EXPECT_GT(raised[1], 0) << "no temple was built";
  EXPECT_GT(raised[2], 0) << "no fort was begun";
}

}  // namespace

}  // namespace allai_test_file

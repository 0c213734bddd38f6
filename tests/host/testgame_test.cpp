// Three hosted turns of the test game "economy", of the shipped types only,
// with the tables checked after every phase: the gold follows upkeep and
// payment exactly, recruits come as queued, and the new turn files say so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_costs.h"
#include "game/rules_kingdom.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "host/upkeep.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgames.h"

namespace {

// Hosts the same scenario for three months and audits recruiting, upkeep and payment to the last
// coin. A callback around the phases copies queues and gold into the shared `seen` beforehand and
// works out afterwards what should have changed, collecting mismatches as text. The first test
// turns these into failures, checks the new turn files against the host's tables and saves orders
// for the next month. The second test does without the callback and hosts the listed scenarios
// twice from the same start, comparing the resulting files byte by byte.
const char *const GAME = "economy";

uint32_t fixedclock() { return 777000; }

// A copy of one province's two recruiting queues, c for commanders and u for units. The paid
// counts divide a queue: the first cpaid or upaid entries are paid for, the rest are waiting for
// gold.
struct queues {
  std::vector<int16_t> c, u;
  int32_t cpaid, upaid, crepeat, urepeat, fortowner;
};

// Copies only the entries in use, by value, so the result stays as it was while a phase changes
// the province.
queues queuesof(int32_t p) {
  const landrec &l = land[p];
  return {std::vector<int16_t>(l.cqueue, l.cqueue + l.cqlen), std::vector<int16_t>(l.uqueue, l.uqueue + l.uqlen),
          l.cpaid, l.upaid, l.crepeat, l.urepeat, l.fortowner};
}

// What the watch saw of one hosting.
struct watched {
  // highunit and highcom mark where the records ended before recruiting; allowance is the number
  // of holy recruits permitted in a province.
  int32_t gold[MAXKINGDOMS], upkeep[MAXKINGDOMS], highunit, highcom, allowance[MAXLANDS];
  std::vector<queues> before;  // by province, around the phase being looked at
  std::vector<std::string> faults;
  bool first = false;  // the scenario's first month: the temple province has the resources for all
  int32_t recruited = 0, paidgold = 0, upkeepgold = 0;
  int32_t finalgold[MAXKINGDOMS];
};
watched seen;

void fault(const std::string &s) { seen.faults.push_back(s); }

// q with the entries of s taken out, each the first match from the front.
std::vector<int16_t> without(std::vector<int16_t> q, const std::vector<int16_t> &s) {
  // Removes one entry for each entry of s, so duplicates count: {4, 7, 4, 9} without {4, 9} leaves
  // {7, 4}. A type that is not found is passed over.
  for (int16_t t : s)
    for (size_t i = 0; i < q.size(); i++)
      if (q[i] == t) {
        q.erase(q.begin() + static_cast<long>(i));
        break;
      }
  return q;
}

// The recruits of one queue against it before and after the phase.
void comeasqueued(int32_t p, const char *what, const std::vector<int16_t> &was, int32_t waspaid, int32_t repeat,
                  const std::vector<int16_t> &is, int32_t ispaid, const std::vector<int16_t> &made) {
  const std::string at = std::string(what) + " of province " + std::to_string(p);
  // Example: a queue {4, 7, 9} with two paid entries that yields 4 and 7 must become {9} with none
  // paid.
  std::vector<int16_t> want = without(was, made);
  // A repeating queue takes its recruits back at the end, in the order they were made: the same
  // example must then become {9, 4, 7}, and the returned entries are unpaid.
  if (repeat) want.insert(want.end(), made.begin(), made.end());
  if (is != want) fault(at + ": the queue is not the old one less the recruits");
  if (static_cast<int32_t>(made.size()) > waspaid) fault(at + ": more recruits than paid entries");
  if (ispaid != waspaid - static_cast<int32_t>(made.size())) fault(at + ": the paid count did not fall by the recruits");
  // Needed because without() passes over a type it cannot find; here such a recruit is named as a
  // fault.
  for (int16_t t : made)
    if (std::find(was.begin(), was.end(), t) == was.end()) fault(at + ": a recruit of a type never queued");
}

// The before call of a phase fills `seen`, the after call reads it. Recruiting and payment both
// use seen.before, so each clears it before filling.
void watch(int32_t i, bool after) {
  const std::string name = hostphases[i].name;
  if (name == "host_buildarmies") {
    if (!after) {
      seen.before.clear();
      // Starts at 0, although province 0 is not checked, so that a province number is also its
      // index in seen.before.
      for (int32_t p = 0; p <= landcount; p++) {
        seen.before.push_back(queuesof(p));
        seen.allowance[p] = p >= 1 ? gds(land[p].fortowner) : 0;
      }
      seen.highunit = highestunit;
      seen.highcom = highestcom;
      return;
    }
    // Below the reuse limit every new record lies above the old highest, in
    // the order it was made.
    std::vector<std::vector<int16_t>> units(static_cast<size_t>(landcount + 1)), coms = units;
    for (int32_t u = seen.highunit + 1; u <= highestunit; u++) {
      int32_t p = unit[u].lnr;
      // The range is checked before p is used as an index. Units without a province here, and dead
      // ones, are no recruits.
      if (p < 1 || p > landcount || unit[u].hp <= 0) continue;
      // Compared with the holder of the fort before the phase, for whom the queue was being worked
      // off.
      if (unit[u].owner != seen.before[static_cast<size_t>(p)].fortowner) fault("a recruit of another owner");
      (unit[u].cnr >= 0 ? coms : units)[static_cast<size_t>(p)].push_back(unit[u].mnr);
    }
    for (int32_t p = 1; p <= landcount; p++) {
      const queues &b = seen.before[static_cast<size_t>(p)], a = queuesof(p);
      const auto &mu = units[static_cast<size_t>(p)], &mc = coms[static_cast<size_t>(p)];
      comeasqueued(p, "units", b.u, b.upaid, b.urepeat, a.u, a.upaid, mu);
      comeasqueued(p, "commanders", b.c, b.cpaid, b.crepeat, a.c, a.cpaid, mc);
      int32_t holy = 0, holypaid = 0;
      for (int16_t t : mu) holy += (mondata[t].flags & MF_HOLY) != 0;
      // Counts the holy entries among those paid before the phase, which is the most that could
      // have been recruited. The second condition keeps the index inside the queue.
      for (int32_t e = 0; e < b.upaid && e < static_cast<int32_t>(b.u.size()); e++)
        holypaid += (mondata[b.u[static_cast<size_t>(e)]].flags & MF_HOLY) != 0;
      if (holy > seen.allowance[p]) fault("more holy recruits than the god allows in " + std::to_string(p));
      // With five holy entries paid and an allowance of three, exactly three must appear.
      // Elsewhere and later only the upper limit is checked, since other shortages may hold
      // recruits back.
      if (seen.first && p == ECOHOLYPROV && holy != std::min(holypaid, seen.allowance[p]))
        fault("the holy allowance was not used up in the temple province");
      seen.recruited += static_cast<int32_t>(mu.size() + mc.size());
    }
  } else if (name == "host_upkeep") {
    for (int32_t k = FIXA; k <= FIXC; k++) {
      if (!after) {
        seen.gold[k] = kingdom[k].gold;
        seen.upkeep[k] = upkeepcost(k);
        // The exact comparison after the phase needs a treasury that covers the full cost, so a
        // shortage is reported as a fault of the scenario.
        if (seen.upkeep[k] > seen.gold[k]) fault("the scenario runs short of gold for upkeep");
      } else {
        if (kingdom[k].gold != seen.gold[k] - seen.upkeep[k]) fault("upkeep of " + std::to_string(k) + " is not paid exactly");
        seen.upkeepgold += seen.upkeep[k];
      }
    }
  } else if (name == "host_payup") {
    if (!after) {
      seen.before.clear();
      for (int32_t p = 0; p <= landcount; p++) seen.before.push_back(queuesof(p));
      for (int32_t k = FIXA; k <= FIXC; k++) seen.gold[k] = kingdom[k].gold;
      return;
    }
    // Rebuilds from the queues what each kingdom should have spent, for comparison with the fall
    // in its gold.
    int32_t paid[MAXKINGDOMS] = {};
    for (int32_t p = 1; p <= landcount; p++) {
      const queues &b = seen.before[static_cast<size_t>(p)], a = queuesof(p);
      if (a.upaid < b.upaid || a.cpaid < b.cpaid) fault("payment lowered a paid count");
      // The scenario is meant to have gold for everything queued, so after payment the paid count
      // must equal the queue's length.
      if (a.cpaid != static_cast<int32_t>(a.c.size()) || a.upaid != static_cast<int32_t>(a.u.size()))
        fault("an unpaid entry stayed queued in " + std::to_string(p));
      // The newly paid entries lie between the old count and the new: from 1 to 3 they are entries
      // 1 and 2 of the old queue. The cost goes to the holder of the fort before the phase, and
      // the second argument of getgcost tells commanders from units.
      for (int32_t e = b.cpaid; e < a.cpaid; e++) paid[b.fortowner] += getgcost(b.c[static_cast<size_t>(e)], 1);
      for (int32_t e = b.upaid; e < a.upaid; e++) paid[b.fortowner] += getgcost(b.u[static_cast<size_t>(e)], 0);
    }
    for (int32_t k = FIXA; k <= FIXC; k++) {
      if (kingdom[k].gold != seen.gold[k] - paid[k]) fault("payment of " + std::to_string(k) + " is not exact");
      seen.paidgold += paid[k];
    }
  }
  // Gold can still change in phases after payment, so the figure for the turn files is taken at
  // the very end.
  if (after && i == nhostphases - 1)
    for (int32_t k = 0; k < MAXKINGDOMS; k++) seen.finalgold[k] = kingdom[k].gold;
}

class TestGameEconomy : public testing::Test {
 protected:
  // An assertion that fails here skips the test body but not TearDown, so the globals are put back
  // in either case.
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame(GAME));
    writetestgame(GAME);
    hostphasewatch = watch;
  }
  void TearDown() override {
    hostphasewatch = nullptr;
    randomclock = savedclock;
  }
  uint32_t (*savedclock)() = randomclock;
};

TEST_F(TestGameEconomy, ThreeHostingsPayAndRecruitAsQueued) {
  int32_t recruited = 0, paid = 0, upkept = 0;
  for (int32_t turn = FIXTURETURN; turn < FIXTURETURN + 3; turn++) {
    SCOPED_TRACE("hosting turn " + std::to_string(turn));
    seen = watched{};
    // Only the first hosting starts from the scenario as built; the exact check of the holy
    // recruits rests on that.
    seen.first = turn == FIXTURETURN;
    randomclock = fixedclock;
    seedrandomtime();
    csrandtime();
    ASSERT_EQ(hostturn(GAME, turn), 0);
    for (const std::string &f : seen.faults) ADD_FAILURE() << f;
    EXPECT_EQ(playedturn[FIXA], 1) << "the orders file of A was refused";
    EXPECT_EQ(playedturn[FIXB], 1) << "the orders file of B was refused";
    recruited += seen.recruited;
    paid += seen.paidgold;
    upkept += seen.upkeepgold;

    // Each human reads his new turn file and answers it with orders as they
    // stand: the gold and queues the file carries are those the host left.
    std::vector<int32_t> gold;
    for (int32_t k : {FIXA, FIXB}) gold.push_back(seen.finalgold[k]);
    std::vector<queues> left;
    // Copied now because reading a turn file below clears and refills the same land table that
    // queuesof reads.
    for (int32_t p : {FIXCAPA, ECOHOLYPROV}) left.push_back(queuesof(p));
    for (int32_t k : {FIXA, FIXB}) {
      int32_t got = -1, key = 0;
      char pw[100] = "";
      FILE *f = readfileheader(GAME, FIXTUREGAMENBR, turn + 1, 1, k, &got, pw, nullptr, nullptr, 1, nullptr, &key);
      ASSERT_TRUE(f) << k;
      // Without this the comparison could pass on values left over from the host or from the other
      // kingdom, not on what the file carries.
      cleargame(1);
      ASSERT_TRUE(getturndata(k, f)) << gamefileerror;
      fclose(f);
      EXPECT_EQ(kingdom[k].gold, gold[k == FIXA ? 0 : 1]) << "gold of " << k << " in its turn file";
      if (k == FIXA) {
        const queues a = queuesof(FIXCAPA), h = queuesof(ECOHOLYPROV);
        EXPECT_TRUE(a.u == left[0].u && a.c == left[0].c && a.upaid == left[0].upaid) << "capital queues in the file";
        EXPECT_TRUE(h.u == left[1].u && h.upaid == left[1].upaid) << "temple province queues in the file";
      }
      mystrcpy(natpassword[k], pw, PASSWORDLEN);  // the orders carry the password of the turn file
      // Saved for turn + 1, the turn that the next pass hosts. The orders of the last pass are not
      // hosted.
      save2h(k, GAME, turn + 1, FIXTUREGAMENBR, 0, key);
    }
  }
  // Every step had work: recruits, payments and upkeep in each hosting.
  EXPECT_GE(recruited, 3 * 5);
  EXPECT_GT(paid, 0);
  EXPECT_GT(upkept, 0);
  const std::string log = readlog();
  // Looked for once after the loop: traces of research by both humans and of a new commander and a
  // new unit.
  for (const char *line : {"  player 5 researching ", "  player 6 researching ", "  new com ", "  new unit Jade Maiden"})
    EXPECT_NE(log.find(line), std::string::npos) << line;
}

// Every file of the game directory, by name.
std::map<std::string, std::string> gamefiles(const char *gname = GAME) { return gamedirfiles(gname); }

TEST_F(TestGameEconomy, SameFilesAndClockGiveTheSameNewFiles) {
  // The callback's checks are written for the kingdoms and provinces of the economy scenario and
  // would not fit the others.
  hostphasewatch = nullptr;
  // The list of scenario names ends with a null pointer.
  for (const char *const *scenario = testgamescenarios; *scenario; scenario++) {
    SCOPED_TRACE(*scenario);
    hostsetup();
    ASSERT_TRUE(maketestgame(*scenario));
    writetestgame(*scenario);
    const auto old = gamefiles(*scenario);
    std::map<std::string, std::string> hosted[2];
    // Both rounds rebuild the game from nothing, since a hosting changes the tables as well as the
    // files. Clock and seeds are set last, so draws made while building do not shift those of the
    // hosting.
    for (auto &files : hosted) {
      hostsetup();
      ASSERT_TRUE(maketestgame(*scenario));
      writetestgame(*scenario);
      randomclock = fixedclock;
      seedrandomtime();
      csrandtime();
      ASSERT_EQ(hostturn(*scenario, FIXTURETURN), 0);
      files = gamefiles(*scenario);
    }
    // Two hostings that wrote nothing would also agree with each other; this rules that out.
    EXPECT_NE(hosted[0], old);
    ASSERT_EQ(hosted[0].size(), hosted[1].size());
    // The sizes are equal by now, and a name that only the first round has would give an empty
    // entry in the second, which differs from a file with content.
    for (const auto &[name, bytes] : hosted[0]) EXPECT_TRUE(bytes == hosted[1][name]) << name << " differs";
  }
}

}  // namespace

// Scout reports: the army size blurred by accuracy, which report survives,
// what hidden armies look like, how main types are ranked, whose provinces
// are reported, and the spying phase's sources.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/phases.h"
#include "host/spying.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace spying_test_file {

namespace {

// The five soldier types must stay consecutive from SPYT1: the fixture registers them as SPYT1 +
// i, and the ranking test turns a table index into a type the same way, so index 4 is SPYT5.
enum { SPYT1 = 6950, SPYT2, SPYT3, SPYT4, SPYT5, SPYGHOST, SPYSCOUT };
constexpr int32_t SPYPROV = 11;  // C's, no fort, defence 15

// Lower accuracy numbers mean better reports here: 0 is exact, and 50 lets the count stray by half
// the army. Each test builds its armies from the types registered below, in a province whose
// earlier units and notes it can wipe.
class SpyReports : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    const char *names[] = {"Pikeman", "Archer", "Slinger", "Knight", "Scout Rider"};
    for (int32_t i = 0; i < 5; i++) hosttesttype(SPYT1 + i, names[i], 0);
    hosttesttype(SPYGHOST, "Phantom", MF_ILLUSION);
    hosttesttype(SPYSCOUT, "Spy Master", 0);
    // This ability is what sets the master apart from a plain commander: the spying phase test
    // expects accuracy 10 from it and 30 from an ordinary scout.
    mondata[SPYSCOUT].fxid[0] = AB_SCOUT;
    mondata[SPYSCOUT].fxval[0] = 1;
    // The bound is only ever raised, so shipped types above the test range would stay reachable.
    highestmon = std::max(highestmon, static_cast<int32_t>(SPYSCOUT));
    clearmsgs();
  }
  // A count of zero or less adds nothing, so a table row or a call may pass 0 and leave the
  // province as it is.
  void army(int32_t owner, int32_t lnr, int32_t mnr, int32_t n) {
    if (n > 0) newunits(mnr, owner, n, lnr, -1);
  }
  // Kills whatever stands in the province by setting its hit points to zero, so that one table
  // row's army does not add to the next one's count.
  void clearprov(int32_t lnr) {
    for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) setunithp(u, 0);
  }
  // A fresh note of A on the province, the report written into it.
  int32_t report(int32_t lnr, int32_t accuracy, uint32_t seed) {
    const int32_t m = newmsg(-1, FIXA, MSG_SCOUT, lnr);
    // Seeding directly before the report makes its noise depend on the seed alone, whatever random
    // numbers the setup has used.
    seedrandom(seed);
    addscoutinfo(m, lnr, FIXA, accuracy, 0);
    return m;
  }
  // Counts k's scout notes. The bound is inclusive, and comparing the kind leaves out freed slots
  // as well as other messages.
  int32_t notes(int32_t k) const {
    int32_t n = 0;
    for (int32_t m = 0; m <= highestmsg; m++) n += msg[m].receiver == k && msg[m].kind == MSG_SCOUT;
    return n;
  }
};

// Armies above ten are blurred and then given in tens, smaller ones keep the blurred number, and
// accuracy 0 gives the true count whatever the size.
TEST_F(SpyReports, AccuracyBlursTheCountAndLargeArmiesComeInTens) {
  struct {
    int32_t size, accuracy;
  } cases[] = {{14, 50}, {7, 50}, {14, 0}, {3, 30}};
  for (const auto &k : cases) {
    SCOPED_TRACE("army " + std::to_string(k.size) + " accuracy " + std::to_string(k.accuracy));
    clearprov(SPYPROV);
    army(FIXC, SPYPROV, SPYT1, k.size);
    bool noisy = false;
    for (uint32_t seed = 1; seed <= 12; seed++) {
      const int32_t d = msg[report(SPYPROV, k.accuracy, seed)].data[0];
      // Integer division sets the allowed error: 14 at 50 gives 7, 7 at 50 gives 3, and 3 at 30
      // gives 90 / 100 = 0, so that last army must be counted exactly even though its accuracy is
      // not 0.
      const int32_t spread = k.size * k.accuracy / 100;
      if (k.accuracy == 0) {
        EXPECT_EQ(d, k.size);
      } else if (k.size > 10) {
        EXPECT_EQ(d % 10, 0) << d;
        EXPECT_NE(d, k.size);
        // Rounding to the nearest ten can add up to 5 to the noise. For 14 at 50 the limit is 12,
        // which leaves 10 and 20 as the possible answers.
        EXPECT_LE(std::abs(d - k.size), spread + 5) << d;
      } else {
        EXPECT_LE(std::abs(d - k.size), spread) << d;
        // A multiple of ten proves nothing, since rounding could have made it too. For the army of
        // 7 the noise reaches from 4 to 10, and a 10 is therefore not counted as noisy.
        if (d != k.size && d % 10 != 0) noisy = true;
      }
      clearmsgs();
    }
    // Only the army of 7 gets here: 3 * 30 is below 100 and so has no spread, and 14 is above ten.
    // One noisy number among the twelve seeds is enough.
    if (k.size * k.accuracy >= 100 && k.size <= 10) {
      EXPECT_TRUE(noisy) << "small armies keep their noisy number";
    }
  }
  // Adds nobody. The three units left by the last table row are the ones the next report counts,
  // so that row has to stay last.
  army(FIXC, SPYPROV, SPYT1, 0);
  const int32_t m = report(SPYPROV, 0, 1);
  EXPECT_NE(std::string(msg[m].text).find("The province contains 3 enemy units. "), std::string::npos) << msg[m].text;
}

// One province is reported three times, at accuracy 10, 30 and 0. The second is worse and must
// change nothing; the third is better and must rewrite the same note instead of adding another.
TEST_F(SpyReports, AWorseReportLeavesTheBetterOneAndAlliesGetCopies) {
  army(FIXC, SPYPROV, SPYT1, 14);
  spyreport(FIXA, SPYPROV, 10, "", 1, 1, 0);
  const int32_t a = sctmsg(FIXA, SPYPROV), b = sctmsg(FIXB, SPYPROV);
  ASSERT_GE(a, 0);
  ASSERT_GE(b, 0) << "B shares A's reports";
  EXPECT_EQ(sctmsg(FIXC, SPYPROV), -1) << "computer players get no reports";
  EXPECT_STREQ(msg[a].text, msg[b].text);
  EXPECT_EQ(msg[a].data[0], msg[b].data[0]);
  EXPECT_EQ(msg[a].data[2], 1) << "a scout saw it";
  // A copy is needed, because the note's own text buffer is overwritten when a better report
  // arrives.
  const std::string first = msg[a].text;
  spyreport(FIXA, SPYPROV, 30, "heading\n", 0, 1, 0);
  EXPECT_EQ(notes(FIXA), 1);
  // The accuracy of the report that was kept stands in subject2, and it is what a later report is
  // measured against.
  EXPECT_EQ(msg[a].subject2, 10);
  EXPECT_EQ(msg[a].text, first);
  spyreport(FIXA, SPYPROV, 0, "Exact:\n", 0, 1, 0);
  EXPECT_EQ(notes(FIXA), 1);
  EXPECT_EQ(msg[a].subject2, 0);
  EXPECT_EQ(std::string(msg[a].text).rfind("Exact:\nThe province contains 14 enemy units. ", 0), 0u) << msg[a].text;
  EXPECT_EQ(msg[a].data[2], 1) << "the scout flag stays";
}

// An army made up only of illusions, sneaking commanders or both reads as a free province, and a
// single ordinary soldier is enough to end that.
TEST_F(SpyReports, OnlyHiddenUnitsOrIllusionsLookLikeNoArmy) {
  struct {
    const char *what;
    bool ghosts, sneaker, soldier;
    bool empty;
  } cases[] = {
      {"illusions", true, false, false, true},
      {"a sneaking commander", false, true, false, true},
      {"both", true, true, false, true},
      {"and one soldier", true, true, true, false},
  };
  for (const auto &k : cases) {
    SCOPED_TRACE(k.what);
    clearprov(SPYPROV);
    clearmsgs();
    if (k.ghosts) army(FIXC, SPYPROV, SPYGHOST, 6);
    if (k.sneaker) {
      const int32_t c = newcom(SPYT4, FIXC);
      // The place belongs to the commander's body, a unit of its own, so the body is moved and not
      // the commander record.
      setunitlnr(com[c].unr, SPYPROV);
      com[c].host_order = 2;
    }
    if (k.soldier) army(FIXC, SPYPROV, SPYT1, 1);
    const int32_t m = report(SPYPROV, 0, 5);
    // Comparing with 0 asks that the text begins with the sentence, not merely that it contains
    // it.
    const bool free = std::string(msg[m].text).find("The province is free from enemy military units. ") == 0;
    EXPECT_EQ(free, k.empty) << msg[m].text;
  }
}

// The rows pin the steps: a second type is named at 3 units but not at 2, a fourth is not named at
// 3, and a fifth is named at 9 but not at 8.
TEST_F(SpyReports, MainTypesNeedMoreUnitsForEachRank) {
  struct {
    std::vector<int32_t> counts;
    std::vector<int32_t> named;  // type indices in the order the report names them
  } cases[] = {
      {{5, 2}, {0}},
      {{5, 3}, {0, 1}},
      {{9, 7, 5, 3, 1}, {0, 1, 2}},
      {{9, 9, 9, 9, 9}, {4, 3, 2, 1, 0}},  // ties go to the type seen later
      {{9, 9, 9, 9, 8}, {3, 2, 1, 0}},     // the fifth rank needs nine
  };
  for (const auto &k : cases) {
    clearprov(SPYPROV);
    clearmsgs();
    std::string want = "The army consists of mainly ";
    // The types are raised in index order, which decides the ties: with five nines the type added
    // last is named first.
    for (size_t i = 0; i < k.counts.size(); i++) army(FIXC, SPYPROV, SPYT1 + static_cast<int32_t>(i), k.counts[i]);
    char buf[PLURALLEN];
    for (size_t i = 0; i < k.named.size(); i++) {
      const int32_t t = k.named[i];
      // The buffer is reused for each name, so the title is appended to the wanted text before the
      // next call overwrites it.
      want += comtitle(k.counts[static_cast<size_t>(t)], mondata[SPYT1 + t].name, buf);
      // Three names read "a, b and c. ", two read "a and b. " and a single one is followed by the
      // full stop at once.
      want += i + 1 == k.named.size() ? ". " : i + 2 == k.named.size() ? " and " : ", ";
    }
    const int32_t m = report(SPYPROV, 0, 9);
    EXPECT_NE(std::string(msg[m].text).find(want), std::string::npos) << want << "\n" << msg[m].text;
    EXPECT_EQ(msg[m].data[1], SPYT1 + k.named[0]);
    // The note also carries the second type by number, with 0 when only one type was named.
    EXPECT_EQ(msg[m].data[5], k.named.size() > 1 ? SPYT1 + k.named[1] : 0);
  }
}

// The last argument of spyreport decides about a siege in the nation's own land: with 0 nothing is
// written, with 1 the besieged army is described. For A's and B's capitals even 1 gives no note.
TEST_F(SpyReports, OwnProvincesAreNotReportedAndAnOwnSiegeOnlyWhenAsked) {
  spyreport(FIXA, FIXCAPA, 0, "", 0, 1, 1);
  spyreport(FIXA, FIXCAPB, 0, "", 0, 1, 1);
  EXPECT_EQ(notes(FIXA) + notes(FIXB), 0);
  constexpr int32_t held = 6;  // A's countryside, C's fort
  // Only the fort changes hands. The province keeps its owner, and that split is what makes it a
  // siege.
  land[held].fortowner = FIXC;
  land[held].fort = 1;
  army(FIXC, held, SPYT1, 2);
  spyreport(FIXA, held, 0, "", 0, 1, 0);
  EXPECT_EQ(sctmsg(FIXA, held), -1);
  spyreport(FIXA, held, 0, "", 0, 1, 1);
  ASSERT_GE(sctmsg(FIXA, held), 0);
  EXPECT_NE(std::string(msg[sctmsg(FIXA, held)].text).find("The besieged enemy army consists of 2 units. "), std::string::npos)
      << msg[sctmsg(FIXA, held)].text;
}

TEST_F(SpyReports, TheSpyingPhaseGathersScoutsSiegesAndNeighbours) {
  ench[0].kind = 0;  // no all-seeing god
  army(FIXC, SPYPROV, SPYT1, 4);
  const int32_t scout = newcom(SPYT2, FIXA), master = newcom(SPYSCOUT, FIXA);
  setunitlnr(com[scout].unr, SPYPROV);
  setunitlnr(com[master].unr, 17);
  const int32_t dead = newcom(SPYT2, FIXA);
  setunitlnr(com[dead].unr, 10);
  setunithp(com[dead].unr, 0);
  host_spy();
  struct {
    int32_t lnr, accuracy, flag;
  } want[] = {{SPYPROV, 30, 1}, {17, 10, 1}, {FIXBESIEGED, 20, 1}, {3, 50, 0}};
  for (const auto &w : want) {
    SCOPED_TRACE(w.lnr);
    // Both allies must hold the same note, although the two scouts are A's.
    for (int32_t k : {FIXA, FIXB}) {
      const int32_t m = sctmsg(k, w.lnr);
      ASSERT_GE(m, 0) << k;
      EXPECT_EQ(msg[m].subject2, w.accuracy);
      EXPECT_EQ(msg[m].data[2], w.flag);
    }
  }
  for (int32_t own : {FIXCAPA, 2, FIXCAPB}) EXPECT_EQ(sctmsg(FIXA, own), -1) << own;
  EXPECT_EQ(sctmsg(FIXA, 13), -1) << "nobody of A's side stands by or in it";
}

// Random additions, frees and clearings are applied to the store, and after every step the quick
// lookups must agree with a plain search from the lowest index.
TEST(SpyNotes, TheLookupAgreesWithTheStoreThroughFreesAndReuse) {
  hostsetup();
  makefixturegame();
  clearmsgs();
  // The model answer: the lowest matching index, or -1. A lookup that returned a later duplicate
  // would fail against it.
  auto scan = [](int32_t pl, int32_t subject, uint8_t kind) {
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].receiver == pl && msg[m].kind == kind && msg[m].subject == subject) return m;
    return -1;
  };
  seedrandom(77);
  for (int32_t round = 0; round < 600; round++) {
    const int32_t pl = random(2) ? FIXA : FIXB, lnr = 1 + random(20);
    const uint8_t kind = random(2) ? MSG_SCOUT : MSG_ALLYSCOUT;
    switch (random(5)) {
      case 0: case 1: newmsg(-1, pl, kind, lnr); break;
      case 2: {  // a phase frees a note behind the store's back
        // The range runs from -1 to highestmsg, where -1 means no note is freed. The added 2 keeps
        // the argument positive when the store is empty and highestmsg is -1.
        const int32_t m = random(highestmsg + 2) - 1;
        if (m >= 0) msg[m].kind = MSG_FREE;
        break;
      }
      case 3: if (random(20) == 0) clearmsgs(); break;
      // A note of another kind on the same province and receiver must not be taken for a scout
      // report.
      default: newmsg(-1, pl, MSG_PROVINCE, lnr); break;
    }
    // Stops at the first disagreement and prints its round; the fixed seed makes that round come
    // again.
    ASSERT_EQ(sctmsg(pl, lnr), scan(pl, lnr, MSG_SCOUT)) << round;
    ASSERT_EQ(sctmsg8(pl, lnr), scan(pl, lnr, MSG_ALLYSCOUT)) << round;
  }
}

}  // namespace

}  // namespace spying_test_file

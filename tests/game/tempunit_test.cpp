// Units and commanders made for a box and taken away without a trace.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/tempunit.h"
#include "game/units.h"
#include "tests/support/game/fixturegame.h"

namespace tempunit_test_file {
namespace {

// The whole unit and commander tables with their counters and the generator.
struct snapshot {
  // The copies span all MAXUNITS and MAXCOMS slots, not just those up to the counters, so a stray
  // write into a slot above highestunit shows as well.
  std::vector<unitrec> units;
  std::vector<comrec> coms;
  int32_t hu, hc;
  randstate r;
  snapshot() : units(unit, unit + MAXUNITS), coms(com, com + MAXCOMS), hu(highestunit), hc(highestcom), r(nowrand()) {}
  bool same() const {
    // The bytes are compared raw, so a field left changed in a dead record fails the test even
    // though no living unit differs.
    return memcmp(units.data(), unit, MAXUNITS * sizeof unit[0]) == 0 && memcmp(coms.data(), com, sizeof com) == 0 &&
           hu == highestunit && hc == highestcom && r == nowrand();
  }
};

// The snapshot does not hold the province lists, so membership is looked up by walking the list
// itself.
int32_t inlist(int32_t lnr, int32_t u) {
  for (int32_t i = firstlandunit(lnr); i >= 0; i = nextlandunit(lnr, i))
    if (i == u) return 1;
  return 0;
}

TEST(TempUnit, LeavesNoTraceForUnitsAndCommanders) {
  const struct {
    const char *what;
    int32_t mnr, owner, lnr;
    bool commander;
    bool reuse;  // the table is past the point where dead slots are reused
  } cases[] = {
      {"unit on no province", FIXTROOPTYPE, 25, -1, false, false},
      {"commander of the independents", FIXLEADERTYPE, 0, -1, true, false},
      {"player's commander in his capital", FIXLEADERTYPE, FIXA, FIXCAPA, true, false},
      {"unit in a reused dead slot", FIXTROOPTYPE, FIXA, FIXCAPA, false, true},
      {"commander in a reused dead slot", FIXLEADERTYPE, FIXA, FIXCAPA, true, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    makefixturegame();
    if (c.reuse) {
      // From 32000 on, the slot search starts at 0 instead of above the highest unit, so the
      // fixture's dead slots are found first. The counter is set directly, hence the relisting.
      highestunit = 32000;
      relistunits();
    }
    // Seeding and table changes come before the snapshot, because it records the generator's state
    // too.
    seedrandom(77);
    const auto before = std::make_unique<snapshot>();
    tempunit t;
    const int32_t u = maketempunit(t, c.mnr, c.owner, c.lnr, c.commander);
    ASSERT_GE(u, 0);
    EXPECT_EQ(t.unr, u);
    EXPECT_GT(unit[u].hp, 0);
    EXPECT_EQ(unit[u].mnr, c.mnr);
    EXPECT_EQ(unit[u].owner, c.owner);
    if (c.reuse) {
      EXPECT_LE(u, FIXUNITS) << "a dead slot of the fixture";
    }
    if (c.commander) {
      ASSERT_GE(t.cnr, 0);
      EXPECT_EQ(com[t.cnr].unr, u);
      EXPECT_EQ(unit[u].cnr, t.cnr);
    } else {
      EXPECT_EQ(t.cnr, -1);
    }
    if (c.lnr >= 0) {
      EXPECT_TRUE(inlist(c.lnr, u));
    }
    // Release must put back records, counters and generator, and set t.unr to -1, which marks the
    // handle as empty for the second release below.
    releasetempunit(t);
    EXPECT_TRUE(before->same()) << "tables, counters or generator changed";
    EXPECT_EQ(t.unr, -1);
    if (c.lnr >= 0) {
      EXPECT_FALSE(inlist(c.lnr, u));
    }
    checklandlists();
    releasetempunit(t);  // a second release does nothing
    EXPECT_TRUE(before->same());
  }
}

TEST(TempUnit, BadTypeMakesNothing) {
  makefixturegame();
  const auto before = std::make_unique<snapshot>();
  tempunit t;
  EXPECT_EQ(maketempunit(t, -1, FIXA, -1, false), -1);
  // The two bad types lie just outside either end of the range, once as a unit and once as a
  // commander. Releasing a handle that never got a unit must change nothing either.
  EXPECT_EQ(maketempunit(t, MAXMNR + 1, FIXA, -1, true), -1);
  releasetempunit(t);
  EXPECT_TRUE(before->same());
}

}  // namespace
}  // namespace tempunit_test_file

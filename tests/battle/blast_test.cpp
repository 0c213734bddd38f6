// The blast engine: the squares of an area, the single target and its hit
// test, whole-field areas, communion, summonings and chains of spells.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "battle/battlestate.h"
#include "battle/grid.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "gamedata/spells.h"
#include "magic/blast.h"
#include "tests/battle/battlefixture.h"
#include "tests/support/randdraws.h"

namespace {

using blsquare = std::pair<int32_t, int32_t>;

// Copies the squares in the order they were added. The last index is inclusive, so -1 gives an
// empty list.
std::vector<blsquare> blastsquares() {
  std::vector<blsquare> v;
  for (int32_t i = 0; i <= blastlist.last; i++) v.push_back({blastlist.x[i], blastlist.y[i]});
  return v;
}

// A blast that only gathers squares and victims: effect 0 hits nobody.
int32_t plainblast(int32_t unr, int32_t x, int32_t y, int32_t area, uint32_t spec = 0, int32_t chained = 0) {
  return blastsquare(unr, x, y, 10, 0, area, 0, spec, 0, -1, 0, 1, -1, chained);
}

constexpr uint32_t BL_NEVERMISS = 0x4000;

}  // namespace

TEST(BlastBeam, TheLineLeavesOutBothEnds) {
  struct beamcase {
    int32_t x1, y1, x2, y2;
    std::vector<blsquare> want;
  } cases[] = {
      {2, 2, 5, 2, {{3, 2}, {4, 2}}},
      {2, 2, 2, 5, {{2, 3}, {2, 4}}},
      {5, 2, 2, 2, {{4, 2}, {3, 2}}},
      {2, 2, 3, 2, {}},
      {-1, 2, 5, 2, {}},
      {2, 2, 2, 2, {}},
  };
  for (const beamcase &c : cases) {
    battlegame();
    blastlist.last = -1;
    // The order matters as well: a beam from x 5 to x 2 lists 4 before 3. An end outside the
    // field, neighbouring squares or two equal ends give no squares at all.
    addblastbeam(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(blastsquares(), c.want) << c.x1 << "," << c.y1 << " -> " << c.x2 << "," << c.y2;
  }
}

TEST(BlastList, SquaresOnlyOnceAndUnitsAlways) {
  battlegame(20, 10);
  blastlist.last = -1;
  // The result is the index of the new entry, or -1 when nothing was added. Unit -1 stands for the
  // bare square, which is listed once, while entries with a unit may repeat.
  EXPECT_EQ(addblast(3, 3, -1), 0);
  EXPECT_EQ(addblast(3, 3, -1), -1);
  EXPECT_EQ(addblast(3, 3, 7), 1);
  EXPECT_EQ(addblast(3, 3, 7), 2);
  // On a field 20 wide the last column is 19, so x = 20 is already outside.
  EXPECT_EQ(addblast(20, 3, -1), -1);
  EXPECT_EQ(addblast(3, -1, 4), -1);
  blastlist.last = MAXBLASTS - 1;
  EXPECT_EQ(addblast(4, 4, 1), -1);
  EXPECT_NE(readlog().find("out of blasts"), std::string::npos);
  // An emptied list forgets its squares.
  blastlist.last = -1;
  EXPECT_EQ(addblast(3, 3, -1), 0);
}

TEST(BlastArea, AnAreaHitsAtMostItsSizeOfSquaresEachOnce) {
  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    for (int32_t area : {1, 5, 12}) {
      battlegame();
      seedrandom(seed);
      plainblast(-1, 30, 15, area);
      std::vector<blsquare> v = blastsquares();
      std::set<blsquare> distinct(v.begin(), v.end());
      // The area is an upper limit, not a promise: fewer squares may come out, but none twice, and
      // the target square is the first.
      EXPECT_LE((int32_t)v.size(), area);
      EXPECT_EQ(distinct.size(), v.size());
      EXPECT_EQ(v[0], blsquare(30, 15));
    }
  }
}

TEST(BlastArea, AnAreaBiggerThanTheFieldEndsAlikeInEveryRun) {
  std::vector<blsquare> first;
  for (int32_t run = 0; run < 2; run++) {
    battlegame(12, 8);
    seedrandom(5);
    // An area of 400 can never be filled from 96 squares, so the search has to give up by itself,
    // and at the same point for the same seed.
    plainblast(-1, 6, 4, 400);
    std::vector<blsquare> v = blastsquares();
    EXPECT_LE((int32_t)v.size(), 12 * 8);
    EXPECT_GT((int32_t)v.size(), 20);
    if (run == 0) first = v;
    EXPECT_EQ(v, first);
  }
}

TEST(BlastArea, TheUnitsOfEverySquareAreHit) {
  battlegame();
  fieldunit(T_MAN, DEF, 30, 15);
  fieldunit(T_MAN, DEF, 30, 15);
  // Both men share the square, so even an area of one square has two victims.
  seedrandom(3);
  plainblast(-1, 30, 15, 1);
  // Two victims: no single victim to strike again.
  EXPECT_EQ(oldvic, -1);
}

TEST(BlastSingle, AChainedSpellStrikesTheOldVictim) {
  battlegame();
  int32_t v = fieldunit(T_MAN, DEF, 30, 15), w = fieldunit(T_MAN, DEF, 40, 15);
  plainblast(-1, 30, 15, 0, BL_NEVERMISS);
  ASSERT_EQ(oldvic, v);
  // The aim is now at w's square, but the chained flag makes the blast go back to v. The next
  // call, with the flag at 0, goes by the square again.
  plainblast(-1, 40, 15, 0, BL_NEVERMISS, 1);
  EXPECT_EQ(blastlist.value[0], v);
  EXPECT_EQ(oldvic, v);
  plainblast(-1, 40, 15, 0, BL_NEVERMISS, 0);
  EXPECT_EQ(blastlist.value[0], w);
  EXPECT_EQ(oldvic, w);
  // An empty blsquare leaves nobody to strike again.
  plainblast(-1, 50, 5, 0, BL_NEVERMISS, 0);
  EXPECT_EQ(oldvic, -1);
}

TEST(BlastSingle, AnAirShieldTurnsAsideAllButSureHits) {
  struct shieldcase {
    int32_t shield;
    uint32_t spec;
    int32_t hit;
  } cases[] = {{100, 0, 0}, {100, BL_NEVERMISS, 1}, {0, BL_NEVERMISS, 1}};
  for (const shieldcase &c : cases) {
    battlegame();
    int32_t v = fieldunit(T_MAN, DEF, 30, 15);
    if (c.shield) giveownfx(v, {{208, c.shield}});
    plainblast(-1, 30, 15, 0, c.spec);
    EXPECT_EQ(oldvic, c.hit ? v : -1) << c.shield << " " << c.spec;
    // The target is listed even when the shield turns the blast aside; only oldvic tells a hit
    // from a miss.
    EXPECT_EQ(blastlist.value[0], v);
  }
}

TEST(BlastWholeField, OneDrawForEveryLivingUnitThenTheScatter) {
  struct fieldcase {
    int32_t area;
    uint32_t spec;
    int32_t unitdraws;
    int32_t pct;
  } cases[] = {{665, 0, 1, 50}, {662, 0, 1, 10}, {666, 0, 0, 100}, {666, 0x400000, 0, 0}};
  for (const fieldcase &c : cases) {
    battlegame(30, 10);
    int32_t a = fieldunit(T_MAN, DEF, 5, 5);
    fieldunit(T_MAN, ATT, 20, 5);
    fieldunit(T_MAN, ATT, 21, 5);
    int32_t dead = fieldunit(T_MAN, ATT, 22, 5);
    setunithp(dead, 0);
    // Neither the dead unit nor this one in the next province may cost a draw, which leaves three
    // units that count.
    placeunit(T_MAN, ATT, BLAND + 1, 10);
    blastland = BLAND;
    blastside = DEF;
    randstate before = nowrand();
    plainblast(-1, 5, 5, c.area, c.spec);
    // The scatter takes two draws for each point. On 30 x 10 squares 50 percent gives 60 points,
    // so the first case needs 3 + 120 = 123 draws, and the second 3 + 24 = 27.
    int32_t want = 3 * c.unitdraws + 2 * (30 * c.pct / 25);
    EXPECT_EQ(drawssince(before), want) << c.area;
    if (c.area == 666 && c.spec) {
      // The unit a is the only living one of side DEF in the province, so it is the single victim.
      EXPECT_EQ(oldvic, a);
    }
  }
}

TEST(BlastCommunion, AMastersBlastOnHisSquareTakesHisSlaves) {
  battlegame();
  auto mage = [](int32_t x, uint64_t ben) {
    int32_t c = fieldcom(T_MAN, DEF, x, 10);
    com[c].paths[P_ASTRAL] = 1;
    unit[com[c].unr].ben |= ben;
    return com[c].unr;
  };
  // Bit 0x20000000 marks the master and 0x40000000 a slave. The third mage has the astral path but
  // no mark, and the foe has the mark but stands on the other side, so neither may be taken.
  int32_t master = mage(10, 0x20000000), slave = mage(20, 0x40000000);
  mage(30, 0);
  int32_t foe = fieldcom(T_MAN, ATT, 40, 10);
  com[foe].paths[P_ASTRAL] = 1;
  unit[com[foe].unr].ben |= 0x40000000;
  // Units of type 538 are taken without any mark or path. The type is made here because the blast
  // goes by its number.
  maketype(538, "Communion Slave", 10);
  int32_t blood = fieldunit(538, DEF, 12, 12);
  plainblast(master, 10, 10, 0);
  // A set is compared, so the order in which the slaves are found does not matter.
  std::set<int32_t> got;
  for (int32_t i = 0; i <= blastlist.last; i++) got.insert(blastlist.value[i]);
  EXPECT_EQ(got, (std::set<int32_t>{master, slave, blood}));
  EXPECT_EQ(oldvic, -1);
  // Without the mark only the caster himself.
  unit[master].ben &= ~0x20000000ull;
  plainblast(master, 10, 10, 0, BL_NEVERMISS);
  EXPECT_EQ(blastlist.last, 0);
  EXPECT_EQ(oldvic, master);
}

TEST(BlastSummon, BadCodesAndMissingCorpsesSummonNothing) {
  struct summoncase {
    int32_t effect;
    int64_t code;
  } cases[] = {{1, -500}, {1, -1}, {1, -5000}, {21, -500}, {31, -500}, {31, -5000}};
  for (const summoncase &c : cases) {
    battlegame();
    int32_t caster = fieldunit(T_MAN, DEF, 10, 10);
    // No bodies lie in the province, so a summoning that needs them finds none.
    land[BLAND].corpses[0] = land[BLAND].corpses[1] = 0;
    int32_t before = highestunit;
    EXPECT_EQ(blastsquare(caster, 12, 12, 10, c.code, 0, c.effect, 0, 0, -1, 0, 1, -1, 0), 0);
    EXPECT_EQ(highestunit, before) << c.effect << " " << c.code;
    EXPECT_EQ(livingunits(0), 0);
  }
}

TEST(BlastSummon, ASummoningMakesTheTypeForTheSide) {
  battlegame();
  int32_t caster = fieldunit(T_MAN, DEF, 10, 10);
  blastsquare(caster, 12, 12, 10, T_IMP, 0, 1, 0, 0, -1, 0, 1, -1, 0);
  EXPECT_EQ(livingunits(T_IMP), 1);
  // The summoned unit is the newest one, so it has the highest number, and it takes its side from
  // the caster.
  EXPECT_EQ(unit[highestunit].owner, DEF);
  // Without a side nothing comes.
  blastsquare(-1, 12, 12, 10, T_IMP, 0, 1, 0, 0, -1, 0, 1, -1, 0);
  EXPECT_EQ(livingunits(T_IMP), 1);
  EXPECT_NE(readlog().find("summon without owner"), std::string::npos);
}

TEST(BlastSpells, ARingOfFollowingSpellsStops) {
  battlegame();
  int32_t c = fieldcom(T_MAN, DEF, 10, 10);
  // Two rows near the end of the spell table are borrowed and made to follow each other without
  // end.
  const int32_t A = SPELLROWS - 3, B = SPELLROWS - 2;
  for (int32_t s : {A, B}) {
    spelldata[s] = spellrow{};
    spelldata[s].effect = 0;
    spelldata[s].aoe = 1;
    spelldata[s].path[0] = -1;
    spelldata[s].explspr[0] = -1;
  }
  spelldata[A].nextspell = (int16_t)B;
  spelldata[B].nextspell = (int16_t)A;
  // Only what is logged from here on is counted, so messages from the setup stay out.
  size_t from = readlog().size();
  spellblastsquare(c, A, 1, 20, 10);
  std::string log = readlog().substr(from);
  size_t n = 0;
  for (size_t p = log.find("blastsqr:"); p != std::string::npos; p = log.find("blastsqr:", p + 1)) n++;
  // A and B each strike once, and the ring is cut before A comes round again.
  EXPECT_EQ(n, 2u);
  EXPECT_NE(log.find("chain of"), std::string::npos);
  // The rows are emptied so that the ring does not stay in the table for later tests.
  spelldata[A] = spelldata[B] = spellrow{};
}

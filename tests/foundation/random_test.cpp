/*
 * Pins down the table-driven game generator, the dice built on it, the separate runtime generator
 * and the clock that seeds both. The game generator's whole state is three globals, randpos,
 * randshift and randmix, so a test can save them, draw, put them back and draw again in another
 * way to compare the two. The faster forms (cursor, skip, run in a local) are held to the plain
 * draws in both the numbers they give and the state they leave. Seeding or restoring must come
 * before each comparison, since the draws move shared state.
 */
#include "foundation/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <type_traits>
#include <vector>

// Our random(n) must win over the C library's random(void).
static_assert(std::is_same_v<decltype(random(5)), int32_t>);
static_assert(std::is_same_v<decltype(random()), long>);

namespace {

// The member initialisers copy the generator's globals when an object is created, so declaring one
// marks a place in the sequence. restore() goes back there and may be called repeatedly to replay
// the same draws.
struct randsave {
  int32_t pos = randpos, shift = randshift, mix = randmix;
  void restore() const {
    randpos = pos;
    randshift = shift;
    randmix = mix;
  }
};

// Moves the game generator on by count draws, so two calls compare equal only if the state is
// reset between them.
std::vector<int32_t> draws(int32_t n, int count) {
  std::vector<int32_t> v;
  for (int i = 0; i < count; i++) v.push_back(random(n));
  return v;
}

}  // namespace

TEST(Randtab, DistinctPositiveBelowTopBit) {
  // The set drops duplicates, so its size equals RANDTABSIZE only if no entry repeats.
  std::set<uint32_t> seen(randtab, randtab + RANDTABSIZE);
  EXPECT_EQ(seen.size(), static_cast<size_t>(RANDTABSIZE));
  EXPECT_EQ(seen.count(0), 0u);
  for (uint32_t v : randtab) EXPECT_EQ(v >> 31, 0u) << v;
}

// Every saved game and replay depends on the exact table: pin all of it.
TEST(Randtab, FingerprintIsFrozen) {
  // This is the 32-bit FNV-1a hash. Each entry is fed in low byte first by shifting, so the result
  // does not depend on the byte order of the host.
  uint32_t h = 0x811c9dc5;
  for (uint32_t v : randtab)
    for (int i = 0; i < 4; i++) h = (h ^ ((v >> (8 * i)) & 255)) * 16777619u;
  EXPECT_EQ(h, 0x71a1d62fu);
  EXPECT_EQ(randtab[0], 0x3a1616f7u);
  EXPECT_EQ(randtab[499], 0x6ff1e3d7u);
}

TEST(Random, GoldenSequences) {
  // 12345 is 12 * 1024 + 57, which gives the shift and the position.
  seedrandom(12345);  // position 57, shift 12
  EXPECT_EQ(draws(4096, 12),
            (std::vector<int32_t>{1825, 283, 11, 1597, 1743, 1115, 3168, 176, 190, 88, 430, 3436}));
  seedrandom(0x7fffffff);  // position 11, shift 15
  EXPECT_EQ(draws(1000, 12),
            (std::vector<int32_t>{392, 735, 27, 367, 655, 470, 329, 805, 671, 39, 77, 452}));
  // Twelve draws from position 11 end at 23, because each draw uses one table entry.
  EXPECT_EQ(randpos, 23);
  // Across the end of the table and of the last shift, with a grown mix.
  randpos = 498;
  // The first two draws use entries 498 and 499 at shift 30. The wrap then sets the position and
  // shift to 0 and adds 4113 to the mix, and the last two draws leave the position at 2.
  randshift = 30;
  randmix = 4113 * 7;
  EXPECT_EQ(draws(4096, 4), (std::vector<int32_t>{2735, 3882, 1663, 1833}));
  EXPECT_EQ(randpos, 2);
  EXPECT_EQ(randshift, 0);
  EXPECT_EQ(randmix, 4113 * 8);
}

TEST(Random, RotationContinuesAtBitZero) {
  // The low 12 bits of a draw are bits s..s+11 of the entry, cyclically.
  for (int32_t s : {0, 1, 12, 16, 20, 25, 30}) {
    randpos = 3;
    randshift = s;
    randmix = 0;
    uint32_t w = randtab[3];
    uint32_t want = 0;
    // With shift 25, result bits 0 to 6 come from entry bits 25 to 31, and result bit 7 comes from
    // (25 + 7) % 32 = entry bit 0.
    for (int b = 0; b < 12; b++) want |= ((w >> ((s + b) % 32)) & 1) << b;
    EXPECT_EQ(random(4096), static_cast<int32_t>(want)) << "shift " << s;
  }
}

TEST(Random, Seeding) {
  // The position wraps at the table's 500 entries: 511 gives 11. The shift comes from the bits
  // from 10 upwards, so 15 << 10 | 3 gives position 3 and shift 15, the largest shift among these
  // seeds.
  struct {
    uint32_t v;
    int32_t pos, shift;
  } cases[] = {
      {0, 0, 0}, {499, 499, 0}, {500, 0, 0}, {511, 11, 0}, {1024, 0, 1}, {15 << 10 | 3, 3, 15},
      {0xffffffff, 11, 15},
  };
  for (auto &c : cases) {
    // A nonzero mix beforehand shows that seeding clears it.
    randmix = 77;
    seedrandom(c.v);
    EXPECT_EQ(randpos, c.pos) << c.v;
    EXPECT_EQ(randshift, c.shift) << c.v;
    EXPECT_EQ(randmix, 0) << c.v;
  }
  seedrandom(4321);
  auto first = draws(97, 40);
  seedrandom(4321);
  EXPECT_EQ(draws(97, 40), first);
}

TEST(Random, WrapRules) {
  seedrandom(0);
  // One pass over the 500 entries brings the position back to 0 and raises the shift by one.
  for (int i = 0; i < 500; i++) random(10);
  EXPECT_EQ(randpos, 0);
  EXPECT_EQ(randshift, 1);
  // The shift runs through 0 to 30, so 31 passes, or 15500 draws, complete a cycle. Only then does
  // the mix grow, by 4113.
  for (int i = 500; i < 500 * 31; i++) random(10);
  EXPECT_EQ(randpos, 0);
  EXPECT_EQ(randshift, 0);
  EXPECT_EQ(randmix, 4113);
}

// The cursor's draws and the skip are the plain draws' and advances, from
// states inside a pass, at the ends of the table and of the shifts, with a
// grown mix, and from a state no seed gives.
TEST(Random, CursorAndSkipAreThePlainDraws) {
  // Shift 31 is the state no seed gives; advancing does not reach it either, as the shift goes
  // from 30 back to 0.
  const randstate starts[] = {{57, 12, 0}, {498, 30, 4113 * 7}, {0, 0, 0}, {499, 30, -5}, {10, 31, 3}};
  const int32_t ranges[] = {1, 3, 200, 4096, 100000, 0};
  for (const randstate &from : starts) {
    setrand(from);
    std::vector<int32_t> want;
    for (int i = 0; i < 40000; i++) want.push_back(random(ranges[i % 6]));
    const randstate after = nowrand();
    setrand(from);
    std::vector<int32_t> got;
    {
      // The block ends the cursor's life before nowrand() is read, by which time its place must be
      // back in the globals.
      randcursor g;
      for (int i = 0; i < 40000; i++) got.push_back(g(ranges[i % 6]));
    }
    EXPECT_EQ(got, want) << from.pos << " " << from.shift;
    EXPECT_TRUE(nowrand() == after) << from.pos << " " << from.shift;
    // The same from the cursor's place held in locals; from the table, runs of
    // three taken at once wherever they come without a wrap.
    setrand(from);
    got.clear();
    int32_t runs = 0;
    {
      randcursor g;
      // The generic lambda is compiled for each kind of draw object that inlocals may pass.
      g.inlocals([&](auto &draw) {
        for (int i = 0; i < 40000;) {
          // The run calls are compiled for tabledraw only; other draw types take the single draws
          // below.
          if constexpr (std::is_same_v<std::decay_t<decltype(draw)>, randcursor::tabledraw>) {
            // Trying a run at every fifth index mixes runs of three with pairs of single draws.
            // The bound on i keeps a run from passing the 40000 draws of the reference.
            if (i % 5 == 0 && i + 3 <= 40000 && draw.straight(3)) {
              // raw(k) looks k draws ahead without moving, so skip(3) has to follow to use up the
              // three entries. Scaling by the range and dividing by 4096 is what a plain draw
              // does.
              for (int k = 0; k < 3; k++)
                got.push_back(static_cast<int32_t>(int64_t{draw.raw(k)} * ranges[(i + k) % 6] / 4096));
              draw.skip(3);
              i += 3, runs++;
              continue;
            }
          }
          got.push_back(draw(ranges[i % 6]));
          i++;
        }
      });
    }
    EXPECT_EQ(got, want) << from.pos << " " << from.shift << " in locals";
    EXPECT_TRUE(nowrand() == after) << from.pos << " " << from.shift << " in locals";
    // From shift 31 no run may be taken at all; from every other start at least one must be, or
    // the run branch would go untested.
    EXPECT_EQ(runs > 0, from.shift < 31) << from.pos << " " << from.shift;
    // 15000 is thirty passes of the table, and 15500 * 3 + 17 is three full cycles of the shift
    // plus 17 draws.
    for (int64_t n : {int64_t{0}, int64_t{1}, int64_t{2}, int64_t{15000}, int64_t{15500 * 3 + 17}}) {
      setrand(from);
      for (int64_t i = 0; i < n; i++) random(7);
      const randstate stepped = nowrand();
      setrand(from);
      randomskip(n);
      EXPECT_TRUE(nowrand() == stepped) << from.pos << " " << from.shift << " skip " << n;
    }
  }
}

TEST(Random, SmallAndLargeRanges) {
  seedrandom(77);
  for (int i = 0; i < 50; i++) {
    int32_t p = randpos;
    // Ranges 1 and 0 can only answer 0 but still use up a table entry each, hence the position
    // moves by two.
    EXPECT_EQ(random(1), 0);
    EXPECT_EQ(random(0), 0);
    EXPECT_EQ(randpos, (p + 2) % 500);
  }
  for (int i = 0; i < 200; i++) {
    int32_t peek = peekrandom(100);
    int32_t p = randpos;
    EXPECT_EQ(peekrandom(100), peek);
    EXPECT_EQ(randpos, p);
    EXPECT_EQ(random(100), peek);
  }
  // Above 4096 the draw keeps its 1/4096 resolution, also past 524288.
  for (int32_t n : {8192, 1 << 20, 2000000000}) {
    for (int i = 0; i < 100; i++) {
      // The same table entry is drawn twice, first as its raw 12 bits and then scaled. For n =
      // 8192 the results are therefore all even. The product needs 64 bits, since 524288 * 4096 is
      // already 2^31.
      randsave before;
      int32_t raw = random(4096);
      before.restore();
      EXPECT_EQ(random(n), static_cast<int32_t>(static_cast<int64_t>(raw) * n / 4096)) << n;
    }
  }
  for (int i = 0; i < 100; i++) {
    randsave before;
    int32_t raw = random(4096);
    before.restore();
    // The raw value is at most 4095, so the result stays below 1, and a division by 4096 is exact
    // in a float.
    EXPECT_EQ(randomf(), raw / 4096.0f);
  }
}

// Each die is checked against the raw rolls the state would give.
TEST(Dice, OpenEndedRerollsTheMaximum) {
  int found6 = 0, found11 = 0;
  // The 8000 seeds visit all 500 positions at each of the shifts 0 to 15.
  for (uint32_t v = 0; v < 500 * 16; v++) {
    seedrandom((v / 500) << 10 | v % 500);
    randsave start;
    std::vector<int32_t> rolls;
    int32_t want = 0;
    // Each 6 counts as 5 and is rolled again; the first lower roll is added and ends the die. So 6
    // 1 gives 5 + 1 = 6, and 6 6 1 gives 11.
    for (;;) {
      int32_t r = random(6) + 1;
      rolls.push_back(r);
      if (r < 6) {
        want += r;
        break;
      }
      want += 5;
    }
    int32_t endpos = randpos;
    start.restore();
    ASSERT_EQ(drn(6), want) << v;
    EXPECT_EQ(randpos, endpos);
    if (rolls == std::vector<int32_t>{6, 1}) {
      found6++;
      EXPECT_EQ(want, 6);
    }
    if (rolls == std::vector<int32_t>{6, 6, 1}) {
      found11++;
      EXPECT_EQ(want, 11);
    }
  }
  // Without these counts the two worked sequences could be absent from all seeds and the test
  // would still pass.
  EXPECT_GT(found6, 0);
  EXPECT_GT(found11, 0);
}

TEST(Dice, EdgeSidesAndCounts) {
  seedrandom(9);
  int32_t p = randpos;
  EXPECT_EQ(drn(0), 0);
  EXPECT_EQ(drn(-3), 0);
  // A one-sided die would roll its maximum every time and never finish rerolling, so it answers 1
  // without a draw.
  EXPECT_EQ(drn(1), 1);
  EXPECT_EQ(ndrn(6, 0), 0);
  EXPECT_EQ(ndrn(6, -1), 0);
  EXPECT_EQ(ndn(6, 0), 0);
  EXPECT_EQ(randpos, p) << "none of these rolls draws";
  for (int i = 0; i < 300; i++) {
    int32_t d = dn(6);
    EXPECT_GE(d, 1);
    EXPECT_LE(d, 6);
  }
  seedrandom(31);
  randsave start;
  // Separate declarators are evaluated in order, so a and b are two successive dice, which ndrn
  // must add up from the same start.
  int32_t a = drn(6), b = drn(6);
  start.restore();
  EXPECT_EQ(ndrn(6, 2), a + b);
  start.restore();
  int32_t c = dn(8), d = dn(8), e = dn(8);
  start.restore();
  EXPECT_EQ(ndn(8, 3), c + d + e);
}

// A first 4 is dropped: 4 3 gives 3/2 + 3 = 4; 4 4 2 gives (4+2)/2 + 2 = 5.
TEST(Dice, SoftDieHalvesTheRerolls) {
  struct {
    std::vector<int32_t> rolls;
    int32_t want;
    bool found;
  } cases[] = {{{2}, 2, false}, {{4, 3}, 4, false}, {{4, 4, 2}, 5, false}, {{4, 1}, 1, false}};
  for (uint32_t v = 0; v < 500 * 16; v++) {
    seedrandom((v / 500) << 10 | v % 500);
    randsave start;
    std::vector<int32_t> rolls;
    // Three raw rolls cover the longest case; the die itself starts again from the saved state.
    for (int i = 0; i < 3; i++) rolls.push_back(random(4) + 1);
    for (auto &c : cases) {
      // Only the leading rolls have to match, because the die stops there and must leave later
      // entries unused.
      if (!std::equal(c.rolls.begin(), c.rolls.end(), rolls.begin())) continue;
      start.restore();
      EXPECT_EQ(softdrn(4), c.want) << v;
      EXPECT_EQ(randpos, static_cast<int32_t>((start.pos + c.rolls.size()) % 500));
      c.found = true;
    }
  }
  for (auto &c : cases) EXPECT_TRUE(c.found) << c.want;
  EXPECT_EQ(softdrn(1), 1);
  EXPECT_EQ(nsoftdrn(6, 0), 0);
}

TEST(Crandom, RuntimeGenerator) {
  csrand(1);
  std::vector<int32_t> got;
  for (int i = 0; i < 6; i++) got.push_back(crandom(32768));
  EXPECT_EQ(got, (std::vector<int32_t>{41, 18467, 6334, 26500, 19169, 15724}));
  csrand(1);
  // The first number after seed 1 is 41, and 41 % 10 is 1: the range is applied as a remainder,
  // not by scaling.
  EXPECT_EQ(crandom(10), 1);
  // Dividing by 32767, the largest number drawn, lets the result reach exactly 1.
  EXPECT_FLOAT_EQ(crandf(), 18467 / 32767.0f);
  // The turn key draw: never above 32767 however large n is.
  csrand(12345);
  for (int i = 0; i < 5000; i++) {
    int32_t k = crandom(10000000);
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 32767);
  }
  EXPECT_EQ(crandom(0), 0);
  // It never moves the game generator.
  seedrandom(5);
  int32_t p = randpos;
  crandom(100);
  crandf();
  EXPECT_EQ(randpos, p);
}

// A run in a local draws crandom's numbers, leaves the state where as many
// crandom calls would, and a skip of k draws moves it as k draws do.
TEST(Crandom, RunSkipAndModuloAreThePlainDraws) {
  for (uint32_t seed : {1u, 12345u, 0xdeadbeefu}) {
    csrand(seed);
    std::vector<int32_t> plain;
    for (int i = 0; i < 50; i++) plain.push_back(crandom(32768));
    const uint32_t end = crandpeek();
    csrand(seed);
    std::vector<int32_t> run;
    {
      // The run must write its state back when the block ends, as crandpeek() is read right after
      // it.
      crandrun r;
      for (int i = 0; i < 50; i++) run.push_back(r.next());
    }
    EXPECT_EQ(run, plain) << seed;
    EXPECT_EQ(crandpeek(), end) << seed;
    for (uint32_t k : {0u, 1u, 2u, 3u, 249u, 999u, 65536u, 100000u}) {
      csrand(seed);
      for (uint32_t i = 0; i < k; i++) crandom(7);
      const uint32_t want = crandpeek();
      csrand(seed);
      {
        crandrun r;
        r.skip(k);
      }
      EXPECT_EQ(crandpeek(), want) << seed << " skip " << k;
    }
  }
  // The divisors include 1, powers of two and the largest 32-bit value, the edges of a remainder
  // computed without a plain division.
  for (uint32_t d : {1u, 2u, 3u, 7u, 16u, 192u, 1503u, 32767u, 32768u, 0x7fffffffu, 0xffffffffu}) {
    const modulo m(d);
    // The values around d test both sides of a multiple; for d = 0xffffffff, d + 1 wraps to 0.
    for (uint32_t a : {0u, 1u, d - 1, d, d + 1, 32767u, 123456789u, 0x80000000u, 0xffffffffu})
      EXPECT_EQ(m.of(a), a % d) << a << " % " << d;
  }
}

namespace {

// The clock and the environment as they were, put back after each test.
class FixedClock : public testing::Test {
 protected:
  void TearDown() override {
    randomclock = clock;
    clockfixed = 0;
    clockseconds = 0;
    unsetenv("ORV4_CLOCK");
    saved.restore();
  }
  // gtest builds a new fixture object for each test, so these initialisers record the clock and
  // generator before the test body runs.
  uint32_t (*clock)() = randomclock;
  randsave saved;
};

TEST_F(FixedClock, TakesPlainSecondsBelowTwoToThe32) {
  const struct {
    const char *text;
    int32_t ok;
    uint32_t seconds;
  } cases[] = {
      {"0", 1, 0},           {"424242", 1, 424242}, {"4294967295", 1, 4294967295u}, {"007", 1, 7},
      {"4294967296", 0, 0},  {"99999999999999999999999", 0, 0}, {"", 0, 0}, {"-1", 0, 0},
      {"+5", 0, 0},          {" 5", 0, 0},          {"5 ", 0, 0},  {"12x", 0, 0}, {"0x10", 0, 0},
  };
  for (auto &c : cases) {
    // The 77 must survive a refused text, which shows that parseclock writes its result only on
    // success.
    uint32_t v = 77;
    EXPECT_EQ(parseclock(c.text, &v), c.ok) << c.text;
    EXPECT_EQ(v, c.ok ? c.seconds : 77u) << c.text;
  }
  uint32_t v = 0;
  EXPECT_EQ(parseclock(nullptr, &v), 0);
}

TEST_F(FixedClock, SeedsBothGeneratorsFromItsSeconds) {
  seedrandom(424242);
  std::vector<int32_t> game = draws(1000, 20);
  csrand(424242);
  std::vector<int32_t> runtime;
  for (int i = 0; i < 20; i++) runtime.push_back(crandom(32768));

  // With the clock fixed, seeding from the time must equal seeding with that number directly.
  fixclock(424242);
  EXPECT_EQ(clockfixed, 1);
  EXPECT_EQ(randomclock(), 424242u);
  seedrandomtime();
  EXPECT_EQ(draws(1000, 20), game);
  csrandtime();
  for (int i = 0; i < 20; i++) EXPECT_EQ(crandom(32768), runtime[i]) << i;
}

TEST_F(FixedClock, ChildrenGetTheirOwnFromTheRunsSeconds) {
  // Before fixclock both calls must have no effect, neither fixing a clock nor setting the
  // variable.
  forkedclock(3);
  childclockenv(3);
  EXPECT_EQ(clockfixed, 0) << "without a fixed clock children keep the real one";
  EXPECT_EQ(getenv("ORV4_CLOCK"), nullptr);

  fixclock(4294967290u);
  childclockenv(2);
  ASSERT_NE(getenv("ORV4_CLOCK"), nullptr);
  EXPECT_STREQ(getenv("ORV4_CLOCK"), "4294967292");
  // 4294967290 + 9 is 2^32 + 3, which leaves 3 in 32 bits.
  childclockenv(9);
  EXPECT_STREQ(getenv("ORV4_CLOCK"), "3") << "past 2^32 the seconds wrap as the clock's would";
  EXPECT_EQ(randomclock(), 4294967290u) << "the parent's own clock stays";
  // Unlike childclockenv, this moves the calling process's own clock.
  forkedclock(5);
  EXPECT_EQ(randomclock(), 4294967295u);
}

}  // namespace

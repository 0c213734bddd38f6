/*
 * Checks the questions the battle code asks about units on the field, and the helpers that gather,
 * summon, place or mark them. Each test starts from battlegame(), adds units with fieldunit(),
 * which leaves them off the field when no square is given, and then compares return values with
 * the shared unit and com arrays. Where randomness is involved, the difference of two
 * randposition() readings pins the number of draws as well as the result.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "battle/battlestate.h"
#include "battle/deploy.h"
#include "battle/fieldquery.h"
#include "battle/grid.h"
#include "battle/squadops.h"
#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "tests/battle/battlefixture.h"
#include "game/squadunits.h"

TEST(BattleField, TroopsOfTheSide) {
  battlegame();
  int32_t c = fieldcom(T_MAN, DEF, 40, 15);
  int32_t me = com[c].unr;
  // The question is put with the commander's unit number. He does not count as his own troops, and
  // neither do routed units (order 5) or those off the field.
  EXPECT_EQ(hastroops(me), 0);
  int32_t routed = fieldunit(T_MAN, DEF, 30, 10);
  unit[routed].order = 5;
  fieldunit(T_MAN, DEF);  // off the field
  EXPECT_EQ(hastroops(me), 0);
  int32_t a = fieldunit(T_MAN, DEF, 45, 10), b = fieldunit(T_MAN, DEF, 35, 12), d = fieldunit(T_MAN, DEF, 35, 20);
  EXPECT_EQ(hastroops(me), 1);
  EXPECT_EQ(minxtroop(me), b);  // the first of two at x 35
  EXPECT_EQ(maxxtroop(me), a);
  EXPECT_NE(minxtroop(me), d);
  EXPECT_EQ(sidehasunitsin(DEF, 44, 46), 1);
  EXPECT_EQ(sidehasunitsin(DEF, 29, 31), 0);  // only the routed one stands there
}

// Firing is safe as long as the others counted do not outnumber the friends, the unit itself being
// one of these. The steps below go from 1 against 0 and 1 against 1, both safe, to 1 against 2,
// unsafe, and back to safe at 2 against 2. Unit -1 is answered as safe.
TEST(BattleField, SafeToFireCountsTheFirstUnitOfEachSquare) {
  battlegame();
  int32_t v = fieldunit(T_MAN, DEF, 20, 15);
  EXPECT_EQ(safetofire(v), 1);
  fieldunit(T_MAN, ATT, 19, 15);
  EXPECT_EQ(safetofire(v), 1);  // one friend (itself), one other
  fieldunit(T_MAN, ATT, 21, 15);
  EXPECT_EQ(safetofire(v), 0);
  fieldunit(T_MAN, DEF, 20, 15);  // a second unit in its own square counts not
  EXPECT_EQ(safetofire(v), 0);
  fieldunit(T_MAN, DEF, 20, 16);
  EXPECT_EQ(safetofire(v), 1);
  EXPECT_EQ(safetofire(-1), 1);
}

TEST(BattleField, BloodSlavesAroundTheirMaster) {
  battlegame();
  int32_t c = fieldcom(T_MAN, DEF, 40, 15);
  // The second slave stands eight columns and eight rows away and still counts, so the reach is
  // eight squares on each axis and not a sum of both.
  int32_t near1 = fieldunit(326, DEF, 35, 15), near2 = fieldunit(326, DEF, 48, 23);
  fieldunit(326, DEF, 31, 15);  // nine columns away
  fieldunit(326, ATT, 40, 16);  // another owner's
  EXPECT_EQ(nofslaves(c), 2);
  // The return value is the number really killed, taken in unit order here; asking for 5 with one
  // slave left gives 1.
  EXPECT_EQ(killslaves(c, 1), 1);
  EXPECT_LE(unit[near1].hp, 0);
  EXPECT_EQ(unit[near2].hp, 10);
  EXPECT_EQ(killslaves(c, 5), 1);
  EXPECT_EQ(nofslaves(c), 0);
}

TEST(BattleField, GatheredAndCarriedUnits) {
  battlegame();
  int32_t c = fieldcom(T_MAN, DEF);
  int32_t a = fieldunit(T_MAN, DEF), b = fieldunit(T_MAN, DEF), other = fieldunit(T_MAN, ATT);
  setunitsnr(b, 12);
  cms(DEF);
  // Units of the side without a squad get a number from 200 * 5000 = 1000000 upwards. Units
  // already in a squad, the other side's and the commander himself keep what they had.
  EXPECT_GE(unit[a].snr, 200 * 5000);
  EXPECT_EQ(unit[b].snr, 12);
  EXPECT_EQ(unit[other].snr, -1);
  EXPECT_EQ(unit[com[c].unr].snr, -1);
  com[c].gems[7] = 3;
  int32_t before = highestunit;
  css(DEF);
  // The three gems in slot 7 become three new units appended after the highest number, which is
  // why the loop below can find them by range.
  EXPECT_EQ(highestunit, before + 3);
  EXPECT_EQ(com[c].gems[7], 0);
  for (int32_t u = before + 1; u <= highestunit; u++) {
    EXPECT_EQ(unit[u].mnr, 326);
    EXPECT_EQ(unit[u].order, 8);
    EXPECT_EQ(unit[u].a1, com[c].unr);
    EXPECT_EQ(unit[u].lnr, BLAND);
  }
}

TEST(BattleField, LineOnAFullFieldDispersesInsteadOfStopping) {
  battlegame();
  for (int32_t x = 0; x < 60; x++)
    for (int32_t y = 0; y < 30; y++) bgobst[x][y] = 1;
  // The single open square is taken by the first giant, and a giant leaves no room for another.
  bgobst[40][15] = 0;
  int32_t first = fieldunit(T_GIANT, DEF, 40, 15);
  for (int32_t depth : {1, 2}) {
    int32_t u = fieldunit(T_GIANT, DEF);
    // A squad number is given first so that its reset to -1 can be seen.
    setunitsnr(u, 77);
    linedep(u, unit[first].x, unit[first].y, 1, 1, depth);
    EXPECT_EQ(unit[u].lnr, -9);
    EXPECT_EQ(unit[u].snr, -1);
  }
  int32_t w = fieldunit(T_GIANT, DEF);
  dnf(w, 10, 10);
  EXPECT_EQ(unit[w].lnr, -9);
}

TEST(BattleField, RoundStartQueries) {
  battlegame();
  EXPECT_EQ(randfieldunit(0, 0, 0, 0, 0), -1);
  int64_t s = randposition();
  int32_t a = fieldunit(T_MAN, DEF, 5, 5);
  unit[a].aff = 0x200;
  fieldunit(T_MAN, DEF, 6, 5);
  // Only the first man has the bit asked for, and picking him takes exactly one draw.
  EXPECT_EQ(randfieldunit(0, 0, 0, 0x200, 0), a);
  EXPECT_EQ(randposition() - s, 1);
  for (int32_t i = 0; i < 50; i++) {
    int32_t t = randphantasm();
    EXPECT_TRUE(t == 297 || t == 298 || t == 695 || t == 696) << t;
  }
  int32_t c = fieldcom(T_MAN, DEF);
  EXPECT_EQ(hasmagicleader(DEF), 0);
  EXPECT_EQ(hasundeadleader(DEF), 0);
  (void)c;
}

TEST(BattleField, SquadHelpersWithoutCallers) {
  battlegame();
  int32_t a = fieldunit(T_MAN, DEF), b = fieldunit(T_MAN, DEF);
  setunitsnr(a, 9);
  setunitsnr(b, 9);
  unit[a].mc = 4;
  unit[b].mc = 7;
  EXPECT_EQ(squadempty(9), 0);
  EXPECT_EQ(squadempty(10), 1);
  // The larger of the two counts, 4 and 7, is the answer.
  EXPECT_EQ(squadmaxcnt(9), 7);
  clearsquadcnt(9);
  EXPECT_EQ(squadmaxcnt(9), 0);
  setsquadacted(9);
  EXPECT_EQ(unit[b].acted, 1);
  int64_t s = randposition();
  int32_t d = randomdrift(5);
  EXPECT_LE(std::abs(d), 5);
  // An argument of 5 costs five draws, and the drift stays within 5 either way.
  EXPECT_EQ(randposition() - s, 5);
  EXPECT_EQ(landmatch(3, 0, 3), 1);
  EXPECT_EQ(landmatch(2, 0, 3), 0);
  EXPECT_EQ(landmatch(2, 0, -1), 1);
  EXPECT_EQ(landmatch(9, 0, -1), 0);
  // A square outside the field answers as blocked.
  EXPECT_EQ(obstacleat(-1, 0), 1);
  EXPECT_EQ(nextcomonsquare(5, 5, -1), -1);
}

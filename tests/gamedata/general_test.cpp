/*
 * Checks the general game constants and two small number helpers. The constants are reached
 * through a table that ties a keyword to a variable and its allowed range, and one reset call has
 * to restore them along with four variables checked by name. The helpers are tried with plain,
 * negative and oversized arguments.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "gamedata/general.h"

TEST(General, ResetBringsBackAllDefaults) {
  struct {
    const char *keyword;
    int32_t def, lo, hi;
  } want[] = {
      {"poppergold", 100, 1, 1000000}, {"resourcemult", 100, 1, 10000}, {"supplymult", 100, 1, 10000},
      {"unresthalfinc", 50, 1, 10000}, {"unresthalfres", 100, 1, 10000}, {"eventisrare", 15, 0, 100},
      {"turmoilincome", 5, 0, 100},    {"turmoilevents", 2, 0, 25},      {"deathincome", 3, 0, 100},
      {"deathsupply", 15, 0, 100},     {"deathdeath", 20, -10000, 10000}, {"slothincome", 2, 0, 100},
      {"slothresources", 15, 0, 100},  {"coldincome", 5, 0, 100},        {"coldsupply", 10, 0, 100},
      {"misfortune", 15, 0, 100},      {"luckevents", 5, 0, 25},         {"researchscale", 3, 0, 99},
      {"tempscalecap", 3, 0, 6},
  };
  // Both tables are walked with one index, so they must agree in length and in order.
  static_assert(sizeof want / sizeof want[0] == NGENERAL);
  // No default equals -12345, so a variable that the reset misses shows up.
  for (const generalconst &g : generalconsts) *g.value = -12345;
  designpoints = designpoints2 = turmoildamp = unrestdrop = -12345;
  resetgeneral();
  for (int i = 0; i < NGENERAL; i++) {
    EXPECT_STREQ(generalconsts[i].keyword, want[i].keyword);
    EXPECT_EQ(*generalconsts[i].value, want[i].def) << want[i].keyword;
    EXPECT_EQ(generalconsts[i].lo, want[i].lo) << want[i].keyword;
    EXPECT_EQ(generalconsts[i].hi, want[i].hi) << want[i].keyword;
  }
  // Read by name, these two show that the table points at the right variables.
  EXPECT_EQ(poppergold, 100);
  EXPECT_EQ(tempscalecap, 3);
  EXPECT_EQ(designpoints, 500);
  EXPECT_EQ(designpoints2, 450);
  EXPECT_EQ(turmoildamp, 1);
  EXPECT_EQ(unrestdrop, 1);
}

// Adds 1, 2, 3 and so on for n terms, none above the cap: 5 with cap 3 gives 1+2+3+3+3 = 12. A
// negative n gives the negated sum.
TEST(General, SumCapped) {
  struct {
    int32_t n, cap, want;
  } cases[] = {
      {5, 3, 12}, {-2, 100, -3}, {0, 100, 0}, {1, 100, 1}, {3, 3, 6}, {4, 1, 4}, {100000, 100, 9995050},
  };
  for (auto &c : cases) EXPECT_EQ(sumcapped(c.n, c.cap), c.want) << c.n << " " << c.cap;
}

// Levels above 10 keep the value of level 10, and negative ones give 0.
TEST(General, LevelTable) {
  const int32_t want[11] = {0, 5, 10, 15, 20, 30, 40, 55, 70, 90, 110};
  for (int l = 0; l <= 10; l++) EXPECT_EQ(leveltable(l), want[l]) << l;
  EXPECT_EQ(leveltable(12), 110);
  EXPECT_EQ(leveltable(-1), 0);
}

/*
 * Holds the general game constants and two small formulas. One table ties each moddable keyword to
 * its variable, default and range, so a reset walks it and then sets the four constants that have
 * no keyword. The variables are zero until initgeneral or resetgeneral has run.
 */
#include "gamedata/general.h"

int32_t poppergold, resourcemult, supplymult, unresthalfinc, unresthalfres, eventisrare, turmoilincome,
    turmoilevents, deathincome, deathsupply, deathdeath, slothincome, slothresources, coldincome, coldsupply,
    misfortune, luckevents, researchscale, tempscalecap;
int32_t designpoints, designpoints2, turmoildamp, unrestdrop;

const generalconst generalconsts[NGENERAL] = {
    {"poppergold", &poppergold, 100, 1, 1000000},
    {"resourcemult", &resourcemult, 100, 1, 10000},
    {"supplymult", &supplymult, 100, 1, 10000},
    {"unresthalfinc", &unresthalfinc, 50, 1, 10000},
    {"unresthalfres", &unresthalfres, 100, 1, 10000},
    {"eventisrare", &eventisrare, 15, 0, 100},
    {"turmoilincome", &turmoilincome, 5, 0, 100},
    {"turmoilevents", &turmoilevents, 2, 0, 25},
    {"deathincome", &deathincome, 3, 0, 100},
    {"deathsupply", &deathsupply, 15, 0, 100},
    {"deathdeath", &deathdeath, 20, -10000, 10000},
    {"slothincome", &slothincome, 2, 0, 100},
    {"slothresources", &slothresources, 15, 0, 100},
    {"coldincome", &coldincome, 5, 0, 100},
    {"coldsupply", &coldsupply, 10, 0, 100},
    {"misfortune", &misfortune, 15, 0, 100},
    {"luckevents", &luckevents, 5, 0, 25},
    {"researchscale", &researchscale, 3, 0, 99},
    {"tempscalecap", &tempscalecap, 3, 0, 6},
};

void resetgeneral() {
  for (const generalconst &g : generalconsts) *g.value = g.def;
  designpoints = 500;
  designpoints2 = 450;
  turmoildamp = 1;
  unrestdrop = 1;
}

void initgeneral() { resetgeneral(); }

// Uses closed forms, not a loop. For n = 5 and cap = 3 the rising part is 3 * 4 / 2 = 6 and the
// capped part (5 - 3) * 3 = 6, giving 12; n = -5 gives -12.
int32_t sumcapped(int32_t n, int32_t cap) {
  // Widened before negating, because the lowest int32_t has no positive counterpart.
  int64_t m = n < 0 ? -(int64_t)n : n;
  int64_t sum;
  if (cap <= 0) sum = m * cap;
  else if (cap >= m) sum = m * (m + 1) / 2;
  else sum = (int64_t)cap * (cap + 1) / 2 + (m - cap) * cap;
  return (int32_t)(n < 0 ? -sum : sum);
}

int32_t leveltable(int32_t level) {
  static const int32_t gems[11] = {0, 5, 10, 15, 20, 30, 40, 55, 70, 90, 110};
  // Clamping keeps the index inside the table, so level 12 gives 110.
  if (level < 0) level = 0;
  if (level > 10) level = 10;
  return gems[level];
}

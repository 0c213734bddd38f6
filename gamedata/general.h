// General game constants: economy, scales, events and research read them;
// mods change the ones with a keyword within their ranges.
#pragma once
#include <cstdint>

extern int32_t poppergold, resourcemult, supplymult, unresthalfinc, unresthalfres, eventisrare,
    turmoilincome, turmoilevents, deathincome, deathsupply, deathdeath, slothincome, slothresources,
    coldincome, coldsupply, misfortune, luckevents, researchscale, tempscalecap;
extern int32_t designpoints;   // of a new pretender god
extern int32_t designpoints2;  // in the second design mode
extern int32_t turmoildamp;    // weight of turmoil in the unrest decay divisor
extern int32_t unrestdrop;     // unrest a nation-held province loses each month

// The constants mods may change, in the order the mod reader tests them.
struct generalconst {
  const char *keyword;
  int32_t *value;
  int32_t def, lo, hi;
};
enum { NGENERAL = 19 };
extern const generalconst generalconsts[NGENERAL];

void resetgeneral();  // all defaults
void initgeneral();   // once at start-up
int32_t sumcapped(int32_t n, int32_t cap);  // sum of min(i, cap) for i = 1..|n|, signed as n
int32_t leveltable(int32_t level);          // forging gems per path level 0..10

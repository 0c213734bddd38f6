/*
 * Works out what a nation's god may be, creates it, prices it and describes its effects. The
 * scales in orvanes[k].godscales are shared: fsds changes them, while godcost and orvaneeffects
 * read them. A positive step is the bad side and a negative one the good side, except that
 * temperature counts by its distance from the nation's own. cgu sets the commander's orvane
 * strength, which godcost then reads, so the god must exist before it can be priced.
 */
#include "frontend/pretender.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/commanders.h"
#include "game/items_fx.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"

// Nation attributes of the pretender rules.
enum {
  NA_GODCLASS = 289,
  NA_LEASTBAD = 110,   // 110..115: least value on the bad side of each scale
  NA_LEASTGOOD = 116,  // 116..121: least steps on the good side
  NA_DEATHNOSUPPLY = 170,
};
constexpr int32_t SCALES = 6;
enum { TURMOILUNREST = 1 };  // unrest one turmoil step removes; no mod changes it

// The general tests come first, and the nation's own list can't override them. In that list m
// admits a chassis and -m bars it; only a chassis not listed is judged by its god class.
int32_t godallowed(int32_t n, int32_t m, int32_t mode) {
  if (n < 0 || n >= NATIONROWS || m < 0 || m > highestmon || m >= MONROWS) return 0;
  int32_t rank = getmonfx(m, MA_STARTORV);
  if (rank <= 0 && getmonfx(m, MA_PATHCOST) <= 0) return 0;
  // Of several linked shapes only the lowest number is accepted, so one god isn't offered twice:
  // with 120 and 121 linked to each other, 121 is refused.
  for (int32_t a : {MA_OTHERSHAPE, MA_LINKED2, MA_LINKED1}) {
    int32_t other = getmonfx(m, a);
    if (other > 0 && other < m) return 0;
  }
  // An ordinary pretender passes both tests whatever its rank.
  if (mode == DM_DISCIPLE && rank >= DISCIPLERANK) return 0;
  if (mode == DM_TEAMGOD && rank < DISCIPLERANK) return 0;
  uint64_t f = mondata[m].flags;
  // Amphibians suit both kinds of nation; a land nation refuses only the aquatic.
  if (watnation(n)) {
    if (!(f & (MF_AMPHIBIAN | MF_POORAMPHIBIAN | MF_AQUATIC))) return 0;
  } else if (f & MF_AQUATIC) {
    return 0;
  }
  const nationrow &r = nationdata[n];
  for (int32_t i = 0; i < NATIONGODS && r.pretenders[i] != 0; i++) {
    if (r.pretenders[i] == m) return 1;
    if (r.pretenders[i] == -m) return 0;
  }
  int32_t cls = getmonfx(m, MA_GODCLASS);
  return cls >= 1 && natattrpair(n, NA_GODCLASS, cls);
}

// Draws blindly and rejects, so no list of valid gods is needed; the limit ends the search when
// the nation has none.
int32_t randomgodtype(int32_t n, int32_t mode) {
  for (int32_t t = 0; t < 500000; t++) {
    int32_t m = random(highestmon + 1);
    if (godallowed(n, m, mode)) return m;
  }
  failf("Nation %d has no valid god. (hm %d)", n, highestmon);
}

int32_t cgu(int32_t k, int32_t m, int32_t *pathcost) {
  quitif(m < 1 || m > MAXMNR, "cgu: bad type");
  int32_t make = m;
  int32_t other = getmonfx(m, MA_OTHERSHAPE);
  // With 30 hit points for m and 12 for the other shape, the other is made. Path price and
  // strength below are then read from the commander made, not from m.
  if (other > 0 && other <= MAXMNR && mondata[other].hp < mondata[m].hp) make = other;
  int32_t c = newcom(make, k);
  quitif(c < 0, "bad godunit");
  comrec &r = com[c];
  r.spare = 0;
  int32_t cost = getitemfx(c, MA_PATHCOST, 1);
  if (pathcost) *pathcost = cost < 10 ? 10 : cost;
  int32_t orv = getitemfx(c, MA_STARTORV, 1);
  // Kept within 1 to 10, so a chassis without a start strength gets 1.
  r.orvanestr = (int8_t)(orv < 1 ? 1 : orv > 10 ? 10 : orv);
  return c;
}

int32_t godcost(int32_t k, int32_t c, int32_t base) {
  quitif(k < 0 || k >= MAXKINGDOMS, "godcost: bad knr");
  quitif(c < 0 || c >= MAXCOMS, "godcost: bad cnr");
  int32_t orv = 7 * sumcapped(com[c].orvanestr - base, 100);
  const int8_t *s = orvanes[k].godscales;
  // Distance counts in either direction: nation heat 1 and scale -1 make 2. The cap limits how
  // many points an extreme temperature can give back.
  int32_t cold = abs(natheat(k) - s[SC_COLD]);
  if (cold > tempscalecap) cold = tempscalecap;
  // Each bad step gives back 40 points and each good step costs 40. Turmoil -3, sloth 1 and a
  // distance of 1 sum to -1, which adds 40.
  return orv - 40 * (s[SC_TURMOIL] + s[SC_SLOTH] + s[SC_DEATH] + s[SC_MISFORTUNE] + s[SC_DRAIN] + cold);
}

int32_t fsds(int32_t k) {
  quitif(k < 0 || k > 199, "fsds");
  const nationrow &r = nationdata[k];
  int8_t *s = orvanes[k].godscales;
  // A featid of 0 ends the list. When a nation has both a bad and a good limit for one scale, the
  // later entry wins.
  for (int32_t i = 0; i < NATIONATTRS && r.featid[i] != 0; i++) {
    int32_t code = r.featid[i], v = r.featval[i];
    if (code >= NA_LEASTBAD && code < NA_LEASTBAD + SCALES) {
      int8_t &x = s[code - NA_LEASTBAD];
      // With v 2, a scale of 0 becomes 2 and a scale of 3 stays; v above 3 counts as 3.
      if (x < v) x = (int8_t)(v > 3 ? 3 : v);
    } else if (code >= NA_LEASTGOOD && code < NA_LEASTGOOD + SCALES) {
      int8_t &x = s[code - NA_LEASTGOOD];
      // Mirrors the bad side: with v 2, a scale of 1 becomes -2 and a scale of -3 stays.
      if (x > -v) x = (int8_t)(-v < -3 ? -3 : -v);
    }
  }
  return 1;
}

// Appends one "name +value, " piece when the value is not 0; counts it.
static void piece(char *text, int32_t size, int32_t &n, const char *fmt, int32_t v) {
  if (v == 0) return;
  char buf[100];
  snprintf(buf, sizeof buf, fmt, v);
  mystrcat(text, buf, size);
  n++;
}

// Effects are negated because good steps are stored as negative numbers, so they come out as
// gains.
int32_t orvaneeffects(int32_t k, char *text, int32_t size) {
  quitif(!text || size < 1, "Bad BES");
  quitif(k < 0 || k >= MAXKINGDOMS, "orvaneeffects: bad knr");
  text[0] = 0;
  const int8_t *s = orvanes[k].godscales;
  int32_t turmoil = s[SC_TURMOIL], sloth = s[SC_SLOTH], death = s[SC_DEATH];
  int32_t misf = s[SC_MISFORTUNE], drain = s[SC_DRAIN];
  int32_t d = abs(natheat(k) - s[SC_COLD]);
  int32_t n = 0;
  piece(text, size, n, "Income +%d%%, ",
        -(coldincome * d + turmoilincome * turmoil + slothincome * sloth + deathincome * death));
  piece(text, size, n, "Unrest reduction +%d, ", -(TURMOILUNREST * turmoil));
  piece(text, size, n, "Resources +%d%%, ", -(slothresources * sloth));
  int32_t supply = -(coldsupply * d);
  // A nation with this attribute neither loses supplies to death nor gains them from growth.
  if (!natattr(k, NA_DEATHNOSUPPLY)) supply -= deathsupply * death;
  piece(text, size, n, "Supplies +%d%%, ", supply);
  int32_t growth = -(deathdeath * death);
  // Not done by piece, which prints whole numbers: growth is in hundredths of a percent, so 50
  // reads 0.50%.
  if (growth != 0) {
    char buf[100];
    snprintf(buf, sizeof buf, growth > 0 ? "Growth +%.2f%%, " : "Growth -%.2f%%, ", abs(growth) / 100.0);
    mystrcat(text, buf, size);
    n++;
  }
  // Luck and misfortune both make events more frequent, hence the absolute value; only the Luck
  // line below tells them apart.
  piece(text, size, n, "Events +%d%%, ", turmoilevents * turmoil + abs(misf) * luckevents);
  piece(text, size, n, "Luck +%d%%, ", -(misfortune * misf));
  piece(text, size, n, "Research +%d RP, ", scaleidx(drain));
  tidytext(text, 0);
  return n;
}

// Level 3 gives 0, 4 and 5 give 2, 9 gives 4.
static int32_t half4(int32_t level) { return level >= 4 ? level / 2 : 0; }

// Most lines add a getbes value to a bonus from the god's path level. Number bonuses start at
// level 4, and the named effects come at level 9.
void blesseffects(int32_t k, char *text, int32_t size) {
  quitif(!text || size < 1, "Bad BES");
  text[0] = 0;
  int32_t p[NPATHS];
  for (int32_t i = 0; i < NPATHS; i++) p[i] = godpath(k, i);
  // Needed only because piece counts; the count is not returned.
  int32_t n = 0;
  auto flag = [&](int32_t path, const char *t) {
    if (p[path] >= 9) mystrcat(text, t, size);
  };
  piece(text, size, n, "Morale +%d, ", getbes(k, 500) + 1);
  piece(text, size, n, "Attack Skill +%d, ", getbes(k, 501) + half4(p[P_FIRE]));
  flag(P_FIRE, "Flaming weapons, ");
  piece(text, size, n, "Precision +%d, ", getbes(k, 516) + half4(p[P_AIR]));
  // Air 9 adds 80, and the total stops at 90: a getbes value of 20 would make 100 and shows as 90.
  int32_t shield = getbes(k, 512) + (p[P_AIR] >= 9 ? 80 : 0);
  piece(text, size, n, "Air shield %d, ", shield >= 90 ? 90 : shield);
  piece(text, size, n, "Shock resistance +%d, ", getbes(k, 509));
  piece(text, size, n, "Poison resistance +%d, ", getbes(k, 510));
  piece(text, size, n, "Fire resistance +%d, ", getbes(k, 507));
  piece(text, size, n, "Cold resistance +%d, ", getbes(k, 508));
  piece(text, size, n, "Defence Skill +%d, ", getbes(k, 502) + half4(p[P_WATER]));
  flag(P_WATER, "Quickness, ");
  piece(text, size, n, "Reinvigoration +%d, ", getbes(k, 511) + half4(p[P_EARTH]));
  flag(P_EARTH, "Protection +5, ");
  // Astral starts lower than half4 would: level 4 gives 1, 6 gives 2, 9 gives 3.
  piece(text, size, n, "Magic Resistance +%d, ", getbes(k, 503) + (p[P_ASTRAL] >= 4 ? (p[P_ASTRAL] - 2) / 2 : 0));
  flag(P_ASTRAL, "Twist Fate, ");
  // Death 4 gives 5 and death 9 gives 10; below 4 only the getbes value counts.
  piece(text, size, n, "Undying +%d, ", getbes(k, 504) + (p[P_DEATH] >= 4 ? p[P_DEATH] + 1 : 0));
  flag(P_DEATH, "Death weapons, ");
  // Nature 4 gives 3 and nature 9 gives 8.
  piece(text, size, n, "HP +%d, ", getbes(k, 505) + (p[P_NATURE] >= 4 ? p[P_NATURE] - 1 : 0));
  flag(P_NATURE, "Regeneration, ");
  piece(text, size, n, "Strength +%d, ", getbes(k, 506) + half4(p[P_BLOOD]));
  flag(P_BLOOD, "Blood Vengeance, ");
  piece(text, size, n, "Dark vision +%d, ", getbes(k, 515));
  tidytext(text, 0);
}

// A state out of range yields a text instead of stopping the program, so the result can be printed
// in any case.
const char *prisonname(int32_t state) {
  static const char *const names[GODSTATES] = {"Awake", "Dormant", "Imprisoned"};
  if (state < 0 || state >= GODSTATES) return "bad prison";
  return names[state];
}

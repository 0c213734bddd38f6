/*
 * Prices a kingdom's pretender in design points, tests it against the budget and draws random ones
 * for computer players. Pricing reads the god commander, the kingdom's path levels and the orvane
 * record, so a design is built directly in those records and priced again after changes. The
 * random draw picks a chassis, rolls state, strength and scales, buys paths, and then fits the
 * result to the budget. A design that stays too dear is destroyed and drawn anew, until the last
 * attempt is cut down to its cheapest form and accepted.
 */
#include "ai/pretender.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "frontend/pretender.h"
#include "frontend/teams.h"
#include "game/commanders.h"
#include "game/items_fx.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_predicates.h"
#include "game/unitstr.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"

enum {
  NA_NOTYPE656 = 207,
  NA_AWAKECHANCE = 288,
  NA_FAVPATH = 200,   // 200 + path: the nation's favourite path
  NA_HIGHSCALE = 272,  // value 100 + scale: that scale well on the bad side
  NA_LOWSCALE = 273,   // value 100 + scale: well on the good side
  NA_DARKGOD = 35,
};
// MAGICSTEPS bounds the random loops that buy or remove paths, since many of their steps can
// change nothing. RANDPATHS is one less than BOUGHTPATHS, so the last path is bought only as a
// nation's favourite.
enum { PATHSTEP = 8, BOUGHTPATHS = 8, RANDPATHS = 7, MAGICSTEPS = 300 };
// Designs tried on fresh chassis before the cheapest one is taken as it is.
enum { GODTRIES = 10 };

// The disciple test comes first, so it wins if both tests hold.
static int32_t owngodtype(int32_t knr) {
  if (isdisciple(knr)) return DM_DISCIPLE;
  return isteamleader(knr) ? DM_TEAMGOD : DM_ORDINARY;
}

// Adds up shape, orvane, paths and state from the live records. The god must already be entered in
// the kingdom, with a valid commander and unit, or the call quits.
int32_t gdp(int32_t knr, int32_t g) {
  quitif(knr < 0 || knr >= MAXKINGDOMS, "gdp: bad p");
  int32_t c = kingdom[knr].god;
  failif(c < 0 || c >= MAXCOMS, "gdp: bad c (p%d, c%d)", knr, c);
  int32_t u = com[c].unr;
  quitif(u < 0 || u >= MAXUNITS, "gdp: bad u");
  int32_t m = unit[u].mnr;
  quitif(m < 1 || m > MAXMNR, "gdp: bad m");
  if (g == -1) g = owngodtype(knr);
  dbgprintf2("GDP for player %d cnr %d unr %d = %s\n", knr, c, u, mondata[m].name);
  int32_t cost = mondata[m].gcost;
  dbgprintf2("  shape %d\n", cost);
  cost += godcost(knr, c, std::max(1, getitemfx(c, MA_STARTORV, 1)));
  dbgprintf2("  orv %d\n", cost);
  int32_t newpath = std::max(10, getitemfx(c, MA_PATHCOST, 1));
  for (int32_t p = 0; p < BOUGHTPATHS; p++) {
    // The wanted level comes from the kingdom's copy of the paths, not the commander's, and only
    // levels above the chassis' inborn one cost points.
    int32_t want = kingdom[knr].godpaths[p];
    int32_t inborn = getsa(m, p);
    if (want <= inborn) continue;
    // The first level of a path the chassis lacks costs newpath; each further level costs 8 times
    // its distance from the inborn one. From 0 to 3 with newpath 10 is 10 + 16 + 24 = 50, while
    // from 1 to 3 is 8 + 16 = 24.
    for (int32_t l = 1; l <= 10; l++) {
      if (l == 1 && inborn == 0)
        cost += newpath;
      else if (l > inborn && l <= want)
        cost += PATHSTEP * (l - inborn);
    }
  }
  dbgprintf2("  mag %d\n", cost);
  uint32_t state = orvanes[knr].godstate;
  // A dormant god is the zero point of the state price. Other god types pay a flat 150 whatever
  // their state says.
  if (g == DM_ORDINARY || g == DM_TEAMGOD) {
    if (state == GOD_AWAKE) cost += 150;
    if (state == GOD_IMPRISONED) cost -= 100;
  } else {
    cost += 150;
  }
  dbgprintf2("  fin gdp %d\n", cost);
  return cost;
}

int32_t fg(int32_t knr, int32_t turn, int32_t g) {
  quitif(knr < 0 || knr >= MAXKINGDOMS, "fg: bad p");
  int32_t c = kingdom[knr].god;
  quitif(c < 0 || c >= MAXCOMS, "fg: bad c");
  int32_t u = com[c].unr;
  quitif(u < 0 || u >= MAXUNITS, "fg: bad u");
  // The index checks above run even in a started game; only the design rules are skipped.
  if (turn >= 0) return 0;
  int32_t type = g >= 0 ? g : turn == -2 ? DM_ORDINARY : owngodtype(knr);
  int32_t m = unit[u].mnr;
  // A unit may currently wear its second shape, so the design passes when either shape is allowed
  // for the type.
  if (!godallowed(knr, m, type)) {
    int32_t shape = getunitfx(u, MA_OTHERSHAPE, 0);
    if (shape <= 0 || !godallowed(knr, shape, type)) {
      dbgprintf("FG bad m %d (player %d, godtype %d)\n", m, knr, type);
      return 1;
    }
  }
  int32_t pts = gdp(knr, type);
  dbgprintf("FG %d %d\n", knr, pts);
  return pts > designpoints ? 1 : 0;
}

// Keeps both copies of a path level equal: gdp prices the kingdom's, while the buying and fitting
// steps read the commander's. buymagic quits if they differ.
static void setpath(int32_t knr, int32_t c, int32_t p, int32_t level) {
  com[c].paths[p] = (uint8_t)level;
  kingdom[knr].godpaths[p] = (uint8_t)level;
}

// Draws monster numbers blindly until one is allowed, so each legal chassis is equally likely.
// Fails after 100001 draws.
static int32_t drawchassis(int32_t knr, int32_t g) {
  for (int32_t t = 0; t <= 100000; t++) {
    int32_t m = random(highestmon + 1);
    if (m == 656 && natattr(knr, NA_NOTYPE656)) continue;
    if (godallowed(knr, m, g)) return m;
  }
  failf("no legal god chassi");
}

// The god's state, orvane strength and scales of an ordinary or team pretender.
static void randomorvane(int32_t knr, int32_t c, int32_t b, int32_t extra, int32_t g, int32_t s0) {
  orvanesrec &o = orvanes[knr];
  int8_t *sc = o.godscales;
  // Without a nation bonus an ordinary god is awake in 50% of cases, dormant in 37.5% and
  // imprisoned in 12.5%.
  if (g == DM_TEAMGOD)
    o.godstate = GOD_DORMANT;
  else if (random(100) < 50)
    o.godstate = GOD_AWAKE;
  else if (random(100) < natattr(knr, NA_AWAKECHANCE))
    o.godstate = GOD_AWAKE;
  else
    o.godstate = random(100) < 75 ? GOD_DORMANT : GOD_IMPRISONED;
  // The gain is at most 6 and the sum at most 10: a chassis starting at 7 gains no more than 3.
  com[c].orvanestr = (int8_t)(s0 + std::min({drn(4), 6, 10 - s0}));
  int32_t s[6];
  for (int32_t i = 0; i < 6; i++) {
    int32_t v = random(7) - 3;
    // Every scale but cold leans to the low, good side: half of the 3s become 0, then half of all
    // values drop by one. Values may leave the range here and are clamped when stored.
    if (i != SC_COLD) {
      if (v == 3 && random(100) < 50) v = 0;
      if (random(100) < 50) v--;
    }
    s[i] = v;
  }
  // Extra points tilt the scales further to the good side: with extra 40 each of the two groups
  // drops by one in 40% of cases.
  if (extra > random(100)) s[SC_DEATH]--, s[SC_TURMOIL]--, s[SC_SLOTH]--;
  if (extra > random(100)) s[SC_MISFORTUNE]--, s[SC_DRAIN]--;
  int32_t dark = natattr(knr, NA_DARKGOD);
  if (dark > 0) {
    s[SC_DEATH] = 3;
    s[SC_TURMOIL] = 3;
    s[SC_MISFORTUNE] = -2 - random(2);
    s[SC_COLD] = 3;
    if (random(100) < 50) s[SC_COLD] = -3;
    if (dark == 1) {
      s[SC_DEATH] = 3;
      s[SC_TURMOIL] = random(4);
      s[SC_MISFORTUNE] = -1 - random(3);
      s[SC_COLD] = random(2) + 2;
      if (random(100) < 50) s[SC_COLD] = -2 - random(2);
    }
  }
  // The nation's climate fixes the sign of the cold scale and its least distance from zero. It
  // comes after the dark god block and so overrides the cold chosen there.
  int32_t h = natheat(knr);
  if (h > 0) s[SC_COLD] = std::max(random(3) + 1, h);
  if (h < 0) s[SC_COLD] = std::min(-1 - random(3), h);
  // Runs after the climate so that a scale fixed by the nation wins over the values rolled above.
  for (int32_t i = 0; i < 6; i++) {
    if (natattrpair(knr, NA_HIGHSCALE, 100 + i)) s[i] = 2 + random(2);
    if (natattrpair(knr, NA_LOWSCALE, 100 + i)) s[i] = -2 - random(2);
  }
  if (extra > 0) {
    int32_t &t = s[SC_TURMOIL], &mf = s[SC_MISFORTUNE];
    if (t >= 1 && mf >= 1) {
      bool turmoilhigh = random(100) < 50;
      t = turmoilhigh ? 3 : -3;
      mf = turmoilhigh ? -3 : 3;
    }
    if (t >= 2 && mf >= 2) mf = -random(4);
    if (t >= -3 && mf >= -3) mf = random(4);
  }
  for (int32_t i = 0; i < 6; i++) sc[i] = (int8_t)std::clamp(s[i], -3, 3);
  // With under 150 points left for magic the state moves one step towards imprisonment, which
  // frees points. Half the strength of a mobile chassis counts as points, so a strong fighter is
  // content with less magic. The state test keeps the increment from passing the last state.
  if (g == DM_ORDINARY && o.godstate < GOD_IMPRISONED) {
    int32_t u = com[c].unr;
    int32_t left = b - gdp(knr, DM_ORDINARY);
    if (!isimmobile(u)) left += unitstr(u) / 2;
    if (left < 150) {
      dbgprintf2("  prison raised, %d\n", left);
      o.godstate++;
    }
  }
}

// Buys paths with what is left; the steps taken.
static int32_t buymagic(int32_t knr, int32_t c, int32_t b, int32_t g, int32_t pathcost, const int32_t *base) {
  int32_t left = b - gdp(knr, g);
  dbgprintf2("  Buy magic %d\n", left);
  int32_t fav = -1;
  for (int32_t p = 0; p < BOUGHTPATHS && fav < 0; p++)
    if (natattr(knr, NA_FAVPATH + p) > 0) fav = p;
  int32_t t = 0;
  for (; t < MAGICSTEPS && left >= 10; t++) {
    // The favourite path has priority until level 3; after that the draws are random.
    int32_t p = fav >= 0 && com[c].paths[fav] < 3 ? fav : random(RANDPATHS);
    int32_t level = com[c].paths[p];
    if (level > 0) {
      // The test price is that of the next level in gdp: from base 1 and level 2 it is 8 + 8 = 16.
      if ((level - base[p]) * PATHSTEP + PATHSTEP <= left && level < 9) {
        left = b - gdp(knr, g);
        setpath(knr, c, p, ++level);
        // Levels 3 and 8 are pushed one further in the same step when the points allow it.
        if ((level == 3 || level == 8) && (level - base[p]) * PATHSTEP + PATHSTEP <= left) {
          left = b - gdp(knr, g);
          setpath(knr, c, p, ++level);
        }
      }
    } else {
      // The very first step opens its path unconditionally. Later ones pass only on a low roll: at
      // path cost 10 the limit is 22, so 23 in 100 pass, and at 80 it is 2, so 3 in 100. A refusal
      // still uses up a step.
      if (t > 0) {
        int32_t r = random(100);
        bool refuse = r > 220 / pathcost || left < pathcost;
        if (refuse && !(g == DM_DISCIPLE && t > 200)) continue;
      }
      left = b - gdp(knr, g);
      setpath(knr, c, p, 1);
    }
  }
  for (int32_t p = 0; p < BOUGHTPATHS; p++) quitif(kingdom[knr].godpaths[p] != com[c].paths[p], "randgod sm");
  return t;
}

// Raises one scale step by step to 3 while the design is over the budget.
static void raisewhileover(int32_t knr, int32_t b, int32_t g, int32_t s) {
  // A reference into the record, so each gdp call in the loop prices the raised scale.
  int8_t &v = orvanes[knr].godscales[s];
  while (v < 3 && gdp(knr, g) > b) v++;
}

// Brings the design within the budget; the steps of a disciple's fitting.
static int32_t fitbudget(int32_t knr, int32_t c, int32_t b, int32_t g, int32_t s0, const int32_t *base) {
  if (g == DM_DISCIPLE) {
    int32_t t = 0;
    // A disciple has no scales to trade, so random paths are lowered, but not below their starting
    // level. Drawing a path already there wastes a step.
    for (; t < MAGICSTEPS && b - gdp(knr, g) < 0; t++) {
      int32_t p = random(RANDPATHS);
      if (com[c].paths[p] > base[p]) setpath(knr, c, p, com[c].paths[p] - 1);
    }
    return t;
  }
  int8_t *sc = orvanes[knr].godscales;
  int32_t left = b - gdp(knr, g);
  dbgprintf2("  Fine tune %d\n", left);
  if (left >= 50) {
    for (int32_t s : {SC_MISFORTUNE, SC_DRAIN})
      while (sc[s] > -3) {
        // Spends spare points on better scales and takes back the step that would leave fewer than
        // 50.
        sc[s]--;
        if (b - gdp(knr, g) < 50) {
          sc[s]++;
          break;
        }
      }
  }
  // Scales are given up in this order, each only as far as needed, before any strength is lost.
  // Turmoil and cold stay as rolled.
  for (int32_t s : {SC_MISFORTUNE, SC_DEATH, SC_SLOTH, SC_DRAIN}) raisewhileover(knr, b, g, s);
  while (com[c].orvanestr > s0 && gdp(knr, g) > b) com[c].orvanestr--;
  return 0;
}

// The cheapest design the steps reach: inborn paths, the least strength and,
// for a pretender, the worst scales and imprisonment.
static void cheapest(int32_t knr, int32_t c, int32_t g, int32_t s0, const int32_t *base) {
  for (int32_t p = 0; p < BOUGHTPATHS; p++) setpath(knr, c, p, base[p]);
  if (g == DM_DISCIPLE) return;
  com[c].orvanestr = (int8_t)s0;
  // Cold is left out, as both of its ends can be the nation's own climate.
  for (int32_t s : {SC_TURMOIL, SC_SLOTH, SC_DEATH, SC_MISFORTUNE, SC_DRAIN}) orvanes[knr].godscales[s] = 3;
  orvanes[knr].godstate = GOD_IMPRISONED;
}

int32_t randgod(int32_t knr, int32_t extra, int32_t g) {
  quitif(knr < 0 || knr >= MAXKINGDOMS, "randgod: bad knr");
  if (g == -1) g = owngodtype(knr);
  int32_t b = (g == DM_DISCIPLE ? designpoints2 : designpoints) + extra;
  dbgprintf("randgod %d %d\n", knr, b);
  for (int32_t attempt = 0;; attempt++) {
    int32_t m = drawchassis(knr, g);
    int32_t pathcost = 10;
    int32_t c = cgu(knr, m, &pathcost);
    quitif(c < 0, "randgod: failed to created god unit");
    // Must precede the first gdp call, which finds the design through this field.
    kingdom[knr].god = (int16_t)c;
    for (int32_t p = 0; p < BOUGHTPATHS; p++) kingdom[knr].godpaths[p] = com[c].paths[p];
    orvanesrec &o = orvanes[knr];
    // Clears what an earlier attempt left in the record; a disciple keeps these plain values.
    for (int8_t &s : o.godscales) s = 0;
    o.godstate = GOD_AWAKE;
    dbgprintf2("  Start %d\n", b - gdp(knr, g));
    int32_t s0 = com[c].orvanestr;
    if (g != DM_DISCIPLE) randomorvane(knr, c, b, extra, g, s0);
    // The levels the chassis came with, the floor for every later lowering.
    int32_t base[BOUGHTPATHS];
    for (int32_t p = 0; p < BOUGHTPATHS; p++) base[p] = com[c].paths[p];
    int32_t steps = buymagic(knr, c, b, g, pathcost, base);
    int32_t fitsteps = fitbudget(knr, c, b, g, s0, base);
    if (g == DM_DISCIPLE) steps = fitsteps;
    int32_t pts = gdp(knr, g);
    dbgprintf("randgod design points: %d, mode %d, t %d, player %d\n", pts, g, steps, knr);
    if (pts <= b) return c;
    dbgprintf("%d pnts > %d\n", pts, b);
    if (attempt + 1 >= GODTRIES) {
      cheapest(knr, c, g, s0, base);
      dbgprintf("*** Warning: randgod: no design of nation %d fits %d points, took one of %d\n", knr, b,
                gdp(knr, g));
      return c;
    }
    // The unit number is taken before the commander is killed; both records are released so that
    // failed attempts do not pile up.
    int32_t u = com[c].unr;
    killcom(c);
    clearunit(u);
    kingdom[knr].god = -1;
  }
}

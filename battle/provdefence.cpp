/*
 * Raises the units that defend a province according to its defence value. pdunits fills a table of
 * commanders, unit types and multipliers from the owner's nation, the sites, the fort and the
 * terrain, and autodef turns it into units. A multiplier is in tenths of a unit per point of
 * defence. Slots 1 to 5 follow the first commander; slots 6 to 9 are the second group, which
 * starts at defence 20. A type of -1 means none.
 */
#include "battle/provdefence.h"

#include <initializer_list>

#include "battle/tempunits.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_hp.h"
#include "gamedata/monsters.h"

namespace {

bool validtype(int32_t t) { return t >= 0 && t <= MAXMNR; }
// Gives no flags for a number outside the table, so callers may test any type without checking it
// first.
uint64_t flagsof(int32_t t) { return validtype(t) ? mondata[t].flags : 0; }
bool seaprovince(int32_t lnr) { return (landgeo[lnr].terrain & TER_SEA) != 0; }

// Nation attribute n and site value n of the province; 0 when absent.
struct defsource {
  int32_t lnr, k;
  int32_t nat(int32_t n) const { return natattr(k, n); }
  int32_t site(int32_t n) const { return gf2(lnr, n, 0, 0, 0, 1); }
};

// v into *to when it counts.
void take(int32_t v, int32_t *to) {
  // 0 or less keeps what is there, so a default stands until something replaces it, and of several
  // calls on one field the last positive value wins.
  if (v > 0) *to = v;
}

void seafort(const defsource &s, pdtable *t) {
  // Copied without a check because pdunits comes here only when attribute 171 is positive.
  t->com1 = s.nat(171);
  take(s.nat(173), &t->unit[1]);
  const int32_t more[][2] = {{174, 2}, {181, 3}, {183, 4}};
  for (auto &m : more)
    if (s.nat(m[0]) > 0) {
      t->unit[m[1]] = s.nat(m[0]);
      t->mult[m[1]] = 20;
    }
  // Must follow the loop: these multipliers replace the 20 that a slot gets along with its type.
  take(s.nat(177), &t->mult[1]);
  take(s.nat(178), &t->mult[2]);
  take(s.nat(182), &t->mult[3]);
  take(s.nat(184), &t->mult[4]);
  take(s.nat(172), &t->com2);
  take(s.nat(175), &t->unit[6]);
  take(s.nat(179), &t->mult[6]);
  if (s.nat(176) > 0) {
    t->unit[7] = s.nat(176);
    t->mult[7] = 20;
  }
  take(s.nat(180), &t->mult[7]);
}

void landfort(const defsource &s, pdtable *t) {
  // A nation without its own commander keeps the default one and the default first unit set in
  // pdunits.
  if (s.nat(74) > 0) {
    t->com1 = s.nat(74);
    take(s.nat(76), &t->unit[1]);
  }
  take(s.nat(80), &t->mult[1]);
  // (multiplier attribute, type attribute, slot)
  const int32_t more[][3] = {{81, 77, 2}, {85, 84, 3}, {87, 86, 4}, {83, 79, 7}};
  // Here the multiplier decides whether a slot is used, and the type comes with it.
  for (auto &m : more)
    if (s.nat(m[0]) > 0) {
      t->mult[m[2]] = s.nat(m[0]);
      t->unit[m[2]] = s.nat(m[1]);
    }
  take(s.nat(75), &t->com2);
  take(s.nat(78), &t->unit[6]);
  take(s.nat(82), &t->mult[6]);
}

void nofort(const defsource &s, pdtable *t) {
  // Drops the defaults of pdunits: without a usable fort only sites and the nation supply types.
  t->com1 = t->unit[1] = t->unit[6] = t->com2 = -1;
  if (s.site(215) > 0) {
    t->unit[1] = s.site(215);
    t->mult[1] = 20;
  }
  if (s.site(218) > 0) {
    t->unit[2] = s.site(218);
    // Two local types share the rate: 20 for one alone, 10 each for both.
    t->mult[1] = t->mult[2] = 10;
  }
  for (int32_t i = 3; i <= 5; i++)  // 220, 222, 224
    if (s.site(214 + 2 * i) > 0) {
      t->unit[i] = s.site(214 + 2 * i);
      t->mult[i] = 10;
    }
  take(s.site(216), &t->mult[1]);
  for (int32_t i = 2; i <= 5; i++) take(s.site(215 + 2 * i), &t->mult[i]);  // 219..225
  if (s.nat(74) > 0) {
    t->com1 = s.nat(74);
    // A national commander who cannot live in a sea province is dropped, which lets the site's
    // commander from 217 take the place below.
    seaonlytype(s.lnr, &t->com1);
  }
  if (t->com1 == -1) take(s.site(217), &t->com1);
  // (type attribute, slot)
  const int32_t nats[][2] = {{76, 6}, {77, 7}, {84, 8}, {86, 9}};
  for (auto &n : nats) {
    if (s.nat(n[0]) <= 0) continue;
    t->unit[n[1]] = s.nat(n[0]);
    // The same sharing as above: slot 6 alone gets 20, and slot 7 brings both down to 10. Slot 6
    // must come first in the list for this.
    if (n[1] == 6) t->mult[6] = 20;
    else if (n[1] == 7) t->mult[6] = t->mult[7] = 10;
    else t->mult[n[1]] = 10;
    seaonlytype(s.lnr, &t->unit[n[1]]);
  }
  take(s.nat(80), &t->mult[6]);
  take(s.nat(81), &t->mult[7]);
  take(s.nat(85), &t->mult[8]);
  take(s.nat(87), &t->mult[9]);
  take(s.site(230), &t->com2);
  if (t->com2 == -1) take(s.site(217), &t->com2);
  t->poptypeflag = natattrpair(s.k, 270, land[s.lnr].poptype);
}

// Where the people are gone, a nation of the dead keeps only the undead and
// the inanimate.
void deadonly(pdtable *t) {
  auto keep = [](int32_t type) { return (flagsof(type) & (MF_UNDEAD | MF_INANIMATE)) != 0; };
  if (t->com1 >= 0 && !keep(t->com1)) t->com1 = -1;
  if (t->com2 >= 0 && !keep(t->com2)) t->com2 = -1;
  for (int32_t i = 1; i <= 9; i++)
    if (t->unit[i] >= 0 && !keep(t->unit[i])) {
      t->unit[i] = -1;
      t->mult[i] = 0;
    }
}

// Types with a water or a land form take it.
void forms(int32_t lnr, pdtable *t) {
  // take leaves a type without such a form as it is.
  int32_t attr = seaprovince(lnr) ? 246 : 245;
  int32_t *types[] = {&t->com1, &t->com2, &t->unit[1], &t->unit[2], &t->unit[3], &t->unit[4], &t->unit[6], &t->unit[7]};
  for (int32_t *p : types)
    if (validtype(*p)) take(getmonfx(*p, attr), p);
}

// Types come from mod and map data: one outside the monster table raises
// nothing.
void checktypes(pdtable *t) {
  int32_t *types[] = {&t->com1, &t->com2, &t->xcomA, &t->xunitA, &t->xcomB, &t->xunitB};
  auto check = [](int32_t *p) {
    if (*p >= 0 && !validtype(*p)) {
      dbgprintf("pdunits: no monster type %d, none raised\n", *p);
      *p = -1;
    }
  };
  for (int32_t *p : types) check(p);
  for (int32_t i = 1; i <= 9; i++) check(&t->unit[i]);
}

}  // namespace

void seaonlytype(int32_t lnr, int32_t *type) {
  // Does nothing on land. In a sea province a type must be aquatic or amphibian in some degree,
  // and one outside the table has no flags and becomes -1.
  if (lnr < 0 || lnr >= MAXLANDS || !seaprovince(lnr) || *type < 0) return;
  if (!(flagsof(*type) & (MF_AQUATIC | MF_AMPHIBIAN | MF_POORAMPHIBIAN))) *type = -1;
}

void pdunits(int32_t lnr, pdtable *t) {
  *t = {};
  t->com1 = 34;
  t->unit[1] = 30;
  t->mult[1] = 20;
  for (int32_t i = 2; i <= 9; i++) t->unit[i] = -1;
  t->com2 = -1;
  t->mult[6] = 20;
  t->xcomA = t->xunitA = t->xcomB = t->xunitB = -1;
  // A province out of range gets the plain defaults.
  if (lnr < 0 || lnr >= MAXLANDS) return;
  const defsource s{lnr, land[lnr].owner};
  bool fort = land[lnr].fort > 0, sea = seaprovince(lnr);
  // A fort at sea whose nation has no attribute 171 is handled like a province without one.
  if (fort && sea && s.nat(171) > 0) seafort(s, t);
  else if (fort && !sea) landfort(s, t);
  else nofort(s, t);
  checktypes(t);
  if (land[lnr].population <= 1 && s.nat(290) > 0) deadonly(t);
  forms(lnr, t);
  // The extra groups are added after deadonly and forms, so neither changes them.
  if (findench(51, -1, s.k) >= 0) {
    t->xcomA = t->xunitA = 532;
    t->xmultA = 10;
  }
  if (findench(53, -1, s.k) >= 0) {
    t->xcomB = 2320;
    t->xunitB = 297;
    t->xmultB = 20;
  }
  // Checked a second time because forms may have put in new type numbers and the extra groups have
  // just been added.
  checktypes(t);
}

namespace {

// A commander raised for the province: a temporary unit there, unhurt.
int32_t defcom(int32_t mnr, int32_t k, int32_t lnr) {
  int32_t c = ntc(mnr, -1, -1, k);
  if (c < 0) return c;
  int32_t u = com[c].unr;
  unit[u].tmp = 1;
  setunitlnr(u, lnr);
  setunithp(u, getmaxhp(u));
  return c;
}

// An extra group with its own leader, or under the first group's leader.
void extragroup(int32_t com, int32_t type, int32_t mult, int32_t d, int32_t k, int32_t first) {
  if (mult < 1 || type < 0) return;
  int32_t c = ntc(com, -1, -1, k);
  // If the group's own leader cannot be made, the first commander leads it. With multiplier 10,
  // defence 15 brings 15 units.
  nt2c(c >= 0 ? c : first, type, mult * d / 10);
}

// The sea beasts of one global enchantment; each count is drawn right before
// its squad is made.
void seabeasts(int32_t lnr, int32_t k) {
  int32_t c = defcom(564, k, lnr);
  nt2c(c, 565, dn(4) - 1);
  nt2c(c, 642, dn(6) - 1);
  nt2c(c, 816, dn(6) - 1);
  if (random(100) < 25) nt2c(c, 564, dn(6) - 1);
  if (landgeo[lnr].terrain & TER_DEEPSEA) {
    nt2c(c, 438, dn(8) - 1);
    if (random(100) < 25) nt2c(c, 1664, 1);
  } else {
    for (int32_t t : {1062, 1063, 1064}) nt2c(c, t, dn(6) - 1);
    if (random(100) < 25) nt2c(c, 1234, 1);
  }
}

}  // namespace

// Takes defence value and owner from lnr, where the first commander is placed, but the table from
// source when one is given. The variable c carries the first commander on to the second group.
void autodef(int32_t lnr, int32_t source) {
  quitif(lnr < 0 || lnr >= MAXLANDS, "cad");
  // Read as a signed byte: one with its top bit set turns negative, and then no group is raised.
  int32_t d = (int8_t)land[lnr].defence, k = land[lnr].owner;
  dbgprintf2("Creating auto defence for lnr%d p%d def%d\n", lnr, k, d);
  pdtable t;
  pdunits(source >= 0 ? source : lnr, &t);
  dbgprintf("autodef u1 %d, m1 %d, u1c %d, m1c %d\n", t.unit[1], t.mult[1], t.unit[3], t.mult[3]);
  int32_t c = -1;
  if (d > 0 && t.com1 >= 0) {
    c = defcom(t.com1, k, lnr);
    if (c >= 0) {
      // With multiplier 20 and defence 15 this makes 20 * 15 / 10 = 30 units.
      nt2c(c, t.unit[1], t.mult[1] * d / 10);
      for (int32_t i = 2; i <= 5; i++)
        if (t.mult[i] > 0 && t.unit[i] >= 0) nt2c(c, t.unit[i], t.mult[i] * d / 10);
    }
    extragroup(t.xcomA, t.xunitA, t.xmultA, d, k, c);
    extragroup(t.xcomB, t.xunitB, t.xmultB, d, k, c);
  }
  if (d >= 20) {
    // Without a second commander type the first commander leads this group too; if neither exists
    // it is not raised.
    if (t.com2 >= 0) c = ntc(t.com2, -1, -1, k);
    if (c >= 0 && t.unit[6] >= 0) {
      // Counts from the 20th point: defence 25 with multiplier 20 gives 6 * 20 / 10 = 12.
      nt2c(c, t.unit[6], (d - 19) * t.mult[6] / 10);
      for (int32_t i = 7; i <= 9; i++)
        if (t.mult[i] > 0 && t.unit[i] >= 0) nt2c(c, t.unit[i], (d - 19) * t.mult[i] / 10);
    }
  }
  if (d > 0 && seaprovince(lnr) && findench(52, -1, k) >= 0) seabeasts(lnr, k);
}

/*
 * Builds the text that explains one statistic of a unit: the basic value of its type, the
 * modifiers in force now and the current value. dslines is the way in: it gathers the unit, its
 * type, province and commander data into one dsunit, which modifiers and currentlines then read
 * while they switch on the statistic's index. The modifier lines work out their amounts here from
 * flags, scales and hero levels, while the current values come straight from the rules functions.
 * Nothing compares the two, so a change to a rule's arithmetic has to be repeated in the matching
 * line here.
 */
#include "info/unitdetails.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_actionpoints.h"
#include "game/rules_ages.h"
#include "game/rules_alliance.h"
#include "game/rules_combat.h"
#include "game/rules_costs.h"
#include "game/rules_darkness.h"
#include "game/rules_hp.h"
#include "game/rules_leadership.h"
#include "game/rules_links.h"
#include "game/rules_mapmove.h"
#include "game/rules_morale.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_protection.h"
#include "game/rules_size.h"
#include "game/rules_squads.h"
#include "game/rules_statterms.h"
#include "game/rules_unitstats.h"
#include "game/rules_weapons.h"
#include "gamedata/monsters.h"

namespace unitdetails_file {
namespace {

// Indexed by the DS_ constants, so the order must follow that enum; BASIC in dslines has the same
// order.
const char *const TITLES[DSSTATS] = {"Hit Points", "Action Points",   "Strength",  "Attack Skill",
                                     "Magic Resistance", "Protection", "Encumbrance", "Fatigue",
                                     "Precision", "Defence Skill",      "Morale",    "Leadership"};

enum { BO_HOLD = 3, BO_GUARD = 5, BO_ROUT = 10 };
enum { AB_REINVIGORATION = 117, AB_BEASTMASTER = 369, AB_SLAVE = 380, AB_TASKMASTER = 379 };
enum {
  H_MIGHT = 1, H_ATTACK = 2, H_DEFENCE = 3, H_WARDING = 4, H_VALOR = 5, H_PROTECTION = 6, H_VITALITY = 7,
  H_SPEED = 8, H_PRECISION = 9, H_TOUGHNESS = 11, H_FIGHTER = 12, H_WARDING2 = 104, H_HEROIC = 105,
};
constexpr uint64_t BEN_BERSERK = 0x100, BEN_QUICK = 0x40000, BEN_MAGICRES = 0x4000000, BEN_PRECISE = 0x4,
                   BEN_DIVINE = 0x8000;
constexpr uint64_t BEN2_HELLPOWER = 0x20000, BEN2_WATERSHIELD = 0x20, BEN2_UNHOLY = 0x2000000;
constexpr uint64_t AFF_STARVING = 0x4, AFF_SLIMED = 0x8000000, AFF_FROZEN = 0x10000000;
// Passed to getprot as weapon flags to get the protection against such an attack. It is the same
// bit as LO_NOTMAGIC in weapontexts.cpp.
constexpr uint32_t MUNDANE = 0x200000;  // the weapon flag of attacks without magic

// One unit as the lines see it.
struct dsunit {
  // cnr is negative for a unit without a commander record and p is -1 when the unit stands in no
  // valid province. Both serve as array indexes or arguments below, so each use needs its check
  // first.
  int32_t unr, cnr, mnr, p;
  const unitrec *u;
  const monrow *m;
  bool orvholder, prophet, berserk, sea, sacred;
  // Both stay 0 without a commander record. The H_ values start at 1, so no heroic line can match
  // such a unit.
  int32_t heroab, h;
};

// The owner's god path level for a sacred unit, or 0 when the unit is not sacred or the level is
// below 4. Callers use the result both as the test and as the amount, and can rely on at least 4
// when it is not zero.
int32_t bless(const dsunit &d, int32_t path) {
  const int32_t g = d.sacred ? godpath(d.u->owner, path) : 0;
  return g >= 4 ? g : 0;
}
// Counts the experience thresholds reached: 120 xp passes 15, 50 and 100 and gives 3, and 400 or
// more gives the maximum of 5.
int32_t stars(int32_t xp) { return (xp >= 15) + (xp >= 50) + (xp >= 100) + (xp >= 200) + (xp >= 400); }
int32_t fx(const dsunit &d, int32_t attr) { return getunitfx(d.unr, attr, 1); }
bool blindbynature(const dsunit &d) { return !notblind(d.unr); }
// The first test must come first, because p indexes landgeo in the second. A quagmire enchantment
// on the province counts like swamp terrain, and the survival flag exempts the type from both.
bool swamp(const dsunit &d) {
  if (d.p < 0 || d.sea || (d.m->flags & MF_SWAMPSURVIVAL)) return false;
  return (landgeo[d.p].terrain & TER_SWAMP) || findench(EN_QUAGMIRE, d.p, -1) >= 0;
}
// True when the type is neither amphibian nor aquatic. It says nothing of where the unit is, so
// callers test for sea themselves.
bool lubber(const dsunit &d) { return !(d.m->flags & (MF_AMPHIBIAN | MF_AQUATIC)); }

// The common end of mod and note. The text is formatted here first and then handed on through
// "%s", so that a percent sign in the result is not read as a format again. Text longer than
// INFOTEXTLEN is cut. The returned line lets a caller set its colour, font or help.
infoline *vline(infolines &l, bool tidy, bool counts, int32_t value, const char *fmt, va_list ap) {
  char text[INFOTEXTLEN];
  vsnprintf(text, sizeof text, fmt, ap);
  infoline *p = tidy ? addlinex(l, "%s", text) : addline(l, "%s", text);
  p->counts = counts;
  p->value = value;
  return p;
}

// A modifier that adds value to the statistic.
__attribute__((format(printf, 4, 5))) void mod(infolines &l, bool tidy, int32_t value, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // The value is given apart from the text because the text is only for reading; a caller must
  // pass the same amount in both, with the sign in the value.
  vline(l, tidy, true, value, fmt, ap);
  va_end(ap);
}
// A line that explains without adding.
__attribute__((format(printf, 3, 4))) infoline *note(infolines &l, bool tidy, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  infoline *p = vline(l, tidy, false, 0, fmt, ap);
  va_end(ap);
  return p;
}

// Strength has its own steps, +1 from 100 xp and +2 from 400, while attack, precision, defence and
// morale gain one per star. With 250 xp strength shows +1 and attack +4. Other statistics get no
// line.
void experience(infolines &l, const dsunit &d, int32_t index) {
  const int32_t xp = d.u->xp;
  if (index == DS_STR) {
    if (xp >= 400)
      mod(l, false, 2, "Experience bonus: +2");
    else if (xp >= 100)
      mod(l, false, 1, "Experience bonus: +1");
  } else if ((index == DS_ATT || index == DS_PREC || index == DS_DEF || index == DS_MORALE) && xp >= 15) {
    mod(l, false, stars(xp), "Experience bonus: +%d", stars(xp));
  }
}

// The powers that depend on the province, shared by strength, attack, defence and action points.
// Without a province there is nothing to look up.
void provincegroup(infolines &l, const dsunit &d) {
  if (d.p < 0) return;
  int32_t v;
  if ((v = fx(d, AB_STORMPOWER)) > 0 && isstorm(d.p)) mod(l, false, v, "Storm: +%d", v);
  // Cold and fire power are opposites on one scale, so their difference is multiplied by the
  // signed cold scale. A fire power of 2 at scale -3 gives v = -2 and -3 * -2 = +6, shown as Heat;
  // the same unit at scale 2 gets -4, shown as Cold.
  v = fx(d, AB_COLDPOWER) - fx(d, AB_FIREPOWER);
  const int32_t c = getlandscale(d.p, SC_COLD);
  if (v != 0 && c > 0) mod(l, true, c * v, "Cold: +%d", c * v);
  if (v != 0 && c < 0) mod(l, true, c * v, "Heat: +%d", c * v);
  const int32_t u = unrestscale(d.p);
  if ((v = fx(d, AB_CHAOSPOWER)) != 0 && u != 0) mod(l, true, u * v, "Chaos Power: +%d", u * v);
  const int32_t dr = getlandscale(d.p, SC_DRAIN);
  // The drain scale is negative where magic is strong, hence the sign change: scale -2 with a
  // power of 1 gives +2.
  if ((v = fx(d, AB_MAGICPOWER)) != 0 && dr != 0) mod(l, true, -(dr * v), "Magic Power: +%d", -(dr * v));
  if ((v = fx(d, AB_DARKPOWER)) != 0) {
    // The two lines are independent, so when both conditions hold they both appear and cancel out.
    if (landdarkness(d.p)) mod(l, false, v, "Darkness: +%d", v);
    if (findench(EN_DARKLIGHT, d.p, -1) >= 0) mod(l, false, -v, "Solar Brilliance: -%d", v);
  }
}

// The level is printed without a sign because the format already holds one; sign only sets the
// direction of the counted value. Encumbrance passes 1, since age raises it, and the others pass
// -1.
void oldagelines(infolines &l, int32_t level, const char *fmt, int32_t sign) {
  if (level > 0) mod(l, false, sign * level, fmt, level);
}

// A unit that notblind reports as blind by nature loses nothing from the affliction, so it gets an
// explaining note instead of a counted -9.
void blindline(infolines &l, const dsunit &d) {
  if (!(d.u->aff & AFF_BLIND)) return;
  if (blindbynature(d))
    note(l, false, "Blind: no effect");
  else
    mod(l, false, -9, "Blind: -9");
}

void darknessline(infolines &l, const dsunit &d) {
  // darkpenalty gives the loss as a positive number, so it is negated for the counted value.
  const int32_t dp = darkpenalty(d.unr);
  if (dp != 0) mod(l, false, -dp, "Darkness: -%d", dp);
}

void hitpoints(infolines &l, const dsunit &d) {
  const int32_t basic = d.m->hp;
  if (d.orvholder && d.p >= 0) {
    // f is 1 on friendly and -1 on hostile ground. Each orvane level is worth a fifth of the basic
    // hit points, but the penalty stops at level 4: with 10 basic hit points and level 5 the bonus
    // is 10 and the penalty 8. Multiplying before dividing keeps the fraction until the end.
    const int32_t f = friendlyorv(d.u->owner, d.p), o = land[d.p].orvane;
    if (f == 1) mod(l, false, o * basic * 2 / 10, "Orvane Bonus: +%d", o * basic * 2 / 10);
    if (f == -1) mod(l, false, -(std::min(o, 4) * basic * 2 / 10), "Orvane Penalty: -%d", std::min(o, 4) * basic * 2 / 10);
  }
  // The heroic level works as a share of the basic value: 30 hit points at level 100 gain 30 * 100
  // / 200 = 15, or 12 through toughness.
  if (d.heroab == H_VITALITY) mod(l, false, basic * d.h / 200, "Heroic Ability: +%d", basic * d.h / 200);
  if (d.heroab == H_TOUGHNESS) mod(l, false, basic * d.h / 250, "Heroic Ability: +%d", basic * d.h / 250);
  if (bless(d, 6)) {
    // The lowest path level that blesses, 4, adds 3 on top of whatever BE_HP gives the owner.
    const int32_t v = getbes(d.u->owner, BE_HP) + bless(d, 6) - 1;
    mod(l, false, v, "Blessed: +%d", v);
  }
  // A fifth of the basic value but at least 2: a type with 8 hit points loses 2, not 8 / 5 = 1.
  if (d.u->aff & AFF_NEVERHEAL) mod(l, false, -std::max(basic / 5, 2), "Never Healing Wound: -%d", std::max(basic / 5, 2));
}

void magicresistance(infolines &l, const dsunit &d) {
  if (d.orvholder && d.p >= 0) {
    const int32_t f = friendlyorv(d.u->owner, d.p), o = land[d.p].orvane;
    // Half the orvane level, rounded down, so level 1 would be worth 0 and is left out.
    if (f == 1 && o > 1)
      mod(l, false, o / 2, "Orvane Bonus: +%d", o / 2);
    else if (f == -1 && o > 1)
      mod(l, false, -(o / 2), "Orvane Penalty: -%d", o / 2);
  }
  if (d.p >= 0) {
    const int32_t dr = getlandscale(d.p, SC_DRAIN);
    // Integer division drops the fraction towards zero: a scale of -3 gives -1, and -1 or 1 would
    // give 0, which is why they have no line. On the magic side the value is already negative, so
    // only the printed number is negated.
    if (dr < -1) mod(l, false, dr / 2, "Magic Scale: -%d", -(dr / 2));
    if (dr > 1) mod(l, false, dr / 2, "Drain Scale: +%d", dr / 2);
  }
  if (d.heroab == H_WARDING) mod(l, false, d.h / 50, "Heroic Ability: +%d", d.h / 50);
  if (d.heroab == H_HEROIC) mod(l, false, d.h / 50, "Heroic Ability: +%d", d.h / 50);
  if (d.heroab == H_WARDING2) mod(l, false, d.h / 100, "Heroic Ability: +%d", d.h / 100);
  // Levels 4 and 5 give 1, 6 and 7 give 2; the minimum of 4 in bless keeps the result above zero.
  if (bless(d, 4)) mod(l, false, (bless(d, 4) - 2) / 2, "Blessed: +%d", (bless(d, 4) - 2) / 2);
  if (d.u->ben2 & BEN2_HELLPOWER) mod(l, false, 2, "Hell Power: +2");
  // The attribute bonus and the spell's 4 are added first and share one line, so a negative
  // attribute can hide the line by using up the spell's bonus.
  const int32_t mb = fx(d, AB_MR) + ((d.u->ben & BEN_MAGICRES) ? 4 : 0);
  if (mb > 0) mod(l, false, mb, "Magic Bonus: +%d", mb);
  // The two afflictions share a label and do not add up; the heavier one wins.
  if (d.u->aff & AFF_FEEBLEMINDED)
    mod(l, false, -5, "Feeble Minded: -5");
  else if (d.u->aff & AFF_DEMENTIA)
    mod(l, false, -2, "Feeble Minded: -2");
}

void strength(infolines &l, const dsunit &d) {
  if (d.orvholder && d.p >= 0) {
    const int32_t f = friendlyorv(d.u->owner, d.p), o = land[d.p].orvane;
    if (f == 1) mod(l, false, o, "Orvane Bonus: +%d", o);
    if (f == -1) mod(l, false, -o, "Orvane Penalty: -%d", o);
  }
  // Being berserk gives at least 1, even to a unit whose berserk attribute is 0. Attack, defence
  // and protection use the same minimum.
  if (d.berserk) mod(l, false, std::max(fx(d, AB_BERSERK), 1), "Berserk: +%d", std::max(fx(d, AB_BERSERK), 1));
  if (d.u->ben2 & BEN2_HELLPOWER) mod(l, false, 4, "Hell Power: +4");
  oldagelines(l, oldage(d.unr), "Old Age: -%d", -1);
  provincegroup(l, d);
  if (d.heroab == H_MIGHT) mod(l, false, d.h / 40, "Heroic Ability: +%d", d.h / 40);
  if (d.heroab == H_TOUGHNESS) mod(l, false, d.h / 60, "Heroic Ability: +%d", d.h / 60);
  if (bless(d, 7)) mod(l, false, bless(d, 7) / 2, "Blessed: +%d", bless(d, 7) / 2);
  const int32_t mb = fx(d, AB_STR);
  if (mb != 0) mod(l, false, mb, "Magic bonus: +%d", mb);
  if (d.u->aff & AFF_WEAKENED) mod(l, false, -4, "Weakened: -4");
  // The loss is one point for each arm; the two lines below differ only in their wording.
  const int32_t arms = getownfx(d.unr, AB_LOSTARMS);
  if (arms == 1) mod(l, false, -1, "Lost one arm: -1");
  if (arms >= 2) mod(l, false, -arms, "Lost %d arms: -%d", arms, arms);
}

// Shared by attack, defence and precision. A positive penalty is charged once, however many eyes
// are gone, and the cases that say "-all" are notes because no fixed amount describes them.
void losteyes(infolines &l, const dsunit &d, int32_t penalty, bool attack) {
  const int32_t n = getownfx(d.unr, AB_LOSTEYES);
  if (n <= 0) return;
  // The attribute counts eyes relative to the usual two: -1 means a single eye, 0 two and 2 four.
  // Hence eyes + 2 below is the full number, and a unit with attribute 2 that lost 4 eyes gets
  // "Lost all 4 eyes".
  const int32_t eyes = fx(d, AB_EYES);
  if (blindbynature(d)) {
    note(l, true, "Lost %d eyes: no effect", n);
  } else if (eyes == -1) {
    note(l, !attack, attack ? "Lost his only eye: -all" : "Lost the only eye: -all");
  } else if (attack && n >= eyes + 2) {
    note(l, false, "Lost all %d eyes: -all", eyes + 2);
  } else if (n == 1) {
    mod(l, !attack, -penalty, "Lost an eye: -%d", penalty);
  } else {
    mod(l, !attack, -penalty, "Lost %d eyes: -%d", n, penalty);
  }
}

// The lines Attack Skill and Defence Skill share.
void fightlines(infolines &l, const dsunit &d, bool attack) {
  const unitrec &u = *d.u;
  if (d.prophet) mod(l, false, 2, "Prophet Bonus: +2");
  // Only attack gains here; defence subtracts the same amount in its own function.
  if (attack && d.berserk)
    mod(l, false, std::max(fx(d, AB_BERSERK), 1), "Berserk: +%d", std::max(fx(d, AB_BERSERK), 1));
  if (u.ben2 & BEN2_HELLPOWER) mod(l, false, 4, "Hell Power: +4");
  oldagelines(l, oldage(d.unr), "Old Age: -%d", -1);
  provincegroup(l, d);
  if (d.heroab == H_FIGHTER) mod(l, false, d.h / 100, "Heroic Ability: +%d", d.h / 100);
  if (u.ben & BEN_QUICK) mod(l, false, 3, "Quickness: +3");
  // A halving cannot be written as a fixed addend, so it is a note and stays out of the counted
  // values.
  if (u.aff & AFF_SLIMED) note(l, false, "Slimed: -half");
  if (u.aff & AFF_FROZEN) mod(l, false, -3, "Frozen: -3");
  // Crippled replaces limp instead of adding to it, so a unit with both loses 4, not 5.
  if (u.aff & AFF_CRIPPLED)
    mod(l, false, -4, "Crippled: -4");
  else if (u.aff & AFF_LIMP)
    mod(l, false, -1, "Limp: -1");
  // Berserk units and immobile types are exempt from this penalty, whatever their order.
  if ((u.order == BO_GUARD || u.order == BO_HOLD) && !d.berserk && !(d.m->flags & MF_IMMOBILE))
    mod(l, false, -4, "Routing: -4");
  losteyes(l, d, 2, true);
  // Terrain penalties need a province. swamp already returns false at sea, so the two lines never
  // appear together.
  if (d.p >= 0) {
    if (d.sea && lubber(d)) mod(l, false, -3, "Underwater penalty: -3");
    if (swamp(d)) mod(l, false, -1, "Swamp penalty: -1");
  }
  // The darkness line below holds what this one explains.
  if (d.p >= 0 && landdarkness(d.p) == 0 && findench(EN_DARKNESS, -1, -1) >= 0 && getdarkvision(d.unr) <= 0)
    note(l, false, "Slightly Dark: -1");
}

void attack(infolines &l, const dsunit &d) {
  fightlines(l, d, true);
  if (d.heroab == H_ATTACK) mod(l, false, d.h / 50, "Heroic Ability: +%d", d.h / 50);
  if (d.heroab == H_HEROIC) mod(l, false, d.h / 100, "Heroic Ability: +%d", d.h / 100);
  if (bless(d, 0)) mod(l, false, bless(d, 0) / 2, "Blessed: +%d", bless(d, 0) / 2);
  if (d.u->ben2 & BEN2_UNHOLY) mod(l, false, 4, "Unholy Power: +4");
  // A note and not a bonus, because the ability only offsets the penalty for fighting with two
  // weapons.
  const int32_t amb = fx(d, AB_AMBIDEXTROUS);
  if (amb != 0) note(l, false, "Ambidextrous: %d (reduces 2-weapon penalty)", amb);
  darknessline(l, d);
  blindline(l, d);
}

void defence(infolines &l, const dsunit &d) {
  fightlines(l, d, false);
  if (d.m->flags & MF_MOUNTED) mod(l, false, 3, "Mounted: +3");
  if (d.heroab == H_DEFENCE) mod(l, false, d.h / 50, "Heroic Ability: +%d", d.h / 50);
  if (bless(d, 2)) mod(l, false, bless(d, 2) / 2, "Blessed: +%d", bless(d, 2) / 2);
  if (d.berserk) mod(l, false, -std::max(fx(d, AB_BERSERK), 1), "Berserk: -%d", std::max(fx(d, AB_BERSERK), 1));
  if ((d.u->ben2 & BEN2_WATERSHIELD) && d.sea) mod(l, false, 5, "Water Shield: +5");
  // Only the sign of the size difference matters: any shrinking gives +1 and any enlarging -1.
  const int32_t sd = getsizediff(d.unr);
  if (sd < 0) mod(l, false, 1, "Shrinked: +1");
  if (sd > 0) mod(l, false, -1, "Enlarged: -1");
  darknessline(l, d);
  // The differences lead from getdef mode 3 over 0 and 1 to mode 2, the value currentlines shows.
  // With d3 = 10, d0 = 8, d1 = 12 and d2 = 13 the lines read armor -2, parry +4 and weapons +1,
  // together the 3 points between d3 and d2. Changing one pair without the others breaks that sum.
  const int32_t d0 = getdef(d.unr, 0), d1 = getdef(d.unr, 1), d2 = getdef(d.unr, 2), d3 = getdef(d.unr, 3);
  if (d2 != d1) mod(l, true, d2 - d1, "Weapon Defence Modifiers: +%d", d2 - d1);
  if (d0 != d3) mod(l, true, d0 - d3, "Armor+Shield Defence Modifiers: +%d", d0 - d3);
  if (d1 != d0) mod(l, false, d1 - d0, "Shield Parry: +%d", d1 - d0);
  blindline(l, d);
}

void precision(infolines &l, const dsunit &d) {
  if (d.prophet) mod(l, false, 2, "Prophet Bonus: +2");
  if (d.u->ben2 & BEN2_HELLPOWER) mod(l, false, 4, "Hell Power: +4");
  // Age weighs half as much here as on strength or the fighting skills; a level of 1 is rounded
  // down to 0 and gives no line.
  oldagelines(l, oldage(d.unr) / 2, "Old Age: -%d", -1);
  if (d.heroab == H_PRECISION) mod(l, false, d.h / 50, "Heroic Ability: +%d", d.h / 50);
  if (d.heroab == H_WARDING2) mod(l, false, d.h / 75, "Heroic Ability: +%d", d.h / 75);
  const int32_t mb = fx(d, AB_PREC) + ((d.u->ben & BEN_PRECISE) ? 5 : 0);
  if (mb > 0) mod(l, false, mb, "Magic Bonus: +%d", mb);
  // An eye costs 3 here against 2 in the fighting skills.
  losteyes(l, d, 3, false);
  darknessline(l, d);
  blindline(l, d);
}

void actionpoints(infolines &l, const dsunit &d) {
  if (d.u->ben2 & BEN2_HELLPOWER) mod(l, false, 4, "Hell Power: +4");
  provincegroup(l, d);
  // A percentage of the total, half the heroic level, so it is a note and not a counted value.
  if (d.heroab == H_SPEED) note(l, false, "Heroic Ability: +%d percent", d.h / 2);
  if (d.u->aff & AFF_SLIMED) note(l, false, "Slimed: -half");
  if (d.u->ben2 & BEN2_UNHOLY) mod(l, false, 4, "Unholy Power: +4");
  if (d.u->aff & AFF_FROZEN) note(l, false, "Frozen: -half");
}

void protection(infolines &l, const dsunit &d) {
  if (d.berserk) mod(l, false, std::max(fx(d, AB_BERSERK), 1), "Berserk: +%d", std::max(fx(d, AB_BERSERK), 1));
  if (d.u->ben2 & BEN2_HELLPOWER) mod(l, false, 4, "Hell Power: +4");
  // getpath takes the commander number, so units without a commander record skip both lines. The
  // Earth Magic line gives one point for each level of path 3.
  if (d.cnr >= 0) {
    const int32_t e = getpath(d.cnr, 3);
    if (e > 0) mod(l, false, e, "Earth Magic: +%d", e);
    if (d.heroab == H_PROTECTION) mod(l, false, d.h / 33, "Heroic Ability: +%d", d.h / 33);
  }
}

void encumbrance(infolines &l, const dsunit &d) {
  // Age is a drawback here too, but higher encumbrance is worse, so the sign is positive.
  oldagelines(l, oldage(d.unr), "Old Age: +%d", 1);
  const int32_t basic = d.m->enc;
  if (d.p >= 0) {
    const int32_t c = getlandscale(d.p, SC_COLD);
    // One row for each end of the cold scale, with the resistance that helps against it. Without
    // resistance the climate costs 2, with 1 to 4 points of it 1, and from 5 on nothing. Types
    // with a basic encumbrance of 0 are spared.
    const struct {
      int32_t scale, ability;
      const char *two, *one;
    } climates[] = {{3, AB_COLDRES, "Severe Cold: +2", "Severe Cold: +1"},
                    {-3, AB_FIRERES, "Severe Heat: +2", "Severe Heat: +1"}};
    for (const auto &cl : climates) {
      // Only the exact ends of the scale, 3 and -3, count as severe; a scale of 2 adds nothing.
      if (c != cl.scale) continue;
      const int32_t res = fx(d, cl.ability);
      if (res <= 0 && basic > 0)
        mod(l, false, 2, "%s", cl.two);
      else if (res < 5 && basic >= 1)
        mod(l, false, 1, "%s", cl.one);
    }
    // Applies from a neutral scale on: 0 gives +1, 1 gives +4 and 3 gives +10. It comes on top of
    // a Severe Cold line.
    if (c >= 0 && (d.m->flags & MF_COLDBLOOD)) mod(l, false, 3 * c + 1, "Cold Blooded in cold climate: +%d", 3 * c + 1);
  }
  if (d.heroab == H_TOUGHNESS) mod(l, false, 3, "Heroic Ability: +3");
  if (d.p >= 0) {
    if (swamp(d)) mod(l, false, 2, "Swamp penalty: +2");
    // The sea works both ways: land types tire faster by 1, while amphibian and aquatic types get
    // 1 off.
    if (d.sea) {
      if (lubber(d))
        mod(l, false, 1, "Underwater: +1");
      else
        mod(l, false, -1, "Underwater: -1");
    }
  }
}

void morale(infolines &l, const dsunit &d) {
  const unitrec &u = *d.u;
  if (d.p >= 0) {
    const int32_t f = friendlyorv(u.owner, d.p);
    if (f == 1) mod(l, false, 1, "Friendly Orvane: +1");
    if (f == -1) mod(l, false, -1, "Hostile Orvane: -1");
  }
  if (u.ben2 & BEN2_HELLPOWER) mod(l, false, 4, "Hell Power: +4");
  // snr is negative for a unit outside any squad, and both the squad morale and the leader below
  // are looked up by it.
  if (u.snr >= 0) {
    const int32_t sm = getmorale(u.snr);
    if (sm != 0) mod(l, true, sm, "Squad morale bonus: +%d", sm);
  }
  // The test for a home above 0 keeps a unit without one, or with home 0, from earning the bonus
  // while it stands in province 0.
  if (u.home > 0 && u.home == d.p) mod(l, false, 1, "Home Province: +1");
  if (d.heroab == H_VALOR) mod(l, false, d.h / 25, "Heroic Ability: +%d", d.h / 25);
  if (d.heroab == H_HEROIC) mod(l, false, d.h / 25, "Heroic Ability: +%d", d.h / 25);
  if (u.ben & BEN_DIVINE) mod(l, false, 1, "Divine spell: +1");
  if (d.sacred) mod(l, false, 1, "Blessed: +1");
  if (u.snr >= 0) {
    // A squad can be without a leader. The attribute is read from the leader, but the bonus goes
    // only to animals or slaves, so each is tested on the unit before v is assigned.
    const int32_t leader = findsquadcom2(u.snr);
    if (leader >= 0) {
      int32_t v;
      if ((d.m->flags & MF_ANIMAL) && (v = getitemfx(leader, AB_BEASTMASTER, 1)) != 0)
        mod(l, true, v, "Led by Beastmaster: +%d", v);
      if (fx(d, AB_SLAVE) > 0 && (v = getitemfx(leader, AB_TASKMASTER, 1)) != 0)
        mod(l, true, v, "Led by Taskmaster: +%d", v);
    }
  }
  if (u.aff & AFF_FRIGHT) mod(l, false, -5, "Battle Fright: -5");
  if (u.aff & AFF_STARVING) mod(l, false, -4, "Starving: -4");
  // The last line of the list, coloured red; it reports the state and changes no total.
  if (u.order == BO_GUARD || u.order == BO_ROUT) {
    infoline *r = note(l, false, "Routing");
    r->r = 1, r->g = 0.2f, r->b = 0.2f;
  }
}

void leadership(infolines &l, const dsunit &d) {
  if (d.cnr < 0) return;
  int32_t undead = 0, magic = 0;
  // One call gives all three limits: the normal one as its result and the other two through the
  // pointers.
  const int32_t normal = maxcomunits(d.cnr, &undead, &magic);
  note(l, false, "Leadership Limits");
  note(l, false, "Normal Units: %d", normal);
  note(l, false, "Undead/Demons: %d", undead);
  note(l, false, "Magic Beings: %d", magic);
  if (normal > 0) note(l, true, "Squad morale bonus: +%d for up to %d squads", commorbonus(d.cnr), iss(d.cnr));
}

void modifiers(infolines &l, const dsunit &d, int32_t index) {
  // A unit whose morale reaches 30 or more gets no modifier lines at all; the current value is
  // still shown by currentlines.
  if (index == DS_MORALE && getmaxmorale(d.unr) >= 30) return;
  experience(l, d, index);
  // Fatigue has no modifiers of its own, only this note. The experience call before it is
  // harmless, as it ignores this index.
  if (index == DS_FATIGUE) {
    const int32_t r = fx(d, AB_REINVIGORATION);
    if (r > 0) note(l, false, "Extra Reinvigoration: %d", r);
    return;
  }
  switch (index) {
    case DS_HP: hitpoints(l, d); break;
    case DS_AP: actionpoints(l, d); break;
    case DS_STR: strength(l, d); break;
    case DS_ATT: attack(l, d); break;
    case DS_MR: magicresistance(l, d); break;
    case DS_PROT: protection(l, d); break;
    case DS_ENC: encumbrance(l, d); break;
    case DS_PREC: precision(l, d); break;
    case DS_DEF: defence(l, d); break;
    case DS_MORALE: morale(l, d); break;
    case DS_LEADERSHIP: leadership(l, d); break;
    default: break;
  }
}

void currentlines(infolines &l, const dsunit &d, int32_t index) {
  const int32_t unr = d.unr;
  switch (index) {
    case DS_HP: {
      const int32_t und = getundying(unr);
      // The undying points are included in the stored hit points and taken off for display, so 3
      // stored with 5 undying reads -2 while the unit still fights.
      note(l, false, "Current Hit Points: %d", d.u->hp - und);
      if (und != 0)
        sethelp(note(l, false, "Undying: %d", und),
                "Undying enables the unit to continue fighting on negative hit points. When the battle is over any "
                "undying troops on negative hit points will die for real.");
      note(l, false, "Size: %d", getsize(unr));
      break;
    }
    case DS_AP:
      note(l, false, "Current Action Points: %d", getmaxap(unr, 1));
      note(l, false, "Map Movement Speed: %d", getmapmove(unr));
      if (d.cnr >= 0) note(l, false, "Army Map Movement Speed: %d", armymapmove(d.cnr));
      break;
    case DS_STR: note(l, false, "Current Strength: %d", getstr(unr)); break;
    case DS_ATT:
      note(l, false, "Current Attack Skill: %d", getatt(unr));
      // Stops at the first slot without a weapon, and after 10 at the latest. The player sees the
      // attacks numbered from 1.
      for (int32_t i = 0; i < 10 && gmw(unr, i) > 0; i++)
        note(l, false, "Attack nr %d: %d", i + 1, gwa(unr, i))->font = 0.85f;
      break;
    case DS_MR: note(l, false, "Current Magic Resistance: %d", getmr(unr)); break;
    case DS_PREC: note(l, false, "Current Precision: %d", getprec(unr)); break;
    case DS_DEF: note(l, false, "Current Defence and Parry Skill: %d", getdef(unr, 2)); break;
    case DS_PROT: {
      // Asked twice, once with no weapon flags and once as a mundane attack; the second line
      // appears only when the answer differs.
      const int32_t total = getprot(unr, 0, 0), mundane = getprot(unr, MUNDANE, 0);
      note(l, false, "Total Protection: %d", total);
      if (mundane != total) note(l, false, "Total Protection vs mundane attacks: %d", mundane);
      if (total > 0) {
        addspace(l, 20);
        note(l, false, "Total Protection, Head: %d", getheadprot(unr, 0, 0))->font = 0.85f;
        note(l, false, "Total Protection, Body: %d", getbodyprot(unr, 0, 0))->font = 0.85f;
        addspace(l, 20);
      }
      break;
    }
    case DS_ENC:
      note(l, false, "Melee Encumbrance: %d", getenc(unr, 0));
      note(l, false, "Spell Casting Encumbrance: %d", getenc(unr, 1));
      break;
    case DS_FATIGUE: note(l, false, "Age: %d (%d)", d.u->age, unitlifespan(unr)); break;
    case DS_MORALE:
      note(l, false, "Current Morale: %d", getmaxmorale(unr));
      addspace(l, 20);
      // Converts the upkeep, held in fifteenths of a monthly gold piece, to gold a year. Adding 7
      // before the division by 15 rounds to the nearest: 22 gives 271 / 15 = 18, where 17.6 is
      // exact.
      sethelp(note(l, false, "Upkeep Cost: %d gold/year", (getupkeep(unr) * 12 + 7) / 15),
              "One twelfth of the upkeep cost is paid every month.");
      if (d.cnr >= 0) note(l, false, "Kills: %d (%d in melee)", com[d.cnr].kills, com[d.cnr].meleekills);
      addspace(l, 20);
      break;
    default: break;
  }
}

}  // namespace
}  // namespace unitdetails_file


const char *dstitle(int32_t index) { return index >= 0 && index < DSSTATS ? unitdetails_file::TITLES[index] : ""; }

// Reads the type's table only, so the result ignores everything that has happened to a unit. The
// check on mnr must stay ahead of the mondata access; fatigue, leadership and unknown indexes give
// 0.
int32_t dsbasic(int32_t mnr, int32_t index) {
  using namespace unitdetails_file;
  quitif(mnr < 0 || mnr >= MONROWS, "ds: bad mnr");
  const monrow &m = mondata[mnr];
  switch (index) {
    case DS_HP: return m.hp;
    case DS_AP: return m.ap;
    case DS_STR: return m.str;
    case DS_ATT: return m.att;
    case DS_MR: return m.mr;
    case DS_PROT: return m.prot;
    case DS_ENC: return m.enc;
    case DS_PREC: return m.prec;
    case DS_DEF: return m.def;
    case DS_MORALE: return m.mor;
    default: return 0;
  }
}

// Adds to the three lists of out without emptying them first. A negative unr asks about a type
// alone and leaves mods and current untouched. mnr is used as given and is not checked against the
// unit's own type.
void dslines(int32_t unr, int32_t mnr, int32_t index, dslists &out) {
  using namespace unitdetails_file;
  quitif(mnr < 0 || mnr >= MONROWS, "ds: bad mnr");
  quitif(unr >= MAXUNITS, "ds: bad unr");
  const char *const BASIC[DSSTATS] = {"Basic Hit Points: %d", "Basic Action Points: %d", "Basic Strength: %d",
                                      "Basic Attack Skill: %d", "Basic Magic Resistance: %d", "Basic Protection: %d",
                                      "Basic Encumbrance: %d", nullptr, "Basic Precision: %d",
                                      "Basic Defence Skill: %d", "Basic Morale: %d", nullptr};
  // Must stay ahead of the BASIC lookup. Statistics with a null entry there, fatigue and
  // leadership, have no basic line.
  if (index < 0 || index >= DSSTATS) return;
  if (BASIC[index]) addline(out.basic, BASIC[index], dsbasic(mnr, index));
  if (index == DS_FATIGUE && unr >= 0) addline(out.basic, "Current Fatigue: %d", unit[unr].fatigue);
  if (unr < 0) return;
  if (index == DS_HP) {
    // Undying points are taken off here as in the current value, so the two can be compared. The
    // line is left out when it would repeat the basic value.
    const int32_t mx = getmaxhp(unr) - getundying(unr);
    if (mx != dsbasic(mnr, DS_HP)) addline(out.basic, "Maximum Hit Points: %d", mx);
  }
  // The empty braces zero every field, which heroab and h depend on when there is no commander.
  dsunit d{};
  d.unr = unr;
  d.u = &unit[unr];
  d.mnr = mnr;
  d.m = &mondata[mnr];
  d.cnr = u2c(unr);
  // A province number outside 0 to MAXLNR becomes -1, the one value the line writers test for
  // before they index the land tables.
  d.p = d.u->lnr >= 0 && d.u->lnr <= MAXLNR ? d.u->lnr : -1;
  d.sea = d.p >= 0 && (landgeo[d.p].terrain & TER_SEA);
  d.prophet = (d.u->ben & BEN_PROPHET) != 0;
  d.orvholder = d.prophet || (d.u->ben2 & BEN2_PRETENDER);
  d.berserk = (d.u->ben & BEN_BERSERK) != 0;
  d.sacred = issacred(unr) != 0;
  if (d.cnr >= 0) d.heroab = com[d.cnr].heroab, d.h = com[d.cnr].herolvl;
  modifiers(out.mods, d, index);
  currentlines(out.current, d, index);
}

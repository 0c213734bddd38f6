/*
 * Resolves one unit's melee attack on a square, from the defenders' reactions to the last
 * follow-up blow. atkman charges the fatigue and gathers the attack in one strike record, which is
 * handed from step to step; awe, death or a completed trample ends it before a weapon is used.
 * Otherwise point-blank missiles go first and the melee weapons follow in slot order, both drawing
 * on one skip count. A melee blow without an area is rolled against a random defender, may be
 * repelled by longer weapons, and on a hit runs through a chain of secondary weapons before the
 * victim's shields answer. Blows change the unit records directly, so the attacker's life is
 * tested again after the steps that can kill it.
 */
#include "battle/melee.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "battle/battlestate.h"
#include "battle/damage.h"
#include "battle/deploy.h"
#include "battle/grid.h"
#include "battle/missile.h"
#include "battle/soundqueue.h"
#include "battleview/battlemsgs.h"
#include "battleview/sqfx.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_actionpoints.h"
#include "game/rules_armor.h"
#include "game/rules_combat.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_protection.h"
#include "game/rules_size.h"
#include "game/rules_unitstats.h"
#include "game/rules_weapons.h"
#include "game/settings.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "magic/blast.h"
#include "magic/hitunit.h"

int32_t curattacker = -1;

namespace {

// Weapon flag bits: the low word, and the high word shifted down.
enum : uint32_t {
  WF_FLAIL = 0x4,
  WF_AP = 0x40,
  WF_AN = 0x80,
  WF_CHARGE = 0x80000000,
};
// These are tested against whi and the WF_ values against wlo: 0x2 here is bit 33 of the 64-bit
// flags, so the two sets must not be mixed in one test.
enum : uint32_t {
  WH_RANGE0 = 0x2,
  WH_RANGE050 = 0x4,
  WH_SKIP = 0x8,
  WH_SKIP2 = 0x10,
  WH_NOREPEL = 0x20,
  WH_MELEE50 = 0x800,
  WH_UNREPEL = 0x2000,
};
enum { W_FIREBLESSING = 292, W_DEATHBLESSING = 448 };
enum { MAXMISSILES = 8, MAXMELEE = 10, MAXCHAIN = 20 };
enum {
  FX_PETRIFY = 104,
  FX_AWE = 105,
  FX_EYELOSS = 126,
  FX_HORRORMARK = 127,
  FX_ENTANGLE = 128,
  FX_DEATHGEMS = 134,
  FX_ANIMALAWE = 162,
  FX_FIRESHIELD = 163,
  FX_PARALYSED = 186,
  FX_BARBS = 188,
  FX_DEATHCURSEKILLER = 203,
  FX_BANEFIRESHIELD = 222,
  FX_BLINDING = 244,
  FX_CURSEDLUCK = 255,
  FX_CURSING = 271,
  FX_PARALYSESHIELD = 321,
  FX_HALTHERETIC = 327,
  FX_TRAMPLESWALLOW = 373,
  FX_SLIMER = 412,
  FX_LOSTARMS = 600,
  FX_LOSTEYES = 602,
};
enum { PATH_DEATH = 5 };
// BEN_ bits belong to a unit's ben word, BEN2_ bits to ben2 and AFF_ bits to aff; the same number
// means something else in another word.
constexpr uint64_t BEN_SHARPNESS = 0x80000, BEN2_TRAMPLE = 0x40, BEN2_CHARGED = 0x200000, BEN2_BARBS = 0x100,
                   BEN2_CHARGEDBODY = 0x4000, AFF_RUST = 0x800, AFF_RUSTED = 0x400;

uint32_t wlo(int32_t w) { return (uint32_t)weapondata[w].flags; }
uint32_t whi(int32_t w) { return (uint32_t)(weapondata[w].flags >> 32); }
const char *tname(int32_t unr) { return mondata[unit[unr].mnr].name; }
int32_t dead(int32_t unr) { return unit[unr].hp < 1; }

// Damage types that a shield does not stop.
int32_t shieldless(int32_t dt) {
  switch (dt) {
    case 4: case 10: case 11: case 15: case 17: case 23: case 27: case 54: case 81: case 101: case 108:
      return 1;
  }
  return dt >= 500 && dt <= 699;
}

// What the victim was before the strike, for the text of the hit.
struct before {
  int32_t unr;
  uint64_t aff;
  int32_t eyes, arms;
};

// Lives for one call of atkman. The snapshots in was are filled by reactions, so that step has to
// run before any hit is described.
struct strike {
  int32_t unr, x, y;
  uint32_t sharp;       // armor piercing added by sharpness
  int32_t hits;
  before was[SQSLOTS];
  int32_t nwas;
};

// Null for a unit that was not on the square when the reactions were taken; landhit then leaves
// the affliction text empty.
const before *waslike(const strike &s, int32_t vic) {
  for (int32_t i = 0; i < s.nwas; i++)
    if (s.was[i].unr == vic) return &s.was[i];
  return nullptr;
}

// The reactions of the units on the square to being struck at; 0 when the
// attack is over.
int32_t reactions(strike &s) {
  int32_t unr = s.unr;
  // The slots are copied first, so the loop keeps to the units that stood here at the start even
  // if an effect changes the square.
  int32_t vs[SQSLOTS], n = nbrinsq(s.x, s.y);
  for (int32_t i = 0; i < n; i++) vs[i] = bgsq[s.x][s.y].u[i];
  s.nwas = 0;
  uint64_t af = mondata[unit[unr].mnr].flags;
  for (int32_t i = 0; i < n; i++) {
    int32_t v = vs[i];
    if (v < 0) continue;
    s.was[s.nwas++] = {v, unit[v].aff, getownfx(v, FX_LOSTEYES), getownfx(v, FX_LOSTARMS)};
    // A petrifying defender is certain to try it on an attacker it faces; otherwise there is a 25
    // in 100 chance.
    if (int32_t p = getunitfx(v, FX_PETRIFY, 1); p > 0 && (facetoface(unr, v) || random(100) < 25))
      hitunit(v, unr, 999, EF_DAMAGE, 0x1000, 0, p, 3, 0);
    if (int32_t e = getunitfx(v, FX_EYELOSS, 1); e > 0) hitunit(v, unr, 0x80000, EF_AFFLICT, 0x1000, 0, e, 6, 0);
    if (int32_t e = getunitfx(v, FX_CURSING, 1); e > 0) hitunit(v, unr, 2, EF_AFFLICT, 0x1000, 0, e, 4, 0);
    if (int32_t e = getunitfx(v, FX_ENTANGLE, 1); e > 0) hitunit(v, unr, 64, EF_AFFLICT, 0x1000, 0, e, 6, 0);
    if (int32_t e = getunitfx(v, FX_SLIMER, 1); e > 0)
      hitunit(v, unr, 0x8000000, EF_AFFLICT, 0x1000, 0, e - 1, 6, 0);
    if (int32_t e = getunitfx(v, FX_HORRORMARK, 1); e > 0) hitunit(v, unr, 261, 600, 0x1000, 0, e, 4, 0);
    // The awe kinds do not add up: the strongest that applies counts. Animals also heed the animal
    // kind, and holders of MF_HOLY the halt-heretic kind.
    int32_t awe = getunitfx(v, FX_AWE, 1), faced = awe > 0;
    if (af & MF_ANIMAL) {
      int32_t a2 = getunitfx(v, FX_ANIMALAWE, 1);
      faced |= a2 > 0;
      awe = std::max(awe, a2);
    }
    if (af & MF_HOLY) {
      int32_t a2 = getunitfx(v, FX_HALTHERETIC, 1);
      faced |= a2 > 0;
      awe = std::max(awe, a2);
    }
    if (faced) {
      dbgprintf2("Trying to strike against Awe %d (mor %d)\n", awe, getmaxmorale(unr));
      // With awe 3, morale 12 and both rolls 7, the attacker has 19 against 20 and gives up;
      // morale 13 makes it 20 against 20 and the attack goes on.
      int32_t mine = getmaxmorale(unr) + ndrn(6, 2);
      if (mine < ndrn(6, 2) + awe + 10) {
        dbgprintf2("Awe negated attack\n");
        // A unit that is awed loses its remaining action points as well as this attack.
        unit[unr].ap = 0;
        unit[unr].pose = 1;
        unit[unr].posetimer = 50;
        return 0;
      }
    }
    if (int32_t b = getunitfx(v, FX_BLINDING, 1); b > 0) hitunit(v, unr, 0x1000, EF_AFFLICT, 0x1000, 0, b, 0, 0);
    if (dead(unr)) return 0;
  }
  return 1;
}

// The sound of a type's trample: the great beasts have their own.
static int32_t tramplesound(int32_t mnr) {
  const char *name = mondata[mnr].name;
  if (!strcmp(name, "Elephant") || !strcmp(name, "War Elephant") || mnr == 419) return 48;
  if (mnr == 452 || mnr == 624) return 49;
  if (mnr == 463 || mnr == 924) return 51;
  if (mnr == 490 || (mnr >= 567 && mnr <= 572) || mnr == 661) return 52;
  if (mnr == 531) return 86;
  static const int32_t heavy[] = {927, 978, 979, 1078, 1079, 1080, 1081, 1089, 1290, 1358, 1365, 1366, 1534, 1535};
  for (int32_t h : heavy)
    if (mnr == h) return 1;
  return 45;
}

// Tramples the square when every unit there is smaller; 1 when it did.
int32_t trample(strike &s) {
  int32_t unr = s.unr;
  unitrec &u = unit[unr];
  if (!(mondata[u.mnr].flags & MF_TRAMPLE) && !(u.ben2 & BEN2_TRAMPLE)) return 0;
  int32_t n = nbrinsq(s.x, s.y);
  if (n < 1) return 0;
  // adv becomes the smallest size lead over the units here, capped at 6: size 5 against sizes 2
  // and 3 gives leads 3 and 2, so adv is 2. One unit of equal or greater size calls the trample
  // off before anything has been changed.
  int32_t mysize = getsize(unr), adv = 6;
  int32_t vs[SQSLOTS];
  for (int32_t i = 0; i < n; i++) {
    vs[i] = bgsq[s.x][s.y].u[i];
    int32_t d = mysize - getsize(vs[i]);
    if (d < 1) return 0;
    adv = std::min(adv, d);
  }
  if (bgvisible && battleplaysmp) battleplaysmp(tramplesound(u.mnr), fxvol, 128);
  // A square holds units of one owner only, so the defenders are lifted off before the trampler is
  // put there. From here on vs is the only list of them.
  for (int32_t i = 0; i < n; i++) rmfromsq(vs[i]);
  rmfromsq(unr);
  dnf(unr, s.x, s.y);
  int32_t swallows = getunitfx(unr, FX_TRAMPLESWALLOW, 1) > 0;
  for (int32_t i = 0; i < n; i++) {
    int32_t v = vs[i];
    int32_t a = 2 * mysize + 8 + ndrn(6, 2);
    int32_t p = getprot(v, 0x200000, 0) / 2 + ndrn(6, 2);
    // Defence less a tenth of fatigue, if it reaches the roll, cuts the damage to 1. Otherwise
    // size 5 against protection 12 does 18 - 6 = 12 with equal rolls, and at least 1. A swallower
    // does no trample damage to those who fail to dodge.
    if (getdef(v, 0) - unit[v].fatigue / 10 >= ndrn(6, 3))
      damage(v, 1, 0x200000, 0, 0);
    else if (!swallows)
      damage(v, std::max(1, a - p), 0x200000, 0, 0);
    // Survivors still in this battle are swallowed, even those who dodged, or are placed again now
    // that the trampler has its spot.
    if (unit[v].hp > 0 && unit[v].lnr == batland) {
      if (swallows)
        swallow(unr, v);
      else
        dnf(v, s.x, s.y);
    }
    addkill(unr, v);
  }
  // Gives back action points by the size lead: a quarter of the maximum for 1, half for 2, three
  // quarters for 3 or more. With a maximum of 20 and a lead of 2, that is 10 points.
  u.ap = (int16_t)(u.ap + getmaxap(unr, 0) * std::min(adv, 3) / 4);
  return 1;
}

// The point-blank missile weapons; the skip count carries on into the melee weapons.
void pointblank(strike &s, int32_t *skip) {
  int32_t fired = 0;
  for (int32_t i = 0; i < MAXMISSILES; i++) {
    int32_t w = getmissile(s.unr, i);
    if (w <= 0) break;
    uint32_t hi = whi(w);
    if (!(hi & (WH_RANGE0 | WH_RANGE050))) continue;
    // The count is tested before the weapon's own flags, so a skipped weapon neither rolls its
    // half chance nor makes further weapons skip.
    if (*skip > 0) {
      (*skip)--;
      dbgprintf("  Skipped weapon %s\n", weapondata[w].name);
      continue;
    }
    if ((hi & WH_RANGE050) && random(100) < 50) continue;
    // The two flags add up: a weapon with both makes the next three usable weapons skip.
    if (hi & WH_SKIP) *skip += 1;
    if (hi & WH_SKIP2) *skip += 2;
    dbgprintf("  Use range0 weapon %s\n", weapondata[w].name);
    fireweapon(s.unr, i, s.x, s.y);
    fired = 1;
  }
  if (fired) battlewait();
}

void areahit(strike &s, int32_t w) {
  const weaponrow &wd = weapondata[w];
  blastsquare(s.unr, s.x, s.y, getatt(s.unr) + wd.att, wd.dmg, wd.aoe, wd.dt, wlo(w) | s.sharp, whi(w),
              wd.explspr[0], wd.explspr[1], 1, -1, 0);
}

// The next weapon of a hit's chain, 0 none.
int32_t followup(const strike &s, int32_t cur, int32_t dealt) {
  int32_t sec = weapondata[cur].secondary;
  if (sec >= WEAPONROWS || -sec >= WEAPONROWS) return 0;  // a damaged table ends the chain
  // A positive secondary needs damage from the blow before it, while a negative one follows even a
  // blow that did none. Negative ones with an area are not taken here but are left to
  // areafollowups.
  if (sec > 0 && dealt > 0) return sec;
  if (sec < 0 && weapondata[-sec].aoe <= 0) return -sec;
  // No follow-up of its own: a strong god's blessings strike instead.
  int32_t unr = s.unr;
  // For a sacred unit whose god has 9 in both paths, a plain weapon is followed by weapon 292 and
  // then 448, as long as these have no follow-up of their own. Nothing comes after 448 by this
  // route.
  if (!issacred(unr) || cur == W_DEATHBLESSING) return 0;
  if (cur != W_FIREBLESSING && godpath(unit[unr].owner, 0) >= 9) return W_FIREBLESSING;
  if (godpath(unit[unr].owner, PATH_DEATH) >= 9) return W_DEATHBLESSING;
  return 0;
}

// Mod data may chain weapons in a circle: a chain ends at a weapon it used.
bool inchain(const int32_t *chain, int32_t n, int32_t w) {
  for (int32_t i = 0; i < n; i++)
    if (chain[i] == w) return true;
  return false;
}

// A hit with the weapon and its follow-ups; the last weapon of the chain.
int32_t landhit(strike &s, int32_t w, int32_t vic, int64_t bonus, int32_t shieldhit) {
  int32_t unr = s.unr;
  int32_t cur = w;
  int32_t chain[MAXCHAIN];
  for (int32_t step = 0; step < MAXCHAIN && cur > 0 && cur < WEAPONROWS; step++) {
    chain[step] = cur;
    const weaponrow &wd = weapondata[cur];
    int64_t d = wd.dmg + bonus;  // the charge drives every blow of the chain
    uint32_t flags = wlo(cur) | s.sharp;
    // The shield's protection comes off the damage before hitunit sees it: 15 damage against a
    // shield of 8 leaves 7, or 11 when the blow is armor piercing. Sharpness counts as piercing
    // here because it is already in flags.
    if (shieldhit && !shieldless(wd.dt) && !(flags & WF_AN)) {
      int32_t sp = getshldprt(vic);
      d -= (flags & WF_AP) ? sp / 2 : sp;
    }
    // A chain runs to its end after the victim's death: its sprites and the
    // chain's real last weapon still count, only the blows fall on nobody.
    int32_t dealt = 0;
    if (!dead(vic)) {
      int32_t loc = hitloc(unr, vic, wd.len);
      dealt = hitunit(unr, vic, d, wd.dt, flags, whi(cur), 1, -1, loc);
      char txt[100] = "";
      if (const before *b = waslike(s, vic))
        afflictiontext(txt, vic, (uint32_t)b->aff, (uint32_t)(b->aff >> 32), b->eyes, b->arms);
      battlemsgt(2, "%s hit %s in %s for %d points of damage %s", tname(unr), tname(vic), armortypename(loc), dealt,
                 txt);
      int32_t c = u2c(unr);
      // This can pay only once per victim, since blows are skipped once it is dead. The gem is
      // added while the commander carries fewer than 30 of all kinds together.
      if (dead(vic) && c >= 0 && !ismor50(vic) && getunitfx(unr, FX_DEATHGEMS, 1) > 0) {
        int32_t gems = 0;
        for (int8_t g : com[c].gems) gems += g;
        if (gems < 30) com[c].gems[PATH_DEATH]++;
      }
    }
    if (wd.flyspr[0] >= 0) addsqfx(s.x, s.y, wd.flyspr[0], wd.flyspr[1]);
    int32_t next = followup(s, cur, dealt);
    if (next <= 0 || inchain(chain, step + 1, next)) break;
    cur = next;
  }
  return cur;
}

// What the victim's body and shields do to the attacker after a hit; 1
// when the attacker can strike no more with this weapon.
int32_t aftershocks(strike &s, int32_t w, int32_t last, int32_t vic, uint64_t vben2) {
  int32_t unr = s.unr;
  unitrec &v = unit[vic];
  // Tests the victim's flags from before the hit, so the charge still goes off if the hit itself
  // altered them. It strikes both sides, and clearing the bit makes it work once.
  if (vben2 & BEN2_CHARGEDBODY) {
    hitunit(vic, unr, 20, EF_DAMAGE, 0x880, 0, 1, 1, 0);
    if (!dead(vic)) hitunit(vic, vic, 20, EF_DAMAGE, 0x880, 0, 1, 1, 0);
    v.ben2 &= ~BEN2_CHARGEDBODY;
  }
  // Barbs go by the length of the last weapon in the chain, whereas the shields below use the
  // weapon that opened it.
  if (((vben2 & BEN2_BARBS) || getunitfx(vic, FX_BARBS, 1) >= 1) && weapondata[last].len <= 1)
    hitunit(vic, unr, 5, EF_POISON, 0x2080, 0, 0, 0, 0);
  if (dead(vic)) {
    if (int32_t c = getunitfx(vic, FX_DEATHCURSEKILLER, 1); c > 0) hitunit(vic, unr, 2, EF_AFFLICT, 0x1000, 0, c, 4, 0);
  } else if ((v.aff & AFF_RUST) && random(100) < 50) {
    v.aff |= AFF_RUSTED;
  }
  int32_t len = weapondata[w].len;
  if (int32_t p = getunitfx(vic, FX_PARALYSESHIELD, 1); p > 0) {
    // Length counts double against this shield: strength 10 gives 21 against length 0 and 13
    // against length 4. If the attacker ends up paralysed, the rest of this weapon's attacks are
    // lost.
    int32_t val = p + 11 - 2 * len;
    if (val > 0) {
      hitunit(vic, unr, val, EF_PARALYSE, 0x21080, 0, 0, 4, 0);
      if (getunitfx(unr, FX_PARALYSED, 1) > 0) return 1;
    }
  }
  // Reach protects the attacker: a shield of 8 burns a length 3 weapon's wielder for 5, and a
  // length of 8 or more avoids it entirely.
  if (int32_t f = getunitfx(vic, FX_FIRESHIELD, 1) - len; f > 0) hitunit(vic, unr, f, EF_DAMAGE, 0x60, 0, 1, 0, 0);
  if (int32_t f = getunitfx(vic, FX_BANEFIRESHIELD, 1) - len; f > 0) {
    hitunit(vic, unr, f, EF_DAMAGE, 0x40, 0, 1, 5, 0);
    hitunit(vic, unr, 0x100, EF_AFFLICT, 0x1000, 0, 0, 5, 0);
  }
  return dead(unr);
}

// The area follow-ups of a weapon whose secondary effect strikes everyone.
void areafollowups(strike &s, int32_t cur) {
  int32_t chain[MAXCHAIN + 1] = {cur};
  for (int32_t step = 0; step < MAXCHAIN; step++) {
    const weaponrow &wd = weapondata[cur];
    // Only negative secondaries of weapons without range are followed, since these do not depend
    // on the damage dealt.
    if (wd.range != 0 || wd.secondary >= 0 || -wd.secondary >= WEAPONROWS) return;
    if (inchain(chain, step + 1, -wd.secondary)) return;
    cur = -wd.secondary;
    chain[step + 1] = cur;
    const weaponrow &nx = weapondata[cur];
    // Steps without an area are passed over without a blow, but the walk continues through them to
    // any area weapon behind.
    if (nx.aoe > 0) {
      dbgprintf2("NextWeapon %s has aoe %d anim %d %d\n", nx.name, nx.aoe, nx.explspr[0], nx.explspr[1]);
      areahit(s, cur);
      if (nx.explspr[0] >= 0) battlewait();
    }
  }
}

// One melee weapon's attacks; 0 when the attack is over.
int32_t useweapon(strike &s, int32_t wi, int32_t w, int32_t *skip) {
  int32_t unr = s.unr;
  unitrec &u = unit[unr];
  const weaponrow &wd = weapondata[w];
  if (*skip > 0) {
    (*skip)--;
    dbgprintf("  Skipped weapon %s\n", wd.name);
    return 1;
  }
  uint32_t hi = whi(w);
  if ((hi & WH_MELEE50) && random(100) < 50) return 1;
  if (hi & WH_SKIP) *skip += 1;
  if (hi & WH_SKIP2) *skip += 2;
  // A weapon with a range gets no melee attacks, though its skip flags above have already counted.
  int32_t n = wd.range != 0 ? 0 : wd.nratt;
  // A weapon with a single charge marks ammo slot 7 when it is used; once that is set, it makes no
  // more attacks.
  if (wd.ammo == 1) {
    if (amslot(u, 7)) n = 0;
    else amslot(u, 7) = 1;
  }
  if (n >= 1 && wd.sound > 0 && bgvisible && battleplaysmp) battleplaysmp(wd.sound, fxvolume(u.x, u.y), fxpan(u.x, u.y));
  for (int32_t k = 0; k < n; k++) {
    if (wd.aoe > 0) {
      dbgprintf2("Weapon %s(%d) has an aoe %d (maxatts %d)\n", wd.name, w, wd.aoe, n);
      areahit(s, w);
      s.hits++;
      continue;
    }
    // Counted afresh for each attack, because an earlier one may have emptied the square; with
    // nobody left, the remaining weapons are dropped too.
    int32_t nv = nbrinsq(s.x, s.y);
    if (nv < 1) return 0;
    int32_t vic = bgsq[s.x][s.y].u[random(nv)];
    unitrec &v = unit[vic];
    int32_t att = getatt(unr) + wd.att - u.fatigue / 20 + (((wlo(w) & WF_FLAIL) && hasshld(vic)) ? 2 : 0);
    att += ndrn(6, 2);
    // Fatigue costs the defender a point per 10 but the attacker one per 20, and each earlier
    // strike at the victim costs it one more. Defence 12 with fatigue 30 and two strikes taken
    // leaves 12 - 3 - 2 = 7 before the roll.
    int32_t def = getdef(vic, DEF_ARMED) - v.fatigue / 10 - v.atk + ndrn(6, 2);
    if (getunitfx(vic, FX_CURSEDLUCK, 1) > 0 && random(100) < 50) def -= drn(6);
    int64_t bonus = 0;
    // The bonus is a third of the maximum action points, so 20 gives 6. The bit is set before the
    // outcome is known, so a blow that misses or is repelled uses up the charge as well.
    if ((wlo(w) & WF_CHARGE) && !(u.ben2 & BEN2_CHARGED)) {
      bonus = getmaxap(unr, 1) / 3;
      u.ben2 |= BEN2_CHARGED;
    }
    dbgprintf2("%d striking with weapon %s. att%d def%d\n", unr, wd.name, att, def);
    int32_t r = repel(unr, wi, vic);
    int32_t hit = 0, shieldhit = 0;
    if (r != 1) {
      battlemsgt(3, " Attack value %d of %s vs defence value %d of %s", att, tname(unr), def, tname(vic));
      // The shield widens the band in which a blow lands: with defence 14 and shield 4, an attack
      // of 15 hits cleanly, 11 to 14 hits the shield and 10 misses.
      int32_t sd = getshlddef(vic);
      if (att > def) {
        hit = 1;
      } else if (sd >= 1 && att > def - sd) {
        hit = shieldhit = 1;
        battlemsgt(3, " Shield hit on %s", tname(vic));
      }
    }
    if (r == 1 && dead(unr))
      battlemsgt(2, "%s was repelled and killed by %s", tname(unr), tname(vic));
    else if (r == 1)
      battlemsgt(2, "%s was repelled by %s", tname(unr), tname(vic));
    else if (r == 2 && hit)
      battlemsgt(2, "%s was partially repelled by %s", tname(unr), tname(vic));
    else if (r == 2)
      battlemsgt(2, "%s was partially repelled by %s and missed", tname(unr), tname(vic));
    else if (!hit)
      battlemsgt(2, "%s missed %s", tname(unr), tname(vic));
    // A dead attacker ends the whole attack: a dead unit striking on with its
    // other weapons would be plainly wrong.
    if (dead(unr)) return 0;
    int32_t last = w;
    if (hit) {
      s.hits++;
      // Copied before the blow lands, because aftershocks needs the flags the victim had when it
      // was struck.
      uint64_t vben2 = v.ben2;
      last = landhit(s, w, vic, bonus, shieldhit);
      if (aftershocks(s, w, last, vic, vben2)) {
        v.atk++;
        return !dead(unr);
      }
    }
    // Misses and repelled strikes count too, so a unit attacked by many becomes easier to hit and
    // worse at repelling.
    v.atk++;
    if (dead(unr)) return 0;
    // After a miss last is still w, so an area follow-up goes off whether or not the blow landed.
    areafollowups(s, last);
  }
  return 1;
}

}  // namespace

int32_t atkman(int32_t unr, int32_t x, int32_t y) {
  quitif(unr < 0 || unr >= MAXUNITS, "atkman: bad unr");
  quitif(unit[unr].mnr < 0, "atkman: bad m1");
  if (x < 0 || y < 0) return 0;
  curattacker = unr;
  unitrec &u = unit[unr];
  // Paid before the reactions, so an attack stopped by awe still costs its fatigue.
  u.fatigue = (int16_t)(u.fatigue + getenc(unr, 0));
  if (mondata[u.mnr].mor != 50) u.xp++;
  strike s{unr, x, y, (u.ben & BEN_SHARPNESS) ? WF_AP : 0u, 0, {}, 0};
  if (onfield(x, y))
    for (int32_t i = 0; i < SQSLOTS; i++) quitif(bgsq[x][y].u[i] >= MAXUNITS, "attackman: bad vic");
  // A trample replaces the weapon attacks and reports 0 hits, so a caller cannot tell it from a
  // failed attack by the result.
  if (!reactions(s) || trample(s)) {
    curattacker = -1;
    return 0;
  }
  int32_t skip = 0;
  pointblank(s, &skip);
  for (int32_t i = 0; i < MAXMELEE && !dead(unr); i++) {
    int32_t w = gmw(unr, i);
    if (w <= 0) break;
    if (!useweapon(s, i, w, &skip)) break;
  }
  curattacker = -1;
  return s.hits;
}

int32_t repel(int32_t unr, int32_t windex, int32_t vic) {
  if (unr < 0 || vic < 0 || unit[vic].x < 0) return 0;
  int32_t aw = gmw(unr, windex);
  if (aw <= 0 || (whi(aw) & WH_UNREPEL)) return 0;
  unitrec &a = unit[unr];
  // Rolled once, so all repellers of this strike are measured against the same defence.
  int32_t d = getdef(unr, DEF_ARMED) - a.fatigue / 10 + ndrn(6, 2);
  int32_t cands[SQSLOTS], n = 0;
  // The victim tries first and its companions on the square follow in slot order.
  cands[n++] = vic;
  int32_t vx = unit[vic].x, vy = unit[vic].y;
  for (int32_t i = 0; i < SQSLOTS; i++) {
    int32_t c = bgsq[vx][vy].u[i];
    if (c < 0) break;
    if (c != vic) cands[n++] = c;
  }
  // Grows by one after each unit with a long enough weapon, even if it failed to repel. Against a
  // weapon of length 2 the first repeller needs length 3 and the next one length 4.
  int32_t result = 0, lead = 0;
  for (int32_t i = 0; i < n; i++) {
    int32_t c = cands[i];
    unitrec &cu = unit[c];
    if (cu.order == 5 || cu.order == 3 || isspecialunit(c)) continue;
    int32_t reached = 0;
    for (int32_t j = 0; j < MAXMELEE; j++) {
      int32_t cw = gmw(c, j);
      if (cw <= 0) break;
      if ((whi(cw) & WH_NOREPEL) || weapondata[cw].len <= weapondata[aw].len + lead) continue;
      reached = 1;
      int32_t g = gwa(c, j);
      if (g <= 0) {
        dbgprintf("  repeller has att %d\n", g);
        continue;
      }
      // Being struck at weighs double here: attack 12 after two strikes and with fatigue 40 gives
      // 12 - 4 - 2 = 6 plus the roll.
      int32_t r = g - 2 * cu.atk - cu.fatigue / 20 + ndrn(6, 2);
      battlemsgt(3, "repell value %d (%s) vs defence value %d", r, tname(c), d);
      // A miss costs only this weapon; the same unit goes on to try its next one.
      if (r < d) {
        dbgprintf2("  %s missed to repel %s (%d vs %d)\n", tname(c), tname(unr), r, d);
        continue;
      }
      cu.pose = 4;
      cu.posetimer = (uint16_t)(random(25) + 25);
      dbgprintf2("  %s repels %s (%s repelling %s)\n", tname(c), tname(unr), weapondata[cw].name, weapondata[aw].name);
      // Morale can carry the attacker through, helped by being larger than the repeller. With
      // morale 12, equal sizes and equal rolls of 7, a margin of 1 gives 19 against 18 and it
      // presses on; a margin of 2 gives 19 against 19 and it is repelled.
      int32_t hold = getmaxmorale(unr) + ndrn(6, 2) - getsize(c) + getsize(unr);
      if (!(hold > ndrn(6, 2) + (r - d) + 10)) return 1;
      dbgprintf2("  morale negated repel\n");
      int64_t dmg = weapondata[cw].dmg + ndrn(6, 2) + ((wlo(cw) & WF_STRENGTH) ? getstr(c) : 0);
      uint32_t fl = wlo(cw);
      int32_t prot = getprot(unr, fl, whi(cw)) + ndrn(6, 2);
      if (fl & WF_AN) prot = 0;
      else if (fl & WF_AP) prot /= 2;
      // The damage roll only decides whether the repel hurts: however large the excess, the
      // attacker loses a single point. The loop then goes on, so further weapons can hurt it again
      // or still turn the strike back.
      if (dmg > prot) {
        dbgprintf2("  attacker damaged by repel\n");
        result = 2;
        damage(unr, 1, 0x200000, 0, hitloc(vic, unr, weapondata[cw].len));
        // Death counts as repelled, which lets useweapon report it so and end the attack.
        if (dead(unr)) return 1;
      }
    }
    if (reached) lead++;
  }
  return result;
}

int32_t facetoface(int32_t a, int32_t b) {
  const unitrec &ua = unit[a], &ub = unit[b];
  if (ua.x == ub.x) return 1;
  // Facing 0 looks towards larger x and 1 towards smaller x, so with b to the right a needs 0 and
  // b needs 1.
  if (ub.x > ua.x) return ua.facing == 0 && ub.facing == 1;
  return ua.facing == 1 && ub.facing == 0;
}

void afflictiontext(char *buf, int32_t vic, uint32_t oldlo, uint32_t oldhi, int32_t oldeyes, int32_t oldarms) {
  buf[0] = 0;
  const unitrec &v = unit[vic];
  if (v.hp < 1) {
    snprintf(buf, 100, "(target was killed)");
    return;
  }
  uint64_t old = ((uint64_t)oldhi << 32) | oldlo;
  // Only bits gained since the snapshot remain, so old afflictions are not reported again.
  uint64_t fresh = v.aff & ~old;
  // A lost head is reported alone, while the states and losses below can be strung together in one
  // text.
  if (fresh & AFF_LOSTHEAD) {
    snprintf(buf, 100, "(target lost a head)");
    return;
  }
  static const struct {
    uint64_t bit;
    const char *text;
  } states[] = {{AFF_LIMP, "(target got a permanent limp)"},
                {AFF_BLIND, "(target got blind)"},
                {AFF_MUTE, "(target got mute)"},
                {AFF_FEEBLEMINDED, "(target got feebleminded)"},
                {AFF_CHESTWOUND, "(target got a permanent chest wound)"}};
  for (const auto &st : states)
    if (fresh & st.bit) strncat(buf, st.text, 99 - strlen(buf));
  if (getownfx(vic, FX_LOSTARMS) > oldarms) strncat(buf, "(target lost an arm)", 99 - strlen(buf));
  if (getownfx(vic, FX_LOSTEYES) > oldeyes) strncat(buf, "(target lost an eye)", 99 - strlen(buf));
}

/*
 * Resolves a blast on the battlefield: which squares it covers, which units it strikes, what is
 * drawn and what it summons or leaves behind. spellblastsquare walks a spell and its linked spells
 * and calls blastsquare for each. blastsquare empties the shared square and victim lists, fills
 * them by area, shows and burns the squares, then summons, lays clouds or passes the victims to
 * hitunit. The lists are globals overwritten by the next blast, and oldvic carries a lone victim
 * from one blast to a chained one.
 */
#include "magic/blast.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battle/tempunits.h"
#include "battleview/battlespr.h"
#include "battleview/burning.h"
#include "battleview/missiles.h"
#include "battleview/sqfx.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_armor.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "game/items_fx.h"
#include "magic/hitunit.h"
#include "magic/levelvalue.h"
#include "magic/summon.h"

// last is the index of the newest entry, so -1 means an empty list. A value of 0 or more ties an
// entry to that unit; a negative one means just the square.
blastlistrec blastlist = {{}, {}, {}, -1};
// Overrides for the next blastsquare call, which uses them in place of the caster's land and owner
// and sets them back to -1. They have to be set again before each blast that needs them.
int32_t blastland = -1, blastside = -1;
int32_t oldvic = -1;
// The squad given to units from summonhere and bordersummon; summonhorror passes -1 instead.
int32_t summonsquad = -1;

namespace {

enum {
  EF_BLSUMMON = 1,
  EF_BLSUMMONCOM = 21,
  EF_BLHORROR = 31,
  EF_BLBORDER = 43,
  EF_BLNEVERMISS = 81,
  EF_BLCLOUD = 1000,  // and more: a cloud lasting effect div 1000 x 3 side turns
  T_BLOODCOMMUNION = 538,  // a blood slave in a communion
  FX_SPELLPEN = 161,
  FX_MISSILESHIELD = 208,
  MAXBLASTWALK = 1000,  // steps an area's walk takes to find a square not yet hit
};

// These masks belong to different words. Those from here to BL_ENEMYIMMUNE are tested in the low
// half of a spell's spec.
constexpr uint32_t BL_FLAIL = 0x4;
constexpr uint32_t BL_FIRE = 0x20;
constexpr uint32_t BL_AP = 0x40;
constexpr uint32_t BL_AN = 0x80;
constexpr uint32_t BL_NEVERMISS = 0x4000;
constexpr uint32_t BL_NOTMAGIC = 0x200000;
constexpr uint32_t BL_ENEMYIMMUNE = 0x400000;
// Tested in the high half, so it is bit 32 of the 64-bit spec that spellblastsquare splits.
constexpr uint32_t BL_BEAM = 0x1;
// This and BL_COMSLAVE are bits of a unit's ben, while BL_ILLUSION is set in ben2.
constexpr uint64_t BL_COMMASTER = 0x20000000;
constexpr uint64_t BL_COMSLAVE = 0x40000000;
constexpr uint64_t BL_ILLUSION = 0x1000000;

// The victims of the blast being resolved.
int32_t vics[MAXBLASTS];
int32_t nvics;

// Does not look for duplicates: a unit added twice would be hit twice, so callers have to visit a
// unit or square once. Victims beyond MAXBLASTS are dropped.
void addvictim(int32_t u) {
  if (nvics < MAXBLASTS) vics[nvics++] = u;
}

// Per square, the index of an entry of it: the walks of big areas ask
// often whether a square is taken. A stale index fails the check below.
int32_t blastat[BGMAXW][BGMAXH];

bool blastinlist(int32_t x, int32_t y) {
  if (x < 0 || y < 0 || x >= BGMAXW || y >= BGMAXH) return false;
  int32_t i = blastat[x][y];
  // Comparing the entry's own coordinates lets blastsquare empty the list by setting last to -1,
  // without clearing the whole blastat table.
  return i >= 0 && i <= blastlist.last && blastlist.x[i] == x && blastlist.y[i] == y;
}

// Appends without the checks of addblast; the caller has made room.
int32_t appendblast(int32_t x, int32_t y, int32_t value) {
  int32_t i = ++blastlist.last;
  // last has already grown, so a leftover match on the new slot can count as present. That does no
  // harm: blastat then holds this very index, and the entry is written next. If an older entry
  // covers the square, its index is kept.
  if (!blastinlist(x, y)) blastat[x][y] = i;
  blastlist.x[i] = x, blastlist.y[i] = y, blastlist.value[i] = value;
  return i;
}

void squarevictims(int32_t x, int32_t y) {
  if (!onfield(x, y)) return;
  for (int32_t u : bgsq[x][y].u) {
    // Units fill a square from the front, so the first negative slot ends it.
    if (u < 0) break;
    addvictim(u);
  }
}

// Areas 662..666: units anywhere on the field by chance, and scattered
// squares that only show the blast.
void wholefieldarea(int32_t area, int32_t lnr, int32_t side, uint32_t spec) {
  static const int32_t chance[5] = {5, 50, 10, 25, 100};     // 662..666
  static const int32_t decor[5] = {10, 75, 20, 50, 100};
  int32_t k = area - 662;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    if (unit[u].hp <= 0) continue;
    // Area 666 takes everyone and makes no roll, so it uses no random number here.
    bool take = area == 666 || random(100) < chance[k];
    if (!take) continue;
    // Despite the mask's name, the units skipped here are those not owned by the blast's side.
    if ((spec & BL_ENEMYIMMUNE) && unit[u].owner != side) continue;
    // Units sharing a square give one entry in the list, but each is added as a victim of its own.
    addblast(unit[u].x, unit[u].y, -1);
    addvictim(u);
  }
  int32_t pct = area == 666 && (spec & BL_ENEMYIMMUNE) ? 0 : decor[k];
  // The number of tries, not of squares shown: on a field 50 wide, area 663 makes 50 * 75 / 25 =
  // 150. Occupied squares and those already listed add nothing.
  int32_t n = bg.w * pct / 25;
  for (int32_t i = 0; i < n; i++) {
    int32_t x = random(bg.w);
    int32_t y = random(bg.h);
    if (bgsq[x][y].u[0] < 0) addblast(x, y, -1);
  }
}

void walkstep(int32_t *ox, int32_t *oy) {
  *ox += random(3) - 1;
  *oy += random(3) - 1;
}

// The first square is the target and the others come from a random walk that continues from the
// last offset. Victims are gathered at the end, once all squares are known.
void plainarea(int32_t unr, int32_t x, int32_t y, int32_t area, uint32_t spechi) {
  int32_t ox = 0, oy = 0;
  for (int32_t k = 0; k < area; k++) {
    if (k >= 1) {
      walkstep(&ox, &oy);
      // A walk over squares already hit; a crowded list could hold it for
      // ever, so the square is given up after a bound, alike in every run.
      int32_t n = 0;
      // Squares off the field are not in the list, so the walk can stop on one. The bounds test
      // below then drops it, which makes an area near the edge smaller.
      while (blastinlist(x + ox, y + oy) && n < MAXBLASTWALK) {
        walkstep(&ox, &oy);
        n++;
      }
      if (n >= MAXBLASTWALK) {
        dbgprintf("blast: no free square after %d steps\n", MAXBLASTWALK);
        continue;
      }
    }
    int32_t sx = x + ox, sy = y + oy;
    if (sx < 0 || sx >= bg.w || sy < 0 || sy >= bg.h) continue;
    if (blastlist.last + 1 >= MAXBLASTS) {
      dbgprintf("out of blasts\n");
      continue;
    }
    appendblast(sx, sy, -1);
  }
  if ((spechi & BL_BEAM) && unr >= 0) {
    // The count is fixed before the loop because addblastbeam appends to the same list; otherwise
    // beams would also be traced to the squares of earlier beams.
    int32_t n = blastlist.last;
    for (int32_t i = 0; i <= n; i++) addblastbeam(unit[unr].x, unit[unr].y, blastlist.x[i], blastlist.y[i]);
  }
  // Runs over the whole list, so units standing in the path of a beam are hit too.
  for (int32_t i = 0; i <= blastlist.last; i++) squarevictims(blastlist.x[i], blastlist.y[i]);
}

// A communion master on his own square: himself and every member.
void communionvictims(int32_t unr, int32_t lnr) {
  int32_t owner = unit[unr].owner;
  bool said = false;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    int32_t u = com[c].unr;
    // Members of this type are left to the second loop, which goes through all units; taking them
    // here as well would list a commander of that type twice.
    if (u < 0 || unit[u].owner != owner || unit[u].hp <= 0 || unit[u].mnr == T_BLOODCOMMUNION) continue;
    if (magicsum(c) <= 0 || !(u == unr || (unit[u].ben & BL_COMSLAVE))) continue;
    if (!said) dbgprintf("blast communion\n");
    said = true;
    dbgprintf("communion member(?) %d\n", u);
    addblast(unit[u].x, unit[u].y, u);
    addvictim(u);
  }
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    if (unit[u].mnr != T_BLOODCOMMUNION || unit[u].owner != owner || unit[u].hp <= 0) continue;
    addblast(unit[u].x, unit[u].y, u);
    addvictim(u);
  }
}

void drawvictim(int32_t x, int32_t y) {
  int32_t n = nbrinsq(x, y);
  // One unit of the square is picked at random. An empty square still gets an entry, so the blast
  // is seen although nobody is hit.
  int32_t v = n > 0 ? bgsq[x][y].u[random(n)] : -1;
  addblast(x, y, v);
  if (v >= 0) addvictim(v);
}

// The chance in 100 that an air shield turns a single missile aside.
int32_t airshieldchance(int32_t v) {
  int32_t c = u2c(v);
  // Commanders get the shield from items, other units from their own effects.
  return c >= 0 ? getitemfx(c, FX_MISSILESHIELD, 0) : getunitfx(v, FX_MISSILESHIELD, 0);
}

// A single victim may dodge the blast or catch it on its shield; false when
// it is missed.
bool singlehittest(int32_t v, int32_t x, int32_t y, int64_t *dmg, int32_t effect, uint32_t spec) {
  int32_t att = sqsize(x, y) + ndrn(6, 2);
  if ((spec & BL_NEVERMISS) || effect == EF_BLNEVERMISS) att += 999;
  if (!(spec & BL_NOTMAGIC)) att += 2;
  // Fatigue wears the defence down by 1 per 20 points: at 100 it costs 5, more than the base of 2
  // gives.
  int32_t def = ndrn(6, 2) + 2 - unit[v].fatigue / 20;
  int32_t shield = 2 * getshlddef(v), prot = 0;
  if (spec & (BL_FLAIL | BL_AN)) shield = 0;
  if (shield > 0) {
    prot = getshldprt(v);
    if (spec & BL_AP) prot /= 2;
  }
  // Adds enough to dodge an ordinary shot, but not the 999 of a blast that never misses.
  if (airshieldchance(v) > random(100)) def += 100;
  if (def > att) return false;
  // Ties go to the attacker. With att 14, def 12 and a shield value of 6 the shot is not dodged,
  // but 18 exceeds 14, so the shield catches it and its protection comes off the damage.
  int32_t red = def + shield > att ? prot : 0;
  if (effect == EF_DAMAGE && red >= 1) {
    *dmg -= red;
    dbgprintf("missile shield hit dmg reduced by %d to %d\n", red, (int32_t)*dmg);
    // Damage of 5 against protection 17 leaves -12 and counts as a miss; against 12 it leaves -7
    // and goes on to hitunit.
    if (*dmg <= -10) return false;
  }
  return true;
}

void singletarget(int32_t unr, int32_t x, int32_t y, int32_t lnr, int64_t *dmg, int32_t effect, uint32_t spec) {
  // A chained blast strikes the earlier victim instead of drawing a new one from the square.
  if (oldvic >= 0) {
    addblast(x, y, oldvic);
    addvictim(oldvic);
  } else if (unr >= 0 && unit[unr].x == x && unit[unr].y == y) {
    if (!(unit[unr].ben & BL_COMMASTER)) {
      addblast(x, y, unr);
      addvictim(unr);
    } else {
      communionvictims(unr, lnr);
      // Two or more communion members skip the dodge test below, which is made for a lone victim.
      if (nvics >= 2) return;
      if (nvics == 0) drawvictim(x, y);
    }
  } else {
    drawvictim(x, y);
  }
  if (nvics == 1 && !singlehittest(vics[0], x, y, dmg, effect, spec)) nvics = 0;
}

void showblast(int32_t spr, int32_t len) {
  if (spr < 0 || len < 1) return;
  for (int32_t i = 0; i <= blastlist.last; i++) {
    if (blastlist.value[i] >= 0)
      addunitsqfx(blastlist.value[i], spr, len);
    else
      addsqfx(blastlist.x[i], blastlist.y[i], spr, len);
  }
}

void burnblast(int64_t dmg, int32_t effect, uint32_t spec) {
  if (!(spec & BL_FIRE)) return;
  // Damage of 15 gives 105 and sets every listed square alight; 10 gives 70 in 100, or 35 for
  // EF_STUN. A shield's reduction has already been taken off, and squares burn even if the victim
  // was missed.
  int32_t chance = 7 * static_cast<int32_t>(dmg);
  if (effect == EF_STUN) chance /= 2;
  for (int32_t i = 0; i <= blastlist.last; i++)
    if (random(100) < chance)
      BurnSquare(static_cast<int32_t>(blastlist.x[i] + bgorigin.x), static_cast<int32_t>(blastlist.y[i] + bgorigin.y));
}

bool blastundersea(int32_t lnr) { return lnr >= 0 && lnr <= MAXLNR && (landgeo[lnr].terrain & TER_SEA); }

// Summoned units that cannot live under water die at once there.
void drownsummoned(int32_t u, int32_t lnr) {
  if (u >= 0 && blastundersea(lnr) && !canseeinsea(u)) killunit(u);
}

bool blastcorpses(int32_t lnr) {
  return lnr >= 0 && lnr <= MAXLNR && (land[lnr].corpses[0] > 0 || land[lnr].corpses[1] > 0);
}

void summonhere(int32_t x, int32_t y, int32_t lnr, int32_t side, int64_t dmg) {
  if (side < 0) {
    dbgprintf("*** Warning: summon without owner!!!\n");
    return;
  }
  int32_t code = static_cast<int32_t>(dmg), u = -1;
  if (code == -1) {
    // Code -1 raises a random undead and needs a corpse of either kind in the province.
    if (blastcorpses(lnr)) u = newtempunit(rndundead(side, lnr, 10, 100, 1), x, y, side, summonsquad);
  } else {
    int32_t iscom = 0;
    int32_t t = dosummon(side, lnr, code, &iscom);
    int32_t owner = side;
    // One summoning in ten with this code turns out to belong to the third side.
    if (code == -5 && random(100) < 10) owner = THIRDSIDE;
    // Unknown codes and missing corpses summon nothing.
    if (t > 0) u = newtempunit(t, x, y, owner, summonsquad);
  }
  if (u >= 0 && (mondata[unit[u].mnr].flags & MF_ILLUSION)) unit[u].ben2 |= BL_ILLUSION;
  drownsummoned(u, lnr);
}

void bordersummon(int32_t lnr, int32_t side, int64_t dmg) {
  if (side < 0) {
    dbgprintf("*** Warning bordsummon without owner!!!\n");
    return;
  }
  // The target square plays no part: the unit appears one row in from the top or bottom edge, at x
  // from 2 to the width less 3.
  int32_t y = random(100) < 50 ? 1 : bg.h - 2;
  int32_t x = random(bg.w - 4) + 2;
  int32_t u = newtempunit(static_cast<int32_t>(dmg), x, y, side, summonsquad);
  drownsummoned(u, lnr);
}

void summonhorror(int32_t x, int32_t y, int32_t lnr, int32_t side, int64_t dmg) {
  int32_t iscom = 0;
  int32_t t = dosummon(side, lnr, static_cast<int32_t>(dmg), &iscom);
  dbgprintf("sum24 %d = %s(%d) iscom%d\n", (int32_t)dmg, t > 0 ? mondata[t].name : "-", t, iscom);
  if (t <= 0) return;
  // The horror belongs to the third side whoever cast the spell. A commander has to go through ntc
  // rather than newtempunit.
  if (iscom)
    ntc(t, x, y, THIRDSIDE);
  else
    newtempunit(t, x, y, THIRDSIDE, -1);
}

void makeclouds(int32_t unr, int32_t side, int64_t dmg, int32_t effect, uint32_t spec, int32_t spr, int32_t len) {
  // The sprite record carries the cloud's effect, so a spell without a usable picture gets this
  // default instead of no cloud.
  if (spr < 0 || len < 1) spr = 10159, len = 5;
  for (int32_t i = 0; i <= blastlist.last; i++) {
    int32_t s = newbattlespr(blastlist.x[i], blastlist.y[i], spr, len, 1);
    if (s < 0) continue;
    battlesprrec &b = battlespr[s];
    b.side = static_cast<int16_t>(side);
    b.effect = static_cast<int16_t>(effect % 1000);
    b.frame = 0;
    // Effect 2103, for example, becomes effect 103 with a lifetime of 2 * 3 = 6.
    b.lifetime = static_cast<int16_t>(effect / 1000 * 3);
    b.unit = unr;
    b.damage = static_cast<int32_t>(dmg);
    b.special = static_cast<int32_t>(spec);
    b.frametime = 50;
  }
}

}  // namespace

int32_t addblast(int32_t x, int32_t y, int32_t value) {
  if (!onfield(x, y)) return -1;
  // Plain squares are listed once, but entries tied to a unit may repeat a square, so that units
  // standing together all show the blast.
  if (value < 0 && blastinlist(x, y)) return -1;
  if (blastlist.last + 1 >= MAXBLASTS) {
    dbgprintf("out of blasts\n");
    return -1;
  }
  return appendblast(x, y, value);
}

void addblastbeam(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  dbgprintf("addblastbeam %d %d -> %d %d\n", x1, y1, x2, y2);
  if (x1 < 0 || y1 < 0 || x2 < 0 || y2 < 0) return;
  // One step per square of horizontal plus vertical distance. From (2,2) to (5,3) that is 4 steps
  // of 0.75 and 0.25, from the centre of the square: they add (3,2) and (4,3), while the start and
  // the repeat are dropped. The end square is not reached; plainarea has already listed it.
  int32_t n = abs(x2 - x1) + abs(y2 - y1);
  if (n == 0) return;
  double dx = static_cast<double>(x2 - x1) / n, dy = static_cast<double>(y2 - y1) / n;
  double fx = x1 + 0.5, fy = y1 + 0.5;
  for (int32_t i = 0; i < n; i++) {
    int32_t sx = static_cast<int32_t>(fx), sy = static_cast<int32_t>(fy);
    if (sx != x1 || sy != y1) addblast(sx, sy, -1);
    fx += dx, fy += dy;
  }
}

int32_t blastsquare(int32_t unr, int32_t x, int32_t y, int32_t, int64_t dmg, int32_t area, int32_t effect,
                    uint32_t spec, uint32_t spechi, int32_t explspr, int32_t expllen, int32_t pen, int32_t path,
                    int32_t chained) {
  // A chained blast keeps oldvic. If the first one missed, it is still -1 and the chained blast
  // draws its own victim.
  if (!chained) oldvic = -1;
  dbgprintf("blastsqr: unr%d x%d y%d aoe%d dmg%d eff%d spc%x as%d al%d oldvic %d\n", unr, x, y, area,
            (int32_t)dmg, effect, spec, explspr, expllen, oldvic);
  quitif(unr >= MAXUNITS, "blastsquare: bad unr");
  // A negative unr is allowed and means no caster; land and side are then -1 unless overridden.
  int32_t lnr = unr >= 0 ? unit[unr].lnr : -1, side = unr >= 0 ? unit[unr].owner : -1;
  if (blastland >= 0) lnr = blastland, blastland = -1;
  if (blastside >= 0) side = blastside, blastside = -1;
  blastlist.last = -1;
  nvics = 0;
  if (area >= 662 && area <= 666 && lnr >= 0) {
    wholefieldarea(area, lnr, side, spec);
  } else if (area >= 1) {
    plainarea(unr, x, y, area, spechi);
  } else {
    // dmg goes by address, so what a shield takes off also lowers the burning and the damage given
    // to hitunit.
    singletarget(unr, x, y, lnr, &dmg, effect, spec);
  }
  // After a miss or with several victims oldvic stays as it was.
  if (nvics == 1) oldvic = vics[0];
  showblast(explspr, expllen);
  burnblast(dmg, effect, spec);
  // Explosion codes below -1 are screen effects of the battle view.
  if (explspr < -1) sqblastfx(explspr);
  // These effects return before any victim is hit, but the squares have already been drawn and may
  // be burning.
  switch (effect) {
    case EF_BLSUMMON:
      summonhere(x, y, lnr, side, dmg);
      return 0;
    case EF_BLBORDER:
      bordersummon(lnr, side, dmg);
      return 0;
    case EF_BLHORROR:
      summonhorror(x, y, lnr, side, dmg);
      return 0;
    case EF_BLSUMMONCOM: {
      int32_t iscom = 0;
      int32_t t = dosummon(side, lnr, static_cast<int32_t>(dmg), &iscom);
      if (t > 0) ntc(t, x, y, side);
      return 0;
    }
  }
  if (effect >= EF_BLCLOUD) {
    makeclouds(unr, side, dmg, effect, spec, explspr, expllen);
    return 0;
  }
  int32_t loc = area == 0 ? 0 : -1, best = 0;
  // hitunit may start other blasts; the victims are this blast's own.
  int32_t mine[MAXBLASTS];
  // nvics is copied for the same reason: a nested blast resets it. The result is the highest value
  // hitunit returned, or 0.
  int32_t n = nvics;
  std::copy(vics, vics + n, mine);
  for (int32_t i = 0; i < n; i++) {
    int32_t v = mine[i];
    dbgprintf("  affectvic vic%d hv%d spc%x\n", v, unit[v].hp, spec);
    best = std::max(best, hitunit(unr, v, dmg, effect, spec, spechi, pen, path, loc));
  }
  return best;
}

void spellblastsquare(int32_t cnr, int32_t spell, int32_t level, int32_t x, int32_t y) {
  dbgprintf("spellblastsquare cnr%d spl%d\n", cnr, spell);
  int32_t unr = cnr >= 0 && cnr <= highestcom ? com[cnr].unr : -1;
  bool valid = cnr >= 0 && cnr <= highestcom && unr >= 0;
  int32_t used[MAXSPELLCHAIN];
  int32_t chained = 0;
  // The chain stops at spell 0 or less, and does not start for a square whose x or y is below 1.
  for (int32_t k = 0, s = spell; s > 0 && x >= 1 && y >= 1; k++) {
    // Mods may link spells into a ring: a spell comes once, the chain is bounded.
    if (s >= SPELLROWS || k >= MAXSPELLCHAIN || std::find(used, used + k, s) != used + k) {
      dbgprintf("spellblastsquare: chain of spl%d stops at spl%d\n", spell, s);
      break;
    }
    used[k] = s;
    const spellrow &sp = spelldata[s];
    int32_t e = sp.effect, base = e < 1000 ? e : e % 1000;
    int64_t dmg = sp.damage;
    // For the summoning effects among these, damage is a monster type or code. Scaling one of 1000
    // or more by level would summon something else.
    bool plain = base == 10 || base == 11 || base == 1 || base == 23 || base == 31 || base == 43 || base == 21 ||
                 base == 54;
    if (!plain && dmg >= 1000) dmg = levelvalue(dmg, level);
    int32_t a = sp.aoe;
    if (a < 10000) {
      // The first spell covers one square where its area is 1 to 599 or 1000 to 9999, while 0 and
      // 600 to 999 stay as they are. Linked spells keep their area, with 1000 and more scaled by
      // level. Adding 10000 lifts the limit: 10005 covers 5 squares even in the first spell.
      if (k == 0 && ((a >= 1 && a <= 599) || (a >= 1000 && a <= 9999))) a = 1;
      else if (k >= 1 && a >= 1000) a = static_cast<int32_t>(levelvalue(a, level));
    } else {
      a -= 10000;
      if (a >= 1000) a = static_cast<int32_t>(levelvalue(a, level));
    }
    int32_t pen = 1;
    if (valid) {
      int32_t p = sp.path[0] >= 0 ? getpath(cnr, sp.path[0]) : 0;
      // Half of the path level above the requirement, with 1 added before halving. Level 5 for a
      // requirement of 2 gives (5 + 1 - 2) / 2 = 2, plus the item bonus. Without a valid commander
      // it stays 1.
      pen = std::max(0, getitemfx(cnr, FX_SPELLPEN, 1) + (p + 1 - std::max<int32_t>(sp.pathlevel[0], 0)) / 2);
    }
    blastsquare(unr, x, y, 10, dmg, a, e, static_cast<uint32_t>(sp.spec) | 0x40000000u,
                static_cast<uint32_t>(sp.spec >> 32), sp.explspr[0], sp.explspr[1], pen, sp.path[0], chained);
    s = sp.nextspell;
    // Only a linked spell with area 0 follows the same victim; one with an area starts afresh and
    // makes blastsquare forget oldvic.
    chained = s > 0 && s < SPELLROWS && spelldata[s].aoe == 0;
  }
}

/*
 * Judges battle spells for a commander: whether he can cast one, how much it is worth now and
 * which square to aim at. evalspell checks water, paths, gems and fatigue, then scores battlefield
 * enchantments by rolls, summons by the worth of the monster, and the rest through spellscore.
 * spellscore sums unitscore over the units a casting would reach; unitscore hands bit-mask effects
 * to scbattleench, scstatus and scafflict. Harm to enemies and help to friends count as positive.
 * Scores contain random rolls, and presence answers stay cached until forgetcaches runs.
 */
#include "magic/spellchoice.h"

#include <algorithm>
#include <climits>

#include "battle/battlestate.h"
#include "battle/fieldquery.h"
#include "battle/grid.h"
#include "battleview/refresh.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "frontend/teams.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_armor.h"
#include "game/rules_combat.h"
#include "game/rules_hp.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_protection.h"
#include "game/rules_size.h"
#include "game/rules_unitstats.h"
#include "game/rules_weapons.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "magic/hitunit.h"
#include "magic/itemritual.h"
#include "magic/items.h"
#include "magic/levelvalue.h"
#include "magic/spells.h"
#include "magic/summon.h"

namespace {

enum {
  SC_FX_OUTSIDEBOOK = 388,
  SC_FX_NOMIND = 404,
  SC_FX_SECONDSHAPE = 194,
  SC_FX_FIRESHIELD = 163,
  SC_CACHESLOTS = 16,
  SC_SQUARESLOTS = 256,
};

// Answers of the presence tests for one battle turn, per kingdom and province.
struct scpresence {
  // One remembered answer per kingdom: value is 0 or 1 for the province in lnr, and -1 while
  // nothing is known.
  int16_t lnr[MAXKINGDOMS];
  int8_t value[MAXKINGDOMS];
};
// Plain zero initialisation would read as a known "no" for province 0, so both caches start from
// this function instead.
scpresence scpresenceempty() {
  scpresence p;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    p.lnr[k] = -1;
    p.value[k] = -1;
  }
  return p;
}
scpresence scmages = scpresenceempty(), scmissiles = scpresenceempty();

// The key is the kingdom, the province and all four masks; value holds the answer 0, 1 or 2.
struct scresistentry {
  int32_t kingdom, lnr;
  uint32_t masks[4];
  int32_t value;  // -1 free
};
scresistentry scresist[SC_CACHESLOTS] = {
    {0, 0, {}, -1}, {0, 0, {}, -1}, {0, 0, {}, -1}, {0, 0, {}, -1}, {0, 0, {}, -1}, {0, 0, {}, -1},
    {0, 0, {}, -1}, {0, 0, {}, -1}, {0, 0, {}, -1}, {0, 0, {}, -1}, {0, 0, {}, -1}, {0, 0, {}, -1},
    {0, 0, {}, -1}, {0, 0, {}, -1}, {0, 0, {}, -1}, {0, 0, {}, -1}};
// The slot the next new answer overwrites, going round the table.
int32_t scresistnext;

// Weight of lasting effects by battle turn: 4 on turn 0, 2 on turn 1 and 1 afterwards, so that
// they are favoured early.
int32_t scclampturnweight(int32_t turn) { return turn == 0 || turn == 1 ? std::max((2 - turn) * 2, 1) : 1; }

// Level without communion levels; a path outside the range counts as 0, so a spell without a path
// that needs level 0 passes the tests.
int32_t sclevel(int32_t cnr, int32_t path) { return path >= 0 && path < NPATHS ? getpath(cnr, path) : 0; }

// Level with the communion's extra levels.
int32_t sclevelc(int32_t cnr, int32_t path) {
  return path >= 0 && path < NPATHS ? getpath(cnr, path) + commbonus(cnr, path) : 0;
}

bool scunderwater(int32_t lnr) { return lnr >= 0 && lnr < MAXLANDS && (landgeo[lnr].terrain & TER_SEA); }

// The under-water rules of bsmc and evalspell: 0 castable, else -5 or -6.
int32_t scwaterrule(const spellrow &sp, int32_t lnr) {
  // A spell needs bit 0x800000 to be cast under water, else -5; one with bit 0x2000000 can't be
  // cast outside it, which gives -6.
  bool sea = scunderwater(lnr);
  if (!(sp.spec & 0x800000) && sea) return -5;
  if ((sp.spec & 0x2000000) && !sea) return -6;
  return 0;
}

bool scalive(int32_t u) { return u >= 0 && u < MAXUNITS && unit[u].hp > 0; }

uint64_t sctypeflags(int32_t u) {
  int32_t t = unit[u].mnr;
  return t >= 0 && t < MONROWS ? mondata[t].flags : 0;
}

// A type number outside the table falls back to row 0, so the reference can always be read.
const monrow &sctype(int32_t u) {
  int32_t t = unit[u].mnr;
  return mondata[t >= 0 && t < MONROWS ? t : 0];
}

// A product held well inside 64 bits, so that sums of products stay exact
// enough and the caller's saturation to 32 bits decides.
int64_t scmul(int64_t a, int64_t b) {
  // The multiplication is done in 128 bits and then cut to 2^60 either way, so a product cannot
  // wrap and a few of them can still be added.
  __int128 p = static_cast<__int128>(a) * b;
  const __int128 cap = static_cast<__int128>(1) << 60;
  return static_cast<int64_t>(p > cap ? cap : p < -cap ? -cap : p);
}

int32_t scsummontarget(int32_t u, int32_t h, int32_t *x, int32_t *y) {
  // The column is drawn first, ahead of the caster as he faces, with the full h. Only then is h
  // cut to 2, so a long range moves the summons forward but leaves them near the caster's row.
  int32_t step = random(h + 1);
  *x = unit[u].facing ? unit[u].x - step : unit[u].x + step;
  h = std::min(h, 2);
  *y = unit[u].y + random(2 * h + 1) - h;
  return 0;
}

// The worth of a summoned type and the shapes it takes after.
int64_t scsummonvalue(int32_t type) {
  // A type with attack, defence, strength and hit points of 10 is worth 2 * (10 + 10 + 10 + 20) =
  // 100, and 140 if ethereal. Later shapes add their own worth; the limit of 10 shapes ends a
  // chain that loops back on itself.
  int64_t v = 0;
  for (int32_t k = 0; type > 0 && type < MONROWS && k < 10; k++) {
    const monrow &m = mondata[type];
    v += 2 * (int64_t{m.att} + m.def + m.str + 2 * int64_t{m.hp});
    if (m.flags & MF_ETHEREAL) v += 4 * int64_t{m.hp};
    if ((m.flags & MF_TRAMPLE) || m.fxid[0] == SC_FX_FIRESHIELD) v += 4 * int64_t{m.hp};
    int32_t next = getmonfx(type, SC_FX_SECONDSHAPE);
    if (next <= 0) break;
    type = next;
  }
  return v;
}

// Worth grows with hit points above 8. With 15 hit points and protection 10, 7 * 7 = 49 is cut to
// 16 because the unit is both small and badly protected. The result is at least 1.
int64_t scfireshieldx(int32_t t, int32_t h, bool logs) {
  int64_t x = 7 * (int64_t{h} - 8);
  if (logs) dbgprintf("  Fireshield b %d\n", satscore(x));
  x = std::max<int64_t>(x, getprot(t, 0, 0) - 150);
  if (logs) dbgprintf("  Fireshield b %d\n", satscore(x));
  if (h < 20 && getprot(t, 0, 0) < 15) x /= 3;
  return std::max<int64_t>(x, 1);
}

bool scench(int32_t kind, int32_t lnr) { return findench(kind, lnr, -1) >= 0; }

int64_t scbattleench(int32_t cnr, int32_t t, int32_t turn, int32_t spell, int64_t s, int64_t w, int64_t m);
int32_t unitscore(int32_t cnr, int32_t spell, int32_t t, int32_t turn, int32_t level);
int64_t scstatus(int32_t cnr, int32_t t, int64_t s, int64_t w, int64_t m, uint64_t M);
int64_t scafflict(int32_t t, int64_t s, uint64_t M);

}  // namespace

int32_t satscore(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Coordinates of -1 match no square of the field, so every slot counts as empty.
void clearsqscores(sqscorecache &c) {
  for (int32_t i = 0; i < SC_SQUARESLOTS; i++) {
    c.score[i] = 0;
    c.x[i] = -1;
    c.y[i] = -1;
  }
}

// Different squares can share a slot: (3, 2) gives 35, and (3, 18) gives 291, which is also 35
// after the modulo. That is why sqscorecached compares the stored coordinates. Adding 256 before
// the second modulo keeps negative input in range.
int32_t sqscoreslot(int32_t x, int32_t y) { return ((y * 16 + x) % 256 + 256) % 256; }

int32_t sqscorecached(const sqscorecache &c, int32_t x, int32_t y) {
  int32_t i = sqscoreslot(x, y);
  return c.x[i] == x && c.y[i] == y;
}

// Nothing else empties these caches, so this has to run when units may have died, moved or gained
// protection; otherwise the old answers go on being used.
void forgetcaches() {
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    scmages.lnr[k] = scmissiles.lnr[k] = -1;
    scmages.value[k] = scmissiles.value[k] = -1;
  }
  for (scresistentry &e : scresist) e.value = -1;
  scresistnext = 0;
}

// Each answer is kept for the kingdom and province it was asked for.
int32_t enemymages(int32_t kingdom, int32_t lnr) {
  if (kingdom < 0 || kingdom >= MAXKINGDOMS || lnr < 0 || lnr > MAXLNR) return 0;
  // There is a single slot per kingdom, so asking about another province replaces the answer held.
  if (scmages.lnr[kingdom] == lnr && scmages.value[kingdom] >= 0) return scmages.value[kingdom];
  int32_t found = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0 && !found; c = nextlandcom(lnr, c)) {
    int32_t u = com[c].unr;
    if (scalive(u) && unit[u].lnr == lnr && unit[u].owner != kingdom && ismage(c)) found = 1;
  }
  scmages.lnr[kingdom] = static_cast<int16_t>(lnr);
  scmages.value[kingdom] = static_cast<int8_t>(found);
  return found;
}

// Works like enemymages, but looks at all living units and asks whether their first missile value
// is above 0.
int32_t enemymissiles(int32_t kingdom, int32_t lnr) {
  if (kingdom < 0 || kingdom >= MAXKINGDOMS || lnr < 0 || lnr > MAXLNR) return 0;
  if (scmissiles.lnr[kingdom] == lnr && scmissiles.value[kingdom] >= 0) return scmissiles.value[kingdom];
  int32_t found = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0 && !found; u = nextlandunit(lnr, u))
    if (scalive(u) && unit[u].owner != kingdom && getmissile(u, 0) > 0) found = 1;
  scmissiles.lnr[kingdom] = static_cast<int16_t>(lnr);
  scmissiles.value[kingdom] = static_cast<int8_t>(found);
  return found;
}

int32_t threatpresent(int32_t kingdom, int32_t lnr, int32_t typemask, uint32_t benlo, uint32_t benhi,
                      uint32_t ben2lo, uint32_t ben2hi, int32_t attr, int32_t path) {
  if (lnr < 0 || lnr > MAXLNR) return 0;
  // The cached mage test comes first and saves the walk over the commanders when no enemy mage is
  // there.
  if (path >= 0 && enemymages(kingdom, lnr)) {
    for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
      int32_t u = com[c].unr;
      if (scalive(u) && unit[u].lnr == lnr && unit[u].owner != kingdom && sclevel(c, path) > 0) return 1;
    }
  }
  // With no mask and no attribute the path test was the whole question, and the walk over the
  // units is skipped.
  if (typemask == 0 && benlo == 0 && benhi == 0 && ben2lo == 0 && ben2hi == 0 && attr == 0) return 0;
  // The 32-bit type mask is widened with its sign: a negative one also selects the whole upper
  // half of the type flags.
  const uint64_t tmask = static_cast<uint32_t>(typemask) | (typemask < 0 ? 0xffffffff00000000ull : 0);
  const uint64_t bmask = benlo | uint64_t{benhi} << 32, b2mask = ben2lo | uint64_t{ben2hi} << 32;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    if (!scalive(u)) continue;
    if ((sctypeflags(u) & tmask) || (unit[u].ben & bmask) || (unit[u].ben2 & b2mask)) return 1;
    if (attr != 0 && getunitfx(u, attr, 1) > 0) return 1;
  }
  return 0;
}

// Answers 2 when no unit of the side lacks the protection, which includes a side with no units, 1
// when more than three in four have it, and 0 otherwise. With 3 unprotected, 10 protected give 1,
// but 9 give 0 because 9 is not above 3 * 3.
static int32_t scresistcount(int32_t kingdom, int32_t lnr, bool friends, uint32_t typelo, uint32_t typehi,
                             uint32_t benlo, uint32_t benhi) {
  if (lnr < 0 || lnr > MAXLNR) return 2;
  const uint64_t tmask = typelo | uint64_t{typehi} << 32, bmask = benlo | uint64_t{benhi} << 32;
  int32_t yes = 0, no = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    if (!scalive(u) || (unit[u].owner == kingdom) != friends) continue;
    if ((sctypeflags(u) & tmask) || (unit[u].ben & bmask)) yes++;
    else no++;
  }
  if (no == 0) return 2;
  return yes > 3 * no ? 1 : 0;
}

int32_t friendsresist(int32_t kingdom, int32_t lnr, uint32_t typelo, uint32_t typehi, uint32_t benlo,
                      uint32_t benhi) {
  const uint32_t masks[4] = {typelo, typehi, benlo, benhi};
  // A hit needs all parts of the key to agree. On a miss the answer is counted and written over
  // the next slot in turn, so the table holds the last sixteen different questions.
  for (const scresistentry &e : scresist)
    if (e.value >= 0 && e.kingdom == kingdom && e.lnr == lnr && std::equal(masks, masks + 4, e.masks))
      return e.value;
  int32_t v = scresistcount(kingdom, lnr, true, typelo, typehi, benlo, benhi);
  scresistentry &e = scresist[scresistnext];
  scresistnext = (scresistnext + 1) % SC_CACHESLOTS;
  e.kingdom = kingdom;
  e.lnr = lnr;
  std::copy(masks, masks + 4, e.masks);
  e.value = v;
  return v;
}

// Not cached: the units are counted at each call.
int32_t enemiesresist(int32_t kingdom, int32_t lnr, uint32_t typelo, uint32_t typehi, uint32_t benlo,
                      uint32_t benhi) {
  return scresistcount(kingdom, lnr, false, typelo, typehi, benlo, benhi);
}

// Counts living units in the square of side 2 * radius + 1 around the unit, clipped to the field.
// The centre is included, so a living unit on the field is one of its own friends.
static int32_t scnear(int32_t unr, int32_t radius, bool friends) {
  if (unr < 0 || unr >= MAXUNITS) return 0;
  const unitrec &me = unit[unr];
  int32_t n = 0;
  for (int32_t y = std::max(me.y - radius, 0); y <= std::min(me.y + radius, bg.h - 1); y++)
    for (int32_t x = std::max(me.x - radius, 0); x <= std::min(me.x + radius, bg.w - 1); x++)
      for (int32_t i = 0; i < SQSLOTS; i++) {
        int32_t u = bgsq[x][y].u[i];
        // The units of a square are kept without gaps, so the first negative entry ends it.
        if (u < 0) break;
        if (scalive(u) && (unit[u].owner == me.owner) == friends) n++;
      }
  return n;
}

int32_t friendsnear(int32_t unr, int32_t radius) { return scnear(unr, radius, true); }
int32_t enemiesnear(int32_t unr, int32_t radius) { return scnear(unr, radius, false); }

int32_t nbrpathcoms(int32_t kingdom, int32_t lnr, int32_t path) {
  if (lnr < 0 || lnr > MAXLNR) return 0;
  int32_t n = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    int32_t u = com[c].unr;
    if (scalive(u) && unit[u].lnr == lnr && unit[u].owner == kingdom && sclevel(c, path) > 0) n++;
  }
  return n;
}

// Answers 1 if the commander can cast the spell in battle, else a reason: -4 no battle spell, -5
// or -6 water, -7 refused to a target of ismor50, -2 second path too low, -1 first path too low.
// The second path is tested first, so a caster short in both gets -2. Communion levels and gems
// don't count here; evalspell looks at those.
int32_t bsmc(int32_t cnr, int32_t spell) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "bsmc: bad cnr");
  const int32_t u = com[cnr].unr;
  quitif(u < 0 || u >= MAXUNITS, "bsmc: bad unr");
  // Spellbooks come from orders files: a number past the table is no spell.
  if (spell < 0 || spell >= SPELLROWS) return -4;
  const spellrow &sp = spelldata[spell];
  if (sp.effect >= SPELL_RITUAL) return -4;
  if (int32_t w = scwaterrule(sp, unit[u].lnr)) return w;
  if (getspellattr(spell, SC_FX_NOMIND) > 0 && ismor50(u)) return -7;
  if (sp.path[1] >= 0 && sclevel(cnr, sp.path[1]) < sp.pathlevel[1]) return -2;
  if (sclevel(cnr, sp.path[0]) < sp.pathlevel[0]) return -1;
  return 1;
}

// Counts the castable spells of the kingdom's book. An item with at least 5 of the outside-book
// attribute lifts a smaller count to 25: 7 becomes 25, while 40 stays.
int32_t esc(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "esc: bad cnr");
  const int32_t u = com[cnr].unr;
  quitif(u < 0 || u >= MAXUNITS, "esc: bad unr");
  const int32_t o = unit[u].owner;
  quitif(o < 0 || o >= MAXKINGDOMS, "esc: bad o");
  int32_t n = 0;
  for (int32_t i = 0; i < SPELLBOOKLEN && static_cast<int16_t>(spellbook[o][i]) >= 0; i++) {
    int32_t s = spellbook[o][i];
    if (isspellrow(s) && bsmc(cnr, s) > 0) n++;
  }
  if (getitemfx(cnr, SC_FX_OUTSIDEBOOK, 1) >= 5 && n <= 25) n = 25;
  return n;
}

// The n-th spell granted by the carried items whose effect is a battle
// spell (rituals 0) or a ritual (rituals 1).
static int32_t scitemspell(int32_t cnr, int32_t n, int32_t rituals) {
  for (int32_t slot = 0; slot < COMITEMS; slot++) {
    int32_t item = com[cnr].items[slot];
    if (item < 1 || item >= ITEMROWS || !itemdata[item].spell[0]) continue;
    int32_t s = spellname2nbr(itemdata[item].spell);
    // An item naming a spell that the table lacks is a data error, reported here before the number
    // could be used as an index.
    if (s < 0) failf("name2spell: no spell called %s!!", itemdata[item].spell);
    if ((spelldata[s].effect >= SPELL_RITUAL) != (rituals != 0)) continue;
    // Only spells of the wanted kind use up n, so n = 0 is the first match. The final 0 tells
    // callers that loop over n to stop.
    if (n-- == 0) return s;
  }
  return 0;
}

int32_t gispl(int32_t cnr, int32_t n) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "gispl: bad cnr");
  return scitemspell(cnr, n, 0);
}

int32_t itemritual(int32_t cnr, int32_t n) {
  if (cnr < 0 || cnr >= MAXCOMS) return 0;
  return scitemspell(cnr, n, 1);
}

// Returns the worth of casting the spell now, or a negative code when it can't be cast. An item
// spell skips the path and gem rules. The order of the tests matters to callers that read the
// code, as the first failure is the one returned.
int32_t evalspell(int32_t cnr, int32_t spell, int32_t itemflag, int32_t turn, int32_t usegems, int32_t *x,
                  int32_t *y) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "evalspell: bad cnr");
  const int32_t u = com[cnr].unr;
  quitif(u < 0, "evalspell: bad unr");
  quitif(u >= MAXUNITS, "evalspell: bad unr");
  quitif(unit[u].mnr < 0 || unit[u].mnr > MAXMNR, "evalspell: bad monster");
  int32_t sx = unit[u].x, sy = unit[u].y;
  // The caster's own square is written before any test, so x and y hold usable values on each
  // refusal as well.
  if (x) *x = sx;
  if (y) *y = sy;
  if (spell < 0 || spell >= SPELLROWS) return -4;
  const spellrow &sp = spelldata[spell];
  const int32_t owner = unit[u].owner, lnr = unit[u].lnr;
  if (sp.effect >= SPELL_RITUAL) return -4;
  if (int32_t w = scwaterrule(sp, lnr)) return w;
  if (!itemflag && sp.path[1] >= 0 && sclevelc(cnr, sp.path[1]) < sp.pathlevel[1]) return -2;
  const int32_t path0 = sp.path[0];
  int32_t level, f;
  if (itemflag) {
    // An item casts at exactly the level the spell needs, for a flat fatigue of 5.
    level = sp.pathlevel[0];
    f = 5;
  } else {
    // One extra gem may raise the level by one. This is dropped when the cost in gems already
    // reaches the caster's own level: a 300 fatigue spell costs 3 gems and gets no boost from a
    // level 3 caster.
    int32_t boost = battlegems(cnr, path0) >= 1 && usegems ? 1 : 0;
    if (sp.fatiguecost / 100 >= sclevel(cnr, path0)) boost = 0;
    level = sclevelc(cnr, path0);
    int32_t margin = boost + level - sp.pathlevel[0];
    if (margin < 0) return -1;
    if (sp.fatiguecost >= 100 && !usegems) {
      dbgprintf("Don't waste  vis for %s\n", sp.name);
      return -3;
    }
    int32_t avail = path0 == P_BLOOD ? nofslaves(cnr) : battlegems(cnr, path0);
    // When the level is only reached with the boost, the boosting gem is used up too, leaving one
    // fewer for the cost.
    if (sp.pathlevel[0] > level) avail--;
    if (sp.fatiguecost / 100 > avail) {
      dbgprintf("Not enough vis for %s\n", sp.name);
      return -3;
    }
    // Spare levels divide the fatigue. A cost of 60 for a level 2 spell, cast at level 3 with a
    // boost, has margin 2 and gives 60 / 3 = 20.
    f = sp.fatiguecost / (margin + 1);
  }
  const int32_t range = static_cast<int32_t>(std::min<int64_t>(levelvalue(sp.range, level), 1000));
  const int64_t nreff = levelvalue(sp.nreff, level);
  int32_t e = sp.effect;
  // The last three digits are the effect proper, so 2043 is handled as 43; sp.effect keeps the
  // thousands, which the summon branch reads below.
  if (e >= 1000 && e <= 9999) e %= 1000;
  int64_t score = 0;
  if (e == 81) {
    const int64_t k = sp.damage;
    const int32_t ownprov = lnr;
    // An enchantment of this kind that the kingdom already has here is worth nothing more.
    if (findench(static_cast<int32_t>(std::clamp<int64_t>(k, INT32_MIN, INT32_MAX)), ownprov, owner) >= 0) {
      score = 0;
    } else if (k >> 32 != 0) {
      score = 1;
    } else {
      // True when all or more than three in four of the caster's own units resist. Enchantments
      // tested with it get a large roll in that case and at most a small one otherwise, because
      // they would strike the own side as well.
      auto fr = [&](uint32_t type, uint32_t ben) { return friendsresist(owner, ownprov, type, 0, ben, 0) >= 1; };
      switch (k) {
        case 4: score = isundead(u) ? drn(1000) + 150 : 1; break;
        case 12: score = drn(1000) + 100; break;
        case 10: case 13: score = drn(1000) + 75; break;
        case 5: score = drn(1000) + 200; break;
        case 2: score = drn(1000) + 50; break;
        case 21: case 92: case 11: case 3: case 85: score = drn(5); break;
        case 7: score = weatherrain ? 0 : drn(5); break;
        case 6: score = fr(0x200, 0x400) ? drn(1000) + 100 : drn(5); break;
        case 25: score = fr(0x200, 0x400) ? drn(1000) + 200 : drn(5); break;
        case 45: score = fr(0x400, 0x1000000) ? drn(1000) + 75 : drn(5); break;
        case 9: score = fr(0x40, 0x1000) ? drn(1000) + 100 : drn(5); break;
        case 34: score = fr(0x40000, 0x800) ? drn(1500) + 75 : drn(5); break;
        case 68: score = fr(0x20, 0) ? drn(1500) + 75 : drn(5); break;
        default: score = 1; break;
      }
    }
  } else if (e == 1 || e == 43 || e == 21) {
    int32_t comflag = 0;
    int32_t type = dosummon(owner, lnr, static_cast<int32_t>(std::clamp<int64_t>(sp.damage, INT32_MIN, INT32_MAX)),
                            &comflag);
    // The number summoned times the worth of one. Effects from 2000 count double and those from
    // 4000 triple.
    score = scmul(nreff, scsummonvalue(type));
    if (sp.effect >= 4000) score = scmul(score, 3);
    else if (sp.effect >= 2000) score = scmul(score, 2);
    if (score < 1) return satscore(score);
    // A roll scales the worth, with 40 percent as its fixed part, and the result is kept at 10 or
    // more.
    score = std::max<int64_t>(scmul(dn(120) + 40, score) / 100, 10);
    scsummontarget(u, std::min(range / 2, 5), &sx, &sy);
  } else if (e == 31) {
    score = drn(10);
    scsummontarget(u, std::min(range, 7), &sx, &sy);
  } else {
    // Negative scores become 0 here, so they can't be read as one of the refusal codes.
    score = std::max(spellscore(cnr, spell, turn, &sx, &sy), 0);
  }
  if (x) *x = sx;
  if (y) *y = sy;
  if (score < 1) return satscore(score);
  // Dear spells lose worth: fatigue 10 leaves the score as it is, since 100 / 100 is 1, and
  // fatigue 110 halves it.
  score = scmul(score, 100) / (f + 90);
  // A casting that would bring the caster to 100 fatigue or more keeps a third of its score,
  // except for effect 103.
  if (unit[u].fatigue + f >= 100 && e != 103) {
    dbgprintf("Spell punished for excessive fatigue %d -> %d\n", satscore(score), satscore(score / 3));
    score /= 3;
  }
  // The divisions may have reached 0, which would look like a worthless spell; anything that got
  // this far stays at 1 or more.
  score = std::max<int64_t>(score, 1);
  bgshowslow();
  dbgprintf("Eval: %s score %d (fat %d)\n", sp.name, satscore(score), f);
  return satscore(score);
}

// Scores a spell in one of three ways: over all living units of the province when the area is
// above 600, on the caster alone when range and area are both 0, and otherwise by trying each
// occupied square in range. In the last case ox and oy receive the best square; in the others they
// keep the caster's.
int32_t spellscore(int32_t cnr, int32_t spell, int32_t turn, int32_t *ox, int32_t *oy) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "spellscore: bad caster");
  const int32_t u = com[cnr].unr;
  quitif(u < 0 || u >= MAXUNITS, "spellscore: bad unr");
  quitif(spell < 0 || spell >= SPELLROWS, "spellscore: bad spell");
  const spellrow &sp = spelldata[spell];
  const unitrec &me = unit[u];
  const int32_t level = sclevel(cnr, sp.path[0]);
  const int64_t R = std::min<int64_t>(levelvalue(sp.range, level), 1000);
  // From 10000 on, only the last four digits of the area count, so 10005 is taken as 5.
  const int64_t A = std::min<int64_t>(levelvalue(sp.aoe >= 10000 ? sp.aoe % 10000 : sp.aoe, level), 100000);
  const int64_t N = std::min<int64_t>(levelvalue(sp.nreff, level), 100000);
  if (ox) *ox = me.x;
  if (oy) *oy = me.y;
  int64_t score = 0;
  bool scorat = false;
  if (A > 600) {
    const int32_t lnr = me.lnr;
    for (int32_t t = lnr >= 0 ? firstlandunit(lnr) : -1; t >= 0; t = nextlandunit(lnr, t)) {
      if (!scalive(t)) continue;
      score += unitscore(cnr, spell, t, turn, level);
      dbgprintf("%s -> %s = %d\n", sp.name, sctype(t).name, satscore(score));
      // Remembers that some unit mattered even if gains and losses later cancel out; the end of
      // the function uses it.
      if (score != 0) scorat = true;
    }
    if (scorat) score += drn(10);
  } else if (R == 0 && A == 0) {
    score = unitscore(cnr, spell, u, turn, level);
  } else {
    // Each search keeps its own cache: a nested search (the aura rule) must
    // not empty the squares the outer one has summed.
    sqscorecache cache;
    clearsqscores(cache);
    // Low enough that any ordinary square beats it. If no square qualifies it stays, and the
    // negative result counts as nothing to cast at.
    int64_t best = -9999;
    const int32_t e = sp.effect;
    const bool harmful = e == 2 || e == 24 || e == 107 || e == 105 || e == 4 || e == 103 || e == 7 || e == 11 ||
                         e == 3;
    const bool helpful = e == 13 || e == 8 || e == 10 || e == 23;
    const int32_t r = static_cast<int32_t>(R);
    for (int32_t y = std::max(me.y - r, 0); y <= std::min(me.y + r, bg.h - 1); y++)
      for (int32_t x = std::max(me.x - r, 0); x <= std::min(me.x + r, bg.w - 1); x++) {
        const int32_t first = bgsq[x][y].u[0];
        // Empty squares are not aimed at, though their neighbours may still be counted in a blast
        // around an occupied one. The first unit decides whose square it is for the two tests
        // below.
        if (first < 0) continue;
        if (harmful && R > 0 && unit[first].owner == me.owner) continue;
        if (helpful && unit[first].owner != me.owner) continue;
        const int32_t d = griddist(me.x, me.y, x, y);
        // The loops cover a full square around the caster; this removes the places whose grid
        // distance is beyond the range.
        if (d > R) continue;
        int32_t radius;
        int64_t centre, ring;
        // Weights are percentages of a square's score. Large areas, or many effects at a distance,
        // are spread over 25 squares, smaller ones over 9: area 5 gives 5 * 100 / 9 = 55 for each.
        // A single imprecise shot puts 36 on the aimed square and 8 on each neighbour, which makes
        // 36 + 8 * 8 = 100; with precision 20 or more all 100 lie on the aimed square.
        if (A > 10 || (N >= 16 && d > 5)) {
          radius = 2;
          centre = ring = std::max<int64_t>(A, 1) * N * 100 / 25;
        } else if (A <= 1 && N <= 1) {
          if (sp.precision < 20) {
            radius = 1;
            centre = 36;
            ring = 8;
          } else {
            radius = 0;
            centre = 100;
            ring = 0;
          }
        } else {
          radius = 1;
          centre = ring = std::max<int64_t>(A, 1) * N * 100 / 9;
        }
        int64_t total = 0;
        bool struck = false;
        for (int32_t by = std::max(y - radius, 0); by <= std::min(y + radius, bg.h - 1); by++)
          for (int32_t bx = std::max(x - radius, 0); bx <= std::min(x + radius, bg.w - 1); bx++) {
            const int32_t slot = sqscoreslot(bx, by);
            int64_t S;
            // Blasts around neighbouring targets overlap, so a square's units are weighed once and
            // the sum is reused.
            if (sqscorecached(cache, bx, by)) {
              S = cache.score[slot];
            } else {
              S = 0;
              for (int32_t i = 0; i < SQSLOTS; i++) {
                int32_t t = bgsq[bx][by].u[i];
                if (t < 0) break;
                if (unit[t].owner != me.owner && S > 0) struck = true;
                S += unitscore(cnr, spell, t, turn, level);
              }
              cache.score[slot] = satscore(S);
              cache.x[slot] = bx;
              cache.y[slot] = by;
              // Read back from the cache so that a fresh square and a cached one give the same
              // value after saturation to 32 bits.
              S = cache.score[slot];
            }
            const int32_t k = nbrinsq(bx, by);
            // Without an area only one unit of the square is struck, so the sum is averaged: 30
            // over three units counts as 10. The cache keeps the undivided sum.
            if (k > 0 && A == 0 && S >= 1) S = std::max<int64_t>(S / k, 1);
            total += S * (bx == x && by == y ? centre : ring);
            // Clamped after each square so that the running sum can't overflow.
            total = std::clamp<int64_t>(total, -(int64_t{1} << 60), int64_t{1} << 60);
          }
        int64_t V = total / 100;
        // A total between 1 and 99 would vanish in the division, so it is kept as 1.
        if (total > 0) V = std::max<int64_t>(V, 1);
        if (V >= 1) {
          V = std::max<int64_t>(V + dn(10) - 5, 1);
          // Distance changes the worth. On the close branch distance 5 doubles it and distance 2
          // or less multiplies it by five. Otherwise an imprecise spell keeps full worth to
          // distance 10 and half at 20, a precise one full worth to 15 and three quarters at 20.
          if (struck && d < 10) V = V * 10 / std::max(d, 2);
          else if (sp.precision < 20) V = V * 10 / std::max(d, 10);
          else V = V * 15 / std::max(d, 15);
          V = std::max<int64_t>(V, 1);
        }
        // The strict comparison leaves a tie with the square found first, in order of rows and
        // then columns.
        if (V > best) {
          dbgprintf("best %s this far, %d %d (%d pnts)\n", sp.name, x, y, satscore(V));
          if (ox) *ox = x;
          if (oy) *oy = y;
          best = V;
        }
      }
    score = best;
  }
  // Varies the final score around its size, starting from 80 percent plus a roll, so that near
  // equal spells don't always rank the same way.
  const int64_t b = drn(40) + 80;
  if (score > 0) score = std::max<int64_t>(scmul(b, score) / 100 + drn(10) - 5, 1);
  dbgprintf("spellscore, %s score %d (boost %d scorat %d)\n", sp.name, satscore(score), static_cast<int32_t>(b),
            scorat ? 1 : 0);
  if (score > 0) return satscore(score);
  // A spell over the whole field that touched somebody but came out at or below zero still scores
  // 1, which keeps it possible as a last choice.
  if (scorat) return 1;
  return satscore(score);
}

// Finds the caster's level for a single question; spellscore calls unitscore directly to avoid
// looking it up per target.
int32_t spellunitscore(int32_t cnr, int32_t spell, int32_t t, int32_t turn) {
  quitif(cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "spellunitscore: bad unr");
  if (t < 0 || t >= MAXUNITS || spell < 0 || spell >= SPELLROWS) return 0;
  return unitscore(cnr, spell, t, turn, sclevel(cnr, spelldata[spell].path[0]));
}

namespace {

// spellunitscore with the caster's level in the spell's first path, which a
// search over many targets finds once: weighing a target changes nothing
// the level depends on, or puts it back before the next.
int32_t unitscore(int32_t cnr, int32_t spell, int32_t t, int32_t turn, int32_t level) {
  quitif(cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "spellunitscore: bad unr");
  if (t < 0 || t >= MAXUNITS || spell < 0 || spell >= SPELLROWS) return 0;
#ifndef NDEBUG
  failif(level != sclevel(cnr, spelldata[spell].path[0]), "spellunitscore: the caster's level changed in a search");
#endif
  const int32_t cu = com[cnr].unr;
  const spellrow &sp = spelldata[spell];
  const unitrec &tu = unit[t];
  const monrow &T = sctype(t);
  const uint64_t tf = sctypeflags(t);
  // The sign of the target's side: 1 for friends, -1 for enemies. Harmful effects multiply by -s,
  // so damage to an enemy comes out positive.
  const int64_t s = tu.owner == unit[cu].owner ? 1 : -1;
  const int64_t w = scclampturnweight(turn);
  // On the first two turns effects on the caster himself count double where m is used.
  const int64_t m = t == cu && (turn == 0 || turn == 1) ? 2 : 1;
  const int64_t h = tu.hp;
  int32_t e = sp.effect;
  if (e >= 1000) e %= 1000;
  const uint32_t slo = static_cast<uint32_t>(sp.spec), shi = static_cast<uint32_t>(sp.spec >> 32);
  // For these effects the damage value is a mask, a type or an attribute number, so it must not go
  // through the per-level conversion.
  const bool plain = e == 10 || e == 11 || e == 1 || e == 23 || e == 31 || e == 43 || e == 21 || e == 54 ||
                     (e >= 500 && e <= 699);
  int64_t D = plain ? sp.damage : std::min<int64_t>(levelvalue(sp.damage, level), int64_t{1} << 40);
  const bool undead = tf & MF_UNDEAD, demon = tf & MF_DEMON, inanimate = tf & MF_INANIMATE;
  // From here to the test for 0, D says whether the spell can work on this target at all. Some
  // effects multiply it for targets they hurt more; others set it to 0 where they do nothing.
  switch (e) {
    case 108: D = 100; break;
    case 24: if (undead || demon) D *= 3; break;
    case 107: if (demon) D *= 3; break;
    case 73: if (T.flags3 & MF3_MAGICBEING) D *= 2; break;
    case 96: if (!inanimate) D = 0; break;
    case 106: if (!demon) D = 0; break;
    case 105: if (getunitfx(t, 294, 1) <= 0) D = 0; break;
    case 99: if (getunitfx(t, 280, 1) >= 1) D = 0; break;
    case 27: if (tu.cnr < 0 || tu.cnr >= MAXCOMS || sclevel(tu.cnr, P_ASTRAL) <= 0) D = 0; break;
    case 4: if (T.mor >= 20) D = 0; break;
    case 3: if (tu.fatigue >= 131) D /= 2; break;
    case 54: if (tu.mnr == sp.damage) D = 0; break;
  }
  const bool prophet = tu.ben & BEN_PROPHET, pretender = tu.ben2 & BEN2_PRETENDER;
  const bool friendt = s == 1;
  const int32_t clnr = unit[cu].lnr;
  if ((slo & 0x8000) && !(tf & MF_HOLY) && !prophet) D = 0;
  // A resistance above 9 against any of the spell's marked damage kinds makes the target
  // worthless.
  if (((slo & 0x20) && getunitfx(t, 198, 1) > 9) || ((slo & 0x200) && getunitfx(t, 201, 1) > 9) ||
      ((slo & 0x2000) && getunitfx(t, 200, 1) > 9) || ((slo & 0x800) && getunitfx(t, 199, 1) > 9))
    D = 0;
  if ((slo & 0x20000) && ismor50(t)) D = 0;
  if ((shi & 0x10000) && !(tf & MF_ANIMAL)) D = 0;
  if ((slo & 0x4000000) && !undead) D = 0;
  if ((slo & 0x8) && !undead && !demon) D = 0;
  if ((slo & 0x80000) && undead) D = 0;
  if ((slo & 0x20000000) && inanimate) D = 0;
  if ((slo & 0x10) && !(T.flags3 & MF3_MAGICBEING)) D = 0;
  if ((slo & 0x10000) && canseeinsea(t)) D = 0;
  if ((shi & 0x20000) && !(clnr >= 0 && clnr < MAXLANDS && (landgeo[clnr].terrain & TER_CAVE))) D = 0;
  if (e == 3 && T.enc == 0) D = 0;
  // Bit 0x400000 limits the spell to friends, 0x40000 to enemies.
  if ((slo & 0x400000) && !friendt) D = 0;
  if ((slo & 0x40000) && friendt) D = 0;
  if (e == 11 && sp.damage == 512 && !canburn(t)) D = 0;
  if (e == 11 && sp.damage == 4096 && getunitfx(t, 171, 1) >= 1) D = 0;
  if ((e == 28 || e == 29) && (pretender || prophet)) D = 0;
  if (shi & 0x4000) {
    if (tu.ben & 0x20000) return 0;
    if ((tf & MF_FLYING) || (tf & MF_FLOAT) || (tu.ben & (0x8ull << 32))) D = 0;
  }
  // This has to come before protection is taken off, since later steps raise D to at least 1 and
  // would give an immune target a score.
  if (D == 0) return 0;
  // For these effects D was not an amount of damage; 999 lets the cap below reduce it to the
  // target's hit points plus 5.
  if (e == 54 || e == 28 || e == 29) D = 999;
  // Bit 0x80 ignores protection.
  D = (slo & 0x80) ? D + 1 : D + 1 - getprot(t, slo, shi);
  // Damage beyond what kills is hardly counted: with 10 hit points and protection 5, damage 40
  // becomes 36 and is then cut to 15.
  D = std::min<int64_t>(D, T.hp + 5);
  // Spare caster levels raise the magic resistance needed. With two spare levels the steps are 16,
  // 12 and 8, so resistance 13 halves the damage and resistance 7 leaves it alone.
  const int32_t g = level - sp.pathlevel[0];
  const int32_t r = T.mr;
  bool mrdone = false;
  if (slo & 0x1000) {
    mrdone = true;
    if (r >= g / 2 + 15) D /= 3;
    else if (r >= g / 2 + 11) D /= 2;
    else if (r >= g / 2 + 7) D = D * 2 / 3;
    else mrdone = false;
  }
  // Applies only if resistance has not already lowered D, so the two cuts never add up.
  if (!mrdone && (slo & 0x1000000)) D /= 3;
  if (slo & 0x100000) D = D * 2 / 3;
  else if (!(slo & 0x4000) && sp.aoe == 0) D = D * 2 / 3;
  // The strength of the target's type makes it a more valuable target: 10 is neutral, 15 adds 5.
  // The floor of 1 keeps a well protected target from turning the sign of the score.
  D = std::max<int64_t>(D + T.str - 10, 1);

  int64_t v = 0;
  // Effects whose damage is a bit mask are scored bit by bit in their own functions, and D no
  // longer matters for them.
  if (e == 10) {
    v = scbattleench(cnr, t, turn, spell, s, w, m);
  } else if (e == 23) {
    v = scstatus(cnr, t, s, w, m, static_cast<uint64_t>(sp.damage));
  } else if (e == 11) {
    v = scafflict(t, s, static_cast<uint64_t>(sp.damage));
  } else if (e >= 500 && e <= 599) {
    const int32_t f = static_cast<int32_t>(std::clamp<int64_t>(sp.damage, 0, INT32_MAX));
    // Here the damage value is an attribute number and the effect number carries an amount: for
    // effect 505 a unit that already has 6 or more gains nothing.
    const int32_t have = getunitfx(t, f, 0);
    if (have > 0) v = have >= e - 499 ? 0 : f == 202 ? 10 * h * s : f == 250 ? -h * s : 1;
    else v = f == 202 ? 15 * h * s : f == 250 ? -2 * h * s : 1;
  } else if (e >= 600 && e <= 699) {
    if (sp.damage == 261) v = -h * s;
    else if (sp.damage == 299) v = -std::max<int64_t>(2, getprot(t, 0, 0) - 17) * h * s;
  } else {
    const bool inorder = tu.order == 5 || tu.order == 3;
    switch (e) {
      case 2: case 24: case 73: case 96: case 99: case 105: case 106: case 107: case 109: v = -10 * D * s; break;
      case 74: v = !islifeless(t) && !undead ? 25 - 10 * D * s : -10 * D * s; break;
      case 27: v = D >= 10 ? -10 * s : -D * s; break;
      // Also counts what the caster himself lacks. With fatigue 40, 10 hit points lost and D at 5
      // against an enemy, the score is 40 + 50 + 100 = 190.
      case 103:
        v = unit[cu].fatigue - 10 * D * s + std::max<int64_t>(0, 10 * (int64_t{getmaxhp(cu)} - unit[cu].hp));
        break;
      case 4: v = inorder ? 0 : -5 * D * s; break;
      case 7: v = -8 * D * s; break;
      case 3: v = -s * getmaxhp(t) * D / 10; break;
      case 66: v = getunitfx(t, 186, 1) >= 10 || getunitfx(t, 186, 1) > D / 2 ? 2 : -s * h * D / 4; break;
      case 72: v = -7 * h * s; break;
      case 28: case 29: v = pretender || prophet ? 0 : -20 * D * s; break;
      case 54: v = -10 * s * (D - 5 >= 2 ? D - 5 : 1); break;
      case 108: v = -100 * h * s; break;
      // Worth follows the hit points missing against the type's normal value; a unit above that
      // value counts as unhurt.
      case 13: v = 10 * std::max<int64_t>(T.hp - h, 0) * s; break;
      // No more fatigue is counted than the unit has, so a rested unit is worth 0.
      case 8: v = s * std::min<int64_t>(tu.fatigue, D) / 2; break;
      case 17: v = inorder ? 0 : (5 - tu.morbns) * s; break;
      case 15: v = canreturn(batland) ? 1 : 0; break;
      case 20: v = 1; break;
      default: v = 0; break;
    }
  }
  // Once a side has routed, gains against enemies count triple. Before that, units with order 3 or
  // 5 count a quarter but at least 3: 40 becomes 10, and 4 becomes 3.
  if (routedside >= 0) {
    if (v >= 1 && s < 0) v *= 3;
  } else if (v >= 4 && (tu.order == 5 || tu.order == 3)) {
    v = std::max<int64_t>(v / 4, 3);
  }
  return satscore(v);
}

// Adds up the worth of each bit the spell would set in the unit's ben. Most terms are hit points
// times the side's sign and the early-turn weight; hsmw also doubles for the caster himself. A
// unit that has all the bits already is worth 0, while one lacking some is scored for the whole
// mask.
int64_t scbattleench(int32_t cnr, int32_t t, int32_t turn, int32_t spell, int64_t s, int64_t w, int64_t m) {
  const spellrow &sp = spelldata[spell];
  const uint64_t M = static_cast<uint64_t>(sp.damage);
  unitrec &tu = unit[t];
  if ((tu.ben & M) == M) return 0;
  const int32_t cu = com[cnr].unr;
  const int32_t owner = unit[cu].owner, clnr = unit[cu].lnr;
  const uint64_t tf = sctypeflags(t);
  const monrow &T = sctype(t);
  const int64_t h = tu.hp, hsmw = h * s * m * w;
  const int64_t prot = T.prot;
  int64_t v = 0;
  if (M & 0x1) if (!issacred(t)) v += h * s * w;
  if (M & 0x2) if (!isundead(t) && !islifeless(t)) v += 50 * s * m * w;
  if (M & 0x4) {
    if (tu.fatigue < 71) {
      bool mage = tu.cnr >= 0 && tu.cnr < MAXCOMS && magicsum(tu.cnr) > 0 && tu.fatigue < 70;
      v += mage ? 30 * s * w : 5 * s * w;
    } else {
      v += 1;
    }
  }
  if (M & 0x8) {
    // Worth much only while an enemy in the province can shoot; a storm lowers it from three times
    // the hit points to half of them, and a value above 50 in attribute 208 quarters what is left.
    if (enemymissiles(owner, tu.lnr)) {
      int64_t x = isstorm(clnr) ? (h / 2) * s * m * w : 3 * hsmw;
      if (getunitfx(t, 208, 1) > 50) x /= 4;
      v += x;
    } else {
      v += s;
    }
  }
  // Three grades of one kind of protection, weakest first; a weaker grade adds nothing when a
  // stronger one is held. Thinly protected units gain most: a friend with 20 hit points after turn
  // 1 is worth 40 at protection 5 but 2 at protection 15.
  if (M & 0x10)
    if (!(tu.ben & 0x10000) && !(tu.ben & 0x10000000))
      v += prot < 8 ? 2 * hsmw : std::max<int64_t>(h / 10, 1) * s * m * w;
  if (M & 0x10000)
    if (!(tu.ben & 0x10000000)) v += prot >= 13 ? std::max<int64_t>(h / 2, 1) * s * m * w : 4 * hsmw;
  if (M & 0x10000000) v += prot >= 17 ? std::max<int64_t>(2 * h, 1) * s * m * w : 8 * hsmw;
  if (M & 0x20) if (getunitfx(t, 189, 1) < 100) v += 3 * int64_t{T.hp} * s * w;
  if (M & 0x40) if (getarmor(t, 0) > 0) v += (3 * int64_t{getprot(t, 0, 0)} + h / 2) * s * w;
  if (M & 0x80) v += h * s * w;
  if (M & 0x4000) v += h * s * w;
  if ((M & (0x40ull << 32)) && !(tf & MF_PIERCERES)) v += 3 * h * s * w;
  if ((M & (0x20ull << 32)) && !(tf & MF_BLUNTRES)) v += 3 * h * s * w;
  if ((M & (0x10ull << 32)) && !(tf & MF_SLASHRES)) v += 3 * h * s * w;
  // Works against mages: on an own mage it costs 100, on a shooter it counts half the hit points,
  // on others three times.
  if (M & 0x100) {
    if (tu.cnr >= 0 && tu.cnr < MAXCOMS && ismage(tu.cnr)) v += -100 * s;
    else v += getmissile(t, 0) > 0 ? (h / 2) * s : 3 * h * s;
  }
  if (M & 0x200) {
    int64_t slaves = tu.cnr >= 0 && tu.cnr < MAXCOMS && batland >= 0 ? nofslaves(tu.cnr) : 0;
    // Only slaves beyond five add worth: ten give 15, five or fewer give the minimum of 1. A
    // caster of level 1 counts half, rounded up.
    v += std::max<int64_t>(3 * slaves - 15, 1) * s * m * w;
    if (sclevel(cnr, sp.path[0]) == 1) v = (v + 1) / 2;
  }
  // The four resistance bits follow one pattern. Units with 10 or more already gain nothing; a
  // matching battlefield enchantment gives the highest worth, a matching threat in the province
  // the plain hit points, and no threat a token 1 with the side's sign.
  if (M & 0x1000000)
    if (getunitfx(t, 200, 1) < 10)
      v += scench(45, clnr) ? 3 * hsmw : threatpresent(owner, clnr, 0, 0, 0, 0, 0, 106, 6) ? hsmw : s;
  if (M & 0x400)
    if (getunitfx(t, 198, 1) < 10)
      v += scench(6, clnr) || scench(25, clnr)                             ? 4 * hsmw
           : threatpresent(owner, clnr, 0x80, 0, 0, 0x8000, 0, SC_FX_FIRESHIELD, 0) ? hsmw
                                                                            : s;
  if (M & 0x800)
    if (getunitfx(t, 199, 1) < 10)
      v += scench(34, clnr) ? 4 * hsmw : threatpresent(owner, clnr, 0, 0, 0, 0, 0, 0, 1) ? hsmw : s;
  if (M & 0x1000)
    if (getunitfx(t, 201, 1) < 10)
      v += scench(9, clnr) ? 4 * hsmw : threatpresent(owner, clnr, 0, 0x2000, 0, 0, 0, 0, 2) ? hsmw : s;
  if (M & 0x2000) {
    if (enemiesresist(tu.owner, tu.lnr, 0x40, 0, 0x1000, 0) >= 1) {
      v += 1;
    } else if (friendsresist(tu.owner, tu.lnr, 0x40, 0, 0x1000, 0) >= 1) {
      v += 4 * h * s * w;
    } else {
      v += std::max<int64_t>(h * s / 3, 1);
      dbgprintf("BOW before %d\n", satscore(v));
      // The bit is set for the nested search so the unit is weighed as if it already had the
      // effect, and then put back exactly as it was. Without that, weighing a spell would change
      // the battle. No other bit of ben is touched.
      const uint64_t had = tu.ben & 0x2000;
      tu.ben |= 0x2000;
      int32_t sx = 0, sy = 0;
      v += spellscore(cnr, name2spell("area10 cold dmg3"), turn, &sx, &sy);
      unit[t].ben = (unit[t].ben & ~0x2000ull) | had;
      dbgprintf("BOW after %d\n", satscore(v));
    }
  }
  // The next two tests cover a mask with exactly one of the pair; a mask with both gets neither
  // token.
  if ((M & 0x20000000) && !(M & 0x40000000)) v += 2;
  if ((M & 0x40000000) && !(M & 0x20000000)) v += 1;
  if (M & 0x20000) if (!(tf & MF_FLYING)) v += s;
  if (M & 0x40000) v += 4 * hsmw;
  if (M & 0x80000) if (gmw(t, 0) > 0) v += (getatt(t) + h) * s * w;
  if (M & 0x100000) if (gmw(t, 0) > 0) v += (h + 2 * int64_t{getatt(t)}) * s * w;
  if (M & 0x200000) v += 60 * s;
  if (M & 0x400000) v += 5 * h * s * w;
  if (M & 0x80000000ull) if (getsize(t) < 6) v += 3 * hsmw;
  if (M & 0x8000) if (getmaxmorale(t) < 20) v += h * s;
  if (M & 0x800000) if (getmissile(t, 0) > 0) v += 2 * h * s * w;
  // With no enemy mage present the bit keeps a small fixed worth instead of one that grows with
  // hit points.
  if (M & 0x4000000) v += enemymages(tu.owner, tu.lnr) == 0 ? 2 * s * m * w : hsmw;
  if (M & 0x8000000) if (!(tf & MF_ETHEREAL)) v += 10 * hsmw;
  if (M & (0x80ull << 32)) {
    // The attribute can come from three sources, and the best one counts; below 17 the bit is
    // worth having.
    int32_t a = std::max({getunitfx(t, 383, 0), getmonfx(tu.mnr, 383), unitfxbonus(t, 383)});
    if (a < 17) v += 5 * hsmw;
  }
  return v;
}

// The counterpart of scbattleench for the bits in ben2, with the same rule that a unit holding
// them all is worth 0.
int64_t scstatus(int32_t cnr, int32_t t, int64_t s, int64_t w, int64_t m, uint64_t M) {
  const unitrec &tu = unit[t];
  const int32_t clnr = unit[com[cnr].unr].lnr;
  if ((tu.ben2 & M) == M) return 0;
  const monrow &T = sctype(t);
  const int64_t h = tu.hp;
  int64_t v = 0;
  if (M & 0x1) v = 15 * s * m * w;
  // High protection leaves a token worth, from 22 for the first bit and from 13 for the second,
  // which is looked at only without the first. The cap of 45000 keeps units with very many hit
  // points from drowning all other scores.
  if (M & 0x2) v += getprot(t, 0x200000, 0) >= 22 ? s : std::min<int64_t>(50 * h * s * m * w, 45000);
  else if (M & (0x4ull << 32)) v += getprot(t, 0x200000, 0) >= 13 ? s : std::min<int64_t>(50 * h * s * m * w, 45000);
  if (M & 0x80) {
    // Matters only for a commander with magic. For others the sum so far is cleared, and the bits
    // tested further down add to 0.
    if (tu.cnr >= 0 && tu.cnr < MAXCOMS && magicsum(tu.cnr) > 0) v += 25 * s * m * w;
    else v = 0;
  }
  if (M & 0x8) v += getunitfx(t, 200, 1) >= 50 ? 5 * h * s * m * w : 2 * h * s * m * w;
  if (M & 0x800) v += friendsnear(t, 2) > 0 && enemiesnear(t, 2) == 0 ? s : 9 * h * s * m * w;
  if (M & 0x4000) v += 30 * s;
  if (M & 0x8000) {
    if (getunitfx(t, SC_FX_FIRESHIELD, 0) <= 0) {
      dbgprintf("Fireshield start %d\n", satscore(v));
      // The more enemies resist, the less the shield is worth: 2 leaves a token, 1 the hit points,
      // and 0 the full formula, which rates sturdy units higher.
      int32_t r = enemiesresist(tu.owner, clnr, 0x200, 0, 0, 0);
      if (r == 2) v += s;
      else if (r == 1) v += h * s * w;
      else v += scfireshieldx(t, static_cast<int32_t>(h), true) * s * w;
      dbgprintf("  Fireshield end %d\n", satscore(v));
    }
  }
  if (M & 0x10000000) v += scfireshieldx(t, static_cast<int32_t>(h), false) * s * w;
  if (M & 0x20) v += 3 * h * s * w;
  if (M & 0x10000) v += 5 * h * s * w;
  if (M & 0x4) v += (h + 1) * s * w / 2;
  if (M & 0x20000) v += h * s * w;
  if (M & 0x40000) v += 20 * s * m * w;
  if (M & 0x80000) v += 20 * s * m * w;
  if (M & 0x1000) v += 30 * s * m * w;
  if (M & 0x20000000) v += 4 * int64_t{T.hp} * s * w;
  // Counts only while an enchantment of kind 1 lies on the province or one of kind 16 is found.
  if (M & 0x2000)
    if ((clnr >= 0 && scench(1, clnr)) || findench(16, -1, -1) >= 0) v += 20 * s * m * w;
  if (M & 0x100000) v += 10 * h * s * w;
  if (M & 0x2000000) v += h * s * w;
  if (M & 0x10) v += 4 * h * s * w;
  if (M & 0x8000000) v += 150 * s * w;
  // Favours weak units: 10 hit points give 40, and from 45 upward the value stays at 5.
  if (M & 0x1000000) v += std::max<int64_t>(50 - h, 5) * s * w;
  return v;
}

// Scores the affliction bits the spell would add. Each term is negative for friends and positive
// for enemies, mostly a multiple of hit points. No turn weight is passed in, so an affliction is
// worth the same on any turn.
int64_t scafflict(int32_t t, int64_t s, uint64_t M) {
  const unitrec &tu = unit[t];
  if ((tu.aff & M) == M) return 0;
  const int64_t h = tu.hp, p = getprot(t, 0, 0);
  const bool t326 = tu.mnr == 326;
  int64_t v = 0;
  if (M & 0x1) if (!isundead(t)) v = -h * s;
  if (M & 0x2) if (!t326) v -= h * s;
  if (M & 0x8) v -= 10 * h * s;
  if (M & 0x20) if (!t326) v -= 3 * h * s;
  if (M & 0x40) v -= 2 * h * s;
  if (M & 0x80) v -= 7 * h * s;
  if (M & (0x4ull << 32)) v -= 6 * h * s;
  if (M & 0x100) v -= 4 * h * s;
  if (M & 0x2000) v -= 3 * h * s;
  // These bits, like 0x200 further down, scale with protection instead of hit points, so armoured
  // targets are worth more and unprotected ones nothing.
  if (M & 0x400) v -= 2 * p * s;
  if (M & 0x800) v -= p * s;
  if (M & 0x1000) v -= 5 * h * s;
  if (M & 0x800000) v -= 2 * h * s;
  // Units with strength below 16 count double here.
  if (M & 0x4000) v -= getstr(t) < 16 ? 4 * h * s : 2 * h * s;
  if (M & 0x10000) v -= 3 * h * s;
  if (M & 0x20000) v -= 2 * h * s;
  if (M & 0x8000000) v -= h * s;
  if (M & 0x200) v -= 3 * p * s;
  if (M & 0x10000000) v -= (p + h) * s;
  if (M & (0x1ull << 32)) v -= 3 * h * s;
  if (M & (0x10ull << 32)) v -= 2 * h * s;
  return v;
}

}  // namespace

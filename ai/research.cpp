/*
 * Chooses the one school a computer kingdom studies, orders mages to research, and picks a ritual
 * for each eligible laboratory mage. The ritual path runs from aic, which samples the spell book,
 * through evallabspell, which scores one spell, to moreritual for effects without a branch of
 * their own. Scores compete through aigood: a new order must beat the points the commander already
 * holds. Orders live in the commander's record and gems leave the treasury as soon as a ritual is
 * chosen, so later mages see only what remains. ai_research respects rituals already ordered, and
 * the flag that ai_remres clears lowers its scores.
 */
#include "ai/research.h"

#include <algorithm>

#include "ai/diplo.h"
#include "ai/driver.h"
#include "ai/phases_pending.h"
#include "ai/strength.h"
#include "battle/pickers.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/records_ench.h"
#include "game/rules_ages.h"
#include "game/rules_recruit.h"
#include "game/unitcounts.h"
#include "game/unitstr.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_kingdom.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "magic/enchantments.h"
#include "magic/ritualchecks.h"
#include "magic/ritualorders.h"
#include "magic/spells.h"
#include "magic/strikerituals.h"
#include "magic/summon.h"
#include "turn/orders.h"
#include "turn/research.h"

namespace {

enum {
  RS_SCH_CONSTRUCT = 3,
  RS_SCH_BLOOD = 6,
  RS_SCHOOLTRIES = 100,
  RS_NAT_BLOOD = 207,
  RS_NAT_SEAMAGIC = 35,
  RS_NAT_DEATHMAGIC = 205,
  RS_NAT_NOBLESSING = 210,
  // Effects from 10000 up are rituals. evallabspell subtracts this base, so effect 10081 is
  // handled as case 81.
  RS_RITUAL = 10000,
  RS_MAXGLOBALS = 5,
  RS_BOOKEND = 0xffff,
  // Blessings of the caster himself, by the bit of his second status word.
  RS_SELF_LIVING = 0x400000,
  RS_SELF_MOBILE = 0x800000,
  RS_SELF_NATION = 0x4000000,
};

// The research speed indexes the cost table: one from a file outside 0..3 counts as the nearest.
int32_t resspeed() { return std::clamp<int32_t>(gameinfo.researchspeed, 0, 3); }

// Level and speed together shift along one cost table: level 2 at speed 1 reads entry 4. The clamp
// keeps the index within 0..11.
int32_t rescost(int32_t level, int32_t speed) {
  return levelcost[std::clamp<int32_t>(level + speed + 1, 0, 11)];
}

// A path without a gem stock reads as 0, so a ritual on such a path passes the final gem check
// only if it asks for no gems.
int32_t treasury(int32_t knr, int32_t path) {
  return path >= 0 && path < NGEMS ? kingdom[knr].gems[path] : 0;
}

bool ritualrow(int32_t spell) { return spell >= 1 && isorderspellrow(spell); }

// A global enchantment the nation may want, by its kind.
bool globalsuits(int32_t o, int32_t kind) {
  // Kinds not listed suit every nation, while kind 28 is refused for all. The numbers are matched
  // against the spell's damage field, which evallabspell passes in as the enchantment kind.
  switch (kind) {
    case 16:
    case 18: return watnation(o) || natattr(o, RS_NAT_SEAMAGIC) >= 7;
    case 59: return !watnation(o);
    case 26: return natattr(o, RS_NAT_BLOOD) <= 0 && natattr(o, RS_NAT_DEATHMAGIC) <= 0;
    case 28: return false;
    case 29: return natattr(o, RS_NAT_SEAMAGIC) >= 7;
    case 10: return natattr(o, RS_NAT_DEATHMAGIC) > 0;
    case 41: return natheat(o) < -1;
    case 44: return natheat(o) > 0;
    default: return true;
  }
}

// A blessing of the caster himself: its points, 0 refused.
int32_t selfblessing(int32_t cnr, int32_t o, uint64_t d) {
  // A blessing already on the caster is refused first, since a second cast would add nothing to
  // the status word.
  const unitrec &u = unit[com[cnr].unr];
  if (u.ben2 & d) return 0;
  const uint64_t f = u.mnr >= 0 && u.mnr < MONROWS ? mondata[u.mnr].flags : 0;
  const int32_t hp = u.mnr >= 0 && u.mnr < MONROWS ? mondata[u.mnr].hp : 0;
  if (d == RS_SELF_MOBILE && (f & (MF_IMMOBILE | MF_IMMORTAL))) return 0;
  if (d == RS_SELF_LIVING) {
    if (f & (MF_IMMOBILE | MF_IMMORTAL | MF_UNDEAD | MF_INANIMATE)) return 0;
    // A pretender whose monster type has 20 or more hit points keeps his living body; only frailer
    // ones may go on to be scored.
    if ((u.ben2 & BEN2_PRETENDER) && hp >= 20) return 0;
  }
  if (d == RS_SELF_NATION && (natattr(o, RS_NAT_NOBLESSING) > 0 || natattr(o, RS_NAT_BLOOD) > 0)) return 0;
  // Magic speaks for the change and the body's hit points against it: 4 levels with 10 hit points
  // give 90, while 1 level with 40 gives -15, which evallabspell raises to 0, a refusal.
  if (d == RS_SELF_LIVING || d == RS_SELF_MOBILE) return 25 * getpath(cnr, PG_NOHOLY) - hp;
  return drn(100);
}

// A target among the enemy provinces; none found may start a war.
int32_t enemytarget(int32_t o) {
  int32_t t = randenemyland(o);
  // The failed draw is still returned after the declaration, so only a later try in the caller's
  // loop can find a province of the new enemy. Scoring a spell can therefore change diplomacy.
  if (t < 1 && otsw(o)) declarewar(o);
  return t;
}

bool onecase(int32_t e, std::initializer_list<int32_t> l) { return std::find(l.begin(), l.end(), e) != l.end(); }

// The rituals beyond the scored families: each one only where it does
// something, so that every researched ritual the gems pay for is cast at
// some time. Points 0 refused; gems and target as the order screen sets them.
enum { RS_TRIES = 20, RS_ARMYMIN = 150 };

// Kingdoms 0 to 4 are hostile unless allied; from 5 up there must also be a war on. Numbers
// outside the kingdom table are never hostile.
bool hostileto(int32_t o, int32_t k) { return k >= 0 && k < MAXKINGDOMS && !allied(o, k) && (k < 5 || warmatrix[o][k] > 0); }

// A living unique monster of the type anywhere: counted once a kingdom turn.
bool uniquealive(int32_t type) {
  static uint32_t epoch = 0;
  static int32_t lasttype = -1, alive = 0;
  // The count is reused only while both turn and type stay the same, because a single type is
  // remembered. Epoch 0 always recounts, as the stored epoch also starts at 0.
  if (epoch != aiturnepoch() || epoch == 0 || lasttype != type) {
    alive = mc(type, MC_ANYWHERE, -1, 1, 1) >= 1;
    epoch = aiturnepoch();
    lasttype = type;
  }
  return alive;
}

// A fallen hero of the kingdom in the hall of fame that the ritual can raise.
bool fallenhero(int32_t o) {
  const int32_t len = std::min<int32_t>(gameinfo.hofsize, HOFLEN);
  for (int32_t i = 0; i < len; i++) {
    const int32_t k = scorelist[i];
    if (k < 0 || k >= MAXCOMS) continue;
    const int32_t v = com[k].unr;
    if (v < 0 || v >= MAXUNITS || unit[v].owner != o || unit[v].hp > 0 || com[k].heroab < 1) continue;
    const int32_t m = unit[v].mnr;
    if (m < 0 || m >= MONROWS) continue;
    // Inanimate types are left out, except these three, which qualify whatever their flags say.
    if (m == 398 || m == 742 || m == 743 || !(mondata[m].flags & MF_INANIMATE)) return true;
  }
  return false;
}

// The strongest plain unit of the caster's kingdom beside him that the spell touches.
int32_t captaincandidate(int32_t cnr, const spellrow &sp) {
  const unitrec &c = unit[com[cnr].unr];
  int32_t best = -1, beststr = 0;
  // Units with a commander record are passed over, since the ritual is to make a new one. The best
  // strength starts at 0 and must be exceeded, so a unit of no strength is never chosen and ties
  // keep the first unit found.
  for (int32_t u = firstlandunit(c.lnr); u >= 0; u = nextlandunit(c.lnr, u)) {
    if (unit[u].hp <= 0 || unit[u].lnr != c.lnr || unit[u].owner != c.owner || u2c(u) >= 0) continue;
    if (susceptibility(u, 2, static_cast<uint32_t>(sp.spec), static_cast<uint32_t>(sp.spec >> 32)) < 1) continue;
    const int32_t s = unitstr(u);
    if (s > beststr) best = u, beststr = s;
  }
  return best;
}

// An enemy global enchantment to dispel: the first one of a hostile kingdom.
int32_t hostileglobal(int32_t o) {
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
    if (ench[e].kind > 0 && ench[e].elnr == -1 && ench[e].eowner != o && !allied(o, ench[e].eowner)) return e;
  return -1;
}

// A province for an army carried by the ritual: an enemy one the army beats,
// tried at random; the spell's own target rules are stc's.
int32_t armytarget(int32_t cnr, int32_t spell, int32_t o, int32_t own) {
  for (int32_t i = 0; i < RS_TRIES; i++) {
    const int32_t t = randenemyland(o);
    if (t < 1 || t > landcount || !hostileland(o, t) || stc(cnr, spell, t, 0) < 0) continue;
    // The army must be more than one and a half times as strong as the defence: 300 against 199
    // passes (600 > 597), 300 against 200 does not.
    if (2 * own > 3 * landdefstr(t)) return t;
  }
  return 0;
}

// Another laboratory of the kingdom on a front (beside a hostile province)
// for an army whose own province is not on one.
bool onfront(int32_t o, int32_t l) {
  for (int32_t i = 0; i < MAXNBR; i++) {
    const int32_t n = landgeo[l].nbr[i];
    // The neighbour list ends at its first entry below 1, so nothing after it is read.
    if (n < 1) break;
    if (n <= landcount && hostileland(o, n)) return true;
  }
  return false;
}

// Returns 0 at once when the army already stands on a front, so it is not moved from one front to
// another. Otherwise the lowest numbered laboratory wins whose province and fort are both the
// kingdom's and which stc accepts.
int32_t frontlab(int32_t cnr, int32_t spell, int32_t o, int32_t h) {
  if (onfront(o, h)) return 0;
  for (int32_t l = 1; l <= landcount && l <= MAXLNR; l++)
    if (l != h && land[l].lab && land[l].fortowner == o && land[l].owner == o && onfront(o, l) &&
        stc(cnr, spell, l, 0) >= 0)
      return l;
  return 0;
}

// Scores the effects that evallabspell has no branch for; an effect without a case keeps 0 points
// and is never cast. The meaning of target depends on the effect: a province in most cases, a unit
// for 39 and an enchantment slot for 30. Gems start at the plain cost and are raised only by 117
// and 30. Affordability is checked afterwards by the caller.
int32_t moreritual(int32_t cnr, int32_t spell, int32_t e, int32_t g, int32_t lv, int32_t *gems, int32_t *target) {
  const spellrow &sp = spelldata[spell];
  const int32_t cu = com[cnr].unr;
  const unitrec &u = unit[cu];
  const int32_t o = u.owner, h = u.lnr, p = sp.path[0];
  const uint64_t flags = u.mnr >= 0 && u.mnr < MONROWS ? mondata[u.mnr].flags : 0;
  int32_t x = 0;
  *gems = g;
  switch (e) {
    // Monsters and bands raised where the caster stands.
    case 93:
      // The floor of 1 matters because 0 means refused: a low random roll must not rule out a
      // summoning that is allowed.
      if (sp.damage >= 0 && sp.damage < MONROWS && !uniquealive(static_cast<int32_t>(sp.damage)))
        x = std::max(1, random(200) * lv / 100);
      break;
    case 26:
      if (fallenhero(o)) x = std::max(1, random(200) * lv / 100);
      break;
    case 35: case 68: case 76: case 100: x = std::max(1, random(200) * lv / 100); break;
    // The caster's own body.
    case 101: case 111:
      // Each step of old age adds 20 points, so 3 steps add 60 to the roll and older mages seek
      // the ritual more eagerly.
      if (oldage(cu) >= 1 && !(flags & (MF_UNDEAD | MF_INANIMATE))) x = drn(100) + 20 * oldage(cu);
      break;
    case 118:
      if (u.aff != 0 && land[h].population >= 100) x = drn(100);
      break;
    case 44:
      if (!(u.ben2 & BEN2_PRETENDER) && !(flags & (MF_UNDEAD | MF_INANIMATE | MF_IMMORTAL))) x = drn(20);
      break;
    // A plain unit beside the caster made a commander.
    case 39: {
      const int32_t v = captaincandidate(cnr, sp);
      if (v >= 0) *target = v, x = drn(50);
      break;
    }
    // Gems into gold, from a stock beyond what the other rituals want.
    case 117: {
      // At least 50 gems stay behind, and the extra is capped at 100 for each level in the path.
      // With 300 gems, a cost of 5 and level 2, the extra is min(245, 200) = 200 and the ritual
      // takes 205.
      const int32_t spare = std::min(treasury(o, p) - g - 50, 100 * getpath(cnr, p));
      if (spare > 0) *gems = g + spare, x = drn(50);
      break;
    }
    case 30: {
      const int32_t en = hostileglobal(o);
      if (en >= 0) {
        const int32_t spare = std::min(treasury(o, p) - g, 50);
        *gems = g + (spare > 0 ? dn(spare) : 0);
        *target = en;
        // The fixed 200 lifts dispelling above most other cases here, which seldom have more than
        // one plain roll.
        x = drn(100) + 200;
      }
      break;
    }
    case 22: {
      const int32_t en = findench(ENCH_ALLSEEING, -1, -1);
      if (en >= 0 && ench[en].eowner != o && !allied(o, ench[en].eowner)) x = drn(100) + 100;
      break;
    }
    // Provinces far away.
    case 75: {
      int32_t best = 0, most = 3;
      // Keeps the best of 20 random draws. Starting at 3, a province needs at least 4 corpses, and
      // negative counts are taken as 0 so they cannot offset the other kind.
      for (int32_t i = 0; i < RS_TRIES; i++) {
        const int32_t t = randownland(-1);
        if (t < 1 || t > landcount) continue;
        const int32_t c = std::max<int32_t>(0, land[t].corpses[0]) + std::max<int32_t>(0, land[t].corpses[1]);
        if (c > most && stc(cnr, spell, t, 0) >= 0) best = t, most = c;
      }
      if (best > 0) *target = best, x = drn(75);
      break;
    }
    case 63: {
      const bool sea = sp.spec & 0x2000000;
      for (int32_t i = 0; i < RS_TRIES; i++) {
        const int32_t t = randownland(o);
        // Wants a province with no fort standing whose fort owner is nevertheless this kingdom.
        // The first draw that passes every test is taken.
        if (t < 1 || t > landcount || land[t].fort != 0 || land[t].fortowner != o) continue;
        if (sea && !(landgeo[t].terrain & TER_SEA)) continue;
        if (stc(cnr, spell, t, 0) < 0) continue;
        *target = t;
        x = drn(100);
        break;
      }
      break;
    }
    case 115:
      for (int32_t i = 0; i < RS_TRIES; i++) {
        const int32_t t = randownland(-1);
        if (t < 1 || t > landcount) continue;
        const int32_t k = homekingdom(t);
        if (k < 0 || k == o || allied(o, k) || stc(cnr, spell, t, 0) < 0) continue;
        *target = t;
        x = drn(30);
        break;
      }
      break;
    case 70:
      for (int32_t i = 0; i < RS_TRIES; i++) {
        const int32_t t = randenemyland(o);
        if (t < 1 || t > landcount || land[t].fort <= 0 || !hostileto(o, land[t].fortowner)) continue;
        if (stc(cnr, spell, t, 0) < 0) continue;
        *target = t;
        x = drn(100);
        break;
      }
      break;
    // The caster alone, or with his army, into an enemy province it beats.
    case 19: case 95: {
      // Only the caster's own strength is weighed here, because he goes without his army; the next
      // group weighs comstr instead and needs more than 150 of it.
      const int32_t t = armytarget(cnr, spell, o, unitstr(cu));
      if (t > 0) *target = t, x = drn(75);
      break;
    }
    case 77: case 78: case 79: case 90: {
      const int32_t s = comstr(cnr);
      if (s <= RS_ARMYMIN) break;
      const int32_t t = armytarget(cnr, spell, o, s);
      if (t > 0) *target = t, x = drn(100);
      break;
    }
    case 80: {
      if (comstr(cnr) <= RS_ARMYMIN) break;
      const int32_t t = frontlab(cnr, spell, o, h);
      if (t > 0) *target = t, x = drn(75);
      break;
    }
    default: break;
  }
  return x;
}

}  // namespace

void ai_researchschool(int32_t knr) {
  dbgprintf2("  ai_researchschool\n");
  const int32_t pts = calcresearch(knr, -1);
  if (pts < 1) return;
  researchrec &r = research[knr];
  const bool bloodnation = natattr(knr, RS_NAT_BLOOD) > 0;
  const int32_t speed = resspeed();
  // Starts choosy and relaxes: the wanted level begins at 7 and drops by one every two tries, so
  // high schools are pushed further first. If all tries fail, the old allocation stays.
  for (int32_t t = 0; t < RS_SCHOOLTRIES; t++) {
    // Without a blood attribute the seventh school, blood, is kept out of the draw for the first
    // 26 tries.
    const int32_t n = t < 26 && !bloodnation ? 6 : 7;
    int32_t s;
    if (!bloodnation || r.level[RS_SCH_BLOOD] > 0)
      s = random(n);
    else
      s = random(100) >= 50 ? random(n) : RS_SCH_BLOOD;
    const int32_t cost = rescost(r.level[s], speed);
    int32_t minl = 7 - t / 2;
    if (minl < 0) {
      minl = 0;
      if (random(100) < 25) minl = 1;
    }
    if (t / 2 == 7 && random(100) < 25) minl = 1;
    if (r.level[s] >= 9) continue;
    // A school with points already in it counts one level higher, and one that this turn's points
    // would complete passes at any level. With a wanted level of 4, a school at level 3 passes if
    // it is begun or can be finished now.
    if (r.level[s] + (r.points[s] >= 1 ? 1 : 0) < minl && r.points[s] + pts < cost) continue;
    for (uint16_t &a : r.alloc) a = 0;
    r.alloc[s] = 100;
    dbgprintf("research school %d (t %d, minl %d)\n", s, t, minl);
    return;
  }
}

void ai_research(int32_t knr) {
  dbgprintf2("  ai_research\n");
  const researchrec &r = research[knr];
  for (int32_t c : aiowncoms(knr)) {
    // A ritual chosen this turn, its gems set aside, is cast: research would
    // undo the choice and leave the researched spells unused.
    if (!aiowncom(c, knr) || com[c].host_order == ORD_RITUAL) continue;
    const int32_t rp = comresearch(c, 0);
    if (rp <= 0 || !ailabland(knr, aicomland(c)) || random(100) >= 92) continue;
    // A mage with 12 points and a drawn school at level 4 scores 24, or 124 with the flag below.
    // The floor of 6 keeps weak researchers in the running.
    int32_t good = std::max(6, 3 * (rp - r.level[random(6)]));
    if (unit[com[c].unr].ben & BEN_AIRES) good += 100;
    if (good <= aigood[c]) continue;
    int32_t s2 = random(6);
    // The school drawn here is only a test that something is left to learn; the allocation decides
    // where points go. If 25 redraws still land on level 9, the mage gets no research order.
    for (int32_t i = 0; i < 25 && r.level[s2] >= 9; i++) s2 = random(6);
    if (r.level[s2] >= 9 || !aigive(c, good, ORD_RESEARCH, 0)) continue;
    com[c]._a2 = airesearchbonus;
    dbgprintf2("%s researching (good %d)\n", com[c].name, good);
  }
}

void ai_remres(int32_t knr) {
  dbgprintf2("  ai_remres\n");
  const int32_t r = resspeed();
  int32_t threshold = 0;
  // Sums the cost of nine levels in one school at this speed; four times that sum is the spending
  // at which researchers are released.
  for (int32_t i = r + 1; i <= r + 9; i++) threshold += levelcost[i];
  threshold *= 4;
  const int32_t spent = resspent(knr);
  dbgprintf2("ai_remres %d %d\n", spent, threshold);
  if (spent < threshold) return;
  // Clearing the flag takes away the 100 point bonus in ai_research, so these mages become easier
  // to win for other orders.
  for (int32_t c : aiowncoms(knr))
    if (aiowncom(c, knr) && magicsum(c) > 0) unit[com[c].unr].ben &= ~BEN_AIRES;
}

int32_t evallabspell(int32_t cnr, int32_t spell, int32_t *gems, int32_t *target, int32_t *third) {
  // Negative numbers stop the program, while numbers past the end of the tables merely score 0.
  quitif(cnr < 0, "evallabspell: bad cnr");
  quitif(spell < 0, "evallabspell: bad spellnr");
  *gems = *target = *third = 0;
  if (cnr >= MAXCOMS || spell >= SPELLROWS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) return 0;
  const spellrow &sp = spelldata[spell];
  const unitrec &u = unit[com[cnr].unr];
  // Each 100 of fatigue costs one gem. The level weight is a percentage: research level 5 gives
  // 75, so a roll of 120 becomes 90 points.
  const int32_t g = sp.fatiguecost / 100, lv = 10 * sp.researchlevel + 25, p = sp.path[0];
  const int32_t o = u.owner, h = u.lnr;
  if (sp.effect < RS_RITUAL || p < 0 || h < 1 || h > landcount || o < 0 || o >= MAXKINGDOMS) return 0;
  const int32_t e = sp.effect - RS_RITUAL;
  const int64_t param = sp.damage;
  int32_t x = 0;
  if (e == 1) {
    const int32_t sb = summonbonus(cnr, static_cast<int32_t>(param));
    x = std::max(1, random(200) * (lv + 30 * sb) / 100);
    *gems = g;
  } else if (e == 21 || e == 89) {
    x = std::max(1, random(200) * lv / 100);
    *gems = g;
  } else if (e == 23) {
    x = std::max(0, selfblessing(cnr, o, static_cast<uint64_t>(param)));
    *gems = g;
  } else if (e == 81) {
    const int32_t kind = static_cast<int32_t>(param);
    // The commander's own standing order for this spell is subtracted, so it does not block him,
    // while anyone else's does: two mages never pay for the same global.
    const int32_t mine = com[cnr].host_order == ORD_RITUAL && com[cnr]._a1 == spell;
    if (nbrofench(-1, -1, o) < RS_MAXGLOBALS && findench(kind, -1, o) < 0 &&
        nbrowncomsorder(o, ORD_RITUAL, spell) - mine == 0 && globalsuits(o, kind)) {
      // Extra gems only from a stock beyond the ritual's own cost.
      const int32_t spare = std::min(treasury(o, p) - g, 500);
      *gems = g + (spare > 0 ? dn(spare) : 0);
      x = drn(100) + 1000;
    }
  } else if (e == 82 || e == 83 || e == 84) {
    if (findench(static_cast<int32_t>(param), h, o) < 0 && stc(cnr, spell, h, 0) >= 0) {
      *gems = g + (e == 82 ? ndrn(6, 3) : 0);
      *target = h;
      // Only effect 82 adds a random number of gems, and a roll the treasury cannot cover makes
      // the check at the end refuse the ritual.
      x = drn(100);
    }
  } else if (onecase(e, {40, 41, 49, 50, 52, 53, 57, 86, 91, 94, 110, 113, 62, 64, 85, 98, 102})) {
    const bool mindburn = e == 57 && hasspellname(o, "Mind Burn");
    const bool soulslay = e == 57 && hasspellname(o, "Soul Slay");
    for (int32_t i = 0; i < 150; i++) {
      const int32_t t = enemytarget(o);
      if (t < 1 || t > landcount) continue;
      if (countcoms(t, land[t].owner) < 1 || stc(cnr, spell, t, 0) < 0) continue;
      // Effect 57 needs Mind Burn in the nation's spells; without Soul Slay as well, three tries
      // in four are dropped. A province is also passed over when the commander drawn there has
      // astral magic.
      if (e == 57) {
        if (!mindburn) continue;
        if (!soulslay && random(100) < 75) continue;
        const int32_t ec = randenmcom(t, o, 0);
        if (ec >= 0 && getpath(ec, P_ASTRAL) > 0) continue;
      }
      if (e == 53) {
        const int32_t ec = randenmcom(t, o, 0);
        if (ec < 0 || com[ec].kills <= 0) continue;
      }
      *gems = g;
      *target = t;
      x = drn(100);
      break;
    }
  } else if (onecase(e, {37, 38, 42, 92, 114, 119})) {
    for (int32_t i = 0; i < 250; i++) {
      const int32_t t = enemytarget(o);
      if (t < 1 || t > landcount || stc(cnr, spell, t, 0) < 0) continue;
      // The first 10 tries insist on 750 people and the next 15 on 500; after that any population
      // will do.
      if ((i < 10 && land[t].population < 750) || (i < 25 && land[t].population < 500)) continue;
      *gems = g;
      *target = t;
      x = sp.fatiguecost > 1000 ? drn(125) : drn(75);
      break;
    }
  } else if (e == 48) {
    const int32_t t = ritualtarget(o, cnr, spell);
    if (t >= 1) {
      *gems = g;
      *target = t;
      x = drn(75);
    }
  } else {
    x = moreritual(cnr, spell, e, g, lv, gems, target);
  }
  // A ritual is never ordered on gems the treasury lacks.
  if (x > 0 && *gems > treasury(o, p)) x = 0;
  // Plentiful gems raise the score in proportion: 80 points with 250 gems in stock become 200. The
  // product is formed in 64 bits so it cannot overflow.
  if (x > 0 && treasury(o, p) > 100) x = static_cast<int32_t>(static_cast<int64_t>(x) * treasury(o, p) / 100);
  dbgprintf2("%s evaluating %s %dpts (gems %d, a3 %d)\n", com[cnr].name, sp.name, x, *gems, *target);
  return x;
}

void aic(int32_t knr) {
  dbgprintf2("  aic\n");
  const uint16_t *book = spellbook[knr];
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr) || !ailabland(knr, aicomland(c)) || magicsum(c) <= 0 || random(100) >= 95) continue;
    int32_t best = 0, bestspell = -1, bestgems = 0, besttarget = 0;
    for (int32_t i = 0; i < SPELLBOOKLEN && book[i] != RS_BOOKEND; i++) {
      const int32_t s = book[i];
      // Each entry is looked at with a 40 percent chance, which varies the choice between turns
      // and mages.
      int32_t cost = 0;
      // Entries come from orders files: one outside the spell table is nothing.
      if (random(100) >= 40 || !ritualrow(s) || ccls(c, s, &cost) <= 0) continue;
      int32_t gems, target, third;
      const int32_t x = evallabspell(c, s, &gems, &target, &third);
      if (x > best) best = x, bestspell = s, bestgems = gems, besttarget = target;
    }
    // The ritual must beat the order already held, not merely equal it, and rho is asked only once
    // a winner is known.
    if (bestspell < 0 || best <= aigood[c] || !rho(c)) continue;
    dbgprintf("%s cast spl %s (good %d  vis %d)\n", com[c].name, spelldata[bestspell].name, best, bestgems);
    const int32_t p = spelldata[bestspell].path[0];
    quitif(p < 0, "aic: bad mt0");
    aigood[c] = best;
    com[c]._a1 = bestspell;
    com[c]._a2 = bestgems;
    com[c]._a3 = besttarget;
    com[c]._a4 = 0;
    com[c].host_order = ORD_RITUAL;
    // Paid at once so that the next mage in the loop cannot spend the same gems. evallabspell has
    // already refused anything above the stock, so the balance does not go below 0.
    if (p < NGEMS) kingdom[knr].gems[p] = static_cast<int16_t>(kingdom[knr].gems[p] - bestgems);
  }
}

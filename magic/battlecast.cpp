/*
 * Chooses and carries out a commander's battle spell, and shares its cost within a communion.
 * com_castspl scores the spells of the book and then those of items with evalspell, and hands the
 * best one with its target to castspell. castspell makes its checks first, then takes gems,
 * fatigue and action points, and last places the effects square by square. The communion functions
 * count the members, turn the count into extra levels and spread the fatigue. They find members by
 * walking the commanders of a land, so a unit's lnr and owner must be current.
 */
#include "magic/battlecast.h"

#include <algorithm>
#include <cstring>

#include "battle/battlestate.h"
#include "battle/fieldquery.h"
#include "battle/grid.h"
#include "battle/missile.h"
#include "battle/soundqueue.h"
#include "battleview/battlemsgs.h"
#include "battleview/missiles.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "frontend/teams.h"
#include "battle/damage.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_actionpoints.h"
#include "game/rules_combat.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/squads.h"
#include "gamedata/spells.h"
#include "magic/blast.h"
#include "magic/items.h"
#include "magic/levelvalue.h"
#include "magic/spellchoice.h"
#include "magic/spellcost.h"
#include "magic/spells.h"

namespace {

enum {
  CAST_FX_BONUSSPELLS = 334,
  CAST_FX_AUTOSPELLREPEAT = 133,
  CAST_FX_RANDOMSPELL = 389,
  CAST_FX_OUTSIDEBOOK = 388,  // may cast spells up to this research level outside the book
  CAST_FX_COMSLAVE = 432,
  CAST_FX_NOMIND = 404,       // spell attribute: not for the mindless
  CAST_MAXSQUARES = 100,
  CAST_FIRSTBATTLESPELL = 95,
  // Added only to a score of at least 1, so a favourite outranks ordinary scores but is not cast
  // when evalspell finds no use for it.
  CAST_FAVBONUS = 100000,
  ENCH_RAIN = 7,
};

// Level in a path 0..8 with the communion's extra levels; 0 for no path.
int32_t castlevel(int32_t cnr, int32_t path) {
  if (path < 0 || path >= NPATHS) return 0;
  return getpath(cnr, path) + commbonus(cnr, path);
}

bool castlegal(int32_t u) {
  const unitrec &un = unit[u];
  return un.fatigue < 100 && un.ap >= 1 && un.hp >= 1 && un.lnr >= 0;
}

// The square walk of one effect from its landing square; the kept squares
// in gathering order, their number.
int32_t castsquares(int32_t a, int32_t lx, int32_t ly, int32_t *sx, int32_t *sy) {
  int32_t kept = 0, ox = 0, oy = 0;
  // The area counts steps, not kept squares: a step that lands off the inner field is used up. An
  // area of 5 with two steps outside keeps 3 squares.
  for (int32_t k = 0; k < a && kept < CAST_MAXSQUARES; k++) {
    if (k >= 1) {
      // A walk boxed in by gathered squares still ends: off the inner field
      // nothing is gathered. The bound only guards against a broken field.
      for (int32_t tries = 0; tries < 10000; tries++) {
        // The offset is carried on from the last step and is not reset, so the area grows as a
        // connected drift and can wander back in from outside.
        ox += random(3) - 1;
        oy += random(3) - 1;
        bool seen = false;
        for (int32_t i = 0; i < kept && !seen; i++) seen = sx[i] == lx + ox && sy[i] == ly + oy;
        if (!seen) break;
      }
    }
    int32_t x = lx + ox, y = ly + oy;
    if (x < 1 || x > bg.w - 2 || y < 1 || y > bg.h - 2) continue;
    sx[kept] = x;
    sy[kept] = y;
    kept++;
  }
  return kept;
}

// Fire burns poorly in rain: a rain enchantment on the battle or the battle's own weather.
bool castinrain() { return findench(ENCH_RAIN, batland, -1) >= 0 || weatherrain != 0; }

}  // namespace

int32_t castspell(int32_t cnr, int32_t spell, int32_t vis, int32_t x, int32_t y, int32_t mode, int32_t sound) {
  quitif(cnr < 0 || spell < 0 || cnr >= MAXCOMS || spell >= SPELLROWS, "castspell");
  const int32_t u = com[cnr].unr;
  quitif(u < 0 || u > highestunit, "castspell: bad unr");
  quitif(unit[u].lnr < 0 || unit[u].lnr > MAXLNR, "castspell: bad lnr");
  quitif(unit[u].mnr < 0 || unit[u].mnr > MAXMNR, "castspell: bad mnr");
  const spellrow &sp = spelldata[spell];
  dbgprintf("castspell: cnr%d spl%d (%s) vis%d x%d y%d spldmg%d\n", cnr, spell, sp.name, vis, x, y,
            static_cast<int32_t>(sp.damage & 0xffffffff));
  // The inner max keeps the upper bound from falling below 1, since std::clamp is undefined when
  // its bounds are reversed.
  x = std::clamp<int32_t>(x, 1, std::max(bg.w - 1, 1));
  y = std::clamp<int32_t>(y, 1, std::max(bg.h - 1, 1));
  unitrec &un = unit[u];
  if (un.hp <= 0) {
    dbgprintf2("  spell dead\n");
    return -6;
  }
  if (un.ap <= 0) {
    dbgprintf2("  spell no ap\n");
    return -1;
  }
  if (un.fatigue >= 100) {
    dbgprintf2("  spell fp 100+\n");
    return -2;
  }
  const int32_t path0 = sp.path[0], path1 = sp.path[1];
  int32_t level1, level2;
  // Items and free casts use the spell's own required levels, so the caster's paths do not matter
  // and the level check below holds.
  if (mode == CAST_ITEM || mode == CAST_FREE) {
    level1 = sp.pathlevel[0];
    level2 = sp.pathlevel[1];
  } else {
    level1 = castlevel(cnr, path0);
    level2 = castlevel(cnr, path1);
  }
  // The range is fixed before spare gems raise the level, so they add to the number and area of
  // effects but not to the reach. The cap is applied in 64 bits, before the value is narrowed.
  const int32_t range = static_cast<int32_t>(std::min<int64_t>(levelvalue(sp.range, level1), 1 << 20));
  if (griddist(un.x, un.y, x, y) > range) {
    dbgprintf2("  spell out of range\n");
    return -3;
  }
  if (path0 == P_BLOOD) {
    int32_t have = nofslaves(cnr);
    if (vis > have) {
      vis = have;
      dbgprintf("Only got %d blood slaves\n", vis);
    }
  } else {
    int32_t have = battlegems(cnr, path0);
    if (vis > have) {
      vis = have;
      dbgprintf("Only got %d mg\n", vis);
    }
  }
  vis = std::max(vis, 0);
  // One gem is needed per full 100 of fatigue cost: a cost of 250 needs 2, so 4 gems leave xvis at
  // 2. A negative value stops only a normal cast.
  const int32_t xvis = vis - sp.fatiguecost / 100;
  dbgprintf("vis %d xvis %d\n", vis, xvis);
  if (mode == CAST_NORMAL && xvis < 0) {
    dbgprintf2("  not enough gems\n");
    return -5;
  }
  // Any number of spare gems gives one level, and a second path the caster lacks is not raised
  // from 0.
  if (xvis > 0) {
    level1++;
    if (level2 > 0) level2++;
  }
  if (level1 < sp.pathlevel[0] || level2 < sp.pathlevel[1]) {
    dbgprintf2("  too low level\n");
    return -4;
  }
  // Every refusal returns above this point, so a refused cast costs nothing. From here all of vis
  // is spent, the spare gems included.
  if (path0 == P_BLOOD) killslaves(cnr, vis);
  else if (path0 >= 0 && path0 < NPATHS) spendbattlegems(cnr, path0, vis);

  if (mode == CAST_ITEM) {
    un.fatigue = static_cast<int16_t>(std::min<int32_t>(un.fatigue + 5, 200));
    un.ap = static_cast<int16_t>(un.ap - getmaxap(u, 0));
  } else if (mode == CAST_NORMAL) {
    // Spare levels and the spare gems after the first divide the fatigue. Cost 250, raised level
    // 5, required level 3 and xvis 2 give 2 + 1 + 1 = 4, so 62; a land scale of 1 makes that 68.
    int32_t divisor = level1 - sp.pathlevel[0] + (xvis > 1 ? xvis - 1 : 0) + 1;
    int64_t f = sp.fatiguecost / std::max(divisor, 1);
    f = f * (getlandscale(un.lnr, SC_DRAIN) + 10) * 10 / 100;
    f += getenc(u, 1);
    // Rain doubles the whole sum, so the encumbrance added just above is doubled too.
    if (path0 == P_FIRE && !(sp.spec & 0x800000) && castinrain()) f *= 2;
    draincommunion(cnr, path0, static_cast<int32_t>(std::clamp<int64_t>(f, 1, 1 << 20)));
  }

  const int32_t n = static_cast<int32_t>(std::min<int64_t>(levelvalue(sp.nreff, level1), 1000));
  if (n <= 0) dbgprintf("  *** spell %s has nofatt %d\n", sp.name, n);
  resetmissiles();
  if (mode != CAST_FREE) {
    un.pose = 4;
    un.posetimer = static_cast<uint16_t>(random(150) + 100);
  }
  // The squad is set before the first effect is queued and cleared only after battlewait(), so it
  // holds for this one cast.
  summonsquad = getfreesquad(200);
  for (int32_t e = 0; e < n; e++) {
    int32_t p = getprec(u) + sp.precision;
    // Many effects scatter more: precision 10 with 3 effects becomes 7, and 4 with 8 effects stops
    // at 2. A value already below 2 is left alone.
    if (p >= 2) p = std::max(p - std::min(n, 5), 2);
    // The landing square comes back in the globals hitx and hity, so they must be read before the
    // next call. Each effect gets its own.
    hitwhere(p, un.x, un.y, x, y, range);
    int32_t a = sp.aoe;
    if (a >= 10000 || (a >= 650 && a <= 699)) a = 1;
    else a = static_cast<int32_t>(std::clamp<int64_t>(levelvalue(a, level1), 1, 1 << 20));
    int32_t sx[CAST_MAXSQUARES], sy[CAST_MAXSQUARES];
    int32_t kept = castsquares(a, hitx, hity, sx, sy);
    for (int32_t i = 0; i < kept; i++) addmvspl(u, spell, level1, sx[i], sy[i], un.owner);
  }
  // Held at 255 so that the byte does not wrap to 0, which would let com_castspl start casting
  // afresh.
  com[cnr].castround = static_cast<uint8_t>(std::min<int32_t>(com[cnr].castround + 1, 255));
  if (sound && sp.sound > 0 && battleplaysmp) battleplaysmp(sp.sound, fxvolume(un.x, un.y), fxpan(un.x, un.y));
  battlewait();
  summonsquad = -1;
  dbgprintf("  castspell done\n");
  return 0;
}

int32_t com_castspl(int32_t cnr, int32_t favourite, int32_t sound, int32_t turn, int32_t usegems) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "com_castspl: bad cnr");
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS || unit[u].owner < 0 || unit[u].owner >= MAXKINGDOMS) return CC_CANNOT;
  const comrec &cm = com[cnr];
  const int32_t owner = unit[u].owner;
  // Scripts come from orders files: an entry that is no spell is no favourite.
  if (favourite >= 1 && !isspellrow(favourite)) {
    dbgprintf("%s script entry %d is no spell\n", cm.name, favourite);
    favourite = 0;
  }
  const int32_t conservative = (unit[u].ben2 & BEN2_CONSERVATIVE) != 0;
  // The casts allowed are at least 1 plus the repeats: no bonus spells and a repeat of 1 allow 2,
  // checked against castround.
  int32_t ideal = getitemfx(cnr, CAST_FX_BONUSSPELLS, 1);
  if (ideal < 1) ideal = 1;
  ideal += getitemfx(cnr, CAST_FX_AUTOSPELLREPEAT, 1);
  dbgprintf("%s cast spell (spellscast %d, ideal %d)\n", cm.name, cm.castround, ideal);
  if (!castlegal(u) || cm.castround >= ideal) return CC_CANNOT;
  if (ismage(cnr) == 0 && gispl(cnr, 0) < 1) return CC_CANNOT;
  const int32_t choices = esc(cnr);
  int32_t favchance = 0;
  if (favourite <= 0) {
    int32_t r = getitemfx(cnr, CAST_FX_RANDOMSPELL, 1);
    if (r > 0 && random(100) < r) {
      // The chance shrinks with the number of choices: 20 choices give 5% for each usable spell, 2
      // or fewer give 50%, and it does not drop below 1%.
      favchance = std::max(100 / std::max(choices, 2), 1);
      dbgprintf("random favchance = %d\n", favchance);
    }
  }
  dbgprintf("%s cast spell (favspell %s) (mayusegems %d, choices %d)\n", cm.name,
            favourite >= 1 ? spelldata[favourite].name : "none", usegems, choices);
  int32_t best = 0, chosen = -1, tx = unit[u].x, ty = unit[u].y, itemflag = 0;
  const int32_t outside = getitemfx(cnr, CAST_FX_OUTSIDEBOOK, 1);
  const int32_t mindless = ismor50(u);
  const int32_t end = spellendrow();
  const spellbookset book(owner);
  for (int32_t s = CAST_FIRSTBATTLESPELL; s < end; s++) {
    const spellrow &sp = spelldata[s];
    if (sp.school < 0 || sp.effect >= SPELL_RITUAL) continue;
    if (!book.has(s) && !(outside > 0 && outside >= sp.researchlevel)) continue;
    if (getspellattr(s, CAST_FX_NOMIND) > 0 && mindless) continue;
    // With many choices some spells are skipped unscored: 80 choices skip 30% and the rate stops
    // at 50%. The favourite is always scored.
    if (choices > 50 && s != favourite && random(100) < std::min(choices - 50, 50)) {
      dbgprintf("comp_castspell: No eval %s, choices %d\n", sp.name, choices);
      continue;
    }
    if (sp.fatiguecost >= 100) {
      if (conservative && s != favourite) {
        dbgprintf("comp_castspell: No eval %s due to conservative\n", sp.name);
        continue;
      }
      if (!usegems) {
        dbgprintf("comp_castspell: No eval %s due to gems\n", sp.name);
        continue;
      }
    }
    // evalspell works on copies, so a losing spell cannot move the target of the best one so far.
    int32_t x = tx, y = ty;
    int32_t score = evalspell(cnr, s, 0, turn, usegems, &x, &y);
    dbgprintf("comp_castspell: eval %s  result %d\n", sp.name, score);
    // The first usable spell to win its roll becomes the favourite, and clearing favchance
    // prevents a second. This must come before the bonus below, so that the spell just picked
    // receives it.
    if (score >= 1 && favchance >= 1 && random(100) < favchance && strcmp(sp.name, "Communion Slave") != 0) {
      favourite = s;
      dbgprintf("random favspell = %s\n", sp.name);
      favchance = 0;
    }
    if (strcmp(sp.name, "Swarm") == 0) dbgprintf("spell %s = %d\n", sp.name, score);
    if (score >= 1 && s == favourite) score += CAST_FAVBONUS;
    if (score > best) {
      best = score;
      chosen = s;
      tx = x;
      ty = y;
      dbgprintf("best spell so far  %s (score%d)\n", sp.name, score);
    } else if (score > 0) {
      dbgprintf("looser spell %s (score %d)\n", sp.name, score);
    }
  }
  // Item spells end at the first empty slot and are scored without gems. They need a strictly
  // higher score, so a book spell wins a tie. itemflag can stay set, because only item spells can
  // still replace the choice.
  for (int32_t n = 0; n < 50; n++) {
    int32_t s = gispl(cnr, n);
    if (s < 1) break;
    int32_t x = tx, y = ty;
    int32_t score = evalspell(cnr, s, 1, turn, 0, &x, &y);
    if (score >= 1 && s == favourite) score += CAST_FAVBONUS;
    if (score > best) {
      best = score;
      chosen = s;
      tx = x;
      ty = y;
      itemflag = 1;
      dbgprintf("best spl so far (item) %s (score%d)\n", spelldata[s].name, score);
    } else if (score > 0) {
      dbgprintf("looser spell (item) %s (score %d)\n", spelldata[s].name, score);
    }
  }
  if (best < 1) return CC_CANNOT;
  quitif(chosen < 0, "ccs bs<0");
  battlemsg("%s casts %s", cm.name, spelldata[chosen].name);
  int32_t vis = 0;
  // Without usegems vis stays 0. That is enough for a book spell, as those costing 100 or more
  // were skipped above.
  if (usegems) vis = spellcost(cnr, chosen, battlegems(cnr, spelldata[chosen].path[0]), 0, conservative, nullptr);
  int32_t r = castspell(cnr, chosen, vis, tx, ty, itemflag ? CAST_ITEM : CAST_NORMAL, sound);
  if (r >= 0) return chosen;
  dbgprintf("Spell casted (returned %d)\n", r);
  return CC_REFUSED;
}

int32_t commbrs(int32_t cnr, int32_t mode, int32_t lnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "commbrs: bad cnr");
  const int32_t me = com[cnr].unr;
  if (me < 0 || me >= MAXUNITS || !(unit[me].ben & BEN_COMMUNIONMASTER)) return 0;
  if (lnr < 0 || lnr > MAXLNR) return 0;
  int32_t n = 0;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    const int32_t u = com[c].unr;
    if (c == cnr || u < 0 || u >= MAXUNITS) continue;
    const unitrec &un = unit[u];
    if (un.lnr != lnr || un.hp <= 0 || un.owner != unit[me].owner) continue;
    const bool magic = magicsum(c) >= 1;
    if (mode == 0) {
      // A communion slave needs magic of its own to count, while the item effect counts without
      // it. The else keeps a commander with both from being counted twice.
      const bool slaveab = getitemfx(c, CAST_FX_COMSLAVE, 1) >= 1;
      if ((un.ben & BEN_COMMUNIONSLAVE) && magic) n++;
      else if (slaveab) n++;
    } else if (mode == 1) {
      if ((un.ben & BEN_COMMUNIONMASTER) && magic) n++;
    }
  }
  dbgprintf("%s communion members %d (mstr %d, lnr %d)\n", com[cnr].name, n, mode, lnr);
  return n;
}

int32_t commbonus(int32_t cnr, int32_t path) {
  // A communion strengthens a path but does not open one: a master with level 0 gets nothing. With
  // level 3 and 9 slaves the bonus is 3, so castlevel gives 6.
  if (path < 0 || path >= NPATHS || getpath(cnr, path) < 1) return 0;
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS || !(unit[u].ben & BEN_COMMUNIONMASTER)) return 0;
  const int32_t n = commbrs(cnr, 0, batland);
  if (n >= 64) return 6;
  if (n >= 32) return 5;
  if (n >= 16) return 4;
  if (n >= 8) return 3;
  if (n >= 4) return 2;
  if (n >= 2) return 1;
  return 0;
}

int32_t draincommunion(int32_t cnr, int32_t path, int32_t fatigue) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "draincommunion: bad cnr");
  const int32_t me = com[cnr].unr;
  quitif(me < 0 || me >= MAXUNITS, "draincommunion: bad unr");
  const int32_t n = commbrs(cnr, 0, batland);
  // Without slaves the caster bears all the fatigue, and an item that grants bonus spells spares
  // the action points.
  if (n == 0) {
    unitrec &un = unit[me];
    un.fatigue = static_cast<int16_t>(std::min<int64_t>(int64_t{un.fatigue} + fatigue, 200));
    if (getitemfx(cnr, CAST_FX_BONUSSPELLS, 1) <= 0) un.ap = static_cast<int16_t>(un.ap - getmaxap(me, 1));
    return 0;
  }
  dbgprintf("Drain communion %d mbrs\n", n);
  // The divisor leaves out the caster, who still pays a share in the loop below.
  const int32_t share = std::max(fatigue / n, 1);
  const int32_t level = path >= 0 && path < NPATHS ? getpath(cnr, path) : 0;
  const int32_t lnr = unit[me].lnr, owner = unit[me].owner;
  for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) continue;
    unitrec &un = unit[u];
    const bool construct = un.mnr == COMMUNIONCONSTRUCT;
    if (!(magicsum(c) >= 1 || construct) || un.hp <= 0 || un.lnr != lnr || un.owner != owner) continue;
    if (!((un.ben & BEN_COMMUNIONSLAVE) || c == cnr || construct)) continue;
    const int32_t mine = path >= 0 && path < NPATHS ? getpath(c, path) : 0;
    // Members weaker than the caster in the path pay more. With a share of 25 and a caster of
    // level 4, level 1 pays 100, levels 2 and 3 pay 50, level 4 pays 25 and higher levels 12. The
    // levels compared are without the communion bonus.
    int64_t take = mine < level / 2 ? 4 * int64_t{share} : mine < level ? 2 * int64_t{share}
                   : mine == level  ? share : std::max(share / 2, 1);
    // Summed in 64 bits: a costly spell's share must not wrap before the cap.
    const int64_t f = int64_t{un.fatigue} + take;
    // One point for every started 50 above 200; a dead member takes no more.
    const int64_t hits = f > 200 ? (f - 200 + 49) / 50 : 0;
    for (int64_t k = 0; k < hits && unit[u].hp > 0; k++) {
      dmgpath = P_ASTRAL;
      damage(u, 1, 0x2000, 0, 1);
    }
    unit[u].fatigue = static_cast<int16_t>(std::min<int64_t>(f, 200));
    const int32_t ap = getmaxap(u, 1);
    // The debt stops 2 short of a full allowance: with a maximum of 10, a member at 0 goes to -8,
    // not -10.
    unit[u].ap = static_cast<int16_t>(std::max<int32_t>(unit[u].ap - ap, 2 - ap));
  }
  return n;
}

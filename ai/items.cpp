/*
 * Hands out a computer kingdom's pooled items and plans new ones. Both halves rest on one score of
 * how well an item fits a commander: it decides what goes back to the pool, what is taken from it,
 * and whether a forged item would find a wearer at a laboratory. Items move between commander
 * slots and the kingdom's labitems, with a slot emptied for each one moved. Forging pays its gems
 * when the order is written and records the order's worth in aigood.
 */
#include "ai/items.h"

#include <algorithm>
#include <vector>

#include "ai/driver.h"
#include "ai/phases_pending.h"
#include "battle/aftermath.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/items_fx.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_combat.h"
#include "game/rules_comquery.h"
#include "game/rules_hp.h"
#include "game/rules_leadership.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_size.h"
#include "game/rules_slots.h"
#include "game/rules_unitstats.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "magic/items.h"
#include "turn/forging.h"
#include "turn/orders.h"

namespace {

enum {
  IT_PAIRED = 4,  // two of this type are not kept in neighbouring slots
  IT_ONEHANDED = 1,
  IT_POOLFULL = 128,
  IT_FORGEPOOL = 5,
  IT_ARTIFACTLEVEL = 4,
  IT_ENDLEVEL = 99,
  IT_FX_AMBIDEXTROUS = 217,
  IT_FX_RESEARCHBONUS = 121,
  IT_FX_FORGEBONUS = 118,
  IT_FX_ASSASSIN = 213,
  IT_FX_WATERBREATHING = 110,
  IT_FX_GIFTOFWATER = 111,
  IT_FX_MORALE = 308,
  IT_FX_INSPIRATIONAL = 368,
};

// An item number from a record: inside the table and not the end or a deleted row.
bool poolitem(int32_t item) { return item >= 1 && item < ITEMROWS && itemdata[item].constlevel < IT_ENDLEVEL; }

int32_t itemtype(int32_t item) { return item >= 0 && item < ITEMROWS ? itemdata[item].type : 0; }

int32_t poolcount(int32_t knr) { return nbrlabitems(knr, -1); }

bool pooled(int32_t knr, int32_t item) {
  for (int32_t i = 0; i < LABITEMS; i++)
    if (kingdom[knr].labitems[i] == item) return true;
  return false;
}

bool hasmagic(int32_t cnr) { return magicsum(cnr) > 0; }

}  // namespace

int32_t nbritems(int32_t cnr) {
  quitif(cnr < 0, "nbritems: bad cnr");
  if (cnr >= MAXCOMS) return 0;
  int32_t n = 0;
  for (int16_t it : com[cnr].items) n += it > 0;
  return n;
}

// With type -1 a number outside the item table counts too, though takeitems will not hand it out;
// with a real type such a number is left out.
int32_t nbrlabitems(int32_t knr, int32_t type) {
  if (knr < 0 || knr >= MAXKINGDOMS) return 0;
  int32_t n = 0;
  for (int16_t it : kingdom[knr].labitems)
    if (it > 0 && (type == -1 || (it < ITEMROWS && itemdata[it].type == type))) n++;
  return n;
}

// The score starts at 1, gains 1 for each effect and loses mostly 2 for each mismatch; above 0
// means useful. An item with two effects reaches 3, so one mismatch leaves 1 and it still suits,
// while two leave -1 and it does not.
int32_t itemuseful(int32_t cnr, int32_t item) {
  if (cnr < 0 || cnr >= MAXCOMS || !poolitem(item)) return 0;
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return 0;
  const itemrow &it = itemdata[item];
  const int32_t w = it.weapon;
  const uint64_t m1 = it.ben, m2 = it.ben2;
  const int32_t t = unit[u].mnr;
  if (t < 0 || t >= MONROWS) return 0;
  const monrow &ty = mondata[t];
  const bool magic = hasmagic(cnr);
  const bool weapon = w > 0 && w < WEAPONROWS;
  int32_t s = 1;
  // This assigns rather than subtracts, so it has to stay ahead of the other tests or it would
  // wipe out their deductions.
  if (nthslotitem(cnr, SK_HAND, 0) >= 1 && w >= 1 && gwa(u, 0) < 13 && getitemfx(cnr, IT_FX_AMBIDEXTROUS, 1) < 1) s = -1;
  if (((m1 >> 32) & 0x100) && ty.size >= 4) s -= 2;
  if ((m1 & 0x8000000) && (ty.flags & MF_ETHEREAL)) s -= 2;
  if ((m1 & 0x1) && ((unit[u].ben2 & BEN2_PRETENDER) || (unit[u].ben & BEN_PROPHET))) s -= 2;
  // The whole sum of his magic is taken off, so a commander with a sum of 3 falls from 1 to -2
  // before the effects are looked at.
  if (m1 & 0x100) s -= magicsum(cnr);
  if (((m1 >> 32) & 0x8) && (ty.flags & MF_FLYING)) s -= 1;
  if ((m1 & 0x2) && getmaxhp(u) >= 50) s -= 1;
  for (int32_t n = 0; n < ITEMFX; n++) {
    const int32_t c = it.fxid[n];
    if (c < 1) break;
    s += 1;
    if (c >= 20 && c <= 22 && getpath(cnr, PG_ELEMENTAL + (c - 20)) < 1) s -= 2;
    // The effect number holds the path as an offset: 13 asks for path 3, and the same scheme
    // serves the ranges from 40 and 344.
    if (c >= 10 && c <= 18 && getpath(cnr, c - 10) < 1) s -= 2;
    if (c >= 344 && c <= 351 && getpath(cnr, c - 344) < 1) s -= 2;
    if (c >= 40 && c <= 47 && getpath(cnr, c - 40) < 1) s -= 2;
    if ((c == IT_FX_RESEARCHBONUS || c == 161 || c == IT_FX_FORGEBONUS) && !magic) s -= 2;
    if (c == IT_FX_ASSASSIN && getstealth(u) < 1) s -= 2;
    // Tests that do not look at c, like this one, are repeated for each effect: with three effects
    // this mismatch costs 6, and an item without effects does not meet it.
    if ((m2 & 0x40) && getsize(u) < 3) s -= 2;
    if (c == 101 && getpath(cnr, P_NATURE) < 1) s -= 2;
    if (weapon && weapondata[w].range != 0 && magic) s -= 2;
    for (int32_t back = 1; back <= 3; back++)
      if (n >= back && com[cnr].items[n - back] == item) s -= 2;
    if (c == IT_FX_WATERBREATHING) {
      if (ty.flags & MF_AMPHIBIAN) s -= 2;
      if (ty.flags & MF_POORAMPHIBIAN) s -= 2;
      if (ty.flags & MF_AQUATIC) s -= 2;
    }
    if (c == 129 && !(ty.flags & MF_AQUATIC)) s -= 2;
    if (c == IT_FX_GIFTOFWATER && (ty.flags & MF_IMMOBILE)) s -= 2;
    // An equality, not a bit test: the rule applies when this is the single bit set in ben.
    if (m1 == 0x1000000 && (ty.flags & MF_POISONRES)) s -= 2;
    if (m1 == 0x8000 && ty.mor > 18) s -= 2;
    if ((m1 & 0x100) && magic) s -= 2;
    if (c == IT_FX_MORALE && getmaxmorale(u) > 18) s -= 2;
    if (weapon && !(weapondata[w].flags & 0x1) && getstr(u) >= 20) s -= 2;
    if (c == IT_FX_INSPIRATIONAL) {
      if (ty.flags & MF_IMMOBILE) s -= 2;
      int32_t undead = 0, mag = 0;
      if (maxcomunits(cnr, &undead, &mag) < 30) s -= 2;
    }
    if (c == 390 && getstealth(u) < 1) s -= 2;
    if (c >= 10 && c <= 18 && getpath(cnr, c - 10) >= 1) s += 1;
  }
  return s > 0;
}

void returnitems(int32_t knr, int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  comrec &cm = com[cnr];
  // Copies are counted before any goes back: two copies both go.
  int32_t copies[COMITEMS];
  for (int32_t i = 0; i < COMITEMS; i++) copies[i] = cm.items[i] > 0 ? countitem(cnr, cm.items[i]) : 0;
  int32_t prev = 0;
  for (int32_t i = 0; i < COMITEMS; i++) {
    const int32_t it = cm.items[i];
    if (it <= 0) continue;
    bool ok = itemuseful(cnr, it) != 0;
    // Since the counts were taken beforehand, every copy of a doubled item is sent back, not just
    // the surplus one.
    if (copies[i] > 1) ok = false;
    if (itemtype(it) == IT_PAIRED && itemtype(prev) == IT_PAIRED) ok = false;
    // Set even when the item is about to go back, so in a row of three paired items the second and
    // the third both leave. Empty slots do not break the row.
    prev = it;
    if (ok) continue;
    dbgprintf("Com %d returning %s\n", cnr, it < ITEMROWS ? itemdata[it].name : "?");
    cm.items[i] = 0;
    // The slot is emptied before the pool is asked; when the pool refuses with -1 the item returns
    // to its slot and is not lost.
    if (puttolab(knr, it, 0) == -1) cm.items[i] = static_cast<int16_t>(it);
  }
}

void takeitems(int32_t knr, int32_t cnr, int32_t mode) {
  if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0) return;
  int16_t *pool = kingdom[knr].labitems;
  int32_t last = 0;
  for (int32_t j = 0; j < LABITEMS; j++) {
    const int32_t it = pool[j];
    // Pool slots come from orders files: a number outside the item table is nothing.
    if (!poolitem(it) || countitem(cnr, it) > 0) continue;
    if (mode == 1) {
      if (itemfx(it, IT_FX_RESEARCHBONUS) > 0) continue;
    } else {
      if (itemtype(it) == IT_PAIRED && itemtype(last) == IT_PAIRED) continue;
      if (!itemuseful(cnr, it)) continue;
    }
    last = it;
    // The pool slot is cleared only after the commander has really received the item, so a refusal
    // leaves it for the next one.
    if (getitem(cnr, it) >= 0) {
      pool[j] = 0;
      eir(com[cnr].unr, 2);
    }
  }
}

// Unsuitable items are collected first so that the rounds after it can place them elsewhere. The
// rounds then run by rank: units with BEN_AIRES, then the god, prophets and those already holding
// something, then the sturdy or strong in magic. Each round sees just what the earlier ones left.
void ai_distr(int32_t knr) {
  dbgprintf2("  ai_distr\n");
  const std::vector<int32_t> &labs = ailabcoms(knr);
  if (poolcount(knr) < IT_POOLFULL)
    for (int32_t c : labs)
      if (nbritems(c) > 0) returnitems(knr, c);
  if (poolcount(knr) > 0) {
    for (int32_t c : labs)
      if (unit[com[c].unr].ben & BEN_AIRES) takeitems(knr, c, 1);
    if (poolcount(knr) > 0)
      for (int32_t c : labs) {
        const int32_t u = com[c].unr;
        if (kingdom[knr].god == c || (unit[u].ben & BEN_PROPHET) || kingdom[knr].prophet == c || nbritems(c) > 0)
          takeitems(knr, c, 0);
      }
  }
  if (poolcount(knr) >= 4) {
    for (int32_t c : labs) {
      const int32_t r = dn(10) + 15;
      // The frail take items only as strong mages.
      if (unit[com[c].unr].hp < r) {
        if (getpath(c, PG_NOHOLY) >= dn(6) + 4) takeitems(knr, c, 0);
      } else {
        takeitems(knr, c, 0);
      }
    }
    // The last round drops the test of hit points, so the frail may still pick up what nobody
    // before them took.
    for (int32_t c : labs) takeitems(knr, c, 0);
  }
}

void ai_forge(int32_t knr) {
  dbgprintf2("  ai_forge\n");
  const int32_t cl = research[knr].level[SCHOOL_CONSTRUCTION];
  if (cl < 2 || poolcount(knr) >= IT_FORGEPOOL) return;
  int32_t rows = 0;
  while (rows + 1 < ITEMROWS && itemdata[rows + 1].constlevel < IT_ENDLEVEL) rows++;
  // A table without a forgeable row (a mod) forges nothing.
  if (rows == 0) return;
  const std::vector<int32_t> &labs = ailabcoms(knr);
  // A remembered verdict per row: -1 not yet asked, 0 no, 1 yes. The entry at 0 stays unused
  // because rows are counted from 1.
  std::vector<int8_t> suits(static_cast<size_t>(rows) + 1, -1);  // some lab commander finds it useful
  auto accepted = [&](int32_t item) {
    int8_t &v = suits[static_cast<size_t>(item)];
    if (v < 0) {
      v = 0;
      for (int32_t c : labs)
        if (itemuseful(c, item)) {
          v = 1;
          break;
        }
    }
    return v == 1;
  };
  const bool limited = (gameinfo.gflags & GF_ARTRESTRICT) != 0;
  int32_t artifacts = 0;
  for (int32_t c : aiowncoms(knr)) {
    if (!aiowncom(c, knr) || magicsum(c) <= 0) continue;
    // The range grows with construction up to level 8: level 4 draws from 65, level 8 and above
    // from 105.
    const int32_t good = drn(10 * std::min(cl, 8) + 25);
    if (!ailabland(knr, aicomland(c)) || good <= aigood[c] || random(100) >= 90) continue;
    for (int32_t t = 0; t < 20; t++) {
      const int32_t item = 1 + random(rows);
      const itemrow &it = itemdata[item];
      const int32_t icl = std::max<int32_t>(1, it.constlevel);
      // Low levels are mostly passed over: level 1 survives a draw of at most 25, level 2 of at
      // most 50, and from level 4 on no draw can reject the item.
      if (25 * icl < random(100)) continue;
      if (it.type == IT_ONEHANDED && icl <= 1 && random(100) < 50) continue;
      if (it.aff & (0x2000000 | 0x1)) continue;
      const int32_t f0 = it.fxid[0];
      if (f0 == 132 || f0 == 116 || f0 == 124 || f0 == 152 || f0 == 184 || pooled(knr, item)) continue;
      if (!accepted(item)) continue;
      if (icl >= IT_ARTIFACTLEVEL && artifacts > 0 && limited) continue;
      if (canforge(c, item) != 1) continue;
      const int32_t main = it.mainpath, second = itemsecondpath(item);
      // The costs sit in a shared array and belong to the item canforge has just accepted, so they
      // are copied before another check can overwrite them.
      const int32_t cost0 = forgecost[0], cost1 = forgecost[1];
      if (main < 0 || main >= NGEMS || !rho(c)) continue;
      com[c]._a1 = item;
      com[c]._a2 = cost0;
      com[c]._a3 = cost1;
      com[c].host_order = ORD_FORGE;
      aigood[c] = good;
      dbgprintf2("%s forging (good %d)\n", com[c].name, good);
      // Paying now makes the commanders later in this loop plan with the gems that remain.
      kingdom[knr].gems[main] = static_cast<int16_t>(kingdom[knr].gems[main] - cost0);
      if (second >= 0 && second < NGEMS)
        kingdom[knr].gems[second] = static_cast<int16_t>(kingdom[knr].gems[second] - cost1);
      if (icl >= IT_ARTIFACTLEVEL) artifacts++;
      break;
    }
  }
}

/*
 * Links units to the commander who leads their squad and builds counts, orders and army totals on
 * that link. A commander lists his squads in slots, and a scan gives a squad listed by several to
 * the lowest one with a body. One lookup keeps a memo and leaves the slot it found in a shared
 * variable, which the order lookups read straight afterwards; two helper structs cache leaders for
 * longer walks. Squad totals walk the squad's units, while province totals walk the land's units
 * and filter them again by health, owner and place.
 */
#include "game/rules_squads.h"
#include <algorithm>
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_size.h"
#include "game/rules_weapons.h"
#include "game/unitstr.h"
#include "gamedata/monsters.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "game/enchantments.h"
#include "game/squadunits.h"

// Overwritten by every findsquadcom call, hit or miss, so read it before another lookup runs.
int32_t lastsquadslot = -1;

namespace {

enum { FX_UNDISCIPLINED = 367, FX_SHIPCAPACITY = 112, FX_SHIPSIZE = 410, FX_PILLAGEBONUS = 131 };
enum { ARMYTYPES = 50 };

// The last squad found and its leader; checked against the commander table on every use.
int32_t memosquad = -1, memocom = -1;

// Empty slots hold -1, so passing -1 would match the first empty one; callers screen it out.
int32_t slotof(int32_t cnr, int32_t snr) {
  for (int32_t i = 0; i < COMSQUADS; i++)
    if (com[cnr].snr[i] == snr) return i;
  return -1;
}

// The lowest commander with a body that lists the squad. A battle leaves
// few commanders with bodies below the table's top: the walk takes only
// those, from the set the lists keep of them.
int32_t scan(int32_t snr, int32_t *slot) {
  int32_t found = -1;
  for (int32_t c = nextheldcom(0); c >= 0 && c <= highestcom; c = nextheldcom(c + 1)) {
    int32_t i = slotof(c, snr);
    if (i >= 0) {
      *slot = i;
      found = c;
      break;
    }
  }
#ifndef NDEBUG
  // Debug builds repeat the search over the whole table, to catch a set of bodies that has drifted
  // from the commander records.
  int32_t walked = -1;
  for (int32_t c = 0; c <= highestcom && walked < 0; c++)
    if (com[c].unr >= 0 && slotof(c, snr) >= 0) walked = c;
  failif(walked != found, "findsquadcom: squad %d led by commander %d, the set of bodies gave %d", snr, walked, found);
#endif
  return found;
}

// Calls f for every living unit in one of the commander's squads, in unit
// order: the walks of his squads merged, each unit once.
template <class F>
void eachled(int32_t cnr, F f) {
  int32_t snr[COMSQUADS], at[COMSQUADS], n = 0;
  for (int32_t s : com[cnr].snr) {
    bool seen = s == -1;
    for (int32_t i = 0; i < n; i++) seen |= snr[i] == s;
    if (seen) continue;
    snr[n] = s;
    at[n++] = firstsquadunit(s);
  }
  // Each squad keeps a cursor and the lowest unit number goes next: squads holding 4, 9 and 6 are
  // visited as 4, 6, 9. The cursor advances only after f returns, so f must leave squad membership
  // alone.
  for (;;) {
    int32_t low = -1;
    for (int32_t i = 0; i < n; i++)
      if (at[i] >= 0 && (low < 0 || at[i] < at[low])) low = i;
    if (low < 0) return;
    f(at[low]);
    at[low] = nextsquadunit(snr[low], at[low]);
  }
}

int32_t squadcountif(int32_t snr, bool (*pred)(int32_t)) {
  if (snr == -1) return 0;
  int32_t n = 0;
  eachinsquad(snr, [&](int32_t u) { n += pred(u); });
  return n;
}

void checkcom(int32_t cnr, const char *msg) { quitif(cnr >= MAXCOMS, msg); }
void checkunr(int32_t unr, const char *msg) { quitif(unr < 0 || unr >= MAXUNITS, msg); }

}  // namespace

int32_t findsquadcom(int32_t snr) {
  lastsquadslot = -1;
  if (snr < 0) return -1;
  // A remembered commander counts only while he is in the table's range, has a body and still
  // lists the squad; the slot is searched afresh because it may have changed.
  if (snr == memosquad && memocom >= 0 && memocom <= highestcom && com[memocom].unr >= 0) {
    int32_t i = slotof(memocom, snr);
    if (i >= 0) {
      lastsquadslot = i;
      return memocom;
    }
  }
  int32_t slot = -1;
  int32_t c = scan(snr, &slot);
  if (c >= 0) {
    memosquad = snr;
    memocom = c;
    lastsquadslot = slot;
  }
  return c;
}

int32_t findsquadcom2(int32_t snr) {
  if (snr < 0) return -1;
  int32_t slot;
  return scan(snr, &slot);
}

int32_t squadleadermemo::of(int32_t snr) {
  for (const auto &[s, c] : known)
    if (s == snr) return c;
  int32_t c = findsquadcom2(snr);
  // A leader of -1 is stored too, so an unled squad is also scanned just once.
  known.emplace_back(snr, c);
  return c;
}

void squadleaderindex::build() {
  leaders.clear();
  for (int32_t c = 0; c <= highestcom; c++) {
    if (com[c].unr < 0) continue;
    for (int32_t s : com[c].snr)
      if (s >= 0) leaders.emplace_back(s, c);
  }
  // The lowest commander that leads a squad is the one a scan finds.
  std::stable_sort(leaders.begin(), leaders.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
  auto same = [](const auto &a, const auto &b) { return a.first == b.first; };
  // Of each run of equal squads the first entry stays: pairs (7,2), (3,2), (7,5) sort to (3,2),
  // (7,2), (7,5) and end as (3,2), (7,2).
  leaders.erase(std::unique(leaders.begin(), leaders.end(), same), leaders.end());
}

int32_t squadleaderindex::of(int32_t snr) const {
  if (snr < 0) return -1;
  // The binary search needs the sorted list from build; before that every squad answers -1.
  auto at = std::lower_bound(leaders.begin(), leaders.end(), snr, [](const auto &e, int32_t s) { return e.first < s; });
  return at != leaders.end() && at->first == snr ? at->second : -1;
}

int32_t squadidx(int32_t cnr, int32_t snr) {
  if (snr == -1 || cnr < 0) return -1;
  checkcom(cnr, "squadidx: bad cnr");
  return slotof(cnr, snr);
}

int32_t squadid(int32_t unr) {
  if (unr < 0) return -1;
  checkunr(unr, "squadid: bad unr");
  return unit[unr].snr;
}

int32_t unitsquadcom(int32_t unr) {
  if (unr < 0) return -1;
  checkunr(unr, "unitsquadcom: bad unr");
  // A dead unit has no leader here, even while its squad number remains.
  if (unit[unr].hp <= 0 || unit[unr].snr == -1) return -1;
  return findsquadcom(unit[unr].snr);
}

int32_t nbrsquads(int32_t cnr) {
  if (cnr < 0) return 0;
  checkcom(cnr, "nbrsquads: bad cnr");
  int32_t n = 0;
  for (int32_t s : com[cnr].snr) n += s != -1;
  return n;
}

int32_t squadcount(int32_t snr) {
  if (snr == -1) return -1;
  return squadcountif(snr, [](int32_t) { return true; });
}

int32_t squadmor50(int32_t snr) { return squadcountif(snr, [](int32_t u) { return ismor50(u) != 0; }); }

int32_t squadundead(int32_t snr) { return squadcountif(snr, [](int32_t u) { return isundead(u) != 0; }); }

int32_t squadundeaddemon(int32_t snr) {
  return squadcountif(snr, [](int32_t u) { return isundead(u) || isdemon(u); });
}

int32_t squadundisc(int32_t snr) {
  return squadcountif(snr, [](int32_t u) { return getunitfx(u, FX_UNDISCIPLINED, 1) > 0; }) > 0;
}

int32_t squadmissile(int32_t snr) {
  return squadcountif(snr, [](int32_t u) { return getmissile(u, 0) > 0; });
}

int32_t squadattr(int32_t snr, int32_t attr, int32_t sum) {
  if (snr == -1 || attr < 1) return 0;
  int32_t v = 0;
  eachinsquad(snr, [&](int32_t u) {
    int32_t x = getunitfx(u, attr, sum);
    // The maximum starts from 0, so a squad with only negative values gives 0. Values 2 and 5 give
    // 7 summed, 5 otherwise.
    v = sum ? v + x : std::max(v, x);
  });
  return v;
}

int32_t squadminattr(int32_t snr, int32_t attr) {
  if (snr == -1 || attr < 1) return 0;
  bool any = false;
  int32_t v = 0;
  eachinsquad(snr, [&](int32_t u) {
    int32_t x = getunitfx(u, attr, 1);
    // The first unit seeds the minimum; starting from 0 would hide positive values, while this way
    // 3 and 5 give 3.
    v = any ? std::min(v, x) : x;
    any = true;
  });
  return v;
}

namespace {

// A commander's own byte, or his byte for the unit's squad; 0 without leader.
int32_t fromleader(int32_t unr, uint8_t comrec::*own, uint8_t (comrec::*persquad)[COMSQUADS]) {
  checkunr(unr, "ubp: bad unr");
  // A commander's own byte takes precedence over any squad byte. The bytes are stored unsigned and
  // read as signed, so 255 comes back as -1.
  int32_t c = u2c(unr);
  if (c >= 0) return (int8_t)(com[c].*own);
  c = findsquadcom(unit[unr].snr);
  if (c < 0 || lastsquadslot < 0) return 0;
  return (int8_t)(com[c].*persquad)[lastsquadslot];
}

}  // namespace

int32_t ubp(int32_t unr) { return fromleader(unr, &comrec::cord, &comrec::sord); }

int32_t ubp2(int32_t unr) { return fromleader(unr, &comrec::ctarg, &comrec::starg); }

int32_t comarmycount(int32_t cnr) {
  if (cnr < 0) return 0;
  checkcom(cnr, "comarmycount: bad cnr");
  int32_t n = com[cnr].unr >= 0 ? getsize(com[cnr].unr) : 0;
  // A squad that an earlier commander also lists is his, as findsquadcom has it.
  eachled(cnr, [&](int32_t u) {
    if (findsquadcom(unit[u].snr) == cnr) n += getsize(u);
  });
  return n;
}

int32_t cansail(int32_t cnr) {
  if (cnr < 0) return 0;
  checkcom(cnr, "cansail: bad cnr");
  int32_t k = getitemfx(cnr, FX_SHIPCAPACITY, 1);
  int32_t z = getitemfx(cnr, FX_SHIPSIZE, 0);
  if (k < 1 || com[cnr].unr < 0) return 0;
  bool ok = true;
  auto board = [&](int32_t u) {
    int32_t s = getsize(u);
    // The commander uses up capacity first, then each unit. With capacity 10, a size limit of 3
    // and bodies of size 2, five fit and a sixth brings k to -2; a size 4 body fails whatever room
    // is left.
    k -= s;
    if (s > z || k < 0) ok = false;
  };
  board(com[cnr].unr);
  eachled(cnr, board);
  return ok;
}

int32_t getpillagebonus(int32_t cnr) {
  if (cnr < 0) return 0;
  checkcom(cnr, "getpillagebonus: bad cnr");
  int32_t b = getitemfx(cnr, FX_PILLAGEBONUS, 1);
  // Without a bonus from his own items the units' bonuses do not count: items 2 and two units with
  // 1 give 4, items 0 give 0.
  if (b < 1) return 0;
  eachled(cnr, [&](int32_t u) { b += getunitfx(u, FX_PILLAGEBONUS, 1); });
  return b;
}

int32_t armycomp(int32_t owner, int32_t lnr, int32_t *type1, int32_t *count1, int32_t *type2, int32_t *count2) {
  int32_t types[ARMYTYPES], counts[ARMYTYPES], ntypes = 0, total = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    const unitrec &r = unit[u];
    if (r.hp <= 0 || r.owner != owner || (lnr != -1 && r.lnr != lnr)) continue;
    total++;
    int32_t i = 0;
    while (i < ntypes && types[i] != r.mnr) i++;
    if (i < ntypes) {
      counts[i]++;
    } else if (ntypes < ARMYTYPES) {
      // Past 50 types a new one gets no entry, though its units still count in total.
      types[ntypes] = r.mnr;
      counts[ntypes++] = 1;
    }
  }
  // The two largest counts; ties keep the order the types were first met in.
  int32_t best[2] = {-1, -1};
  for (int32_t i = 0; i < ntypes; i++) {
    // Strict comparisons let the earlier type win ties: counts 3, 5, 5 pick the second type first
    // and the third next.
    if (best[0] < 0 || counts[i] > counts[best[0]]) {
      best[1] = best[0];
      best[0] = i;
    } else if (best[1] < 0 || counts[i] > counts[best[1]]) {
      best[1] = i;
    }
  }
  int32_t *tout[2] = {type1, type2}, *cout[2] = {count1, count2};
  for (int32_t k = 0; k < 2; k++) {
    // Null output pointers are skipped, so a caller can ask for just the total.
    if (tout[k]) *tout[k] = best[k] >= 0 ? types[best[k]] : -1;
    if (cout[k]) *cout[k] = best[k] >= 0 ? counts[best[k]] : 0;
  }
  return total;
}

int32_t landunitsum(int32_t owner, int32_t lnr) {
  if (lnr < 0 || lnr > landcount) return 0;
  int32_t s = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    const unitrec &r = unit[u];
    if (r.hp > 0 && r.lnr == lnr && (owner == -1 || r.owner == owner)) s += unitstr(u);
  }
  return s;
}

uint64_t landben2(int32_t lnr, int32_t owner) {
  uint64_t b = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    const unitrec &r = unit[u];
    // Negative filters admit everything; the OR shows that some unit has a bit, not how many.
    if (r.hp > 0 && (lnr < 0 || r.lnr == lnr) && (owner < 0 || r.owner == owner)) b |= r.ben2;
  }
  return b;
}

int32_t armysize(int32_t lnr, int32_t owner) {
  int32_t s = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    const unitrec &r = unit[u];
    if (r.hp <= 0 || (lnr != -1 && r.lnr != lnr) || (owner != -1 && r.owner != owner)) continue;
    int32_t z = getsize(u);
    // Sizes 2, 3 and 5 add 2 + 3 + 6 = 11.
    s += z >= 4 ? 6 : z;
  }
  return s;
}

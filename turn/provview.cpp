/*
 * Works out what the province view shows and carries out its clicks and keys. The grid, page and
 * filter functions are plain arithmetic on their arguments; the others work on the global
 * commander, land and selection records, and the search, selection and marker functions walk a
 * province through provcoms. Map clicks withdraw the old order with rho and write the new one
 * directly, while order keys go through changeoneorder. Several functions keep static work arrays,
 * so they must not be re-entered.
 */
#include "turn/provview.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "game/armies.h"
#include "game/landunits.h"
#include "game/provlinks.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_income.h"
#include "game/rules_move.h"
#include "game/rules_predicates.h"
#include "game/rules_recruit.h"
#include "game/rules_squads.h"
#include "turn/infolevel.h"
#include "turn/movecheck.h"
#include "turn/ordermenu.h"
#include "turn/orders.h"
#include "turn/selection.h"

namespace {

bool frozen(int32_t c) {
  const int32_t u = com[c].unr;
  return u >= 0 && u < MAXUNITS && getunitfx(u, FX_ORDERFROZEN, 1) >= 1;
}

bool movelike(int32_t order) {
  return order == ORD_MOVE || order == ORD_SNEAK || order == ORD_MOVEPATROL || order == ORD_RAID ||
         order == ORD_SNEAKATTACK;
}

int32_t armyforselection(int32_t player) {
  const int32_t a = selarmynr();
  return a != 0 ? a : getfreearmynr(player);
}

// Tests no legality and refunds nothing, so rho must have withdrawn the old order first. The | 2u
// keeps the stamp off 0 and 1, the values updateviewmarks uses.
void giveorder(int32_t c, int32_t order, int32_t target) {
  com[c].host_order = static_cast<uint8_t>(order);
  com[c]._a1 = target;
  // The stamp only animates the token's arrow; never a rule's input.
  if (order != ORD_DEFEND) com[c].viewmark = static_cast<int32_t>(timems() | 2u);
}

}  // namespace

int32_t tokensizefor(int32_t pref, int32_t n) {
  if (pref == -1) return n > 5 ? 10 : 12;
  return pref < 1 ? 1 : pref > 20 ? 20 : pref;
}

// Rows run from large to small and the first one the size reaches wins: size 11 takes the row of
// 10, 6 lines of 4.
void tokenlimits(int32_t size, int32_t *lines, int32_t *perline) {
  static const int32_t table[][3] = {{14, 4, 3}, {12, 5, 3}, {10, 6, 4}, {9, 7, 4}, {8, 8, 4}, {7, 9, 5}};
  for (const auto &row : table)
    if (size >= row[0]) {
      *lines = row[1], *perline = row[2];
      return;
    }
  *lines = 10, *perline = 6;
}

float tokenscale(int32_t size) { return size * 0.1f - (size == 8 ? 0.02f : 0.0f); }

// Rounds up at four rows to a line: 5 rows take 2 lines.
int32_t reportlines(int32_t rows) { return rows > 0 ? (rows + 3) / 4 : 0; }

// Fills the available lines before lengthening them. With the automatic size and no reports, 12
// commanders use 6 lines of 2; 30 would need 8 lines of 4, but 6 is the limit, so 24 show and
// tokenpage reaches the rest.
tokengrid tokengridfor(int32_t pref, int32_t n, int32_t rows8, int32_t rows5) {
  tokengrid g{};
  g.size = tokensizefor(pref, n);
  g.s = tokenscale(g.size);
  tokenlimits(g.size, &g.lines, &g.perline);
  g.lines -= reportlines(rows8) + reportlines(rows5);
  // Tall reports could use up every line, and the division below needs at least one.
  if (g.lines < 1) g.lines = 1;
  const int32_t per = (n + g.lines - 1) / g.lines;
  g.useline = per < g.perline ? per : g.perline;
  const int32_t div = g.useline > 1 ? g.useline : 1;
  const int32_t ls = (n + div - 1) / div;
  g.uselines = ls < g.lines ? ls : g.lines;
  g.w = static_cast<int32_t>(60 * g.s);
  g.h = static_cast<int32_t>(70 * g.s);
  return g;
}

// A step is one line of tokens, not a screenful. With 30 commanders, 24 shown and 4 to a line, '+'
// goes 0, 4, 8 and stops, since 8 + 24 covers the last one.
int32_t tokenpage(int32_t offset, int32_t dir, int32_t n, const tokengrid &g) {
  const int32_t shown = g.useline * g.uselines;
  if (dir < 0) return offset - g.useline < 0 ? 0 : offset - g.useline;
  if (shown < n && offset < n - shown + 1) return offset + g.useline;
  return offset;
}

// Bits that are not the key's own stay as they were. Key '1' turns 0x100 into 0x104, and a second
// press clears both bits.
int32_t filterkey(int32_t mask, int32_t key) {
  // Pairs switch on together when their lower bit is off.
  auto pair = [&](int32_t bits, int32_t lower) { return mask & lower ? mask ^ bits : mask | bits; };
  switch (key) {
    case '1': return pair(0x104, 0x4);
    case '2': return pair(0x18, 0x8);
    case '5': return pair(0x240, 0x40);
    case '3': return mask ^ 0x1;
    case '4': return mask ^ 0x80;
    case '6': return mask ^ 0x1000;
    case '7': return mask ^ 0x2000;
    case '8': return mask ^ 0x20;
    case '9': return mask ^ 0x400;
    default: return mask;
  }
}

int32_t provcoms(int32_t player, int32_t lnr, int32_t *out, int32_t max) {
  int32_t n = 0;
  if (lnr < 0 || lnr > MAXLNR) return 0;
  for (int32_t c = firstlandcom(lnr); c >= 0 && n < max; c = nextlandcom(lnr, c)) {
    const int32_t u = com[c].unr;
    if (u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].owner == player && unit[u].lnr == lnr) out[n++] = c;
  }
  return n;
}

// Two passes make the search wrap. The first starts in the viewed province beyond the first
// selected commander; the second ends there and scans it whole, so those passed over, the selected
// one included, come last. Viewing 5 of 20 provinces, forward runs 5 to 20, then 1 to 5.
int32_t nextidle(int32_t player, int32_t view, int32_t dir, int32_t *lnr) {
  static int32_t coms[MAXCOMS];
  const int32_t first = firstselcom();
  auto scan = [&](int32_t p, int32_t after) -> int32_t {
    const int32_t n = provcoms(player, p, coms, MAXCOMS);
    for (int32_t k = 0; k < n; k++) {
      const int32_t c = coms[dir > 0 ? k : n - 1 - k];
      if (after >= 0 && (dir > 0 ? c <= after : c >= after)) continue;
      if (!frozen(c) && idlecom(c)) return c;
    }
    return -1;
  };
  const int32_t last = landcount < MAXLNR ? landcount : MAXLNR;
  int32_t found = -1;
  if (dir > 0) {
    for (int32_t p = view; p <= last && found < 0; p++) found = scan(p, p == view ? first : -1), *lnr = p;
    for (int32_t p = 1; p <= view && found < 0; p++) found = scan(p, -1), *lnr = p;
  } else {
    for (int32_t p = view; p >= 1 && found < 0; p--) found = scan(p, p == view ? first : -1), *lnr = p;
    for (int32_t p = last; p >= view && found < 0; p--) found = scan(p, -1), *lnr = p;
  }
  if (found < 0) *lnr = -1;
  return found;
}

// Acts as a toggle. The count is taken before selcomlast is reset: of 5 commanders with one
// frozen, 4 selected reach 5 - 1, so the selection stays empty. A frozen commander who is already
// selected counts as selected, not as exempt.
void selectall(int32_t player, int32_t lnr) {
  static int32_t coms[MAXCOMS];
  const int32_t n = provcoms(player, lnr, coms, MAXCOMS);
  int32_t selected = 0, exempt = 0;
  for (int32_t k = 0; k < n; k++) {
    com[coms[k]].follow = 0;
    if (selcomindex(coms[k]) >= 0) selected++;
    else if (frozen(coms[k])) exempt++;
  }
  selcomlast = -1;
  const int16_t army = static_cast<int16_t>(getfreearmynr(player));
  if (selected >= n - exempt) return;
  for (int32_t k = 0; k < n; k++) {
    if (frozen(coms[k])) continue;
    com[coms[k]].follow = army;
    selectcom(coms[k]);
  }
}

// A click on a selected token removes it, and without Ctrl empties the whole selection, whatever
// Shift and Alt say. On an unselected token Ctrl is tested before Alt and Alt before Shift; Shift
// with nothing selected acts as a plain click.
void tokengesture(int32_t c, int32_t player, int32_t lnr, int32_t ctrl, int32_t shift, int32_t alt, int32_t *anchor) {
  if (c < 0 || c >= MAXCOMS) return;
  if (selcomindex(c) >= 0) {
    deselectcom(c);
    if (!ctrl) selcomlast = -1;
    else com[c].follow = 0;
    return;
  }
  if (ctrl) {
    if (selcomlast + 1 > MAXSELCOMS - 1) return;
    const int16_t army = static_cast<int16_t>(armyforselection(player));
    selectcom(c);
    com[c].follow = army;
    *anchor = c;
    return;
  }
  // Alt first, so that Alt with Shift picks by magic even with a selection.
  if (alt) {
    selectsimilar(c, shift ? 2 : 1);
    return;
  }
  if (shift && selcomlast >= 0) {
    // The anchor is stored back, so the next Shift click measures from the same commander. Anchor
    // 40 and a click on 12 cover numbers 12 to 40.
    if (*anchor < 0) *anchor = firstselcom();
    const int32_t lo = *anchor < c ? *anchor : c, hi = *anchor < c ? c : *anchor;
    const int16_t army = static_cast<int16_t>(armyforselection(player));
    static int32_t coms[MAXCOMS];
    const int32_t n = provcoms(player, lnr, coms, MAXCOMS);
    for (int32_t k = 0; k < n; k++) {
      if (coms[k] < lo || coms[k] > hi) continue;
      selectcom(coms[k]);
      // A commander whom selectcom did not take must not get the selection's army number.
      if (selcomindex(coms[k]) >= 0) com[coms[k]].follow = army;
    }
    return;
  }
  selectonly(c);
}

// Mark 1 goes to a selected commander with a movement order to another province and no mark yet; a
// stamp from giveorder is nonzero and so survives until he is deselected.
void updateviewmarks(int32_t player, int32_t lnr) {
  static int32_t coms[MAXCOMS];
  const int32_t n = provcoms(player, lnr, coms, MAXCOMS);
  for (int32_t k = 0; k < n; k++) {
    comrec &cm = com[coms[k]];
    if (selcomindex(coms[k]) < 0) cm.viewmark = 0;
    else if (movelike(cm.host_order) && cm._a1 > 0 && cm._a1 != lnr && cm.viewmark == 0) cm.viewmark = 1;
  }
}

// The player's own selected commanders, copied: orders and their dialogs may
// change squads, never the selection, and a copy keeps the walk plain.
static int32_t selectedown(int32_t player, int32_t *chosen) {
  int32_t n = 0;
  for (int32_t i = 0; i <= selcomlast; i++) {
    const int32_t c = selcoms[i];
    if (c < 0 || c >= MAXCOMS || com[c].unr < 0 || unit[com[c].unr].owner != player) continue;
    chosen[n++] = c;
  }
  return n;
}

// The first case that fits wins, so raiding comes before sneaking and sneaking before moving. On
// allied land a sneaker's plain click on a reachable province gives ORD_SNEAK, with Ctrl ORD_MOVE.
// Where no case fits, ORD_DEFEND stands.
int32_t mapclickorders(int32_t player, int32_t view, int32_t target, int32_t shift, int32_t ctrl) {
  if (view < 1 || view > MAXLNR || target < 1 || target > MAXLNR) return 0;
  const landrec &v = land[view];
  const bool viewfriendly = allied(v.owner, player) || v.fortowner == player;
  const bool viewallied = allied(v.owner, player) != 0;
  const bool targetallied = allied(land[target].owner, player) != 0;
  int32_t given = 0;
  static int32_t chosen[MAXSELCOMS];
  const int32_t n = selectedown(player, chosen);
  for (int32_t i = 0; i < n; i++) {
    const int32_t c = chosen[i];
    // What the old order reserved must be refunded before giveorder overwrites it. Where rho
    // returns 0 the commander is passed over and not counted.
    if (!rho(c)) continue;
    const bool sneaks = maysneak(c) >= 1;
    int32_t order = ORD_DEFEND, arg = -1;
    if (target == view) {
      if (!(v.owner == player || v.fortowner == player) && sneaks) order = ORD_SNEAK, arg = 0;
    } else if (!mapmove(c, target, 1)) {
      if (!viewfriendly) order = ORD_SNEAK, arg = 0;
    } else if (shift && !targetallied && getpillagebonus(c) > 0) {
      order = ORD_RAID, arg = target;
    } else if (sneaks && !ctrl) {
      order = ORD_SNEAK, arg = target;
    } else if (sneaks && !viewallied) {
      order = ORD_SNEAKATTACK, arg = target;
    } else if (viewallied) {
      order = ORD_MOVE, arg = target;
    }
    giveorder(c, order, arg);
    given++;
  }
  return given;
}

// An id is the order code plus 100, which orderkeyapply takes off again: 'R' gives 104 for
// ORD_RESEARCH, 4. 'P' gives ORD_PREACH where the player holds the land or its fort, else
// ORD_SNEAKPREACH.
int32_t orderkeyid(int32_t key, int32_t player, int32_t lnr) {
  static const struct {
    char key;
    int16_t id;
  } keys[] = {{'D', 100}, {'X', 103}, {'R', 104}, {'S', 107}, {'B', 108}, {'C', 109}, {'F', 111},
              {'G', 114}, {'H', 116}, {'U', 117}, {'A', 121}, {'L', 130}, {'T', 131}, {'E', 132},
              {'I', 148}, {'W', 151}, {'Z', 159}, {'M', 160}, {'O', 171}};
  for (const auto &k : keys)
    if (k.key == key) return k.id;
  if (key == 'P') {
    const bool holds = lnr >= 1 && lnr <= MAXLNR && (land[lnr].owner == player || land[lnr].fortowner == player);
    return holds ? 106 : 143;
  }
  return 0;
}

// Any selection rules out hovered, even one without a commander of the player, which returns 0.
// The result counts those passed to changeoneorder, whatever came of it.
int32_t orderkeyapply(int32_t id, int32_t player, int32_t hovered) {
  if (id < 100 || id > 299) return 0;
  if (selcomlast >= 0) {
    static int32_t chosen[MAXSELCOMS];
    const int32_t n = selectedown(player, chosen);
    for (int32_t i = 0; i < n; i++) changeoneorder(chosen[i], id - 100);
    return n;
  }
  if (hovered < 0 || hovered >= MAXCOMS || com[hovered].unr < 0) return 0;
  changeoneorder(hovered, id - 100);
  return 1;
}

// Widens the distance step by step until landreach succeeds. The owner is changed meanwhile, so no
// return may come before it is restored.
int32_t nearestplayer(int32_t lnr) {
  if (lnr < 1 || lnr > MAXLNR) return 0;
  const int32_t kind = landgeo[lnr].terrain & TER_SEA ? 1 : 0;
  // The province's own owner must not count as the nearest player.
  const int16_t owner = land[lnr].owner;
  land[lnr].owner = 0;
  int32_t found = 0;
  for (int32_t n = 1; n <= 9 && !found; n++)
    if (landreach(lnr, n, kind, 1)) found = n;
  land[lnr].owner = owner;
  return found;
}

void provincedump(int32_t lnr, int32_t player, char *out, size_t n) {
  if (lnr < 1 || lnr > MAXLNR) {
    snprintf(out, n, "no province %d", lnr);
    return;
  }
  const landrec &l = land[lnr];
  // The values must keep the order of the format's fields; text beyond n bytes is cut.
  snprintf(out, n,
           "poptype %d baseinc %d baseres %d tax %d evtcode %d\n\n  unrest %d, basesup %d, getres %d, resdrain %d\n\n"
           "  fort %d owner %d fortowner %d, fortinconstr %d, constrturns %d\n\n nostart %d infolevel 0x%x (cached "
           "0x%x)\n\nContinentSize %d, CoastSeaSize %d, NearestPlayer %d\n\nSupplyuse %d, Extsupplyuse %d, "
           "CalcSupplyUsage %d\n\nrespile %d",
           l.poptype, l.baseinc, l.baseres, l.tax, l.evtcode, l.unrest, getsupply(lnr, player, 0), gr(lnr, player),
           grd(lnr), l.fort, l.owner, l.fortowner, l.fortinconstr, l.constrturns,
           (landgeo[lnr].terrain & TER_NOSTART) ? 1 : 0, static_cast<uint32_t>(infolevel(lnr, player, 0)),
           static_cast<uint32_t>(l.viewinfo), contsize(lnr), coastseasize(lnr), nearestplayer(lnr),
           static_cast<int32_t>(l.supplyuse[0]), static_cast<int32_t>(l.supplyuse[1]), supplyusage(lnr, player),
           l.respool);
}

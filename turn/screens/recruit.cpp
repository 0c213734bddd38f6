// The recruitment screen of a province: what may be recruited there, the two
// queues with what they cost this month, and the nation's gold.
#include "turn/screens/recruit.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "game/monflags.h"
#include "game/fxcodes.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/rules_abilities.h"
#include "game/rules_costs.h"
#include "game/rules_income.h"
#include "game/rules_kingdom.h"
#include "game/rules_recruit.h"
#include "game/tempunit.h"
#include "gamedata/monsters.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "info/screens/unitpic.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "host/recruit.h"
#include "info/screens/keyhelp.h"
#include "info/screens/unitbox.h"
#include "turn/recruitqueue.h"

namespace recruitscreen_file {
namespace {

// Draws the recruitment box of one province and acts on what is clicked, frame after frame, until
// the exit code comes back. Each turn of the loop in buildarmy rebuilds the whole box from the
// live land record, draws it, and hands the returned code to act, which changes the queues or
// opens an information box. A budget made afresh each frame is passed through the commander queue
// and then the unit queue, so the totals printed below are what both have left. That makes the
// drawing order matter: lists may move, but both queues must come before the totals.
constexpr int32_t CQLEN = CQUEUELEN, UQLEN = UQUEUELEN;

// Most codes are a base plus a type number or a queue slot, and act subtracts the base again:
// 10037 recruits unit type 37, while -10037 shows its box. Type numbers must stay below 10000, or
// they would run into the next base. The values from MARKS on are not codes but drawing arguments
// and limits.
enum {
  RA_UNBKSP = 2,
  RA_RESET = 3,
  RA_KEYHELP = 4,
  RA_REPEATKEY = 5,
  RA_EXIT = 9,
  RA_CREPEAT = 10,
  RA_UREPEAT = 11,
  RA_CQUEUE = 100,
  RA_UQUEUE = 200,
  RA_UNIT = 10000,
  RA_COM = 20000,
  RA_UNITTEMPLE = 30000,
  RA_COMMISSING = 40000,
  RA_TOP = 50000,
  MARKS = 27,
  HOURGLASS = 229,
  PERROW = 10,
  NOUNREST = 100,
  BOXW = 500,
  KEYHELPPAGE = 4,
};

// Indexes mondata unchecked, as holytype does, so a type read from a queue has to pass validtype
// first.
bool slowtype(int32_t t) { return (mondata[t].flags & MF_SLOWREC) != 0; }
bool holytype(int32_t t) { return (mondata[t].flags & MF_HOLY) != 0; }
// MAXMNR itself is a valid type; the upper bound is inclusive.
bool validtype(int32_t t) { return t >= 0 && t <= MAXMNR; }
// How many of the type one month takes; 0 no limit.
int32_t monthlimit(int32_t t) { return slowtype(t) ? 1 : std::max(0, getmonfx(t, AB_RECLIMIT)); }
// The halving is an integer division, so a slow type costing 15 counts as 7 against the month. The
// help texts of the lists show the full getrescost instead.
int32_t rescost(int32_t t) { return slowtype(t) ? getrescost(t) / 2 : getrescost(t); }

// The list of one createslist mode, copied: the next call rebuilds it.
struct typelist {
  int32_t n = 0;
  int32_t mon[SLISTLEN];
};
typelist listof(int32_t lnr, int32_t mode) {
  createslist(lnr, mode);
  typelist l;
  // slist.last is the index of the last entry, not a count: 0 means one entry and -1 gives an
  // empty list.
  for (int32_t i = 0; i <= slist.last && i < SLISTLEN; i++) l.mon[l.n++] = slist.mon[i];
  return l;
}

void heading(const char *text) {
  boxmarker(IT_CENTRE);
  boxcolorrow(0.7f, 0.3f, 0.2f, 0.4f);
  boxtextw(0, BOXW, text);
  boxcolorrow(0, 0, 0, 0);
}

// The icons of a list, ten a row; inrow carries the row on to the next list.
template <typename F>
void icons(const typelist &l, int32_t base, int32_t &inrow, F look) {
  for (int32_t i = 0; i < l.n; i++) {
    const int32_t t = l.mon[i];
    if (inrow == 0) setnewline(0);
    look(t, base + t);
    // With 13 types in the first list and 4 in the second, ten fill a row and close it, three open
    // the next, and the second list goes on from there to seven. That row stays open until
    // endicons closes it.
    if (++inrow == PERROW) {
      setnewline(1);
      inrow = 0;
    }
  }
}

void endicons(int32_t &inrow) {
  if (inrow > 0) setnewline(1);
  inrow = 0;
}

// Meant only for when recruiting is barred, which happens for a foreign owner or for high unrest;
// if the owner is the player, unrest is the one cause left. The result is a format that still
// needs the type's name.
const char *whynot(const landrec &l, int32_t player) {
  return l.owner == player ? "%s (unrest too high)" : "%s (cannot recruit while besieged)";
}

// What is left of the month's resources and holy points while the queues are drawn. Resources may
// go below zero, and the shortfall is then shown as a negative total.
struct budget {
  int32_t res, holy;
};

// A queued type's picture, no higher than the strip it stands on, and a
// listed one, as wide at most as a row's share of the box.
int32_t queuepic(int32_t action, int32_t t) { return boxunitpic(action, validtype(t) ? t : 0, 4, 30); }
int32_t listpic(int32_t action, int32_t t) { return boxunitpic(action, validtype(t) ? t : 0, 4, 44); }

// The strip under a queue's portraits; the portraits shown (0 for an empty
// queue, which shows a blank line) and the room each takes.

int32_t queuestrip(int32_t qlen, int32_t maxlen, float room, float widest, float &step) {
  setfontscale(2);
  boxmarker(IT_LEFT);
  // An empty queue returns before a row is opened and leaves step unset, so callers must stop on
  // 0. Otherwise the row is left open and the caller closes it.
  if (qlen <= 0) {
    boxtext(0, " ");
    return 0;
  }
  const int32_t len = std::min(qlen, maxlen);
  // Portraits move closer together as the queue grows. With a room of 490 and a widest step of 30,
  // 10 commanders stand 30 apart, but 20 would stand 24.5 apart.
  step = std::min(room / len, widest);
  setnewline(0);
  boxbar(0, BOXW, 1, 1, 1, 0.08f);
  boxoverlay1();
  return len;
}

void comqueue(const landrec &l, budget &b) {
  float step = 0;
  const int32_t len = queuestrip(l.cqlen, CQUEUELEN, 490.0f, 30.0f, step);
  if (len == 0) return;
  for (int32_t i = 0; i < len; i++) {
    const int32_t t = l.cqueue[i];
    if (!validtype(t)) continue;
    boxtab(i * step);
    // Only the front commander is charged to the budget, as the others are not for this month. It
    // is faded when holy points run short, but not for lack of resources.
    if (i == 0) {
      b.res -= rescost(t);
      if (holytype(t)) b.holy--;
      boxtint(queuepic(RA_CQUEUE + i, t), 1, 1, 1, b.holy < 0 ? 0.5f : 1);
    } else {
      // One commander comes a month: the later ones wait.
      boxtint(queuepic(RA_CQUEUE + i, t), 0.5f, 0.5f, 0.5f, 0.9f);
    }
    boxhelp("%s. Click to remove from recruitment queue", mondata[t].name);
    if (slowtype(t) && !(l.lflags & LF_CSLOW)) {
      boxoverlay1();
      // The hourglass carries the same code as the portrait beneath it, so a click on either means
      // the same slot.
      boxspritescale(RA_CQUEUE + i, MARKS, HOURGLASS, 4, 0.3f);
      boxhelp("This commander is slow to recruit and will not be ready in the following month.");
    }
  }
  setnewline(1);
}

void unitqueue(const landrec &l, budget &b) {
  float step = 0;
  const int32_t len = queuestrip(l.uqlen, UQUEUELEN, 475.0f, 13.0f, step);
  if (len == 0) return;
  bool slowmarked = false;
  for (int32_t i = 0; i < len; i++) {
    const int32_t t = l.uqueue[i];
    if (!validtype(t)) continue;
    // Charged even when the unit does not fit, so the total shows what the whole queue would need.
    // With 20 resources and units costing 8, the remainder runs 12, 4, -4, and the third is faded.
    b.res -= rescost(t);
    bool fits = b.res >= 0;
    if (holytype(t)) {
      // Unlike resources, holy points are not taken below zero here; a holy unit that finds none
      // left is just faded.
      if (b.holy >= 1) b.holy--;
      else fits = false;
    }
    const int32_t limit = monthlimit(t);
    if (limit > 0) {
      int32_t before = 0;
      // Counts the same type in earlier slots only. With a limit of 2, the first two find 0 and 1
      // before them and pass, and the third finds 2 and is faded.
      for (int32_t j = 0; j < i; j++) before += l.uqueue[j] == t;
      if (before >= limit) fits = false;
    }
    boxtab(i * step);
    boxtint(queuepic(RA_UQUEUE + i, t), 1, 1, 1, fits ? 1 : 0.5f);
    boxhelp("%s. Click to remove from recruitment queue", mondata[t].name);
    // Only the first slow unit in the queue gets the hourglass, whereas in the commander queue
    // each slow one does.
    if (slowtype(t) && !slowmarked && !(l.lflags & LF_USLOW)) {
      slowmarked = true;
      boxoverlay1();
      boxspritescale(RA_UQUEUE + i, MARKS, HOURGLASS, 4, 0.3f);
      boxhelp("This unit is slow to recruit and will not be ready in the following month.");
    }
  }
  setnewline(1);
}

void comlists(int32_t lnr, int32_t player, const landrec &l, bool may) {
  int32_t inrow = 0;
  setfontscale(3);
  boxmarker(IT_LEFT);
  icons(listof(lnr, SL_COMS), RA_COM, inrow, [&](int32_t t, int32_t action) {
    if (may) {
      listpic(action, t);
      if (slowtype(t))
        boxhelp("%s (%d gold, %d resources, slow to recruit)", mondata[t].name, getgcost(t, 1), getrescost(t));
      else boxhelp("%s (%d gold, %d resources)", mondata[t].name, getgcost(t, 1), getrescost(t));
    } else {
      boxtint(listpic(action, t), 1, 1, 1, 0.4f);
      boxhelp(whynot(l, player), mondata[t].name);
    }
  });
  icons(listof(lnr, SL_COMSMISSING), RA_COMMISSING, inrow, [&](int32_t t, int32_t action) {
    boxtint(listpic(action, t), 1, 1, 1, 0.4f);
    // A holy type in a province without a temple lacks at least that, and the lab is named too if
    // it is also absent and the type has the ability tested. Whatever remains in this list is put
    // down to the lab.
    if (holytype(t) && l.temple < 1) {
      if (l.lab < 1 && getsa(t, 53) > 0) boxhelp("%s (lab and temple needed)", mondata[t].name);
      else boxhelp("%s (temple needed)", mondata[t].name);
    } else {
      boxhelp("%s (lab needed)", mondata[t].name);
    }
  });
  endicons(inrow);
}

void unitlists(int32_t lnr, int32_t player, const landrec &l, bool may) {
  int32_t inrow = 0;
  setfontscale(3);
  boxmarker(IT_LEFT);
  icons(listof(lnr, SL_UNITS), RA_UNIT, inrow, [&](int32_t t, int32_t action) {
    if (may) {
      listpic(action, t);
      const int32_t limit = std::max(0, getmonfx(t, AB_RECLIMIT));
      // Slowness is tested before the limit because a slow type is held to one a month whatever
      // its own limit says.
      if (slowtype(t))
        boxhelp("%s (%d gold, %d resources, slow to recruit)", mondata[t].name, getgcost(t, 0), getrescost(t));
      else if (limit > 0)
        boxhelp("%s (%d gold, %d resources, max %d/month)", mondata[t].name, getgcost(t, 0), getrescost(t), limit);
      else boxhelp("%s (%d gold, %d resources)", mondata[t].name, getgcost(t, 0), getrescost(t));
    } else {
      boxtint(listpic(action, t), 0.5f, 0.5f, 0.5f, 0.9f);
      boxhelp(whynot(l, player), mondata[t].name);
    }
  });
  icons(listof(lnr, SL_UNITSTEMPLE), RA_UNITTEMPLE, inrow, [&](int32_t t, int32_t action) {
    boxtint(listpic(action, t), 1, 1, 1, 0.4f);
    boxhelp("%s (temple needed)", mondata[t].name);
  });
  endicons(inrow);
}

void twocolumns(const char *fmt1, int32_t v1, const char *fmt2, int32_t v2) {
  setnewline(0);
  boxtext(0, fmt1, v1);
  boxtab(150);
  boxtext(0, fmt2, v2);
  setnewline(1);
}

// The box of a commander of the type, shown through a unit made only for
// it: no death and no record of it remain.
void comtypebox(int32_t t, int32_t player, int32_t lnr) {
  // A type above the table stops at quitif, while a negative one just returns without a box.
  quitif(t > MAXMNR, "buar-20000");
  if (!validtype(t)) return;
  tempunit tu;
  const int32_t u = maketempunit(tu, t, player, lnr, true);
  if (u >= 0) ustatbox(u, 0, 0, 0);
  // Released even when no unit was made, and only after the box has closed, since the box reads
  // the unit.
  releasetempunit(tu);
}

bool shiftheld() { return keydowntab[k_lshift] || keydowntab[k_rshift]; }

void act(int32_t a, int32_t lnr, int32_t player, int32_t &crep, int32_t &urep) {
  landrec &l = land[lnr];
  if (a >= RA_UNIT && a < RA_COM) {
    recruitunits(lnr, player, a - RA_UNIT, shiftheld() ? SHIFTRECRUITS : 1);
  } else if (a >= RA_COM && a < RA_UNITTEMPLE) {
    recruitcom(lnr, player, a - RA_COM);
  } else if (a >= RA_CQUEUE && a < RA_CQUEUE + CQLEN) {
    // The slot is checked against the current length, as codes are given out for the whole strip
    // but the queue may be shorter.
    if (a - RA_CQUEUE < l.cqlen) rfcq(lnr, a - RA_CQUEUE);
  } else if (a >= RA_UQUEUE && a < RA_UQUEUE + UQLEN) {
    if (a - RA_UQUEUE < l.uqlen) rfuq(lnr, a - RA_UQUEUE);
  } else if (a <= -RA_UNIT && a > -RA_COM) {
    // Negative codes mirror the positive bases and only show information. Types lacking a temple
    // or lab have no positive branch, so they can be looked at but not recruited.
    mnrstatbox(-a - RA_UNIT, 0);
  } else if (a <= -RA_UNITTEMPLE && a > -RA_COMMISSING) {
    mnrstatbox(-a - RA_UNITTEMPLE, 0);
  } else if (a <= -RA_COM && a > -RA_UNITTEMPLE) {
    comtypebox(-a - RA_COM, player, lnr);
  } else if (a <= -RA_COMMISSING && a > -RA_TOP) {
    comtypebox(-a - RA_COMMISSING, player, lnr);
  } else if (a <= -RA_UQUEUE && a > -RA_UQUEUE - UQLEN) {
    const int32_t i = -a - RA_UQUEUE;
    if (i < l.uqlen && validtype(l.uqueue[i])) mnrstatbox(l.uqueue[i], 0);
  } else if (a <= -RA_CQUEUE && a > -RA_CQUEUE - CQLEN) {
    const int32_t i = -a - RA_CQUEUE;
    if (i < l.cqlen) comtypebox(l.cqueue[i], player, lnr);
  } else if (a == RA_UNBKSP) {
    if (l.uqlen > 0) rfuq(lnr, l.uqlen - 1);
  } else if (a == RA_RESET) {
    refundrecruits(lnr);
  } else if (a == RA_KEYHELP) {
    keyhelp(KEYHELPPAGE);
  } else if (a == RA_REPEATKEY) {
    // Both repeats go on unless both are on already: 1 and 0 become 1 and 1, and 1 and 1 become 0
    // and 0.
    crep = urep = crep == 0 || urep == 0 ? 1 : 0;
  }
}

}  // namespace
}  // namespace recruitscreen_file

using namespace recruitscreen_file;

void buildarmy(int32_t lnr, int32_t player) {
  quitif(lnr < 0 || lnr > MAXLNR || player < 0 || player >= MAXKINGDOMS, "buildarmy: bad lnr");
  landrec &l = land[lnr];
  // Read once before the loop; from then on these locals are the master copy and overwrite the
  // record's flags every frame.
  int32_t crep = l.crepeat, urep = l.urepeat;
  for (;;) {
    const bool may = l.owner == player && l.unrest < NOUNREST;
    // With 30 resources a turn and 5 in the pool this starts at 35; a front commander of 10 and a
    // unit of 8 leave 17 to be shown.
    budget b{gr(lnr, player) + l.respool, gds(player)};
    cleargui();
    setboxw(BOXW);
    boxtitle("Recruitment");
    setfontscale(1);
    heading("Commanders");
    comlists(lnr, player, l, may);
    comqueue(l, b);
    setfontscale(0.9f);
    boxmarker(IT_LEFT);
    boxtoggle(RA_CREPEAT, &crep, "repeat recruitment");
    boxvspace(5);
    setfontscale(1);
    heading("Units");
    unitlists(lnr, player, l, may);
    unitqueue(l, b);
    setfontscale(0.9f);
    boxmarker(IT_LEFT);
    boxtoggle(RA_UREPEAT, &urep, "repeat recruitment");
    boxvspace(5);
    setfontscale(1);
    boxmarker(IT_LEFT);
    boxcolorrow(0.7f, 0.3f, 0.2f, 0.2f);
    twocolumns("Resources: %d", b.res, "Resources/turn: %d", gr(lnr, player));
    twocolumns("Gold: %d", kingdom[player].gold, "Income: %d", getkinc(player));
    twocolumns("Holy Points: %d", b.holy, "Holy Points/turn: %d", gds(player));
    boxcolorrow(0, 0, 0, 0);
    boxvspace(10);
    boxmarker(IT_CENTRE);
    setnewline(0);
    boxtext(RA_RESET, "Reset recruitment");
    boxhgap(30);
    boxtext(RA_EXIT, "Exit");
    setnewline(1);
    addshortcut(RA_UNBKSP, k_bksp);
    addshortcut(RA_RESET, k_del);
    addshortcut(RA_KEYHELP, '?');
    addshortcut(RA_REPEATKEY, 't');
    addshortcut(RA_EXIT, 'r');
    addshortcut(RA_EXIT, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_MAPDIM);
    // Stored before the exit test, so that a toggle switched in the last frame is kept.
    l.crepeat = static_cast<uint8_t>(crep != 0), l.urepeat = static_cast<uint8_t>(urep != 0);
    if (a == RA_EXIT) {
      dbgprintf2("  ba %d %d %d\n", lnr, l.cpaid, l.upaid);
      return;
    }
    act(a, lnr, player, crep, urep);
    // Stored again because the repeat key changes both flags inside act.
    l.crepeat = static_cast<uint8_t>(crep != 0), l.urepeat = static_cast<uint8_t>(urep != 0);
  }
}

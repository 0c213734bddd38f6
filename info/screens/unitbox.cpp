/*
 * Shows one unit in a box, with its statistics, items, abilities, weapons and description, and
 * handles help and item moves from there. ustatbox loops over buildbox, which lays out the box,
 * and act, which carries out the chosen action and returns the unit to show next. Action numbers
 * link the two: a base per group plus an index, negated for a right click. Item moves are wrapped
 * in calls that take the commander's order back and give it again. mnrstatbox shows a monster type
 * in the same box through a temporary unit.
 */
#include "info/screens/unitbox.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/commanders.h"
#include "game/dialogs.h"
#include "game/halloffame.h"
#include "game/monflags.h"
#include "game/names.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_actionpoints.h"
#include "game/rules_alliance.h"
#include "game/rules_armor.h"
#include "game/rules_combat.h"
#include "game/rules_costs.h"
#include "game/rules_dump.h"
#include "game/rules_hp.h"
#include "game/rules_leadership.h"
#include "game/rules_linkrepair.h"
#include "game/rules_links.h"
#include "game/rules_mapmove.h"
#include "game/rules_move.h"
#include "game/rules_protection.h"
#include "game/rules_slots.h"
#include "game/rules_squads.h"
#include "game/rules_unitstats.h"
#include "game/rules_weapons.h"
#include "game/squads.h"
#include "game/tempunit.h"
#include "game/unitstr.h"
#include "gamedata/descriptions.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "gfx/frame.h"
#include "gfx/sprites.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/abilityhelp.h"
#include "info/screens/abilityicons.h"
#include "info/screens/gemtransfer.h"
#include "info/screens/itembox.h"
#include "info/screens/unitdetails.h"
#include "info/screens/weapons.h"
#include "magic/items.h"
#include "magic/screens/giveitem.h"
#include "turn/battleorders.h"
#include "turn/orders.h"
#include "turn/screens/recruit.h"

namespace {

// Codes of the box's entries; act tells groups apart by range, so ranges must not overlap. Item
// slot n is 150 + n and an empty slot 170 + n, which leaves room for 20 slots before the two would
// collide.
enum {
  A_GEMS = 3,
  A_RANDMAGIC = 4,
  A_STATS = 10,  // 10..21
  A_TOLAB = 94,
  A_MONNR = 95,
  A_ORDERPRINT = 96,
  A_RENAME = 97,
  A_DEBUG = 98,
  A_SEL = 110,  // 110..115
  A_ITEM = 150,   // 150..165
  A_EMPTY = 170,  // 170..185
  A_ABILITY = 200,
  A_WEAPON = 1000,
  A_ARMOR = 4000,
  MONEXIT = 999,
  SELSHOWN = 6,
  MAXGEMICONS = 30,
  COMPANIONTEXT = 1000,
};

const char *const slotnames[] = {"nuffin", "Hand", "Head", "Body", "Feet", "Misc"};
const char *const scalenames[6] = {"Turmoil", "Sloth", "Cold", "Death", "Misfortune", "Drain"};

// A kind outside 0..5 falls back to the first name, so the table is not read out of bounds.
const char *slotname(int32_t k) { return k >= 0 && k <= 5 ? slotnames[k] : slotnames[0]; }

const char *descr(const char *key) {
  const int32_t d = finddescr("%s", key);
  return descrdata[d] ? descrdata[d] : "";
}

// Label and value of one statistic, both with the statistic's code.
void stat(int32_t code, float xl, float xv, const char *label, int32_t value, bool dark = false) {
  boxtab(xl);
  // The dark form draws label and value in dark red; statistics uses it for the morale of a
  // routing unit.
  if (dark) {
    boxtextc(A_STATS + code, 0.5f, 0, 0, -1, "%s", label);
    boxtab(xv);
    boxtextc(A_STATS + code, 0.5f, 0, 0, -1, "%d", value);
  } else {
    boxtext(A_STATS + code, "%s", label);
    boxtab(xv);
    boxtext(A_STATS + code, "%d", value);
  }
}

// Lays the statistics out as four rows, switching line breaks off while a row is filled. The
// numbers given to stat are the codes that ds gets back when an entry is clicked, so they belong
// to the statistic and not to its place in the box.
void statistics(int32_t unr, int32_t c, int32_t mnr, const char *companions, int32_t ncomp) {
  const unitrec &u = unit[unr];
  setnewline(0);
  // Undying points are taken off the shown value: 15 hit points with 5 undying read as 10.
  stat(0, 0, 85, "Hit points", u.hp - getundying(unr));
  stat(2, 110, 185, "Strength", getstr(unr));
  stat(6, 215, 285, "Encumbrance", getenc(unr, 0));
  setnewline(1);
  setnewline(0);
  stat(5, 0, 85, "Protection", getprot(unr, 0, 0));
  stat(3, 110, 185, "Attack skill", getatt(unr));
  stat(7, 215, 285, "Fatigue", u.fatigue);
  setnewline(1);
  setnewline(0);
  stat(4, 0, 85, "Magic resistance", getmr(unr));
  stat(9, 110, 185, "Defence skill", getdef(unr, 2));
  boxtab(215);
  // Written out by hand because stat takes one value and this entry shows two, map move and action
  // points; both parts carry code 1.
  boxtext(A_STATS + 1, "Move");
  boxtab(285);
  boxtext(A_STATS + 1, "%d / %d", getmapmove(unr), getmaxap(unr, 1));
  boxtab(315);
  // A fully transparent bar that gives the companion help something to attach to in this row.
  boxbar(0, 1, 0, 0, 0, 0);
  if (ncomp > 0) boxhelpsz(150, -1, "%s", companions);
  setnewline(1);
  setnewline(0);
  const bool routing = u.order == 5 || u.order == 10;
  stat(10, 0, 85, "Morale", getmaxmorale(unr), routing);
  stat(8, 110, 185, "Precision", getprec(unr));
  // A unit without a commander record has c at -1 and gets no leadership entry.
  if (c >= 0) stat(11, 215, 285, "Leadership", maxcomunits(c, nullptr, nullptr));
  boxtab(315);
  // The custom item passes a float to its draw function, so the monster number travels as one and
  // drawportrait turns it back into an integer.
  boxcustom(0, 150, static_cast<float>(mnr), drawportrait);
  if (ncomp > 0) boxhelpsz(150, -1, "%s", companions);
  setnewline(1);
}

void gemicons(const comrec &r) {
  int32_t shown = 0;
  const float w = fontsize * 0.5f;
  // The first pass draws the gems, the second the battlefx counts in the same pictures at lower
  // opacity. shown runs on across both, so 25 gems and 10 from the second pass give 25 and 5 icons
  // under the limit of 30.
  for (int32_t pass = 0; pass < 2; pass++) {
    for (int32_t k = 0; k < NPATHS; k++) {
      const int32_t n = pass == 0 ? r.gems[k] : r.battlefx[k];
      for (int32_t i = 0; i < n && shown < MAXGEMICONS; i++, shown++) {
        // A negative gap pulls each icon over the one before, which keeps a long row of gems
        // narrow.
        boxhgap(-w * 0.69f);
        if (pass == 0)
          boxspritescale(A_GEMS, 27, 85 + k, 4, 0.5f);
        else
          boxspritescalec(A_GEMS, 27, 85 + k, 4, 1, 1, 1, 0.4f, 0.5f);
        boxhelp("Personal magic gems");
      }
    }
  }
}

void itemrow(int32_t unr, int32_t c) {
  const comrec &r = com[c];
  setfontscale(1.25f);
  setnewline(0);
  for (int32_t n = 0; n < COMITEMS; n++) {
    // An item is drawn whatever its slot's kind is, while an empty slot appears only if slotfor
    // gives a kind above 0. The action uses n itself, so skipped slots do not shift the numbers
    // act works with.
    const int32_t kind = slotfor(unr, -1, n);
    const int32_t item = r.items[n];
    if (item > 0 && item < MAXITEMS) {
      boxspritecent40(A_ITEM + n, 2, itemdata[item].spr, 4);
      boxhelp("%s, %s", slotname(kind), itemdata[item].name);
    } else if (kind > 0) {
      boxsprite(A_EMPTY + n, 28, kind, 4);
      boxhelp("%s, no magic item", slotname(kind));
    }
  }
  boxsprite(A_GEMS, 28, 7, 4);
  boxhelp("Personal magic gems");
  gemicons(r);
  boxbar(0, 1, 0, 0, 0, 0);
  setnewline(1);
}

void orvanerow(int32_t c, int32_t owner) {
  setfontscale(0.85f);
  boxvspace(4);
  setnewline(0);
  boxtab(0);
  boxsprite30(0, 27, 122, 4);
  boxhelp("%s", descr("Orvane Strength"));
  boxtext(0, "%d", com[c].orvanestr);
  boxhelp("%s", descr("Orvane Strength"));
  for (int32_t s = 0; s < 6; s++) {
    // The sign picks the picture and the number is shown without it: for scale 2, -3 gives frame
    // 140 and 3 gives frame 141, both with the text "3". The help key uses the same scale name for
    // either sign.
    const int32_t v = orvanes[owner].godscales[s];
    char key[40];
    snprintf(key, sizeof key, "brief %s", scalenames[s]);
    boxtab(45.0f + 30.0f * s);
    boxsprite30(0, 27, v <= 0 ? 136 + 2 * s : 137 + 2 * s, 4);
    boxhelp("%s", descr(key));
    boxtext(0, "%d", v <= 0 ? -v : v);
    boxhelp("%s", descr(key));
  }
  if (orvanes[owner].godstate == GOD_DORMANT) {
    boxtab(250);
    boxtext(0, "Dormant");
  }
  setnewline(1);
  boxvspace(4);
}

void selectionstrip(const int32_t *sel) {
  // The selection is a list ended by a negative number; a null or empty one draws nothing, and at
  // most SELSHOWN units appear.
  if (!sel || sel[0] < 0) return;
  setfontscale(2.0f);
  setnewline(0);
  for (int32_t i = 0; i < SELSHOWN && sel[i] >= 0; i++) {
    const int32_t s = sel[i];
    quitif(s >= MAXUNITS, "ustatbox: bad selection");
    const unitrec &u = unit[s];
    const float x = 50.0f * i;
    boxtab(x);
    boxsprite100(A_SEL + i, 33, mondata[u.mnr].spr, 4);
    const int32_t maxhp = getmaxhp(s), und = getundying(s);
    // Length of the damage bar, 0 to 30, as the share of hit points lost above the undying part.
    // With a maximum of 20, 5 undying and 10 left it is 300 / 15 = 20. The divisor is kept at 1 or
    // more, and the cap catches a unit that is below its undying points.
    int32_t dmg = 30 * (maxhp - u.hp) / (maxhp - und > 1 ? maxhp - und : 1);
    if (dmg > 30) dmg = 30;
    // Fatigue below 10 draws no bar; 50 gives a length of 15.
    const int32_t fat = u.fatigue > 9 ? 30 * u.fatigue / 100 : 0;
    // Poison fills its bar at 20, and anything more is cut to the same 30.
    int32_t psn = 30 * u.psn / 20;
    if (psn > 30) psn = 30;
    if (dmg > 0) {
      boxtab(x + 10);
      boxrulec(0, static_cast<float>(dmg), -0.15f, 1, 0, 0, 0.5f);
    }
    if (fat > 0) {
      boxtab(x + 10);
      boxrulec(0, static_cast<float>(fat), -0.2f, 0, 0, 1, 0.5f);
    }
    if (psn > 0) {
      boxtab(x + 10);
      boxrulec(0, static_cast<float>(psn), -0.25f, 0, 1, 0, 0.5f);
    }
  }
  setnewline(1);
}

// Lays out the whole box for one frame and leaves drawing and input to ustatbox. Mode 1 adds gold
// and resource costs, mode 2 a single cost with the orvane and path lines, and mode 3 the orvane
// row of a commander's owner. Modes 0 and 3 put a commander's own name in the title.
void buildbox(int32_t unr, const int32_t *sel, int32_t mode) {
  const unitrec &u = unit[unr];
  const int32_t mnr = u.mnr, owner = u.owner, c = u2c(unr);
  setboxtextw(UB_TEXTW);
  setboxminw(UB_TEXTW);
  setboxmaxh(UB_MAXH);
  // A prophet is titled as such in place of its monster type name.
  const char *type = (u.ben & BEN_PROPHET) ? "Prophet" : mondata[mnr].name;
  setfontscale(1.0f);
  // Names typed by players are data: always through "%s".
  if (c >= 0 && (mode == 0 || mode == 3))
    boxtitle("%s the %s", com[c].name, type);
  else if (u.home > 0 && u.home <= MAXLNR && land[u.home].name[0])
    boxtitle("%s from %s", type, land[u.home].name);
  else
    boxtitle("%s", type);
  setfontscale(0.85f);
  boxvspace(0.7f);
  beginsubbox(1);
  beginsubbox(2);
  boxmarker(IT_CENTRE);
  boxtext(0, "Stats");
  endsubbox();
  boxmarker(IT_LEFT);
  if (mode == 1) {
    setnewline(0);
    boxtab(0);
    boxtext(0, "Gold");
    boxtab(85);
    boxtext(0, "%d", getgcost(mnr, c >= 0 ? 1 : 0));
    boxtab(110);
    boxtext(0, "Resources");
    boxtab(185);
    boxtext(0, "%d", getrescost(mnr));
    if (mondata[mnr].flags & MF_SLOWREC) {
      boxtab(215);
      boxtext(0, "Slow to recruit");
    } else if (getmonfx(mnr, 381) > 0) {
      boxtab(215);
      boxtext(0, "Limited recruitment");
    }
    setnewline(1);
  } else if (mode == 2) {
    boxtext(0, "Cost %d", mondata[mnr].gcost);
  }
  char companions[COMPANIONTEXT];
  const int32_t ncomp = companiontext(mnr, companions, sizeof companions);
  statistics(unr, c, mnr, companions, ncomp);
  endsubbox();
  setfontscale(0.85f);
  boxvspace(1.0f);
  if (c >= 0) itemrow(unr, c);
  setfontscale(1.0f);
  boxvspace(2);
  setfontscale(1.1f);
  boxmarker(IT_LEFT);
  // Random path costs are passed on in mode 1 alone; the other modes give abilityrow 0.
  abilityrow(unr, mnr, mode == 1 ? randpathcost : 0);
  if (mode == 3 && c >= 0 && owner >= 0 && owner < MAXKINGDOMS) orvanerow(c, owner);
  setfontscale(0.85f);
  weaponarmortable(mnr, unr);
  setfontscale(UB_DESCRSCALE);
  boxtext(0, "%s", descrdata[mondescr(mnr)] ? descrdata[mondescr(mnr)] : "");
  // Owner and commander are tested along with the flag because the sentences read orvanes[owner]
  // and com[c].
  if ((u.ben2 & BEN2_PRETENDER) && owner >= 0 && owner < MAXKINGDOMS && c >= 0) {
    if (isdisciple(owner))
      boxtext(0, "%s, %s is a disciple.", com[c].name, orvanes[owner].title);
    else if (mondata[mnr].flags & MF_FEMALE)
      boxtext(0, "%s, %s is a Pretender Goddess trying to banish all other Pretenders and become a true God.",
              com[c].name, orvanes[owner].title);
    else
      boxtext(0, "%s, %s is a Pretender God trying to banish all other Pretenders and become a true God.",
              com[c].name, orvanes[owner].title);
  }
  if (mode == 2) {
    boxvspace(1.5f);
    // Both values have a floor: an orvane of 0 is shown as 1, and a path cost of 0 as 10.
    const int32_t orv = getunitfx(unr, 242, 1), paths = getunitfx(unr, 243, 1);
    boxtext(0, "Orvane: %d", orv > 1 ? orv : 1);
    boxtext(0, "New magic paths cost: %d", paths > 10 ? paths : 10);
  }
  selectionstrip(sel);
  setfontscale(1.0f);
  boxmarker(IT_CENTRE);
  boxvspace(2);
  boxtext(UB_EXIT, "Exit");
  addshortcut(UB_EXIT, 13);
  addshortcut(UB_EXIT, 27);
  addshortcut(UB_EXIT, ' ');
  // These five actions have no entry in the box and are reached by key alone. They are registered
  // for any unit; act decides whether they apply.
  addshortcut(A_RENAME, 'r');
  addshortcut(A_TOLAB, 'l');
  addshortcutctrl(A_MONNR, 'i');
  addshortcutctrl(A_ORDERPRINT, 'c');
  addshortcutctrl(A_DEBUG, 'd');
  showbox(-1, -1);
}

// Goes through the refusals one by one, each with its own message, before asking for a name. The
// caller must pass a valid commander, since com[c] is read at once.
void rename(int32_t c) {
  const int32_t unr = com[c].unr;
  const unitrec &u = unit[unr];
  if (!(gameinfo.gflags & GF_RENAMING)) {
    msgbox("Commander renaming is not enabled in this game");
    return;
  }
  if (u.ben2 & BEN2_PRETENDER) {
    msgbox("The Pretender God will not be renamed");
    return;
  }
  if (u.ben & BEN_PROPHET) {
    msgbox("The Prophet cannot be renamed");
    return;
  }
  if (isinhof(c) || com[c].heroab > 0) {
    msgbox("%s is a famous person and cannot be renamed", com[c].name);
    return;
  }
  if (u.home == -2) {
    msgbox("%s doesn't want to be renamed", com[c].name);
    return;
  }
  // Starts out empty, so an input that leaves nothing typed keeps the old name.
  char typed[COMNAMELEN] = "";
  inputbox1("Rename commander to", typed, COMNAMELEN, 1);
  if (typed[0]) {
    mystrcpy(com[c].name, typed, COMNAMELEN);
    dbgprintf("Commander %d renamed to %s\n", c, com[c].name);
  }
}

// Takes the commander's map order back, runs the transfer and gives the order again.
void transfer(int32_t c, int32_t lnr, int32_t slot, int32_t tolab) {
  // The order of the steps matters: the old order is taken back while the items are still as they
  // were, and reapply comes last, after the transfer and the slot fix, so that it works on the new
  // state.
  rho(c);
  giveitem(c, lnr, slot, tolab);
  enfll(c);
  fixcomslots();
  reapply(c);
}

// Returns true when the item may leave the commander and otherwise shows why not. -2 from
// removeitem is tested first, so a cursed item gets the caller's text even on a unit whose home is
// -2, which is refused as a mercenary.
bool itemcheck(int32_t c, int32_t unr, int32_t item, const char *cursed) {
  const int32_t r = removeitem(c, item, 0);
  if (r == -2) {
    msgbox("%s", cursed);
    return false;
  }
  if (r == -3 || unit[unr].home == -2) {
    msgbox("The mercenary won't give away %s magic item.", hishers(unr));
    return false;
  }
  return true;
}

// True when the unit stands in a valid province with a laboratory whose fort has the same owner as
// the unit. The range test comes first because it guards the land lookup.
bool ownlab(int32_t unr) {
  const unitrec &u = unit[unr];
  return u.lnr >= 1 && u.lnr <= MAXLNR && land[u.lnr].lab && land[u.lnr].fortowner == u.owner;
}

void debugprint(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "debugprint: bad unr");
  const unitrec &u = unit[unr];
  const int32_t c = u2c(unr);
  // A unit that is no commander borrows record 0 so the reads below stay in bounds; when cnr
  // prints as -1, the commander values shown are not its own.
  const comrec &r = com[c >= 0 ? c : 0];
  const int32_t leader = u.snr >= 0 ? findsquadcom(u.snr) : -1;
  int32_t sord = -1, starg = -1;
  // The squad's orders are kept by its leader, so his squad slots are searched for this squad's
  // number; both stay -1 if there is no match.
  if (leader >= 0)
    for (int32_t s = 0; s < COMSQUADS; s++)
      if (com[leader].snr[s] == u.snr) sord = com[leader].sord[s], starg = com[leader].starg[s];
  const uint32_t mv = c >= 0 ? armymove(c) : 0;
  const auto on = [mv](uint32_t b) { return (mv & b) ? 1 : 0; };
  // Upper half of the 64-bit ben field; bit 0 here is bit 32 there. The AI line of the message
  // reads its three flags from it.
  const uint32_t hi = static_cast<uint32_t>(u.ben >> 32);
  msgboxleft(
      "unr %d cnr %d snr %d (squadldr %d) lnr %d home %d owner %d\n\nBattle orders: order %d a1 %d a2 %d a3 %d, "
      "sord[] %d starg[] %d\n\nmorbns %d atk %d unitstr %d x %d y %d\n\nmc %d sqdm %d sqdsze %d\n\n psn %d aff %d "
      "ben %d ben2 %d\n\nAmmo: am0 %d am1 %d am2 %d am3 %d\n\ncxpos %d cypos %d cord %d ctarg %d\n\nHost orders: "
      "host_order %d, _a1 %d _a2 %d _a3 %d _a4 %d\n\ntmp %d kills %d heroab %d hlvl %d path%d ap %d orvanestr "
      "%d\n\nAI: aires %d aitempler %d aisearcher %d\n\nSquads: snr[0] %d snr[1] %d snr[2] %d snr[3] %d snr[4] "
      "%d\n\nMovestat: land %d, water %d, forest %d mount %d, swamp %d, tele %d, fly %d, noblock %d",
      unr, c, u.snr, leader, u.lnr, u.home, u.owner, u.order, u.a1, u.a2, u.a3, sord, starg, u.morbns, u.atk,
      unitstr(unr), u.x, u.y, u.mc, squadmorale(u.snr), squadcount(u.snr), u.psn, static_cast<int32_t>(u.aff),
      static_cast<int32_t>(u.ben), static_cast<int32_t>(u.ben2), u.am[0], u.am[1], u.am[2], u.am[3], r.cxpos,
      r.cypos, r.cord, r.ctarg, r.host_order, r._a1, r._a2, r._a3, r._a4, u.tmp, r.kills, r.heroab, r.herolvl,
      u.path, u.ap, r.orvanestr, (hi & 0x1) ? 1 : 0, (hi & 0x4) ? 1 : 0, (hi & 0x2) ? 1 : 0, r.snr[0], r.snr[1],
      r.snr[2], r.snr[3], r.snr[4], on(0x200), on(0x100), on(0x1000), on(0x2000), on(0x8000), on(0x10000),
      on(0x400), on(0x20000));
}

// Acts on one action of the box; the unit shown next.
int32_t act(int32_t a, int32_t unr, const int32_t *sel, int32_t maychange, int32_t hover) {
  const unitrec &u = unit[unr];
  const int32_t c = u2c(unr), mnr = u.mnr;
  // Branches that test code answer to either mouse button, those that test a to one of them. Each
  // path returns unr unless another unit of the selection was picked.
  const int32_t code = a < 0 ? -a : a;
  if (code == A_GEMS && a > 0) {
    if (maychange && c >= 0) tgems(c, -1);
  } else if (code == A_RANDMAGIC) {
    randommagicbox(mnr);
  } else if (code >= A_STATS && code <= A_STATS + 11) {
    ds(unr, mnr, code - A_STATS);
  } else if (a == A_TOLAB) {
    // The key carries no slot, so the item is the one under the pointer: hovering over 153 means
    // slot 3. With no item slot under the pointer the key does nothing.
    if (c < 0 || !maychange || hover < A_ITEM || hover >= A_ITEM + int32_t{COMITEMS}) return unr;
    const int32_t slot = hover - A_ITEM, item = com[c].items[slot];
    if (item <= 0) return unr;
    if (!ownlab(unr)) {
      msgbox("No lab in this province");
      return unr;
    }
    if (!itemcheck(c, unr, item, "This item is cursed and cannot be transferred.")) return unr;
    transfer(c, u.lnr, slot, 1);
  } else if (a == A_MONNR) {
    monsternumber(unr);
  } else if (a == A_ORDERPRINT) {
    if (dbglevel < 1 || c < 0) return unr;
    char text[2500];
    battleordertext(c, text, sizeof text);
    bigmsgbox(1, "%s\n\n spellpos %d\n", text, com[c].spellpos);
  } else if (a == A_RENAME) {
    if (c >= 0 && maychange) rename(c);
  } else if (a == A_DEBUG) {
    if (dbglevel >= 1) debugprint(unr);
  } else if (a >= A_SEL && a < A_SEL + SELSHOWN) {
    // ustatbox checks the returned number at the top of its loop, before the unit is used.
    if (sel && sel[a - A_SEL] >= 0) return sel[a - A_SEL];
  } else if (code >= A_ITEM && code < A_ITEM + int32_t{COMITEMS} && c >= 0) {
    const int32_t slot = code - A_ITEM, item = com[c].items[slot];
    if (item <= 0) return unr;
    // A right click describes the item and works even when changes are not allowed; a left click
    // moves it, and needs maychange.
    if (a < 0) {
      mibox(item);
    } else if (maychange) {
      if (itemcheck(c, unr, item, "This item is cursed and cannot be transfered.")) transfer(c, u.lnr, slot, 0);
    }
  } else if (a >= A_EMPTY && a < A_EMPTY + int32_t{COMITEMS} && c >= 0) {
    if (maychange && ownlab(unr)) {
      // As in transfer, the commander's order is taken back before his items can change and given
      // again afterwards.
      rho(c);
      viewmit(u.owner, u.lnr, c);
      reapply(c);
    }
  } else if (code >= A_ABILITY && code <= 999) {
    abilityhelp(unr, code - A_ABILITY);
  } else if (code >= A_WEAPON && code < A_ARMOR) {
    weaponbox(code - A_WEAPON);
  } else if (code >= A_ARMOR && code <= 6999) {
    armorbox(code - A_ARMOR);
  }
  return unr;
}

}  // namespace

void monsternumber(int32_t unr) {
  const int32_t mnr = unit[unr].mnr;
  for (;;) {
    cleargui();
    boxtitle("%s", mondata[mnr].name);
    boxvspace(4);
    setfontscale(0.85f);
    boxtext(0, "Monster number: %d", mnr);
    // Ten slots are asked for each kind; a 0 or a number outside the table is skipped, so gaps
    // between slots do no harm.
    for (int32_t i = 0; i < 10; i++) {
      const int32_t w = gmw(unr, i);
      if (w > 0 && w < WEAPONROWS) boxtext(0, "%s, weapon nbr %d", weapondata[w].name, w);
    }
    for (int32_t i = 0; i < 10; i++) {
      const int32_t w = getmissile(unr, i);
      if (w > 0 && w < WEAPONROWS) boxtext(0, "%s, weapon nbr %d", weapondata[w].name, w);
    }
    for (int32_t i = 0; i < 10; i++) {
      const int32_t a = getarmor(unr, i);
      if (a > 0 && a < ARMORROWS) boxtext(0, "%s, armor nbr %d", armordata[a].name, a);
    }
    boxtext(0, "Gold cost: %d", mondata[mnr].gcost);
    boxtext(0, "Resource cost: %d", getrescost(mnr));
    boxvspace(3);
    setfontscale(1.0f);
    boxtext(MONEXIT, "Exit");
    addshortcut(MONEXIT, 27);
    addshortcut(MONEXIT, 13);
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == MONEXIT) return;
  }
}

void ustatbox(int32_t unr, const int32_t *sel, int32_t maychange, int32_t mode) {
  dbgprintf("ustatbox unr%d sel%p\n", unr, static_cast<const void *>(sel));
  guifadein();
  for (;;) {
    // Checked on every pass and not just on entry, because act may have switched to a unit from
    // the caller's selection.
    quitif(unr < 0 || unr >= MAXUNITS, "ustatbox: bad unr");
    cleargui();
    buildbox(unr, sel, mode);
    const int32_t a = drawframe(1, BG_KEEP);
    const int32_t hover = hoveraction();
    if (a == UB_EXIT) return;
    unr = act(a, unr, sel, maychange, hover);
  }
}

void ustatbox(int32_t unr, int32_t a, int32_t b, int32_t mode) {
  (void)a;  // the number form carries no selection
  // The typed null pointer selects the selection form of ustatbox; with a plain number here the
  // function would call itself.
  ustatbox(unr, static_cast<const int32_t *>(nullptr), b, mode);
}

// Builds a temporary unit of the type, shows it with changes switched off, and releases it once
// the box is closed. Modes 2 and 3 make it a commander.
void mnrstatbox(int32_t mnr, int32_t mode) {
  if (mnr < 0 || mnr > MAXMNR) return;
  tempunit t;
  const bool commander = mode == 2 || mode == 3;
  const int32_t u = maketempunit(t, mnr, commander ? 0 : 25, -1, commander);
  if (u < 0) return;
  // Translates the caller's mode to buildbox's: 0 and 2 become 1, the recruiting costs, 1 becomes
  // 2, and the rest become 0.
  const int32_t boxmode = mode == 0 ? 1 : mode == 1 ? 2 : mode == 2 ? 1 : 0;
  ustatbox(u, static_cast<const int32_t *>(nullptr), 0, boxmode);
  releasetempunit(t);
}

void logunit(int32_t unr) {
  dbgprintf("----- %s (%d) -----\n", unr >= 0 && unr < MAXUNITS ? unitname(unr) : "", unr);
  if (unr < 0 || unr >= MAXUNITS) return;
  const unitrec &u = unit[unr];
  dbgprintf("  hp %d, lnr %d, snr %d\n", u.hp, u.lnr, u.snr);
  dbgprintf("  ben 0x%x, ben2 0x%x\n", static_cast<uint32_t>(u.ben), static_cast<uint32_t>(u.ben2));
}

// Writes a sentence about the companions to out and returns how many kinds it names. With a size
// above 0, out is left as an empty string whenever the result is 0.
int32_t companiontext(int32_t mnr, char *out, int32_t size) {
  if (size <= 0) return 0;
  out[0] = 0;
  if (mnr < 1 || mnr > MAXMNR) return 0;
  int32_t n = 0;
  char text[COMPANIONTEXT] = "Has ";
  const auto add = [&](const char *entry) {
    if (n++) mystrcat(text, "and ", sizeof text);
    mystrcat(text, entry, sizeof text);
  };
  char entry[200];
  for (int32_t k = 1; k <= 9; k++) {
    // The ability number carries the dice count: 443 means 3d6 of the type it holds. The second
    // loop works the same way for fixed numbers, where 438 means exactly 3.
    const int32_t m = getmonfx(mnr, 440 + k);
    if (m <= 0 || m > MAXMNR) continue;
    snprintf(entry, sizeof entry, "%dd6 %s ", k, montypename(m, 2));
    add(entry);
  }
  for (int32_t k = 1; k <= 5; k++) {
    const int32_t m = getmonfx(mnr, 435 + k);
    if (m <= 0 || m > MAXMNR) continue;
    snprintf(entry, sizeof entry, "%d %s ", k, montypename(m, k));
    add(entry);
  }
  if (n == 0) return 0;
  mystrcat(text, "at his side at the start of each battle.", sizeof text);
  mystrcpy(out, text, size);
  return n;
}

void drawcompanions(float x, float y, int32_t mnr, int32_t count) {
  if (mnr < 0 || mnr > MAXMNR || count <= 0) return;
  const int32_t spr = mondata[mnr].spr;
  gettex(33, spr, 14);
  int32_t w = 0, h = 0;
  spritedim(33, spr, &w, &h);
  w = w * 3 / 4, h = h * 3 / 4;
  // Spreads the figures over half of the 150 wide portrait: 3 of them stand 25 apart.
  const float s = 150.0f / (2.0f * count);
  setspritetint(1, 1, 1, 0.75f);
  for (int32_t i = 0; i < count; i++)
    drawspr(33, spr, 14, x + 37 - w / 2.0f + i * s, y + 5, static_cast<float>(w), static_cast<float>(h));
  // The tint is shared drawing state, so it goes back to full white or the portrait drawn next
  // would be faded too.
  setspritetint(1, 1, 1, 1);
}

void drawportrait(float x, float y, float w, float h, float value) {
  (void)w, (void)h;
  const int32_t mnr = static_cast<int32_t>(value);
  if (mnr < 0 || mnr > MAXMNR) return;
  // An absent companion ability reads 0, which is no type to draw.
  for (int32_t k = 1; k <= 9; k++)
    if (const int32_t t = getmonfx(mnr, 440 + k); t > 0) drawcompanions(x, y, t, 3 * k);
  // Companions are drawn before the portrait, so the unit itself ends up in front. Here k figures
  // stand for k companions, while the dice loop above draws 3 per die, so 2d6 shows 6.
  for (int32_t k = 1; k <= 5; k++)
    if (const int32_t t = getmonfx(mnr, 435 + k); t > 0) drawcompanions(x, y, t, k);
  const int32_t spr = mondata[mnr].spr;
  gettex(33, spr, 4);
  int32_t sw = 0, sh = 0;
  spritedim(33, spr, &sw, &sh);
  // The art's pictures come in many sizes: the portrait stays within the stats' height.
  const float f = sh > 80 ? 80.0f / sh : 1;
  // Centred on the middle of the 150 wide field. A picture 160 high is halved to 80, and one of 80
  // or less keeps its size.
  drawspr(33, spr, 4, x + 75 - sw * f / 2, y, sw * f, sh * f);
}

void registerunitboxscreens() {
  // A hook that is already set is left alone, so calling this again changes nothing.
  if (!bug_hooks.msgbox) bug_hooks.msgbox = [](const char *text) { guimsgbox(text); };
  // The literal zeros match the number form of ustatbox exactly, so the box opens without a
  // selection and with changes off.
  if (!bug_hooks.ustatbox) bug_hooks.ustatbox = [](int32_t unr) { ustatbox(unr, 0, 0, 0); };
}

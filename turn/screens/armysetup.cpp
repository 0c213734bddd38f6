/*
 * Runs two modal windows: the army setup screen, for a province or for the units moving to one,
 * and the province defence screen. Both rebuild all their items on each round, call drawframe, and
 * decode the returned number, in which an action base and a commander, unit, squad or monster
 * number are added together. In army setup the picked units live in the selection and in an
 * armypick, and a click on a highlighted row moves them there. The pointer's last target also
 * carries over from one round to the next, because it decides what the letter keys mean.
 */
#include "turn/screens/armysetup.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "battle/provdefence.h"
#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/dialogs.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_comquery.h"
#include "game/rules_leadership.h"
#include "game/rules_links.h"
#include "game/rules_morale.h"
#include "game/rules_prices.h"
#include "game/rules_squads.h"
#include "gamedata/forts.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/keyhelp.h"
#include "info/screens/unitbox.h"
#include "turn/armysetup.h"
#include "turn/battleorders.h"
#include "game/squadunits.h"
#include "turn/infolevel.h"
#include "turn/orders.h"
#include "turn/provdefence.h"
#include "turn/screens/batorders.h"
#include "turn/screens/deployment.h"
#include "turn/selection.h"
#include "turn/transfer.h"

// Both settings outlive the screen, so it reopens as it was left. The zoom keys hold tuzoom
// between 0.4 and 1.
float tuzoom = 1.0f;
int32_t hideresearchers = 0;

namespace armysetupscreen_file {
namespace {

// The large values are bases to which a record number is added: 100057 is a click on unit 57, and
// the same number negated opens that unit's details. The dispatch in tu tests ranges, so the bases
// must keep their order, with AS_COMORDER between TU_UNIT and TU_COMPOS and AS_SQUADORDER between
// TU_SQUAD and TU_MORALE. TU_MORALE has no branch there; it exists for the hover text.
enum {
  TU_GARRISON = 1,
  TU_RESEARCHERS = 3,
  TU_STARVING = 4,
  TU_EXPERIENCED = 5,
  TU_WOUNDED = 6,
  TU_ALL = 7,
  TU_DESELECT = 8,
  TU_EXIT = 9,
  TU_KEYHELP = 10,
  TU_INVERT = 11,
  TU_PUT = 12,
  TU_ZOOMOUT = 13,
  TU_ZOOMIN = 14,
  TU_DISEASED = 15,
  TU_PASTE = 100,
  TU_COPY = 200,
  TU_COMMANDER = 10000,
  TU_UNIT = 100000,
  TU_COMPOS = 800000,
  TU_SQUADPOS = 1000000,
  TU_SQUAD = 2000000,
  TU_MORALE = 4000000,
  UNDISCCACHE = 1024,
  MAXDRAWN = 500,
  UNITSHEET = 33,
  ARMYHELP = 3,
  FORTSHEET = 27,
  NOFORT = 196,
};

// Whether a squad has an undisciplined unit, kept while the screen is open.
struct undisccache {
  // One entry per value of the low ten bits, so squads 5 and 1029 push each other out of entry 5.
  // An empty entry has key -1, so of() must not be asked about squad -1. The flag is not refreshed
  // while its key stays, which is why tu clears the cache after moving units.
  int32_t key[UNDISCCACHE];
  int32_t flag[UNDISCCACHE];
  void clear() {
    for (int32_t &k : key) k = -1;
  }
  int32_t of(int32_t snr) {
    const int32_t e = snr & (UNDISCCACHE - 1);
    if (key[e] != snr) key[e] = snr, flag[e] = squadundisc(snr);
    return flag[e];
  }
};
undisccache undisc;
// The action under the pointer at the last frame; the GUI forgets it when it is cleared.
int32_t lasthover = -1;

bool livingcom(int32_t c, int32_t player) {
  const int32_t u = com[c].unr;
  return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].owner == player;
}

// The commanders the screen lists, in commander order.
void shown(const armyview &v, std::vector<int32_t> &out) {
  out.clear();
  if (v.lnr >= 0) {
    for (int32_t c = firstlandcom(v.lnr); c >= 0; c = nextlandcom(v.lnr, c))
      if (livingcom(c, v.player)) out.push_back(c);
  } else {
    for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
      if (livingcom(c, v.player) && comdest(c) == v.dest) out.push_back(c);
  }
}

// A monster number outside the table falls back to sprite 0 instead of reading past mondata.
int32_t spriteof(int32_t u) {
  const int32_t mnr = unit[u].mnr;
  return mnr >= 0 && mnr < MONROWS ? mondata[mnr].spr : 0;
}

// One unit's picture, with the gesture action when the selection allows it.
void unitpicture(int32_t u, bool active) {
  if (!active) boxsprite80(0, UNITSHEET, spriteof(u), 4);
  else if (selunitindex(u) >= 0) boxsprite80c(TU_UNIT + u, UNITSHEET, spriteof(u), 14, 2, 2, 2, 1);
  else boxsprite80(TU_UNIT + u, UNITSHEET, spriteof(u), 4);
}

bool incomsel(int32_t c) {
  for (int32_t i = 0; i <= selcomlast; i++)
    if (selcoms[i] == c) return true;
  return false;
}

bool researching(int32_t c) { return com[c].host_order == ORD_RESEARCH; }

void heading(const armyview &v, const armypick &p) {
  const landrec &l = land[v.lnr];
  const bool named = (l.viewinfo & IL_NAME) != 0 || l.owner == v.player;
  int32_t garrison = 0, drawn = 0;
  for (int32_t u = firstlandunit(v.lnr); u >= 0; u = nextlandunit(v.lnr, u)) {
    const unitrec &r = unit[u];
    // Garrison means the player's own units that are in no squad and are not commanders; the
    // drawing loop further down applies the same test.
    if (r.owner == v.player && r.snr == -1 && u2c(u) < 0) garrison++;
  }
  setnewline(0);
  // The fort's picture shows only when the player's information on the province covers holdings
  // and the fort number is in the table. Otherwise, or when the picture number is negative, the
  // NOFORT picture stands in.
  const int32_t icon =
      (l.viewinfo & IL_HOLDINGS) && l.fort > 0 && l.fort < FORTROWS ? fortdata[l.fort].picture : int32_t{NOFORT};
  boxsprite(TU_GARRISON, FORTSHEET, icon >= 0 ? icon : NOFORT, 4);
  char selected[60] = "";
  if (selunitcount() > 0) snprintf(selected, sizeof selected, "%d units selected", selunitcount());
  const char *word = garrison == 1 ? "unit" : "units";
  char name[80];
  if (named) snprintf(name, sizeof name, "%s", l.name);
  else snprintf(name, sizeof name, "??? (%d)", v.lnr);
  if (selected[0]) boxrows(0, 0, "%s, %d %s in garrison\n%s", name, garrison, word, selected);
  else boxtext(0, "%s, %d %s in garrison", name, garrison, word);
  setnewline(1);
  // With units picked from a squad the whole garrison row becomes a target for putting them back,
  // and the pictures on it stop taking clicks.
  const bool squadpicked = p.squad >= 0;
  if (squadpicked) boxbar(TU_GARRISON, 700, 0.25f, 0.25f, 0.25f, 0.75f);
  else boxbar(0, 700, 0, 0, 0, 0.1f);
  boxoverlay1();
  int32_t mine = 0;
  for (int32_t u = firstlandunit(v.lnr); u >= 0 && mine < MAXDRAWN; u = nextlandunit(v.lnr, u))
    mine += unit[u].owner == v.player;
  // mine counts all the player's units here, squads and commanders included, so the spacing can be
  // tighter than the garrison alone needs. 100 units give 6.65 per picture; 20 would give 33.25
  // and are held to 23.
  const float step = std::min(665.0f / (mine > 1 ? mine : 1), 23.0f);
  setnewline(0);
  for (int32_t u = firstlandunit(v.lnr); u >= 0 && drawn < MAXDRAWN; u = nextlandunit(v.lnr, u)) {
    const unitrec &r = unit[u];
    if (r.owner != v.player || r.snr != -1 || u2c(u) >= 0) continue;
    boxtab(drawn * step);
    unitpicture(u, !squadpicked);
    drawn++;
  }
  boxtab(0);
  boxtext(0, " ");
  setnewline(1);
}

void squadrow(int32_t c, int32_t slot, int32_t shownindex, const armypick &p) {
  const comrec &cm = com[c];
  const int32_t s = cm.snr[slot];
  const int32_t count = cachedsquadcount(s);
  const bool wild = undisc.of(s) != 0;
  const bool picked = selunitcount() > 0;
  // shownindex counts the commander's squads from 0, so the second and fourth get a darker band.
  if (shownindex == 1 || shownindex == 3) {
    boxtab(25);
    boxbar(0, 675, 0, 0, 0, 0.1f);
    boxoverlay1();
  }
  // The target bar starts at 25 and is 485 wide, ending at 510, just short of the position box at
  // 515. The box and the order text therefore stay clickable while units are picked.
  if (picked && p.squad != s && cltu(c)) {
    boxtab(25);
    boxbar(TU_SQUAD + s, 485, 0.25f, 0.25f, 0.25f, 0.75f);
    boxoverlay1();
  }
  // Pictures overlap once a squad outgrows its row: at full zoom 20 units just fit at 23 each, and
  // 40 are drawn 11.5 apart.
  const float step = std::min(460.0f / (count > 1 ? count : 1), 23 * tuzoom);
  // While units are picked, just the squad they came from keeps clickable pictures, so that its
  // selection can still be changed.
  const bool active = !picked || p.squad == s;
  setnewline(0);
  int32_t i = 0;
  for (int32_t u = firstsquadunit(s); u >= 0; u = nextsquadunit(s, u)) {
    quitif(unit[u].mnr > 7000, "tu: bad mt");
    boxtab(25 + i * step);
    unitpicture(u, active);
    i++;
  }
  const int32_t morale = getmorale(s);
  boxtab(470);
  setfontscale(0.7f * tuzoom);  // fits before the position box
  if (morale == 0) boxtextc(TU_MORALE + s, 0.5f, 0.5f, 0.5f, 1, "+0 morale");
  else if (morale > 0) boxtextc(TU_MORALE + s, 0.25f, 1, 0.25f, 1, "+%d morale", morale);
  else boxtextc(TU_MORALE + s, 1, 0.25f, 0.25f, 1, "%d morale", morale);
  // The explanation is built for the hovered squad alone, using the hover of the round before, so
  // it appears one round after the pointer arrives.
  if (lasthover == TU_MORALE + s) {
    char why[500];
    moralebonustext(s, why, sizeof why);
    boxhelp("Squad Morale Bonus: %s", why);
  }
  setfontscale(2 * tuzoom);
  boxtab(515);
  // The squad number travels as a float, which holds whole numbers exactly up to 16777216.
  boxcustomf(TU_SQUADPOS + s, static_cast<float>(s), drawsquadfield);
  boxtab(550);
  // An undisciplined squad gets plain text with no action, so no battle order can be set from its
  // row.
  if (wild) {
    boxrows(0, 0, "%d units\nundisciplined", count);
  } else {
    char order[100];
    ordertext(cm.sord[slot], cm.starg[slot], order, sizeof order);
    boxrows(AS_SQUADORDER + s, AS_SQUADORDER + s, "%d units\n%s", count, order[0] ? order : "<set battle orders>");
  }
  setnewline(1);
}

void commanderrow(int32_t c, const armypick &p) {
  const comrec &cm = com[c];
  const int32_t u = cm.unr;
  boxtab(0);
  boxbar(0, 700, 0.7f, 0.3f, 0.2f, 0.4f);
  boxoverlay1();
  // The bars are laid in order: the base colour, then the mark of a commander who can take the
  // picked units, then the mark of one who is selected.
  if (selunitcount() > 0 && cltu(c)) {
    boxbar(TU_COMMANDER + c, 700, 0.25f, 0.25f, 0.25f, 0.75f);
    boxoverlay1();
  }
  if (incomsel(c)) {
    boxbar(TU_COMMANDER + c, 700, 1, 1, 1, 0.5f);
    boxoverlay1();
  }
  setnewline(0);
  boxtab(0);
  boxsprite80(TU_COMMANDER + c, UNITSHEET, spriteof(u), 4);
  boxcustomf(TU_COMPOS + c, static_cast<float>(c), drawarmyfield);
  char orders[300];
  battleordertext(c, orders, sizeof orders);
  // Cuts the order summary to 33 characters to keep it to a short second line.
  if (strlen(orders) > 33) orders[33] = 0;
  boxrows(0, AS_COMORDER + c, "%s the %s\n%s", cm.name, mondata[unit[u].mnr].name, orders);
  int32_t undead = 0, magic = 0;
  // The unit and squad limits are left out for a commander who can lead no units.
  if (maxcomunits(c, &undead, &magic) > 0) {
    boxtab(575);
    boxrowsc(0, 0, 1, 1, 1, 0.75f, "Units %d/%d\nSquads %d/%d", leadership(c), maxcomunits(c, nullptr, nullptr),
             nbrsquads(c), iss(c));
  }
  setnewline(1);
  // n advances for filled slots only, so the bands alternate evenly: with slots 0, 2 and 3 filled,
  // slot 2 is the second squad and gets the band.
  int32_t n = 0;
  for (int32_t slot = 0; slot < COMSQUADS; slot++)
    if (cm.snr[slot] != -1) squadrow(c, slot, n++, p);
}

void report(const transferrefusals &r) {
  char text[600];
  refusaltext(r, text, sizeof text);
  if (text[0]) msgbox("%s", text);
}

bool held(int32_t a, int32_t b) { return keydowntab[a] || keydowntab[b]; }

}  // namespace
}  // namespace armysetupscreen_file

using namespace armysetupscreen_file;

void tu(int32_t player, int32_t lnr, int32_t cnr, int32_t dest) {
  (void)cnr;
  if (player < 0 || player >= MAXKINGDOMS || lnr > MAXLNR || (lnr < 0 && dest < 0)) return;
  // A province takes precedence: when lnr is given, dest is set to -1 and the view lists the
  // commanders there, not those on their way.
  const armyview v{player, lnr, lnr >= 0 ? -1 : dest};
  armypick p;
  // Selection, scrolling, hover and cached flags may be left from an earlier visit and have to be
  // cleared before the first round.
  clearselunits();
  resetboxscroll(0);
  clearsbardrag();
  undisc.clear();
  lasthover = -1;
  std::vector<int32_t> coms;
  for (;;) {
    // cleargui runs on every round, so the state of a scroll bar drag is put aside and restored
    // around it; otherwise a drag would break off after one frame.
    savesbardrag();
    cleargui();
    restoresbardrag();
    setboxw(700);
    boxmarker(IT_LEFT);
    setfontscale(2 * tuzoom);
    setdeployfilter(v.lnr, v.dest, player);
    if (v.lnr < 0) {
      const landrec &d = land[v.dest];
      if ((d.viewinfo & IL_NAME) || d.owner == player) boxtext(0, "Units moving to %s", d.name);
      else boxtext(0, "Units moving to ??? (%d)", v.dest);
    } else {
      heading(v, p);
    }
    boxrule();
    markitems();
    shown(v, coms);
    int32_t hidden = 0;
    for (int32_t c : coms) hidden += hideresearchers && researching(c);
    if (hidden > 0) {
      boxbar(0, 700, 0.7f, 0.3f, 0.2f, 0.4f);
      boxoverlay1();
      boxtext(0, "Hidden researchers: %d (press tab to reveal)", hidden);
    }
    for (int32_t c : coms)
      if (!(hideresearchers && researching(c))) commanderrow(c, p);
    setfontscale(1);
    // Over an order text the letter keys set battle orders, and elsewhere they select units. Only
    // one of the two sets is bound in a round, so a letter used by both cannot clash.
    const bool overorder = (lasthover >= AS_COMORDER && lasthover < AS_COMORDER + AS_LINESPAN) ||
                           (lasthover >= AS_SQUADORDER && lasthover < AS_SQUADORDER + AS_SQUADSPAN);
    addshortcut(TU_RESEARCHERS, 9);
    addshortcut(TU_DESELECT, 13);
    addshortcut(TU_EXIT, 27);
    for (int32_t k = 0; k <= 9; k++) {
      addshortcut(TU_PASTE + k, '0' + k);
      addshortcutctrl(TU_COPY + k, '0' + k);
    }
    if (overorder) {
      batordershortcuts();
    } else {
      addshortcut(TU_STARVING, 's');
      addshortcut(TU_EXPERIENCED, 'e');
      addshortcut(TU_WOUNDED, 'w');
      addshortcut(TU_ALL, 'a');
      addshortcut(TU_INVERT, 'i');
      addshortcut(TU_DISEASED, 'd');
    }
    addshortcut(TU_KEYHELP, '?');
    addshortcut(TU_PUT, 'p');
    addshortcut(TU_ZOOMOUT, '<');
    addshortcut(TU_ZOOMIN, '>');
    boxvspace(2);
    boxmarker(IT_CENTRE);
    boxtext(TU_EXIT, "Exit");
    setscrollbox(0);
    showbox(-1, -1);
    // The keys of this round were bound for the old hover target, so the action is carried out on
    // that one. lasthover is renewed after drawframe for the next round.
    const int32_t hovered = lasthover;
    const int32_t a = drawframe(0, 0);
    lasthover = hoveraction();
    setboxscroll(0);
    if (a == TU_EXIT) return;
    // Moving units can change whether a squad is undisciplined, so the cache is emptied here and
    // after both kinds of transfer below.
    if (a == TU_GARRISON || a == TU_PUT) {
      garrisonpicked(p);
      undisc.clear();
    } else if (a == TU_RESEARCHERS) {
      hideresearchers = !hideresearchers;
    } else if (a == TU_DESELECT) {
      dropselection(p);
    } else if (a == TU_KEYHELP) {
      keyhelp(ARMYHELP);
    } else if (a == TU_ZOOMOUT) {
      tuzoom = tuzoom - 0.2f < 0.4f ? 0.4f : tuzoom - 0.2f;
    } else if (a == TU_ZOOMIN) {
      tuzoom = tuzoom + 0.2f > 1.0f ? 1.0f : tuzoom + 0.2f;
    } else if (a == TU_STARVING || a == TU_EXPERIENCED || a == TU_WOUNDED || a == TU_ALL || a == TU_INVERT ||
               a == TU_DISEASED) {
      // Indexed by the action number, for example TU_INVERT = 11 gives 'i'. Renumbering those
      // actions means moving the letters too.
      static const char keys[] = {0, 0, 0, 0, 's', 'e', 'w', 'a', 0, 0, 0, 'i', 0, 0, 0, 'd'};
      // Selection keys need a unit under the pointer, since its squad or garrison row is where the
      // picking starts; over anything else they do nothing.
      if (hovered >= TU_UNIT && hovered < 4 * TU_UNIT) picksquadunits(v, p, hovered - TU_UNIT, keys[a]);
    } else if (a >= TU_PASTE && a <= TU_PASTE + 9) {
      dbgprintf("pressed key nbr %d over %d\n", a - TU_PASTE, hovered);
      pastepreset(player, a - TU_PASTE, hovered);
    } else if (a >= TU_COPY && a <= TU_COPY + 9) {
      dbgprintf("pressed ctrl-key nbr %d over %d\n", a - TU_COPY, hovered);
      copypreset(player, a - TU_COPY, hovered);
    } else if (a >= BATORDERACTION && a < BATORDERACTION + 100) {
      orderkeyonline(hovered, a - BATORDERACTION);
    } else if (a >= TU_COMMANDER && a < TU_UNIT) {
      report(transferpicked(p, a - TU_COMMANDER, -1));
      undisc.clear();
    } else if (a <= -TU_COMMANDER && a > -TU_UNIT) {
      const int32_t c = -a - TU_COMMANDER;
      if (c < MAXCOMS && com[c].unr >= 0) ustatbox(com[c].unr, 0, 1, 0);
    } else if (a >= TU_UNIT && a < AS_COMORDER) {
      const int32_t dbl = isdoubleclick();
      const int32_t alt = held(SDLK_LALT, SDLK_RALT) || keydowntab[SDLK_MODE];
      clickunit(v, p, a - TU_UNIT, dbl, alt, held(SDLK_LSHIFT, SDLK_RSHIFT));
    } else if (a <= -TU_UNIT && a > -AS_COMORDER) {
      ustatbox(-a - TU_UNIT, 0, 0, 0);
    } else if (a >= AS_COMORDER && a < TU_COMPOS) {
      const int32_t c = a - AS_COMORDER;
      quitif(c >= MAXCOMS, "trun 700000");
      setbatorders(c, -1);
    } else if (a >= TU_COMPOS && a < TU_SQUADPOS) {
      setpos(a - TU_COMPOS, -1, v.dest);
    } else if (a >= TU_SQUADPOS && a < TU_SQUAD) {
      // lastsquadslot is read right after findsquadcom and belongs to that lookup, so no other
      // squad search may come between them. A negative result for either one drops the click.
      const int32_t c = findsquadcom(a - TU_SQUADPOS);
      if (c >= 0 && lastsquadslot >= 0) setpos(c, lastsquadslot, v.dest);
    } else if (a >= TU_SQUAD && a < AS_SQUADORDER) {
      report(transferpicked(p, -1, a - TU_SQUAD));
      undisc.clear();
    } else if (a >= AS_SQUADORDER && a < TU_MORALE) {
      const int32_t c = findsquadcom(a - AS_SQUADORDER);
      if (c >= 0 && lastsquadslot >= 0) setbatorders(c, lastsquadslot);
    }
  }
}

namespace armysetupscreen_file {
namespace {

// Monster types are added to the last two bases, which leaves room for 100000 types among the
// commanders before PD_UNIT begins.
enum {
  PD_PLUS = 1,
  PD_MINUS = 2,
  PD_EXIT = 9,
  PD_COMMANDER = 100000,
  PD_UNIT = 200000,
  PLUSCHAR = 245,
  MINUSCHAR = 247,
};

// n pictures of a monster type centred in a row of the width.
void showunitrow(int32_t action, float width, int32_t type, int32_t n) {
  if (n < 1 || type < 0 || type >= MONROWS) return;
  setnewline(0);
  // Ten pictures in a width of 300 are 25 apart, with x0 = 150 - 9 * 25 / 2 = 37.5. Few pictures
  // stay 50 apart at most, so they gather in the middle.
  float step = (width - 50) / n;
  if (step > 50) step = 50;
  const float x0 = width / 2 - (n - 1) * step / 2;
  for (int32_t i = 0; i < n; i++) {
    boxtab(x0 + i * step - 10);
    boxsprite(action, UNITSHEET, mondata[type].spr, 4);
    boxhelp("%s", mondata[type].name);
  }
  setnewline(1);
}

void defenceunits(const pdtable &t, int32_t d) {
  if (d <= 0) return;
  // The second commander and unit entries 6 to 9 join at a defence of 20 and count from there: at
  // 25 with a multiplier of 10 they number (25 - 19) * 10 / 10 = 6, while entries 1 to 5 number
  // 25. Division rounds down, and showunitrow draws nothing for a count of 0.
  if (d >= 20 && t.com2 >= 0) showunitrow(PD_COMMANDER + t.com2, 300, t.com2, 1);
  if (t.com1 >= 0) showunitrow(PD_COMMANDER + t.com1, 300, t.com1, 1);
  if (d >= 20)
    for (int32_t i = 6; i <= 9; i++)
      if (t.unit[i] >= 0) showunitrow(PD_UNIT + t.unit[i], 300, t.unit[i], (d - 19) * t.mult[i] / 10);
  for (int32_t i = 1; i <= 5; i++)
    if (t.unit[i] >= 0) showunitrow(PD_UNIT + t.unit[i], 300, t.unit[i], d * t.mult[i] / 10);
  if (t.xcomA >= 0) showunitrow(PD_COMMANDER + t.xcomA, 300, t.xcomA, 1);
  if (t.xunitA >= 0) showunitrow(PD_UNIT + t.xunitA, 300, t.xunitA, d * t.xmultA / 10);
  if (t.xcomB >= 0) showunitrow(PD_COMMANDER + t.xcomB, 300, t.xcomB, 1);
  if (t.xunitB >= 0) showunitrow(PD_UNIT + t.xunitB, 300, t.xunitB, d * t.xmultB / 10);
}

void dimmed(bool on, const char *text, const char *help) {
  if (on) boxtext(0, "%s", text);
  else boxtextc(0, -1, -1, -1, 0.5f, "%s", text);
  boxhelp("%s", help);
}

}  // namespace
}  // namespace armysetupscreen_file

void provdefence(int32_t nation, int32_t lnr) {
  if (!candefend(nation, lnr)) return;
  for (;;) {
    // Defence, units and gold are read again on each round, because buying or selling in the last
    // one may have changed them.
    const landrec &l = land[lnr];
    const int32_t d = l.defence;
    pdtable t;
    pdunits(lnr, &t);
    cleargui();
    boxtitle("Province Defence");
    setboxw(300);
    beginsubbox(0);
    beginsubbox(0);
    boxmarker(IT_CENTRE);
    boxtext(0, "Defence Value");
    endsubbox();
    boxmarker(IT_LEFT);
    boxtext(0, "You have %d gold left", kingdom[nation].gold);
    if (t.poptypeflag) {
      boxtextc(0, 0, 0.3f, 0, 1, "Friendly civilization");
      boxhelp("Organizing defence will be cheaper than usual in this province because the native people come "
              "along well with %s.",
              nationdata[nation].name);
    }
    // When a step is not possible its sign is still drawn, but with action 0 and without its arrow
    // key.
    const bool minus = defenceminus(nation, lnr) != 0, plus = defenceplus(nation, lnr) != 0;
    setnewline(0);
    boxtab(125);
    boxtext(minus ? PD_MINUS : 0, "%c", MINUSCHAR);
    boxtab(145);
    boxtext(0, "%d", d);
    boxhelp("Province Defence doesn't cost any upkeep and will defend your province against small attacks. The "
            "more you buy the better the defence will get.");
    boxtab(165);
    boxtext(plus ? PD_PLUS : 0, "%c", PLUSCHAR);
    setnewline(1);
    char text[80];
    // A defence of 25 shows 2 here and a patrol strength of 11 below. Results of zero or less are
    // shown as 0 and dimmed.
    snprintf(text, sizeof text, "Unrest reduction: %d / month", d / 10 > 0 ? d / 10 : 0);
    dimmed(d / 10 > 0, text,
           "Defence values of 10 or more will make the province defence reduce unrest in the province.");
    snprintf(text, sizeof text, "Patrol strength: %d", d - 14 > 0 ? d - 14 : 0);
    dimmed(d - 14 > 0, text,
           "Defence values of 15 or more will make the province defence try to find and attack enemy scouts and "
           "spies.");
    endsubbox();
    beginsubbox(0);
    boxmarker(IT_CENTRE);
    boxtext(0, "Defence Units");
    boxmarker(IT_LEFT);
    setfontscale(1.5f);
    defenceunits(t, d);
    setfontscale(1);
    endsubbox();
    boxmarker(IT_CENTRE);
    boxtext(PD_EXIT, "Exit");
    addshortcut(PD_EXIT, 13);
    addshortcut(PD_EXIT, 27);
    if (plus) addshortcut(PD_PLUS, SDLK_UP);
    if (minus) addshortcut(PD_MINUS, SDLK_DOWN);
    showbox(-1, 450);
    const int32_t a = drawframe(0, 0);
    // The sign is dropped so that either kind of click on a picture opens the monster's details,
    // while exit, plus and minus answer to the positive number alone.
    const int32_t m = a < 0 ? -a : a;
    if (a == PD_EXIT) return;
    if (a == PD_PLUS) buydefence(nation, lnr);
    else if (a == PD_MINUS) selldefence(nation, lnr);
    else if (m >= PD_COMMANDER && m < PD_UNIT) mnrstatbox(m - PD_COMMANDER, 2);
    else if (m >= PD_UNIT) mnrstatbox(m - PD_UNIT, 0);
  }
}

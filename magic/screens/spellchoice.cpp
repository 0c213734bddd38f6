/*
 * Runs the dialogs for choosing a spell, a global enchantment or the gems for a spell, and the
 * pages of the magic schools. Each dialog is a loop that rebuilds its box, shows it, and acts on
 * the single action number that drawframe returns until that number ends the dialog. Spell lists
 * are gathered beforehand and gathered again only when a filter key changes what they hold. A
 * row's action is an offset plus the spell or slot number, and the negated action opens the
 * information box instead of choosing. choosevis alone changes game state, as it can take gems
 * from the treasury.
 */
#include "magic/screens/spellchoice.h"

#include <cstdio>
#include <initializer_list>

#include "foundation/fatal.h"
#include "game/dialogs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_numbers.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_dump.h"
#include "gamedata/spells.h"
#include "gamedata/vocabulary.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/keyhelp.h"
#include "magic/battlecast.h"
#include "magic/itemritual.h"
#include "magic/screens/gemrow.h"
#include "magic/screens/spellinfo.h"
#include "magic/spells.h"
#include "magic/spelltexts.h"
#include "turn/forging.h"

namespace spellchoice_file {
namespace {

// Values repeat because each dialog reads only its own actions: SC_EXIT and SC_CANCEL are both 1,
// SC_ITEMSPELL and SC_ENCH both 10000. Within one dialog the ranges must stay apart, so spell
// numbers have to fit between SC_SPELL and SC_ITEMSPELL.
enum {
  SC_EXIT = 1,
  SC_KEYHELP = 20,
  SC_SPELL = 100,  // + spell
  SC_CHOICEEXIT = 99,
  SC_ITEMSPELL = 10000,  // + spell
  SC_ENCH = 10000,       // + enchantment index
  SC_CANCEL = 1,
  SC_MINUS = 3,
  SC_PLUS = 4,
  SC_OK = 5,
  SC_SCHOOL = 10,  // + school
  SC_ICONSHEET = 27,
  SC_PATHICON = 98,  // + path
  SC_SCHOOLWIDTH = 360,
  SC_CHOICEWIDTH = 320,
  SC_MAXLISTED = SPELLBOOKLEN,
};

// Indexed by research level; a level with nullptr gets no extra line.
const char *const sc_constructiontiers[10] = {"Construction of magic trinkets", nullptr,
                                           "Construction of lesser magic items", nullptr,
                                           "Construction of greater magic items", nullptr,
                                           "Construction of very powerful magic items", nullptr,
                                           "Construction of unique magic artifacts", nullptr};

// Shared by all school pages and never reset here, so a filter set on one page still holds on the
// next. choosespell uses a fresh filter of its own for each call.
spellfilter schoolfilter = {{1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 1, 1};

// One path icon per level of the spell's first and second path.
void sc_pathicons(int32_t s) {
  const spellrow &sp = spelldata[s];
  for (int32_t i = 0; i < 2; i++) {
    const int32_t p = sp.path[i];
    // A path outside 0 to 9, such as -1 for none, draws no icons.
    if (p < 0 || p > 9) continue;
    for (int32_t l = 0; l < sp.pathlevel[i] && l < 10; l++) boxspritescale(0, SC_ICONSHEET, SC_PATHICON + p, 4, 0.5f);
  }
}

void sc_filterkeys() {
  for (int32_t p = 0; p < 8; p++) addshortcut(SF_FIRSTPATH + p, spellfilterkeys[p]);
  for (int32_t k : {'*', 'A', 'q', '.'}) addshortcut(SF_ALL, k);
  addshortcut(SC_KEYHELP, '?');
}

// The school's spells of each level in the order they are shown: level by
// level, first path by first path, then table order.
struct sc_schoollist {
  int32_t n;
  int32_t spell[SC_MAXLISTED];
  int32_t level[SC_MAXLISTED];
};

// One pass over the table collects the matching spells, then the loops over level and path pick
// them out in display order. A spell whose first path is not 0 to 9 is never picked. The buffer is
// static, so calls must not overlap.
void sc_listschool(int32_t k, int32_t school, sc_schoollist *out) {
  out->n = 0;
  static int32_t found[SPELLROWS];
  int32_t nfound = 0;
  const int32_t end = spellendrow();
  for (int32_t s = 1; s < end; s++) {
    const spellrow &sp = spelldata[s];
    if (sp.school == school && sp.researchlevel <= 9 && schoollisted(s, k, schoolfilter)) found[nfound++] = s;
  }
  // Spells found as level 2 path 1, level 1 path 5, level 2 path 0 come out as level 1 path 5,
  // level 2 path 0, level 2 path 1.
  for (int32_t l = 0; l <= 9; l++)
    for (int32_t p = 0; p <= 9; p++)
      for (int32_t i = 0; i < nfound && out->n < SC_MAXLISTED; i++) {
        const spellrow &sp = spelldata[found[i]];
        if (sp.researchlevel != l || sp.path[0] != p) continue;
        out->spell[out->n] = found[i];
        out->level[out->n++] = l;
      }
}

// The mage's list: item spells first, then the sections of his nation's book.
struct sc_choicelist {
  int32_t n;
  int32_t spell[SC_MAXLISTED + 100];
  int32_t section[SC_MAXLISTED + 100];  // -1 item spells
  int32_t dimmed[SC_MAXLISTED + 100];
};

// Fills the list with item spells, which skip the filter and are never dimmed, then walks the
// kingdom's spellbook once per section, so book order is kept inside a section.
void sc_listchoice(int32_t cnr, int32_t owner, int32_t ritual, const spellfilter &f, sc_choicelist *out) {
  out->n = 0;
  for (int32_t i = 0; i < 99 && out->n < 100; i++) {
    const int32_t s = ritual ? itemritual(cnr, i) : gispl(cnr, i);
    // The item lookup returns 0 once there are no more spells, which ends the item part.
    if (s < 1) break;
    out->spell[out->n] = s, out->section[out->n] = -1, out->dimmed[out->n++] = 0;
  }
  for (int32_t sec = 0; sec < CHOICESECTIONS; sec++)
    for (int32_t i = 0; i < SPELLBOOKLEN && spellbook[owner][i] != NONE16; i++) {
      const int32_t s = spellbook[owner][i];
      if (choicesection(s) != sec || !choicelisted(cnr, s, ritual, f)) continue;
      if (out->n >= SC_MAXLISTED + 100) return;
      out->spell[out->n] = s, out->section[out->n] = sec, out->dimmed[out->n++] = choicedimmed(cnr, s);
    }
}

// The owner of the commander's body. Without a valid body the program quits with the caller's
// message, after dumping the unit record when the number can at least index one.
int32_t sc_comowner(int32_t cnr, const char *who) {
  const int32_t unr = com[cnr].unr;
  if (unr < 0 || unr > highestunit || unr >= MAXUNITS) {
    if (unr >= 0 && unr < MAXUNITS) dumpunit(unr);
    quit(who);
  }
  return unit[unr].owner;
}

// The test for a positive key code keeps an unset code from indexing the key table.
bool sc_shiftheld() { return (k_lshift > 0 && keydowntab[k_lshift]) || (k_rshift > 0 && keydowntab[k_rshift]); }

}  // namespace
}  // namespace spellchoice_file

using namespace spellchoice_file;

void guiresetslot() { resetboxscroll(1); }

void schoolinfo(int32_t k, int32_t school, int32_t level) {
  if (school < 0 || school > 7) return;
  static sc_schoollist list;
  sc_listschool(k, school, &list);
  for (;;) {
    cleargui();
    setboxminw(SC_SCHOOLWIDTH);
    setboxmaxh(500);
    boxtitle("%s", schoolnames[school]);
    boxmarker(IT_LEFT);
    int32_t i = 0;
    for (int32_t l = 0; l <= 9; l++) {
      boxvspace(4);
      // Levels below the given one are shown bright: with level 3, levels 0 to 2 are bright and 3
      // to 9 dim. magicschools passes 100, so all are bright there.
      const float bright = l < level ? 1.0f : 0.6f;
      boxtextc(0, bright, bright, bright * 0.8f, 1, "Level %d", l);
      if (school == SCHOOL_CONSTRUCTION && sc_constructiontiers[l]) boxtext(0, "%s", sc_constructiontiers[l]);
      // The index i is not reset between levels; it moves on through the list, which works because
      // the list is sorted by level.
      for (int32_t row = 0; i < list.n && list.level[i] == l; i++, row++) {
        const int32_t s = list.spell[i];
        if (row % 2) boxstripe(2, SC_SCHOOLWIDTH);
        setnewline(0);
        const bool national = getspellattr(s, 278) != 0 || getspellattr(s, FX_HOMEREALM) != 0;
        if (national) boxtextc(SC_SPELL + s, 1, 0.8f, 0.4f, 1, "%s", spelldata[s].name);
        else boxtext(SC_SPELL + s, "%s", spelldata[s].name);
        boxhgap(6);
        sc_pathicons(s);
        setnewline(1);
      }
    }
    boxvspace(6);
    boxmarker(IT_CENTRE);
    boxtext(SC_EXIT, "Exit");
    for (int32_t key : {27, 13, static_cast<int32_t>(' ')}) addshortcut(SC_EXIT, key);
    sc_filterkeys();
    addshortcut(SF_BATTLE, 'r');
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == SC_EXIT) return;
    if (a == SC_KEYHELP) keyhelp(1);
    else if ((a >= SF_FIRSTPATH && a <= SF_ALL) || a == SF_BATTLE || a == SF_RITUALS) {
      spellfilteraction(schoolfilter, a);
      // The list must be gathered again after a filter change, or the page would go on showing the
      // old selection.
      sc_listschool(k, school, &list);
    } else if (a >= SC_SPELL && a < SC_SPELL + static_cast<int32_t>(SPELLROWS)) {
      spellinfo(a - SC_SPELL, -1);
    } else if (a <= -SC_SPELL && a > -SC_SPELL - static_cast<int32_t>(SPELLROWS)) {
      spellinfo(-a - SC_SPELL, -1);
    }
  }
}

void magicschools() {
  for (;;) {
    cleargui();
    setboxminw(200);
    boxtitle("Magic Schools");
    boxmarker(IT_CENTRE);
    for (int32_t s = 0; s <= 6; s++) boxtext(SC_SCHOOL + s, "%s", schoolnames[s]);
    boxvspace(6);
    boxtext(SC_EXIT, "Exit");
    addshortcut(SC_EXIT, 27);
    addshortcut(SC_EXIT, 13);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a >= SC_SCHOOL && a <= SC_SCHOOL + 6) schoolinfo(-1, a - SC_SCHOOL, 100);
    else if (a != 0 && a < SC_SCHOOL) return;
  }
}

int32_t choosespell(const char *title, int32_t cnr, int32_t ritual) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "choosespell: bad cnr");
  quitif(com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "choosespell: bad unr");
  const int32_t owner = unit[com[cnr].unr].owner;
  quitif(owner < 0 || owner >= MAXKINGDOMS, "choosespell: bad owner");
  spellfilter f;
  resetspellfilter(f);
  static sc_choicelist list;
  sc_listchoice(cnr, owner, ritual, f, &list);
  for (;;) {
    cleargui();
    setboxminw(SC_CHOICEWIDTH);
    setboxmaxh(480);
    boxtitle("%s", title);
    boxmarker(IT_CENTRE);
    if (ritual) drawgems(owner);
    boxmarker(IT_LEFT);
    // Starts at -2 because -1 already stands for item spells; this way the first row always opens
    // a heading.
    int32_t section = -2;
    for (int32_t i = 0, row = 0; i < list.n; i++, row++) {
      const int32_t s = list.spell[i];
      const spellrow &sp = spelldata[s];
      if (list.section[i] != section) {
        section = list.section[i];
        // Restarts the stripes under each heading, so its first row is plain and its second
        // striped.
        row = 0;
        boxvspace(4);
        boxstripe(0, SC_CHOICEWIDTH);
        if (section < 0) boxtext(0, "Item spells");
        else boxtext(0, "%s", section < CHOICESECTIONS - 1 ? schoolnames[section] : "Other");
      }
      if (row % 2) boxstripe(2, SC_CHOICEWIDTH);
      setnewline(0);
      if (section >= 0) sc_pathicons(s);
      boxhgap(6);
      const int32_t action = section < 0 ? SC_ITEMSPELL + s : SC_SPELL + s;
      const float a = list.dimmed[i] ? 0.4f : 1.0f;
      boxtextc(action, a, a, a, 1, "%s", sp.name);
      if (sp.path[0] >= 0) {
        // One gem per full 100 of fatigue cost: 250 shows as 2 gems, 50 as none.
        const int32_t gems = sp.fatiguecost / 100;
        boxhelp("%s, %d %s", sp.name, gems, gemword(sp.path[0], gems));
      }
      setnewline(1);
    }
    boxvspace(6);
    boxmarker(IT_CENTRE);
    boxtext(SC_CHOICEEXIT, "Exit");
    addshortcut(SC_CHOICEEXIT, 27);
    sc_filterkeys();
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == SC_CHOICEEXIT) return -1;
    if (a == SC_KEYHELP) {
      keyhelp(1);
    } else if (a >= SF_FIRSTPATH && a <= SF_ALL) {
      // The list depends on the filter and has to be rebuilt with it.
      spellfilteraction(f, a);
      sc_listchoice(cnr, owner, ritual, f, &list);
    } else if (a >= SC_ITEMSPELL) {
      // Tested before SC_SPELL because every item action also lies above that offset. Item spells
      // are returned without the reach test that book rituals must pass below.
      return a - SC_ITEMSPELL;
    } else if (a <= -SC_ITEMSPELL) {
      spellinfo(-a - SC_ITEMSPELL, -1);
    } else if (a >= SC_SPELL) {
      const int32_t s = a - SC_SPELL;
      if (!ritual || ritualwithinreach(cnr, s)) return s;
      msgbox("The ritual is too\ncomplex for this mage");
    } else if (a <= -SC_SPELL) {
      spellinfo(-a - SC_SPELL, -1);
    }
  }
}

// Returns the slot in ench, not a spell number, or -1 on cancel. Listed are slots in use with elnr
// -1 and a spell number inside the table, so the name lookup stays in bounds.
int32_t chooseglobench(const char *title) {
  for (;;) {
    cleargui();
    setboxminw(250);
    boxtitle("%s", title);
    boxmarker(IT_CENTRE);
    for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
      if (ench[e].kind != 0 && ench[e].elnr == -1 && ench[e].spell >= 0 && ench[e].spell < static_cast<int32_t>(SPELLROWS))
        boxtext(SC_ENCH + e, "%s", spelldata[ench[e].spell].name);
    boxvspace(6);
    boxtext(SC_CANCEL, "Cancel");
    addshortcut(SC_CANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == SC_CANCEL) return -1;
    if (a >= SC_ENCH && a < SC_ENCH + static_cast<int32_t>(MAXENCH)) return a - SC_ENCH;
    if (a <= -SC_ENCH && a > -SC_ENCH - static_cast<int32_t>(MAXENCH)) showspell(ench[-a - SC_ENCH].spell);
  }
}

// Returns the gems put into the spell: 0 for a holy spell, -1 when there are too few or the player
// cancels.
int32_t choosevis(int32_t cnr, int32_t spell, int32_t fromcom) {
  quitif(cnr < 0 || cnr > MAXCOMS - 1, "choosevis: bad cnr");
  const int32_t owner = sc_comowner(cnr, "choosevis: bad unr");
  visbounds v;
  const int32_t kind = visdialog(cnr, spell, fromcom, &v);
  if (kind == VIS_HOLY) return 0;
  if (kind == VIS_SHORT) {
    msgbox("You do not have enough\n magic gems to\n cast this spell");
    return -1;
  }
  // The one place where gems leave the treasury, so leaving the dialog costs nothing. With fromcom
  // set nothing is deducted here and the caller has to account for the amount.
  auto take = [&](int32_t amount) {
    if (!fromcom && owner >= 0 && owner < MAXKINGDOMS)
      kingdom[owner].gems[v.path] = static_cast<int16_t>(kingdom[owner].gems[v.path] - amount);
    return amount;
  };
  // With no amount left to choose, the cost is taken without a dialog.
  if (kind == VIS_EXACT) return take(v.cost);
  int32_t amount = v.cost;
  for (;;) {
    cleargui();
    setboxminw(300);
    boxtitle("Boost Spell");
    boxmarker(IT_CENTRE);
    if (v.explain[0]) boxtextw(0, 300, v.explain);
    boxvspace(4);
    // With 12 gems available and 5 in the spell, the box says that 7 are left.
    const int32_t left = v.available - amount;
    boxtext(0, "There are %d %s left", left, gemword(v.path, left));
    if (amount == 1) boxtext(0, "%d is put into the spell", amount);
    else boxtext(0, "%d are put into the spell", amount);
    setnewline(0);
    boxtext(SC_MINUS, "-");
    boxhgap(20);
    boxtext(SC_PLUS, "+");
    setnewline(1);
    boxvspace(6);
    setnewline(0);
    boxtext(SC_OK, "Ok");
    boxhgap(30);
    boxtext(ACTION_EXIT, "Cancel");
    setnewline(1);
    // With Shift held the letters come as capitals.
    for (int32_t key : {'-', 'd', 'D'}) addshortcut(SC_MINUS, key);
    for (int32_t key : {'+', 'u', 'U'}) addshortcut(SC_PLUS, key);
    // The arrow keys are bound only when their key codes are set.
    if (k_down > 0) addshortcut(SC_MINUS, k_down);
    if (k_up > 0) addshortcut(SC_PLUS, k_up);
    addshortcut(SC_OK, 13);
    addshortcut(ACTION_EXIT, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    // Holding Shift makes a step 10 gems instead of 1; visstep is given the bounds and returns the
    // new amount.
    const int32_t step = sc_shiftheld() ? 10 : 1;
    if (a == SC_MINUS) amount = visstep(v, amount, -step);
    else if (a == SC_PLUS) amount = visstep(v, amount, step);
    else if (a == SC_OK) return take(amount);
    else if (a == ACTION_EXIT) return -1;
  }
}

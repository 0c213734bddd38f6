// The pretender design flow: the design screen, the choice of a physical
// form, the saved gods loaded into a game, and the naming and saving of a god.
#include "frontend/screens/design.h"

#include <sys/stat.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <vector>

#include "ai/pretender.h"
#include "battle/damage.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "frontend/pretender.h"
#include "frontend/screens/frontmenus.h"
#include "frontend/screens/nationscreens.h"
#include "game/dialogs.h"
#include "game/files_pretender.h"
#include "game/passwords.h"
#include "game/records_com.h"
#include "game/commanders.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_costs.h"
#include "game/rules_predicates.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "game/units.h"
#include "gamedata/descriptions.h"
#include "info/screens/unitpic.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/vocabulary.h"
#include "gfx/frame.h"
#include "gfx/sprites.h"
#include "gfx/gfxstart.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/unitbox.h"
#include "mods/modexec.h"

namespace {

constexpr int32_t DESIGNPATHS = 8;
// The misc sheet's path icons (fire first), orvane strength icon and scale
// icons (seven values a scale, the middle one 0).
enum { MISCSHEET = 27, PATHICONS = 98, ORVANEICON = 122, SCALEICONS = 33 };
// The budgets are 450 for a disciple and 500 otherwise. TYPEDPW limits the length of a typed
// password, so buffers for it or its stars need one byte more.
enum { STARTDP = 500, DISCIPLEDP = 450, MAXORV = 10, TYPEDPW = 20, KEPTSTARS = 8 };
// The numbers drawframe gives back for a click. The negated number is the opposite or second
// action on the same item: DA_ORV raises the strength and -DA_ORV lowers it. DA_SCALE, DA_STATE
// and DA_PATH are bases to which an index is added, so 203 means path 3, and the gaps between the
// bases must stay wide enough for those indices.
enum {
  DA_ORV = 1,
  DA_OK = 5,
  DA_PASSWORD = 7,
  DA_FORM = 9,
  DA_LOAD = 10,
  DA_CANCEL = 12,
  DA_UNLOCK = 13,
  DA_SUMMARY = 14,
  DA_SCALE = 20,
  DA_STATE = 100,
  DA_PATH = 200,
};


// Both the points shown and the checks before a god is accepted start from this figure, so they
// can't disagree.
int32_t budget(int32_t mode) { return mode == DM_DISCIPLE ? DISCIPLEDP : STARTDP; }

// What the screen edits besides the kingdom and the god's commander.
struct designrec {
  // k is the kingdom being edited and c its god's commander, -1 while there is none. pathcost is
  // passed to cgu by address and shown as the price of a new path.
  int32_t k, mode, c = -1, pathcost = 10;
  // The paths the chassis came with. The player can lower a path back to this level but not under
  // it.
  int32_t lowpath[DESIGNPATHS] = {};
  int32_t loworv = 1;
  int32_t typedlen = 0;  // stars for a password typed here; a kept one shows KEPTSTARS
  bool locked = false;
  float top = -1;  // where the box's top stays once shown
};

// Makes chassis m the god of the kingdom; the lower bounds follow it.
void makegod(designrec &s, int32_t m, bool first) {
  // The kingdom and s.c are set only after both the commander and its unit have proved valid; a
  // negative index ends in quit before either is used.
  const int32_t c = cgu(s.k, m, &s.pathcost);
  if (c < 0) return quit("dp1");
  const int32_t u = com[c].unr;
  if (u < 0) return quit(first ? "dp2" : "cgu, bad u");
  const int32_t before = unit[u].mnr;
  shapechange(u);
  if (!first) dbgprintf("shapechange %d -> %d\n", before, unit[u].mnr);
  s.c = c;
  // The kingdom keeps its own copy of the god's paths beside the commander's. designpretender
  // changes the two together at each step, and they must stay equal.
  kingdom[s.k].god = static_cast<int16_t>(c);
  for (int32_t p = 0; p < DESIGNPATHS; p++) {
    s.lowpath[p] = com[c].paths[p];
    kingdom[s.k].godpaths[p] = com[c].paths[p];
  }
  // The strength the chassis starts with is the floor for lowering it later.
  s.loworv = com[c].orvanestr;
}

// The unit goes first because its number is read from the commander's record. Setting c to -1
// makes a second call do nothing.
void dropgod(designrec &s) {
  if (s.c < 0) return;
  clearunit(com[s.c].unr);
  clearcom(s.c);
  s.c = -1;
}

// The key is passed as an argument and not as the format, so a percent sign in it would do no
// harm.
const char *descr(const char *key) { return descrdata[finddescr("%s", key)]; }

// Builds the box anew from the current records for each frame and tags what can be clicked with a
// DA_ action. It changes nothing about the god: designpretender does that from the action
// drawframe returns.
void drawdesign(designrec &s, int32_t tosaved, const char *password) {
  const int32_t k = s.k, c = s.c;
  // May go below zero while the player is trying things out; Ok is where a negative rest is
  // refused.
  const int32_t left = budget(s.mode) - gdp(k, s.mode);
  cleargui();
  boxtextwidth = 350;
  boxmarker(IT_LEFT);
  if (kingdom[k].teamleader == k)
    boxtitle("The God of %s", nationdata[k].name);
  else
    boxtitle("The Ruler of %s", nationdata[k].name);
  if (s.locked) {
    boxtext(0, "You must enter the password to view or edit this pretender");
    boxtext(DA_UNLOCK, "Enter Password");
  } else {
    boxtext(0, "Design points: %d", left);
    char stars[TYPEDPW + 1] = {};
    // A password typed here shows its real length. One that is only known as a hash has no length
    // to show, so it gets eight stars. The buffer starts as zeros and holds one byte more than the
    // longest typed password, which ends the text.
    const int32_t n = s.typedlen ? s.typedlen : (password[0] ? KEPTSTARS : 0);
    memset(stars, '*', static_cast<size_t>(n));
    boxtext(DA_PASSWORD, "Password: %s", stars);
    boxhelp("Set this if you intend to participate in a multiplayer game with this Pretender God.");
    boxnewline = 0;
    boxtext(DA_FORM, "Select Physical Form");
    boxhelp("Select another physical form. This will reset all magic skills you have selected.");
    const int32_t m = unit[com[c].unr].mnr;
    boxtab(275);
    boxnewline = 1;
    boxunitpic(DA_FORM, m, 4, 2 * fontsize);
    boxhelp("%s", mondata[m].name);
    // Of one width whatever the texts say, and reaching past the form's
    // picture, which stands at the tab.
    setboxminw(std::max(350.0f, 275 + 2 * fontsize + 2));
    boxtextwidth = boxminw;
    beginsubbox(0);
    boxtext(0, "Magic");
    // The icons and, in the next loop, the levels use the same tabs, so each number stands under
    // its icon: path 0 at 25, path 7 at 25 + 210 = 235. boxnewline is set only for the last path,
    // which keeps the eight on one line.
    for (int32_t p = 0; p < DESIGNPATHS; p++) {
      boxtab(static_cast<float>(25 + 30 * p));
      boxnewline = p == DESIGNPATHS - 1;
      boxspritesize(DA_PATH + p, MISCSHEET, PATHICONS + p, 4, 21);
      boxhelp("%s", pathnames[p]);
    }
    for (int32_t p = 0; p < DESIGNPATHS; p++) {
      boxtab(static_cast<float>(25 + 30 * p));
      boxnewline = p == DESIGNPATHS - 1;
      // Carries the same action as the icon above it, so a click on either changes the path.
      boxtext(DA_PATH + p, "%d", com[c].paths[p]);
      boxhelp("%s", pathnames[p]);
    }
    boxtext(0, "New paths cost %d points", s.pathcost);
    endsubbox();
    // A disciple has no bless effects, scales or imprisonment of its own to choose, so these parts
    // are left out.
    if (s.mode != DM_DISCIPLE) {
      char text[400] = {};
      blesseffects(k, text, sizeof text);
      boxtext(0, "Bless effects: %s", text);
      boxhelp("The prophet and all blessed holy troops will receive this bonus");
      beginsubbox(0);
      boxtext(0, "Orvane");
      boxhelp("Choose how your Pretender God's orvane will affect the lands and how strongly it spreads.");
      // Row 0 draws the icons and row 1 the numbers, at the same tabs and with the same actions.
      for (int32_t row = 0; row < 2; row++) {
        boxnewline = 0;
        if (row == 0)
          boxspritesize(DA_ORV, MISCSHEET, ORVANEICON, 4, 21);
        else
          boxtext(DA_ORV, "%d", com[c].orvanestr);
        boxhelp("%s", descr("Orvane Strength"));
        for (int32_t i = 0; i < 6; i++) {
          // From -3 to 3. The icon is the scale's middle one plus v: scale 1 at -2 uses 33 + 7 - 2
          // = 38. The number below drops the sign, since the icon already tells the side.
          const int32_t v = orvanes[k].godscales[i];
          boxtab(static_cast<float>(60 + 30 * i));
          boxnewline = i == 5;
          // The icon of the scale at its value shows which side it is on.
          if (row == 0)
            boxspritesize(DA_SCALE + i, MISCSHEET, SCALEICONS + 7 * i + v, 4, 21);
          else
            boxtext(DA_SCALE + i, "%d", v <= 0 ? -v : v);
          boxhelp("%s", descrdata[finddescr("brief %s", scalenames[i])]);
        }
      }
      char effects[400] = {};
      if (orvaneeffects(k, effects, sizeof effects) > 0) {
        boxtext(0, "Orvane effects: %s", effects);
        boxhelp("Provinces influenced by the God's orvane will eventually get these effects.");
      } else {
        // A blank line takes the place of the missing text, so the part keeps a line there when
        // the god has no orvane effects.
        boxtext(0, " ");
      }
      endsubbox();
      beginsubbox(0);
      boxtext(0, "Imprisonment");
      // The three buttons are DA_STATE plus 0, 1 and 2, and designpretender stores that offset as
      // godstate. The GOD_ values must therefore keep this order, starting from 0.
      const uint32_t st = orvanes[k].godstate;
      boxradio(DA_STATE, st == GOD_AWAKE, 0, "Awake (0 points)");
      boxhelp("An awake Pretender God will start in your home province on the first turn.");
      boxradio(DA_STATE + 1, st == GOD_DORMANT, 0, "Dormant (gain 150 points)");
      boxhelp("A dormant Pretender God will awake in a years time, give or take a few months.");
      boxradio(DA_STATE + 2, st == GOD_IMPRISONED, 0, "Imprisoned (gain 250 points)");
      boxhelp("An imprisoned Pretender God will break free in three years time, give or take half a year.");
      endsubbox();
    }
    boxtext(DA_SUMMARY, "View Nation Description");
    // Loading copies a saved god into a game's directory, so it is not offered when the design
    // itself goes among the saved gods.
    if (!tosaved) boxtext(DA_LOAD, "Load Pretender God");
  }
  boxtext(DA_OK, "Ok");
  addshortcut(DA_OK, 13);
  // Cancel and its Esc key exist only when designing for the saved gods; for a game the screen is
  // left by Ok or by loading.
  if (tosaved) {
    boxtext(DA_CANCEL, "Cancel");
    addshortcut(DA_CANCEL, 27);
  }
  showboxsteady(&s.top);
}

}  // namespace

// Looks at no more than the first 1000 characters. An empty text is blank, " \t" is blank and " a"
// is not.
int32_t isblanktext(const char *text) {
  for (int32_t i = 0; i < 1000 && text[i]; i++)
    if (!strchr(" \t\n\r", text[i])) return 0;
  return 1;
}

// Returns the chosen row of mondata, or -1 for Cancel when cancel is set. The sorted list is built
// once, and each pass of the loop lays it out again to fit the current screen width.
int32_t selectphysicalform(int32_t k, int32_t cancel, int32_t mode) {
  enum { CANCELACTION = 9, FORM = 1000 };
  dbgprintf("Design God2\n");
  // The allowed chassis in their listing order: rank down, class up, size
  // down, then table order. Made once, since nothing in this screen changes it.
  struct form {
    int32_t key, m;
  };
  std::vector<form> forms;
  // A row whose spr is -1 ends the table before MONROWS.
  for (int32_t m = 0; m < MONROWS && mondata[m].spr != -1; m++) {
    int32_t rank = getmonfx(m, MA_STARTORV);
    // Held within 1 to 4, so that 4 - rank in the key below stays between 0 and 3.
    rank = rank < 1 ? 1 : rank > 4 ? 4 : rank;
    const int32_t cls = getmonfx(m, MA_GODCLASS), size = mondata[m].size;
    // A chassis with a class or size outside the range the key is made for is left out, as is one
    // that godallowed refuses.
    if (cls < 0 || cls > 10 || size < 1 || size > 6 || !godallowed(k, m, mode)) continue;
    // Small keys come first: rank 3, class 2 and size 4 give 100 + 20 + 2 = 122, and the same
    // chassis at rank 4 gives 22.
    forms.push_back({(4 - rank) * 100 + cls * 10 + (6 - size), m});
  }
  // Stable, so chassis with equal keys keep their order in the table.
  std::stable_sort(forms.begin(), forms.end(), [](const form &a, const form &b) { return a.key < b.key; });
  for (;;) {
    cleargui();
    boxtitle("Select Physical Form");
    // Eight forms a row at 110 units apiece where the screen is that wide,
    // fewer where it is not, so that no form lies outside the box.
    const int32_t fit = (vscrw - 80) / 110, cols = fit > 8 ? 8 : fit < 1 ? 1 : fit;
    int32_t shown = 0;
    boxmarker(IT_LEFT);  // a grid from the left edge: the tabs place all but a row's first form
    for (const form &f : forms) {
      const int32_t m = f.m;
      if (shown % cols) boxtab(static_cast<float>(110 * (shown % cols)));
      boxnewline = shown % cols == cols - 1;
      boxunitpic(FORM + m, m, 4, 100);
      boxhelp("%s - %d points, (right click) info", mondata[m].name, getgcost(m, 1));
      shown++;
    }
    boxnewline = 1;
    // A full last row has already ended its line through boxnewline; only a part-filled one has to
    // be closed here.
    if (shown % cols) boxhgap(0);
    // A row's width is its last form's alone: the box is told the whole row's.
    float widest = 0;
    for (const form &f : forms)
      widest = std::max(widest, static_cast<float>(spritewidth(UNITSHEET, mondata[f.m].spr)) / 100 * fontsize);
    // The last column starts at 110 times one less than the columns in use: six columns and a
    // widest picture of 90 need 550 + 90 + 2 = 642.
    if (shown > 0) setboxminw(110 * static_cast<float>(std::min(shown, cols) - 1) + widest + 2);
    boxmarker(IT_CENTRE);
    if (cancel) {
      boxtext(CANCELACTION, "Cancel");
      addshortcut(CANCELACTION, 27);
    }
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == CANCELACTION && cancel) return -1;
    // Form actions are FORM plus the row of mondata. FORM lies above CANCELACTION, so the two
    // can't be confused.
    if (a >= FORM) return a - FORM;
    if (a <= -FORM) {
      // The info box needs a real unit, so a commander of this chassis is made for the time it is
      // shown and its unit killed afterwards. Action -1042 asks for chassis 42. When no commander
      // can be made, the click does nothing.
      const int32_t c = newcom(-a - FORM, k);
      if (c >= 0) {
        const int32_t u = com[c].unr;
        ustatbox(u, 0, 0, 0);
        killunit(u);
      }
    }
  }
}

// Lets the player pick one of the nation's saved gods and copies its numbered file over the
// nation's .2h file in the game directory. Choosing none and a failed copy both give 0, and then
// password is left as it was.
int32_t loadpretender(int32_t k, int32_t, const char *gname, char *password, int32_t mode) {
  char godname[50] = {};
  const int32_t i = browsepretenders("Load Pretender God", k, mode, godname, 1);
  if (i < 0) return 0;
  char src[PATHSIZE * 2], dir[PATHSIZE * 2], dst[PATHSIZE * 3];
  snprintf(src, sizeof src, "%s/newlords/%s_%d.2h", savepath, nationdata[k].stem, i);
  snprintf(dir, sizeof dir, "%s/%s", savepath, gname);
  snprintf(dst, sizeof dst, "%s/%s.2h", dir, nationdata[k].stem);
  // The result is not looked at, since the directory may well exist already; if it can't be used,
  // the copy fails and is reported.
  mkdir(dir, 0755);
  if (copyfile(src, dst) < 0) {
    msgbox("Load failed");
    return 0;
  }
  if (password) password[0] = 0;
  return 1;
}

// Starts from a random chassis and then loops: draw, take one action, apply it to the commander,
// kingdom and orvane records. Those global records are the design, so each frame shows the latest
// change. With result 1 the god lives on in them for the caller to save and clear; with 0 from
// Cancel, or 2, its unit and commander have been dropped.
int32_t designpretender(int32_t k, int32_t, int32_t tosaved, char *password, const char *gname, int32_t *out,
                        int32_t mode) {
  *out = -1;
  password[0] = 0;
  if (k < 0) return 0;
  designrec s;
  s.k = k;
  s.mode = mode;
  dbgprintf("designpretender pl %d, mode %d, startdp %d\n", k, mode, budget(mode));
  // A god must exist before the first drawdesign, which indexes the commander and unit tables
  // through s.c.
  makegod(s, randomgodtype(k, mode), true);
  // The whole record is reset first, or the nation's starting heat would be lost again.
  orvanes[k] = orvanesrec{};
  orvanes[k].godscales[SC_COLD] = static_cast<int8_t>(natheat(k));
  fsds(k);
  for (;;) {
    drawdesign(s, tosaved, password);
    const int32_t a = drawframe(1, BG_KEEP);
    // Taken anew on each pass, because choosing another form puts a different commander in s.c.
    comrec &g = com[s.c];
    int8_t *sc = orvanes[k].godscales;
    // Strength moves between the chassis's own value and 10.
    if (a == DA_ORV && g.orvanestr < MAXORV) g.orvanestr++;
    if (a == -DA_ORV && g.orvanestr > s.loworv) g.orvanestr--;
    // A plain action lowers the scale and a negated one raises it, within -3 to 3. From 0, action
    // 22 takes scale 2 to -1 and action -22 brings it back.
    if (a >= DA_SCALE && a < DA_SCALE + 6 && sc[a - DA_SCALE] > -3) sc[a - DA_SCALE]--;
    if (a <= -DA_SCALE && a > -DA_SCALE - 6 && sc[-a - DA_SCALE] < 3) sc[-a - DA_SCALE]++;
    if (a >= DA_STATE && a <= DA_STATE + 2) orvanes[k].godstate = static_cast<uint32_t>(a - DA_STATE);
    // Up to level 10, and down no further than the chassis's own level. Action 203 raises path 3,
    // and -203 lowers it again.
    if (a >= DA_PATH && a < DA_PATH + DESIGNPATHS && g.paths[a - DA_PATH] < 10) {
      g.paths[a - DA_PATH]++;
      kingdom[k].godpaths[a - DA_PATH] = g.paths[a - DA_PATH];
    }
    if (a <= -DA_PATH && a > -DA_PATH - DESIGNPATHS && g.paths[-a - DA_PATH] > s.lowpath[-a - DA_PATH]) {
      g.paths[-a - DA_PATH]--;
      kingdom[k].godpaths[-a - DA_PATH] = g.paths[-a - DA_PATH];
    }
    if (a == DA_FORM) {
      // -1 means the player cancelled, and the present god stays. Otherwise the old god is dropped
      // before the new one is made, as makegod overwrites s.c and the old number would be lost.
      const int32_t m = selectphysicalform(k, 1, mode);
      if (m >= 0) {
        dropgod(s);
        makegod(s, m, false);
      }
    }
    if (a == -DA_FORM) mnrstatbox(unit[g.unr].mnr, 0);
    if (a == DA_PASSWORD) {
      // The typed text lives only here: what is kept is its salted hash.
      char typed[TYPEDPW + 1] = {};
      // Cancelling the box leaves the earlier password and its stars as they were.
      if (maskedinputbox("Enter password", typed, sizeof typed, 1)) {
        s.typedlen = static_cast<int32_t>(strlen(typed));
        hashpassword(typed, password, PASSWORDLEN);
      }
      memset(typed, 0, sizeof typed);
    }
    if (a == DA_UNLOCK) {
      char typed[TYPEDPW + 1] = {};
      if (maskedinputbox("Enter password", typed, sizeof typed, 1) && checkpassword(typed, password))
        s.locked = false;
      memset(typed, 0, sizeof typed);
    }
    if (a == DA_SUMMARY) nationsummary(k, 0, 0);
    if (a == DA_LOAD && !tosaved) {
      // Put back whether the loading works or not, so that changes made to the kingdom record in
      // the meantime don't remain.
      const kingdomrec kept = kingdom[k];
      char loaded[PASSWORDLEN] = {};
      if (loadpretender(k, 0, gname, loaded, mode)) {
        mystrcpy(password, loaded, PASSWORDLEN);
        if (password[0]) s.locked = true;
        dropgod(s);
        kingdom[k] = kept;
        return 2;
      }
      kingdom[k] = kept;
    }
    if (a == DA_CANCEL && tosaved) {
      dropgod(s);
      return 0;
    }
    if (a == DA_OK) {
      // Using up the budget exactly is fine. Costs of 510 against 500 leave -10: the message is
      // shown and the design goes on unchanged.
      if (budget(mode) - gdp(k, mode) < 0) {
        msgbox("You cannot have a negative amount of points left");
        continue;
      }
      *out = com[s.c].unr;
      return 1;
    }
  }
}

// Runs the whole flow: choose a nation unless n names one, design the god or draw a random one,
// name it, save it with snl and clear the working unit and commander. A god loaded in the design
// screen returns 1 early, because its file is already in the game directory and there is nothing
// to name or save.
int32_t dg(int32_t n, int32_t era, int32_t tosaved, const char *gname, int32_t mode) {
  char password[PASSWORDLEN] = {};
  updatemods();
  bool random = false;
  if (n >= 0) {
    // An answer of 2 from the summary asks for a random god, which skips the design screen and the
    // naming.
    random = nationsummary(n, 0, 0) == 2;
  } else {
    for (;;) {
      n = choosenation(era, 0, 0, -1, 0, 0);
      if (n == -1) return 0;
      if (n < 0 || n >= NATIONROWS) return 0;
      // An answer of 0 goes back to the choice of nation.
      if (nationsummary(n, 0, 1) != 0) break;
    }
  }
  kingdom[0].designnation = static_cast<int16_t>(n);
  if (n >= NATIONROWS) quit("dg: bad r");
  int32_t c = -1;
  for (;;) {
    if (random) {
      c = randgod(n, 0, mode);
    } else {
      int32_t u = -1;
      const int32_t r = designpretender(n, era, tosaved, password, gname, &u, mode);
      if (r == 0) return 0;
      if (r == 2) return 1;
      c = unit[u].cnr;
    }
    kingdom[n].god = static_cast<int16_t>(c);
    // designpretender has checked this already for a designed god; here the random one is held to
    // the same budget.
    if (budget(mode) - gdp(n, mode) < 0) quit("Too few design pints");
    if (random) break;
    char name[COMNAMELEN] = {};
    char previous[COMNAMELEN];
    mystrcpy(previous, com[c].name, sizeof previous);
    // 36 bytes hold the 35 characters the input box accepts and the closing zero.
    mystrcpy(name, com[c].name, 36);
    // Cancelling the name clears this god and starts the design over, from a new random chassis.
    if (!inputbox("Enter the name of your God", name, 35, 1, 0)) {
      clearunit(com[c].unr);
      clearcom(c);
      continue;
    }
    // Percent signs become blanks, so the name can't act as a format wherever it is printed.
    for (char *p = name; *p; p++)
      if (*p == '%') *p = ' ';
    // A name of nothing but blanks is not taken; the god keeps the one it had.
    mystrcpy(com[c].name, isblanktext(name) ? previous : name, COMNAMELEN);
    break;
  }
  // Row 0 gets the finished scales and states before snl is called.
  memcpy(orvanes[0].godscales, orvanes[n].godscales, sizeof orvanes[0].godscales);
  orvanes[0].godstate = orvanes[n].godstate;
  orvanes[0].godstate2 = orvanes[n].godstate2;
  orvanes[0].title[0] = 0;
  if (!random) msgbox("All praise %s", com[c].name);
  char dir[PATHSIZE * 2];
  if (tosaved) {
    snprintf(dir, sizeof dir, "%s/newlords", savepath);
    mkdir(dir, 0755);
  }
  // Saved gods share the directory newlords, while a god for a game goes into that game's own. The
  // commander is cleared only after this call, which still needs it.
  snl(tosaved ? "newlords" : gname, n, 0, c, password, mode);
  memset(password, 0, sizeof password);
  clearunit(com[c].unr);
  clearcom(c);
  return 1;
}

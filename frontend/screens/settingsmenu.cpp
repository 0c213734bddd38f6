/*
 * The in-game settings menu with its smaller boxes for game settings, active mods, computer
 * control and starting the turn over. settingsmenu redraws its box in a loop and carries out the
 * chosen action. Actions that leave the turn report it through the shared quitflag, which the loop
 * tests after each one; the others come back to the menu. Where orders are to be kept, they are
 * saved before the game is cleared from memory.
 */
#include "frontend/screens/settingsmenu.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "frontend/screens/frontmenus.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/reset.h"
#include "gamedata/vocabulary.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/msglist.h"
#include "net/netclient.h"
#include "turn/playturn.h"

namespace {

// Some numbers repeat because they belong to different boxes: 2 is SM_COMPUTER in the menu but
// SM_CANCEL in the question it opens.
enum {
  SM_COMPUTER = 2,
  SM_SETTINGS = 3,
  SM_QUIT = 4,
  SM_SAVEQUIT = 5,
  SM_UNFINISHED = 6,
  SM_REDO = 7,
  SM_PREFS = 10,
  SM_MODS = 20,
  SM_EXIT = 999,
  SM_GOAHEAD = 1,
  SM_CANCEL = 2,
  SM_OK = 9,
};

// An index outside the list gives an empty text instead of reading past the array.
const char *listname(const char *const *names, int32_t n, int32_t i) { return i >= 0 && i < n ? names[i] : ""; }

// Changes the kingdom record in memory only; nothing is written here, so the change reaches a file
// only if the turn is saved afterwards. Back in the menu the entry is replaced by the line naming
// the computer level.
void becomecomputer(kingdomrec &k) {
  for (;;) {
    cleargui();
    boxtitle("Become computer controlled");
    boxtext(0, "This operation is irreversible!");
    boxtext(0, "Are you sure?");
    boxtext(SM_GOAHEAD, "Go ahead");
    boxtext(SM_CANCEL, "Cancel");
    addshortcut(SM_CANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == SM_CANCEL) return;
    if (a == SM_GOAHEAD) {
      k.controller = CTRL_AI;
      k.ailevel = 2;
      return;
    }
  }
}

}  // namespace

void gamesettingsbox() {
  const gameinforec &g = gameinfo;
  // Each text is a format with one number, filled from victoryvalue: with VIC_PROVINCES and 30 the
  // box says "Provinces required 30". A victory kind missing from this table shows no line at all.
  struct {
    uint16_t kind;
    const char *text;
  } const victories[] = {{VIC_POINTS, "Victory points required %d"},
                         {VIC_CUMPOINTS, "Cumulative victory points required %d"},
                         {VIC_ORVANE, "Orvane points required %d"},
                         {VIC_PROVINCES, "Provinces required %d"},
                         {VIC_RESEARCH, "Research points required %d"}};
  for (;;) {
    cleargui();
    boxtitle("Game Settings");
    boxtext(0, "Independent strength %d", g.indepstr);
    boxtext(0, "Magic site frequency %d", g.magicsites);
    boxtext(0, "Money multiple %d", g.richness);
    boxtext(0, "Resource multiple %d", g.resources);
    boxtext(0, "Supply multiple %d", g.supplies);
    if (g.eventrarity == 2) boxtext(0, "Random events are rare");
    for (auto &v : victories)
      if (g.victory == v.kind) boxtext(0, v.text, g.victoryvalue);
    // Only the fact that a master password is set is shown, never the password.
    if (masterpassword[0]) {
      boxtext(0, "Master password active");
      boxhelp("Your turn can be accessed by the host, with the help of a master password");
    }
    if (g.gflags & GF_NOCHEATDET) {
      boxtext(0, "Cheat prevention is disabled");
      boxhelp("This makes it possible for anyone to cheat. Usually only the host has easy access to methods of "
              "cheating.");
    }
    boxtext(SM_EXIT, "Exit");
    addshortcut(SM_EXIT, 13);
    addshortcut(SM_EXIT, 27);
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == SM_EXIT) return;
  }
}

namespace {

// The turn is started over: its saved orders, if any, go.
void redoturn(int32_t kingdom, const char *gname, int32_t turn, int32_t gamenbr) {
  // A no leaves quitflag untouched, so the player returns to the menu.
  if (!confirmbox("Are you sure you want to reset the turn?")) return;
  int32_t ordersturn;
  // An opened file here means that saved orders exist for this turn. It is closed before the
  // removal, since Windows refuses to remove a file that is still open.
  if (FILE *f = readfileheader(gname, gamenbr, turn, 0, kingdom, &ordersturn, nullptr, nullptr, nullptr, 1)) {
    fclose(f);
    char path[2600];
    gamefilename(path, sizeof path, gname, 0, kingdom, 0);
    if (remove(path) != 0) dbgprintf("redo turn: cannot remove %s\n", path);
    cleargame(1);
  }
  // Set whether or not there were saved orders, so the menu closes and the turn is left in both
  // cases.
  quitflag = 1;
}

}  // namespace

// kn must be a valid index into the kingdom table, as it is used unchecked. After returning, the
// caller has to look at quitflag: still 0 means go on with the turn, 1 follows a redo or an
// unfinished turn, and 2 follows the two plain quits.
void settingsmenu(int32_t kn, const char *gname, int32_t turn, int32_t gamenbr, int32_t reserved, int32_t turnkey) {
  kingdomrec &k = kingdom[kn];
  for (;;) {
    cleargui();
    boxtitle("Settings");
    if (k.controller != CTRL_HUMAN) {
      boxtext(0, "Player is controlled by %s", listname(ailevelnames, 8, k.ailevel));
      boxtext(0, "Type: %s", listname(aitypenames, 4, k.aitype));
    } else {
      boxtext(SM_COMPUTER, "Become computer controlled");
    }
    boxtext(SM_SETTINGS, "View game settings");
    // A network game offers uploading as unfinished in place of saving and quitting.
    if (tcpconnected) {
      boxtext(SM_QUIT, "Quit without saving");
      boxhelp("Exit to main menu. All moves made now will be lost.");
      boxtext(SM_UNFINISHED, "Mark turn as unfinished and exit");
      boxhelp("Turn will be uploaded to server, but marked as not finished. Marking turn as not finished will "
              "prevent 'quick host' from generating a new turn ahead of time.");
    } else {
      boxtext(SM_QUIT, "Quit without saving");
      boxhelp("Exit to main menu. You'll be able to continue on this game later, but you'll lose all moves made "
              "this turn.");
      boxtext(SM_SAVEQUIT, "Save game and quit");
      boxhelp("Save game and exit to main menu. You'll be able to continue on this turn later.");
    }
    boxtext(SM_REDO, "Redo turn from scratch");
    boxhelp("All your actions will be reset and you will have to redo the turn.");
    boxtext(SM_PREFS, "Preferences");
    if (gameinfo.lastmod >= 0) boxtext(SM_MODS, "View active mods");
    boxtext(SM_EXIT, "Exit");
    boxhelp("Return to the game");
    addshortcut(SM_EXIT, 27);
    addshortcut(SM_EXIT, 13);
    showbox(-1, -1);
    switch (drawframe(1, BG_MAPFADE)) {
      case SM_COMPUTER: becomecomputer(k); break;
      case SM_SETTINGS: gamesettingsbox(); break;
      case SM_QUIT:
        // Nothing is saved on this path, so the moves made since the last save are lost.
        cleargame(1);
        quitflag = 2;
        break;
      case SM_SAVEQUIT:
        // Must come before cleargame, so that the orders are written while they are still in
        // memory.
        save2h(kn, gname, turn, gamenbr, reserved, turnkey);
        cleargame(1);
        quitflag = 2;
        break;
      case SM_UNFINISHED:
        // The unfinished mark is set before saving, so that the saved turn carries it.
        k.flags |= 1;
        save2h(kn, gname, turn, gamenbr, reserved, turnkey);
        cleargame(1);
        quitflag = 1;
        break;
      case SM_REDO: redoturn(kn, gname, turn, gamenbr); break;
      case SM_PREFS: prefsmenu(); break;
      case SM_MODS: activemods(); break;
      case SM_EXIT: return;
      default: break;
    }
    // Tested after every action, so a quit raised inside one of the opened screens closes this
    // menu too.
    if (quitflag) return;
  }
}

void activemods() {
  for (;;) {
    cleargui();
    boxtextwidth = 500;
    boxtitle("Active Mods");
    boxtext(0, "These are the mods that were active when the game was created. They are enabled automatically when "
               "you load this game.");
    // lastmod is the index of the last mod, not a count, and is negative when there are none. The
    // second bound keeps the loop inside the arrays whatever lastmod says.
    for (int32_t i = 0; i <= gameinfo.lastmod && i < MAXGAMEMODS; i++) {
      const int32_t major = gameinfo.modmajor[i], minor = gameinfo.modminor[i];
      dbgprintf("%d %s ver %d.%d spec %d crc %d\n", i, gameinfo.modfile[i], major, minor,
                static_cast<int32_t>(gameinfo.modspec[i]), static_cast<int32_t>(gameinfo.modcrc[i]));
      // Minor versions 1 to 9 get a leading zero: major 1 with minor 5 shows as 1.05 and with
      // minor 12 as 1.12, while minor 0 shows as 1.0.
      if (minor >= 1 && minor <= 9) boxtext(0, "%.100s (version %d.0%d)", gameinfo.modfile[i], major, minor);
      else boxtext(0, "%.100s (version %d.%d)", gameinfo.modfile[i], major, minor);
    }
    boxtext(SM_OK, "Ok");
    addshortcut(SM_OK, 27);
    addshortcut(SM_OK, 13);
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == SM_OK) return;
  }
}

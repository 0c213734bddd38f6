/*
 * Lists the nations of a game that people play, plays the turn of one of them and hosts the game.
 * playnationscreen() reads settings and readiness afresh on each pass, so a turn just saved or
 * hosted counts at once; it then picks a nation itself or shows the list. ppt() loads the turn,
 * runs viewland() and saves the orders. registerturnscreens() hands these functions to the turn,
 * loading and client hooks and has to run before those are used.
 */
#include "turn/screens/playnation.h"
#include "host/screens/gameover.h"

#include <cstdio>
#include <cstring>

#include "battleview/screens/battleview.h"
#include "foundation/fatal.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/records_com.h"
#include "game/reset.h"
#include "game/rules_linkrepair.h"
#include "game/rules_links.h"
#include "game/settings.h"
#include "game/files_turn.h"
#include "game/files_header.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gfx/sky.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "host/recruit.h"
#include "host/upkeep.h"
#include "info/msgstore.h"
#include "info/screens/msglist.h"
#include "info/screens/unitbox.h"
#include "mods/modexec.h"
#include "net/netclient.h"
#include "sound/soundstart.h"
#include "turn/infolevel.h"
#include "turn/playturn.h"
#include "turn/screens/ordermenu.h"
#include "turn/selection.h"
#include "turn/transfer.h"
#include "turn/turnload.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/mapview.h"
#include "worldmap/screens/overlay.h"
#include "magic/screens/castritual.h"

// Nation rows start at 100, clear of the two buttons, and act as 100 plus the nation: row 105
// plays nation 5.
enum { LISTEXIT = 1, LISTHOST = 2, NATIONROW = 100 };

void playnationrow(int32_t k, int32_t ready) {
  if (k < 0) return;
  // Keeps picture, check mark and name on one row. It is switched back at the end, and the test
  // for a negative k comes first so that an early return leaves the setting alone.
  setnewline(0);
  boxmarker(IT_LEFT);
  boxsprite50(NATIONROW + k, 8, k + 1, 4);
  if (ready) {
    boxtab(15);
    boxspritescalec(0, 27, 245, 4, 1, 1, 1, 1, 0.75f);
  }
  boxtab(32);
  boxtext(NATIONROW + k, "%s", nationdata[k].name);
  setnewline(1);
}

// Gives 1 to continue, 2 to redo and 3 to cancel; any other code shows the box again.
static int32_t playedchoice() {
  for (;;) {
    cleargui();
    setfontscale(1);
    boxvspace(4);
    boxtext(0, "You have already played this turn");
    boxvspace(4);
    boxtext(1, "Continue where I left");
    addshortcut(1, 13);
    boxtext(2, "Redo turn from start");
    addshortcut(2, 'r');
    boxtext(3, "Cancel");
    addshortcut(3, 27);
    boxvspace(4);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a >= 1 && a <= 3) return a;
  }
}

static int32_t typedpassword(const char *prompt, char *buf, int32_t n) { return maskedinputbox(prompt, buf, n, 0); }

int32_t ppt(int32_t player, const char *gname) {
  // A request left over from an earlier turn would end viewland() after its first frame and skip
  // the save below.
  quitflag = 0;
  nebulacolors(player >= 0 && player < MAXKINGDOMS ? player : 0);
  loadedturn lt;
  const int32_t r = loadturn(player, gname, &lt);
  if (r != LOAD_PLAYED) return r;
  // The textures are made from global_mappic, so this has to come before freemappic().
  if (global_mappic[0]) CreateMapTextures(gname, global_mappic);
  freemappic();
  viewland(kingdom[player].capital, player, lt.replays, gname, lt.turn, lt.gamenbr, 1, lt.reserved, lt.turnkey);
  if (!quitflag) save2h(player, gname, lt.turn, lt.gamenbr, lt.reserved, lt.turnkey);
  return 1;
}

static void clientppt(int32_t nation, const char *gname) { ppt(nation, gname); }

// Hosting with humans still to play asks first.
static int32_t hostanyway() {
  for (;;) {
    cleargui();
    boxtext(0, "Not everyone has played their turns");
    boxtext(0, "Are you sure you want to advance to the next turn?");
    boxvspace(3);
    boxtext(1, "host anyway");
    addshortcut(1, 13);
    boxtext(2, "cancel");
    addshortcut(2, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == 1 || a == 2) return a == 1;
  }
}

// Tries the file without a nation first, then the nations' own files in order, and stops at the
// first that opens. If none does, the settings stay as cleargame() left them.
static void readsettings(const char *gname) {
  int32_t turn = -1;
  FILE *f = readfileheader(gname, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
  if (f) {
    readgameinfo(f);
    fclose(f);
    return;
  }
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (!nationdata[k].stem[0]) continue;
    f = readfileheader(gname, 0, -1, 1, k, &turn, nullptr, nullptr, nullptr, 1);
    if (!f) continue;
    gettrninfo(f);
    fclose(f);
    return;
  }
}

void playnationscreen(const char *gname) {
  guifadein();
  // Reached from the command line the title menu did not start the
  // backdrop's pictures loading: the list starts them before its first frame.
  if (animback) LoadNebula();
  int32_t firstpass = 1;
  // A quitflag of 1 ends the running turn but keeps this list; 2 or more leaves both.
  while (quitflag < 2) {
    dbgprintf("  for real\n");
    cleargame(1);
    readsettings(gname);
    if (ConfirmGameInfoMods() < 0) return;
    EnableGameInfoMods();
    updatemods();
    readiness r;
    readreadiness(gname, &r);
    const int32_t autohost = gameinfo.gamemode == 1;
    cleargui();
    boxtitle("Play a Nation");
    setboxminw(150);
    setboxmaxh(570);
    if (r.turn >= 0) {
      // wardate() is given no turn, so gameturn has to be set before it is called.
      gameturn = r.turn;
      boxtextsmall(0, "%s", wardate());
      boxvspace(5);
    }
    // State 1 still has to play; state 2 has played and gets the check mark, but is left out when
    // the game hosts itself.
    for (int32_t k = 0; k < MAXKINGDOMS; k++)
      if (r.state[k] == 1 || (r.state[k] == 2 && !autohost)) playnationrow(k, r.state[k] == 2);
    boxmarker(IT_CENTRE);
    boxvspace(5);
    if (r.master) {
      boxtext(LISTHOST, "Host");
      addshortcut(LISTHOST, 'h');
    }
    boxtext(LISTEXIT, "Exit");
    addshortcut(LISTEXIT, 27);
    dbgprintf("playturn: autohost %d readypl %d humanpl %d\n", autohost, r.readypl, r.humanpl);

    // No list is needed with a master and one human, or when a self-hosting game has all its
    // turns: 3 of 3 ready is automatic, 1 of 3 shows the list.
    const bool automatic = (r.master && r.humanpl == 1) || (autohost && (r.readypl >= r.humanpl || r.humanpl <= 1));
    int32_t action = 0;
    bool chosen = false;
    if (automatic) {
      // With one human, the first pass opens his nation even if he has played. After the save the
      // next pass finds 1 of 1 ready and hosts, and the pass after that opens the new turn.
      const int32_t k = r.readypl < r.humanpl || firstpass ? r.lastunready : r.lastready;
      if (r.readypl >= r.humanpl && !firstpass) {
        action = LISTHOST;
      } else if (k < 0 && r.lastready < 0) {
        dbgprintf("*** pt: no lastplayer\n");
        action = LISTHOST;
      } else {
        action = NATIONROW + (k >= 0 ? k : r.lastready);
        chosen = true;
      }
    } else {
      showbox(-1, -1);
      action = drawframe(5000, BG_NEBULA);
    }
    firstpass = 0;
    if (action == LISTEXIT) return;
    if (action == LISTHOST) {
      if (!automatic && r.humanpl > r.readypl && !hostanyway()) continue;
      setrand(startgenerator);
      hostgame(gname, r.turn);
      continue;
    }
    if (action >= NATIONROW && action < (int32_t)NATIONROW + MAXKINGDOMS) {
      cleargui();
      drawframe(0, BG_NEBULA);
      const int32_t res = ppt(action - NATIONROW, gname);
      // A nation picked by the program would be picked again at once, so a cancelled or failed
      // load leaves the screen instead of looping.
      if (chosen && res < 0) return;
    }
  }
}

void registerturnscreens() {
  // A hook a test put in place first stays.
  if (!playturn_screen) playturn_screen = playnationscreen;
  if (!turnload_hooks.played) turnload_hooks.played = playedchoice;
  if (!turnload_hooks.password) turnload_hooks.password = typedpassword;
  if (!client_hooks.ppt) client_hooks.ppt = clientppt;
  registerordermenuscreens();
  registerprovviewscreens();
  registerbattleviewscreens();
  registerunitboxscreens();
  registermagicscreens();
  registerhostscreens();
}

#include "turn/playturn.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "game/dialogs.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/hostlock.h"
#include "game/records_gameinfo.h"
#include "game/records_numbers.h"
#include "game/reset.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "host/hostturn.h"
#include "host/newturnfiles.h"
#include "mods/modexec.h"
#include "platform/shell.h"
#include "turn/turnload.h"

int32_t quitflag;
randstate startgenerator = {0, 0, 0};
void (*playturn_screen)(const char *gname);

// The user's command is the feature: it goes to the shell as given.
static void usercommand(const char *command, const char *log) {
  if (!command[0]) return;
  dbgprintf("%s", log);
  if (plat_shell(command) == -1) msgbox("Failed to execute user command");
}

void hostgame(const char *gname, int32_t turn) {
  dbgprintf("Host it\n");
  usercommand(preexec, "Running --preexec command\n");
  hostturn(gname, turn);
  usercommand(postexec, "Running --postexec command\n");
}

static int32_t headerturn(const char *gname, int32_t realm) {
  int32_t turn = -1;
  FILE *f = readfileheader(gname, 0, -1, 1, realm, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return -1;
  fclose(f);
  return turn;
}

int32_t currentturn(const char *gname) {
  // Files of two turns are never read: an interrupted commit is finished first.
  finishstagedturn(gname);
  int32_t turn = headerturn(gname, -1);
  for (int32_t k = 0; turn < 0 && k < MAXKINGDOMS; k++)
    if (nationdata[k].stem[0]) turn = headerturn(gname, k);
  return turn;
}

// The game's settings from the master file, else from the first nation's
// turn file that opens; 0 when neither does.
static int32_t readgamesettings(const char *gname) {
  int32_t turn = -1;
  FILE *f = readfileheader(gname, 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
  if (f) {
    const bool ok = readgameinfo(f);
    fclose(f);
    return ok;
  }
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (!nationdata[k].stem[0]) continue;
    f = readfileheader(gname, 0, -1, 1, k, &turn, nullptr, nullptr, nullptr, 1);
    if (!f) continue;
    const bool ok = gettrninfo(f);
    fclose(f);
    return ok;
  }
  return 0;
}

void playturn(const char *gname) {
  dbgprintf2("playturn: %s\n", gname);
  finishstagedturn(gname);
  quitflag = 0;  // a quit of the last game played is not one of this game
  if (!hostmode && !superhost) {
    // Choosing a nation needs the screen; a text-only run has nothing to show.
    if (!textonly && playturn_screen) playturn_screen(gname);
    else if (!textonly) dbgprintf("playturn: no Play a Nation screen without the window\n");
    return;
  }
  lockgamehost(gname);
  while (quitflag < 2) {
    dbgprintf("  for real\n");
    cleargame(1);
    int32_t turn = currentturn(gname);
    if (readgamesettings(gname)) {
      // Hosting on other tables than the players have would go wrong
      // quietly: a missing mod ends the run before anything is written.
      if (ConfirmGameInfoMods() < 0) requiregamemods();
      EnableGameInfoMods();
      updatemods();
    }
    readiness r;
    readreadiness(gname, &r);
    dbgprintf("playturn: autohost %d readypl %d humanpl %d\n", gameinfo.gamemode == 1, r.readypl, r.humanpl);
    hostgame(gname, turn);
    if (hostmode) quit("");
  }
}

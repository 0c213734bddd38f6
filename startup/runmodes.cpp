#include "startup/runmodes.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battleview/refresh.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "frontend/newgame.h"
#include "frontend/participants.h"
#include "frontend/screens/credits.h"
#include "frontend/savedgames.h"
#include "game/dialogs.h"
#include "game/files_verify.h"
#include "game/gamenames.h"
#include "game/guardwords.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/events.h"
#include "gamedata/nations.h"
#include "mapgen/randommap.h"
#include "mods/modfiles.h"
#include "net/netstart.h"
#include "platform/fs.h"
#include "sound/soundstart.h"
#include "startup/titlemenu.h"
#include "turn/infolevel.h"
#include "turn/playturn.h"

enum {
  NORMALAI = 2,     // "Normal AI"
  DEFAULTERA = 2,   // middle era when --era is not given
  NAMEFIELD = 25,   // the game name question's field
};

void general_init() {
  dbgprintf("-- general_init --\n");
  setguardwords();
  if (quit_hooks.killtmpfiles) quit_hooks.killtmpfiles();
  mkdirs(savepath);
  int32_t made = mkdirs(temppath);
  quitif(made == 0, "Failed to create temp directory properly (already existed)");
  quitif(made < 0, "Failed to create temp directory properly (unknown reason)");
  // Made again as it was first made: private to the user, since it will hold
  // whole game states.
  quitif(chmod(temppath, 0700) != 0, "Failed to create temp directory properly (unknown reason)");
  registerturnrules();
  registerbattleview();
  reset_hooks.newgameplayers = [] { lastparticipant = -1; };
  cleargame(1);
  checkevents();
}

void checkrandtab(const char *message) { quitif(randtab[0] == 0, message); }

// A game is a directory under the save directory: only a safe name may lead there.
static void checkgamename(const char *name) { failif(!validgamename(name), "Bad game name '%s'", name); }

static void verify() {
  char name[GAMENAMELEN];
  if (gamename[0]) {
    checkgamename(gamename);
    mystrcpy(name, gamename, sizeof name);
  } else {
    quitif(!inputbox("Enter Game Name", name, NAMEFIELD, 0, 1) || !name[0], "no game name given");
    checkgamename(name);
  }
  char dir[(int32_t)PATHSIZE + (int32_t)GAMENAMELEN];
  snprintf(dir, sizeof dir, "%s/%s", savepath, name);
  failif(!plat_isdir(dir), "There is no game called %s", name);
  checkgamefiles(name);
  quit("");
}

static void makemap() {
  int32_t show = !textonly;
  CreateRandomMap(makemapname, localmappath, rmmapsize[0], rmmapsize[1], rmmapprov, 0.3f, rmseapart / 100.0f,
                  rmmountpart / 100.0f, show, rmmapaa, rmriverpart, rmhwrap, rmvwrap, rmhills, rmcavepart,
                  rmseasize);
  char path[(int32_t)PATHSIZE + (int32_t)GAMENAMESIZE + 8];
  snprintf(path, sizeof path, "%s/%s.map", localmappath, makemapname);
  writemapfile(path, makemapname, show);
  quit("");
}

void allaiplayers(int32_t era, int32_t almost) {
  // Rows 0..4 are the independents and the special sides, never players;
  // free rows and those past the end are no nation at all.
  for (int32_t k = FIRSTNATION; k < NATIONROWS && nationdata[k].state != NS_END; k++) {
    const nationrow &n = nationdata[k];
    if (n.state == NS_FREE || n.era != era) continue;
    if (almost && strcmp(n.name, "Ziziv") == 0) continue;
    kingdom[k].controller = CTRL_AI;
    kingdom[k].ailevel = NORMALAI;
  }
}

static void allaigame() {
  quitif(!gamename[0], "This combination of switches is not supported\n");
  checkgamename(gamename);
  // Without a window no box can ask before a saved game is replaced.
  failif(textonly && savedgameexists(gamename), "A game called %s already exists", gamename);
  cleargame(1);
  // The mods first, so that a nation a mod adds or moves to the era takes part.
  updatemods();
  int32_t era = ngera > 0 ? ngera : DEFAULTERA;
  gameinfo.era = (uint16_t)era;
  allaiplayers(era, allai == 2);
  cng(gamename, 0, nullptr);
}

void start() {
  dbgprintf("-- start --\n");
  checkrandtab("start: corrupt randtab");
  findmods();
  checkrandtab("start2: corrupt randtab");
  if (verifymode) verify();
  if (makemapname[0]) makemap();

  // The mixer picks the title track from its own generator, and only when
  // music plays, so that no run's generators move for it.
  if (!textonly && sounddev != 0 && musicvol > 0) playsmp(mainmusic(0), musicvol, 128, 0);
  checkrandtab("start3: corrupt randtab");

  // A host with nothing to host would end as if it had hosted.
  quitif((hostmode || superhost) && netmode != 1 && !allai && !gamename[0], "no game name given");
  if (netmode == 1)
    startserver();
  else if (netmode == 2)
    startclient();
  else if (allai)
    allaigame();

  // The title menu and the credits are screens: a text-only run ends here.
  if (gamename[0]) {
    char name[GAMENAMELEN];
    checkgamename(gamename);
    mystrcpy(name, gamename, sizeof name);
    playturn(name);
  } else if (!textonly) {
    titlemenu();
  }
  if (credits && !textonly) creditsroll();
  quit("");
  abort();  // quit returns only when nested too deep
}

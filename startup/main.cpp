#include "startup/main.h"

#include <cstdio>
#include <cstring>

#include "battle/soundqueue.h"
#include "battleview/viewswitches.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/timers.h"
#include "frontend/newgame.h"
#include "frontend/screens/frontscreens.h"
#include "frontend/savedgames.h"
#include "frontend/screens/design.h"
#include "frontend/screens/frontstart.h"
#include "frontend/screens/preferences.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "turn/playturn.h"
#include "gamedata/general.h"
#include "gfx/gfxstart.h"
#include "gui/guistart.h"
#include "info/screens/benchmark.h"
#include "magic/magicinit.h"
#include "net/screens/netscreens.h"
#include "net/netstart.h"
#include "net/pwchecks.h"
#include "platform/fs.h"
#include "platform/signals.h"
#include "sound/soundstart.h"
#include "startup/config.h"
#include "startup/options.h"
#include "startup/runmodes.h"
#include "startup/spritelabels.h"
#include "mods/modexec.h"
#include "turn/ordermenu.h"
#include "worldmap/screens/flags.h"
#include "worldmap/screens/picker.h"

static const char *const CAPTION = "Orvanes 4";

static void lower(int32_t *w, int32_t *h, int32_t maxw, int32_t maxh) {
  if (*w >= maxw) *w = maxw;
  if (*h >= maxh) *h = maxh;
}

void fitfullscreen(int32_t *w, int32_t *h, int32_t depth, int32_t (*ok)(int32_t, int32_t, int32_t)) {
  if (*w == 0) {
    *w = 1024;
    *h = 768;
  }
  if (ok(*w, *h, depth)) return;
  lower(w, h, 800, 600);
  if (ok(*w, *h, depth)) return;
  lower(w, h, 640, 480);
}

static void logbanner() {
  dbgprintf("\n-------------------------\n");
  dbgprintf("----- ORVANES 4 -------\n");
  dbgprintf("-------------------------\n\n");
  dbgprintf("Version %s (%d)", VERSIONTEXT, VERSIONNR);
  dbgprintf("dbglevel %d", dbglevel);
  dbgprintf(" pc_endian");
  dbgprintf("\n");
}

static void logpaths() {
  dbgprintf("datapath='%s'\n", datapath);
  dbgprintf("confpath='%s'\n", confpath);
  dbgprintf("savepath='%s'\n", savepath);
  dbgprintf("modpath='%s'\n", modpath);
  dbgprintf("mappath='%s'\n", mappath);
  dbgprintf("localmappath='%s'\n", localmappath);
  dbgprintf("temppath='%s'\n", temppath);
}

static void openwindow() {
  char icon[PATHSIZE + 20];
  snprintf(icon, sizeof icon, "%s/orv4icon32.bmp", datapath);
  seticon(icon, 1);
  if (windoww <= 0) {
    windoww = 1024;
    windowh = 768;
  }
  fitfullscreen(&fullscrw, &fullscrh, bitplanes, videomodeok);
  int32_t ok = fullscreen ? initvideo(CAPTION, fullscrw, fullscrh, bitplanes, zbuffer, 1, fullscreen)
                          : initvideo(CAPTION, windoww, windowh, bitplanes, zbuffer, 1, 0);
  quitif(!ok, "Failed to init OpenGL");
  sprmodhooks();
  modhooks.makeflags = makeflags;  // the flags follow the nation colours the mods set
  ordermenu_hooks.pickprovince = pickprovince;
  setfullsize(fullscrw, fullscrh);
  setwindowsize(windoww, windowh);
  if (optmaxtexsize > 0) maxtexsize = optmaxtexsize;
  InitGLStuff();
  spritelabels();
  registerfrontscreens();
  registernetscreens();
}

static void startsound() {
  if (sounddev != 0) {
    dbgprintf("-- sound_init --\n");
    char image[PATHSIZE + 20];
    snprintf(image, sizeof image, "%s/orv4icon.png", datapath);
    if (!sound_init(CAPTION, sounddev, datapath, image, "game")) {
      dbgprintf("sound_init failed, sound disabled\n");
      sounddev = 0;
    }
  } else {
    dbgprintf("-- no sound --\n");
  }
  sound_setvol(50);
  quit_hooks.sound_shutdown = sound_shutdown;
  // A shown battle plays its sounds only when there is sound to hear.
  battleplaysmp = nullptr;
  if (sounddev != 0) battleplaysmp = [](int32_t s, int32_t v, int32_t p) { playsmp(s, v, p, 0); };
  setguisounds(-1, 6, 5);
  int32_t v = clickvol < fxvol ? clickvol : fxvol;
  setguisoundvol(v, v, v);
}

// The modes that need no window.
static bool batchmode() {
  return netmode == 1 || netmode == 3 || makemapname[0] || hostmode != 0 || superhost || verifymode;
}

// ORV4_CLOCK stands in for the clock of every seed, so that the same command
// on the same files writes the same files.
static void readclock() {
  const char *v = plat_getenv("ORV4_CLOCK");
  if (!v) return;
  uint32_t seconds = 0;
  if (parseclock(v, &seconds)) {
    fixclock(seconds);
    dbgprintf0("fixed clock %u\n", seconds);
  } else {
    dbgprintf0("*** Warning: ORV4_CLOCK is no number of seconds: '%.40s'\n", v);
  }
}

int32_t progmain(int32_t argc, char **argv) {
  // Held until the command line says what a stop must do: the temporary
  // directory is made before that.
  plat_holdsignals();
  checkrandtab("main: corrupt randtab");
  dbglevel = 0;
  fullscreen = 1;
  dbgreset();
  readclock();
  csrandtime();
  fxsrandtime();
  seedrandomtime();
  quit_hooks.killtmpfiles = killtmpfiles;
  designgod = dg;
  saveprefs = saveconfig;
  setpaths(argc > 0 ? argv[0] : "orv4");
  loadconfig();
  memset(nationai, 0, sizeof nationai);
  memset(nationteam, 0, sizeof nationteam);
  memset(nationrole, 0, sizeof nationrole);
  readargs(argc, argv);
  // A host or a query stopped by SIGINT or SIGTERM lets a commit of the game
  // files finish and removes its temporary directory; set up before the first
  // thread starts, so that none of them takes the signal. The server stops
  // through its own loop, every other run the plain way.
  if (((hostmode || superhost) && netmode != 1) || netmode == 3)
    quitif(plat_stoponsignal(killtmpfiles) != 0, "Cannot set up the signal handling");
  else
    plat_releasesignals();

  if (verifymode || netmode == 3) textonly = 1;
  if (textonly) sounddev = 0;
  // After the whole command line, so that -x wins over --gfxlevel wherever it stands.
  if (fastgrx > 0) {
    optgfxlevel = 5;
    bvdisplay[0] = 0;
    bvdisplay[1] = 1;
    glfiltering = 0;
    animback = 0;
    fadefx = 0;
  }
  checkrandtab("main2: corrupt randtab");

  logbanner();
  inittimeatan();
  logpaths();
  makedirs();
  // A server's password checks get processes of their own, made while this
  // process has no other thread yet.
  if (netmode == 1) pwcheck_start();
  startbgload();
  initsprites(datapath);
  if (!textonly) openwindow();
  startsound();
  guifade = fadefx;
  guifastgrx = fastgrx;
  guiscrollkeys[0] = guiscrollkeys[1] = 1;
  initgeneral();
  if (optgfxlevel >= 0) gfxlevel = optgfxlevel;
  if (gfxlevel == -1) gfxlevel = 10;
  SetGraphicsQuality(gfxlevel);

  quitif(textonly && !batchmode(), "Text only mode can only be used with --tcpserver, --tcpquery, --makemap or --host");
  // The benchmark draws; a text-only run has nothing to draw on.
  if (benchmark && !textonly) {
    grxbenchmark();
    quit("");
  }
  checkrandtab("main3: corrupt randtab");
  initmagic();
  general_init();

  if (netmode == 3) {
    quitif(!ipadr[0], "no --ipadr set");
    quitif(port == 0, "no --port set");
    // Its reason is printed already.
    if (tcpquery() < 0) leaverun(1);
    quit("");
  }
  checkrandtab("main4: corrupt randtab");
  if (!textonly) makenebula();  // text-only runs show no backdrop and keep the generators untouched
  makeflags();
  startgenerator = nowrand();
  start();
  return 0;
}

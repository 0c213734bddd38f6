/*
 * Runs the screens shown before a game is open as frame loops: build the box anew, draw it, then
 * act on the action number drawframe returns. The title menu is the outer loop, and Game Tools and
 * the game chooser are inner loops that return to it. The chosen game travels back through one
 * name buffer, where an empty name means there is nothing to play. The music, the backdrop
 * countdown and the logo fade are advanced by passes of the title loop, so they stand still while
 * another screen runs its own.
 */
#include "startup/titlemenu.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "frontend/newgame.h"
#include "frontend/savedgames.h"
#include "frontend/gamesettings.h"
#include "frontend/screens/credits.h"
#include "frontend/screens/design.h"
#include "frontend/screens/frontmenus.h"
#include "frontend/screens/grxquality.h"
#include "frontend/screens/savedgamescreens.h"
#include "frontend/screens/waitcue.h"
#include "game/gamenames.h"
#include "game/dialogs.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gfx/sky.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/console.h"
#include "info/screens/keyhelp.h"
#include "mapgen/screens/randommapscreen.h"
#include "mods/modfiles.h"
#include "mods/screens/modprefs.h"
#include "net/screens/netmenu.h"
#include "sound/soundstart.h"
#include "turn/playturn.h"
#include "worldmap/mapread.h"
#include "worldmap/screens/mapeditor.h"

namespace {

// The three menus reuse numbers (1 is both PRETENDER and PLAY), which works because each loop
// reads only the result of the box it has just built. Within one menu the numbers must differ.
enum {
  // Title menu.
  NEWGAME = 2, PLAYGAME = 3, NETWORK = 4, GAMETOOLS = 5, QUIT = 6, PREFS = 7, KEYHELP = 8, NEXTTIP = 9,
  // The last three have no line in the menu and are reached by their shortcut keys alone.
  MODS = 10, BACKGROUND = 95, RELOADGL = 96, CONSOLE = 97,
  // Game Tools.
  PRETENDER = 1, DISCIPLEGAMEGOD = 2, DISCIPLE = 3, VIEWGODS = 4, TOOLSEXIT = 9, MAPEDITOR = 12, RANDOMMAP = 14,
  TUTORIAL = 15, USERDIR = 16,
  // Choose Game.
  PLAY = 1, DELETEGAME = 2, CHOOSECANCEL = 999, GAMEROW = 1000,
};
enum { TIPLEN = 2000, BANNERX = 655, BANNERTOP = 537, BANNERSTEP = 40, BANNERFLOOR = 17 };

// Kept outside titlemenu so that it runs down once per process, not once per visit to the menu.
int32_t startcountdown = 10;  // frames until the backdrop textures load

void afterscreen() {
  waitrelease();
  guifadein();
}

void menuitem(int32_t action, const char *text, const char *help) {
  boxtext(action, "%s", text);
  boxhelp("%s", help);
}

// The title scene's fade: the logo (a) brightens, holds and fades out; the
// banners (b) brighten and stay.
struct titlefade {
  // State 0 brightens and holds, 1 fades the logo, 2 leaves both values alone. At 0.5 a second b
  // reaches 0.85 after 1.2 seconds and a reaches 2.0 after 3.5. State 1 starts at 7 seconds and
  // takes a from 2.0 to -0.5 in 5 more, then sets it to 0.
  int32_t state = 0;
  float a = 0.25f, b = 0.25f;
  float countdown = 7;
  void step(float dt) {
    if (state == 0) {
      a = a + 0.5f * dt > 2.0f ? 2.0f : a + 0.5f * dt;
      b = b + 0.5f * dt > 0.85f ? 0.85f : b + 0.5f * dt;
      countdown -= dt;
      if (countdown <= 0) state = 1;
    } else if (state == 1) {
      b = 0.85f;
      a -= 0.5f * dt;
      if (a <= -0.5f) a = 0, state = 2;
    }
  }
};

}  // namespace

int32_t drawmodbanners(float alpha) {
  int32_t drawn = 0;
  for (int32_t m = 0; m <= highinstalled; m++) {
    const installedmod &mod = installedmods[m];
    // Asked again on each call, so a mod switched on or off shows in the next frame. Skipped mods
    // do not raise drawn and so leave no gap in the column.
    if (enabledmodnr(mod.file) < 0) continue;
    const float y = static_cast<float>(BANNERTOP - BANNERSTEP * drawn);
    // The thirteenth banner stands at 537 - 40 * 12 = 57; the next would be at 17, so the loop
    // ends there.
    if (y <= static_cast<float>(BANNERFLOOR)) break;
    // Only a plain file name in the mod's own directory: a name that climbs
    // out of it, or a picture that does not load, gets the shipped banner.
    int32_t area = -1;
    if (mod.icon[0] && isplainfilename(mod.icon))
      area = guiimage(0, BANNERX, y, 120, 30, 1, 1, 1, alpha, "%s/%s", modpath, mod.icon);
    if (area < 0) guiimage(0, BANNERX, y, 120, 30, 1, 1, 1, alpha, "%s/modbanner.tga", datapath);
    drawn++;
  }
  return drawn;
}

void titlemenu() {
  char gname[GAMENAMELEN] = "";
  char tip[TIPLEN] = "";
  int32_t tipshown = 0;
  titlefade fade;
  guifadein();
  // A tip on entry, on 't' and after Preferences only: never one per frame.
  if (showtips) tipshown = 1, randomtip(tip, TIPLEN);
  for (;;) {
    // The tenth pass brings the count to 0 and loads, after nine frames have been drawn. Later
    // passes fail the first test, so the load is not tried again here, even if animback is turned
    // on afterwards.
    if (startcountdown > 0 && --startcountdown == 0 && animback) LoadNebula();
    // Cleared on each pass, so a value left behind by a game or screen that has returned does not
    // linger.
    quitflag = 0;
    // Tested on each pass, so a track that has ended, or a volume raised from zero in Preferences,
    // starts music without further calls.
    if (sounddev != 0 && musicvol > 0 && !musicplaying()) {
      smpfade(-1, -1, 0, -0.33f);
      const int32_t track = mainmusic(0);
      playsmp(track, musicvol, 128, 0);
      smpfade(track, 1, musicvol, 0.2f);
    }
    cleargui();
    setfontscale(1.6f);
    boxtext(0, "Orvanes 4");
    setfontscale(0.8f);
    boxvspace(-2);
    boxtext(0, "Thrones of Quellaris");
    boxvspace(2);
    boxrule();
    setfontscale(1);
    boxvspace(1);
    menuitem(NEWGAME, "Create a New Game", "This will probably be your first step");
    menuitem(PLAYGAME, "Play an Existing Game", "Continue on an old game");
    menuitem(NETWORK, "Network", "Join a network game or setup a Orvanes 4 server for other people to join");
    menuitem(GAMETOOLS, "Game Tools", "Create a Pretender God, use the map editor, etc.");
    menuitem(MODS, "Mods", "Enable and disable user created mods.");
    menuitem(PREFS, "Preferences",
             "Set the graphics detail to suit the speed of your computer or change the sound volume");
    boxvspace(2);
    menuitem(QUIT, "Quit", "Exit the game");
    // Letters are told apart by case: 'F' reloads the graphics, while 'r' and 'R' both change the
    // background.
    const struct {
      int32_t action, key;
    } keys[] = {{NEWGAME, 'c'}, {PLAYGAME, 'p'}, {NETWORK, 'n'}, {GAMETOOLS, 'g'}, {MODS, 'm'},
                {PREFS, 'e'},   {QUIT, 'q'},     {KEYHELP, '?'}, {NEXTTIP, 't'},   {CONSOLE, '!'},
                {RELOADGL, 'F'}, {BACKGROUND, 'r'}, {BACKGROUND, 'R'}};
    for (auto &k : keys) addshortcut(k.action, k.key);
    addshortcutctrl(QUIT, 'q');
    showbox(-1, -1);
    guitextc(0, 32, 20, 15, 1, 1, 1, 0.7f, "%s", VERSIONTEXT);
    guispritec(0, 28, 26, 4, 25, static_cast<float>(vscrh - 110), 192, 96, 1, 1, 1, fade.a);
    // The rates in step are per second: a framedt of 20 gives 0.02, which brightens the logo by
    // 0.01.
    fade.step(framedt / 1000.0f);
    if (fade.b > 0) drawmodbanners(fade.b);
    if (tipshown) {
      AGR(0, vscrw / 2.0f - 252, 98, 504, 64, 0, 0, 0, 0.5f);
      guitextw(0, vscrw / 2.0f - 250, 100, 14, 500, 60, 1, 1, 1, 1, "%s", tip);
    }
    switch (drawframe(0, BG_TITLE)) {
      case NEWGAME:
        if (cng(nullptr, 0, gname) && gname[0]) playturn(gname);
        afterscreen();
        break;
      case PLAYGAME:
        choosegamemenu(gname);
        if (gname[0]) playturn(gname);
        afterscreen();
        break;
      case NETWORK:
        networkmenu();
        guifadein();
        break;
      case GAMETOOLS:
        gametoolsmenu();
        guifadein();
        break;
      case QUIT:
        return;
      case PREFS:
        prefsmenu();
        guifadein();
        // Preferences may have changed showtips, so the old tip is dropped first and a new one
        // drawn only if tips are still on.
        tipshown = 0;
        if (showtips) tipshown = 1, randomtip(tip, TIPLEN);
        break;
      case KEYHELP:
        keyhelp(5);
        guifadein();
        break;
      case NEXTTIP:
        randomtip(tip, TIPLEN);
        tipshown = 1;
        break;
      case MODS:
        modprefs();
        break;
      case BACKGROUND:
        setbackground(BG_EMBERS);
        break;
      case RELOADGL:
        flushopengl();
        reloadopengl();
        break;
      case CONSOLE:
        debugconsole(-1);
        guifadein();
        break;
      default:
        break;
    }
  }
}

void gametoolsmenu() {
  guifadein();
  for (;;) {
    cleargui();
    boxtitle("Game Tools");
    const struct {
      const char *heading;
      struct {
        int32_t action;
        const char *text, *help;
      } rows[4];
    } sections[] = {
        {"Pretender Creation",
         {{PRETENDER, "Create a Pretender God", nullptr},
          {DISCIPLEGAMEGOD, "Create a Pretender God for disciple game", nullptr},
          {DISCIPLE, "Create a Disciple", nullptr},
          {VIEWGODS, "View Created Pretenders", nullptr}}},
        {"Map Creation",
         {{MAPEDITOR, "Map Editor",
           "Tool to help creating your own maps. Read the mapedit.pdf file if you want to know how to create a "
           "new map."},
          {RANDOMMAP, "Random Map Creator", "Tool used to create random Orvanes 4 maps."}}},
        {"Other",
         {{TUTORIAL, "Tutorial",
           "This will start the tutorial from the beginning. Choose Play an Existing Game on the main menu if you "
           "want to continue your old tutorial game."},
          {USERDIR, "Open User Data Directory",
           "This will open a file explorer with the user data directory. This is where you find your save data "
           "as well as install maps and mods for Orvanes 4."}}},
    };
    for (auto &s : sections) {
      beginsubbox(0);
      boxmarker(IT_CENTRE);
      boxtext(0, "%s", s.heading);
      boxmarker(IT_LEFT);
      for (auto &r : s.rows) {
        // Rows a section does not fill are zeroed by the initializer, so their text is null; Map
        // Creation fills two of its four.
        if (!r.text) continue;
        boxtext(r.action, "%s", r.text);
        if (r.help) boxhelp("%s", r.help);
      }
      endsubbox();
    }
    boxmarker(IT_CENTRE);
    boxtext(TOOLSEXIT, "Exit");
    addshortcut(TOOLSEXIT, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_TITLE);
    if (a == PRETENDER || a == DISCIPLEGAMEGOD || a == DISCIPLE) {
      const int32_t era = selectera(0);
      // The last argument is 0, 1 or 2 for the three kinds, so their action numbers must stay
      // consecutive from PRETENDER. An era below 1 just returns to the menu.
      if (era >= 1) dg(-1, era, 1, "unknown", a - PRETENDER);
    } else if (a == VIEWGODS) {
      browsepretenders("View Pretenders", -1, -1, nullptr, 0);
    } else if (a == MAPEDITOR) {
      mapeditormenu();
    } else if (a == RANDOMMAP) {
      randommapscreen();
    } else if (a == TUTORIAL) {
      starttutorial();
    } else if (a == USERDIR) {
      char dir[PATHSIZE + 4];
      snprintf(dir, sizeof dir, "%s/.", confpath);
      openuserdir(dir);
    } else if (a == TOOLSEXIT) {
      return;
    }
  }
}

// The name must have room for GAMENAMELEN bytes. It is written as soon as a row is picked, so Play
// only has to return, and Cancel has to empty it again.
void choosegamemenu(char *name) {
  int32_t selected = -1;
  // hgame is the highest index in gamelist, not a count, so -1 stands for an empty list and must
  // be set before findgames fills it.
  hgame = -1;
  resetboxscroll(0);
  findgames(savepath);
  if (hgame < 0) {
    msgbox("No games have been created");
    name[0] = 0;
    return;
  }
  guifadein();
  for (;;) {
    cleargui();
    boxtitle("Choose Game");
    setfontscale(0.9f);
    for (int32_t i = 0; i <= hgame; i++) boxradio(GAMEROW + i, i == selected, 0, "%s", gamelist[i]);
    setfontscale(1);
    boxvspace(2);
    boxtext(PLAY, "Play game");
    addshortcut(PLAY, 13);
    boxtext(DELETEGAME, "Delete game");
    addshortcut(DELETEGAME, k_del);
    boxvspace(2);
    boxtext(CHOOSECANCEL, "Cancel");
    addshortcut(CHOOSECANCEL, 27);
    setscrollbox(0);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    // Row numbers start at 1000, above the other actions: with hgame at 2 the rows are 1000 to
    // 1002, and 1002 picks gamelist[2].
    if (a >= GAMEROW && a <= GAMEROW + hgame) {
      selected = a - GAMEROW;
      mystrcpy(name, gamelist[selected], GAMENAMELEN);
    } else if (a == PLAY && selected >= 0) {
      return;
    } else if (a == DELETEGAME && selected >= 0) {
      deleteoldgame(gamelist[selected], "Are you sure you want to delete this game?");
      // The choice is dropped whatever the answer to the question was, because the list is read
      // again and the old index may name another game. If the last game is gone, the loop goes on
      // with no rows and Cancel is the way out.
      name[0] = 0;
      selected = -1;
      hgame = -1;
      findgames(savepath);
    } else if (a == CHOOSECANCEL) {
      name[0] = 0;
      return;
    }
  }
}

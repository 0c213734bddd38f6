/*
 * Runs the Preferences screen and its two sub-screens, each a loop that rebuilds its box, draws a
 * frame and acts on the id the frame returns. Toggles and sliders write straight into the shared
 * settings through pointers, so those changes are already made when the next pass begins. Frame
 * rate, sound device, resolution and detail level are set from the returned id instead. There is
 * no way to cancel: leaving prefsmenu keeps whatever was changed and hands it to saveprefs.
 */
#include "frontend/screens/preferences.h"

#include "battle/battlemap.h"
#include "foundation/fatal.h"
#include "frontend/screens/frontmenus.h"
#include "frontend/screens/frontstart.h"
#include "frontend/screens/grxquality.h"
#include "game/checkgame.h"
#include "game/dialogs.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gfx/window.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/guistart.h"
#include "gui/layout.h"
#include "sound/mixer.h"

void (*saveprefs)();

namespace {

// Toggle ids count up from PR_TOGGLE and resolution ids from RES_DEFAULT, so a new fixed id must
// stay clear of both ranges.
enum {
  PR_ANIMBACK = 2,
  PR_RESOLUTION = 4,
  PR_FULLSCREEN = 5,
  PR_QUALITY = 6,
  PR_FPS60 = 13,
  PR_FPS30 = 14,
  PR_FPS20 = 15,
  PR_SOUNDDEFAULT = 20,
  PR_DIRECTSOUND = 21,
  PR_WAVEOUT = 22,
  PR_TOGGLE = 30,  // the toggles that act only through their value
  PR_EXIT = 999,
  RES_DEFAULT = 1000,
};

// One toggle line: value points at the live setting, which the toggle changes in place.
struct prefsrow {
  int32_t *value;
  const char *text, *help;
};

void heading(const char *text) {
  boxmarker(IT_CENTRE);
  boxtext(0, "%s", text);
  boxmarker(IT_LEFT);
}

// Ids restart at PR_TOGGLE on each call, so rows of different sections share them. That works only
// because prefsmenu never branches on these ids; a toggle that needs an action of its own must get
// its own id, as PR_ANIMBACK has.
void toggles(const prefsrow *rows, int32_t n) {
  for (int32_t i = 0; i < n; i++) {
    boxtoggle(PR_TOGGLE + i, rows[i].value, "%s", rows[i].text);
    boxhelp("%s", rows[i].help);
  }
}

// A refused mode leaves the window as it was: the player is told and goes on.
void fullscreenswitch(int32_t tofull) {
  const int32_t ok = tofull ? changeresolution(fullscrw, fullscrh, -1, 1) : changeresolution(-1, -1, -1, 0);
  if (!ok) {
    dbgprintf("Resolution change failed\n");
    msgbox("Resolution change failed");
  }
  // The state is read back from the window, not taken from tofull, so the setting stays true after
  // a refused change.
  fullscreen = isfullscreen();
}

const char *const LOWFPSHELP =
    "A low maximum frame rate will reduce heat and lower power consumption. Useful on laptops to preserve battery "
    "and reduce fan noise.";
const char *const RESTARTHELP = " Game must be restarted for any sound system change to take effect";

}  // namespace

void prefsmenu() {
  // A negative opacity counts as not set and becomes 85 percent.
  if (guiopacity < 0) guiopacity = 85;
  // edgescroll holds two choices in one number: 0 off, 1 on, 2 on in windowed mode too. The second
  // choice is split off into winedge while the screen is open and merged back on leaving.
  int32_t winedge = edgescroll == 2 ? 1 : 0;
  int32_t music = musicvol;
  for (;;) {
    // What the last frame's sliders and toggles changed takes effect at once.
    if (musicvol != music) {
      // The last volume applied is remembered, so the fade is issued only on a change and not on
      // every frame.
      music = musicvol;
      smpfade(-1, musicvol, musicvol, 0);
    }
    // Clicks are never louder than the other effects: with clickvol 200 and fxvol 80 they play at
    // 80.
    const int32_t click = clickvol < fxvol ? clickvol : fxvol;
    setguisoundvol(click, click, click);
    setspritecolor(1, 1, 1, guiopacity / 100.0f);
    guifade = fadefx;
    // Read anew on every pass, because alt+return can switch the mode while this screen is open.
    // The toggle changes only this local copy; the window follows when fullscreenswitch is called
    // with it below.
    int32_t full = isfullscreen();
    cleargui();
    boxtitle("Preferences");
    setboxminw(250);
    setboxmaxh(550);  // the framed sections need their margins: all of them fit on the screen unscrolled
    beginsubbox(0);
    heading("Game");
    const prefsrow game[] = {
        {&wheelzoom, "Zoom map with scrollwheel", "Mouse wheel can be used to zoom in and out on game map."},
        {&edgescroll, "Map edge scrolling",
         "Moving the mouse to the edge of the screen when in fullscreen mode will scroll the map."},
    };
    toggles(game, 2);
    // The windowed toggle is drawn at half strength while edge scrolling is off, since its value
    // then has no effect.
    const float a = edgescroll ? 1.0f : 0.5f;
    boxtogglec(PR_TOGGLE + 2, &winedge, 1, 1, 1, a, "Map edge scrolling in windowed mode");
    boxhelp("Moving the mouse to the edge of the screen will scroll the map in windowed mode too.");
    const prefsrow more[] = {
        {&leftscroll, "Scroll map with left mouse button",
         "Usually middle mouse button (or scrollwheel) is held down to scroll the map. With this option set the "
         "map will be scrolled when the left mouse button is held down. Use this if you don't have a middle mouse "
         "button or scrollwheel."},
        {&pathtokens, "Magic paths on commander tokens",
         "This option will show magic paths on the commanders token on the map screen."},
        {&autoorder, "Give orders to new commanders automatically",
         "This option will put newly recruited mages on research if possible."},
        {&showtips, "Show tips when starting game",
         "A random tip will be shown on the main menu screen when starting the game. Press 't' to view the next "
         "tip."},
        {&warnendturn, "Warn on end turn",
         "A warning will appear if you try to end your turn when there are still idle commanders."},
    };
    toggles(more, 5);
    endsubbox();

    beginsubbox(0);
    heading("Video");
    boxtoggle(PR_FULLSCREEN, &full, "Fullscreen");
    boxhelp("Disable this setting to run in a window.");
    boxtoggle(PR_ANIMBACK, &animback, "Animated backgrounds");
    boxhelp("Disable animated background if you are running Orvanes 4 on an old computer and everything feels a "
            "bit slow.");
    const prefsrow video[] = {
        {&fadefx, "Fade effect", "Dialogue boxes will fade in when you enter a new screen and this setting is on."},
        {&lightfx, "Light effects",
         "Particles will light up the surroundings when this setting is on. This looks pretty but also slows down "
         "battles when there are many spell effects going on."},
    };
    toggles(video, 2);
    boxslider(200, 0, 100, 0, &guiopacity, 1, 1, 1, 1, 1, 100);
    boxhelp("Sets the opacity of all dialogue boxes.");
    // A width and height of -2 together stand for the default resolution, here and in fullresmenu.
    if (fullscrw == -2 && fullscrh == -2) boxtext(PR_RESOLUTION, "Fullscreen resolution (default)");
    else boxtext(PR_RESOLUTION, "Fullscreen resolution (%dx%d)", fullscrw, fullscrh);
    boxhelp("This resolution will be used when you are in fullscreen mode (alt+return to switch).");
    boxtext(PR_QUALITY, "Battle graphics detail (%s)", qualityname(gfxlevel));
    boxhelp("Change how far you can see in the 3d world and how detailed the terrain is.");
    endsubbox();

    beginsubbox(0);
    heading("Frame Rate Limit");
    boxradio(PR_FPS60, maxfps == 60, 0, "60 frames / second");
    boxhelp("A high maximum frame rate will make animations as smooth as possible.");
    boxradio(PR_FPS30, maxfps == 30, 0, "30 frames / second");
    boxhelp("%s", LOWFPSHELP);
    boxradio(PR_FPS20, maxfps == 20, 0, "20 frames / second");
    boxhelp("%s", LOWFPSHELP);
    endsubbox();

    beginsubbox(0);
    heading("Volume for Sound Effects and Music");
    boxtext(0, "Volume for sound effects");
    boxslider(200, 0, 255, 0, &fxvol, 1, 1, 1, 1, 1, 255);
    boxtext(0, "Volume for music");
    boxslider(200, 0, 255, 0, &musicvol, 1, 1, 1, 1, 1, 255);
    endsubbox();

    beginsubbox(0);
    heading("Sound System");
    // Both 0 and 1 show as Default, but choosing Default stores 1.
    boxradio(PR_SOUNDDEFAULT, sounddev == 0 || sounddev == 1, 0, "Default");
    boxhelp("Use the default audio driver.%s", RESTARTHELP);
    boxradio(PR_DIRECTSOUND, sounddev == 4, 0, "Direct Sound");
    boxhelp("Use the Direct Sound audio driver. This is usually the default one and it offers the best "
            "performance.%s",
            RESTARTHELP);
    boxradio(PR_WAVEOUT, sounddev == 5, 0, "Waveout");
    boxhelp("Use Windows standard sound driver.%s", RESTARTHELP);
    endsubbox();

    boxmarker(IT_CENTRE);
    boxtext(PR_EXIT, "Exit");
    addshortcut(PR_EXIT, 27);
    showbox(-1, -1);
    const int32_t act = drawframe(1, BG_KEEP);

    // The toggle has already flipped animback by the time its id arrives, so the new value picks
    // the backdrop.
    if (act == PR_ANIMBACK) setbackground(animback ? BG_TITLE : BG_BLACK);
    else if (act == PR_RESOLUTION) fullresmenu(), guifadein();
    else if (act == PR_FULLSCREEN) fullscreenswitch(full);
    else if (act == PR_QUALITY) qualitytest(), guifadein();
    else if (act == PR_FPS60) maxfps = 60;
    else if (act == PR_FPS30) maxfps = 30;
    else if (act == PR_FPS20) maxfps = 20;
    else if (act == PR_SOUNDDEFAULT) sounddev = 1;
    else if (act == PR_DIRECTSOUND) sounddev = 4;
    else if (act == PR_WAVEOUT) sounddev = 5;
    else if (act == PR_EXIT) break;
  }
  // Puts the two choices back into one number. A start value of 2 gives winedge 1; if the player
  // clears only the windowed toggle, 1 is stored. With edge scrolling off the value stays 0 and
  // winedge is dropped.
  if (edgescroll) edgescroll = winedge ? 2 : 1;
  if (saveprefs) saveprefs();
}

void fullresmenu() {
  guifadein();
  for (;;) {
    cleargui();
    boxtitle("Fullscreen Resolution");
    boxradio(RES_DEFAULT, fullscrw == -2 && fullscrh == -2, 0, "Default");
    // Entry 0 of the table is the Default row above, so the listed modes start at 1 and run until
    // a width of -999.
    for (int32_t i = 1; videomodes[i * 2] != -999; i++) {
      const int32_t w = videomodes[i * 2], h = videomodes[i * 2 + 1];
      const int32_t toolarge = w > maxresw || h > maxresh;
      // Ids go up in steps of two and are halved again below: entry 3 gets 1006, and (1006 - 1000)
      // / 2 is 3. A mode wider or higher than the allowed maximum is marked as too large.
      boxradio(RES_DEFAULT + 2 * i, w == fullscrw && h == fullscrh, toolarge, "%d x %d", w, h);
    }
    boxmarker(IT_CENTRE);
    boxtext(PR_EXIT, "Exit");
    addshortcut(PR_EXIT, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == PR_EXIT) return;
    // Ids outside the resolution range are ignored, which also keeps the index below NVIDEOMODES.
    if (a < RES_DEFAULT || a >= RES_DEFAULT + 2 * NVIDEOMODES) continue;
    const int32_t oldw = fullscrw, oldh = fullscrh, i = (a - RES_DEFAULT) / 2;
    fullscrw = i == 0 ? -2 : videomodes[i * 2];
    fullscrh = i == 0 ? -2 : videomodes[i * 2 + 1];
    setfullsize(fullscrw, fullscrh);
    // In a window the choice is only stored for later. In fullscreen it is tried at once, and if
    // refused the old size goes back into both the settings and setfullsize, so that they agree.
    if (isfullscreen() && !changeresolution(fullscrw, fullscrh, -1, 1)) {
      dbgprintf("Resolution change failed\n");
      fullscrw = oldw, fullscrh = oldh;
      setfullsize(fullscrw, fullscrh);
    }
  }
}

// Shows a live frame rate while the player tries detail levels. It borrows animback and
// detailpercent for the test and puts them back on leaving; only gfxlevel keeps its new value.
// Every way out must therefore pass the two restoring lines at the end.
void qualitytest() {
  const int32_t oldanim = animback, oldpercent = detailpercent;
  detailpercent = 100;
  animback = 1;
  checkgame(0);
  setbackground(BG_EMBERS);
  guifadein();
  float rate = 0, weight = 0;
  struct {
    int32_t level;
    const char *name;
  } const levels[] = {{14, "Very High"}, {12, "High"}, {10, "Normal"}, {8, "Low"}, {6, "Very Low"}};
  for (;;) {
    udb(0);
    cleargui();
    boxtitle("Battle Graphics Quality");
    boxtext(0, "%.1f frames per second", rate < 0 ? 0.0 : static_cast<double>(rate));
    for (auto &l : levels) boxradio(l.level, gfxlevel == l.level, 0, "%s", l.name);
    boxtext(PR_EXIT, "Exit");
    addshortcut(PR_EXIT, 27);
    showbox(-1, -1);
    // Drawn without waiting for input, unlike the other screens, so that frames keep coming and
    // the rate can be measured.
    const int32_t a = drawframe(0, BG_TITLE);
    if (a == PR_EXIT) break;
    // The radio ids are the detail levels themselves, so the id can be stored directly; PR_EXIT
    // lies far outside this range.
    if (a >= 6 && a <= 16) {
      gfxlevel = a;
      SetGraphicsQuality(gfxlevel);
      detailpercent = 100;
      // A low weight lets the average forget the old level quickly.
      weight = 0.1f;
    } else {
      // A frame time below 1 ms counts as 1, which avoids a division by zero.
      const float t = lastframems < 1 ? 1.0f : static_cast<float>(lastframems);
      // Running average where weight is the share kept from earlier frames. The first frame has
      // weight 0, so 20 ms gives 50; the next has 0.05, so 25 ms gives 0.95 * 40 + 0.05 * 50 =
      // 40.5. The weight climbs to about 0.9, making the number steadier the longer a level is
      // shown.
      rate = (1 - weight) * 1000 / t + weight * rate;
      if (weight < 0.9f) weight += 0.05f;
    }
  }
  animback = oldanim;
  detailpercent = oldpercent;
}

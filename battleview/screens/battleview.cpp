/*
 * Puts the battle replay on screen and handles its keys, buttons, mouse and menus. The engine
 * reaches it through the hooks set at the end: showstart resets the view, battleview then draws a
 * frame per call, and showend clears the scene's settings. In battleview the gui is rebuilt,
 * drawframe draws it and returns an action code, and bvaction carries that out. While battlepaused
 * is set battleview keeps looping, which holds the engine still. The screen shown before a battle
 * runs a loop of its own and puts the graphics quality back when it ends.
 */
#include "battleview/screens/battleview.h"

#include <SDL.h>

#include <cmath>
#include <cstring>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/driver.h"
#include "battle/grid.h"
#include "battleview/battlemsgs.h"
#include "battleview/floattexts.h"
#include "battleview/forestdress.h"
#include "battleview/groundcolors.h"
#include "battleview/heightfield.h"
#include "battleview/refresh.h"
#include "battleview/screens/bvfigures.h"
#include "battleview/screens/bvscene.h"
#include "battleview/screens/visfx.h"
#include "battleview/screens/worlddraw.h"
#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "frontend/screens/frontstart.h"
#include "game/battleprov.h"
#include "game/dialogs.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/rules_predicates.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/particles.h"
#include "gfx/sprites.h"
#include "gfx/titlescene.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/keyhelp.h"
#include "info/screens/unitbox.h"
#include "magic/screens/spellinfo.h"
#include "sound/mixer.h"
#include "sound/music.h"
#include "worldmap/bigmap.h"

namespace {

const float BVTEXTCOL[4] = {1, 1, 1, 0.8f};

enum { BUTTONSHEET = 28 };

// Kept between frames so the camera glides: mouse adds to them and damps them while button bit 4
// is held.
float bvorbitvx, bvorbitvy;            // camera orbit velocity
float bvlastmx = 400, bvlastmy = 300;  // the mouse at the last frame without a button

// The speed keys: the speed, or back to 100 when it is that speed already.
void setspeed(int32_t speed) {
  bgspeed = bgspeed == speed && speed != 100 ? 100 : speed;
  // Choosing a speed also resumes a paused replay, so the particle freeze set with the pause is
  // lifted too.
  battlepaused = 0;
  batfog.nofxupdate = 0;
}

// The sky, fog and camera of a battle's first frame.
void placecamera() {
  snprintf(batfog.skybox, sizeof batfog.skybox, "%s", bgatmos.sky);
  // The ground of the battle's province (forest floor, sand, snow, mud) and a forest's dress.
  if (batland >= 0 && batland <= landcount) {
    choosetiletex(landgeo[batland].terrain, getlandscale(batland, SC_COLD));
    dressbattle(landgeo[batland].terrain, static_cast<int32_t>(bgorigin.x), static_cast<int32_t>(bgorigin.y), bg.w,
                bg.h);
  } else {
    choosetiletex(0, 0);
    undress();
  }
  batfog.level = bgatmos.fogon;
  batfog.start = bgatmos.fogstart;
  batfog.end = bgatmos.fogend;
  for (int32_t c = 0; c < 3; c++) batfog.col[c] = bgatmos.fogcol[c];
  // This first placement stands when no square holds a unit: the middle of the field's width, 6
  // squares past its high y edge.
  cam.x = bgorigin.x + bg.w / 2.0f;
  cam.z = bgorigin.y + bg.h + 6.0f;
  cam.h = hfheight(cam.x, cam.z);
  cam.eh = 6;
  cam.pitch = 21;
  cam.yaw = cam.tilt = 0;
  // Both armies in view: the camera stands back from the middle of the
  // squares that hold units, far enough for their width to fit the view's
  // breadth, no farther, so that every figure stays large enough to follow.
  int32_t x0 = bg.w, x1 = -1, y0 = bg.h, y1 = -1;
  // An x1 still at -1 afterwards means no unit was found. Slot 0 is enough to look at because a
  // square's units fill its slots from the front, as sqinfolist also assumes.
  for (int32_t x = 0; x < bg.w; x++)
    for (int32_t y = 0; y < bg.h; y++)
      if (bgsq[x][y].u[0] >= 0) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  if (x1 < 0) return;
  const float aspect = vscrh > 0 ? (float)vscrw / vscrh : 4.0f / 3;
  // Half the width seen at distance 1; at 4:3 it is 0.577 x 1.333, about 0.77. Units in columns 10
  // to 49 give a half width of 20 + 3 = 23, so the slant is about 29.9, which puts the eye some
  // 27.9 back and 10.7 up.
  const float halfwide = std::tan(30 * static_cast<float>(M_PI) / 180) * std::max(aspect, 1.0f);
  const float half = (x1 - x0 + 1) / 2.0f + 3;
  // At least the eye offset of 6 that keeps the camera keys' pitch at 21.
  const float slant = std::max(half / halfwide, 17.0f), pitch = 21 * static_cast<float>(M_PI) / 180;
  const float tx = bgorigin.x + (x0 + x1) / 2.0f, tz = bgorigin.y + (y0 + y1) / 2.0f;
  cam.x = tx;
  cam.z = tz + slant * std::cos(pitch);
  // The height is that of the ground at the middle of the armies, and eh is counted from it. The
  // ground under the camera may be higher, hence the last correction.
  cam.h = hfheight(tx, tz);
  cam.eh = slant * std::sin(pitch);
  // The eye stays clear of the ground it stands over.
  cam.eh = std::max(cam.eh, hfheight(cam.x, cam.z) + 2 - cam.h);
}

// Cleared by showstart and set by battleview after the first frame of a battle.
int32_t bvplaced;  // the camera was bvplaced for this battle

void showstart() {
  newbattlescene();
  bvplaced = 0;
  battlepaused = 0;
  hoversquare = {-1, -1};
  clickconsumed = 0;
  clearfloattexts();
  fireclock = 0;
  fxflash.active = 0;
  cleargui();
  // A black frame wipes the previous screen before the first battle frame is ready.
  drawframe(0, BG_BLACK);
  if (musicvol >= 1 && sounddev != 0) {
    dbgprintf("Start battlemusic era %d\n", gameinfo.era);
    smpfade(-1, -1, 0, -0.33f);
    stopsmp(60);
    stopsmp(94);
    playsmp(musicpick2(), musicvol, 128, 0);
  }
  SetGraphicsQuality(gfxlevel);
}

void showend() {
  undress();
  // One owner may hold several slots; slots with owner 0 are free and passed over.
  for (int32_t e = 0; e <= emitterhigh; e++)
    if (emitters[e].owner != 0) removeemitters(emitters[e].owner);
  batfog.nofxupdate = 0;
  batfog.level = 0;
  batfog.skybox[0] = 0;
}

void quitsound() {
  smpfade(-1, -1, 0, -0.2f);
  if (sounddev != 0 && musicvol > 0) playsmp(mainmusic(gameinfo.era), musicvol, 128, 0);
}

void viewqueuesprite(int32_t spr, int32_t mode, float x, float h, float y, int32_t centred, int32_t mirror,
                     float alpha) {
  int32_t pw = 0, ph = 0;
  // The size stays 0 for a number outside the sheet, and nothing is queued then.
  if (spr >= 0 && spr < SPRITESPERSHEET) RSD(EFFECTSHEET, spr, &pw, &ph);
  if (pw <= 0 || ph <= 0) return;
  // 64 pixels make one world unit: a 32 x 48 sprite is 0.5 wide and 0.75 high, and centring lowers
  // it by 0.375. A negative width mirrors it.
  float w = pw / 64.0f, hh = ph / 64.0f;
  if (centred) h -= hh / 2;
  if (mirror) w = -w;
  setqueuecolor(1, 1, 1, alpha);
  queuesprite(EFFECTSHEET, spr, mode, x, h, y, w, hh);
  // The colour is a setting of the queue that later sprites would inherit, so it goes back to
  // opaque white.
  setqueuecolor(1, 1, 1, 1);
}

void addbuttons() {
  struct button {
    int32_t spr, action;
    const char *help;
    int32_t speed;
  };
  static const button buttons[] = {
      {83, BV_PAUSE, "(space) Pause battle replay", 0},  {84, BV_SLOW, "(z) Slow motion", 50},
      {85, BV_STANDARD, "(s) Standard replay speed", 100}, {86, BV_FAST, "(f) Fast forward", 250},
      {87, BV_TURBO, "(t) Turbo fast forward", 500},     {89, BV_MENU, "(m) Menu", 0},
  };
  float x = vscrw - 150.0f;
  for (size_t i = 0; i < sizeof buttons / sizeof buttons[0]; i++) {
    const button &b = buttons[i];
    if (i == sizeof buttons / sizeof buttons[0] - 1) x += 25;
    // A speed of 0 in the table marks a button that sets no speed, so it is not compared with
    // bgspeed.
    const bool lit = (b.action == BV_PAUSE && battlepaused) || (b.speed && bgspeed == b.speed);
    if (lit) guispritec(b.action, BUTTONSHEET, b.spr, 14, x, 570, 20, 20, 0.3f, 0.6f, 0.0f, 1.0f);
    else guisprite(b.action, BUTTONSHEET, b.spr, 14, x, 570, 20, 20);
    guihelp("%s", b.help);
    x += 22;
  }
}

void bindkeys() {
  static const struct {
    int32_t key, action;
  } keys[] = {{'g', BV_GRID},     {'q', BV_QUIT},     {'p', BV_PAUSE},    {' ', BV_PAUSE},     {'B', BV_VISBLOCK},
              {'I', BV_CAMINFO},  {'F', BV_FREEMOVE}, {'w', BV_OBJECTS},  {'n', BV_SKIP},      {'m', BV_MENU},
              {'?', BV_KEYHELP},  {'1', 11},          {'2', 12},          {'3', 13},           {'z', BV_SLOW},
              {'s', BV_STANDARD}, {'f', BV_FAST},     {'t', BV_TURBO},    {'-', BV_OLDER},     {'+', BV_NEWER},
              {'5', 21},          {'6', 22},          {'7', 23},          {'8', 24},           {'9', 25},
              {'c', BV_TEAMS}};
  // Keys and buttons share the action codes, so both come back from drawframe and go through
  // bvaction. The plain numbers 11 to 13 and 21 to 25 are ranges that bvaction computes with.
  for (auto &k : keys) addshortcut(k.action, k.key);
}

// The hovered square from the ground point the last frame picked.
bvsquare pickedsquare() {
  if (pickx < 0 || pickz < 0) return {-1, -1};
  // Squares are centred on whole coordinates, so half a square is added before truncating: a pick
  // at 12.6 with the origin at 10 is square 3.
  const int32_t x = static_cast<int32_t>(pickx + 0.5f - bgorigin.x), y = static_cast<int32_t>(pickz + 0.5f - bgorigin.y);
  if (!onfield(x, y)) return {-1, -1};
  return {x, y};
}

void mouse(float dt) {
  // With a button held no square counts as hovered; the last branch sets it again once all are up.
  hoversquare = {-1, -1};
  const bvsquare sq = pickedsquare();
  // clickconsumed makes one press act once. A press off the field is not consumed, so moving onto
  // a square with the button still down opens that square.
  if ((framebuttons & 3) && !clickconsumed) {
    if (sq.x >= 0) {
      const int32_t was = battlepaused;
      battlepaused = 1;
      setclicklock(1);
      sqinfo(sq.x, sq.y);
      clickconsumed = 1;
      // The old state is restored, so looking at a square neither resumes a paused replay nor
      // leaves a running one paused.
      battlepaused = was;
    }
  } else if (framebuttons & 4) {
    // Damping follows the frame time: at 0.1 s a frame the speed is multiplied by 1 / 1.5, at 0.02
    // s by about 0.91.
    const float damp = 1.0f / (5 * dt + 1);
    bvorbitvx *= damp;
    if (vmousex != bvlastmx) bvorbitvx += (vmousex - bvlastmx) * 0.75f, bvlastmx = vmousex;
    bvorbitvy *= damp;
    if (vmousey != bvlastmy) bvorbitvy -= (vmousey - bvlastmy) * 0.65f, bvlastmy = vmousey;
    movecamera(bvorbitvx * dt, 0, 0);
    movecamera(0, 0, bvorbitvy * dt);
  } else if (!framebuttons) {
    // Following the mouse while no button is down lets a drag start from where it is, without a
    // jump of the camera.
    bvlastmx = vmousex, bvlastmy = vmousey;
    clickconsumed = 0;
    hoversquare = sq;
  }
}

}  // namespace

void bvaction(int32_t code) {
  switch (code) {
    case BV_GRID:
      showgrid = !showgrid;
      break;
    case BV_QUIT:
      bvquit();
      batfog.nofxupdate = 0;
      break;
    case BV_PAUSE:
      battlepaused = !battlepaused;
      // Particles stand still with the replay; the flag has to change together with battlepaused.
      batfog.nofxupdate = battlepaused;
      break;
    case BV_VISBLOCK:
      clearparticles();
      visblock = !visblock;
      dbgprintf("bgd3d_visblock %d\n", visblock);
      break;
    case BV_CAMINFO:
      msgbox("%f %f %f %f %f %f\n\n leftplayer %d, rightplayer %d, third %d", cam.x, cam.h, cam.z, cam.pitch, cam.yaw,
             cam.tilt, leftplayer, rightplayer, THIRDSIDE);
      break;
    case BV_FREEMOVE:
      // Switches between 0 and 2, the two camera modes.
      freemove = 2 - freemove > 0 ? 2 - freemove : 0;
      cam.yaw = 0;
      batfog.cammode = freemove;
      dbgprintf("bgd3d_freemove %d\n", freemove);
      break;
    case BV_OBJECTS:
      showobjects = !showobjects;
      // Hiding the objects brings up the grid and showing them removes it, whatever the grid key
      // had set.
      showgrid = 1 - showobjects;
      break;
    case BV_SKIP:
      bvskipround();
      break;
    case BV_MENU: {
      const int32_t was = battlepaused;
      battlepaused = 1;
      const int32_t r = replaymenu();
      // Restored before the quit: bvquit clears battlepaused, and putting the old value back after
      // it could keep battleview looping.
      battlepaused = was;
      if (r == 2) bvaction(BV_QUIT);
      // Keeps the click that closed the menu from also opening the square beneath it.
      clickconsumed = 1;
      break;
    }
    case BV_KEYHELP:
      keyhelp(0);
      break;
    case 11:
    case 12:
    case 13:
      msgviewmode = code - 11;
      break;
    case BV_SLOW:
      setspeed(50);
      break;
    case BV_STANDARD:
      setspeed(100);
      break;
    case BV_FAST:
      setspeed(250);
      break;
    case BV_TURBO:
      setspeed(500);
      break;
    case BV_OLDER:
      msgscroll++;
      break;
    case BV_NEWER:
      if (msgscroll > 0) msgscroll--;
      break;
    case BV_TEAMS:
      teamsquares = !teamsquares;
      break;
    default:
      if (code >= 21 && code <= 25) {
        // Codes 21 to 25 give levels 6, 8, 10, 12 and 14.
        gfxlevel = 6 + 2 * (code - 21);
        SetGraphicsQuality(gfxlevel);
      }
      break;
  }
}

void drawbattlemsgs() {
  if (!bgvisible) return;
  const int32_t n = battlemsgrows(msgviewmode);
  // The block stands on the bottom edge with a margin of 10: 5 rows start 90 above it.
  const float top = vscrh - 16.0f * n - 10;
  if (msgviewmode > 0) AGR(ACTION_INERT, 10, top, 525, 16.0f * n, 0, 0, 0, 0.35f);
  // n is passed on as the number of entries to fill, so battlemsgrows has to stay within these 20.
  int32_t lines[20];
  const int32_t shown = pickbattlemsgs(msgviewmode, msgscroll, lines, n);
  float y = top;
  for (int32_t i = 0; i < shown; i++) {
    const char *t = battlemsgtext(lines[i]);
    const int32_t k = battlemsgkind(lines[i]);
    if (k == BM_MAIN) {
      guitextc(0, 10, y, 18, BVTEXTCOL[0], BVTEXTCOL[1], BVTEXTCOL[2], BVTEXTCOL[3], "%s", t);
      // Main messages are set larger and take 19 instead of 16, so a list with many of them runs
      // lower than the n x 16 reserved.
      y += 19;
    } else if (k == BM_DICE) {
      guitextc(0, 20, y, 15, BVTEXTCOL[0], 0.3f, BVTEXTCOL[2], 0.75f * BVTEXTCOL[3], "%s", t);
      y += 16;
    } else {
      guitextc(0, 20, y, 15, BVTEXTCOL[0], BVTEXTCOL[1], BVTEXTCOL[2], 0.75f * BVTEXTCOL[3], "%s", t);
      y += 16;
    }
  }
}

void battleview() {
  do {
    cleargui();
    bindkeys();
    const uint32_t now = timems();
    // A clock that went backwards gives 0. The cap of 250 ms below keeps the orbit from leaping
    // after a long stop, such as an open box.
    uint32_t dtms = now >= lastframetime ? now - lastframetime : 0;
    lastframetime = now;
    if (dtms > 250) dtms = 250;
    const float dt = dtms / 1000.0f;
    drawbattlemsgs();
    drawbattleenchs();
    addbuttons();
    if (dbglevel >= 2) {
      const bvsquare sq = pickedsquare();
      guitextc(0, vscrw - 100.0f, 550, 15, BVTEXTCOL[0], BVTEXTCOL[1], BVTEXTCOL[2], BVTEXTCOL[3], "%d,%d", sq.x, sq.y);
    }
    // Copied before drawframe, so that a switch made in the last pass shows in this frame.
    batfog.grid = showgrid;
    batfog.teamsquares = teamsquares;
    batfog.debugmarks = visblock;
    const int32_t code = drawframe(0, BG_BATTLE);
    // The lights of this frame's particles tint the ground of the next.
    restorecolors();
    // The lit area reaches 10 squares past the field on both sides in x and 5 in y.
    lightground(static_cast<int32_t>(bgorigin.x - 10), static_cast<int32_t>(bgorigin.y - 5), bg.w + 20, bg.h + 10);
    // The scene's first frame sets its own camera up; the battle's follows it.
    if (!bvplaced) {
      placecamera();
      bvplaced = 1;
    }
    // An enchantment icon may return its code with either sign, and both give the spell number.
    // Ordinary actions are expected below ENCHICONACTION, which makes this negative and sends them
    // to bvaction.
    const int32_t spell = code >= 0 ? code - ENCHICONACTION : -code - ENCHICONACTION;
    if (spell >= 0 && spell < 10000) {
      setclicklock(1);
      showspell(spell);
      clickconsumed = 1;
    } else if (code > 0) {
      bvaction(code);
    }
    // Comes after drawframe because the square is taken from the point that frame picked.
    mouse(dt);
  } while (battlepaused);
  // The loop ends unpaused, whichever way the pause was lifted, so particles must move again.
  batfog.nofxupdate = 0;
}

// Returns 1 to go on with the replay and 2 to quit it. The box is rebuilt for each frame, so a
// toggle shows at once and the menu stays open.
int32_t replaymenu() {
  for (;;) {
    cleargui();
    boxmarker(IT_LEFT);
    boxtoggle(2, &teamsquares, "Team colored squares");
    boxhelp("(c) Color all square with units in them in their team's color");
    boxtoggle(3, &showgrid, "Show grid");
    boxhelp("(g) Show movement grid in battle");
    boxtext(4, "Quit battle replay");
    boxhelp("(q) Quit battle replay");
    boxvspace(5);
    boxmarker(IT_CENTRE);
    boxtext(1, "Exit");
    boxhelp("(esc) Return to battle replay");
    addshortcut(1, SDLK_ESCAPE);
    addshortcut(1, SDLK_RETURN);
    // In the menu q just closes it, unlike in the replay, where the same key quits.
    addshortcut(1, 'q');
    addshortcut(1, 'm');
    showbox(-1, -1);
    const int32_t a = drawframe(0, BG_BATTLE);
    if (a == 1) return 1;
    if (a == 4) return 2;
  }
}

void getreadymap(int32_t lnr) {
  // A number outside the land table leaves the map where it was.
  if (lnr >= 0 && lnr <= landcount) mapcamx = landgeo[lnr].x, mapcamy = landgeo[lnr].y;
}

void getreadyfade(float alpha) { AGR(ACTION_INERT, 0, 0, static_cast<float>(vscrw), static_cast<float>(vscrh), 0, 0, 0, alpha); }

// Lowers the quality in fifths of the fade-out, 2 levels each and not below 0. From level 10 with
// a fade of 2500 ms, t 1250 gives 2 steps and level 6, and t 2500 gives 0.
int32_t getreadylevel(int32_t level, int32_t t, int32_t fadeout) {
  if (t <= 0 || fadeout <= 0) return level;
  const int32_t steps = 5 * (t < fadeout ? t : fadeout) / fadeout;
  return level - 2 * steps > 0 ? level - 2 * steps : 0;
}

// The independents' record keeps its blank name, "unknown": they are named as such.
static const char *armyname(int32_t k) { return k == 0 ? "Independents" : kingdom[k].name; }

// Returns 0 when escape or q is pressed, 2 when space or p was pressed during the fade, else 1.
// Return leaves at once with 1, even after a space.
int32_t getreadyscreen(int32_t def, int32_t att, int32_t showland) {
  const int32_t lnr = showland >= 0 ? showland : batland;
  char text[300];
  const char *pname = lnr >= 0 ? land[lnr].name : "";
  if (pname[0])
    snprintf(text, sizeof text, "%s attacking %s in %s", armyname(att), armyname(def), pname);
  else
    snprintf(text, sizeof text, "%s attacking %s", armyname(att), armyname(def));
  getreadymap(lnr);
  const uint32_t start = timems();
  const int32_t fadein = 1700, fadeout = 2500;
  const int32_t level = gfxlevel;
  int32_t applied = level, result = 1;
  // Every way out puts the player's graphics quality back.
  auto leave = [&](int32_t r) {
    if (applied != level) SetGraphicsQuality(level);
    gfxlevel = level;
    return r;
  };
  for (;;) {
    const uint32_t now = timems();
    // A clock that went backwards counts as the end of the fade, so the screen cannot hang.
    const int32_t t = now >= start ? static_cast<int32_t>(now - start) : fadein + fadeout;
    if (t >= fadein + fadeout) return leave(result);
    // Falls from 1 to 0 over the first 1700 ms and climbs back over the next 2500: it is 0.5 at
    // 850 and again at 2950. The text fades the opposite way.
    const float black = t < fadein ? 1.0f - static_cast<float>(t) / fadein : static_cast<float>(t - fadein) / fadeout;
    const int32_t want = getreadylevel(level, t - fadein, fadeout);
    // The quality is applied when the level changes, not on each frame.
    if (want != applied) {
      SetGraphicsQuality(want);
      applied = want;
    }
    cleargui();
    getreadyfade(black);
    // Centred by an estimate of 9 units a character: 40 characters start 180 left of the middle.
    guitextc(0, vscrw / 2.0f - 4.5f * std::strlen(text), vscrh / 2.0f, 20, 1, 1, 1, 1.0f - black, "%s", text);
    addshortcut(1, SDLK_RETURN);
    addshortcut(2, SDLK_ESCAPE);
    addshortcut(2, 'q');
    addshortcut(3, ' ');
    addshortcut(3, 'p');
    const int32_t a = drawframe(0, BG_MAP);
    if (a == 1) return leave(1);
    if (a == 2) return leave(0);
    // The fade runs on to its end and this result is returned there.
    if (a == 3) result = 2;
  }
}

// The list needs room for SQSLOTS units and the closing -1. Off the field it holds just the -1 and
// the result is 0.
int32_t sqinfolist(int32_t x, int32_t y, int32_t list[SQSLOTS + 1]) {
  int32_t n = 0;
  if (onfield(x, y))
    while (n < SQSLOTS && bgsq[x][y].u[n] >= 0) list[n] = bgsq[x][y].u[n], n++;
  list[n] = -1;
  return n;
}

void sqinfo(int32_t x, int32_t y) {
  int32_t list[SQSLOTS + 1];
  // An empty square opens no box, which also keeps list[0] from being passed on as -1.
  if (sqinfolist(x, y, list) == 0) return;
  ustatbox(list[0], list, 0, 0);
}

void registerbattleviewscreens() {
  // A hook a test put in place first stays.
  bvwindowhooks &v = bvwindow_hooks;
  if (!v.drawbattlefield) v.drawbattlefield = drawbattlefield;
  if (!v.battleview) v.battleview = battleview;
  if (!v.clearspritequeue) v.clearspritequeue = clearspritequeue;
  if (!v.queuesprite) v.queuesprite = viewqueuesprite;
  if (!v.quitsound) v.quitsound = quitsound;
  if (!v.clearparticles) v.clearparticles = clearparticles;
  // With this hook set battlewait no longer skips quiet steps, even in a hidden battle.
  if (!v.visfx) v.visfx = visfxhook;
  if (!battle_hooks.getready) battle_hooks.getready = getreadyscreen;
  if (!battle_hooks.showstart) battle_hooks.showstart = showstart;
  if (!battle_hooks.showend) battle_hooks.showend = showend;
}

void debugmarkers() {
  if (!visblock) return;
  // Removes all particles, those of effects included, so the markers of earlier calls do not pile
  // up.
  clearparticles();
  for (int32_t x = 0; x < bg.w; x++)
    for (int32_t y = 0; y < bg.h; y++)
      if (bgobst[x][y]) {
        const float wx = x + bgorigin.x, wy = y + bgorigin.y;
        addparticle(wx, hfheight(wx, wy) + 0.1f, wy, 0.1f, 0, 1.0f, 0.2f, 0.2f, 1);
      }
}

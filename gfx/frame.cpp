/*
 * Drives a screen pass by pass: a normal pass of drawframe polls window events, offers the input
 * to the GUI, draws the scene with the GUI over it, swaps, waits out the frame and then moves the
 * animations. One call repeats passes until the GUI reports an action, the size changes, textures
 * are reloaded or the wait is used up. framelimit measures framedt, the step that the fades,
 * effects and camera share afterwards. curbgkind remembers which scene was set up, so setupscene
 * runs only when the kind wanted differs from it. Queued sprites are drawn again in every
 * battlefield frame until clearspritequeue drops them.
 */
#include "gfx/frame.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdio>

#include "battleview/heightfield.h"
#include "battleview/refresh.h"
#include "battleview/screens/bvscene.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/random.h"
#include "foundation/timers.h"
#include "frontend/screens/grxquality.h"
#include "game/files_master.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gfx/input.h"
#include "gfx/particledraw.h"
#include "gfx/sprites.h"
#include "gfx/renderstate.h"
#include "gfx/sky.h"
#include "gfx/textures.h"
#include "gfx/titlescene.h"
#include "gfx/window.h"
#include "gui/gui.h"
#include "net/setupphase.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/mapview.h"

camrec cam;
int32_t curbgkind = -1, defbgkind = BG_EMBERS;
uint32_t framestart;
int32_t framedt, lastframems;
int32_t vscrw = 800, vscrh = 600, layoutw = 800, layouth = 600;
float vmousex, vmousey;
int32_t framebuttons, framewheel;
float pickx = -1, pickz = -1;
int32_t titledetail, detailpercent = 100;
void (*framedetail)(int32_t, int32_t) = applygrxquality;
float mapbright = 1, mapalpha = 1;
uint32_t framesdrawn;
queuedsprite spritequeue[SPRITEQUEUESIZE];
int32_t highestqueued = -1;

namespace {

int32_t started;           // the first call set framestart
uint32_t lastreturn;       // timems of the latest return
int32_t seenw, seenh;      // window size of the last frame
float flashcount;          // seconds to the picture's next flash; below 0 during it
float picphase;            // 0..1, a 40-second cycle
float driftx, drifty;      // the backdrop's drift
int32_t embercount = 1000; // ms to the next ember ring
int32_t warmup;            // simulated frames left
int32_t lastwheel;
uint32_t pictex;           // the picture of kind 10, 0 not made
int32_t picmissing;        // its file is missing: said once
// Only the colour part matters: queuesprite copies the whole record and then overwrites the rest.
queuedsprite queuecolor = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1};

// Visual effects draw from the runtime generator: the frames shown never
// move the game's generator.
float effectrand() { return fxrandf(); }

bool scene3d(int32_t kind) { return kind == BG_BATTLE || kind == BG_TITLE; }

// The 3D battlefield is drawn in this scene.
bool worldon(int32_t kind) {
  if (fastgrx > 0) return false;
  if (kind == BG_TITLE) return animback != 0;
  if (kind == BG_BATTLE) return showobjects != 0;
  return false;
}

// Puts black in place of a kind before drawframe compares it with curbgkind, so a replaced kind is
// set up once and not on every call. With animback 0, BG_EMBERS becomes BG_BLACK; with fastgrx
// above 0, BG_MAPDIM does too.
int32_t reduce(int32_t kind) {
  if (!animback && (kind == BG_EMBERS || kind == BG_NEBULA || kind == BG_PICTURE)) return BG_BLACK;
  if (fastgrx > 0 && (kind == BG_NONE || kind == BG_MAPDIM || kind == BG_MAPFADE)) return BG_BLACK;
  return kind;
}

// Sets the scene of a kind up; the kind that results (the title scene
// falls back to black without animated backgrounds or with simple graphics).
int32_t setupscene(int32_t kind) {
  if (kind != BG_BATTLE && kind != BG_TITLE) clearwp();
  clearparticles();
  scrollmap(0, -1);
  if (kind != BG_BATTLE && kind != BG_NONEFOG && kind != BG_TITLE) batfog.level = 0;
  mapbright = kind == BG_MAPDIM || kind == BG_MAPFADE ? 0.9f : 1.0f;
  if (kind == BG_PICTURE) flashcount = effectrand() * 30;
  // BG_BLACK keeps the camera's place, so a battle interrupted by pleasewait comes back at the
  // same x and z; the angles are reset for every kind.
  if (kind != BG_BATTLE && kind != BG_BLACK) {
    cam.x = 0;
    cam.h = 10;
    cam.z = 0;
  }
  cam.pitch = cam.yaw = cam.tilt = 0;
  cam.ex = cam.eh = cam.ez = 0;
  // The negated tests also catch NaN. A camera without a place starts at 270, 300 with the eye 6
  // above the ground there, looking down by 21 degrees.
  if (kind == BG_BATTLE && (!(cam.x > 0) || !(cam.z > 0))) {
    cam.x = 270;
    cam.z = 300;
    cam.h = hfheight(270, 300);
    cam.eh = 6;
    cam.pitch = 21;
  }
  if (kind == BG_EMBERS) {
    cam.x = 0;
    cam.h = 100;
    cam.z = 0;
    warmup = EMBERWARMUP;
  }
  if (kind == BG_TITLE) {
    if (!animback || fastgrx > 0) kind = BG_BLACK;
    else titlescenesetup();
  }
  // drawscene clears only after its swap, in readiness for the next frame, so the first frame of a
  // new scene depends on this clear.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  return kind;
}

// Sleeps for the rest of the frame period and measures what really passed. With a period of 20 ms
// and 12 used, it sleeps 8. The unsigned difference stays right when timems wraps. After a stall
// of 3000 ms framestart moves on by all 3000, but framedt is held at 500 so that animations do not
// jump.
void framelimit() {
  uint32_t elapsed = timems() - framestart;
  const int32_t period = frametime();
  if (static_cast<int64_t>(elapsed) < period) {
    int32_t d = period - static_cast<int32_t>(elapsed);
    if (d > 1000) d = 1000;
    mysleep(d);
    elapsed = timems() - framestart;
  }
  framestart += elapsed;
  framedt = elapsed > 500 ? 500 : static_cast<int32_t>(elapsed);
}

// The texture is made on first use; picmissing keeps a missing file from being looked for, and
// reported, in every frame.
void drawpicture() {
  if (!pictex && !picmissing) {
    char path[PATHSIZE + 40];
    snprintf(path, sizeof path, "%s/background1.tga", datapath);
    if (fileexists(path)) {
      pictex = CreateMaxTexture(path, 0, 100, 0, maxtexsize);
    } else {
      dbgprintf("*** Warning: no background picture %s\n", path);
      picmissing = 1;
    }
  }
  if (!pictex) return;
  float grey = 0.3f;
  // During a flash flashcount runs from 0 down to -2, so the grey jumps to 0.45, passes about 0.41
  // at -1 and is back at 0.3 when drawframe picks the next delay.
  if (flashcount < 0) grey = 0.3f + 0.15f * std::sin((0.5f - 0.25f * flashcount) * static_cast<float>(M_PI));
  // The visible part breathes with the sine: at s = -1 it is the whole picture, 0 to 1 both ways,
  // and at s = 1 it is 0.1 to 0.8 across and 0.06 to 0.88 down. It never leaves the picture.
  const float s = std::sin(2 * static_cast<float>(M_PI) * picphase);
  const float s0 = 0.05f * (1 + s), t0 = 0.03f * (1 + s), s1 = 0.9f - 0.1f * s, t1 = 0.94f - 0.06f * s;
  settexmode(static_cast<int32_t>(pictex), RM_TWOSIDED);
  glColor4f(grey, grey, grey, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(s0, t0);
  glVertex2f(0, 0);
  glTexCoord2f(s1, t0);
  glVertex2f(static_cast<float>(scrw), 0);
  glTexCoord2f(s1, t1);
  glVertex2f(static_cast<float>(scrw), static_cast<float>(scrh));
  glTexCoord2f(s0, t1);
  glVertex2f(0, static_cast<float>(scrh));
  glEnd();
}

// The fog of the battlefield scenes; the visible range narrows to its end.
bool applyfog(int32_t kind, bvrange *vis) {
  if (!scene3d(kind) || batfog.level <= 0 || fastgrx > 0) {
    glDisable(GL_FOG);
    glClearColor(0, 0, 0, 0);
    return false;
  }
  float end = batfog.end;
  // The fog end swings by pulseamp around its set value once per period. With end 200, amplitude
  // 20 and period 4000, it is 220 at 1000 ms into the cycle and 180 at 3000.
  if (batfog.pulseamp > 0 && batfog.pulseperiod > 0) {
    const float at = static_cast<float>(framestart % static_cast<uint32_t>(batfog.pulseperiod));
    end += batfog.pulseamp * std::sin(2 * static_cast<float>(M_PI) * at / batfog.pulseperiod);
  }
  const float col[4] = {batfog.col[0], batfog.col[1], batfog.col[2], 1};
  glFogfv(GL_FOG_COLOR, col);
  glFogf(GL_FOG_DENSITY, batfog.density);
  glFogf(GL_FOG_START, batfog.start);
  glFogf(GL_FOG_END, end);
  glFogi(GL_FOG_MODE, batfog.mode);
  glEnable(GL_FOG);
  // Only ever shrinks the range: with the camera at 270 and the fog ending at 100, a range of 0 to
  // 500 becomes 170 to 370.
  auto narrow = [](int32_t *lo, int32_t *hi, float c, float r) {
    if (*lo < c - r) *lo = static_cast<int32_t>(c - r);
    if (*hi > c + r) *hi = static_cast<int32_t>(c + r);
  };
  narrow(&vis->x0, &vis->x1, cam.x, end);
  narrow(&vis->z0, &vis->z1, cam.z, end);
  // Clearing to the fog colour makes fully fogged ground blend into the background. The colour is
  // used by the clear at the end of drawscene, so it shows behind the next frame.
  glClearColor(col[0], col[1], col[2], 0);
  return true;
}

void drawscene(int32_t kind) {
  const bool world = worldon(kind);
  resetglstate();
  glViewport(0, 0, scrw, scrh);
  set3dprojection();
  glPushMatrix();
  glRotatef(cam.pitch, 1, 0, 0);
  glRotatef(cam.yaw, 0, 1, 0);
  glTranslatef(-cam.x, -(cam.h + cam.eh), -cam.z);
  bvrange vis = {0, 0, 0, 0};
  if (scene3d(kind)) {
    visiblerect(batfog.groundlo, batfog.groundhi);
    vis = {visx0, visx1, visz0, visz1};
  }
  flashfx(framedt / 1000.0f);
  const bool fog = applyfog(kind, &vis);
  // OpenGL transforms a light position by the modelview matrix current at this call, so it has to
  // follow the camera's rotation and translation for the light to stay fixed in the world.
  glLightfv(GL_LIGHT0, GL_POSITION, scene3d(kind) ? batfog.light : lightdir);
  if (scene3d(kind)) {
    if (world) {
      if (batfog.skybox[0]) {
        // Fog would swallow a distant box, so it is off for the sky and back on, if it was on,
        // before the ground is drawn.
        glDisable(GL_FOG);
        DrawSkybox(batfog.skybox);
        if (fog) glEnable(GL_FOG);
      }
      if (!batfog.noworld) {
        settexmode(-1, RM_TWOSIDED);
        drawworld(cam.x, cam.eh, cam.z, vis);
      }
    }
    if (batfield.ox >= 0) {
      if (batfog.grid) drawgrid(1, 1, 1, 0.36f);
      if (batfog.teamsquares) drawteamsquares();
      if (kind == BG_BATTLE) drawsqmarker(0.36f);
      if (batfog.debugmarks) debugmarkers();
    }
    for (int32_t i = 0; i <= highestqueued; i++) {
      const queuedsprite &q = spritequeue[i];
      glColor4f(q.r, q.g, q.b, q.a);
      Draw3dSprite(q.file, q.nr, q.drawmode, q.x, q.y, q.z, q.w, q.h);
    }
    glcheck("ME ws");
    if (world) drawmassboxes(framedt / 1000.0f, cam.x, cam.z, vis);
    glcheck("ME mb");
  }
  drawparticles(0, 1, vis);
  drawparticles(1, 0, vis);
  drawfloattexts();
  if (world) drawwp();
  if (kind == BG_BATTLE) {
    // The pick is forgotten first, so it stays -1 while the middle button is held, while the mouse
    // is over a GUI box or when no ground is hit. The mouse is rescaled from the virtual screen to
    // 800 by 600: on a screen 1066 wide, 533 becomes 400.
    pickx = pickz = -1;
    if (!(framebuttons & 4) && !mouseinbox(vmousex, vmousey)) {
      float x, z;
      if (groundpick(cam.x, cam.z, vmousex * 800 / vscrw, vmousey * 600 / vscrh, 0.2f, &x, &z)) pickx = x, pickz = z;
    }
  }
  glcheck("ME 3d");
  resetglstate();
  glPopMatrix();
  set2dprojection();
  glDisable(GL_DEPTH_TEST);
  settexmode(-1, RM_OVERLAY);
  if (kind == BG_NEBULA || kind == BG_MAP || kind == BG_MAPDIM || kind == BG_MAPFADE) {
    // Behind a map the backdrop is drawn only where it can show: when the map leaves part of the
    // screen uncovered or is still partly transparent. The drift below goes on regardless.
    if (kind == BG_NEBULA || !mapcoversscreen(mapcamx, mapcamy, mapzoom) || mapalpha < 1) {
      DrawNebula(driftx, drifty);
      fadenebula(framedt);
    }
    driftx += 0.1f * framedt;
    drifty += 0.0381f * framedt;
  }
  if (kind == BG_MAP || kind == BG_MAPDIM || kind == BG_MAPFADE) drawmapcur(mapcamx, mapcamy, mapzoom, mapbright, mapalpha);
  if (kind == BG_PICTURE) drawpicture();
  glcheck("ME pregui");
  guiinput(-1, -1);
  guisparks(framedt);
  drawpart2ds(1, 1, -1);  // after the sparks the GUI added
  drawapop();
  glcheck("ME gui");
  swapbuffers();
  framesdrawn++;
  resetglstate();  // the GUI pass leaves depth writes off, and a clear obeys them
  // This clear prepares the next frame. With fog on, the clear colour set by applyfog is kept.
  // BG_PICTURE has no clear, as its quad covers the whole screen.
  if (scene3d(kind)) {
    if (!fog) glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (kind == BG_BLACK || kind == BG_MAP || kind == BG_MAPDIM) {
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
  } else if (kind != BG_PICTURE) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  glcheck("ME clear");
}

// Flies forward at 0.5 units a second and sends out a ring 20 units ahead whenever embercount runs
// out. Adding 550, rather than setting it, carries the overshoot over: -10 becomes 540. One ring a
// pass is enough, because framedt is at most 500.
void emberflight() {
  cam.z -= 0.0005f * framedt;
  emberfade(cam.x, cam.h, cam.z);
  embercount -= framedt;
  if (embercount > 0) return;
  const int32_t n = 75 + fxrandom(50);
  const float x = cam.x + effectrand() * 16 - 8, y = cam.h + effectrand() * 12 - 6;
  const float r = 0.4f + 0.25f * effectrand(), g = 0.5f + 0.05f * effectrand(), b = 0.4f + 0.25f * effectrand();
  particlering(n, x, y, cam.z - 20, 2.75f, r, g, b, 0.7f);
  embercount += 550;
}

// What runs after every pass, drawn or not.
void afterpass(int32_t kind, int32_t *sizechanged) {
  const float secs = framedt / 1000.0f;
  if (!batfog.nofxupdate && kind != BG_EMBERS) {
    tickemitters(secs);
    moveparticles(secs);
  }
  movepart2ds(secs);  // the GUI's sparks add to them on every screen
  // With fading on, the map vanishes over one second under BG_MAPFADE. Under other kinds it
  // returns from at least 0.5, so it is solid again within half a second. Without fading both are
  // immediate.
  if (fadefx) {
    if (kind == BG_MAPFADE) {
      mapalpha = std::fmax(0.0f, mapalpha - secs);
    } else {
      if (mapalpha < 0.5f) mapalpha = 0.5f;
      mapalpha = std::fmin(1.0f, mapalpha + secs);
    }
  } else {
    mapalpha = kind == BG_MAPFADE ? 0.0f : 1.0f;
  }
  // setupscene starts this kind at 0.9, so dimming to 0.6 takes 0.3 * 3500 = 1050 ms.
  if (kind == BG_MAPDIM) mapbright = fadefx ? std::fmax(0.6f, mapbright - framedt / 3500.0f) : 0.6f;
  if (kind == BG_EMBERS) emberflight();
  if (kind == BG_BATTLE) keycamera(secs);
  if (kind == BG_MAP) {
    // The bitwise or makes both scrolls run; a logical or would skip the second whenever the first
    // moved the map.
    const int32_t changed = keyscrollmap(secs) | scrollmap(secs, 0);
    if (changed || framewheel != lastwheel) *sizechanged = 1;
  }
  // Kept up to date for every kind, so that wheel turns made on another screen do not count as a
  // map change later.
  lastwheel = framewheel;
  if (scene3d(kind) && worldon(kind) && !batfog.nofxupdate) {
    battleweather(framedt);
    movewp(secs);
  }
}

}  // namespace

// Keeps the height at 600 and widens only beyond 4:3. A window of 1920 by 1080 gives 1066, one of
// 1280 by 1024 gives 800. The products are 64-bit so that they cannot overflow, and a height of 0
// gives 800 instead of a division by zero.
void virtualscreen(int32_t w, int32_t h, int32_t *vw, int32_t *vh) {
  *vh = 600;
  *vw = h > 0 && static_cast<int64_t>(w) * 600 > static_cast<int64_t>(h) * 800
            ? static_cast<int32_t>(static_cast<int64_t>(w) * 600 / h)
            : 800;
}

// A wait of 0 gives a single pass, and 10 or more is a budget in milliseconds. From 1 to 9 the
// wait is never reduced, so only an action, a size change or a texture reload ends the call. A
// running ember warm-up is finished even when the wait is over.
int32_t drawframe(int32_t wait, int32_t kind) {
  if (kind == BG_KEEP) kind = curbgkind != -1 ? curbgkind : defbgkind;
  kind = reduce(kind);
  if (kind != BG_TITLE) titledetail = 0;
  if (kind != curbgkind) kind = setupscene(kind);
  else if (kind == BG_EMBERS) cam.h = 100;
  curbgkind = kind;
  // Without this the first frame would be measured from 0 instead of from the first call.
  if (!started) {
    framestart = timems();
    started = 1;
  }
  int32_t action = 0, sizechanged = 0;
  const bool budget = wait >= 10;  // else 1..9 waits for something to happen
  for (;;) {
    framedetail(gfxlevel + titledetail, detailpercent);
    pollevents();
    if (scrw != seenw || scrh != seenh) {
      seenw = scrw;
      seenh = scrh;
      sizechanged = 1;
    }
    virtualscreen(scrw, scrh, &vscrw, &vscrh);
    layoutw = vscrw;
    layouth = vscrh;
    vmousex = static_cast<float>(mousex()) * vscrw / (scrw > 0 ? scrw : 1);
    vmousey = static_cast<float>(mousey()) * 600 / (scrh > 0 ? scrh : 1);
    framewheel = mousewheel();
    framebuttons = mousebuttons();
    bool draw = true;
    if (warmup > 0) {
      warmup--;
    } else {
      action = guievent(framedt / 1000.0f, vmousex, vmousey, framewheel, framebuttons, 1);
      // An action ends the call without drawing. With framedt at 0 the steps below still run but
      // move nothing and use up none of the wait.
      if (action) {
        framedt = 0;
        draw = false;
      }
    }
    if (draw) {
      // An inactive window draws nothing yet still sleeps out its frames, so time goes on at the
      // normal rate. Warm-up passes neither draw nor sleep: 999 steps of 20 ms put the first drawn
      // ember frame nearly 20 seconds into the flight.
      if (!appactive) framelimit();
      else if (warmup > 0) framedt = 20;
      else {
        drawscene(kind);
        framelimit();
        picphase += framedt / 40000.0f;
        while (picphase >= 1) picphase -= 1;
        if (kind == BG_PICTURE) {
          flashcount -= framedt / 1000.0f;
          if (flashcount <= -2) flashcount = 15 + effectrand() * 30;
        }
      }
    }
    afterpass(kind, &sizechanged);
    ng_poll();
    if (kind == BG_TITLE) introstep(framedt / 1000.0f);
    if (budget) wait -= framedt;
    if (action) break;
    if (wait > 0) {
      clearguiareas();
      showboxes();
    }
    // Returning here lets the caller lay its GUI out again for the new state; texreloaded is reset
    // below, so one reload ends one call.
    if (sizechanged || texreloaded) break;
    if (wait <= 0 && warmup <= 0) break;
  }
  const uint32_t now = timems();
  const uint32_t since = now - lastreturn;
  lastframems = since > 500 ? 500 : static_cast<int32_t>(since);
  lastreturn = now;
  texreloaded = 0;
  return action;
}

// Forgetting the current kind makes BG_KEEP resolve to the new default and forces a fresh setup,
// even if the same kind was already showing.
void setbackground(int32_t kind) {
  defbgkind = kind;
  curbgkind = -1;
}

void pleasewait() {
  dbgprintf("pw res %d %d\n", vscrw, vscrh);
  cleargui();
  guitextc(0, vscrw / 2.0f - 40, vscrh / 2.0f, 16, 1, 1, 1, 0.85f, "Please Wait");
  drawframe(0, BG_BLACK);
}

void clearspritequeue() { highestqueued = -1; }

void setqueuecolor(float r, float g, float b, float a) {
  queuecolor.r = r;
  queuecolor.g = g;
  queuecolor.b = b;
  queuecolor.a = a;
}

// Returns the sprite's index, or -1 with nothing stored when all 10000 places are taken. The
// colour is the one set last by setqueuecolor, and later changes to it leave queued sprites alone.
int32_t queuesprite(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float z, float w, float h) {
  if (highestqueued >= SPRITEQUEUESIZE - 1) return -1;
  queuedsprite &q = spritequeue[++highestqueued];
  q = queuecolor;
  q.file = file, q.nr = nr, q.drawmode = drawmode;
  q.x = x, q.y = y, q.z = z, q.w = w, q.h = h;
  return highestqueued;
}

// Needs the GL context that made the texture. Clearing picmissing as well lets drawpicture look
// for the file again.
void freeframepic() {
  if (pictex) {
    const GLuint t = pictex;
    glDeleteTextures(1, &t);
  }
  pictex = 0;
  picmissing = 0;
}

// The frame driver: drawframe is the one main loop of every screen. It pumps
// the window events, lets the GUI react, draws the background scene of the
// requested kind, the effects and the GUI, swaps, limits the frame rate and
// returns the action code. The scene of a kind is set up when the kind changes.
#pragma once
#include <cstdint>

// Background kinds of drawframe.
enum {
  BG_KEEP = 0,
  BG_BATTLE = 1,    // the 3D battlefield
  BG_EMBERS = 2,    // ember flight
  BG_NONEFOG = 3,   // nothing, fog kept
  BG_BLACK = 4,
  BG_NEBULA = 5,    // the star and nebula backdrop
  BG_MAP = 6,
  BG_NONE = 7,
  BG_MAPDIM = 8,
  BG_TITLE = 9,     // the title scene
  BG_PICTURE = 10,  // "background1.tga", slowly panning, with flashes
  BG_MAPFADE = 11,
  EMBERWARMUP = 1000,  // simulated frames of the ember flight before its first drawn one
  SPRITEQUEUESIZE = 10000,
};

// The 3D camera; the eye is the position plus the offset.
struct camrec {
  float x, h, z;
  float pitch, yaw, tilt;  // degrees
  float ex, eh, ez;        // eye offset
};
extern camrec cam;

extern int32_t curbgkind, defbgkind;
extern uint32_t framestart;  // start of the current frame (timems), 0 before the first call
extern int32_t framedt;      // ms of the last frame, 0..500: every animation's step
extern int32_t lastframems;  // ms between the two latest returns, 0..500
extern int32_t vscrw, vscrh;      // the virtual GUI screen: 600 high, 800 or wider
extern int32_t layoutw, layouth;  // the same pair for the GUI's layout
extern float vmousex, vmousey;    // the mouse of the frame in virtual units, y from the bottom
extern int32_t framebuttons, framewheel;
extern float pickx, pickz;  // ground under the mouse in the battlefield scene, -1 none
extern int32_t titledetail;     // 0 or -2, added to the graphics level
extern int32_t detailpercent;   // 100
// Sets the detail distances at the start of every frame: applygrxquality;
// tests that look only near the camera put their own in.
extern void (*framedetail)(int32_t level, int32_t percent);
extern float mapbright, mapalpha;
extern uint32_t framesdrawn;    // frames swapped so far

struct queuedsprite {
  int32_t file, nr, drawmode;
  float x, y, z, w, h;
  float r, g, b, a;
};
extern queuedsprite spritequeue[SPRITEQUEUESIZE];
extern int32_t highestqueued;  // -1 empty

int32_t drawframe(int32_t wait, int32_t kind);
void setbackground(int32_t kind);
void pleasewait();
// The virtual screen of a window size: 600 high, 800 wide or wider than 4:3.
void virtualscreen(int32_t w, int32_t h, int32_t *vw, int32_t *vh);
void clearspritequeue();
void setqueuecolor(float r, float g, float b, float a);
int32_t queuesprite(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float z, float w, float h);
void freeframepic();  // the picture of kind 10, made again on first use

// The battle view's refresh hooks and replay controls. The view has no loop
// of its own: the battle engine calls these while it fights, and they draw a
// few frames through the window's hooks and return. The view's shown flag,
// speed, skip target and quit request are the engine's bgvisible, bgspeed,
// skiptoturn and quitbattle (battle/battlestate.h). Nothing here draws from
// the game generator or changes a rule, so a hidden battle and a shown one
// at any speed fight the same way.
#pragma once
#include <cstdint>

extern int32_t battlepaused;    // 1 while a replay is paused
extern uint32_t lastframetime;  // clock at the last frame of the view
extern int32_t animframe;       // figure animation step 0..3 of 256 ms
extern float pulse;             // triangle wave 0..1 with a period of 2048 ms
extern int32_t msgviewmode;     // 0, 1 or 2: kinds of battle messages the overlay shows
extern int32_t msgscroll;       // newest matching messages the overlay skips
extern int32_t teamsquares;     // tint occupied squares in the owner's colour
extern int32_t showgrid;        // draw the movement grid
extern int32_t showobjects;     // draw sky, ground, objects and weather; 1 at start
extern int32_t visblock;        // debug: mark obstacle squares
extern int32_t freemove;        // camera mode 0 or 2
struct bvsquare {
  int32_t x, y;
};
extern bvsquare hoversquare;   // square under the mouse, -1, -1 none
extern int32_t clickconsumed;  // a click was acted on; cleared when the buttons are up

// What the window registers when it opens; a text-only run leaves them
// unset and every display step is skipped.
struct bvwindowhooks {
  void (*drawbattlefield)();   // one scene update
  void (*battleview)();        // one frame with the replay keys, repeated while paused
  void (*clearspritequeue)();  // empties the deferred sprites of the frame
  // Queues sprite spr of the battle sheet in a draw mode at a world point
  // (h the height), lowered by half its own height when centred, mirrored,
  // with its alpha.
  void (*queuesprite)(int32_t spr, int32_t mode, float x, float h, float y, int32_t centred, int32_t mirror,
                      float alpha);
  // Emits the particles of a visual effect kind at a world point (none
  // while the battle is hidden); the kind's emission interval all the same.
  // A kind below -1 is a screen-wide blast code and the point is not used.
  float (*visfx)(int32_t kind, float x, float h, float y);
  void (*quitsound)();       // fades every channel and starts the era's music
  void (*clearparticles)();  // removes every particle
};
extern bvwindowhooks bvwindow_hooks;

void bgframeclock();      // animframe and pulse from the clock
int32_t frametime();      // ms per frame: 1000 / the frame-rate limit
void bgshow();            // one refresh when shown
void bgshowtick();        // one refresh when a frame time has passed
void bgshowslow();        // one refresh when five frame times have passed
void bgwait(int32_t ms);  // refreshes for ms ms; hidden, it still takes them
// The viewer leaves the battle: hidden, unpaused, quit asked, sounds faded.
void bvquit();
// The viewer skips to the next battle turn: hidden until the engine gets there.
void bvskipround();
void registerbattleview();  // hooks of the lower layers into the battle view

// The "Please Wait" progress screen that hosting, the computer players,
// battles, map loading and new-game creation update while they work.
//
// With a window the screen layer draws it through progress_hooks; in a
// text-only run every new step text is a line on standard output.
#pragma once
#include <cstdint>

enum { WAITTITLELEN = 500, WAITSTEPLEN = 200, WAITTIPLEN = 2000 };

struct waitscreenrec {
  char title[WAITTITLELEN];
  char step[WAITSTEPLEN];  // pulses under the title; "Please Wait" at first
  char tip[WAITTIPLEN];
  int32_t tipshown;
  int32_t active;          // between startwaitscreen and endwaitscreen
  uint32_t lastredraw;     // timems of the last redraw
  float pulse;             // alpha of the step text, 0.3 .. 1.0
  float pulsespeed;        // per second, +0.4 or -0.4
};
extern waitscreenrec waitstate;

// What the screen layer registers when the window opens; unset members are
// skipped.
struct progresshooks {
  void (*randomtip)(char *buf, int32_t size);  // a hint of the tips list
  void (*clearparticles)();
  uint32_t (*frametime)();  // ms of the current frame interval
  // Builds and shows the box, one frame without waiting; tip is none when hidden.
  void (*draw)(const char *title, const char *step, float alpha, const char *tip);
};
extern progresshooks progress_hooks;

void startwaitscreen(const char *title, int32_t withtip);
// "" keeps the step text and redraws only when the frame interval passed;
// "refresh" forces a redraw; any other text becomes the step text.
void waitscreen(const char *text);
void endwaitscreen();

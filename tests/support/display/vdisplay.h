// The virtual display of every windowed test and benchmark: a private Xvfb
// at 1024 x 768 x 24 with Mesa's software renderer, started once per test
// program on a free display, the program's window opened on it through
// initvideo and InitGLStuff, SDL events pushed into the window's queue, and
// frames read back before the swap and kept as TGA pictures in the build tree.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Starts the server (once; retried when a start fails) and points DISPLAY
// at it. Empty on success, else why it could not.
std::string vdisplay_start();
// The display name, ":N"; empty before a start.
const std::string &vdisplay_name();
// The window at the size (windowed) with the graphics start-up, once per
// process. Empty on success.
std::string vdisplay_window(int32_t w = 1024, int32_t h = 768);
// Whether this process opened the window (a forked program must not share it).
bool vdisplay_windowopen();
// Drains what the X server sent since the window opened (exposure, focus).
void vdisplay_settle();

// Frames read back from the back buffer just before each swap.
struct vframe {
  int32_t w = 0, h = 0;
  std::vector<uint8_t> rgba;  // bottom row first
  uint8_t at(int32_t x, int32_t y, int32_t c) const { return rgba[(static_cast<size_t>(y) * w + x) * 4 + c]; }
};
extern vframe lastframe;
extern int32_t framesread;  // swaps seen since the window opened
// Reads the back buffer into lastframe; the window's swap hook by default.
void captureframe();
// While one lives, frames are drawn without their pixels: the GL drops every
// primitive before it is rasterised, most of the software renderer's time,
// and lastframe stays empty. For checks of the GUI areas the screens build,
// which no pixel changes; made after a resize, which may bring a new context.
class unrastered {
 public:
  unrastered();
  ~unrastered();
  unrastered(const unrastered &) = delete;
  unrastered &operator=(const unrastered &) = delete;
};
// Saves the last frame as "<name>.tga" under the build tree's screens folder.
void savescreen(const std::string &name);

// The SDL events of a user.
void pushkey(int32_t sym, int32_t uni, int32_t mod, bool down);
void pushbutton(int32_t button, bool down, int32_t x, int32_t y);
void pushmotion(int32_t x, int32_t y);
void pushresize(int32_t w, int32_t h);

// A clock that moves only when the program sleeps, or when the test moves it.
void fakeclock_on(uint32_t start = 100000);
void fakeclock_off();
void fakeclock_add(uint32_t ms);
uint32_t fakeclock_now();

// Stand-ins until the graphics platform is written: no window can be opened,
// no sheet is loaded, and the calls that need neither do nothing.
#include "gfx/gfxstart.h"

#include "foundation/fatal.h"

int32_t maxtexsize = 4096;

void startbgload() {}
void initsprites(const char *) {}
void setcaption(const char *, int32_t) {}

// Only the desktop size is taken without asking the display.
int32_t videomodeok(int32_t w, int32_t h, int32_t) { return w == -2 && h == -2; }

int32_t initvideo(const char *, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  dbgprintf("initvideo: the window layer is not built yet\n");
  return 0;
}

void setfullsize(int32_t, int32_t) {}
void setwindowsize(int32_t, int32_t) {}
void InitGLStuff() {}
uint32_t gettex(int32_t, int32_t, int32_t) { return 0; }
const sprsheet *sprfile(int32_t) { return nullptr; }
int32_t STBN(const sprsheet *, int32_t n) { return n <= 0 ? 0 : -1; }
void makenebula() {}

// The one window of the program with its OpenGL context, the switches
// between windowed and full-screen mode, and the drop and reload of every GL
// object around a mode change. A thin layer over SDL 1.2's video.
#pragma once
#include <cstdint>

enum {
  ICONNAMESIZE = 2500,
  NVIDEOMODES = 26,  // pairs of the mode list
};

extern int32_t scrw, scrh;  // drawable size in pixels
extern int32_t fsstate;     // 1 full screen, 0 windowed, -1 minimised out of full screen
extern int32_t fullsizew, fullsizeh;  // the full-screen size the switches go back to
extern int32_t winsizew, winsizeh;    // the windowed size the switches go back to
extern int32_t largestw, largesth;    // largest full-screen mode accepted (640 x 400 before the scan)
extern int32_t maxresw, maxresh;      // largest accepted width and height, each on its own
extern int32_t vidbpp, vidzbits, viddouble;  // bits per pixel, depth bits (0 none), double buffer
extern int32_t maxtexsize;  // largest texture side the GL accepts; 4096 until the window opens
extern int32_t glflushed;   // GL objects are dropped now
extern int32_t texreloaded; // GL objects were made again after a mode change; the frame driver clears it
extern int32_t appactive;   // the application is not iconified
extern char iconname[ICONNAMESIZE];
extern int32_t iconkeyed, iconkey[3];  // colour-keyed icon and its key colour

extern const int16_t videomodes[NVIDEOMODES * 2 + 1];  // width, height pairs closed by -999

// Called just before every buffer swap when set; tests read the frame there.
extern void (*beforeswap_hook)();

int32_t initsdlvideo();  // SDL video once: 1, or 0 with "Could not init SDL" on standard output
int32_t videomodeok(int32_t w, int32_t h, int32_t bpp);  // full screen can use the size
void seticon(const char *filename, int32_t colourkeyed);  // before initvideo
// Opens the window: 1, or 0 with SDL's reason on standard output. A side
// below 0 takes the largest mode; bpp -1 the display's; depth bits 1 is 16.
int32_t initvideo(const char *caption, int32_t w, int32_t h, int32_t bpp, int32_t depthbits,
                  int32_t doublebuffer, int32_t full);
void setfullsize(int32_t w, int32_t h);    // -2 on either side: the largest mode
void setwindowsize(int32_t w, int32_t h);  // -2 on either side: the largest mode
int32_t isfullscreen();
// 1 done; 0 when the display refused the mode, the window left as it was.
int32_t changeresolution(int32_t w, int32_t h, int32_t bpp, int32_t full);
int32_t setgamma(float g);  // 1, or 0 when SDL refuses
void quitsdl();
void swapbuffers();
void resizeviewport();  // the GL viewport over the whole window

void ogl_flushall();   // drops every GL object unless already dropped
void ogl_reloadall();  // makes them again after a drop, and raises texreloaded

// The key switches between the modes, before a key becomes a code: 1 when
// the key was one of them (it is then not queued).
int32_t modeswitchkey(int32_t sym, int32_t mod);
// A pending window resize once the event queue is empty: a side below 1 is
// ignored, as is any resize while full screen.
void windowresized(int32_t w, int32_t h);
// The application gained or lost activity.
void appactivity(int32_t gain);

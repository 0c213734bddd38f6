/*
 * Opens the window through SDL 1.2 and takes it between windowed, full-screen and minimised. A
 * mode set can destroy the GL context, so the switches drop the GL objects first, set the mode and
 * the viewport, then load the objects again; minimising leaves the loading to the way back.
 * fsstate tells which state holds, and scrw and scrh follow the size SDL really gave. initvideo
 * must have succeeded before any switch.
 */
#include "gfx/window.h"

#include <GL/gl.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "frontend/screens/grxquality.h"
#include "gfx/input.h"
#include "foundation/files.h"
#include "platform/fs.h"

int32_t scrw = 1024, scrh = 768;
int32_t fsstate;
int32_t fullsizew = 1024, fullsizeh = 768;
int32_t winsizew = 1024, winsizeh = 768;
int32_t largestw = 640, largesth = 400;
int32_t maxresw, maxresh;
int32_t vidbpp = 32, vidzbits, viddouble = 1;
int32_t maxtexsize = 4096;
int32_t glflushed;
int32_t texreloaded;
int32_t appactive = 1;
char iconname[ICONNAMESIZE];
int32_t iconkeyed, iconkey[3];
void (*beforeswap_hook)();

static char caption[500];

const int16_t videomodes[NVIDEOMODES * 2 + 1] = {
    640,  400,  640,  480,  800,  600,  1024, 576,  1024, 600,  1024, 768,  1152, 864,
    1280, 800,  1280, 854,  1280, 960,  1280, 1024, 1366, 768,  1440, 900,  1600, 1200,
    1600, 1280, 1680, 945,  1680, 1050, 1792, 1344, 1920, 1080, 1920, 1200, 1920, 1440,
    2048, 1536, 2304, 1728, 2400, 1800, 2560, 1440, 2560, 1600, -999};

#if defined(__SANITIZE_ADDRESS__)
// The leak check at exit names the library of a kept block from its stack. A
// GL driver unloaded when the display closes would leave its blocks nameless,
// out of reach of the suppressions by library name; sanitizer builds keep
// the drivers loaded.
static int pindriver(dl_phdr_info *info, size_t, void *) {
  const char *n = info->dlpi_name;
  // RTLD_NOLOAD touches only a library that is already loaded, and RTLD_NODELETE then keeps it
  // mapped after its last close.
  if (n && (strstr(n, "_dri.so") || strstr(n, "libgallium"))) dlopen(n, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  return 0;
}
static void pindrivers() { dl_iterate_phdr(pindriver, nullptr); }
#else
static void pindrivers() {}
#endif

static const uint32_t FULLFLAGS = SDL_OPENGL | SDL_FULLSCREEN;
static const uint32_t WINFLAGS = SDL_OPENGL | SDL_RESIZABLE;

// Does nothing while video is running; after changeresolution shuts the subsystem down, the same
// call starts it again.
int32_t initsdlvideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return 1;
  // Without a display SDL 1.2 would fall back to a text-terminal driver that
  // has no OpenGL; ask for X11 unless the user chose a driver.
  setenv("SDL_VIDEODRIVER", "x11", 0);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0) {
    printf("Could not init SDL: %s\n", SDL_GetError());
    return 0;
  }
  return 1;
}

int32_t videomodeok(int32_t w, int32_t h, int32_t bpp) {
  if (!initsdlvideo()) return 0;
  // -2 stands for the largest mode, which initvideo's scan has to find, so there is no size to ask
  // about.
  if (w == -2 && h == -2) return 1;
  return SDL_VideoModeOK(w, h, bpp < 1 ? 32 : bpp, FULLFLAGS) != 0;
}

// A null name becomes empty, which loadicon skips. Only the value 1 turns keying on, with white as
// the key; other values leave it as it was.
void seticon(const char *filename, int32_t colourkeyed) {
  mystrcpy(iconname, filename ? filename : "", ICONNAMESIZE);
  if (colourkeyed == 1) {
    iconkeyed = 1;
    iconkey[0] = iconkey[1] = iconkey[2] = 255;
  }
}

static void loadicon() {
  if (!iconname[0]) return;
  if (!fileexists(iconname)) {
    printf("Cannot find icon: %s\n", iconname);
    return;
  }
  // The 1 lets SDL close the file stream itself.
  SDL_Surface *icon = SDL_LoadBMP_RW(SDL_RWFromFile(iconname, "rb"), 1);
  if (!icon) {
    printf("LoadBMP on icon failed\n");
    return;
  }
  if (iconkeyed) SDL_SetColorKey(icon, SDL_SRCCOLORKEY, SDL_MapRGB(icon->format, iconkey[0], iconkey[1], iconkey[2]));
  SDL_WM_SetIcon(icon, nullptr);
  SDL_FreeSurface(icon);
}

// SDL reads these attributes when it sets a mode, so this must run before setmode. Depths other
// than those listed keep SDL's own colour sizes.
static void glattributes() {
  if (vidbpp == 15) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  } else if (vidbpp == 16) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 6);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  } else if (vidbpp == 24 || vidbpp == 32) {
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  }
  if (vidzbits > 0) SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, vidzbits);
  if (viddouble) SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

// Sets the mode; the window size follows what SDL made. None on failure.
static SDL_Surface *setmode(int32_t w, int32_t h, int32_t full) {
  SDL_Surface *s = SDL_SetVideoMode(w, h, vidbpp, full ? FULLFLAGS : WINFLAGS);
  if (s) {
    // SDL may give another size than asked. After a failure both keep their old values.
    scrw = s->w > 0 ? s->w : w;
    scrh = s->h > 0 ? s->h : h;
  }
  return s;
}

// A failed mode set where the program cannot go on without a window.
static void setmodeorquit(int32_t w, int32_t h, int32_t full) {
  if (setmode(w, h, full)) return;
  char msg[500];
  snprintf(msg, sizeof msg, "SDL_SetVideoMode failed: %s\n", SDL_GetError());
  quit(msg);
}

static void setmodeorsay(int32_t w, int32_t h, int32_t full) {
  if (!setmode(w, h, full)) printf("SDL_SetVideoMode failed: %s\n", SDL_GetError());
}

// These settings belong to the video subsystem, so changeresolution has to make them again after
// its restart.
static void afterwindow() {
  SDL_WM_SetCaption(caption, caption);
  SDL_EnableUNICODE(1);
  SDL_EnableKeyRepeat(500, 30);
}

int32_t initvideo(const char *cap, int32_t w, int32_t h, int32_t bpp, int32_t depthbits, int32_t doublebuffer,
                  int32_t full) {
  if (plat_setenv("SDL_VIDEO_ALLOW_SCREENSAVER", "1") != 0) dbgprintf("Failed to allow screensaver\n");
  if (!initsdlvideo()) return 0;
  clearkeydowntab();
  // SDL 1.2 wants the icon before the first mode set.
  loadicon();
  SDL_EnableKeyRepeat(500, 30);
  const SDL_VideoInfo *info = SDL_GetVideoInfo();
  if (!info) {
    printf("SDL_GetVideoInfo failed: %s\n", SDL_GetError());
    return 0;
  }
  // No mode is set yet, so the info still describes the desktop, and -1 takes the display's own
  // depth.
  vidbpp = bpp == -1 ? info->vfmt->BitsPerPixel : bpp;
  vidzbits = depthbits == 1 ? 16 : depthbits;
  viddouble = doublebuffer;
  glattributes();
  // Starts at the second pair. largestw and largesth are simply the last accepted pair, while
  // maxresw and maxresh grow apart: if 1600 x 1280 and then 1680 x 1050 are the last accepted, the
  // largest mode is 1680 x 1050 but the maxima are 1680 and 1280.
  for (int32_t i = 1; videomodes[i * 2] != -999; i++) {
    const int32_t mw = videomodes[i * 2], mh = videomodes[i * 2 + 1];
    if (!SDL_VideoModeOK(mw, mh, 32, FULLFLAGS)) continue;
    largestw = mw;
    largesth = mh;
    if (mw > maxresw) maxresw = mw;
    if (mh > maxresh) maxresh = mh;
  }
  fsstate = full;
  if (w < 0 || h < 0) {
    w = largestw;
    h = largesth;
  }
  // All sizes start equal, so a switch before setfullsize or setwindowsize uses the opening size.
  scrw = fullsizew = winsizew = w;
  scrh = fullsizeh = winsizeh = h;
  dbgprintf("SetVideoMode  res %d %d, maxres %d %d, fullscreen %d, bpp %d, zbuf %d\n", w, h, maxresw, maxresh, full,
            vidbpp, vidzbits);
  if (!setmode(w, h, full)) {
    printf("SDL_SetVideoMode failed: %s\n", SDL_GetError());
    return 0;
  }
  pindrivers();
  mystrcpy(caption, cap ? cap : "", sizeof caption);
  afterwindow();
  fillkeycodes();
  // Needs the context that setmode made. mx starts at 0, so a query that writes nothing ends at
  // the fallback of 1024.
  GLint mx = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &mx);
  maxtexsize = mx;
  if (maxtexsize < 64) {
    dbgprintf("Failed to figure out maximum texture size (%d)\n", maxtexsize);
    maxtexsize = 1024;
  }
  dbgprintf("max texture size: %d\n", maxtexsize);
  // Set only once the window stands; the failure returns above leave the hooks alone.
  quit_hooks.flushopengl = ogl_flushall;
  quit_hooks.quitsdl = quitsdl;
  return 1;
}

void setfullsize(int32_t w, int32_t h) {
  if (w == -2 || h == -2) {
    w = largestw;
    h = largesth;
  }
  fullsizew = w;
  fullsizeh = h;
}

void setwindowsize(int32_t w, int32_t h) {
  if (w == -2 || h == -2) {
    w = largestw;
    h = largesth;
  }
  winsizew = w;
  winsizeh = h;
}

int32_t isfullscreen() { return fsstate != 0; }

void resizeviewport() {
  dbgprintf("resize %d*%d\n", scrw, scrh);
  glViewport(0, 0, scrw, scrh);
}

// The flag makes a second drop in a row do nothing. The way back from minimised relies on this, as
// it calls here with the objects already gone.
void ogl_flushall() {
  dbgprintf("ogl_flushall flushed%d\n", glflushed);
  if (glflushed) return;
  flushopengl();
  glflushed = 1;
}

void ogl_reloadall() {
  dbgprintf("ogl_reloadall flushed%d\n", glflushed);
  if (!glflushed) return;
  reloadopengl();
  texreloaded = 1;
  glflushed = 0;
}

int32_t changeresolution(int32_t w, int32_t h, int32_t bpp, int32_t full) {
  // Only in windowed mode is scrw x scrh the window's size; in full screen it would overwrite the
  // size to go back to.
  if (fsstate == 0) {
    winsizew = scrw;
    winsizeh = scrh;
  }
  if (w == -2 || h == -2) {
    w = largestw;
    h = largesth;
  }
  // A width of -1 asks for the remembered size of the wanted mode, whatever the height says.
  if (w == -1) {
    w = full ? fullsizew : winsizew;
    h = full ? fullsizeh : winsizeh;
  }
  // A full-screen size the display refuses leaves the window as it is.
  if (full && !videomodeok(w, h, bpp != -1 ? bpp : vidbpp)) {
    dbgprintf("video mode %d x %d refused\n", w, h);
    return 0;
  }
  // Kept for the way back if the new mode fails. Minimised (-1) counts as windowed here.
  const int32_t oldw = scrw, oldh = scrh, oldfull = fsstate > 0 ? 1 : 0, oldbpp = vidbpp;
  // Has to come before the subsystem closes, while the context still exists.
  ogl_flushall();
  if (bpp != -1) vidbpp = bpp;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  initsdlvideo();
  glattributes();
  int32_t ok = 1;
  if (!setmode(w, h, full)) {
    dbgprintf("SDL_SetVideoMode failed: %s\n", SDL_GetError());
    // The mode that worked a moment ago comes back; without it there is no window.
    vidbpp = oldbpp;
    if (!setmode(oldw, oldh, oldfull)) quit("Resolution change failed");
    // fsstate is set from this below and must name the mode that really came back.
    full = oldfull;
    ok = 0;
  }
  afterwindow();
  resizeviewport();
  ogl_reloadall();
  fsstate = full;
  mysleep(200);
  clearmousebuttons();
  return ok;
}

int32_t setgamma(float g) {
  if (SDL_SetGamma(g, g, g) == -1) {
    dbgprintf("SDL_SetGamma failed: %s\n", SDL_GetError());
    return 0;
  }
  return 1;
}

void quitsdl() { SDL_Quit(); }

void swapbuffers() {
  if (beforeswap_hook) beforeswap_hook();
  SDL_GL_SwapBuffers();
}

// Saves the window size before the mode set overwrites scrw and scrh. From the minimised state
// they still hold the window's size, since minimising set that mode.
static void tofullscreen() {
  ogl_flushall();
  winsizew = scrw;
  winsizeh = scrh;
  setmodeorquit(fullsizew, fullsizeh, 1);
  fsstate = 1;
  resizeviewport();
  ogl_reloadall();
}

int32_t modeswitchkey(int32_t sym, int32_t mod) {
  const int32_t alt = mod & (KMOD_LALT | KMOD_RALT), altgr = mod & KMOD_MODE;
  const int32_t ctrl = mod & (KMOD_LCTRL | KMOD_RCTRL), meta = mod & (KMOD_LMETA | KMOD_RMETA);
  // The objects stay dropped while minimised; tofullscreen or appactivity loads them again.
  if (sym == SDLK_TAB && alt && fsstate == 1) {
    dbgprintf("alt-tab minimize\n");
    ogl_flushall();
    setmodeorquit(winsizew, winsizeh, 0);
    SDL_WM_IconifyWindow();
    fsstate = -1;
    return 1;
  }
  if (sym == SDLK_TAB && alt && fsstate == -1) {
    dbgprintf("alt-tab mini->fullscreen\n");
    tofullscreen();
    return 1;
  }
  const int32_t enteralt = sym == SDLK_RETURN && (alt || altgr);
  // Leaves full screen on Tab with Ctrl or left Meta, on Return with Alt or AltGr, and on m with
  // Meta. Alt-Tab was already taken above.
  if (fsstate == 1 && ((sym == SDLK_TAB && (ctrl || (mod & KMOD_LMETA))) || enteralt || (sym == 'm' && meta))) {
    dbgprintf("ctrl-tab windowify -> %d*%d\n", winsizew, winsizeh);
    ogl_flushall();
    setmodeorquit(winsizew, winsizeh, 0);
    fsstate = 0;
    resizeviewport();
    ogl_reloadall();
    return 1;
  }
  if (fsstate == 0 && ((sym == SDLK_TAB && ctrl) || enteralt)) {
    // Ctrl with left Alt and Tab is swallowed without a switch.
    if (sym == SDLK_TAB && (mod & KMOD_LALT) && (mod & (KMOD_LCTRL | KMOD_RCTRL))) return 1;
    dbgprintf("ctrl-tab win->fullscreen (%d*%d, 0x%x)\n", fullsizew, fullsizeh, mod);
    tofullscreen();
    return 1;
  }
  // Already windowed, so the key is used up with nothing to do.
  if (fsstate == 0 && sym == 'm' && meta) return 1;
  if (sym == SDLK_F4 && alt) {
    quit("");
    return 1;
  }
  return 0;
}

void windowresized(int32_t w, int32_t h) {
  // A side of 0 would make every later division by the window size fail.
  if (w < 1 || h < 1 || fsstate != 0) return;
  dbgprintf("window resize event -> %d*%d\n", w, h);
  ogl_flushall();
  // SDL 1.2 expects a new mode set after a resize; a failure here is only printed, and the program
  // runs on.
  setmodeorsay(w, h, 0);
  resizeviewport();
  ogl_reloadall();
  fsstate = 0;
}

// Only a gain while minimised out of full screen switches modes; otherwise just the flag changes.
// winsizew and winsizeh are left alone, so they still hold the size to go back to.
void appactivity(int32_t gain) {
  appactive = gain;
  if (!gain || fsstate != -1) return;
  dbgprintf("maximize, mini -> fullscreen\n");
  ogl_flushall();
  setmodeorsay(fullsizew, fullsizeh, 1);
  fsstate = 1;
  resizeviewport();
  ogl_reloadall();
}

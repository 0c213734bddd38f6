/*
 * Runs a private Xvfb as a child process, opens the program's SDL window on it, and lets a test
 * play both the user and the clock. vdisplay_window starts the server through vdisplay_start,
 * opens the window, sets captureframe as the swap hook and settles the event queue. While that
 * hook stays set, a swap refreshes lastframe, which savescreen writes out. The push functions
 * queue SDL events for the program's own input code, and the fake clock takes over the two calls
 * of clock_seam. The server's pid, its owner and the window flag are kept for the whole process,
 * because stopserver needs them at exit.
 */
#include "tests/support/display/vdisplay.h"

#include <GL/gl.h>
#include <SDL.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>

#include "foundation/strings.h"
#include "foundation/tga.h"
#include "game/runpaths.h"
#include "gfx/glsetup.h"
#include "gfx/input.h"
#include "gfx/window.h"
#include "platform/clock.h"

vframe lastframe;
int32_t framesread;

namespace {

pid_t xpid = 0;
pid_t owner = 0;
std::string display;
int32_t windowopen = 0;

// Runs at exit. A forked child inherits the handler and xpid, so the owner test keeps a child that
// exits from ending its parent's server. SDL is shut down first, while its display still answers.
void stopserver() {
  if (getpid() != owner || xpid <= 0) return;
  if (windowopen) SDL_Quit();
  kill(xpid, SIGTERM);
  // A server that has not ended after five seconds is killed: one was seen
  // to hang on its way out, and the test's program with it.
  pid_t ended = 0;
  for (int i = 0; i < 500 && (ended = waitpid(xpid, nullptr, WNOHANG)) == 0; i++) usleep(10000);
  // Only 0 means the server still runs; -1 from waitpid ends the loop too, and nothing is killed.
  if (ended == 0) {
    kill(xpid, SIGKILL);
    waitpid(xpid, nullptr, 0);
  }
  xpid = 0;
}

// One try: the display number Xvfb writes to the pipe once it listens.
std::string startonce(std::string *why) {
  int fds[2];
  if (pipe(fds) != 0) {
    *why = "pipe failed";
    return "";
  }
  // Unwritten stdio text would otherwise be copied into the child.
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int nul = open("/dev/null", O_RDWR);
    if (nul >= 0) {
      dup2(nul, 0);
      dup2(nul, 1);
      dup2(nul, 2);
    }
    char fd[16];
    snprintf(fd, sizeof fd, "%d", fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
           static_cast<char *>(nullptr));
    // exit would run the parent's exit handlers in the child. The parent reads 127 as a missing
    // program.
    _exit(127);
  }
  // With the parent's write end closed, the read below sees the end of the pipe as soon as the
  // child dies, instead of waiting out the poll.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    *why = "fork failed";
    return "";
  }
  std::string num;
  pollfd p = {fds[0], POLLIN, 0};
  // Each byte may take 15 seconds. The newline ends the number: "99" and a newline give the
  // display ":99".
  while (poll(&p, 1, 15000) > 0) {
    char c;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    num += c;
  }
  close(fds[0]);
  if (num.empty()) {
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    *why = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed" : "Xvfb did not start";
    return "";
  }
  xpid = pid;
  return ":" + num;
}

}  // namespace

namespace {
int32_t unrasteredlevel = 0;
}  // namespace

unrastered::unrastered() {
  glEnable(GL_RASTERIZER_DISCARD);
  unrasteredlevel++;
}
unrastered::~unrastered() {
  // Objects may nest: the end of an inner one takes the level from 2 to 1 and drawing stays off.
  if (--unrasteredlevel == 0) glDisable(GL_RASTERIZER_DISCARD);
}

void captureframe() {
  framesread++;
  if (unrasteredlevel > 0) {
    // Emptied, so that savescreen writes nothing rather than an older picture.
    lastframe = vframe{};
    return;
  }
  lastframe.w = scrw;
  lastframe.h = scrh;
  lastframe.rgba.assign(static_cast<size_t>(scrw) * scrh * 4, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, scrw, scrh, GL_RGBA, GL_UNSIGNED_BYTE, lastframe.rgba.data());
}

namespace {

uint32_t fakenow = 0;
uint32_t fakems() { return fakenow; }
// Returns at once; the time slept is only added to the clock.
void fakesleep(int32_t ms) {
  if (ms > 0) fakenow += static_cast<uint32_t>(ms);
}

}  // namespace

std::string vdisplay_start() {
  if (!display.empty()) return "";
  owner = getpid();
  std::string why;
  for (int32_t attempt = 0; attempt < 4 && display.empty(); attempt++) {
    display = startonce(&why);
    if (display.empty()) usleep(200000);
  }
  if (display.empty()) return why;
  // Reached once per process, since a later call returns at the top while display is set.
  atexit(stopserver);
  // SDL reads the environment when its video starts, so this comes before initvideo.
  setenv("DISPLAY", display.c_str(), 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("LP_NUM_THREADS", "0", 1);  // rasterise on the calling thread: the machine is shared
  unsetenv("SDL_VIDEODRIVER");
  return "";
}

const std::string &vdisplay_name() { return display; }

bool vdisplay_windowopen() { return windowopen != 0; }

void vdisplay_settle() {
  // Five rounds of 20 ms give late X events 0.1 s to arrive before the input state is cleared.
  for (int32_t i = 0; i < 5; i++) {
    SDL_PumpEvents();
    pollevents();
    usleep(20000);
  }
  clearkeys();
  clearkeydowntab();
  mousebuttons();
  mousex();
  mousey();
  clearmousebuttons();
}

std::string vdisplay_window(int32_t w, int32_t h) {
  if (windowopen) return "";
  const std::string why = vdisplay_start();
  if (!why.empty()) return why;
  if (!initvideo("orv4 test", w, h, 32, 1, 1, 0)) return "initvideo failed: " + std::string(SDL_GetError());
  // Set as soon as the video is up, because stopserver decides by it whether to call SDL_Quit.
  windowopen = 1;
  beforeswap_hook = captureframe;
  // The graphics start-up reads the font and the GUI pictures of the build's data.
  if (!datapath[0]) mystrcpy(datapath, ORV4_SHIPPEDDATA, PATHSIZE);
  InitGLStuff();
  vdisplay_settle();
  return "";
}

void savescreen(const std::string &name) {
  if (lastframe.rgba.empty()) return;
  const std::string dir = ORV4_SCREENDIR;
  mkdir(dir.c_str(), 0755);
  // The writer puts the first row on top; the frame's first row is the bottom one.
  std::vector<uint8_t> top(lastframe.rgba.size());
  const size_t row = static_cast<size_t>(lastframe.w) * 4;
  for (int32_t y = 0; y < lastframe.h; y++)
    memcpy(&top[static_cast<size_t>(lastframe.h - 1 - y) * row], &lastframe.rgba[static_cast<size_t>(y) * row], row);
  savetga32(top.data(), lastframe.w, lastframe.h, (dir + "/" + name + ".tga").c_str());
}

// Pushed events do not change the key state SDL itself reports, so the modifiers travel in the
// event.
void pushkey(int32_t sym, int32_t uni, int32_t mod, bool down) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.type = e.type;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = static_cast<SDLKey>(sym);
  e.key.keysym.unicode = static_cast<Uint16>(uni);
  e.key.keysym.mod = static_cast<SDLMod>(mod);
  SDL_PushEvent(&e);
}

void pushbutton(int32_t button, bool down, int32_t x, int32_t y) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.type = e.type;
  e.button.button = static_cast<Uint8>(button);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = static_cast<Uint16>(x);
  e.button.y = static_cast<Uint16>(y);
  SDL_PushEvent(&e);
}

void pushmotion(int32_t x, int32_t y) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_MOUSEMOTION;
  e.motion.type = e.type;
  e.motion.x = static_cast<Uint16>(x);
  e.motion.y = static_cast<Uint16>(y);
  SDL_PushEvent(&e);
}

void pushresize(int32_t w, int32_t h) {
  SDL_Event e;
  memset(&e, 0, sizeof e);
  e.type = SDL_VIDEORESIZE;
  e.resize.type = e.type;
  e.resize.w = w;
  e.resize.h = h;
  SDL_PushEvent(&e);
}

void fakeclock_on(uint32_t start) {
  fakenow = start;
  clock_seam.monotonicms = fakems;
  clock_seam.sleepms = fakesleep;
}

void fakeclock_off() { clock_seam = {nullptr, nullptr}; }

void fakeclock_add(uint32_t ms) { fakenow += ms; }

uint32_t fakeclock_now() { return fakenow; }

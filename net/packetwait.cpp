// The waits of the main thread for the next packet. With a window each poll
// runs one frame, so screens keep drawing; text-only they sleep.
#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "game/settings.h"
#include "net/packetcurrent.h"
#include "net/packets.h"

waithooks wait_hooks = {nullptr, nullptr, nullptr};

static bool windowed() { return !textonly && wait_hooks.frame; }

// A client whose server is gone gets nothing more.
static bool gone() {
  if (tcp_nbrwaiting() > 0) return false;
  tcp_clientfatalcheck();
  return tcp_serverlost();
}

int32_t net_spent(uint32_t *last) {
  const uint32_t now = net_clock(), step = now - *last;
  *last = now;
  return step <= 9999 ? static_cast<int32_t>(step) : 0;
}

// Polls until a packet comes, the server is gone, or (limit 0 or more) the
// time is spent; between polls one frame when frames are wanted and a window
// exists, else a sleep of nap ms.
static int32_t waitfor(int32_t limit, int32_t nap, bool frames) {
  dbgprintf2(frames ? "Waiting for astral packet\n" : "Waiting for packet\n");
  if (frames && wait_hooks.cleargui) wait_hooks.cleargui();
  uint32_t last = net_clock();
  int32_t left = limit;
  for (;;) {
    int32_t src = tcp_nextpacket();
    if (src != TCP_NONE) {
      dbgprintf2("  got it\n");
      return src;
    }
    if (gone()) return TCP_GONE;
    if (frames && windowed())
      wait_hooks.frame();
    else
      mysleep(nap);
    if (limit < 0) continue;
    left -= net_spent(&last);
    if (left < 1) {
      dbgprintf2("  timeout %d\n", left);
      return TCP_NONE;
    }
  }
}

int32_t tcp_waitpacket() { return waitfor(-1, 50, false); }

int32_t waitastral() { return waitfor(-1, 20, true); }

int32_t waitastral_limit(int32_t ms) { return waitfor(ms < 0 ? 0 : ms, 10, true); }

int32_t waitastral_progress(int32_t source, const char *text, int32_t base, int32_t scale) {
  return waitastral_progresslimit(source, text, base, scale, -1);
}

int32_t waitastral_progresslimit(int32_t source, const char *text, int32_t base, int32_t scale, int32_t ms) {
  dbgprintf2("Waiting for astral packet progress\n");
  uint32_t last = net_clock();
  int32_t left = ms;
  for (;;) {
    if (tcp_nbrwaiting() > 0) return 0;
    if (gone()) return TCP_GONE;
    if (windowed()) {
      if (wait_hooks.progress)
        wait_hooks.progress("Orvanes 4", static_cast<int32_t>(base + scale * tcp_slotprogress(source)), text);
      else
        wait_hooks.frame();
    } else {
      mysleep(10);
    }
    if (ms < 0) continue;
    left -= net_spent(&last);
    if (left < 1) return TCP_NONE;
  }
}

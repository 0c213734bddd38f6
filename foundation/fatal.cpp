#include "foundation/fatal.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "platform/msgbox.h"

int32_t dbglevel = 1;
int32_t quitdepth = 0;
quithooks quit_hooks = {nullptr, nullptr, nullptr, nullptr};

static const char *const LOGFILE = "log.txt";
static const char *const FATALTITLE = "Något gick fel!";

void dbgreset() { remove(LOGFILE); }

void dbgwrite(const char *text) {
  // Opened and closed for every text so the log is complete when the process dies.
  FILE *f = fopen(LOGFILE, "ab");
  if (!f) {
    fputs("error opening dbg-file\n", stderr);
    return;
  }
  fputs(text, f);
  fclose(f);
}

static void vlog(int32_t level, const char *fmt, va_list ap) {
  if (dbglevel < level) return;
  char buf[MSGBUF];
  vsnprintf(buf, sizeof buf, fmt, ap);
  dbgwrite(buf);
}

#define LOGFN(name, level)          \
  void name(const char *fmt, ...) { \
    va_list ap;                     \
    va_start(ap, fmt);              \
    vlog(level, fmt, ap);           \
    va_end(ap);                     \
  }
LOGFN(dbgprintf0, 0)
LOGFN(dbgprintf, 1)
LOGFN(dbgprintf2, 2)
LOGFN(dbgprintf3, 3)
#undef LOGFN

void quit(const char *message) {
  if (quitdepth >= 5) return;
  quitdepth++;
  if (quit_hooks.killtmpfiles) quit_hooks.killtmpfiles();
  bool fatal = message && message[0];
  if (fatal) {
    fprintf(stderr, "%s\n%s\n", FATALTITLE, message);
    fflush(stderr);
    dbgprintf("%s\n%s\n", FATALTITLE, message);
    plat_messagebox(FATALTITLE, message);
  }
  if (quit_hooks.flushopengl) quit_hooks.flushopengl();
  if (quit_hooks.quitsdl) quit_hooks.quitsdl();
  if (quit_hooks.sound_shutdown) quit_hooks.sound_shutdown();
  exit(fatal ? 1 : 0);
}

void quitfailed(const char *message) {
  quit(message);
  abort();
}

namespace {

// The message's buffer lives here, not in failif: a check that holds returns
// before a frame with a buffer of MSGBUF bytes is set up (under the
// sanitizers its marking cost more than most checks).
[[gnu::noinline]] void quitformatted(const char *fmt, va_list ap) {
  char buf[MSGBUF];
  vsnprintf(buf, sizeof buf, fmt, ap);
  quit(buf);
}

}  // namespace

void failif(int16_t cond, const char *fmt, ...) {
  if (!cond) return;
  va_list ap;
  va_start(ap, fmt);
  quitformatted(fmt, ap);
  va_end(ap);
}

void failf(const char *fmt, ...) {
  char buf[MSGBUF];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  quit(buf);
  // Only a quit nested beyond five levels returns; nothing sane can follow.
  abort();
}

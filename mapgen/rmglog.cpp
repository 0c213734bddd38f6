/*
 * Writes the generator's log lines and hands progress to the screen's hook. rmgprogress does not
 * look for the kill file itself, so a long loop that reports through it must also call
 * killfilecheck to stay stoppable.
 */
#include "mapgen/rmglog.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "game/runpaths.h"
#include "game/settings.h"

void (*rmgprogress_hook)(const char *title, int32_t value, const char *text);

void killfilecheck() {
  // With number 0 no file is looked up, which keeps calls inside long loops cheap.
  if (rmkillnbr == 0) return;
  char path[PATHSIZE + 40];
  snprintf(path, sizeof path, "%s/.killorv4_%d", confpath, rmkillnbr);
  if (!fileexists(path)) return;
  dbgprintf0("orv4 exited on killfile %d\n", rmkillnbr);
  quit("");
}

void rmglog(const char *fmt, ...) {
  killfilecheck();
  if (rmquiet || (dbglevel < 1 && !textonly)) return;
  char buf[MSGBUF];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  fputs(buf, stdout);
  fflush(stdout);
}

void rmgprogress(int32_t value, const char *text) {
  if (rmgprogress_hook) rmgprogress_hook("Random Map Generation", value, text);
}

void heightprogress(int32_t value) {
  killfilecheck();
  rmgprogress(value, "Generating height data");
}

void heightkillcheck(int32_t) { killfilecheck(); }

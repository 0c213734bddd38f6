/*
 * Walks a prepared mod text from '#' to '#' and gives the section handlers what they need to read
 * a command. modpass takes the pinned text or loads the file, and modpasstext calls the handler
 * with a cursor at each '#'. The handler tests keywords with modis, reads values from where
 * modafter points, and returns the count to skip. Bad commands go through modrefuse, which counts
 * and prints them while the walk goes on. The number readers share one static buffer, so they must
 * not run in parallel.
 */
#include "mods/modparse.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/heap.h"
#include "foundation/strings.h"
#include "gamedata/events.h"
#include "mods/modfiles.h"
#include "worldmap/mapread.h"

int32_t modrefusals;
char modlastrefusal[MSGBUF];

void modpasstext(const char *file, const char *text, int32_t len, modhandler handler) {
  modcursor c = {file, text, len, 0};
  for (int32_t i = 0; i < len; i++) {
    if (text[i] != '#') continue;
    // The count starts after the '#': "#end" at 10 with 3 used sets i to 13, and the loop goes on
    // at 14. A 0 just moves on to the next character.
    c.pos = i;
    const int32_t used = handler(c);
    // A reader's count never takes the walk past the text's end.
    if (used > 0) i = used >= len - i ? len : i + used;
  }
}

static const char *modpinnedfile, *modpinnedtext;
static int32_t modpinnedlen;

void modpintext(const char *file, const char *text, int32_t len) {
  modpinnedfile = file;
  modpinnedtext = text;
  modpinnedlen = len;
}

void modunpin() { modpinnedfile = modpinnedtext = nullptr; }

int32_t modpass(const char *file, modhandler handler) {
  if (modpinnedfile && strcmp(modpinnedfile, file) == 0) {
    modpasstext(file, modpinnedtext, modpinnedlen, handler);
    return 1;
  }
  int32_t len;
  char *text = loadmodtext(file, &len);
  if (!text) return 0;
  modpasstext(file, text, len, handler);
  // The text is gone after this, so handlers must copy whatever they keep.
  myfree(text);
  return 1;
}

int32_t modlinenr(const modcursor &c) {
  int32_t line = 1;
  for (int32_t i = 0; i < c.pos && i < c.len; i++)
    if (c.text[i] == '\n') line++;
  return line;
}

static void modtellrefusal(const char *where, const char *fmt, va_list ap) {
  char msg[MSGBUF - 200];
  vsnprintf(msg, sizeof msg, fmt, ap);
  // The message forms of the commands may end in a line break of their own.
  size_t n = strlen(msg);
  while (n > 0 && msg[n - 1] == '\n') msg[--n] = 0;
  snprintf(modlastrefusal, sizeof modlastrefusal, "%s: %s", where, msg);
  modrefusals++;
  fprintf(stderr, "%s\n", modlastrefusal);
  dbgprintf("%s\n", modlastrefusal);
}

void modrefuse(const modcursor &c, const char *fmt, ...) {
  char where[200];
  // The file name is cut at 150 characters so that the line number still fits behind it.
  snprintf(where, sizeof where, "%.150s:%d", c.file, modlinenr(c));
  va_list ap;
  va_start(ap, fmt);
  modtellrefusal(where, fmt, ap);
  va_end(ap);
}

void modrefusefile(const char *file, const char *fmt, ...) {
  char where[200];
  snprintf(where, sizeof where, "%.150s", file);
  va_list ap;
  va_start(ap, fmt);
  modtellrefusal(where, fmt, ap);
  va_end(ap);
}

// Compares in 64 bits before narrowing, so a value too big for int32_t lands on the limit and does
// not wrap.
int32_t modclamp(int64_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : (int32_t)v; }

// Only the beginning is compared: "name" also fits "#nametype", so callers test the longer keyword
// first or end theirs with a space.
int32_t modis(const modcursor &c, const char *keyword) {
  const size_t n = strlen(keyword);
  return c.pos + 1 + (int64_t)n <= c.len && strncmp(c.text + c.pos + 1, keyword, n) == 0;
}

const char *modafter(const modcursor &c, const char *keyword) { return c.text + c.pos + 1 + strlen(keyword); }

int32_t modnewrow(modcursor &c, const char *keyword, void (*touch)(), int32_t (*freeslot)(), void (*clear)(int32_t),
                  const char *full, int32_t *open) {
  if (!modis(c, keyword)) return 0;
  const int32_t len = (int32_t)strlen(keyword);
  touch();
  const int32_t v = freeslot();
  if (v < 0) {
    modrefuse(c, "%s", full);
    return len;
  }
  clear(v);
  dbgprintf("%s %d\n", keyword, v);
  *open = v;
  return len;
}

static char modrestbuf[RESTOFLINE];

int32_t modnumbers(const char *p, int32_t *v, int32_t n) {
  restofline(p, modrestbuf);
  return scanints(modrestbuf, v, n);
}

int32_t modnumber(const char *p) {
  int32_t v = 0;
  modnumbers(p, &v, 1);
  return v;
}

int32_t modvalue(const char *p, int32_t *v) {
  if (restofline(p, modrestbuf) == 0) return 0;
  int32_t x = 0;
  scanints(modrestbuf, &x, 1);
  *v = x;
  return 1;
}

int32_t modhasquote(const char *p) {
  restofline(p, modrestbuf);
  return strchr(modrestbuf, '"') != nullptr;
}

int32_t modquoted(const char *p, char *dest, int32_t size) { return readquoted2(p, dest, size); }

bool modeventnamed(const char *name) {
  // The brackets are part of the search, so "Sword" is not found in "[Sword of Fire]".
  char want[QUOTED500 + 2];
  snprintf(want, sizeof want, "[%s]", name);
  for (int32_t ev = 0; ev < EVENTROWS && evtdata[ev].rarity != EVT_END; ev++)
    if (evtdata[ev].text && strstr(evtdata[ev].text, want)) return true;
  return false;
}

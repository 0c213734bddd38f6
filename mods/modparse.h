// What every section pass shares: the walk over a prepared mod text from '#'
// to '#', the value readers, and the refusal of a bad command. A refused
// command changes nothing; its message names the file and the line, goes to
// standard error and the log, and the pass goes on.
#pragma once
#include <cstdint>

#include "foundation/fatal.h"

struct modcursor {
  const char *file;  // the mod's file name, for messages
  const char *text;  // prepared text, NUL after len characters
  int32_t len;
  int32_t pos;  // the '#' of the command being tried
};

// A section's handler for the command at c.pos: how many characters after the
// '#' it consumed (0 for no command of its section).
using modhandler = int32_t (*)(modcursor &c);

// Loads and prepares the file, runs the handler at every '#', frees the text.
// 0 when the file could not be loaded (the message is given).
int32_t modpass(const char *file, modhandler handler);
// The same over a text already prepared (tests, fuzzing).
void modpasstext(const char *file, const char *text, int32_t len, modhandler handler);
// Test seam: while pinned, every pass over the named file reads this
// prepared text (kept by the caller) instead of the file.
void modpintext(const char *file, const char *text, int32_t len);
void modunpin();

extern int32_t modrefusals;         // commands refused in this run
extern char modlastrefusal[MSGBUF];  // the last refusal's line as printed

int32_t modlinenr(const modcursor &c);  // 1-based line of c.pos
void modrefuse(const modcursor &c, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// The same for what a pass mends at its end, with no line to name.
void modrefusefile(const char *file, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// 1 when an event names a site or item by this name in brackets: renaming the
// last one of that name would leave the event naming nothing.
bool modeventnamed(const char *name);

int32_t modclamp(int64_t v, int32_t lo, int32_t hi);
// 1 when the text right after the '#' begins with the keyword (case-sensitive).
int32_t modis(const modcursor &c, const char *keyword);
const char *modafter(const modcursor &c, const char *keyword);  // text after the keyword
// The command #<keyword> that makes a row: after touch, the first free row of
// the table is cleared and opened; refused with full when there is none.
// The characters consumed, 0 for another command.
int32_t modnewrow(modcursor &c, const char *keyword, void (*touch)(), int32_t (*freeslot)(), void (*clear)(int32_t),
                  const char *full, int32_t *open);

// The rest of the line after p as a decimal number: 0 when it is no number.
int32_t modnumber(const char *p);
// As modnumber, but 0 (and *v untouched) when the rest of the line is empty.
int32_t modvalue(const char *p, int32_t *v);
// Up to n numbers of the rest of the line into v (unread ones keep their
// value); how many were read.
int32_t modnumbers(const char *p, int32_t *v, int32_t n);
// 1 when the rest of the line holds a double quote.
int32_t modhasquote(const char *p);
// The quoted text opened on p's line into dest (size bytes): characters copied.
int32_t modquoted(const char *p, char *dest, int32_t size);

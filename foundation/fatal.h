// One way out of the program and one log.
#pragma once
#include <cstdint>

extern int32_t dbglevel;   // log level 0..3; a level-L line is written when dbglevel >= L
extern int32_t quitdepth;  // entries into quit

enum { MSGBUF = 5000 };   // every formatted message is built in this many bytes

void dbgreset();                    // deletes "log.txt"
void dbgwrite(const char *text);    // appends the text as it is
void dbgprintf0(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void dbgprintf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void dbgprintf2(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void dbgprintf3(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// Ends the program: empty message exit 0, else the fatal error exit 1.
// Returns only when nested more than five deep.
void quit(const char *message);
// quit for a failed check. Nothing sane follows one, so where quit returns
// (nested beyond five levels) the program aborts.
[[noreturn]] void quitfailed(const char *message);
// Inline: the checks guard the hottest rules, and a call each cost more than the test.
inline void quitif(int16_t cond, const char *message) {
  if (cond) [[unlikely]]
    quitfailed(message);
}
void failif(int16_t cond, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
[[noreturn]] void failf(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

// The shutdown steps of quit live in higher layers, which register them here
// when they start; an unset hook is skipped.
struct quithooks {
  void (*killtmpfiles)();
  void (*flushopengl)();
  void (*quitsdl)();
  void (*sound_shutdown)();
};
extern quithooks quit_hooks;

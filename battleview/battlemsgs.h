// The battle message log: the running commentary of a battle, the last 2000
// lines with a kind each, written whether the battle is shown or hidden. It
// never changes the battle.
#pragma once
#include <cstdint>

enum {
  MAXBATTLEMSGS = 2000,
  BATTLEMSGLEN = 256,    // bytes of a stored line
  BATTLEMSGCHARS = 199,  // characters kept of a longer text
  BATTLEMSGFMT = 1000,   // the formatting buffer
};

// Kinds of lines: what the overlay shows in its modes 0, 1 and 2.
enum { BM_MAIN = 1, BM_STRIKE = 2, BM_DICE = 3 };

// The newest line, -1 when the log is empty. Lines are numbered 0 (oldest)
// to lastbattlemsg; the store is a ring, so an append never moves lines.
extern int32_t lastbattlemsg;

void clearbattlemsgs();  // empties the log and the overlay's scroll
void battlemsgt(int32_t kind, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
void battlemsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));  // kind 1
const char *battlemsgtext(int32_t i);  // line i, "" outside 0..lastbattlemsg
int32_t battlemsgkind(int32_t i);      // its kind, 0 outside

// The lines the overlay shows in mode msgviewmode after skipping msgscroll
// matching ones, newest first: at most max line numbers into lines; their count.
int32_t pickbattlemsgs(int32_t mode, int32_t scroll, int32_t *lines, int32_t max);
int32_t battlemsgrows(int32_t mode);  // lines the overlay holds: 10 in modes 1 and 2, else 5

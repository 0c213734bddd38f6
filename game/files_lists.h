// The parts that the bodies of the master file, the turn file, the orders
// file, the replay records and the temporary units file share: record lists
// (each record's number and form, then -1) and the settings block.
//
// Readers fail closed as the record readers do (files_records.h): false with
// the reason in gamefileerror. While filecheckonly is set they take nothing,
// the highest-index counters included.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

#include "foundation/binio.h"
#include "game/files_header.h"
#include "game/files_records.h"

enum { LISTEND = -1 };

// Reads a list: one(n) for each number until -1. A number outside 0..limit-1
// fails with the text bad; so does a file that ends inside the list. top
// receives the largest number read, -1 for an empty list.
template <typename F>
bool readlist(FILE *f, int32_t limit, const char *bad, int32_t *top, F one) {
  int32_t high = -1;
  for (;;) {
    int32_t n = fgetint(f);
    if (feof(f) || ferror(f)) return gamefilefail("%s: file ends inside a list", bad);
    if (n == LISTEND) break;
    if (n < 0 || n >= limit) return gamefilefail("%s %d", bad, n);
    if (!one(n)) return false;
    if (n > high) high = n;
  }
  if (top) *top = high;
  return true;
}

// Sets the counter to the value unless the readers only check.
void setcounter(int32_t &counter, int32_t value);
// Lists every unit and commander by province anew unless the readers only
// check: after a reader took units or commanders.
void relisttaken();

// Settings form, event calendar and the map zoom, which open the master and
// turn file bodies.
void putsettingshead(FILE *f);
bool getsettingshead(FILE *f);

// Provinces 0..landcount; the reader sets landcount to the last one read.
void putlands(FILE *f);
bool getlands(FILE *f, const char *bad);

// The kingdoms in play (controller not 0).
void putkingdoms(FILE *f);
bool getkingdoms(FILE *f, const char *bad);

// Units 0..highestunit and commanders 0..highestcom for which keep holds;
// the readers set highestunit and highestcom to the last one read. among,
// when given, lists in rising numbers every unit keep may hold for: only
// those are asked.
void putunits(FILE *f, bool (*keep)(int32_t unr, int32_t arg), int32_t arg,
              const std::vector<int32_t> *among = nullptr);
bool getunits(FILE *f, const char *bad);
void putcoms(FILE *f, bool (*keep)(int32_t cnr, int32_t arg), int32_t arg);
bool getcoms(FILE *f, const char *bad);

// The sway records of all 200 kingdoms.
void putswaylist(FILE *f);
bool getswaylist(FILE *f);

// The mercenary companies with a leader; a number of 4 or more is read into
// company 4.
void putmercs(FILE *f);
bool getmercs(FILE *f);

// The enchantments in use, 0..highestench; the reader sets highestench.
void putenchs(FILE *f);
bool getenchs(FILE *f, const char *bad);

// The 1000 bytes of items in play and the 40000 of the war matrix.
void putitemswar(FILE *f);
bool getitemswar(FILE *f);

/*
 * Writes and reads the record lists and fixed blocks from which larger game files are built. A
 * list writer puts each record's number ahead of the record and LISTEND at the end; its reader
 * hands each number to a record reader through readlist, which stops at the first failure. Because
 * the numbers are stored, gaps in a table survive. Under filecheckonly the bytes are still read
 * and checked, but the counters and listings stay as they were.
 */
#include "game/files_lists.h"

#include <cstring>

#include "foundation/fatal.h"
#include "game/files_master.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_tables.h"
#include "game/records_unit.h"

namespace {

bool ended(FILE *f) { return feof(f) || ferror(f); }

}  // namespace

void setcounter(int32_t &counter, int32_t value) {
  if (!filecheckonly) counter = value;
}

void putsettingshead(FILE *f) {
  put_gameinfo(f);
  put_eventcal(f);
  putfixed(mapzoom, f);
}

bool getsettingshead(FILE *f) {
  if (!get_gameinfo(f) || !get_eventcal(f)) return false;
  float zoom = getfixed(f);
  if (ended(f)) return gamefilefail("file ends inside the settings");
  if (!filecheckonly) mapzoom = zoom;
  return true;
}

void putlands(FILE *f) {
  // landcount is the last number in use, hence the <=; MAXLANDS keeps the loop inside the table if
  // the counter runs high.
  for (int32_t l = 0; l <= landcount && l < MAXLANDS; l++) {
    putint(l, f);
    put_land(l, f);
  }
  putint(LISTEND, f);
}

bool getlands(FILE *f, const char *bad) {
  int32_t top = -1;
  if (!readlist(f, MAXLANDS, bad, &top, [&](int32_t l) { return getland(l, f, 0, -1); })) return false;
  // top is the largest number read, not a count: provinces 0 and 5 alone give 5.
  setcounter(landcount, top);
  return true;
}

void putkingdoms(FILE *f) {
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller == CTRL_NONE) continue;
    putint(k, f);
    put_kingdom(k, f);
  }
  putint(LISTEND, f);
}

bool getkingdoms(FILE *f, const char *bad) {
  return readlist(f, MAXKINGDOMS, bad, nullptr, [&](int32_t k) { return get_kingdom(k, f, 0, -1); });
}

void putunits(FILE *f, bool (*keep)(int32_t unr, int32_t arg), int32_t arg, const std::vector<int32_t> *among) {
  eachunitof(among, [&](int32_t u) {
    if (keep && !keep(u, arg)) return;
    putint(u, f);
    put_unit(u, f);
  });
  putint(LISTEND, f);
}

// Whole tables taken from a file are listed by province afterwards, also
// when the file broke off half way.
void relisttaken() {
  if (!filecheckonly) relistunits();
}

bool getunits(FILE *f, const char *bad) {
  int32_t top = -1;
  bool ok = readlist(f, MAXUNITS, bad, &top, [&](int32_t u) { return get_unit(u, f, 0, -1); });
  // A broken list leaves the counter alone, though records read before the break may already be in
  // the table; the listing below is renewed in either case.
  if (ok) setcounter(highestunit, top);
  relisttaken();
  return ok;
}

void putcoms(FILE *f, bool (*keep)(int32_t cnr, int32_t arg), int32_t arg) {
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (keep && !keep(c, arg)) continue;
    putint(c, f);
    put_com(c, f);
  }
  putint(LISTEND, f);
}

bool getcoms(FILE *f, const char *bad) {
  int32_t top = -1;
  bool ok = readlist(f, MAXCOMS, bad, &top, [&](int32_t c) { return get_com(c, f, 0, -1); });
  if (ok) setcounter(highestcom, top);
  // The units stand listed already; the commanders follow their new bodies.
  if (!filecheckonly)
    for (int32_t c = 0; c < MAXCOMS; c++) relistcom(c);
  return ok;
}

void putswaylist(FILE *f) {
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    putint(k, f);
    put_orvanes(k, f);
  }
  putint(LISTEND, f);
}

bool getswaylist(FILE *f) {
  // Numbers past the table are read and dropped by the record reader.
  return readlist(f, INT32_MAX, "bad sway record", nullptr, [&](int32_t k) { return get_orvanes(k, f); });
}

void putmercs(FILE *f) {
  for (int32_t m = 0; m < MAXMERCS; m++) {
    if (merc[m].leader < 0) continue;
    putint(m, f);
    put_merc(m, f);
  }
  putint(LISTEND, f);
}

bool getmercs(FILE *f) {
  // With no real limit a number such as 7 is accepted, and the lambda turns it into the last slot,
  // MAXMERCS - 1. Several such numbers all land there, one after the other.
  return readlist(f, INT32_MAX, "bad mercenary company", nullptr,
                  [&](int32_t m) { return get_merc(m < MAXMERCS - 1 ? m : MAXMERCS - 1, f); });
}

void putenchs(FILE *f) {
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++) {
    if (ench[e].kind <= 0) continue;
    putint(e, f);
    put_ench(e, f);
  }
  putint(LISTEND, f);
}

bool getenchs(FILE *f, const char *bad) {
  int32_t top = -1;
  if (!readlist(f, MAXENCH, bad, &top, [&](int32_t e) { return get_ench(e, f); })) return false;
  // Used slots 0 and 3 come back in place with highestench 3. An empty list gives -1, which makes
  // newench start again at slot 0.
  setcounter(highestench, top);
  return true;
}

void putitemswar(FILE *f) {
  fwrite(itemsinplay, 1, sizeof itemsinplay, f);
  fwrite(warmatrix, 1, sizeof warmatrix, f);
}

bool getitemswar(FILE *f) {
  // Both blocks are read whole before either is copied, so a file that ends inside the second
  // leaves the first table unchanged too. Being static, the buffers stay off the stack but serve
  // one call at a time.
  static uint8_t items[sizeof itemsinplay];
  static int8_t war[MAXKINGDOMS][MAXKINGDOMS];
  if (fread(items, 1, sizeof items, f) != sizeof items || fread(war, 1, sizeof war, f) != sizeof war)
    return gamefilefail("file ends inside the items in play or the war matrix");
  if (filecheckonly) return true;
  memcpy(itemsinplay, items, sizeof items);
  memcpy(warmatrix, war, sizeof war);
  return true;
}

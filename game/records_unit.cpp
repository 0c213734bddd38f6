#include "game/records_unit.h"
#include <cstring>
#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/squadunits.h"

unitrec gameunits[MAXUNITS];
unitrec *unit = gameunits;
int32_t highestunit = -1;
int32_t gameturn = -1;

void blankrecord(unitrec &u) {
  memset(&u, 0, sizeof u);
  u.snr = -1;
  u.home = -1;
  u.owner = -1;
  u.cnr = -1;
  u.x = -1;
  u.y = -1;
  u.lnr = -1;
}

void blankunit(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "blankunit: bad unr");
  blankrecord(unit[unr]);
}

void clearunit(int32_t unr) {
  if (unr < 0) return;
  quitif(unr >= MAXUNITS, "clearunit: bad unr");
  unitrec &u = unit[unr];
  int32_t c = u.cnr;
  memset(&u, 0, sizeof u);
  setunitsnr(unr, -1);
  u.home = -1;
  u.owner = -1;
  u.cnr = -1;
  u.x = -1;
  u.y = -1;
  setunitlnr(unr, -1);
  // A commander still on this body is left without a living one.
  if (c >= 0 && c < MAXCOMS && com[c].unr == unr) relistcom(c);
}

void clearunits() {
  // Every new turn clears the whole table, most of it blank already.
  static const unitrec blank = [] {
    unitrec u;
    blankrecord(u);
    return u;
  }();
  for (int32_t i = 0; i < MAXUNITS; i++)
    if (memcmp(&unit[i], &blank, sizeof blank) != 0 || !passblankunit(i)) clearunit(i);
  highestunit = -1;
#ifndef NDEBUG
  // The commanders' lists are mended by their own clearing, after this one.
  failif(nextlivingunit(0) >= 0, "clearunits: unit %d still lives", nextlivingunit(0));
  for (int32_t i = 0; i < MAXUNITS; i++)
    failif(listedprovince(i) >= 0 || nextdeadunit(i) != i, "clearunits: unit %d is still listed", i);
  for (int32_t m = 0; m <= MAXMNR; m++) failif(livingunits(m) != 0, "clearunits: type %d still counted", m);
#endif
}

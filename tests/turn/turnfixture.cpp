/*
 * Lays the order tests' starting state over the shared fixture game, then lets a test adjust
 * single units and nations in the global tables. The log is read back from log.txt.
 */
#include "tests/turn/turnfixture.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "turn/orders.h"
#include "turn/selection.h"

void maketurngame() {
  makefixturegame();
  for (int32_t e = 0; e < MAXENCH; e++) ench[e].kind = 0;
  highestench = -1;
  // Different owners of land and fort make the siege: A outside, C within.
  land[BESIEGING].owner = FIXA;
  land[BESIEGING].fortowner = FIXC;
  land[BESIEGING].fort = 1;
  com[FIXSCOUTA].paths[0] = 1;
  com[FIXSCOUTA].paths[8] = 1;
  com[FIXSCOUTA].host_order = 0;
  resetundo();
  selcomlast = -1;
  clearturnlog();
}

void putscout(int32_t lnr) { setunitlnr(SCOUTUNIT, lnr); }

void giveunitfx(int32_t unr, int32_t fx, int32_t value) {
  unitrec &u = unit[unr];
  // Takes the first slot that is free or already holds fx; with all four taken by others, nothing
  // changes.
  for (int32_t i = 0; i < 4; i++)
    if (u.fxid[i] == 0 || u.fxid[i] == fx) {
      u.fxid[i] = static_cast<uint16_t>(fx);
      u.fxval[i] = static_cast<int16_t>(value);
      return;
    }
}

void setnatattr(int32_t n, int32_t code, int32_t value) {
  nationrow &r = nationdata[n];
  // Stops at the last slot at the latest, so a full table loses its last attribute to the new one.
  int32_t i = 0;
  while (i < NATIONATTRS - 1 && r.featid[i] > 0 && r.featid[i] != code) i++;
  r.featid[i] = code;
  r.featval[i] = value;
}

std::string turnlog() {
  void *p = tryloadmalloc("log.txt");
  if (!p) return "";
  // The length comes from loadsize, so the text needs no terminating zero.
  std::string s(static_cast<const char *>(p), loadsize);
  myfree(p);
  return s;
}

void clearturnlog() {
  dbglevel = 2;
  dbgreset();
}

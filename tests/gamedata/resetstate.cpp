/*
 * Dirties and hashes the state that the game reset works on, driven by one list of memory regions.
 * dirtystate overwrites the regions that the reset defines completely, and treats commanders and
 * message receivers apart because the reset sets just a part of those records. statehash covers
 * the whole list, so a region that should be kept also changes the hash if the reset touches it.
 */
#include "resetstate.h"

#include <cstring>

#include "foundation/files.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "gamedata/monsters.h"
#include "gamedata/names.h"

namespace {

struct region {
  void *p;
  size_t n;
  bool defined;  // the reset gives every byte a value
};

#define R(x, d) {(void *)&(x), sizeof(x), d}

// The order of the entries enters the hash. A region belongs under true only if the reset writes
// all its bytes; otherwise the dirt would survive and the hashes would differ between patterns.
const region regions[] = {
    R(gameunits, true),        R(kingdom, true),      R(land, true),           R(orvanes, true),
    R(ench, true),        R(gameinfo, true),     R(merc, true),           R(usedbands, true),
    R(spellbook, true),   R(research, true),     R(scorelist, true),      R(natpassword, true),
    R(masterpassword, true), R(evthappen, true), R(eventcal.event, true), R(provnamehigh, true),
    R(highestunit, true), R(highestcom, true),   R(highestench, true),    R(landcount, true),
    R(usedheroes.last, true), R(gameturn, true), R(endcondition, true),   R(highestmsg, true),
    // kept by the reset: they must come out as they went in
    R(com, false),        R(landgeo, false),     R(warmatrix, false),     R(itemsinplay, false),
    R(endstats, false),   R(eventcal.lnr, false), R(usedheroes.mnr, false), R(msg, false),
    R(pmess, false),      R(acceptedpassword, false), R(fixednames, false), R(highestmon, false),
    R(statshighestmon, false), R(modspritecounters, false),
};

}  // namespace

void dirtystate(uint8_t pattern) {
  for (const region &r : regions)
    if (r.defined) memset(r.p, pattern, r.n);
  // A commander keeps his squad set-up and the reset writes field by field,
  // so only the bytes that clearcom gives a value are dirtied.
  static uint8_t defined[sizeof(comrec)];
  // The probe runs once and its byte map serves later calls.
  static bool probed = false;
  if (!probed) {
    comrec keep = com[0];
    uint8_t a[sizeof(comrec)], b[sizeof(comrec)];
    // clearcom runs over two backgrounds with opposite bits. A byte it writes comes out the same
    // both times, while a byte it leaves alone is 0xaa in one copy and 0x55 in the other.
    memset(&com[0], 0xaa, sizeof(comrec));
    clearcom(0);
    memcpy(a, &com[0], sizeof a);
    memset(&com[0], 0x55, sizeof(comrec));
    clearcom(0);
    memcpy(b, &com[0], sizeof b);
    for (size_t i = 0; i < sizeof a; i++) defined[i] = a[i] == b[i];
    com[0] = keep;
    probed = true;
  }
  for (comrec &c : com) {
    uint8_t *bytes = (uint8_t *)&c;
    for (size_t i = 0; i < sizeof(comrec); i++)
      if (defined[i]) bytes[i] = pattern;
  }
  for (msgrec &m : msg) m.receiver = pattern;
  for (pmessrec &m : pmess) m.receiver = pattern;
}

uint32_t statehash() {
  uint32_t h = 0;
  for (const region &r : regions) h = h * 31 + bufhash(r.p, (int32_t)r.n);
  return h;
}

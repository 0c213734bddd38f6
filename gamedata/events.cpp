/*
 * Looks up values in the event table by scanning an event's short code lists, where the first
 * match wins. The two value readers share firstvalue and differ in the list they pass.
 */
#include "gamedata/events.h"

#include "foundation/fatal.h"

static int32_t firstvalue(const int16_t *codes, int32_t evtnr, int32_t code, int32_t def, bool effects) {
  const evtrow &e = evtdata[evtnr];
  // One bound serves both lists because EVTREQS and EVTEFFS are equal; changing one alone would
  // break this.
  for (int32_t i = 0; i < EVTREQS && codes[i] >= 1; i++)
    if (codes[i] == code) return effects ? (int32_t)e.effval[i] : e.reqval[i];
  return def;
}

int32_t evteffval(int32_t evtnr, int32_t code, int32_t def) {
  failif(evtnr >= EVENTROWS, "evteffval: bad evtnr");
  if (evtnr < 1) return def;
  return firstvalue(evtdata[evtnr].effkind, evtnr, code, def, true);
}

int32_t evtreqval(int32_t evtnr, int32_t code, int32_t def) {
  failif(evtnr >= EVENTROWS, "evtreqval: bad evtnr");
  if (evtnr < 1) return def;
  return firstvalue(evtdata[evtnr].reqkind, evtnr, code, def, false);
}

int32_t findevtid(int64_t id) {
  // Unlike the value readers, this scan includes event 0.
  for (int32_t e = 0; e < EVENTROWS && evtdata[e].rarity != EVT_END; e++) {
    const evtrow &r = evtdata[e];
    for (int32_t i = 0; i < EVTEFFS && r.effkind[i] >= 1; i++)
      if (r.effkind[i] == EFF_ID && r.effval[i] == id) return e;
  }
  return -1;
}

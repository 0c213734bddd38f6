#include <cstdio>

#include "foundation/fatal.h"
#include "game/checkgame.h"
#include "gamedata/events.h"

// The requirement's value, or def when the event does not have it; unlike
// evtreqval this reads event 0 too.
static int32_t reqof(const evtrow &e, int32_t code, int32_t def) {
  for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++)
    if (e.reqkind[i] == code) return e.reqval[i];
  return def;
}

int32_t countsupercommon() {
  int32_t n = 0;
  for (int32_t ev = 0; ev < EVENTROWS && evtdata[ev].rarity != EVT_END; ev++) {
    const evtrow &e = evtdata[ev];
    if (e.rarity != EVT_SCRIPTED && e.rarity != EVT_WORLDSCRIPTED) continue;
    int32_t r = reqof(e, REQ_RARE, 0), u = reqof(e, REQ_UNIQUE, 0);
    if (r == 1 || (r >= 2 && r <= 5 && (u == 1 || u == 2))) continue;
    static const int32_t limits[] = {REQ_MONSTER, REQ_SITE, REQ_FOUNDSITE, REQ_NEARBYSITE, REQ_HIDDENSITE, REQ_CODE};
    bool limited = false;
    for (int32_t code : limits) limited |= reqof(e, code, 0) != 0;
    if (limited) continue;
    printf("Super common event (r%d u%d): %s\n", r, u, e.text ? e.text : "");
    n++;
  }
  return n;
}

void checkevents() {
  if (countsupercommon() > 0) {
    fflush(stdout);
    quit("super common event");
  }
  checkgame(3);
}

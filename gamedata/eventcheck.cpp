/*
 * Checks the event table in two passes, first for values out of range and then for scripted events
 * that nothing limits. Each pass prints all its findings and returns their number, and checkevents
 * stops after the first pass that found something. Only a table that passes both goes on to
 * checkgame.
 */
#include <cstdio>

#include "foundation/fatal.h"
#include "game/checkgame.h"
#include "gamedata/events.h"

// The requirement's value, or def when the event does not have it; unlike
// evtreqval this reads event 0 too.
static int32_t reqof(const evtrow &e, int32_t code, int32_t def) {
  // The list ends at the first kind below 1, so entries behind a gap are not read.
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
    // Rarity 1 is enough by itself, while 2 to 5 also need a unique value of 1 or 2: r3 u1 is
    // skipped here, r3 u0 goes on to the limits.
    if (r == 1 || (r >= 2 && r <= 5 && (u == 1 || u == 2))) continue;
    static const int32_t limits[] = {REQ_MONSTER, REQ_SITE, REQ_FOUNDSITE, REQ_NEARBYSITE, REQ_HIDDENSITE, REQ_CODE};
    bool limited = false;
    // A limit with value 0 reads the same as one the event lacks.
    for (int32_t code : limits) limited |= reqof(e, code, 0) != 0;
    if (limited) continue;
    printf("Super common event (r%d u%d): %s\n", r, u, e.text ? e.text : "");
    n++;
  }
  return n;
}

// A value the host would stop on mid-turn: the stop's own message, else null.
static const char *badeventvalue(const evtrow &e) {
  for (int32_t i = 0; i < EVTREQS && e.reqkind[i] >= 1; i++) {
    const int32_t v = e.reqval[i];
    switch (e.reqkind[i]) {
      case 10: if (v < 0 || v > 7) return "bad req_gem"; break;
      case 18: if (v > 199) return "bad req_nation"; break;
      case 21: if (v > 199) return "bad req_fullowner"; break;
      case 47: if (v > 199) return "bad req_fornation"; break;
      default: break;
    }
  }
  // Indexed by effect code - 54: codes 54 to 59 use entries 0 to 5 and codes 71 to 76 use 17 to
  // 22. The empty strings keep the places of the codes between, which the range test below never
  // lets through.
  static const char *const scales[] = {"bad event_incscale",       "bad event_incscale2",      "bad event_incscale3",
                                       "bad event_decscale",       "bad event_decscale2",      "bad event_decscale3",
                                       "",                         "",                         "",
                                       "",                         "",                         "",
                                       "",                         "",                         "",
                                       "",                         "",                         "bad event_worldincscale",
                                       "bad event_worldincscale2", "bad event_worldincscale3", "bad event_worlddecscale",
                                       "bad event_worlddecscale2", "bad event_worlddecscale3"};
  for (int32_t i = 0; i < EVTEFFS && e.effkind[i] >= 1; i++) {
    const int32_t code = e.effkind[i];
    // The tests see the low 32 bits alone, so 0x100000003 is checked as 3.
    const int32_t v = static_cast<int32_t>(e.effval[i]);
    if (code >= 14 && code <= 17 && v < -1) return "bad vis";
    if ((code == 18 || code == 19) && (v < -1 || v > 7)) return "bad vis";
    // Here the value 53 is accepted besides 0 to 7.
    if (code == 53 && v != 53 && (v < 0 || v > 7)) return "bad vis";
    if (((code >= 54 && code <= 59) || (code >= 71 && code <= 76)) && (v < 0 || v > 5)) return scales[code - 54];
  }
  return nullptr;
}

int32_t countbadeventvalues() {
  int32_t n = 0;
  for (int32_t ev = 0; ev < EVENTROWS && evtdata[ev].rarity != EVT_END; ev++) {
    // Just the first bad value of an event is reported, so the result counts events, not values.
    const char *why = badeventvalue(evtdata[ev]);
    if (!why) continue;
    printf("%s in event %d: %s\n", why, ev, evtdata[ev].text ? evtdata[ev].text : "");
    n++;
  }
  return n;
}

void checkevents() {
  if (countbadeventvalues() > 0) {
    // The findings may still sit in the output buffer, so they are flushed before quit is called.
    fflush(stdout);
    quit("bad event value");
  }
  if (countsupercommon() > 0) {
    fflush(stdout);
    quit("super common event");
  }
  checkgame(3);
}

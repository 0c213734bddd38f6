#include "game/creation_standins.h"
#include <cstdio>
#include "game/records_com.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"

int32_t standin_startage(int32_t) { return 20; }

int32_t standin_getmaxhp(int32_t unr) { return unit[unr].hp; }

void standin_randomname(int32_t, char *name, int32_t) { name[0] = 0; }

void standin_healafflicts(int32_t) {}

void standin_addafflict(int32_t, int32_t) {}

const char *standin_unitname(int32_t unr) {
  static char buf[8][100];
  static int32_t next;
  char *b = buf[next];
  next = (next + 1) % 8;
  if (unr < 0 || unr >= MAXUNITS) return "no unit";
  int32_t mnr = unit[unr].mnr;
  if (mnr < 0 || mnr > highestmon) return "bad unit";
  int32_t c = unit[unr].cnr;
  if (c >= 0 && c < MAXCOMS)
    snprintf(b, 100, "%s the %s", com[c].name, mondata[mnr].name);
  else
    snprintf(b, 100, "%s", mondata[mnr].name);
  return b;
}

static const monrow *typeof_unit(int32_t unr) {
  if (unr < 0 || unr >= MAXUNITS) return nullptr;
  int32_t m = unit[unr].mnr;
  return m >= 0 && m <= MAXMNR ? &mondata[m] : nullptr;
}

int32_t standin_getatt(int32_t unr) {
  const monrow *m = typeof_unit(unr);
  return m ? m->att : 0;
}

int32_t standin_getdef(int32_t unr, int32_t) {
  const monrow *m = typeof_unit(unr);
  return m ? m->def : 0;
}

int32_t standin_getregen(int32_t) { return 0; }

int32_t standin_getmaxmorale(int32_t unr) {
  const monrow *m = typeof_unit(unr);
  return m ? m->mor : 0;
}

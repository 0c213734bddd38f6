#include "game/creation_standins.h"
#include <cstdio>
#include "game/records_com.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"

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

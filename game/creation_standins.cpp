#include "game/creation_standins.h"
#include <cstdio>
#include "game/records_com.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"

int32_t standin_getmonfx(int32_t mnr, int32_t attr) {
  if (mnr < 0 || mnr > MAXMNR || attr < 1) return 0;
  const monrow &m = mondata[mnr];
  for (int32_t i = 0; i < MONFX && m.fxid[i]; i++)
    if (m.fxid[i] == attr) return m.fxval[i];
  return 0;
}

int32_t standin_startage(int32_t) { return 20; }

int32_t standin_getmaxhp(int32_t unr) { return unit[unr].hp; }

int32_t standin_getmissile(int32_t unr, int32_t n) {
  int32_t mnr = unit[unr].mnr;
  if (mnr < 0 || mnr > MAXMNR) return 0;
  for (int32_t i = 0; i < MONWEAPONS; i++) {
    int32_t w = mondata[mnr].weapons[i];
    if (w <= 0 || w >= WEAPONROWS) break;
    if (weapondata[w].range != 0 && n-- == 0) return w;
  }
  return 0;
}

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

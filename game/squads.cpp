#include "game/squads.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_morale.h"
#include "game/rules_size.h"
#include "game/rules_squads.h"
#include "game/rules_unitstats.h"

int32_t getfreesquad(int32_t kingdom) {
  if (kingdom < 0 || kingdom > TEMPSQUADKDM) kingdom = TEMPSQUADKDM;
  int32_t base = kingdom * SQUADSPERKDM;
  // One pass over the tables instead of one per candidate; the draws stay the same.
  static uint8_t used[SQUADSPERKDM];
  for (auto &b : used) b = 0;
  for (int32_t i = 0; i <= highestunit; i++) {
    int32_t k = unit[i].snr - base;
    if (unit[i].hp > 0 && k >= 0 && k < SQUADSPERKDM) used[k] = 1;
  }
  // A leader keeps his squad number while all its units are dead; handing it
  // to another army would make both lead the same squad.
  for (int32_t c = 0; c <= highestcom; c++) {
    if (com[c].unr < 0) continue;
    for (int32_t s : com[c].snr) {
      int32_t k = s - base;
      if (k >= 0 && k < SQUADSPERKDM) used[k] = 1;
    }
  }
  for (int32_t t = 0; t < 200; t++) {
    int32_t k = random(SQUADSPERKDM);
    if (!used[k]) return base + k;
  }
  for (int32_t k = 0; k < SQUADSPERKDM; k++)
    if (!used[k]) return base + k;
  dbgprintf("*** Warning: out of squads, player %d\n", kingdom);
  return -1;
}

int32_t firstinsquad(int32_t snr) {
  if (snr == -1) return -1;
  for (int32_t i = 0; i <= highestunit; i++)
    if (unit[i].snr == snr && unit[i].hp > 0) return i;
  return -1;
}

int32_t squadsize(int32_t snr) {
  if (snr == -1) return 0;
  int32_t s = 0;
  for (int32_t i = 0; i <= highestunit; i++)
    if (unit[i].snr == snr && unit[i].hp > 0) s += getsize(i);
  return s;
}

int32_t squadmorale(int32_t snr) {
  if (snr == -1) return -1;
  setsqcache(1);
  int32_t n = 0, sum = 0;
  for (int32_t i = 0; i <= highestunit; i++) {
    if (unit[i].snr != snr || unit[i].hp <= 0) continue;
    n++;
    int32_t m = getmaxmorale(i);
    sum += m < 30 ? m : 30;
  }
  setsqcache(0);
  return n ? (n / 2 + sum) / n : 0;
}

int32_t squadformation(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "squadformation: bad unr");
  int32_t c = findsquadcom(unit[unr].snr);
  if (c < 0 || lastsquadslot < 0) return 0;
  return com[c].sqstate[lastsquadslot];
}

int32_t squadaddcnt(int32_t snr, int32_t n) {
  for (int32_t i = 0; i <= highestunit; i++)
    if (unit[i].snr == snr && unit[i].hp > 0) unit[i].mc = (int16_t)(unit[i].mc + n);
  return 1;
}

void squadorder(int32_t snr, uint8_t order, int32_t a1, int32_t a2, int32_t a3) {
  if (snr == -1) return;
  for (int32_t i = 0; i <= highestunit; i++) {
    unitrec &u = unit[i];
    if (u.snr != snr || u.hp <= 0) continue;
    u.order = order;
    u.a1 = a1;
    u.a2 = a2;
    u.a3 = a3;
  }
}

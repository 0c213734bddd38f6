#include "game/squads.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_morale.h"
#include "game/rules_size.h"
#include "game/rules_squads.h"
#include "game/rules_unitstats.h"
#include "game/squadunits.h"

int32_t getfreesquad(int32_t kingdom) {
  if (kingdom < 0 || kingdom > TEMPSQUADKDM) kingdom = TEMPSQUADKDM;
  int32_t base = kingdom * SQUADSPERKDM;
  // A leader keeps his squad number while all its units are dead; handing it
  // to another army would make both lead the same squad. The leaders are
  // looked at once, and only when a number no living unit carries comes up.
  static uint8_t led[SQUADSPERKDM];
  bool ledknown = false;
  auto used = [&](int32_t k) {
    if (firstsquadunit(base + k) >= 0) return true;
    if (!ledknown) {
      for (auto &b : led) b = 0;
      for (int32_t c = 0; c <= highestcom; c++) {
        if (com[c].unr < 0) continue;
        for (int32_t s : com[c].snr) {
          int32_t i = s - base;
          if (i >= 0 && i < SQUADSPERKDM) led[i] = 1;
        }
      }
      ledknown = true;
    }
    return led[k] != 0;
  };
  for (int32_t t = 0; t < 200; t++) {
    int32_t k = random(SQUADSPERKDM);
    if (!used(k)) return base + k;
  }
  for (int32_t k = 0; k < SQUADSPERKDM; k++)
    if (!used(k)) return base + k;
  dbgprintf("*** Warning: out of squads, player %d\n", kingdom);
  return -1;
}

int32_t firstinsquad(int32_t snr) {
  if (snr == -1) return -1;
  return firstsquadunit(snr);
}

int32_t squadsize(int32_t snr) {
  if (snr == -1) return 0;
  int32_t s = 0;
  eachinsquad(snr, [&](int32_t u) { s += getsize(u); });
  return s;
}

int32_t squadmorale(int32_t snr) {
  if (snr == -1) return -1;
  setsqcache(1);
  int32_t n = 0, sum = 0;
  eachinsquad(snr, [&](int32_t u) {
    n++;
    int32_t m = getmaxmorale(u);
    sum += m < 30 ? m : 30;
  });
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
  eachinsquad(snr, [&](int32_t u) { unit[u].mc = (int16_t)(unit[u].mc + n); });
  return 1;
}

void squadorder(int32_t snr, uint8_t order, int32_t a1, int32_t a2, int32_t a3) {
  if (snr == -1) return;
  eachinsquad(snr, [&](int32_t i) {
    unitrec &u = unit[i];
    u.order = order;
    u.a1 = a1;
    u.a2 = a2;
    u.a3 = a3;
  });
}

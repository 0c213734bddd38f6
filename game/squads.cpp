#include "game/squads.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_morale.h"
#include "game/rules_size.h"
#include "game/rules_squads.h"
#include "game/rules_unitstats.h"
#include "game/squadunits.h"

namespace {

// The squad numbers of one kingdom that commanders with a body list, by how
// many slots list each: made by one walk at the first ask while a tally is
// open, then kept by the writers that run while it is.
struct leadtally {
  int32_t kingdom = -1;
  bool open = false, made = false;
  uint16_t slots[SQUADSPERKDM];
} tally;

// led[k] set where a commander with a body lists squad base + k.
void walkleaders(int32_t base, uint8_t *led) {
  memset(led, 0, SQUADSPERKDM);
  for (int32_t c = 0; c <= highestcom; c++) {
    if (com[c].unr < 0) continue;
    for (int32_t s : com[c].snr) {
      int32_t i = s - base;
      if (i >= 0 && i < SQUADSPERKDM) led[i] = 1;
    }
  }
}

}  // namespace

void opensquadtally(int32_t kingdom) {
  tally.kingdom = kingdom;
  tally.open = true;
  tally.made = false;
}

void closesquadtally() { tally.open = false; }

void noteledsquad(int32_t was, int32_t now) {
  if (!tally.open || !tally.made) return;
  const int32_t base = tally.kingdom * SQUADSPERKDM;
  if (was - base >= 0 && was - base < SQUADSPERKDM) {
    if (tally.slots[was - base] == 0) failf("noteledsquad: squad %d was not led", was);
    tally.slots[was - base]--;
  }
  if (now - base >= 0 && now - base < SQUADSPERKDM) tally.slots[now - base]++;
}

int32_t getfreesquad(int32_t kingdom) {
  if (kingdom < 0 || kingdom > TEMPSQUADKDM) kingdom = TEMPSQUADKDM;
  int32_t base = kingdom * SQUADSPERKDM;
  // A leader keeps his squad number while all its units are dead; handing it
  // to another army would make both lead the same squad. The leaders are
  // looked at once, and only when a number no living unit carries comes up;
  // an open tally of the kingdom knows them without a walk.
  static uint8_t led[SQUADSPERKDM];
  const bool tallied = tally.open && tally.kingdom == kingdom;
  bool ledknown = false;
  auto used = [&](int32_t k) {
    if (firstsquadunit(base + k) >= 0) return true;
    if (tallied) {
      if (!tally.made) {
        memset(tally.slots, 0, sizeof tally.slots);
        for (int32_t c = 0; c <= highestcom; c++)
          if (com[c].unr >= 0)
            for (int32_t s : com[c].snr)
              if (s - base >= 0 && s - base < SQUADSPERKDM) tally.slots[s - base]++;
        tally.made = true;
      }
#ifndef NDEBUG
      if (!ledknown) {
        walkleaders(base, led);
        for (int32_t i = 0; i < SQUADSPERKDM; i++)
          failif((tally.slots[i] > 0) != (led[i] != 0), "getfreesquad: squad %d led %d, the tally gave %d", base + i,
                 led[i], tally.slots[i]);
        ledknown = true;
      }
#endif
      return tally.slots[k] > 0;
    }
    if (!ledknown) {
      walkleaders(base, led);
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

/*
 * Looks up monster types by name and adds up their magic skills from a separate table keyed by
 * type number. Both tables are scanned from the start to their end marker.
 */
#include "gamedata/monsters.h"

#include "foundation/strings.h"

char fixednames[MONROWS][NAMELEN];
int32_t highestmon;
int32_t statshighestmon;

int32_t monnr(const char *name) {
  if (!name) return -1;
  for (int32_t m = 0; m < MONROWS && mondata[m].spr != -1; m++)
    if (strcaseeq(mondata[m].name, name) == 0) return m;
  return -1;
}

int32_t getsa(int32_t mnr, int32_t key) {
  int32_t sum = 0;
  for (int32_t i = 0; i < SPELLABROWS && spellab[i].mnr >= 0; i++) {
    const spellabrow &r = spellab[i];
    if (r.mnr != mnr) continue;
    bool mask = r.key >= SA_MASK;
    switch (key) {
      case SA_RANDOMSUM:
        // Adds the raw mask values, without converting them to levels.
        if (mask) sum += r.value;
        break;
      case SA_SUM:
      case SA_SUMNOHOLY:
        if (mask) {
          // Hundreds are levels: a mask value of 230 adds 2, and one below 100 adds nothing.
          if (r.value >= 100) sum += r.value / 100;
        } else if (!(key == SA_SUMNOHOLY && r.key == 8)) {
          sum += r.value;
        }
        break;
      default:
        // The first matching row wins, cut to 16 bits; later rows are not added.
        if (r.key == key) return (int16_t)r.value;
    }
  }
  return sum;
}

int32_t lastbuiltinmon() {
  int32_t m = 0;
  while (m < MONROWS && mondata[m].spr != -1) m++;
  return m - 1;
}

int32_t monsprnext() {
  int32_t top = 0;
  for (int32_t m = 0; m < MONROWS && mondata[m].spr != -1; m++)
    if (mondata[m].spr > top) top = mondata[m].spr;
  return top + 1;
}

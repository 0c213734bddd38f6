/*
 * Finds items by name and draws random ones by scanning the item table up to its END row. Lookups
 * and draws start at row 1, because row 0 stands for none and 0 is their answer when nothing fits.
 */
#include "gamedata/items.h"

#include "foundation/random.h"
#include "foundation/strings.h"

// Rows 1.. up to the END row; deleted rows are left to the callers.
static int32_t lastitem() {
  int32_t i = 1;
  while (i < ITEMROWS && itemdata[i].constlevel != CL_END) i++;
  return i - 1;
}

// A missing code and a stored value of 0 both give 0, so randmitem treats an attribute with value
// 0 as not carried.
static int32_t itemattr(const itemrow &r, int32_t code) {
  for (int32_t i = 0; i < ITEMFX && r.fxid[i]; i++)
    if (r.fxid[i] == code) return r.fxval[i];
  return 0;
}

int32_t mitemnr(const char *name) {
  if (!name) return 0;
  int32_t last = lastitem();
  for (int32_t i = 1; i <= last; i++)
    if (itemdata[i].constlevel != CL_DELETED && strcaseeq(itemdata[i].name, name) == 0) return i;
  return 0;
}

int32_t randmitem(int32_t level, int32_t attribute) {
  static int32_t cand[MAXCANDIDATES];
  int32_t n = 0;
  int32_t last = lastitem();
  for (int32_t i = 1; i <= last && n < MAXCANDIDATES; i++) {
    const itemrow &r = itemdata[i];
    if (r.constlevel == CL_DELETED || itemattr(r, FX_RESTRICTED) >= 1) continue;
    if (level != -1 && r.constlevel != level) continue;
    if (attribute != 0 && itemattr(r, attribute) == 0) continue;
    cand[n++] = i;
  }
  if (n == 0) return 0;
  return cand[random(n)];
}

int32_t randmitemlvl(int32_t level) { return randmitem(level, 0); }

int32_t itemsprmax() {
  int32_t top = 0;
  // Unlike the draws, this scan includes row 0 and deleted rows.
  for (int32_t i = 0; i < ITEMROWS && itemdata[i].constlevel != CL_END; i++)
    if (itemdata[i].spr > top) top = itemdata[i].spr;
  return top;
}

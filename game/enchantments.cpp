/*
 * Hands out slots in the ench table and searches it. A slot with a kind of 0 or less is free, and
 * highestench bounds both scans.
 */
#include "game/enchantments.h"
#include "foundation/fatal.h"
#include "game/records_ench.h"
#include "game/records_unit.h"

int32_t newench(int32_t kind, int32_t target, int32_t caster, int32_t strength) {
  dbgprintf("newench %d\n", kind);
  // Gaps are reused first: with slots 0 and 2 in use and highestench 2, the result is 1.
  int32_t e = 0;
  while (e <= highestench && ench[e].kind > 0) e++;
  if (e >= MAXENCH) {
    dbgprintf("*** Warning: out of ench\n");
    return -1;
  }
  enchrec &r = ench[e];
  r.kind = (int16_t)kind;
  r.elnr = (int16_t)target;
  r.caster = caster;
  r.strength = (int16_t)(uint16_t)strength;
  // Fixed at creation from the caster's unit; a caster outside the unit table gives -1.
  r.eowner = caster >= 0 && caster < MAXUNITS ? unit[caster].owner : -1;
  r.spell = 0;
  r.eaux1 = 0;
  r.eaux2 = -1;
  for (int32_t &d : r.edata) d = 0;
  if (e > highestench) highestench = e;
  return e;
}

int32_t findench(int32_t kind, int32_t target, int32_t owner) {
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++) {
    const enchrec &r = ench[e];
    if (r.kind <= 0) continue;
    if (kind != -1 && r.kind != kind) continue;
    if (r.elnr != target) continue;
    if (owner != -1 && r.eowner != owner) continue;
    return e;
  }
  return -1;
}

// Stand-ins until these displays are written: each adds nothing to the box.
#include "info/screens/weapons.h"

#include "foundation/fatal.h"

// Keeps the signature of the header so that callers link; the row they are building gets no icons
// and no value from it.
void dmgtypehelp(int32_t action, int32_t dmgtype, int32_t damage, int32_t low, int32_t high) {
  (void)action, (void)dmgtype, (void)damage, (void)low, (void)high;
  dbgprintf("dmgtypehelp: not built yet\n");
}

void weaponflagtext(int32_t dmgtype, int32_t low, int32_t high, int32_t casterflag) {
  (void)dmgtype, (void)low, (void)high, (void)casterflag;
  dbgprintf("weaponflagtext: not built yet\n");
}

void weaponarmortable(int32_t mnr, int32_t unr) {
  (void)mnr, (void)unr;
  dbgprintf("weaponarmortable: not built yet\n");
}

// Returns at once without showing a frame, so the caller does not wait for an Exit.
void weaponbox(int32_t wpn) {
  (void)wpn;
  dbgprintf("weaponbox: not built yet\n");
}

void armorbox(int32_t arm) {
  (void)arm;
  dbgprintf("armorbox: not built yet\n");
}

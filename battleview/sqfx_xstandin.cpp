// Stand-in until the real one lands: nothing is shown, but the pictures draw
// their figure offsets as the real ones do.
#include "battleview/sqfx.h"
#include "foundation/random.h"
#include "game/records_unit.h"

void addsqfx(int32_t x, int32_t y, int32_t spr, int32_t len) {
  if (x < 0 || y < 0 || spr < 0 || len < 1) return;
  random(7);
  random(7);
}

void addunitsqfx(int32_t unr, int32_t spr, int32_t len) {
  if (unr < 0 || unr >= MAXUNITS) return;
  addsqfx(unit[unr].x, unit[unr].y, spr, len);
}

int32_t battlewait() { return 0; }
void unitpos3d(int32_t, float *x, float *y) { *x = *y = 0; }
void floatnbr(float, float, int32_t) {}
void unitvisfx(int32_t, int32_t) {}
void unitfloattext(int32_t, float, float, float, float, float, const char *) {}

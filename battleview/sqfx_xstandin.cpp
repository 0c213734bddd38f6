// Stand-in until the real one lands: nothing is shown.
#include "battleview/sqfx.h"

void unitpos3d(int32_t, float *x, float *y) { *x = *y = 0; }
void floatnbr(float, float, int32_t) {}
void unitvisfx(int32_t, int32_t) {}
void unitfloattext(int32_t, float, float, float, float, float, const char *) {}

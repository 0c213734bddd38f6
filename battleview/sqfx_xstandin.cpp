// Stand-in until the real one lands: nothing is shown.
#include "battleview/sqfx.h"

void floatnbr(float, float, int32_t) {}
void unitvisfx(int32_t, int32_t) {}
void unitfloattext(int32_t, float, float, float, float, float, const char *) {}

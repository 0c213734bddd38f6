// Stand-ins until battle spellcasting lands: nobody casts, and nothing draws.
#include "magic/battlecast.h"

int32_t com_castspl(int32_t, int32_t, int32_t, int32_t, int32_t) { return -9; }
int32_t castspell(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) { return -1; }
int32_t evalspell(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t *x, int32_t *y) {
  if (x) *x = -1;
  if (y) *y = -1;
  return 0;
}
int32_t gispl(int32_t, int32_t) { return 0; }
void forgetcaches() {}

// Stand-in until the real one lands: no horror is found.
#include "host/horrors.h"

int32_t randhorror(int32_t, int32_t, int32_t *doom) {
  if (doom) *doom = 0;
  return 0;
}

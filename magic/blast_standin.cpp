// Stand-in until the blast engine lands: an area hits nobody and draws nothing.
#include "magic/blast.h"

int32_t blastsquare(int32_t, int32_t, int32_t, int32_t, int64_t, int32_t, int32_t, uint32_t, uint32_t,
                    int32_t, int32_t, int32_t, int32_t, int32_t) {
  return 0;
}

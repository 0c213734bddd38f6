#include "magic/levelvalue.h"
#include <limits>

int64_t levelvalue(int64_t value, int32_t level) {
  if (value < 1000) return value;
  int64_t step = 1000 - (int64_t)level;  // what each round takes off
  if (step > 0) {
    // Rounds until the value drops below 1000; a high level can need more
    // rounds than the value has thousands.
    int64_t rounds = (value - 1000) / step + 1;
    return value - rounds * step;
  }
  // A level of 1000 or more never brings the value down; take the plain
  // reading, held within range.
  int64_t per = value / 1000, rest = value % 1000;
  if (per > (std::numeric_limits<int64_t>::max() - rest) / level) return std::numeric_limits<int64_t>::max();
  return rest + per * level;
}

// Stand-in until the real one lands: the war value alone, without the
// computer players' own bookkeeping.
#include "ai/diplo.h"

#include <algorithm>

#include "game/records_numbers.h"
#include "game/records_tables.h"
#include "game/rules_alliance.h"

int32_t adddiplo(int32_t a, int32_t b, int32_t amount, int32_t floor) {
  if (a < 0 || b < 0 || a >= MAXKINGDOMS || b >= MAXKINGDOMS || allied(a, b)) return 0;
  int32_t v = std::clamp(std::max(floor, warmatrix[a][b] + amount), -128, 127);
  warmatrix[a][b] = static_cast<int8_t>(v);
  return v;
}

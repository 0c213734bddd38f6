// One input through the model-file reader, into empty tables and appended
// once more after itself; an accepted file must leave only texture numbers
// that name pictures of the tables. Shared by the fuzz target and the test
// that replays the corpus.
#pragma once
#include <cstdint>
#include <cstdlib>

#include "foundation/t3f.h"

inline bool t3fnumbersok() {
  for (int32_t n = 0; n <= highesttmod; n++) {
    const tmod &m = tmods[n];
    for (int32_t i = 0; i < m.ntri; i++)
      if (m.tex[i] >= 0 && (m.tex[i] > highesttexobj || texobjs[m.tex[i]].w <= 0)) return false;
    if (m.lodkind > 0 && (m.lodtex < 0 || m.lodtex > highesttexobj || texobjs[m.lodtex].w <= 0)) return false;
  }
  return true;
}

inline bool t3ffuzz(const uint8_t *data, size_t size) {
  DeinitTavrelModel();
  const int32_t r = readt3f(data, static_cast<int64_t>(size), nullptr);
  if (r >= 0) {
    const int32_t hm = highesttmod, ht = highesttexobj;
    if (!t3fnumbersok()) abort();
    if (readt3f(data, static_cast<int64_t>(size), nullptr) >= 0 && !t3fnumbersok()) abort();
    else if (highesttmod < hm || highesttexobj < ht) abort();
  }
  DeinitTavrelModel();
  return r >= 0;
}

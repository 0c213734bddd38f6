// Ritual orders from the input cast by the small ritual phase of the magic
// tests: every order and argument an orders file may hold, on mages of the
// three nations of the test game. Nothing may stop the program, and the
// state must pass the consistency check afterwards. True when every order
// named a ritual the phase casts; false when one was passed over. Shared by
// the fuzz target and the test that replays the corpus.
//
// The input is a list of at most 16 records of 17 bytes: the order byte
// (0 and 1 mean the one-time and the monthly ritual order, any other value
// is that order), then _a1 .. _a4 as little-endian 32-bit numbers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "tests/magic/ritualharness.h"

enum { RITFUZZREC = 17, RITFUZZMAX = 16 };

inline int32_t ritfuzzword(const uint8_t *p) {
  return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 | (uint32_t)p[3] << 24);
}

inline bool ritualfuzz(const uint8_t *data, size_t size) {
  ritualgame();
  const int32_t caps[] = {FIXCAPA, FIXCAPB, FIXCAPC};
  bool all = true;
  for (size_t r = 0; r < RITFUZZMAX && (r + 1) * RITFUZZREC <= size; r++) {
    const uint8_t *p = data + r * RITFUZZREC;
    const int32_t k = FIXA + (int32_t)(r % 3);
    const int32_t c = ritualmage(k, caps[r % 3], P_FIRE, 5);
    if (c < 0) break;
    for (int32_t path = 0; path < NPATHS; path++) com[c].paths[path] = 5;
    com[c].host_order = p[0] == 0 ? (uint8_t)ORDER_RITUAL : p[0] == 1 ? (uint8_t)ORDER_MONTHLYRITUAL : p[0];
    com[c]._a1 = ritfuzzword(p + 1);
    com[c]._a2 = ritfuzzword(p + 5);
    com[c]._a3 = ritfuzzword(p + 9);
    com[c]._a4 = ritfuzzword(p + 13);
    const int32_t s = com[c]._a1;
    if ((p[0] > 1 && p[0] != ORDER_RITUAL && p[0] != ORDER_MONTHLYRITUAL) || !isspellrow(s) ||
        spelldata[s].effect < SPELL_RITUAL)
      all = false;
  }
  hostrituals();
  hostrituals();  // the monthly orders once more, on the world the first round left
  return all;
}

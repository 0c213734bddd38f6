// Fort types and their additions. Not changed by mods.
#pragma once
#include <cstdint>

enum { FORTROWS = 50 };
enum : uint32_t { FORT_ADDITION = 0x10000, FORT_ROADS = 0x20000 };

struct fortrow {
  const char *name;
  int16_t picture;  // map picture; -1 marks the END row
  int16_t admin;
  int16_t defence;
  int16_t supply;  // supply storage
  int16_t cost;    // gold
  int16_t months;  // to build
  uint32_t flags;
};
extern fortrow fortdata[FORTROWS];

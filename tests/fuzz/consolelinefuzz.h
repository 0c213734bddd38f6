// One typed console line through the command matcher and the number reader
// at every position. Shared by the fuzz target and the test that replays the
// corpus: a line is accepted when a row of the table matches it.
#pragma once
#include <cstdint>
#include <cstring>

#include "info/console.h"

inline bool consolelinefuzz(const uint8_t *data, size_t size) {
  char line[CONSOLELEN + 1];
  const size_t n = size < static_cast<size_t>(CONSOLELEN) ? size : static_cast<size_t>(CONSOLELEN);
  memcpy(line, data, n);
  line[n] = 0;
  const size_t len = strlen(line);
  int32_t nums[2];
  for (size_t skip = 0; skip <= len + 1; skip++)
    for (int32_t count = 1; count <= 2; count++) readconsolenums(line, static_cast<int32_t>(skip), nums, count);
  return consolerow(line) >= 0;
}

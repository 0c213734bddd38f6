// One input through the whole-sheet check and, when it passes, through every
// decoder of the sheet's entries. Shared by the fuzz target and the test that
// replays the corpus.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/sheetfile.h"

// Entries decoded per input, to keep each run fast; the check covers them all.
constexpr int32_t SHEETFUZZ_ENTRIES = 64;

inline bool sheetfuzz(const uint8_t *data, size_t size) {
  if (size > 0x7fffffff) return false;
  if (!checksheet(data, (int64_t)size, nullptr)) return false;
  std::vector<uint8_t> sheet(data, data + size);  // PSP writes into its own copy
  const int32_t n = sfs(sheet.data()), version = sheet[7];
  for (int32_t i = 0; i < n && i < SHEETFUZZ_ENTRIES; i++) {
    int32_t w, h, flags;
    uint32_t uoff, poff;
    if (!sprmeta(sheet.data(), i, &w, &h, &flags, &uoff, &poff)) abort();
    if (uoff || poff) {
      std::vector<uint8_t> rgba((size_t)w * h * 4);
      dss(sheet.data(), i, rgba.data(), w, h);
      std::vector<uint8_t> small(7 * 5 * 4);
      dss(sheet.data(), i, small.data(), 7, 5);
    }
    if (version == 1) continue;
    ISB(sheet.data(), i);
    if (uoff || poff) {
      GSP(sheet.data(), i, -1, -1);
      GSP(sheet.data(), i, w / 2, h / 2);
      GSP(sheet.data(), i, w + 5, h + 5);
    }
    if (uoff) {
      PSP(sheet.data(), i, w, h, 0x1234);
      PSP(sheet.data(), i, -3, 1, 0xf81f);
    }
  }
  forgetsheetscratch(sheet.data());
  ST(sheet.data(), "a");
  for (int32_t k = 0; k <= 3; k++) STBN(sheet.data(), k);
  return true;
}

// Replays a fuzz corpus in a test: every kept input goes through the fuzz
// function again, and those named ok_... must be accepted, bad_... refused.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/files.h"
#include "foundation/heap.h"

// fuzz(data, size) answers whether the input was accepted; reason is the
// text that says why the last one was refused. The number of named inputs.
template <class F>
int32_t replaycorpus(const std::string &dir, F fuzz, const char *reason) {
  int32_t named = 0;
  for (const auto &entry : std::filesystem::directory_iterator(dir)) {
    const std::string path = entry.path().string(), name = entry.path().filename().string();
    std::vector<uint8_t> input;
    if (uint8_t *p = static_cast<uint8_t *>(tryloadmalloc(path.c_str()))) {
      input.assign(p, p + loadsize);
      myfree(p);
    }
    const bool ok = fuzz(input.data(), input.size());
    const bool wantok = name.rfind("ok_", 0) == 0, wantbad = name.rfind("bad_", 0) == 0;
    if (!wantok && !wantbad) continue;
    named++;
    EXPECT_EQ(ok, wantok) << name << ": " << reason;
  }
  return named;
}

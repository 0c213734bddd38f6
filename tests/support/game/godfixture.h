// Pretender tests on the shipped tables: the monster, magic skill, nation and
// epithet tables are copied before each test and put back after it, so a
// test may add made-up chassis and nations or patch rows.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <initializer_list>
#include <utility>

using pathlist = std::initializer_list<std::pair<int32_t, int32_t>>;  // path, level
using featlist = std::initializer_list<std::pair<int32_t, int32_t>>;  // code, value

inline constexpr int32_t TESTCHASSIS = 3000;  // made-up chassis rows from here on, all within reach of random

class GodTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// A chassis in a row past the shipped ones: design-point price, start
// orvane strength (and rank), new-path cost and its own path levels.
int32_t makechassis(int32_t row, int16_t price, int32_t orv, int32_t pathcost, pathlist paths,
                    uint64_t flags = 0);
void addmonfx(int32_t row, int32_t fx, int32_t value);
// Nation row n with only these feats and this god list.
void makegodnation(int32_t n, featlist feats, std::initializer_list<int32_t> gods);
// Every nation slot free, so that a test's nations are the only ones.
void freeallnations();
// What the log holds now.
std::string godlog();

// The game tests' hand-made games, with the spell table kept as shipped
// between tests and every spellbook and research level empty.
#pragma once
#include <cstdint>
#include <gtest/gtest.h>

#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

class MagicTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A spell row past the shipped ones: the name, school, research level and
  // first path with its level; the rest empty.
  int32_t makespell(int32_t row, const char *name, int32_t school, int32_t level, int32_t path, int32_t pathlevel);
};

// Tests change the built-in tables in place, as mods do; this fixture puts
// every table back after each test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>

class TablesTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Copies a name into a fixed field.
template <size_t N>
void setname(char (&field)[N], const char *name) {
  strncpy(field, name, N - 1);
  field[N - 1] = 0;
}

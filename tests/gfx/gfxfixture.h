// The window tests: every test opens (once per process) the program's
// window on the virtual display and starts from a quiet input state.
#pragma once
#include <gtest/gtest.h>

#include "tests/support/display/vdisplay.h"

class WindowTest : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
};

// Small battlefields for the battle view's ground tests.
#pragma once
#include <cstdint>
#include <string>

#include "tests/support/randdraws.h"

namespace bvtest {

// A field of w x h cells at one height with a vertex block, no boxes, no
// flags, a 20 x 10 grid at (0, 0) and fresh shadows.
void flatfield(int32_t w, int32_t h, float height);
std::string readlog();
// The fixture game fought in its first province on a flat 64 x 64 field with
// empty squares.
void fixturefield();

}  // namespace bvtest

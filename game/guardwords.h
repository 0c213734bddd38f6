// Five words of known value kept apart among the program's globals: the
// consistency check stops the program with "bugtrap N" when a stray write
// has changed one of them.
#pragma once
#include <cstdint>

enum { GUARDVALUE = 12345 };

extern int32_t guardword1, guardword2, guardword3, guardword4, guardword5;

void setguardwords();  // all five to GUARDVALUE

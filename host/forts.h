// A province's list of fort types built before or open to it.
#pragma once
#include <cstdint>

enum { FORTOPTS = 8 };  // slots of a province's fort list; a 0 ends it

// Puts the fort type into the first empty slot of the province's list and
// ends the list after it when there is room; the slot, or -1 for a negative
// province, a type below 1, a type already listed or a full list.
int32_t addfortopt(int32_t lnr, int32_t fort);
// Lists every fort type the fort owner may build in the province.
void maxfort(int32_t lnr);

// The unit information boxes.
#pragma once
#include <cstdint>

void ustatbox(int32_t unr, int32_t a, int32_t b, int32_t mode);  // a unit's box
void mnrstatbox(int32_t mnr, int32_t mode);  // a monster type's, through a temporary unit

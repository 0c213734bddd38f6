// The first living unit of every squad, listed once by one pass over the
// units for a battle pass that asks it unit after unit; valid while the pass
// kills, creates or regroups no unit.
#pragma once
#include <cstdint>

void sqfirstbuild();
int32_t sqfirst(int32_t snr);  // as firstinsquad, read from the list
void sqfirstdone();

// Afflictions given by wounds.
#pragma once
#include <cstdint>

void addafflict(int32_t unr, int32_t loc);   // a light affliction of the hit location, 0 random
void addafflict2(int32_t unr, int32_t loc);  // a serious one, within the type's immunities
void addfx600(int32_t unr);                  // one more lost arm, when it has one to lose
void addfx602(int32_t unr);                  // one more lost eye
void healafflictn(int32_t unr, int32_t n);   // heals afflictions n times

// Refreshes of the battle view that the battle engine calls; none of them
// draws from the game's generator or changes a rule.
#pragma once
#include <cstdint>

void bgshow();
void bgshowtick();
void bgshowslow();
void bgwait(int32_t ms);
int32_t battlewait();  // flies every missile to its end; 0 when there was none

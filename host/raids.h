// Raiders striking a province from outside, and sneaking commanders found
// by the patrols of the province they hide in.
#pragma once
#include <cstdint>

// The raider cnr is caught by the patrols and defence of lnr and fights
// them in the scratch province; nobody to fight him means no battle.
void interceptraider(int32_t cnr, int32_t lnr);

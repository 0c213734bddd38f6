// Raiders striking a province from outside, and sneaking commanders found
// by the patrols of the province they hide in.
#pragma once
#include <cstdint>

// The raider cnr is caught by the patrols and defence of lnr and fights
// them in the scratch province; nobody to fight him means no battle.
void interceptraider(int32_t cnr, int32_t lnr);
// Whether the patrols of the target catch the raider on his way in: one
// try per four points of patrol strength, each against his speed.
bool raidcaught(int32_t cnr, int32_t target);
// The patrol strength a sneaker meets in lnr: with a roll when there is any
// patrol at all, less what the unrest there takes away.
int32_t sneakpatrol(int32_t lnr);

// Repair passes that cut squad links that no longer hold.
#pragma once
#include <cstdint>
#include <vector>

// A unit leaves its squad when the squad has no leader, the leader is dead,
// has another owner or stands in another province (province 0 excepted).
void fixunitrefs();
// The same for the given units alone (each once, in any order), after a
// change that could break only their links; the commanders' squad slots of
// other kingdoms are cut for all commanders, as fixunitrefs does.
void fixunitrefsof(std::vector<int32_t> units);
// A commander's squad slot whose squad has no living unit is emptied.
void fixcomslots();

// Repair passes that cut squad links that no longer hold.
#pragma once

// A unit leaves its squad when the squad has no leader, the leader is dead,
// has another owner or stands in another province (province 0 excepted).
void fixunitrefs();
// A commander's squad slot whose squad has no living unit is emptied.
void fixcomslots();

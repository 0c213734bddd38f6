// The state of the battle being fought: one battle at a time, reused by the next.
#pragma once
#include <cstdint>

extern int32_t batland;      // province of the battle, -1 outside battles
extern int32_t rightplayer;  // defender, the right side of the field
extern int32_t leftplayer;   // attacker, the left side of the field
extern int32_t battleturn;   // 0 after set-up, one more after every turn of the third side
extern int32_t routedside;   // the kingdom that routed, -1 none

// Kingdom of the monsters that rise hostile to both armies during a battle.
enum { THIRDSIDE = 3 };

// Stand-ins for calls of the host into subsystems that are not written yet.
// Each does the least its real counterpart promises; replace each by the real
// call when that lands.
#pragma once
#include <cstdint>

void standin_ai_run(int32_t kdm);  // gives no orders: the kingdom keeps its stored ones
// Keeps exactly the status bits that outlast a battle.
void standin_clearbattlestatus(int32_t unr);
// Ends the unit for good: no hit points, no province, no squad; a commander's
// record is freed unless he is a pretender god or in the hall of fame.
void standin_prophetdied(int32_t unr);
// The game's mod list: nothing executes mods yet, so it is only logged.
void standin_enablegameinfomods();
void standin_updatemods();

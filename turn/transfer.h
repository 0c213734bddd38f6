// Moving a unit into a commander's squad, under the rules a squad keeps.
#pragma once
#include <cstdint>

// 1 done, 0 the unit, the squad and the commander are not in one province,
// -1 refused, -2 his leadership is full. cnr -1 takes the unit out of any
// squad; snr -1 asks for a new squad of the commander; with keepout a
// refused unit stays without squad instead of going back to its old one.
int32_t transferunit(int32_t unr, int32_t cnr, int32_t snr, int32_t keepout);

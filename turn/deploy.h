// Keeping deployment positions and formations within their rules.
#pragma once
#include <cstdint>

enum { FORM_BOX = 0, FORM_LINE = 1, FORM_SPARSE = 2, FORM_SKIRMISH = 3, FORM_DOUBLE = 4 };
enum { DEPLOYMIN = -8, DEPLOYMAX = 9 };

// sq 0..4: an undisciplined squad skirmishes, its position is clamped; sq
// below 0: the commander's own position is clamped.
void enfpos(int32_t cnr, int32_t sq);

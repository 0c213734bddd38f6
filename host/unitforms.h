// Units that take another form by terrain or by an ability, and units that
// drown in an element they cannot live in.
#pragma once
#include <cstdint>

void dowatershape();               // sea, land, forest and non-forest forms by where each unit stands
void shapechangefx(int32_t unr);   // a unit with a forced form takes it
void revertshapes();               // troops go back to their weaker other shape

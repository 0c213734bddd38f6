// The mark of the province a screen views, drawn on the map under the
// provinces' symbols.
#pragma once
#include <cstdint>

// Adds the mark of lnr to the frame's GUI areas (nothing without a picture).
void markprovince(int32_t lnr);
// The province last marked and its box on the picture, -1 when none.
int32_t markedprovince(float *x, float *y, float *w, float *h);

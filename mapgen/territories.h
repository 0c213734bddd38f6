// The territories of a generated map: growing the provinces over the
// province map from their centres, smoothing their borders, fitting their
// heights to their kind and drawing the borders into the picture.
#pragma once
#include <cstdint>

// Rebuilds ownermap from the centres; firstpass picks the first pass's limits.
void dividemap(int32_t showprogress, int32_t firstpass);
void growstep();  // one random-walk growth step for every province
// One pass of spreading into random neighbours: a land province takes water
// at landwet percent, a sea province land at seadry percent; the unowned
// pixels found.
int32_t spreadstep(int32_t landwet, int32_t seadry);
// One pass filling unowned pixels from owned neighbours at take percent; the
// unowned pixels found.
int32_t expown(int32_t take, int32_t seadry);
void prettifyborders(int32_t passes, int32_t showprogress);
// Raises land provinces and lowers sea provinces until their pixels fit.
void extraseawater(int32_t showprogress);
int32_t isborder(int32_t x, int32_t y);  // its right, lower or lower-right pixel has another owner
// Distance to the nearest border pixel within r; beyond r a value above r².
float borderdist(int32_t x, int32_t y, int32_t r);
void drawborders(int32_t showprogress);

// The neighbours of a generated map's provinces from their shared border
// pixels, and the dark rim along the map edges that do not wrap.
#pragma once
#include <cstdint>

// Border pixels of the last counted province towards each province (0 the
// unowned pixels).
extern int32_t nborpix[1505];
void countnborpix(int32_t lnr);  // refills nborpix for one province
void rmgnbors(int32_t showprogress);
// Darkens and fades the picture over a band of about width pixels along the
// chosen edges.
void lightedges(int32_t width, int32_t showprogress, int32_t doeastwest, int32_t donorthsouth);

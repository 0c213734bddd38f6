// The picture of a generated map: the colours from the heights, the dirt
// over the land, and the decoration records drawn into it.
#pragma once
#include <cstdint>

// Chooses the palette of this map (ground, sea, shallow, abyss) and colours
// every pixel from its height.
void colourmap(int32_t showprogress);
// Dirt spots over the land and a little darkening noise; nothing with a
// ground noise of 0.
void dirtify(int32_t showprogress);
void dirtdisc(int32_t cx, int32_t cy, int32_t r);  // one soft dirt spot on land
// Drawing order: the records placed with the land checks first, then the
// others; within each, from the bottom of the map up. Stable.
void sortmapsprites(int32_t showprogress);
// Draws the decoration records into the picture, which lies upside down
// while they are drawn; again across a wrapping seam.
void drawsprites(int32_t showprogress);

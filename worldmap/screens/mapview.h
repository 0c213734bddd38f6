// What the frame driver asks of the world map's screens: drawing the map
// picture in the 2D pass and the per-frame scrolling. The view's centre is
// mapcamx, mapcamy (worldmap/bigmap.h) and its zoom mapzoom.
#pragma once
#include <cstdint>

void drawmapcur(float cx, float cy, float zoom, float bright, float alpha);
int32_t mapcoversscreen(float cx, float cy, float zoom);
int32_t scrollmap(float seconds, int32_t mode);  // mode -1 resets; non-zero when the view changed
int32_t keyscrollmap(float seconds);            // non-zero when the view changed
void freemaptex();

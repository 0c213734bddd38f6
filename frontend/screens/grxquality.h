// The graphics level's view distances, and the drop and reload of every GL
// object around a video mode change.
#pragma once
#include <cstdint>

// The 3D view distance (and the detail budgets) of a graphics level and a
// detail percentage.
void applygrxquality(int32_t level, int32_t percent);
float grxviewdist(int32_t level);  // the view distance of a level
void flushopengl();   // frees every GL object before a mode change
void reloadopengl();  // GL state again after it; textures come back on first use

// The graphics level: its detail distances, its particle capacity and its
// name, and the drop and reload of every GL object around a video mode
// change.
#pragma once
#include <cstdint>

// The nine detail distances of the battlefield (ground patches and their
// detail levels, mass objects) of a level; the mass objects' four scale with
// the view-range percentage. The 3D view distance follows the ground's range.
void applygrxquality(int32_t level, int32_t percent);
// The particle capacity a level asks for (the table holds fewer at most).
int32_t qualityparticles(int32_t level);
const char *qualityname(int32_t level);  // "Very High" .. "Very Low", "" for none
void flushopengl();   // frees every GL object before a mode change
void reloadopengl();  // GL state again after it; textures come back on first use

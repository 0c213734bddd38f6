// The random map generator's entries for making one map (--makemap).
#pragma once
#include <cstdint>

// Generates one map picture and its provinces. The parts are fractions; a
// width or height below 0 takes the default size.
void CreateRandomMap(const char *name, const char *dir, int32_t w, int32_t h, int32_t provinces, float rough,
                     float seapart, float mountpart, int32_t showprogress, int32_t antialias,
                     int32_t riverpart, int32_t ewwrap, int32_t nswrap, int32_t hills, int32_t cavepart,
                     float seasize);
// Writes the map file of the map just generated.
void writemapfile(const char *path, const char *picname, int32_t showprogress);
// The same, 0 instead of stopping when the file cannot be written.
int32_t trywritemapfile(const char *path, const char *picname, int32_t showprogress);

// Drawing the effect particles and the weather specks, the particle
// textures, and the additions that belong to drawing.
#pragma once
#include <cstdint>

#include "battleview/screens/bvscene.h"
#include "gfx/particles.h"
#include "gfx/weather.h"

// The live particles inside the box (bounds included): the smoke ones when
// smoke is set, the glowing ones when glow is set.
void drawparticles(int32_t glow, int32_t smoke, bvrange vis);
// n tries at still, almost invisible particles in a ring; their caller
// raises or lowers their alpha.
void particlering(int32_t n, float x, float y, float z, float radius, float r, float g, float b, float size);
void setfxtextures(uint32_t explosion, uint32_t smoke);
void freefxtextures();

// The screen particles: their own two textures, made through the background
// loader on first use, and their drawing; layer 0 or 1, any other all.
void setpart2dtexnames(const char *datadir);
void CreatePart2DTex();
void freepart2dtex();
void drawpart2ds(int32_t glow, int32_t smoke, int32_t layer);
void shiftpart2ds(float dx, float dy);
void zoompart2ds(float f, float cx, float cy);
void part2dburst(float x, float y, float r, float g, float b, float alpha, float size, int32_t n, float spread,
                 float gravity, float rate, int32_t kind);
void part2dring(int32_t n, float x, float y, float radius, float r, float g, float b, float size);
// n faint still specks around a point, each first moved by ten seconds.
void particledust(float x, float y, float z, float r, float g, float b, int32_t n, float size);
void part2ddust(float x, float y, float r, float g, float b, int32_t n, float size);

// The live weather specks between the camera and half the view distance.
void drawwp();

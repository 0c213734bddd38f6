// Random mass terrain: the catalogue and the box grid of a battlefield for
// the province's climate, thinned where the armies fight, with the solid
// objects marked as obstacles of the battle grid.
#pragma once
#include <cstdint>

// The free zone is x0 <= x < x1, y0 <= y < y1 with the coordinates truncated.
void randterrain(float fx, float fy, float fw, float fh, int32_t cold, int32_t death, uint32_t terrain);
// The free zone thinned in passes; the number of passes made.
int32_t thinfreezone(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Tall objects thinned in the 30 rows behind the zone, fewer further back.
void thinstrip(int32_t x0, int32_t x1, int32_t y1);
void grassfields(int32_t cold, int32_t death, uint32_t terrain);
void fieldwalk(int32_t x, int32_t y, int32_t base, int32_t range, int32_t n);
void setobstacle(int32_t x, int32_t y, int32_t value);  // the grid square under a map cell
float cellroughness(int32_t x, int32_t y);

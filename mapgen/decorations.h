// The decorations of a generated map: picture records drawn into the picture
// after the borders, and the soft colour blobs painted under them at once.
#pragma once
#include <cstdint>

// One decoration: a picture of the map decoration sheet at a picture pixel.
struct mapsprite {
  int32_t x, y;     // picture pixels
  int16_t picture;  // number in the map decoration sheet; -1 removed
  int16_t size;     // pixels
  uint8_t kind;     // 0 placed with the land checks, 1 placed unconditionally
};
enum { MAPSPRITEMAX = 100000 };
extern mapsprite mapsprites[MAPSPRITEMAX];
extern int32_t highmapsprite;  // -1 none
void clearmapsprites();
// Appends a record; -1 and nothing when the table is full.
int32_t addmapsprite(int32_t x, int32_t y, int32_t picture, int32_t size, int32_t kind);

// Blends a soft disc of the colour into the land pixels, strongest in the middle.
void paintblob(float x, float y, float radius, int32_t r, int32_t g, int32_t b, int32_t strength);
// 1 when the point must not carry a decoration of province p: outside it,
// by a chance that grows with the distance, always beyond the tolerance.
int32_t offprovince(int32_t x, int32_t y, int32_t p, int32_t tolerance);
void clearsprites(int32_t x, int32_t y, int32_t r);  // earlier records within r removed
// Up to count pictures of a picture code (a set when negative) over a
// square of side spread around the centre, each with its blob.
void scattersprites(int32_t count, int32_t p, int32_t cx, int32_t cy, int32_t spread, int32_t code, int32_t size,
                    int32_t tolerance, int32_t kind);
// One slightly irregular grid of farm fields near the centre.
void paintfarm(int32_t p, int32_t cx, int32_t cy, int32_t extent, int32_t fields, int32_t code, int32_t fieldsize,
               int32_t tolerance);
int32_t ismountain(int32_t x, int32_t y);  // the height at least the mountain level
// A listed border mountain of the pixel's mountain province d (or d / 2)
// pixels away along an axis.
int32_t nearmountborder(int32_t x, int32_t y, int32_t d);

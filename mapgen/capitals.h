// The provinces of a generated map: capital placement with each province's
// terrain, the centring of the capitals in their territories and the size
// classes against the average of their kind.
#pragma once
#include <cstdint>

// Sets the province count and each centre and terrain mask; m is the least
// distance of capitals from the map edge. Stops with "maparea too small for
// %d provinces" when they cannot be kept 2 pixels apart.
void placecapitals(int32_t m, int32_t showprogress, int32_t provinces);
float nearestcap(int32_t x, int32_t y);     // distance to the nearest centre; sqrt(99999999) none
float nearestseacap(int32_t x, int32_t y);  // the same over sea provinces
// More than 0.75 of the square of half-size size / 2 lies below sea level.
int32_t mostlysea(int32_t x, int32_t y, int32_t size);
// Land and water mix in the square (between 1 and 99 percent water).
int32_t coastal(int32_t x, int32_t y, int32_t size);
void sortprovs();  // provinces into reading order: top row first, left to right
// Find centre: the mean position of the province's pixels in the window of
// a third of the map around its centre, unwrapped positions averaged.
void FC(int32_t p, int32_t *x, int32_t *y);
void centercapitals(int32_t showprogress);
// The province's pixels; land goes to *land and water to *sea.
int32_t provarea(int32_t p, int32_t *land, int32_t *sea);
// Keeps each province's bounding box while the province map stays as it is,
// so that provarea and raiseprov look only there; off again with 0.
void provboxes(int32_t on);
// The rectangle that holds province p while the boxes are kept (empty for a
// province without pixels), else the whole map.
struct provrect {
  int32_t x0, x1, y0, y1;
};
provrect provscan(int32_t p);
void raiseprov(int32_t p, float change);  // adds the change to every pixel of the province
void calcsizes(int32_t showprogress);
extern int32_t rmglandcount;  // land provinces, counted by calcsizes
extern float avglandsize, avgseasize;  // pixels; 0 when the map has none of the kind

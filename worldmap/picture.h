// The analysis of a map picture: one pure white marker pixel at the centre
// of every province, borders drawn in red.
#pragma once
#include <cstdint>

// Loads the picture and numbers the provinces by their markers, row by row
// from the top, each row from the left (at most 1503). 1, or MAPREFUSED
// (reason in maperror) when no picture could be loaded.
int32_t FindCapitals(const char *gname, const char *picname);
void FindNbors();  // neighbour links of every province from the picture
void FPN(int32_t lnr, float limit);  // those of one province within the squared distance
// Red border crossings on the line, at most 2; 99 for a line of 5000 pixels or more.
int32_t countborders(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t pause);
int32_t isred(int32_t x, int32_t y);  // clamped to the picture
void CalcAutozoom();
int32_t nearestcentre(int32_t lnr, int32_t *dist);  // by Manhattan distance, -1 none
void checkcentres();  // warns about two centres 6 pixels or closer

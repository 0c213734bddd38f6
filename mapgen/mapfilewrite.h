// The map file of the map just generated: header commands, zoom hint,
// description, neighbour links with border kinds and a terrain mask per
// province; it also settles the border mountains and the provinces closed
// to player starts.
#pragma once
#include <cstdint>

// Neighbours that are not sea and not across a listed border mountain.
int32_t LandNbors(int32_t lnr);
int32_t SeaNbors(int32_t lnr);  // sea neighbours not across a listed border mountain
// 1 when the pair stands in mountborders in either order.
int32_t ismountborder(int32_t a, int32_t b);
// The zoom hint: 75 over the typical distance between neighbouring centres.
float mapzoomhint();

// The score graphs and the site and fort boxes.
#pragma once
#include <cstdint>

// The score graphs.
void graphscreen(int32_t viewer);
// The site box of site fnr in province lnr (-1 none).
void featbox(int32_t fnr, int32_t lnr);
// The fort box.
void castlebox(int32_t player, int32_t lnr, int32_t forttype);

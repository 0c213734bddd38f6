// The Random Map Creator screen and the boxes of a bunch of random maps.
#pragma once

void randommapscreen();
// Fills rmb_hooks: the bunch's box of thumbnails and its pick screen.
void registerbunchscreens();

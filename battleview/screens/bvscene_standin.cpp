// Stand-in until the battle view's overlays and effects are written: the
// team squares, the square marker, the floating texts and the flashes draw
// nothing.
#include "battleview/screens/bvscene.h"

void drawteamsquares() {}
void drawsqmarker(float) {}
void drawfloattexts() {}
void flashfx(float) {}

// Stand-in until the battle view's effects are written: the floating texts
// and the flashes draw nothing.
#include "battleview/screens/bvscene.h"

void drawfloattexts() {}
void flashfx(float) {}

// Stand-in until the map's screens are written: no map is drawn, so none
// covers the screen, and the view never scrolls.
#include "worldmap/screens/mapview.h"

void drawmapcur(float, float, float, float, float) {}
int32_t mapcoversscreen(float, float, float) { return 0; }
int32_t scrollmap(float, int32_t) { return 0; }
int32_t keyscrollmap(float) { return 0; }
void freemaptex() {}

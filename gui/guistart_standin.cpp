// Stand-ins until the GUI toolkit is written: the settings are kept, the
// click sounds are not played by anything yet.
#include "gui/guistart.h"

int32_t guifade = 1;
int32_t guifastgrx;
int32_t guiscrollkeys[2];

void setguisounds(int32_t, int32_t, int32_t) {}
void setguisoundvol(int32_t, int32_t, int32_t) {}

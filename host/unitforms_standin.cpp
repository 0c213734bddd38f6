// Stand-ins until the host's unit conditions land: every unit keeps its form.
#include "host/unitforms.h"

void dowatershape() {}
void shapechangefx(int32_t) {}

// Stand-ins until the battle magic's square blasts land: a landed missile and
// a lasting sprite blast nothing.
#include "battleview/landings.h"

void landmissile(int32_t) {}
void lastingblast(int32_t, int32_t) {}

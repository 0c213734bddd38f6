// Stand-in until battlefield fire lands: nothing burns.
#include "battleview/burning.h"

void initburn() {}
void spreadfire() {}
void burnunits() {}
void burnturn() {}
uint32_t burnchecksum() { return 0; }

// Stand-in until the battle view's debug markers are written: nothing is
// marked.
#include "battleview/screens/bvscene.h"

void debugmarkers() {}

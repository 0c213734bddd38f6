// Stand-in until the map editor is written: it is left at once.
#include "worldmap/screens/mapeditor.h"

#include "foundation/fatal.h"

void mapeditormenu() { dbgprintf("mapeditormenu: not built yet\n"); }

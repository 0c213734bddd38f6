// Stand-in until the title menu is written.
#include "startup/titlemenu.h"

#include "foundation/fatal.h"

void titlemenu() { quit("titlemenu: the title menu is not built yet"); }

// Stand-in until the real one lands: items stay where they are and a death
// is the host's plain one.
#include "battle/aftermath.h"
#include "host/standins.h"

shapeundorec shapeundo[SHAPEUNDOLEN];
int32_t shapeundolast = -1;

void eir(int32_t, int32_t) {}
void loseallitems(int32_t) {}
void prophetdied(int32_t unr) { standin_prophetdied(unr); }

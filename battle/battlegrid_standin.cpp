// Stand-in: the battle grid's size, obstacles and battle province, until the
// grid code that owns them lands.
#include "battle/battlemap.h"

bgsizerec bg = {60, 30};
int8_t bgobstacle[BGMAXW][BGMAXH];
int32_t batland = -1;

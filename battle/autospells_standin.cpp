// Stand-in until battle spellcasting lands: nothing is summoned or cast.
#include "battle/autospells.h"

void autospells(int32_t, int16_t) {}

// Stand-ins until the host's unit conditions land: wounds leave no lasting afflictions.
#include "game/afflictions.h"

void addafflict(int32_t, int32_t) {}
void addafflict2(int32_t, int32_t) {}
void addfx600(int32_t) {}
void addfx602(int32_t) {}
void healafflictn(int32_t, int32_t) {}

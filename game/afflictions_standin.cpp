// Stand-ins until the host's unit conditions land: nobody is afflicted or healed.
#include "game/afflictions.h"

int32_t addfx602(int32_t) { return 0; }
int32_t regaineye(int32_t) { return 0; }
int32_t addfx600(int32_t) { return 0; }
int32_t regainarm(int32_t) { return 0; }
void addafflict(int32_t, int32_t) {}
void addafflict2(int32_t, int32_t) {}
int32_t healafflict(int32_t) { return 0; }
void healafflicts(int32_t) {}
void healafflictn(int32_t, int32_t) {}

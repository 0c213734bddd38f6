// Stand-in until the world events of turn processing land: none is in force.
#include "host/worldevents.h"

int32_t ggea(int32_t, int32_t def) { return def; }

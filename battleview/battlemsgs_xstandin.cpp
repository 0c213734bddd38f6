// Stand-in until the real one lands: the log keeps no lines.
#include "battleview/battlemsgs.h"

void battlemsg(const char *, ...) {}
void battlemsgt(int32_t, const char *, ...) {}

// Stand-in until the real one lands: the host's plain clearing.
#include "battle/driver.h"
#include "host/standins.h"

void clearbattlestatus(int32_t unr) { standin_clearbattlestatus(unr); }

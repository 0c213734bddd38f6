// Stand-in until the setup phase is written: there is nothing to answer.
#include "net/netpoll.h"

void ng_poll() {}

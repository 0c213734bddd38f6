// Stand-ins until network play is written: each entry says so and ends the
// program as a failure, since nothing was served or asked.
#include "net/netstart.h"

#include "foundation/fatal.h"

void tcpquery() { quit("tcpquery: network play is not built yet"); }
void startserver() { quit("startserver: network play is not built yet"); }
void startclient() { quit("startclient: network play is not built yet"); }

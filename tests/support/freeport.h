// Ports for a test's servers, from the system.
#pragma once
#include <cstdint>

int32_t freeport();  // one nobody listens on now; 0 when the system gave none
// A loopback socket listening on a free port, which it writes; -1 on failure.
int rawlisten(int32_t *port);

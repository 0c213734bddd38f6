// The setup phase of a network game that has no master file yet: the
// server's and the client's halves.
#pragma once
#include <cstdint>

int32_t tcpchoose();        // the server's: players that take part, 0 or less when abandoned
int32_t tcpclientchoose();  // the client's: 1 go on, 0 abandoned

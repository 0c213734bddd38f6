// Child copies of the running process and the processor count.
#pragma once
#include <cstdint>

// Starts a child copy of this process: the child's id to the parent, 0 to
// the child, -1 when none could be started.
int32_t forkstub();
// Waits for any child to end: its id, or -1 when there is none.
int32_t waitstub();
// NUMBER_OF_PROCESSORS limited to 1..64; unset or not a number, the
// machine's own count, also limited to 1..64.
int32_t nbrofcpus();

// Child copies of the running process and the processor count.
#pragma once
#include <cstdint>

// Starts a child copy of this process: the child's id to the parent, 0 to the
// child, -1 when none could be started.
int32_t plat_fork();
// Waits for any child to end: its id, or -1 when there is no child to wait for.
int32_t plat_waitchild();
int32_t plat_cpucount();  // processors online, at least 1

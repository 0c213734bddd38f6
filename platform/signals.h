// An orderly end on SIGINT and SIGTERM, and sections that a stop waits for.
#pragma once
#include <cstdint>

// From now on SIGINT and SIGTERM are taken by a thread of their own: it waits
// until no guarded section is open, runs cleanup, and ends the process by the
// signal it got. Called before the process starts any other thread, so that
// none of them takes the signal first. 0, or -1 when it cannot be set up.
int32_t plat_stoponsignal(void (*cleanup)());
// A stop that comes inside a guarded section waits for its end; sections
// do not nest. Without plat_stoponsignal both do nothing.
void plat_guardbegin();
void plat_guardend();
// Handed to every process this one forks or starts: signals back to their
// default handling.
void plat_signalsforchild();

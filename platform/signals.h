// An orderly end on SIGINT and SIGTERM, and sections that a stop waits for.
#pragma once
#include <spawn.h>

#include <cstdint>

// From now on SIGINT and SIGTERM are taken by a thread of their own. A stop
// is carried out by the main thread at its next plat_stoppoint, outside a
// guarded section; one that does not come there within seconds is carried
// out by that thread once no section is open. Carrying it out runs cleanup
// and ends the process by the signal it got. Called before the process
// starts any other thread, so that none of them takes the signal first. 0,
// or -1 when it cannot be set up.
int32_t plat_stoponsignal(void (*cleanup)());
// Where the main thread may stop: nothing half done at this point.
void plat_stoppoint();
// A section that a stop waits for, entered by the main thread; sections do
// not nest. Without plat_stoponsignal all three do nothing.
void plat_guardbegin();
void plat_guardend();
// SIGINT and SIGTERM wait (blocked) in the calling thread and the threads it
// starts, until plat_stoponsignal takes them or plat_releasesignals lets them
// through; one that came meanwhile is then delivered.
void plat_holdsignals();
void plat_releasesignals();
// Spawn attributes under which a child starts with no signal blocked,
// whatever this process blocks; 0, or -1. The caller destroys them.
int32_t plat_unmaskedspawn(posix_spawnattr_t *attr);

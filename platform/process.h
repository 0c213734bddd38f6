// Child copies of the running process and the processor count.
#pragma once
#include <cstdint>

// Starts a child copy of this process: the child's id to the parent, 0 to the
// child, -1 when none could be started.
int32_t plat_fork();
// Waits for any child to end: its id, or -1 when there is no child to wait for.
int32_t plat_waitchild();
int32_t plat_cpucount();  // processors online, at least 1
int32_t plat_threadcount();  // threads of this process, 0 when unknown

// Starts the program at path (a name without '/' is looked up on the search
// path) with the argument vector (argv[0] first, ended
// by a null), no command interpreter between, and this process's environment
// with the one variable set; never waits. The child's id, or -1 when it could
// not be started.
int32_t plat_spawn(const char *path, char *const argv[], const char *envname, const char *envvalue);
// Reaps the child if it has ended, without waiting: 1 ended (*code its exit
// code, 128 + the signal when a signal ended it), 0 still running, -1 not a
// child of this process (or reaped already).
int32_t plat_childended(int32_t pid, int32_t *code);

// The user's own commands (--preexec, --postexec), run by the shell.
#pragma once
#include <cstdint>

// Runs the command line through /bin/sh -c and waits for it. The command's
// exit status (128 + the signal when a signal ended it), or -1 when it could
// not be started: no shell, or a shell that found nothing it could run (126,
// 127).
int32_t plat_shell(const char *command);

#include "platform/shell.h"

#include "platform/signals.h"

#include <spawn.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern char **environ;

int32_t plat_shell(const char *command) {
  if (!command || !command[0]) return -1;
  // The command writes to the same streams; what we printed comes first.
  fflush(stdout);
  fflush(stderr);
  // The command starts with no signal blocked, whatever this process blocks.
  posix_spawnattr_t attr;
  if (plat_unmaskedspawn(&attr) != 0) return -1;
  char sh[] = "sh", dashc[] = "-c";
  char *argv[] = {sh, dashc, const_cast<char *>(command), nullptr};
  pid_t pid;
  int r = posix_spawn(&pid, "/bin/sh", nullptr, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  if (r != 0) return -1;
  int status;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  if (!WIFEXITED(status)) return -1;
  int code = WEXITSTATUS(status);
  // The shell's own answers for "not found" and "not executable".
  return code == 126 || code == 127 ? -1 : code;
}

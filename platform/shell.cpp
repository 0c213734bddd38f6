#include "platform/shell.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>

int32_t plat_shell(const char *command) {
  if (!command || !command[0]) return -1;
  // The command writes to the same streams; what we printed comes first.
  fflush(stdout);
  fflush(stderr);
  int status = system(command);
  if (status == -1) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  if (!WIFEXITED(status)) return -1;
  int code = WEXITSTATUS(status);
  // The shell's own answers for "not found" and "not executable".
  return code == 126 || code == 127 ? -1 : code;
}

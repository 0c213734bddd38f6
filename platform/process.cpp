#include "platform/process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int32_t plat_fork() {
  // Output still buffered would otherwise be written twice, once by each copy.
  fflush(nullptr);
  return static_cast<int32_t>(fork());
}

int32_t plat_waitchild() {
  int status;
  pid_t pid;
  while ((pid = waitpid(-1, &status, 0)) < 0 && errno == EINTR) {
  }
  return static_cast<int32_t>(pid);
}

int32_t plat_cpucount() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1 : static_cast<int32_t>(n);
}

#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/signals.h"

extern char **environ;

int32_t plat_fork() {
  // Output still buffered would otherwise be written twice, once by each copy.
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) plat_releasesignals();  // the child copy is stopped the plain way
  return static_cast<int32_t>(pid);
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

int32_t plat_threadcount() {
  FILE *f = fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  int32_t n = 0;
  while (fgets(line, sizeof line, f))
    if (sscanf(line, "Threads: %d", &n) == 1) break;
  fclose(f);
  return n > 0 ? n : 0;
}

int32_t plat_spawn(const char *path, char *const argv[], const char *envname, const char *envvalue) {
  if (!path || !argv || !argv[0]) return -1;
  std::vector<std::string> env;
  const size_t namelen = envname ? strlen(envname) : 0;
  for (char **e = environ; e && *e; e++)
    if (!namelen || strncmp(*e, envname, namelen) != 0 || (*e)[namelen] != '=') env.emplace_back(*e);
  if (namelen) env.push_back(std::string(envname) + "=" + (envvalue ? envvalue : ""));
  std::vector<char *> envp;
  for (std::string &e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  fflush(nullptr);
  // The child starts with no signal blocked, whatever this process blocks.
  posix_spawnattr_t attr;
  if (plat_unmaskedspawn(&attr) != 0) return -1;
  pid_t pid;
  // A bare program name is looked up on the search path, as a shell would.
  const int r = strchr(path, '/') ? posix_spawn(&pid, path, nullptr, &attr, argv, envp.data())
                                  : posix_spawnp(&pid, path, nullptr, &attr, argv, envp.data());
  posix_spawnattr_destroy(&attr);
  if (r != 0) return -1;
  return static_cast<int32_t>(pid);
}

int32_t plat_childended(int32_t pid, int32_t *code) {
  if (pid <= 0) return -1;
  int status;
  pid_t r;
  while ((r = waitpid(pid, &status, WNOHANG)) < 0 && errno == EINTR) {
  }
  if (r == 0) return 0;
  if (r < 0) return -1;
  if (code) *code = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return 1;
}

/*
 * Starts a program with fork and execv and later collects its exit code. The parent gets the
 * process id back at once, or -1 when the fork failed, and must pass it on to be waited for.
 */
#include "tests/support/childrun.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

int startchild(const char *program, const std::vector<std::string> &words, const childrun &c) {
  std::vector<char *> argv{const_cast<char *>(program)};
  for (const std::string &w : words) argv.push_back(const_cast<char *>(w.c_str()));
  argv.push_back(nullptr);
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // Comes before the opens below, whose relative paths then start from dir.
  if (!c.dir.empty() && chdir(c.dir.c_str()) != 0) _exit(120);
  for (const std::string &v : c.unset) unsetenv(v.c_str());
  for (const auto &[name, value] : c.env) setenv(name.c_str(), value.c_str(), 1);
  const int fin = open(c.in.c_str(), O_RDONLY), fout = creat(c.out.c_str(), 0600), ferr = creat(c.err.c_str(), 0600);
  if (fin < 0 || fout < 0 || ferr < 0) _exit(121);
  dup2(fin, 0);
  dup2(fout, 1);
  dup2(ferr, 2);
  execv(program, argv.data());
  // Reached only when execv failed, since it does not return on success.
  _exit(122);
}

int waitchild(int pid, int *sig) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (sig) *sig = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

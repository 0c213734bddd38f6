/*
 * Runs the program's main inside a forked copy of the test process, without an exec, so hooks and
 * settings made in the child's setup reach it directly. One way waits and gathers the exit code
 * and the files left in the run directory, the other returns the process id and leaves the waiting
 * to the caller. The tree must exist beforehand, as the child first enters its run directory.
 */
#include "tests/support/display/progmainrun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "startup/main.h"
#include "tests/support/display/vdisplay.h"

namespace {

// The forked child: its tree and environment, the fake clock, then main.
[[noreturn]] void childmain(const runtree &t, const std::vector<std::string> &words, const char *clock,
                            const uiscript *script, const std::string &failfile, const std::function<void()> &setup) {
  // Entered first so that the relative names stdout and stderr below land where runmain reads
  // them.
  if (chdir((t.root + "/run").c_str()) != 0) _exit(120);
  if (!freopen("stdout", "w", stdout) || !freopen("stderr", "w", stderr) || !freopen("/dev/null", "r", stdin))
    _exit(121);
  // ORV4_CLOCK is removed here as well, so a value inherited from the test never shows when clock
  // is null.
  for (const char *v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORV4_DATA", "ORV4_MAPS", "ORV4_MODS", "TMP", "TEMP",
                        "ORV4_CLOCK", "SDL_VIDEODRIVER"})
    unsetenv(v);
  if (clock) setenv("ORV4_CLOCK", clock, 1);
  setenv("HOME", t.root.c_str(), 1);
  setenv("ORV4_SAVE", t.save().c_str(), 1);
  setenv("ORV4_CONF", (t.root + "/conf").c_str(), 1);
  setenv("ORV4_LOCALMAPS", t.localmaps().c_str(), 1);
  setenv("TMPDIR", (t.root + "/tmp").c_str(), 1);
  fakeclock_on();
  if (script) uiinstall(*script, failfile);
  if (setup) setup();
  // The program finds its data beside itself: the test program sits where the program does.
  char self[4096];
  // readlink adds no terminating zero, hence the spare byte and the line below. On failure n is -1
  // and the name becomes empty.
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  self[n > 0 ? n : 0] = 0;
  std::vector<std::string> all{self};
  all.insert(all.end(), words.begin(), words.end());
  std::vector<char *> argv;
  // The pointers lead into the strings of all, which must not change after this.
  for (std::string &w : all) argv.push_back(w.data());
  argv.push_back(nullptr);
  const int code = progmain(static_cast<int32_t>(all.size()), argv.data());
  fflush(nullptr);
  exit(code);
}

}  // namespace

pid_t startmain(const runtree &t, const std::vector<std::string> &words, const char *clock,
                const std::function<void()> &setup) {
  // The child inherits a copy of the stdio buffers, so text still waiting in them could be written
  // twice.
  fflush(nullptr);
  const pid_t pid = fork();
  // childmain does not return, so only the parent goes on; it returns -1 when the fork failed.
  if (pid == 0) childmain(t, words, clock, nullptr, "", setup);
  return pid;
}

mainrun runmain(const runtree &t, const std::vector<std::string> &words, const char *clock, const uiscript *script,
                const std::function<void()> &setup) {
  mainrun r;
  if (!vdisplay_start().empty()) {
    r.failure = "no virtual display";
    return r;
  }
  if (vdisplay_windowopen()) {
    r.failure = "this process has a window of its own: run the program's suites in a process of their own";
    return r;
  }
  const std::string failfile = t.root + "/run/uifailure";
  // Removes a failure left by an earlier run in the same tree, which would otherwise be read as
  // this one's.
  remove(failfile.c_str());
  fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) childmain(t, words, clock, script, failfile, setup);
  int status = 0;
  if (pid > 0) waitpid(pid, &status, 0);
  // A failed fork also gives -1, like an end by signal.
  r.code = pid > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = slurpfile(t.root + "/run/stdout");
  r.err = slurpfile(t.root + "/run/stderr");
  r.log = slurpfile(t.root + "/run/log.txt");
  r.failure = slurpfile(failfile);
  // The exit code alone still reports a failure when the child could not write its file.
  if (r.code == UIFAILCODE && r.failure.empty()) r.failure = "the script failed";
  return r;
}

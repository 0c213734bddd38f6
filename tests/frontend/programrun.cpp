/*
 * Runs the program under test in a directory tree of its own and collects its exit code, output,
 * run time and the files it leaves. A tree is emptied and rebuilt first, then a child is started
 * inside it, and finishing waits for that child and reads back its two output files. Starting and
 * finishing are separate steps so a caller can have several children at once, each in its own
 * tree, because the output files have fixed names.
 */
#include "tests/frontend/programrun.h"

#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "foundation/paths.h"

namespace {

std::string cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : ".";
}

// A result other than 0 stops the nftw walk, so the first entry that cannot be removed ends the
// clearing.
int removeentry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

}  // namespace

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string slurpfile(const std::string &path) {
  std::string s;
  if (FILE *f = fopen(path.c_str(), "rb")) {
    char buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
  }
  return s;
}

void writefile(const std::string &path, const std::string &bytes) {
  if (FILE *f = fopen(path.c_str(), "wb")) {
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
  }
}

runtree freshtree(const std::string &name) {
  runtree t{cwd() + "/runs/" + name};
  // FTW_DEPTH visits contents before their directory, which remove needs empty; FTW_PHYS removes a
  // symbolic link itself instead of following it.
  nftw(t.root.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
  for (const char *d : {"/save", "/conf", "/tmp", "/localmaps", "/run"}) mkdirs((t.root + d).c_str());
  return t;
}

int startorv4(const runtree &t, const std::vector<std::string> &words, const char *clock) {
  fflush(nullptr);
  pid_t pid = fork();
  if (pid == 0) {
    const std::string run = t.root + "/run";
    // Exit codes 120, 121 and 122 tell a failed chdir, redirection or exec apart. _exit skips the
    // exit handlers copied from the parent.
    if (chdir(run.c_str()) != 0) _exit(120);
    // The caller's own settings are dropped so that they cannot steer the child; a clock is set
    // again only if one was passed.
    for (const char *v : {"DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORV4_DATA", "ORV4_MAPS", "ORV4_MODS",
                          "TMP", "TEMP", "ORV4_CLOCK"})
      unsetenv(v);
    if (clock) setenv("ORV4_CLOCK", clock, 1);
    setenv("HOME", t.root.c_str(), 1);
    setenv("ORV4_SAVE", (t.root + "/save").c_str(), 1);
    setenv("ORV4_CONF", (t.root + "/conf").c_str(), 1);
    setenv("ORV4_LOCALMAPS", (t.root + "/localmaps").c_str(), 1);
    setenv("TMPDIR", (t.root + "/tmp").c_str(), 1);
    // These relative names land in the tree's run directory because of the chdir above.
    int fin = open("/dev/null", O_RDONLY), fout = creat("stdout", 0600), ferr = creat("stderr", 0600);
    if (fin < 0 || fout < 0 || ferr < 0) _exit(121);
    dup2(fin, 0);
    dup2(fout, 1);
    dup2(ferr, 2);
    std::vector<char *> argv{const_cast<char *>(ORV4_BINARY)};
    for (const std::string &w : words) argv.push_back(const_cast<char *>(w.c_str()));
    argv.push_back(nullptr);
    execv(ORV4_BINARY, argv.data());
    _exit(122);
  }
  return pid;
}

programrun finishorv4(const runtree &t, int pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  programrun r;
  // If a signal ended the child, code keeps its initial value.
  if (WIFEXITED(status)) r.code = WEXITSTATUS(status);
  r.out = slurpfile(t.root + "/run/stdout");
  r.err = slurpfile(t.root + "/run/stderr");
  return r;
}

programrun runorv4(const runtree &t, const std::vector<std::string> &words, const char *clock) {
  const auto start = std::chrono::steady_clock::now();
  programrun r = finishorv4(t, startorv4(t, words, clock));
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

// Keys are paths relative to dir with a leading slash. Directories get no entry, so an empty one
// leaves no trace.
std::map<std::string, std::string> filetree(const std::string &dir) {
  std::map<std::string, std::string> files;
  std::vector<std::string> todo{""};
  while (!todo.empty()) {
    std::string rel = todo.back();
    todo.pop_back();
    DIR *d = opendir((dir + rel).c_str());
    if (!d) continue;
    while (dirent *e = readdir(d)) {
      std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      std::string path = dir + rel + "/" + n;
      struct stat st;
      // lstat does not follow links, so a link to a directory is never descended into and cannot
      // cause a loop.
      if (lstat(path.c_str(), &st) != 0) continue;
      if (S_ISDIR(st.st_mode))
        todo.push_back(rel + "/" + n);
      else
        files[rel + "/" + n] = slurpfile(path);
    }
    closedir(d);
  }
  return files;
}

/*
 * Runs the built program in a directory tree of its own and collects its exit code and output. A
 * tree is made first, the program is started in its run directory with paths set through the
 * environment, and its output files are read once it has ended. Other helpers read a whole
 * directory into memory for comparison and set up the directories the test process itself uses.
 */
#include "tests/support/display/programrun.h"

#include <dirent.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/runpaths.h"
#include "tests/support/childrun.h"

namespace {

std::string cwd() {
  char buf[4096];
  return getcwd(buf, sizeof buf) ? buf : ".";
}

// A nonzero result stops the nftw walk, so the first entry that cannot be removed ends the
// clearing.
int removeentry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

}  // namespace

// A file that cannot be opened gives an empty string, just as an empty file does. Zero bytes are
// kept, as the text is appended by length.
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

// Using a name again deletes the earlier tree of that name with everything in it.
runtree freshtree(const std::string &name) {
  runtree t{cwd() + "/runs/" + name};
  // FTW_DEPTH visits the contents before their directory, which is then empty when it is removed.
  // FTW_PHYS does not follow symbolic links, so a link goes but its target stays.
  nftw(t.root.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
  for (const char *d : {"/save", "/conf", "/tmp", "/localmaps", "/run"}) mkdirs((t.root + d).c_str());
  return t;
}

int startorv4(const runtree &t, const std::vector<std::string> &words, const char *clock) {
  childrun c;
  c.dir = t.root + "/run";
  c.unset = {"DISPLAY", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORV4_DATA", "ORV4_MAPS", "ORV4_MODS",
             "TMP", "TEMP", "ORV4_CLOCK"};
  // Works although the name is also in unset, because startchild removes variables before it sets
  // any.
  if (clock) c.env.emplace_back("ORV4_CLOCK", clock);
  c.env.insert(c.env.end(), {{"HOME", t.root},
                             {"ORV4_SAVE", t.root + "/save"},
                             {"ORV4_CONF", t.root + "/conf"},
                             {"ORV4_LOCALMAPS", t.root + "/localmaps"},
                             {"TMPDIR", t.root + "/tmp"}});
  // The child makes its output files anew, but only once it runs: a reader
  // between the two would take the last run's output for this one's.
  remove((c.dir + "/stdout").c_str());
  remove((c.dir + "/stderr").c_str());
  return startchild(ORV4_BINARY, words, c);
}

programrun finishorv4(const runtree &t, int pid) {
  programrun r;
  // Waits before reading, so the files hold all that the program wrote.
  r.code = waitchild(pid);
  r.out = slurpfile(t.root + "/run/stdout");
  r.err = slurpfile(t.root + "/run/stderr");
  return r;
}

programrun runorv4(const runtree &t, const std::vector<std::string> &words, const char *clock) {
  const auto start = std::chrono::steady_clock::now();
  // startorv4 runs first as the argument, so the time covers the start, the run and the reading of
  // the output.
  programrun r = finishorv4(t, startorv4(t, words, clock));
  r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return r;
}

std::map<std::string, std::string> filetree(const std::string &dir) {
  std::map<std::string, std::string> files;
  // Directories still to read, relative to dir; the empty string is dir itself. Entry b in /a is
  // stored as /a/b, so each key begins with a slash.
  std::vector<std::string> todo{""};
  while (!todo.empty()) {
    std::string rel = todo.back();
    todo.pop_back();
    DIR *d = opendir((dir + rel).c_str());
    // A directory that cannot be opened is passed over without notice.
    if (!d) continue;
    while (dirent *e = readdir(d)) {
      std::string n = e->d_name;
      if (n == "." || n == "..") continue;
      std::string path = dir + rel + "/" + n;
      struct stat st;
      // lstat looks at a link itself, so a link to a directory is not entered and cannot lead the
      // walk in circles.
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

void childdirs(const std::string &root) {
  // mkdir makes one level only, so root must exist already. A directory that is there already is
  // kept with its contents.
  for (const char *d : {"/conf", "/maps", "/save", "/tmp"}) mkdir((root + d).c_str(), 0700);
  mystrcpy(confpath, (root + "/conf").c_str(), PATHSIZE);
  mystrcpy(localmappath, (root + "/maps").c_str(), PATHSIZE);
  setenv("ORV4_CONF", confpath, 1);
  setenv("ORV4_LOCALMAPS", localmappath, 1);
  setenv("ORV4_SAVE", (root + "/save").c_str(), 1);
  setenv("TMPDIR", (root + "/tmp").c_str(), 1);
  setenv("NUMBER_OF_PROCESSORS", "2", 1);
}

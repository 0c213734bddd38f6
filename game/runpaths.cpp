#include "game/runpaths.h"

#include <dirent.h>
#include <errno.h>
#include <signal.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "platform/fs.h"

char exepath[PATHSIZE];
char datapath[PATHSIZE];
char confpath[PATHSIZE];
char savepath[PATHSIZE];
char mappath[PATHSIZE];
char localmappath[PATHSIZE];
char modpath[PATHSIZE];
char temppath[PATHSIZE];

enum {
  ENVCOPY = 2000,     // an environment value keeps room for what is appended to it
  TEMPATTEMPTS = 1000 // names tried before the temporary directory is given up
};

// The temporary directory this process made, and who made it.
static char madetemp[PATHSIZE];
static pid_t tempowner;

// An empty variable counts as unset, as an unset one would.
static const char *envvalue(const char *name) {
  const char *v = plat_getenv(name);
  return v && v[0] ? v : nullptr;
}

// Sets path to the variable's value, expanded, and answers 1; 0 when unset.
static int32_t fromenv(char *path, const char *name) {
  const char *v = envvalue(name);
  if (!v) return 0;
  mystrcpy(path, v, ENVCOPY);
  expandpath(path, PATHSIZE);
  return 1;
}

// "<base>/orv4" where base is the XDG variable, else HOME followed by the
// fallback; without HOME the working directory stands in for it.
static void xdgdir(char *path, const char *var, const char *underhome) {
  if (!fromenv(path, var)) {
    const char *home = envvalue("HOME");
    snprintf(path, PATHSIZE, "%s/%s", home ? home : ".", underhome);
    expandpath(path, PATHSIZE);
  }
  mystrcat(path, "/orv4", PATHSIZE);
}

// The directory of the program: from its path when that names one, else
// where the running program really is.
static void programdir(const char *progpath, char *dir) {
  if (strchr(progpath, '/')) {
    mystrcpy(dir, progpath, PATHSIZE);
  } else {
    ssize_t n = readlink("/proc/self/exe", dir, PATHSIZE - 1);
    if (n <= 0) {
      mystrcpy(dir, ".", PATHSIZE);
      return;
    }
    dir[n] = 0;
  }
  cutlastslash(dir);
}

// dir followed by tail, under the path size.
static void joined(char *dest, const char *dir, const char *tail) {
  if (dest != dir) mystrcpy(dest, dir, PATHSIZE);
  mystrcat(dest, tail, PATHSIZE);
}

static int32_t isdatadir(const char *dir) { return fileexistsf("%s/monster.trs", dir); }

// Beside the program (a build directory), in the share folder beside its
// own (an installed program), else the data folder of the source tree when
// the program sits in a build directory inside it.
static void datafromprogram(const char *progpath) {
  char dir[PATHSIZE];
  programdir(progpath, dir);
  joined(datapath, dir, "/data");
  if (isdatadir(datapath)) return;
  char tried[PATHSIZE];
  for (const char *up : {"/../share/orv4", "/../data"}) {
    joined(tried, dir, up);
    if (isdatadir(tried)) {
      mystrcpy(datapath, tried, PATHSIZE);
      return;
    }
  }
}

// The maps that come with the program: beside the data or inside it (where
// the build and the install put them), else the maps folder beside the
// program or above it (a build directory inside the source tree).
static void findmapdir(const char *progpath) {
  joined(mappath, datapath, "/../maps");
  if (direxists(mappath)) return;
  joined(mappath, datapath, "/maps");
  if (direxists(mappath)) return;
  joined(mappath, datapath, "/../maps");
  char dir[PATHSIZE], tried[PATHSIZE];
  programdir(progpath, dir);
  static const char *const ups[] = {"/maps", "/../maps", "/../../maps"};
  for (const char *up : ups) {
    joined(tried, dir, up);
    if (direxists(tried)) {
      mystrcpy(mappath, tried, PATHSIZE);
      return;
    }
  }
}

static int removeentry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

// The mark a run leaves in its temporary directory: its process and that
// process's start, so that a number another process took since is no owner.
static const char *const RUNMARK = ".orv4run";

static unsigned long long processstart(long pid) {
  char path[64];
  snprintf(path, sizeof path, "/proc/%ld/stat", pid);
  FILE *f = fopen(path, "r");
  if (!f) return 0;
  char buf[1024];
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  // The start time is the 22nd field; the name in parentheses may hold spaces.
  const char *p = strrchr(buf, ')');
  if (!p) return 0;
  unsigned long long start = 0;
  int field = 2;
  for (const char *c = p + 1; *c; c++)
    if (*c == ' ' && ++field == 22) {
      start = strtoull(c + 1, nullptr, 10);
      break;
    }
  return start;
}

static void markrun(const char *dir) {
  char path[PATHSIZE + 16];
  snprintf(path, sizeof path, "%s/%s", dir, RUNMARK);
  FILE *f = fopen(path, "w");
  if (!f) return;
  fprintf(f, "%ld %llu\n", static_cast<long>(getpid()), processstart(getpid()));
  fclose(f);
}

// 1 when the directory is the user's own, marked by a run that no longer exists.
static bool deadrun(const char *dir) {
  struct stat st;
  if (lstat(dir, &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid()) return false;
  char path[PATHSIZE + 320];
  snprintf(path, sizeof path, "%s/%s", dir, RUNMARK);
  FILE *f = fopen(path, "r");
  if (!f) return false;  // no mark: not known to be a finished run
  long pid = 0;
  unsigned long long start = 0;
  const int got = fscanf(f, "%ld %llu", &pid, &start);
  fclose(f);
  if (got != 2 || pid <= 0) return false;
  if (kill(static_cast<pid_t>(pid), 0) != 0) return errno == ESRCH;
  return start != 0 && processstart(pid) != start;
}

// The temporary directories of runs that were killed stay behind; the next
// run takes them away.
static void removedeadruns(const char *base) {
  DIR *d = opendir(base);
  if (!d) return;
  while (dirent *e = readdir(d)) {
    const char *n = e->d_name;
    if (strncmp(n, "orv4_", 5) != 0 || !n[5] || strspn(n + 5, "0123456789") != strlen(n + 5)) continue;
    char dir[PATHSIZE + 300];
    if (snprintf(dir, sizeof dir, "%s/%s", base, n) >= static_cast<int>(sizeof dir)) continue;
    if (!deadrun(dir)) continue;
    nftw(dir, removeentry, 16, FTW_DEPTH | FTW_PHYS);
  }
  closedir(d);
}

static void maketempdir(const char *base) {
  if (!direxists(base)) mkdirs(base);
  removedeadruns(base);
  // One draw of each generator, as every stored game was played after; the
  // name itself is this process's, so a name another run holds (two runs at
  // one clock draw the same number) neither moves the game's draws nor is
  // taken from under the run that removes and remakes it.
  random(100000);
  crandom(100000);
  const long long self = static_cast<long long>(getpid()) * TEMPATTEMPTS;
  for (int32_t tries = 0; tries < TEMPATTEMPTS; tries++) {
    // A base too long for the name is refused rather than cut short.
    if (snprintf(temppath, PATHSIZE, "%s/orv4_%lld", base, self + tries) >= PATHSIZE) break;
    if (direxists(temppath)) continue;
    // Made in one step and private to the user, so a name that another run
    // took in the meantime is never shared: it is drawn again.
    if (mkdir(temppath, 0700) == 0) {
      mystrcpy(madetemp, temppath, PATHSIZE);
      tempowner = getpid();
      markrun(temppath);
      if (!quit_hooks.killtmpfiles) quit_hooks.killtmpfiles = removetempdir;
      return;
    }
    if (errno != EEXIST) break;
  }
  failf("Failed to create temp dir '%s'", temppath);
}

void setpaths(const char *progpath) {
  mystrcpy(exepath, progpath, PATHSIZE);

  mystrcpy(datapath, "./data", PATHSIZE);
  fromenv(datapath, "ORV4_DATA");
  if (!isdatadir(datapath)) datafromprogram(progpath);

  char confdefault[PATHSIZE], userdata[PATHSIZE];
  xdgdir(confdefault, "XDG_CONFIG_HOME", ".config");

  // Only makes sure the user directory exists; the save path is settled below.
  mystrcpy(savepath, confdefault, PATHSIZE);
  fromenv(savepath, "ORV4_SAVE");
  failif(mkdirs(savepath) < 0, "Failed to create save dir '%s'", savepath);

  mystrcpy(confpath, confdefault, PATHSIZE);
  if (fromenv(confpath, "ORV4_CONF"))
    mystrcpy(userdata, confpath, PATHSIZE);
  else
    xdgdir(userdata, "XDG_DATA_HOME", ".local/share");

  // The configuration directory must exist whichever directory the step
  // above made: the program saves its files there.
  mkdirs(confpath);
  if (!fromenv(savepath, "ORV4_SAVE")) joined(savepath, userdata, "/savedgames");
  if (!fromenv(mappath, "ORV4_MAPS")) findmapdir(progpath);
  if (!fromenv(localmappath, "ORV4_LOCALMAPS")) joined(localmappath, userdata, "/maps");
  if (!fromenv(modpath, "ORV4_MODS")) joined(modpath, userdata, "/mods");

  // The most specific variable wins: TMPDIR over TMP over TEMP.
  char base[PATHSIZE];
  mystrcpy(base, "/tmp", PATHSIZE);
  fromenv(base, "TEMP");
  fromenv(base, "TMP");
  fromenv(base, "TMPDIR");
  maketempdir(base);
}

static void makeuserdir(const char *path, const char *made, const char *failed) {
  if (direxists(path)) return;
  dbgprintf(made, path);
  if (mkdirs(path) < 0) dbgprintf("%s", failed);
}

void makedirs() {
  makeuserdir(modpath, "Creating mod directory '%s'\n", "Failed to create mod directory");
  makeuserdir(localmappath, "Creating local map directory '%s'\n", "Failed to create local map directory");
}

void removetempdir() {
  if (!madetemp[0] || getpid() != tempowner) return;
  // Entries are removed, never followed: a link inside goes, its target stays.
  nftw(madetemp, removeentry, 16, FTW_DEPTH | FTW_PHYS);
}

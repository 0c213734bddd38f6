#include "startup/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "startup/modlist.h"
#include "game/runpaths.h"
#include "game/settings.h"

// Versions that added the fields after the mod list.
enum {
  ZOOMINTSINCE = 250,  // the zoom level was a 16.16 fixed number before
  AUTOORDERSINCE = 249,
  TIPSSINCE = 250,
  LEFTSCROLLSINCE = 252,
  WARNENDSINCE = 253,
};

static void configname(char *path) {
  mystrcpy(path, confpath, PATHSIZE);
  mystrcat(path, "/orv4config", PATHSIZE);
}

// Reads fields while the file still holds them whole. The binary readers
// give 0 past the end, which would pass for a stored value, so every read
// is measured against the file's size first; after the first short or
// damaged field the reader reads nothing more.
struct cfgreader {
  FILE *f;
  int64_t size;
  bool ok;
};

static bool holds(cfgreader &r, int64_t n) {
  if (!r.ok) return false;
  long pos = ftell(r.f);
  if (pos < 0 || pos + n > r.size) r.ok = false;
  return r.ok;
}

static bool readint(cfgreader &r, int32_t *v) {
  if (!holds(r, 4)) return false;
  *v = fgetint(r.f);
  return true;
}

// A masked name whose closing byte lies beyond the end of the file, or
// beyond the longest stored text, marks the file damaged instead of
// stopping the program.
static bool readname(cfgreader &r, char *name) {
  if (!holds(r, 1)) return false;
  long start = ftell(r.f);
  bool closed = false;
  for (int64_t i = 0; i < MAXSTRING && start + i < r.size; i++) {
    int c = fgetc(r.f);
    if (c == EOF) break;
    if (c == STRINGMASK) {
      closed = true;
      break;
    }
  }
  fseek(r.f, start, SEEK_SET);
  if (!closed) return r.ok = false;
  get_string(name, r.f);
  return true;
}

// Takes a stored value only within the range its users can work with.
static void takein(int32_t *setting, int32_t v, int32_t lo, int32_t hi) {
  if (v >= lo && v <= hi) *setting = v;
}

static void takeint(cfgreader &r, int32_t *setting) {
  int32_t v;
  if (readint(r, &v)) *setting = v;
}

static void takefullsize(int32_t w, int32_t h) {
  if (w != -2 || h != -2) {
    if (w <= 640) w = 640;
    if (h <= 400) h = 400;
  }
  fullscrw = w;
  fullscrh = h;
}

static void takemods(cfgreader &r) {
  int32_t n;
  if (!readint(r, &n)) return;
  if (n < 0 || n > MAXMODS) {
    r.ok = false;
    return;
  }
  static char name[MAXSTRING];
  for (int32_t i = 0; i < n; i++) {
    if (!readname(r, name)) return;
    // A mod whose file was removed is dropped, and so leaves the file at the next save.
    if (fileexistsf("%s/%s", modpath, name)) cfgenablemod(name);
  }
}

namespace {

// The file only when it is a regular file: a pipe or a device in its place
// would hold the start-up, or feed it without end.
FILE *openregular(const char *path) {
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    dbgprintf("*** Warning: the configuration file %s is no regular file and is not read\n", path);
    close(fd);
    return nullptr;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  FILE *f = fdopen(fd, "rb");
  if (!f) close(fd);
  return f;
}

}  // namespace

void loadconfig() {
  char path[PATHSIZE];
  configname(path);
  FILE *f = openregular(path);
  if (!f) return;
  cfgreader r = {f, filesize(path), true};
  int32_t version, v, w, h;
  if (!readint(r, &version)) {
    fclose(f);
    return;
  }
  if (version < OLDESTCONFIG) {
    fclose(f);
    remove(path);
    return;
  }
  if (version > CONFIGVERSION) version = CONFIGVERSION;

  takeint(r, &fadefx);
  // Sound cannot be switched off through the file.
  if (readint(r, &v)) takein(&sounddev, v == 0 ? 1 : v, 1, 6);
  if (readint(r, &v)) takein(&musicvol, v, 0, 255);
  if (readint(r, &v)) takein(&fxvol, v, 0, 255);
  takeint(r, &animback);
  takeint(r, &fullscreen);
  if (readint(r, &w) && readint(r, &h)) takefullsize(w, h);
  takeint(r, &cfgreserved);
  takeint(r, &guiopacity);
  takeint(r, &gfxlevel);
  takemods(r);
  takeint(r, &lightfx);
  if (version >= ZOOMINTSINCE)
    takeint(r, &zoomlevel);
  else if (holds(r, 6))
    getfixed(f);  // the old fixed-point zoom is dropped
  takeint(r, &wheelzoom);
  takeint(r, &edgescroll);
  takeint(r, &pathtokens);
  if (readint(r, &v)) takein(&maxfps, v, 1, 200);
  if (version >= AUTOORDERSINCE) takeint(r, &autoorder);
  if (version >= TIPSSINCE) takeint(r, &showtips);
  if (version >= LEFTSCROLLSINCE) takeint(r, &leftscroll);
  if (version >= WARNENDSINCE) takeint(r, &warnendturn);
  fclose(f);
}

// The fields in the order loadconfig reads them, always as the newest version.
static void putconfig(FILE *f) {
  putint(CONFIGVERSION, f);
  putint(fadefx, f);
  putint(sounddev, f);
  putint(musicvol, f);
  putint(fxvol, f);
  putint(animback, f);
  putint(fullscreen, f);
  putint(fullscrw, f);
  putint(fullscrh, f);
  putint(cfgreserved, f);
  putint(guiopacity, f);
  putint(gfxlevel, f);
  putint(cfgmodcount(), f);
  for (int32_t i = 0; i < cfgmodcount(); i++) put_string(cfgmodname(i), f);
  putint(lightfx, f);
  putint(zoomlevel, f);
  putint(wheelzoom, f);
  putint(edgescroll, f);
  putint(pathtokens, f);
  putint(maxfps, f);
  putint(autoorder, f);
  putint(showtips, f);
  putint(leftscroll, f);
  putint(warnendturn, f);
}

void saveconfig() {
  char path[PATHSIZE];
  configname(path);
  dbgprintf("writing config file\n");
  char *buf = nullptr;
  size_t n = 0;
  FILE *mem = open_memstream(&buf, &n);
  failif(!mem, "cannot create config file: %s\n", path);
  putconfig(mem);
  bool built = fclose(mem) == 0;
  // The configuration directory is no longer the parent of the mod
  // directory, so nothing else is sure to have made it.
  mkdirs(confpath);
  const bool saved = built && trysavefile(path, buf, (int64_t)n);
  free(buf);
  failif(!saved, "cannot create config file: %s\n", path);
}

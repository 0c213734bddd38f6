/*
 * Edits path strings in place or into sized buffers, and wraps the platform's directory calls in a
 * table of numbered slots. A handle from myopendir leads through slotof to its slot until
 * myclosedir empties it, so each successful open needs a close. direxists, mkdirs and dirnames are
 * built on these handles and close their own. The slot table and the single name buffer are shared
 * by all callers.
 */
#include "foundation/paths.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/strings.h"
#include "platform/dirlist.h"
#include "platform/fs.h"

static bool issep(char c) { return c == '/' || c == '\\'; }

static const char *lastsep(const char *path) {
  const char *hit = nullptr;
  for (const char *p = path; *p; p++)
    if (issep(*p)) hit = p;
  return hit;
}

// A path that ends in a separator gives an empty name, and one without a separator is copied
// whole.
void strippath(const char *path, char *dest, int32_t size) {
  const char *sep = lastsep(path);
  mystrcpy(dest, sep ? sep + 1 : path, size);
}

// Only '/' counts here, unlike in strippath and dirpart, which take '\' as well.
void cutlastslash(char *path) {
  char *slash = strrchr(path, '/');
  if (slash) *slash = 0;
}

// The last '.' of the name, or none when a separator follows it.
static char *extdot(const char *name) {
  const char *dot = strrchr(name, '.');
  if (!dot || strchr(dot, '/') || strchr(dot, '\\')) return nullptr;
  return (char *)dot;
}

void cutextension(char *name) {
  char *dot = extdot(name);
  if (dot) *dot = 0;
}

// A text equal to the suffix becomes empty; an empty suffix changes nothing.
void stripsuffix(char *text, const char *suffix) {
  size_t n = strlen(text), k = strlen(suffix);
  if (n == 0 || k == 0 || k > n) return;
  if (memcmp(text + n - k, suffix, k) == 0) text[n - k] = 0;
}

int32_t hasextcase(const char *name, const char *ext) {
  const char *dot = strrchr(name, '.');
  // strcaseeq is tested like strcmp: 0 means equal.
  return dot && strcaseeq(dot, ext) == 0 ? 1 : 0;
}

int32_t hasext(const char *name, const char *ext) {
  const char *dot = strrchr(name, '.');
  return dot && strcmp(dot, ext) == 0 ? 1 : 0;
}

void getext(const char *name, char *dest, int32_t size) {
  const char *dot = extdot(name);
  mystrcpy(dest, dot ? dot : "", size);
}

// The new extension needs its own dot, since none is added. The old one is cut first, so "a.tga"
// with ".rgb" becomes "a.rgb", while a name without an extension just gains one. size is that of
// the whole name buffer.
void setextension(char *name, int32_t size, const char *ext) {
  char e[250];
  mystrcpy(e, ext, sizeof e);
  trimboth(e);
  trimboth(name);
  cutextension(name);
  mystrcat(name, e, size);
}

int32_t dirpart(const char *path, char *dest, int32_t size) {
  const char *sep = lastsep(path);
  if (!sep) {
    mystrcpy(dest, "./", size);
    return 0;
  }
  // The separator is part of the count: "a/b" gives n = 2 and "a/", with one byte more for the
  // NUL. The full n is returned even when dest is too small to hold it.
  int32_t n = (int32_t)(sep - path + 1);
  mystrcpy(dest, path, n + 1 < size ? n + 1 : size);
  return n;
}

// Works in three steps: cut to size, drop trailing separators and line ends, then drop each
// leading "./". The first character is kept, so "/" stays the root.
void tidypath(char *path, int32_t size) {
  if (size <= 2) return;
  int32_t n = (int32_t)strnlen(path, (size_t)size - 1);
  path[n] = 0;
  while (n > 1 && (issep(path[n - 1]) || path[n - 1] == '\n' || path[n - 1] == '\r')) path[--n] = 0;
  while (path[0] == '.' && path[1] == '/') memmove(path, path + 2, strlen(path + 2) + 1);
}

enum { PATHMAX = 2500 };

// The variable is replaced before '~' is looked at, so a value that starts with "~/" is expanded
// as well.
void expandpath(char *path, int32_t size) {
  if (size < 1) return;
  if (path[0] == '%') {
    const char *close = nullptr;
    for (int32_t i = 1; i <= PATHMAX - 1 && path[i]; i++)
      if (path[i] == '%') {
        close = path + i;
        break;
      }
    if (close) {
      // name and rest are copies because snprintf writes over path, where both come from. For
      // "%VAR%/x" close - path is 4, which leaves room for the three letters and the NUL.
      char name[PATHMAX], rest[PATHMAX];
      mystrcpy(name, path + 1, (int32_t)(close - path));
      mystrcpy(rest, close + 1, sizeof rest);
      const char *value = plat_getenv(name);
      if (value) {
        snprintf(path, (size_t)size, "%s%s", value, rest);
      } else {
        printf("env var '%s' not found\n", name);
        // An unknown variable becomes the current directory: "%VAR%/x" turns into "./x".
        snprintf(path, (size_t)size, ".%s", rest);
      }
    }
  }
  const char *home = plat_getenv("HOME");
  if (home && path[0] == '~') {
    // Other forms, such as "~name/x", are left as they are.
    if (strcmp(path, "~") == 0 || strcmp(path, "~/") == 0) {
      mystrcpy(path, home, size);
    } else if (path[1] == '/') {
      char rest[PATHMAX];
      mystrcpy(rest, path + 2, sizeof rest);
      snprintf(path, (size_t)size, "%s/%s", home, rest);
    }
  }
  int32_t n = (int32_t)strlen(path);
  while (n > 1 && issep(path[n - 1])) path[--n] = 0;
  // '/' is already this platform's separator, so it stays.
}

// A slot holds its open listing, or none when it was closed.
struct dirslot {
  void *listing;
  bool ended;
};
static dirslot dirslots[DIRSLOTS];
static int32_t dirmaxused = -1;  // the highest slot ever used; never goes down
static char entryname[256];

// Reserves nothing: the slot counts as free until myopendir stores a listing in it, so a failed
// open needs no undoing.
int32_t freedirslot() {
  for (int32_t i = 0; i < DIRSLOTS; i++) {
    if (i > dirmaxused || !dirslots[i].listing) {
      if (i > dirmaxused) dirmaxused = i;
      return i;
    }
  }
  return -1;
}

int32_t myopendir(const char *dir) {
  int32_t slot = freedirslot();
  if (slot < 0) return 0;
  void *listing = plat_opendir(dir);
  if (!listing) return 0;
  dirslots[slot] = {listing, false};
  return slot + DIRHANDLEBASE;
}

static dirslot *slotof(int32_t handle) {
  if (handle < DIRHANDLEBASE || handle >= DIRHANDLEBASE + DIRSLOTS) return nullptr;
  dirslot *s = &dirslots[handle - DIRHANDLEBASE];
  return s->listing ? s : nullptr;
}

// The name is valid until the next call for any handle, as they share entryname; names over 255
// characters are cut. Once the end is reached, ended keeps further calls away from the platform
// listing.
const char *myreaddir(int32_t handle) {
  dirslot *s = slotof(handle);
  if (!s || s->ended) return nullptr;
  const char *name = plat_readdir(s->listing);
  if (!name) {
    s->ended = true;
    return nullptr;
  }
  mystrcpy(entryname, name, sizeof entryname);
  return entryname;
}

int32_t myclosedir(int32_t handle) {
  if (handle < DIRHANDLEBASE || handle >= DIRHANDLEBASE + DIRSLOTS) return -1;
  // A slot closed already has no listing to close again.
  dirslot *s = slotof(handle);
  if (s) {
    plat_closedir(s->listing);
    *s = {nullptr, false};
  }
  return 0;
}

int32_t dirok(int32_t) { return 1; }

// A directory exists here when a listing of it can be opened, which also takes a free slot.
int32_t direxists(const char *path) {
  int32_t h = myopendir(path);
  if (!h) return 0;
  myclosedir(h);
  return 1;
}

int32_t direxistsf(const char *fmt, ...) {
  char path[PATHMAX];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(path, sizeof path, fmt, ap);
  va_end(ap);
  return direxists(path);
}

int32_t mkdirs(const char *path) {
  if (direxists(path)) return 0;
  if (plat_mkdir(path) == 0) return 1;
  char copy[PATHMAX];
  mystrcpy(copy, path, sizeof copy);
  // Parents from the top down: each prefix creates its own parents first.
  // Trailing '/' mark no parent: cutting there would make the directory
  // itself and the last step would then fail on it.
  int32_t end = (int32_t)strlen(copy);
  while (end > 1 && copy[end - 1] == '/') end--;
  // For "a/b/c" the first cut leaves "a/b", whose own call creates "a" and then "a/b"; the next
  // cut leaves "a", which exists by then and returns 0. Results are ignored because the last
  // plat_mkdir shows whether the parents are there.
  for (int32_t i = end - 1; i > 0; i--) {
    if (copy[i] != '/') continue;
    copy[i] = 0;
    mkdirs(copy);
  }
  return plat_mkdir(path) == 0 ? 1 : -1;
}

std::vector<std::string> dirnames(const std::string &dir) {
  std::vector<std::string> out;
  int32_t h = myopendir(dir.c_str());
  if (!h) return out;
  while (const char *n = myreaddir(h))
    if (strcmp(n, ".") && strcmp(n, "..")) out.push_back(n);
  myclosedir(h);
  return out;
}

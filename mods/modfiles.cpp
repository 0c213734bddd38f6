/*
 * Keeps two lists: the records of mod files found in the mod directory, and the ordered names of
 * the enabled mods. findmods walks the directory, and each acceptable name goes through
 * readmodheader, which loads the text and scans it for header commands. Both lists are arrays with
 * a last-used index, where -1 means empty. Installed records are rebuilt by each scan, while the
 * enabled names change through enablemod, disablemod and clearenabledmods or by direct access to
 * the shared arrays.
 */
#include "mods/modfiles.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/strings.h"
#include "game/runpaths.h"
#include "mods/modparse.h"
#include "mods/modtext.h"
#include "platform/dirlist.h"
#include "worldmap/mapread.h"

installedmod installedmods[MAXMODFILES];
int32_t highinstalled = -1;
char enabledmods[MAXMODFILES][MODFILENAMELEN];
int32_t hem = -1;

// The bare name ".om" has length 3 and is refused; "a.om" is the shortest form that passes.
int32_t ismodfile(const char *name) {
  if (!name) return 0;
  const size_t n = strlen(name);
  if (n <= 3) return 0;
  const char *e = name + n - 3;
  return e[0] == '.' && (e[1] == 'o' || e[1] == 'O') && (e[2] == 'm' || e[2] == 'M');
}

int32_t safemodname(const char *name) {
  if (!name || !isplainfilename(name) || !ismodfile(name)) return 0;
  // A longer name would be cut when stored in a record, and the cut name would no longer match the
  // file.
  if (strlen(name) >= MODFILENAMELEN) return 0;
  for (const char *c = name; *c; c++)
    if (*c == '/' || *c == '\\' || *c == ':' || *c == '~') return 0;
  return 1;
}

// Goes to standard error and the log, so an operator sees it without the log.
static void modfilemessage(const char *fmt, const char *file) {
  char line[MSGBUF];
  snprintf(line, sizeof line, fmt, file);
  fprintf(stderr, "%s\n", line);
  dbgprintf("%s\n", line);
}

char *loadmodtext(const char *file, int32_t *len) {
  *len = 0;
  if (!safemodname(file)) {
    modfilemessage("Bad mod file name: %s", file ? file : "");
    return nullptr;
  }
  char path[(int32_t)PATHSIZE + (int32_t)MODFILENAMELEN + 2];
  snprintf(path, sizeof path, "%s/%s", modpath, file);
  char *raw = (char *)tryloadmalloc(path);
  if (!raw) {
    modfilemessage("Can't read mod file %s", file);
    return nullptr;
  }
  // The preparation overwrites the last byte with the end; a copy one
  // longer keeps the read within the block even for a text without it.
  const int32_t n = loadsize;
  char *text = (char *)mymalloc(n + 1);
  memcpy(text, raw, n);
  text[n] = 0;
  myfree(raw);
  *len = n - preparemodtext(text, n);
  return text;
}

// The header commands may stand anywhere; every '#' is tested.
static bool modheaderscan(char *text, int32_t len, installedmod &m) {
  bool named = false;
  static char rest[RESTOFLINE];
  for (int32_t i = 0; i < len; i++) {
    if (text[i] != '#') continue;
    const char *p = text + i + 1;
    if (strncmp(p, "modname", 7) == 0) {
      // Read into a scratch buffer first, so a #modname without a usable title leaves an earlier
      // title standing.
      char name[MODTITLELEN] = {};
      if (readquoted2(p + 7, name, MODTITLELEN) > 0) {
        memcpy(m.name, name, sizeof name);
        named = true;
      }
    } else if (strncmp(p, "description", 11) == 0) {
      // A description may start on a later line; trailing blanks and line
      // ends go.
      char d[MODDESCRLEN];
      d[0] = 0;
      readquoted(p + 11, d, MODDESCRLEN);
      mystrcpy(m.descr, d, MODDESCRLEN);
    } else if (strncmp(p, "icon", 4) == 0) {
      readquoted2(p + 4, m.icon, MODFILENAMELEN);
    } else if (strncmp(p, "version", 7) == 0) {
      restofline(p + 7, rest);
      int32_t v[2] = {0, 0};
      // The parts on either side of the dot are separate integers: 2.15 gives major 2 and minor
      // 15, so it is not a decimal fraction. Without a dot the minor number stays 0.
      char *dot = strchr(rest, '.');
      scanints(rest, v, 1);
      if (dot) scanints(dot + 1, v + 1, 1);
      // Clamped before the cast, so 40000 becomes 32767 and does not wrap to a negative number.
      m.major = (int16_t)modclamp(v[0], INT16_MIN, INT16_MAX);
      m.minor = (int16_t)modclamp(v[1], INT16_MIN, INT16_MAX);
    }
  }
  return named;
}

// The slot is cleared and partly filled even when the result is 0. findmods raises highinstalled
// on success alone, so the next file reuses a failed slot.
int32_t readmodheader(const char *file, int32_t slot) {
  if (slot < 0 || slot >= MAXMODFILES) return 0;
  installedmod &m = installedmods[slot];
  memset(&m, 0, sizeof m);
  mystrcpy(m.file, file, MODFILENAMELEN);
  mystrcpy(m.descr, "This mod has no description", MODDESCRLEN);
  int32_t len;
  char *text = loadmodtext(file, &len);
  if (!text) return 0;
  const bool named = modheaderscan(text, len, m);
  myfree(text);
  if (!named) modfilemessage("%s: Mod has no #modname", file);
  return named;
}

void findmods() {
  highinstalled = -1;
  void *dir = plat_opendir(modpath);
  if (!dir) return;
  while (const char *name = plat_readdir(dir)) {
    if (highinstalled >= MAXMODFILES - 1) break;
    if (!safemodname(name)) continue;
    if (readmodheader(name, highinstalled + 1)) highinstalled++;
  }
  plat_closedir(dir);
}

// The comparison is case-sensitive, although ismodfile accepts the extension in either case.
int32_t installedmodnr(const char *file) {
  for (int32_t i = 0; i <= highinstalled; i++)
    if (strcmp(installedmods[i].file, file) == 0) return i;
  return -1;
}

int32_t enabledmodnr(const char *file) {
  for (int32_t i = 0; i <= hem; i++)
    if (strcmp(enabledmods[i], file) == 0) return i;
  return -1;
}

void enablemod(const char *file) {
  char cut[MODFILENAMELEN];
  // Cut to the stored length first, so that the duplicate test compares exactly what would be
  // stored.
  mystrcpy(cut, file, MODFILENAMELEN);
  const int32_t found = enabledmodnr(cut);
  if (found < 0 && hem < MAXMODFILES - 1) mystrcpy(enabledmods[++hem], cut, MODFILENAMELEN);
  dbgprintf(" Enabledmod %s (%d) hem %d\n", cut, found, hem);
}

// The order of the remaining names is kept because mods execute in it. Removing index 1 while hem
// is 3 moves entries 2 and 3 down and leaves hem at 2.
void disablemod(const char *file) {
  const int32_t i = enabledmodnr(file);
  if (i < 0) return;
  for (int32_t j = i; j < hem; j++) memcpy(enabledmods[j], enabledmods[j + 1], MODFILENAMELEN);
  enabledmods[hem][0] = 0;
  hem--;
}

// The old names stay in the array; hem alone says which entries count.
void clearenabledmods() { hem = -1; }

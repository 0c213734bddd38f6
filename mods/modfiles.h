// The installed mod files and the enabled-mod list: which ".om" files the mod
// directory holds, what their headers say, and the ordered list of file names
// that executing the mods walks.
#pragma once
#include <cstdint>

enum {
  MAXMODFILES = 200,    // installed records and enabled names
  MODFILENAMELEN = 100,
  MODTITLELEN = 50,
  MODDESCRLEN = 1000,
};

struct installedmod {
  char file[MODFILENAMELEN];   // bare file name in the mod directory
  char name[MODTITLELEN];      // from #modname
  char icon[MODFILENAMELEN];   // banner picture, relative to the mod directory
  char descr[MODDESCRLEN];     // from #description
  int16_t major, minor;        // from #version
};
extern installedmod installedmods[MAXMODFILES];
extern int32_t highinstalled;  // last used record, -1 none

extern char enabledmods[MAXMODFILES][MODFILENAMELEN];
extern int32_t hem;  // highest enabled mod: last used index of enabledmods, -1 none

int32_t ismodfile(const char *name);  // longer than 3 and ends in ".om" in any case
// 1 when the name may be looked up in the mod directory: a plain file name
// (no / \ : ~, not . or ..) that ismodfile accepts. Names from games and
// peers pass this before they build a path.
int32_t safemodname(const char *name);

// Loads "<mod directory>/<file>" and prepares it; none (with a message on
// standard error and in the log) when it is unreadable or empty. The text
// holds *len characters and a NUL; free it with myfree.
char *loadmodtext(const char *file, int32_t *len);

// Fills installed record slot from the file's header; 0 (record unusable,
// message given) for a file without #modname, empty or unreadable.
int32_t readmodheader(const char *file, int32_t slot);
void findmods();  // rescans the mod directory into installedmods
int32_t installedmodnr(const char *file);  // -1 when none
int32_t enabledmodnr(const char *file);    // -1 when none
void enablemod(const char *file);   // appends unless listed or full; always logs
void disablemod(const char *file);  // removes and closes the gap
void clearenabledmods();

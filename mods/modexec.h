// Executing the enabled mods over the built-in tables: the copies kept of
// each table before its first change, the restore that gives them back, the
// re-execution test, and the moves of the mod list between a game's settings
// and the enabled list.
#pragma once
#include <cstdint>

// The tables with a kept copy, in the order the restore gives them back.
enum modtable {
  MT_MERCS,
  MT_WEAPONS,
  MT_ARMORS,
  MT_MONSTERS,
  MT_SPELLAB,
  MT_SPELLS,
  MT_ITEMS,
  MT_NAMES,
  MT_SITES,
  MT_NATIONS,
  MT_POPTYPES,
  MT_POPDEFS,
  MT_DESCR,     // given back and dropped by every restore
  MT_SPLDSCR,
  MT_COUNT
};

// 1 when the table's copy is held (it was changed in this run).
int32_t tablekept(modtable t);
// On the table's first change: runs prep (may be none), then copies the
// table as it stands.
void touchtable(modtable t, void (*prep)());

// Calls a window registers; a text-only run leaves them unset.
struct modwindowhooks {
  void (*makeflags)();         // rebuilds the nation flag pictures
  void (*clearreplsprites)();  // drops every replacement sprite of mods
  // Replaces sprite nr of the sheet by the picture at path; negative when no
  // replacement slot is left.
  int32_t (*replacesprite)(int32_t sheet, int32_t nr, int32_t flags, const char *path);
};
extern modwindowhooks modhooks;

// A copy of the name that lives until the next restore (name lists and
// descriptions point at it).
const char *modstrdup(const char *text);

extern int32_t modnation;  // nation selected or made last by the current mod, -1 none

void restoretables();
void executeallmods();
void executemod(const char *file);  // the eleven passes over one mod file
void updatemods();  // executes again unless the enabled list is the last executed one
void EM2GI();       // enabled mods to game info: the list and versions into the settings
void EnableGameInfoMods();   // the enabled list becomes the game's list
int32_t ConfirmGameInfoMods();  // 1 when every mod of the game is installed, else -1 after a message
// The first mod of the game's settings that is not installed (or whose name
// may not be used); none when all are there.
const char *missinggamemod();
// Stops the program with "Mod not installed: <name>" when a mod of the game
// is missing, so that no game is hosted on other tables than its players'.
void requiregamemods();

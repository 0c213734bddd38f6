// Saved games in the save directory and the run's temporary files.
#pragma once
#include <cstdint>

// Removes every file this program writes into the game's directory and the
// directory itself; files of unknown kind stay and are logged. 0 when every
// removal tried succeeded.
int32_t delgamefiles(const char *gname);
// 1 when the game has a master file or a nation's turn file.
int32_t savedgameexists(const char *gname);
// 1 deleted (or nothing to delete), 0 the user declined, -1 a file resisted.
// Without a window (or without deletegamebox) it deletes without asking.
int32_t deleteoldgame(const char *gname, const char *text);
// The question box of deleteoldgame, which the screens layer sets: 1 delete.
extern int32_t (*deletegamebox)(const char *gname, const char *text);
// The run's temporary files, kill file and battle replays, then the
// temporary directory; missing files are no error.
void killtmpfiles();

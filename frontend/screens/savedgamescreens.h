// The front end's small boxes about saved games, the user data directory
// and help texts of keys.
#pragma once
#include <cstdint>

int32_t confirmcancel(const char *text);  // 1 "Yes", 0 "Cancel"
// A network client's game name that exists here already: 1 go on (deleted,
// no such game, or played on the server computer), 0 cancelled.
int32_t gameexistsbox(const char *gname);
// Opens the directory in the file browser program (the browserprogram
// setting), started with the expanded path as its one argument and no shell.
int32_t openuserdir(const char *path);
// The key's description as the help of the last item of the current box.
void helptextofkey(const char *key);
// The question of deleteoldgame: 1 delete.
int32_t deletegamequestion(const char *gname, const char *text);

// The monster type, nation, spell and magic item passes: named steps of
// every mod's execution that read nothing of the file yet.
#include "mods/modpasses.h"

int32_t monsterpass(const char *) { return 1; }
int32_t nationpass(const char *) { return 1; }
int32_t spellpass(const char *) { return 1; }
int32_t itempass(const char *) { return 1; }

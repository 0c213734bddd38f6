/*
 * Tests whether a text may name a game and collects the directories that pass into the shared
 * list. The scan applies the same test, so the listed names follow the naming rule too.
 */
#include "game/gamenames.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/strings.h"

char gamelist[MAXGAMES][GAMENAMELEN];
int32_t hgame = -1;

// Names of the program's own directories beside the games.
static const char *const reserved[] = {"newlords", "rawsound", "doc", "key",
                                       "debug",    "maps",     "mods", "log"};

static int32_t namechar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-';
}

int32_t validgamename(const char *text) {
  if (!text || !text[0]) return 0;
  if (strcmp(text, ".") == 0 || strcmp(text, "..") == 0) return 0;
  for (const char *r : reserved)
    if (strcaseeq(text, r) == 0) return 0;
  size_t n = strlen(text);
  // GAMENAMELEN counts the closing zero: 99 characters pass and 100 are refused, so findgames
  // copies a name without cutting it.
  if (n > GAMENAMELEN - 1) return 0;
  for (size_t i = 0; i < n; i++)
    if (!namechar(text[i])) return 0;
  return 1;
}

void findgames(const char *dir) {
  int32_t h = myopendir(dir);
  if (!h) return;
  dirok(h);
  // hgame is the last used index, so the scan stops at 249 with the list full.
  while (hgame < MAXGAMES - 1) {
    const char *name = myreaddir(h);
    if (!name) break;
    if (validgamename(name) && direxistsf("%s/%s", dir, name)) {
      hgame++;
      mystrcpy(gamelist[hgame], name, GAMENAMELEN);
    }
  }
  quitif(myclosedir(h) != 0, "findgames: closedir failed");
}

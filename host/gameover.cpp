/*
 * Ends a hosted game in one of two ways. With netmode 1, endgame raises hostgameover and returns,
 * so its callers have to stop by themselves; otherwise it leaves through quit, after a text-only
 * superhost run has listed its result files. setendgamename has to come first, as an empty name
 * suppresses that list.
 */
#include "host/gameover.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "game/gamenames.h"
#include "game/runpaths.h"
#include "game/settings.h"

int32_t hostgameover;
int32_t (*gameover_screen)();

namespace {

char endgamename[GAMENAMELEN];

void tellfile(const char *what, const std::string &path) {
  if (fileexists(path.c_str())) printf("%s: %s\n", what, path.c_str());
}

void tellgamefiles() {
  if (!endgamename[0]) return;
  const std::string dir = std::string(savepath) + "/" + endgamename + "/";
  if (scoredump) tellfile("Scores", dir + "scores.html");
  if (statfile) tellfile("Statistics", dir + "stats.txt");
  tellfile("End statistics", dir + "endstats.txt");
  char cwd[PATHSIZE];
  // This file is looked for in the working directory, not in the game's own.
  if (getcwd(cwd, sizeof cwd)) tellfile("Superhost statistics", std::string(cwd) + "/superstats.txt");
  fflush(stdout);
}

}  // namespace

void setendgamename(const char *gname) { mystrcpy(endgamename, gname ? gname : "", sizeof endgamename); }

void endgame() {
  if (netmode == 1) {
    dbgprintf("Game over: the server goes on with its other games\n");
    hostgameover = 1;
    return;
  }
  if (textonly && superhost) tellgamefiles();
  quit("");
}

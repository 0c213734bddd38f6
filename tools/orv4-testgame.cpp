// Writes a small test game of the shipped nations and monster types, ready
// for "orv4 --host": "orv4-testgame <save directory> <scenario>" makes the
// game directory <scenario> in the save directory. The game is built in a
// staging directory beside it and renamed into place whole, so a failed run
// leaves no half-written game.
//
// "orv4-testgame --orders <save directory> <game>" writes this month's orders
// files of the game's human nations from their turn files by a fixed script
// (tests/support/game/testgame_orders.h).
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/guardwords.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "tests/support/game/testgame_orders.h"
#include "tests/support/game/testgames.h"

namespace {

std::string staging;  // the staging directory while it exists

int removeentry(const char *path, const struct stat *, int, struct FTW *) { return remove(path); }

void removestaging() {
  if (!staging.empty()) nftw(staging.c_str(), removeentry, 16, FTW_DEPTH | FTW_PHYS);
}

int usage() {
  fprintf(stderr,
          "usage: orv4-testgame <save directory> <scenario>\n"
          "       orv4-testgame --orders <save directory> <game>\nscenarios:");
  for (const char *const *s = testgamescenarios; *s; s++) fprintf(stderr, " %s", *s);
  fprintf(stderr, "\n");
  return 1;
}

int scriptedorders(const std::string &save, const std::string &game) {
  mystrcpy(savepath, save.c_str(), PATHSIZE);
  mystrcpy(temppath, save.c_str(), PATHSIZE);
  int32_t n = writescriptorders(game.c_str());
  if (n < 0) {
    fprintf(stderr, "orv4-testgame: a turn file of %s could not be read\n", game.c_str());
    return 1;
  }
  if (n == 0) {
    fprintf(stderr, "orv4-testgame: %s has no human nation with a turn file\n", game.c_str());
    return 1;
  }
  printf("%d orders files\n", n);
  return 0;
}

}  // namespace

int main(int argc, char **argv) {
  if (argc == 4 && !strcmp(argv[1], "--orders")) {
    resetsettings();
    textonly = 1;
    dbglevel = 0;
    initgeneral();
    setguardwords();
    return scriptedorders(argv[2], argv[3]);
  }
  if (argc != 3) return usage();
  const std::string save = argv[1], scenario = argv[2];
  resetsettings();
  textonly = 1;
  dbglevel = 0;
  initgeneral();
  setguardwords();
  if (!maketestgame(scenario.c_str())) {
    fprintf(stderr, "orv4-testgame: no scenario '%s'\n", scenario.c_str());
    return usage();
  }
  mkdirs(save.c_str());
  const std::string target = save + "/" + scenario;
  struct stat st;
  if (stat(target.c_str(), &st) == 0) {
    fprintf(stderr, "orv4-testgame: %s exists already\n", target.c_str());
    return 1;
  }
  std::string templ = save + "/.testgame.XXXXXX";
  if (!mkdtemp(templ.data())) {
    fprintf(stderr, "orv4-testgame: cannot write in %s\n", save.c_str());
    return 1;
  }
  staging = templ;
  atexit(removestaging);  // also when a writer stops the program
  mystrcpy(savepath, staging.c_str(), PATHSIZE);
  mystrcpy(temppath, staging.c_str(), PATHSIZE);
  writetestgame(scenario.c_str());
  if (rename((staging + "/" + scenario).c_str(), target.c_str()) != 0) {
    fprintf(stderr, "orv4-testgame: cannot move the game to %s\n", target.c_str());
    return 1;
  }
  printf("%s\n", target.c_str());
  return 0;
}

// orv4-tutorial <maps dir> <data dir>: makes the tutorial game from the
// shipped content into "tutdata/" of the data directory. The same content
// gives the same bytes on every build.
#include <cstdio>

#include "foundation/fatal.h"
#include "frontend/tutorial.h"
#include "game/guardwords.h"
#include "game/settings.h"
#include "gamedata/general.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: orv4-tutorial <maps dir> <data dir>\n");
    return 2;
  }
  resetsettings();
  textonly = 1;
  dbglevel = 0;
  initgeneral();
  setguardwords();
  return maketutorial(argv[1], argv[2]) ? 0 : 1;
}

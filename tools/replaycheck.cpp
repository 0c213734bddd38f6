// replaycheck: fights every battle kept in a game's turn files again from
// its replay record and compares every checksum slot with the hosted one.
//
//   replaycheck [-d L] GAME TURN
//
// The game is read from the save directory as the program finds it
// (ORV4_SAVE and the other ORV4_* variables). Each battle is fought once,
// from the first record of its seed in the nations' turn files of the turn.
// Prints "turn T: B battles, S slots equal, D differ" and a line for every
// battle that went otherwise; exits 1 when one did, 2 on a bad command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "battle/replayturn.h"
#include "foundation/fatal.h"
#include "game/runpaths.h"
#include "gamedata/general.h"
#include "magic/magicinit.h"

static int usage() {
  fprintf(stderr, "usage: replaycheck [-d L] GAME TURN\n");
  return 2;
}

static bool number(const char *s, long lo, long hi, long *v) {
  char *end = nullptr;
  *v = strtol(s, &end, 10);
  return end != s && !*end && *v >= lo && *v <= hi;
}

int main(int argc, char **argv) {
  long level = 0, turn = 0;
  const char *game = nullptr;
  int32_t i = 1;
  if (i + 1 < argc && !strcmp(argv[i], "-d")) {
    if (!number(argv[i + 1], 0, 9, &level)) return usage();
    i += 2;
  }
  if (argc - i != 2) return usage();
  game = argv[i];
  if (!number(argv[i + 1], 1, 100000, &turn)) return usage();

  dbglevel = (int32_t)level;
  if (level > 0) dbgreset();
  setpaths(argv[0]);
  initgeneral();
  initmagic();

  static long shownturn;
  shownturn = turn;
  const replaystats r = replayturnbattles(game, (int32_t)turn, [](int32_t seed, int32_t lnr, int32_t eq, int32_t df) {
    if (df > 0 || eq == 0)
      printf("turn %ld: the battle of seed %d in province %d went otherwise (%d equal, %d differ)\n", shownturn, seed,
             lnr, eq, df);
  });
  printf("turn %ld: %d battles, %d slots equal, %d differ\n", turn, r.battles, r.equal, r.differ);
  return r.differ > 0 ? 1 : 0;
}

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
#include <set>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/records_numbers.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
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

  int32_t battles = 0, equal = 0, differ = 0;
  std::set<int32_t> seeds;
  for (int32_t k = FIRSTNATION; k < NATIONROWS && nationdata[k].state != NS_END; k++) {
    if (!nationdata[k].stem[0]) continue;
    for (int32_t n = 0;; n++) {
      int32_t got = -1;
      FILE *f = readfileheader(game, 0, (int32_t)turn, 1, k, &got, nullptr, nullptr, nullptr, 1);
      if (!f) break;
      cleargame(1);
      setfileversion(FILEVERSION);
      int32_t lnr, def, att, castle, seed, lsatt, lsdef, provarg;
      const bool ok = findvcr(f, n) && readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &provarg, 1, f) &&
                      readchecksums(f) > 0;
      fclose(f);
      if (!ok) break;
      if (!seeds.insert(seed).second) continue;
      seedrandom((uint32_t)seed);
      initbattle(lnr, def, att, castle, (int16_t)lsdef, (int16_t)lsatt);
      dobatl(def, att, 1, 1, 1, provarg);
      battles++;
      equal += roundsequal;
      differ += roundsdiffer;
      if (roundsdiffer > 0 || roundsequal == 0)
        printf("turn %ld: the battle of seed %d in province %d went otherwise (%d equal, %d differ)\n", turn, seed,
               lnr, roundsequal, roundsdiffer);
    }
  }
  printf("turn %ld: %d battles, %d slots equal, %d differ\n", turn, battles, equal, differ);
  return differ > 0 ? 1 : 0;
}

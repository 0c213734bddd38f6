// battlerun: fights a fixture battle hidden and prints its checksums.
//
//   battlerun [-d L] [--fixture NAME] [--size N] [--seed S] [--replay]
//             [--spread] [--golden FILE]
//   battlerun [-d L] --turnfile SAVE GAME NATION N
//
// --turnfile also prints "generator P S M", the game generator's state
// after the fight.
// F is plain (the default), archers, siege, summons or fire.
// Prints "slot T C" for every stored checksum slot and "winner W turns T".
// The fixtures are those of tests/support/battle/fixturebattles.h, plain by
// default.
// -d L logs at level L to log.txt as the program does. --replay writes the
// battle's replay record, reads it back and fights it again hidden and
// abortable, then prints "replay: N slots equal, M differ". --spread spreads
// the soldiers' unit numbers over the whole unit table. --golden FILE writes
// the slots and the result as the table that the battle tests include
// (tests/battle/battle_golden.inc): after a change of the battle rules,
//   battlerun --size 20 --seed 1234 --golden tests/battle/battle_golden.inc
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "battle/battlestate.h"
#include "battle/damage.h"
#include "battle/driver.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/general.h"
#include "magic/magicinit.h"
#include "tests/support/battle/fixturebattles.h"
#include "tests/support/battle/plainbattle.h"

static int usage() {
  fprintf(stderr,
          "usage: battlerun [-d L] [--fixture NAME] [--size N] [--seed S] [--replay] [--spread] [--golden FILE]\n"
          "       battlerun [-d L] --turnfile SAVE GAME NATION N\n");
  return 2;
}

static bool number(const char *s, long lo, long hi, long *v) {
  char *end = nullptr;
  long n = strtol(s, &end, 10);
  if (!*s || *end || n < lo || n > hi) return false;
  *v = n;
  return true;
}

static bool writegolden(const char *path, int32_t size, long seed, int32_t winner) {
  std::string tmp = std::string(path) + ".tmp";
  FILE *f = fopen(tmp.c_str(), "w");
  if (!f) return false;
  fprintf(f, "// Written by: battlerun --size %d --seed %ld --golden <this file>\n", size, seed);
  fprintf(f, "GOLDEN_BATTLE(%d, %ld, %d, %d)\n", size, seed, winner, battleturn);
  for (int32_t t = 0; t < BATTLECHECKSUMS; t++)
    if (checksums[t]) fprintf(f, "GOLDEN_SLOT(%d, %d)\n", t, checksums[t]);
  bool ok = fclose(f) == 0;
  return ok && rename(tmp.c_str(), path) == 0;
}

// The replay fought hidden with its checksum slots cleared: the winner, or
// -3 when the record cannot be read.
static int32_t fightturnfile(const char *save, const char *game, int32_t nation, int32_t n) {
  mystrcpy(savepath, save, sizeof savepath);
  initgeneral();
  initmagic();
  cleargame(1);
  int32_t gotturn = -1;
  FILE *f = readfileheader(game, 0, -1, 1, nation, &gotturn, nullptr, nullptr, nullptr, 1);
  if (!f) return -3;
  setfileversion(FILEVERSION);
  int32_t lnr, def, att, castle, vseed, lsatt, lsdef, provarg;
  const bool ok = findvcr(f, n) && readvcr(&lnr, &def, &att, &castle, &vseed, &lsatt, &lsdef, &provarg, 1, f);
  fclose(f);
  if (!ok) return -3;
  for (int32_t &c : checksums) c = 0;
  seedrandom(static_cast<uint32_t>(vseed));
  initbattle(lnr, def, att, castle, static_cast<int16_t>(lsdef), static_cast<int16_t>(lsatt));
  return dobatl(def, att, 1, 1, 0, provarg);
}

int main(int argc, char **argv) {
  long level = 0, size = 20, seed = 1234;
  bool replay = false, spread = false;
  const char *golden = nullptr;
  const battlefixture *fixture = findbattlefixture("plain");
  for (int i = 1; i < argc; i++) {
    const char *a = argv[i];
    bool more = i + 1 < argc;
    if (!strcmp(a, "-d") && more) {
      if (!number(argv[++i], 0, 3, &level)) return usage();
    } else if (!strcmp(a, "--fixture") && more) {
      fixture = findbattlefixture(argv[++i]);
      if (!fixture) {
        fprintf(stderr, "battlerun: unknown fixture %s\n", argv[i]);
        return 2;
      }
    } else if (!strcmp(a, "--size") && more) {
      if (!number(argv[++i], 1, 5000, &size)) return usage();
    } else if (!strcmp(a, "--seed") && more) {
      if (!number(argv[++i], 1, 0x7fffffffL, &seed)) return usage();
    } else if (!strcmp(a, "--golden") && more) {
      golden = argv[++i];
    } else if (!strcmp(a, "--replay")) {
      replay = true;
    } else if (!strcmp(a, "--spread")) {
      spread = true;
    } else if (!strcmp(a, "--turnfile") && i + 4 < argc) {
      long nation = 0, n = 0;
      if (!number(argv[i + 3], 0, 199, &nation) || !number(argv[i + 4], 0, MAXVCRS, &n)) return usage();
      dbglevel = (int32_t)level;
      if (level > 0) dbgreset();
      const int32_t w = fightturnfile(argv[i + 1], argv[i + 2], (int32_t)nation, (int32_t)n);
      if (w == -3) {
        fprintf(stderr, "battlerun: no replay %ld in the turn file of nation %ld\n", n, nation);
        return 1;
      }
      for (int32_t t = 0; t < BATTLECHECKSUMS; t++)
        if (checksums[t]) printf("slot %d %d\n", t, checksums[t]);
      printf("winner %d turns %d\n", w, battleturn);
      // Where the fight left the game generator: a shown replay must leave it there too.
      printf("generator %d %d %d\n", randpos, randshift, randmix);
      return 0;
    } else {
      return usage();
    }
  }
  dbglevel = (int32_t)level;
  initdamagehook();
  if (level > 0) dbgreset();
  char dir[] = "/tmp/battlerun.XXXXXX";
  if (replay && !mkdtemp(dir)) {
    fprintf(stderr, "battlerun: no temporary directory\n");
    return 1;
  }
  mystrcpy(temppath, dir, sizeof temppath);
  fixture->build((int32_t)size, spread);
  char path[PATHSIZE + 32] = "";
  int32_t w = replay ? fightrecorded((uint32_t)seed, path, sizeof path) : fightbattle((uint32_t)seed, 0, 0);
  for (int32_t t = 0; t < BATTLECHECKSUMS; t++)
    if (checksums[t]) printf("slot %d %d\n", t, checksums[t]);
  printf("winner %d turns %d\n", w, battleturn);
  if (golden && !writegolden(golden, (int32_t)size, seed, w)) {
    fprintf(stderr, "battlerun: cannot write %s\n", golden);
    return 1;
  }
  if (replay) {
    if (!path[0]) {
      fprintf(stderr, "battlerun: the replay record could not be written\n");
      return 1;
    }
    int32_t r = replayrecord(path);
    unlink(path);
    rmdir(dir);
    if (r == -3) {
      fprintf(stderr, "battlerun: the replay record could not be read\n");
      return 1;
    }
    printf("replay: %d slots equal, %d differ\n", roundsequal, roundsdiffer);
  }
  return 0;
}

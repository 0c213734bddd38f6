#include "turn/replayload.h"

#include <cstdio>

#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/records_numbers.h"
#include "game/reset.h"

int32_t loadreplay(int32_t pl, const char *gname, int32_t n, replaybattle *b) {
  cleargame(0);
  int32_t turn = -1;
  FILE *f = readfileheader(gname, 0, -1, 1, pl, &turn, nullptr, nullptr, nullptr, 1);
  if (!f) return -1;
  bool ok = findvcr(f, n) != 0;
  setfileversion(FILEVERSION);
  ok = ok && readvcr(&b->lnr, &b->def, &b->att, &b->castle, &b->seed, &b->lsatt, &b->lsdef, &b->provarg, 1, f);
  // A province or nation outside the tables would stop the battle or be read
  // past the tables' end by the battle view.
  ok = ok && b->lnr >= 0 && b->lnr <= MAXLNR && b->provarg <= MAXLNR && b->def >= 0 && b->def < MAXKINGDOMS &&
       b->att >= 0 && b->att < MAXKINGDOMS;
  // Damaged checksums would leave another battle's to compare against.
  if (ok) b->sums = readchecksums(f);
  fclose(f);
  return ok && b->sums >= -1;
}

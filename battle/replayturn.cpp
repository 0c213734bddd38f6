/*
 * Goes through the nations' turn files of one turn and refights each battle whose seed has not
 * come up yet, adding up the checksum counts that the fight leaves in roundsequal and
 * roundsdiffer. The game state is cleared and read anew for every record, since a fight works on
 * the same global tables.
 */
#include "battle/replayturn.h"

#include <cstdio>
#include <set>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "foundation/random.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/records_numbers.h"
#include "game/reset.h"
#include "gamedata/nations.h"

replaystats replayturnbattles(const char *game, int32_t turn,
                              void (*onbattle)(int32_t seed, int32_t province, int32_t equal, int32_t differ)) {
  replaystats r;
  std::set<int32_t> seeds;
  for (int32_t k = FIRSTNATION; k < NATIONROWS && nationdata[k].state != NS_END; k++) {
    if (!nationdata[k].stem[0]) continue;
    for (int32_t n = 0;; n++) {
      int32_t got = -1;
      FILE *f = readfileheader(game, 0, turn, 1, k, &got, nullptr, nullptr, nullptr, 1);
      if (!f) break;
      cleargame(1);
      setfileversion(FILEVERSION);
      int32_t lnr, def, att, castle, seed, lsatt, lsdef, provarg;
      const bool ok = findvcr(f, n) && readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &provarg, 1, f) &&
                      readchecksums(f) > 0;
      fclose(f);
      if (!ok) break;
      // Several nations may hold the same battle; its seed tells, and a repeat moves on to the
      // next record of this file.
      if (!seeds.insert(seed).second) continue;
      seedrandom(static_cast<uint32_t>(seed));
      initbattle(lnr, def, att, castle, static_cast<int16_t>(lsdef), static_cast<int16_t>(lsatt));
      dobatl(def, att, 1, 1, 1, provarg);
      r.battles++;
      r.equal += roundsequal;
      r.differ += roundsdiffer;
      if (onbattle) onbattle(seed, lnr, roundsequal, roundsdiffer);
    }
  }
  return r;
}

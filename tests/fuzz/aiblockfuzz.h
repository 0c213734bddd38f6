// One input as the AI block of nation 5 in the small game of the game-file
// fuzzing: the reader must refuse what it cannot use, take nothing from a
// block it refuses, and never stop the program. True when the block was
// taken. Shared by the fuzz target and the test that replays the corpus.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "game/msgs.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "host/aiblock.h"
#include "tests/fuzz/gamefilefuzz.h"

inline bool aiblockfuzz(const uint8_t *data, size_t size) {
  if (size < 1 || size > (1 << 20)) return false;
  gamefilefuzzstate();
  for (int32_t k = 0; k < MAXKINGDOMS; k++) kingdom[k].controller = k == 5 || k == 6 ? CTRL_HUMAN : CTRL_NONE;
  memset(warmatrix, 0, sizeof warmatrix);
  clearallmsgs();
  for (auto &m : msg) m.kind = MSG_FREE;
  FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "rb");
  if (!f) return false;
  const bool ok = getaiblock(FUZZPLAYER, f);
  fclose(f);
  // A refused block has left the store and the war rows as they were.
  quitif(!ok && highestmsg != -1, "aiblockfuzz: a refused block wrote letters");
  quitif(highestmsg >= MAXMSGS, "aiblockfuzz: past the message store");
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    for (int32_t j = 0; j < MAXKINGDOMS && k != FUZZPLAYER; j++)
      quitif(warmatrix[k][j] != 0, "aiblockfuzz: another kingdom's war row changed");
  for (int32_t u = 0; u <= highestunit; u++)
    quitif(unit[u].owner != FUZZPLAYER && (unit[u].ben >> 32 & 7) != 0, "aiblockfuzz: marks on a foreign unit");
  return ok;
}

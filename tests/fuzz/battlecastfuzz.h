// One input as a mage's battle set-up: his paths, gems, script, spellbook
// and square come from the bytes, then one side turn of casting on a small
// battle. No entry may stop the program or read out of bounds; afterwards
// every fatigue lies in 0..200 and no purse is negative. True when so.
// Shared by the fuzz target and the test that replays the corpus.
#pragma once
#include <cstddef>
#include <cstdint>

#include "battle/battlestate.h"
#include "battle/compturn.h"
#include "battle/driver.h"
#include "battle/grid.h"
#include "battle/newround.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "magic/battlecast.h"
#include "tests/support/battle/plainbattle.h"

inline const char *battlecastfuzzerror = "";

struct battlecastbytes {
  const uint8_t *data;
  size_t size, at;
  uint8_t next() { return at < size ? data[at++] : 0; }
  uint16_t next16() { return static_cast<uint16_t>(next() | next() << 8); }
};

inline bool battlecastfuzz(const uint8_t *data, size_t size) {
  battlecastbytes in{data, size, 0};
  plainbattle(10, 0);
  int32_t c = -1;
  for (int32_t k = firstlandcom(PB_LAND); k >= 0 && c < 0; k = nextlandcom(PB_LAND, k))
    if (unit[com[k].unr].owner == PB_DEF) c = k;
  if (c < 0) {
    battlecastfuzzerror = "no defending commander";
    return false;
  }
  comrec &m = com[c];
  for (uint8_t &p : m.paths) p = static_cast<uint8_t>(in.next() % 11);
  for (int32_t p = 0; p < NGEMS; p++) m.gems[p] = static_cast<int8_t>(in.next() % 40);
  for (int16_t &e : m.script) e = static_cast<int16_t>(in.next16());
  const uint8_t flags = in.next();
  if (flags & 1) unit[m.unr].ben2 |= BEN2_CONSERVATIVE;
  if (flags & 2) unit[m.unr].ben |= BEN_COMMUNIONMASTER;
  const int32_t x = in.next(), y = in.next();
  int32_t n = 0;
  while (n < 40 && in.at + 1 < in.size) spellbook[PB_DEF][n++] = in.next16();
  spellbook[PB_DEF][n] = NONE16;
  seedrandom(static_cast<uint32_t>(size) + 1);
  initbattle(PB_LAND, PB_DEF, PB_ATT, 0, 0, 0);
  setupbtl(PB_LAND, PB_DEF, PB_ATT);
  if (bg.w > 2 && bg.h > 2) {
    rmfromsq(m.unr);
    deploy(m.unr, 1 + x % (bg.w - 2), 1 + y % (bg.h - 2));
  }
  newround(PB_DEF, 0, 0);
  compturn(PB_DEF);
  com_castspl(c, m.script[0], 0, battleturn, flags & 4 ? 0 : 1);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].fatigue < 0 || unit[u].fatigue > 200) {
      battlecastfuzzerror = "fatigue out of 0..200";
      return false;
    }
  for (int32_t k = 0; k <= highestcom; k++)
    for (int32_t p = 0; p < NGEMS; p++)
      if (com[k].gems[p] < 0) {
        battlecastfuzzerror = "a negative purse";
        return false;
      }
  return true;
}

// One input as the orders of nation A of the test game "economy", then one
// turn hosted with every phase: the input gives the values an orders file
// may carry for its nation, which are written as a valid orders file (header,
// checksum, turn key) over the game's own. Every phase must take what the
// readers let through without stopping the program. True when the host took
// the orders; false when it refused them. Shared by the fuzz target and the
// test that replays the corpus.
//
// The input is a list of patches, each: a byte choosing the record (kind
// = byte % 5: kingdom, spell block, one of A's provinces, one of A's living
// units, one of A's commanders; which one = byte / 5), two bytes of offset
// into it (little-endian, modulo its size), a length byte, and that many
// bytes laid over the record there.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/files_turn.h"
#include "game/guardwords.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "host/hostturn.h"
#include "tests/support/game/testgames.h"

inline constexpr const char *HOSTFUZZGAME = "fuzzed";

// Once per process: the settings and data tables, and save and temporary
// directories under the working directory.
inline void hostordersfuzzsetup(int32_t loglevel) {
  resetsettings();
  initgeneral();
  setguardwords();
  textonly = 1;
  sounddev = 0;
  char here[PATHSIZE / 2];
  quitif(!getcwd(here, sizeof here), "hostordersfuzz: no working directory");
  snprintf(savepath, PATHSIZE, "%s/save", here);
  snprintf(temppath, PATHSIZE, "%s/tmp", here);
  mkdirs(savepath);
  mkdirs(temppath);
  dbglevel = loglevel;
}

inline void hostfuzzpatch(void *record, size_t size, size_t at, const uint8_t *bytes, size_t n) {
  at %= size;
  if (n > size - at) n = size - at;
  memcpy(static_cast<uint8_t *>(record) + at, bytes, n);
}

inline bool hostordersfuzz(const uint8_t *data, size_t size) {
  if (size > (1 << 16)) return false;
  maketestgame("economy");
  writetestgame(HOSTFUZZGAME);
  std::vector<int32_t> lands, units, coms;
  for (int32_t p = 0; p <= landcount; p++)
    if (land[p].owner == FIXA) lands.push_back(p);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].owner == FIXA && unit[u].hp > 0) units.push_back(u);
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].owner == FIXA) coms.push_back(c);
  struct spellblock {
    uint16_t *book;
    researchrec *res;
  } block{spellbook[FIXA], &research[FIXA]};
  for (size_t i = 0; i + 4 <= size;) {
    const uint8_t pick = data[i];
    const size_t at = data[i + 1] | static_cast<size_t>(data[i + 2]) << 8, n = data[i + 3];
    i += 4;
    const uint8_t *bytes = data + i;
    const size_t len = n < size - i ? n : size - i;
    i += len;
    const size_t which = pick / 5;
    switch (pick % 5) {
      case 0: hostfuzzpatch(&kingdom[FIXA], sizeof(kingdomrec), at, bytes, len); break;
      case 1:
        if (which % 2)
          hostfuzzpatch(block.book, sizeof spellbook[FIXA], at, bytes, len);
        else
          hostfuzzpatch(block.res, sizeof(researchrec), at, bytes, len);
        break;
      case 2: hostfuzzpatch(&land[lands[which % lands.size()]], sizeof(landrec), at, bytes, len); break;
      case 3: hostfuzzpatch(&unit[units[which % units.size()]], sizeof(unitrec), at, bytes, len); break;
      default: hostfuzzpatch(&com[coms[which % coms.size()]], sizeof(comrec), at, bytes, len); break;
    }
  }
  // Queue lengths beyond their arrays no writer can put in a file.
  for (int32_t p : lands) {
    land[p].cqlen = std::clamp<int16_t>(land[p].cqlen, 0, CQUEUELEN);
    land[p].uqlen = std::clamp<int16_t>(land[p].uqlen, 0, UQUEUELEN);
  }
  save2h(FIXA, HOSTFUZZGAME, FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY);
  if (hostturn(HOSTFUZZGAME, FIXTURETURN) != 0) return false;
  return playedturn[FIXA] == 1;
}

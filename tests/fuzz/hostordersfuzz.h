// One input as the orders of the test game "economy", then one turn hosted
// with every phase and the consistency check after each: every phase must
// take what the readers let through without stopping the program. True when
// the host took the orders of nation A; false when it refused them. Shared by
// the fuzz target and the test that replays the corpus. Two kinds of input:
//
// Commander orders, a text that starts with the line "orders". Each further
// line sets one commander of the game (any nation) before the files are
// written:
//     <commander> <order> <arg1> <arg2> <arg3> <arg4> [<gem> ...]
// commander = index into the game's commanders with a body, modulo their
// number; order = the map order code (0..255); the four order arguments; up
// to nine carried gems, one per path, the blood entry counting slaves, held
// to the 0..100 a commander can carry.
// Numbers are decimal, may be negative or huge (they are cut to the field's
// width); a line that does not start with a number is skipped, so "#" starts
// a comment. A new order code is covered by one more seed file, e.g.
//     orders
//     # a preacher of A with foreign arguments
//     1 6 -1 99999 7 0
//
// Record patches, any other input: the values an orders file may carry for
// nation A, written as a valid orders file (header, checksum, turn key) over
// the game's own. The input is a list of patches, each: a byte choosing the
// record (kind = byte % 5: kingdom, spell block, one of A's provinces, one of
// A's living units, one of A's commanders; which one = byte / 5), two bytes
// of offset into it (little-endian, modulo its size), a length byte, and that
// many bytes laid over the record there.
#pragma once
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "game/records_numbers.h"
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
#include "host/phases.h"
#include "tests/fuzz/fuzzgame.h"
#include "tests/support/game/testgames.h"

inline constexpr const char *HOSTFUZZGAME = "fuzzed";

// Once per process: the settings and data tables, and save and temporary
// directories under the working directory.
inline void hostordersfuzzsetup(int32_t loglevel) { fuzzgamesetup(loglevel); }

inline void hostfuzzpatch(void *record, size_t size, size_t at, const uint8_t *bytes, size_t n) {
  at %= size;
  if (n > size - at) n = size - at;
  memcpy(static_cast<uint8_t *>(record) + at, bytes, n);
}

inline constexpr char HOSTFUZZORDERS[] = "orders\n";

inline bool isorderinput(const uint8_t *data, size_t size) {
  return size >= sizeof HOSTFUZZORDERS - 1 && memcmp(data, HOSTFUZZORDERS, sizeof HOSTFUZZORDERS - 1) == 0;
}

// The commanders with a body, in commander order.
inline std::vector<int32_t> hostfuzzcoms() {
  std::vector<int32_t> coms;
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && com[c].unr < MAXUNITS) coms.push_back(c);
  return coms;
}

// Sets the commanders' orders, arguments and gems from the lines of an
// "orders" input; the commanders it set, in line order.
inline std::vector<int32_t> hostfuzzsetorders(const uint8_t *data, size_t size) {
  std::vector<int32_t> set;
  const std::vector<int32_t> coms = hostfuzzcoms();
  if (coms.empty()) return set;
  const std::string text(reinterpret_cast<const char *>(data), size);
  for (size_t at = sizeof HOSTFUZZORDERS - 1; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    const char *p = line.c_str();
    char *next = nullptr;
    long long v[15];
    int32_t n = 0;
    while (n < 15) {
      v[n] = strtoll(p, &next, 10);
      if (next == p) break;
      p = next;
      n++;
    }
    if (n < 1) continue;
    const int32_t c = coms[static_cast<size_t>(v[0] < 0 ? -(v[0] + 1) : v[0]) % coms.size()];
    comrec &r = com[c];
    if (n > 1) r.host_order = static_cast<uint8_t>(v[1]);
    int32_t *args[4] = {&r._a1, &r._a2, &r._a3, &r._a4};
    for (int32_t i = 0; i < 4 && 2 + i < n; i++) *args[i] = static_cast<int32_t>(v[2 + i]);
    // Carried gems beyond 0..100 are a fault of the game's own file, which
    // ends the host by design: the input keeps to what a game can hold.
    for (int32_t i = 0; i < NPATHS && 6 + i < n; i++) r.gems[i] = static_cast<int8_t>(std::clamp<long long>(v[6 + i], 0, 100));
    set.push_back(c);
  }
  return set;
}

inline bool hostordersfuzz(const uint8_t *data, size_t size) {
  if (size > (1 << 16)) return false;
  maketestgame("economy");
  if (isorderinput(data, size)) {
    hostfuzzsetorders(data, size);
    writetestgame(HOSTFUZZGAME);
    const int32_t savedcheck = checkeveryphase, savedlevel = dbglevel;
    checkeveryphase = 1;
    if (dbglevel < 1) dbglevel = 1;  // the check compares the unit lists from level 1
    const int32_t r = hostturn(HOSTFUZZGAME, FIXTURETURN);
    checkeveryphase = savedcheck;
    dbglevel = savedlevel;
    if (savedlevel < 1) dbgreset();  // a long fuzz run keeps no growing log
    return r == 0 && playedturn[FIXA] == 1;
  }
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

// A small stand-in for the host's ritual phase: the test game of shipped
// types, mages of its nations, ritual orders written as the order screen
// writes them, and a phase that casts every surviving order. Shared by the
// ritual tests and the ritual fuzz target.
#pragma once
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/checkgame.h"
#include "game/guardwords.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gamedata/spells.h"
#include "magic/ritualorders.h"
#include "magic/rituals.h"
#include "magic/spellevents.h"
#include "magic/spells.h"
#include "tests/support/game/testgames.h"

// The run's temporary directory, where battles keep the units they set aside
// and write their replays, made in the working directory: tests that run
// side by side must not share one.
inline void ritualtemp() {
  char d[PATHSIZE];
  if (!getcwd(d, sizeof d)) return;
  const std::string t = std::string(d) + "/tmp";
  if (t.size() >= sizeof temppath) return;
  memcpy(temppath, t.c_str(), t.size() + 1);
  mkdir(temppath, 0700);
}

// The economy test game; every nation rich in gems; generator seeded.
inline void ritualgame(uint32_t seed = 4711) {
  static bool once = false;
  if (!once) {
    resetsettings();
    initgeneral();
    setguardwords();
    once = true;
  }
  textonly = 1;
  ritualtemp();
  maketestgame("economy");
  // The remote battles of province 0 on a flat field: no height map to make.
  memcpy(landgeo[0].batmap, "empty", 6);
  for (int32_t k = FIXA; k <= FIXC; k++)
    for (int32_t g = 0; g < NGEMS; g++) kingdom[k].gems[g] = 500;
  clearenchs();  // the fixture's own enchantments would take part in every contest
  clearspellevents();
  seedrandom(seed);
}

// A new commander of the kingdom in the province, of the type of A's
// mage, with the level in the path; his number.
inline int32_t ritualmage(int32_t k, int32_t lnr, int32_t path, int32_t level) {
  const int32_t type = unit[com[ECOMAGEA].unr].mnr;
  const int32_t c = popgang(0, type, 0, k, lnr);
  if (c < 0) return c;
  memset(com[c].paths, 0, sizeof com[c].paths);
  if (path >= 0 && path < NPATHS) com[c].paths[path] = (uint8_t)level;
  com[c].host_order = 0;
  return c;
}

// The ritual order as the order screen leaves it.
inline void orderritual(int32_t cnr, int32_t spell, int32_t gems, int32_t target) {
  com[cnr].host_order = ORDER_RITUAL;
  com[cnr]._a1 = spell;
  com[cnr]._a2 = gems;
  com[cnr]._a3 = target;
  com[cnr]._a4 = 0;
}

// Every living commander with a ritual order whose spell is a ritual row is
// cast in number order; a one-time order is then done. The count cast.
inline int32_t hostrituals() {
  int32_t n = 0;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    comrec &r = com[c];
    if (r.unr < 0 || unit[r.unr].hp <= 0) continue;
    if (r.host_order != ORDER_RITUAL && r.host_order != ORDER_MONTHLYRITUAL) continue;
    if (!isspellrow(r._a1) || spelldata[r._a1].effect < SPELL_RITUAL) continue;
    castlabspell(c, r._a1, r._a2);
    if (r.host_order == ORDER_RITUAL) r.host_order = 0;
    n++;
  }
  checkgame(1);
  return n;
}

// The texts of every message to the receiver, one after the other.
inline std::string ritualmsgs(int32_t receiver) {
  std::string s;
  for (int32_t m = 0; m <= highestmsg; m++)
    if (msg[m].kind != MSG_FREE && msg[m].receiver == receiver) s += std::string(msg[m].text) + "\n--\n";
  return s;
}

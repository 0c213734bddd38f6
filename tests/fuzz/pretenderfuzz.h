// One input as a saved pretender god (without its checksum trailer, which is
// added so that the readers past it are reached), loaded as the saved-god
// list and a network server's set-up load it, then read as their screens
// read it: the god's paths and the design check, its ability icons, weapons
// and armour, its detailed statistics and its dominion's effects. True when
// the god loaded. Shared by the fuzz target and the test that replays the
// corpus.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "ai/pretender.h"
#include "frontend/godpaths.h"
#include "frontend/pretender.h"
#include "game/files_header.h"
#include "game/files_pretender.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "gamedata/monsters.h"
#include "info/abilityrow.h"
#include "info/unitdetails.h"
#include "info/weapontexts.h"
#include "tests/fuzz/fuzzgame.h"

inline constexpr const char *GODFUZZSTEM = "early_aurelon";  // the nation of the seed files
inline int32_t godfuzznation = -1;

// Once per process: the game's start-up in the working directory.
inline void pretenderfuzzsetup(int32_t loglevel) {
  fuzzgamesetup(loglevel);
  godfuzznation = fuzznation(GODFUZZSTEM);
  cleargame(1);  // once: clearing every table is far slower than a load
}

// What the screens read of the loaded god in commander c, unit u.
inline void godfuzzscreens(int32_t n, int32_t c, int32_t u, int32_t type) {
  volatile int32_t spr = mondata[unit[u].mnr].spr;  // the list's picture
  (void)spr;
  kingdom[n].god = static_cast<int16_t>(c);
  storegodpaths(n);
  fg(n, -1, type);
  fg(n, -2, type);
  iconrow row;
  abilityiconlist(u, -1, 0, row);
  float x[ROWICONS];
  iconpositions(row, x, ROWICONS);
  weaponarmorrow rows[TABLEROWS];
  weaponarmorrows(u, rows);
  infoline basic[4], mods[DSLINES], current[DSLINES];
  for (int32_t i = 0; i < DSSTATS; i++) {
    dslists l{{basic, 0, 4}, {mods, 0, DSLINES}, {current, 0, DSLINES}};
    dslines(u, unit[u].mnr, i, l);
  }
  char text[2000];
  orvaneeffects(n, text, sizeof text);
}

inline bool pretenderfuzz(const uint8_t *data, size_t size) {
  if (size > (1 << 16)) return false;
  char dir[PATHSIZE + 16];
  snprintf(dir, sizeof dir, "%s/newlords", savepath);
  mkdirs(dir);
  char path[GAMEPATHLEN];
  gamefilename(path, sizeof path, "newlords", 0, godfuzznation, 0);
  if (!fuzzwritecrc(path, data, size)) return false;
  // The list's check of every saved god, then the load into free slots,
  // dropped again after the screens as the list drops it.
  loadnewlords(godfuzznation, -1);
  const int32_t hc = highestcom, hu = highestunit, c = hc + 1, u = hu + 1;
  const kingdomrec kept = kingdom[godfuzznation];
  const orvanesrec keptsway = orvanes[godfuzznation];
  int32_t type = 0;
  char password[PASSWORDLEN];
  orvanesrec sway{};
  const bool ok = lnl("newlords", godfuzznation, c, u, password, 0, &type, &sway) == 1;
  if (ok) {
    godfuzzscreens(godfuzznation, c, u, type);
    clearunit(u);
    clearcom(c);
  }
  highestcom = hc, highestunit = hu;
  kingdom[godfuzznation] = kept;
  orvanes[godfuzznation] = keptsway;
  setfileversion(FILEVERSION);
  return ok;
}

/*
 * Builds on the battle scenario, which must run first because it fills batcoms, then gives A and C
 * the listed spells and turns both border commanders into mages.
 */
#include "tests/support/game/testgame_mages.h"

#include <cstring>

#include "game/records_com.h"
#include "game/records_tables.h"
#include "gamedata/spells.h"
#include "tests/support/game/fixturegame.h"
#include "tests/support/game/testgame_battle.h"

namespace {

const char *const magesbook[] = {"Flame Bolt", "Fireball", "Barkskin", "Heal", "Summon Imp", "Rain", "Fire Shield"};

int32_t magesspell(const char *name) {
  for (int32_t s = 1; s < SPELLROWS; s++)
    if (!strcmp(spelldata[s].name, name)) return s;
  return -1;
}

void magesbookfor(int32_t k) {
  // New spells go in after those already known. The last slot is kept for the NONE16 that ends the
  // book, so spells that no longer fit are dropped, as are names not found.
  int32_t n = 0;
  while (n < SPELLBOOKLEN - 1 && spellbook[k][n] != NONE16) n++;
  for (const char *name : magesbook) {
    int32_t s = magesspell(name);
    if (s > 0 && n < SPELLBOOKLEN - 1) spellbook[k][n++] = static_cast<uint16_t>(s);
  }
  spellbook[k][n] = NONE16;
}

void magesmage(int32_t c) {
  comrec &m = com[c];
  m.paths[P_FIRE] = 3;
  m.paths[P_NATURE] = 2;
  m.paths[P_BLOOD] = 1;
  m.gems[P_FIRE] = 3;
  m.script[0] = static_cast<int16_t>(magesspell("Flame Bolt"));
  for (int32_t i = 1; i < SCRIPTLEN; i++) m.script[i] = 0;
}

}  // namespace

void magesscenario() {
  battlescenario();
  magesbookfor(FIXA);
  magesbookfor(FIXC);
  magesmage(batcoms.borderA);
  magesmage(batcoms.borderC);
}

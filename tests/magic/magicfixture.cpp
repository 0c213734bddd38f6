/*
 * Gives each magic test an empty game and undoes its changes to the spell table: a test may
 * overwrite spelldata, directly or through makespell, because TearDown copies back the rows saved
 * at program start.
 */
#include "tests/magic/magicfixture.h"
#include <cstring>
#include <vector>
#include "foundation/strings.h"
#include "game/records_tables.h"
#include "game/runpaths.h"
#include "gamedata/spells.h"
#include "magic/spells.h"

static std::vector<spellrow> shippedspells(spelldata, spelldata + SPELLROWS);

void MagicTest::SetUp() {
  emptygame(10);
  clearspellbooks();
  clearresearch();
}

void MagicTest::TearDown() {
  std::copy(shippedspells.begin(), shippedspells.end(), spelldata);
  spellschanged();
  temppath[0] = 0;  // a ritual test's temporary directory goes with its working directory
}

int32_t MagicTest::makespell(int32_t row, const char *name, int32_t school, int32_t level, int32_t path,
                             int32_t pathlevel) {
  spellrow &r = spelldata[row];
  memset(&r, 0, sizeof r);
  mystrcpy(r.name, name, NAMELEN);
  r.school = (int8_t)school;
  r.researchlevel = (uint8_t)level;
  r.path[0] = (int8_t)path;
  r.path[1] = -1;
  r.pathlevel[0] = (int8_t)pathlevel;
  r.effect = 2;
  r.nreff = 1;
  // Rows written by hand must be announced, here as in TearDown, so that nothing keeps relying on
  // the old table.
  spellschanged();
  return row;
}

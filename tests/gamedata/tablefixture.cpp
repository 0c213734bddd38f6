/*
 * Saves the raw bytes of the listed tables before each test and copies them back afterwards. A
 * table that a test changes must be in this list, or its changes leak into later tests.
 */
#include "tablefixture.h"

#include <vector>

#include "gamedata/descriptions.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "gamedata/weapons.h"

namespace {

struct kept {
  void *table;
  size_t size;
  std::vector<char> copy;
};

// Built on first use; the copies are refilled by each SetUp.
std::vector<kept> &tables() {
  static std::vector<kept> t = {
      {mondata, sizeof mondata, {}},     {spellab, sizeof spellab, {}},         {weapondata, sizeof weapondata, {}},
      {armordata, sizeof armordata, {}}, {itemdata, sizeof itemdata, {}},       {spelldata, sizeof spelldata, {}},
      {sitedata, sizeof sitedata, {}},   {descrdata, sizeof descrdata, {}},     {spldscrdata, sizeof spldscrdata, {}},
      {fixednames, sizeof fixednames, {}},
  };
  return t;
}

}  // namespace

void TablesTest::SetUp() {
  for (kept &k : tables()) k.copy.assign((char *)k.table, (char *)k.table + k.size);
}

void TablesTest::TearDown() {
  for (kept &k : tables()) memcpy(k.table, k.copy.data(), k.size);
}

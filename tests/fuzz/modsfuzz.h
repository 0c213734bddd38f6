// One input executed as a mod: all eleven passes over it, then the game's
// consistency check over the tables it left, then the restore, which must
// give back every table as it was. No input may stop the program or read
// out of bounds. True when no command was refused. Shared by the fuzz
// target and the test that replays the corpus.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/fatal.h"
#include "game/checkgame.h"
#include "game/reset.h"
#include "gamedata/general.h"
#include "gamedata/items.h"
#include "gamedata/mercs.h"
#include "gamedata/monsters.h"
#include "gamedata/names.h"
#include "gamedata/nations.h"
#include "gamedata/population.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "gamedata/weapons.h"
#include "mods/modexec.h"
#include "mods/modparse.h"
#include "mods/modtext.h"

struct modsfuzzcopy {
  void *table;
  size_t size;
  std::unique_ptr<char[]> kept;
};

inline std::vector<modsfuzzcopy> &modsfuzzcopies() {
  static std::vector<modsfuzzcopy> copies;
  return copies;
}

// Touches every table these sections change, restores, and keeps what the
// restore gave back.
inline void modsfuzzstate() {
  if (!modsfuzzcopies().empty()) return;
  initgeneral();
  cleargame(1);
  static const char touch[] =
      "#selectweapon 1\n#end\n#selectarmor 1\n#end\n#selectnametype 100\n#end\n#selectsite 1\n#end\n"
      "#selectpoptype 0\n#end\n#clearmercs\n#selectmonster 1\n#end\n#selectnation 5\n#end\n#selectspell 1\n#end\n"
      "#selectitem 1\n#end\n";
  modpintext("touch.om", touch, (int32_t)sizeof touch - 1);
  executemod("touch.om");
  modunpin();
  restoretables();
  auto keep = [](void *t, size_t n) {
    modsfuzzcopy c{t, n, std::unique_ptr<char[]>(new char[n])};
    memcpy(c.kept.get(), t, n);
    modsfuzzcopies().push_back(std::move(c));
  };
  keep(mercdata, sizeof mercdata);
  keep(weapondata, sizeof weapondata);
  keep(armordata, sizeof armordata);
  keep(sitedata, sizeof sitedata);
  keep(poptypedata, sizeof poptypedata);
  keep(popdefdata, sizeof popdefdata);
  keep((void *)namelist, sizeof namelist);
  keep(mondata, sizeof mondata);
  keep(spellab, sizeof spellab);
  keep(nationdata, sizeof nationdata);
  keep(spelldata, sizeof spelldata);
  keep(itemdata, sizeof itemdata);
  keep(fixednames, sizeof fixednames);
}

inline bool modsfuzz(const uint8_t *data, size_t size) {
  if (size > 100000) return true;
  modsfuzzstate();
  std::vector<char> text(data, data + size);
  text.push_back(0);
  int32_t len = (int32_t)size;
  if (len > 0) len -= preparemodtext(text.data(), len);
  const int32_t refused = modrefusals;
  modpintext("fuzz.om", text.data(), len);
  executemod("fuzz.om");
  modunpin();
  checkgame(1);
  restoretables();
  for (const modsfuzzcopy &c : modsfuzzcopies())
    if (memcmp(c.table, c.kept.get(), c.size) != 0) abort();
  for (const generalconst &g : generalconsts)
    if (*g.value != g.def) abort();
  return modrefusals == refused;
}

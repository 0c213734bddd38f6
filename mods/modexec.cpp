/*
 * Runs the enabled mods over the built-in game tables and carries the mod list between the enabled
 * list and the game's settings. A pass has a table copied by touchtable before its first change;
 * restoretables writes the copies back, and executeallmods starts with that, so mods do not pile
 * up on an earlier run. updatemods skips the work while the enabled list equals the one it last
 * executed. The functions for a game's settings look names up among the installed records, so a
 * directory scan has to come before those lookups.
 */
#include "mods/modexec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "game/dialogs.h"
#include "game/records_gameinfo.h"
#include "game/runpaths.h"
#include "gamedata/descriptions.h"
#include "gamedata/general.h"
#include "gamedata/items.h"
#include "gamedata/mercs.h"
#include "gamedata/monsters.h"
#include "gamedata/names.h"
#include "gamedata/nations.h"
#include "gamedata/population.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "gamedata/tables.h"
#include "gamedata/weapons.h"
#include "magic/spells.h"
#include "mods/modfiles.h"
#include "mods/modpasses.h"

modwindowhooks modhooks;
int32_t modnation = -1;

namespace {

// A null copy means no change was announced through touchtable, so there is nothing to give back.
struct modkeptcopy {
  void *table;
  size_t size;
  std::unique_ptr<char[]> copy;
};

// Indexed by modtable, so the rows must keep the enum's order. The copies are plain bytes of the
// arrays: where a table holds pointers, the pointers are kept and not the texts behind them.
modkeptcopy modkept[MT_COUNT] = {
    {mercdata, sizeof mercdata, nullptr},       {weapondata, sizeof weapondata, nullptr},
    {armordata, sizeof armordata, nullptr},     {mondata, sizeof mondata, nullptr},
    {spellab, sizeof spellab, nullptr},         {spelldata, sizeof spelldata, nullptr},
    {itemdata, sizeof itemdata, nullptr},       {(void *)namelist, sizeof namelist, nullptr},
    {sitedata, sizeof sitedata, nullptr},       {nationdata, sizeof nationdata, nullptr},
    {poptypedata, sizeof poptypedata, nullptr}, {popdefdata, sizeof popdefdata, nullptr},
    {(void *)descrdata, sizeof descrdata, nullptr}, {(void *)spldscrdata, sizeof spldscrdata, nullptr},
};

// The texts mods added; the restored tables no longer point at them.
std::vector<std::unique_ptr<char[]>> modaddedtexts;

// The list as updatemods last executed it. A direct call of executeallmods does not refresh it.
char modlastexecuted[MAXMODFILES][MODFILENAMELEN];
int32_t modlastexecutedhem = -1;

// The copy stays held after this, so a later touchtable on the same table returns at once and does
// not run prep again.
void modgivebacktable(modtable t) {
  modkeptcopy &k = modkept[t];
  if (k.copy) memcpy(k.table, k.copy.get(), k.size);
}

}  // namespace

int32_t tablekept(modtable t) { return t >= 0 && t < MT_COUNT && modkept[t].copy != nullptr; }

// prep runs before the copy is taken, so a restore gives back the prepared table. For items that
// means the free rows made by prepitems are still there for the next mod run.
void touchtable(modtable t, void (*prep)()) {
  if (t < 0 || t >= MT_COUNT || modkept[t].copy) return;
  if (prep) prep();
  modkept[t].copy.reset(new char[modkept[t].size]);
  memcpy(modkept[t].copy.get(), modkept[t].table, modkept[t].size);
}

// The vector may move its owning pointers as it grows, but the character blocks stay where they
// are, so pointers handed out earlier remain good.
const char *modstrdup(const char *text) {
  const size_t n = strlen(text) + 1;
  modaddedtexts.emplace_back(new char[n]);
  memcpy(modaddedtexts.back().get(), text, n);
  return modaddedtexts.back().get();
}

void restoretables() {
  for (modtable t : {MT_MERCS, MT_WEAPONS, MT_ARMORS, MT_MONSTERS, MT_SPELLAB}) modgivebacktable(t);
  if (modhooks.clearreplsprites) modhooks.clearreplsprites();
  for (modtable t : {MT_SPELLS, MT_ITEMS, MT_NAMES, MT_SITES, MT_NATIONS, MT_POPTYPES, MT_POPDEFS}) modgivebacktable(t);
  spellschanged();
  for (modtable t : {MT_DESCR, MT_SPLDSCR}) {
    modgivebacktable(t);
    // With the copy gone, the next touchtable on a description table runs its prep and copies it
    // again.
    modkept[t].copy.reset();
  }
  // Has to follow the loops above, since name and description tables may point into these texts
  // until they are given back.
  modaddedtexts.clear();
  resetgeneral();
  memset(fixednames, 0, sizeof fixednames);
  for (spritecounter &c : modspritecounters) c.next = c.base;
  if (modhooks.makeflags) modhooks.makeflags();
}

namespace {

// log is a format with one %s for the file name; a pass that returns 0 ends the work on that file.
struct modpassstep {
  const char *log;
  int32_t (*pass)(const char *file);
};

// The order settles what a pass can refer to, wherever the blocks stand in the file: weapons and
// armors come before magic items, so an item can name a weapon the same mod adds.
const modpassstep modpasses[] = {
    {" Loading weapons %s\n", weaponpass},     {" Loading armors %s\n", armorpass},
    {" Loading units %s\n", loadunits},      {" Loading names %s\n", namepass},
    {" Loading magic sites %s\n", sitepass},   {" Loading nations %s\n", loadnations},
    {" Loading spells %s\n", spellpass},       {" Loading magic items %s\n", itempass},
    {" Loading general %s\n", generalpass},    {" Loading poptypes %s\n", poptypepass},
    {" Loading mercs %s\n", mercpass},
};

int32_t modhighestsprite(int32_t builtin, int32_t base) { return builtin > base ? builtin : base; }

}  // namespace

// modnation is reset so that a nation picked in one file is not taken up by the next, where an
// item's #restricted -1 would read it.
void executemod(const char *file) {
  modnation = -1;
  for (const modpassstep &p : modpasses) {
    dbgprintf(p.log, file);
    // A file that cannot be read now was reported; its other passes would
    // only repeat the message.
    if (!p.pass(file)) break;
  }
}

void executeallmods() {
  dbgprintf("Executing all mods (hem %d)\n", hem);
  dbgprintf(" Restoring old values\n");
  restoretables();
  spritecounter &ms = modspritecounters[SPRC_MONSTER], &is = modspritecounters[SPRC_ITEM];
  // next is the last sprite number in use and a new picture takes next + 1. With a base of 100, a
  // built-in highest of 120 starts the counter at 120, and one of 80 starts it at 100.
  ms.next = modhighestsprite(monsprnext(), ms.base);
  is.next = modhighestsprite(itemsprmax(), is.base);
  for (int32_t m = 0; m <= hem && m < MAXMODFILES; m++) {
    if (installedmodnr(enabledmods[m]) < 0) {
      fprintf(stderr, "Mod not installed: %s\n", enabledmods[m]);
      dbgprintf("Mod not installed: %s\n", enabledmods[m]);
      continue;
    }
    executemod(enabledmods[m]);
  }
  // restoretables had the flags rebuilt from the restored nations; this call takes in what the
  // mods changed since.
  if (modhooks.makeflags) modhooks.makeflags();
}

// The test compares names and their order, not file contents. With no mod enabled at the start
// both indexes are -1, so it returns without touching a table.
void updatemods() {
  bool same = hem == modlastexecutedhem;
  for (int32_t i = 0; same && i <= hem; i++) same = strcmp(enabledmods[i], modlastexecuted[i]) == 0;
  if (same) return;
  restoretables();
  findmods();
  executeallmods();
  memcpy(modlastexecuted, enabledmods, sizeof modlastexecuted);
  modlastexecutedhem = hem;
}

void EM2GI() {
  findmods();
  dbgprintf("EM2GI hem %d\n", hem);
  gameinfo.lastmod = (int16_t)hem;
  for (int32_t i = 0; i <= hem; i++) {
    mystrcpy(gameinfo.modfile[i], enabledmods[i], MODFILELEN);
    const int32_t m = installedmodnr(enabledmods[i]);
    if (m >= 0) {
      gameinfo.modmajor[i] = (uint16_t)installedmods[m].major;
      gameinfo.modminor[i] = (uint16_t)installedmods[m].minor;
    }
    dbgprintf("EM2GI %d %s\n", i, enabledmods[i]);
  }
}

// The game's entry i as a bounded string.
static const char *modgamemodname(int32_t i, char *buf) {
  mystrcpy(buf, gameinfo.modfile[i], MODFILELEN);
  return buf;
}

// A settings block of another program may hold any index; the readers of
// game files refuse them, this guards blocks filled otherwise.
static int32_t modgamemodlast(const char *who) {
  // The -1 given for a bad index is also the value for no mods, so loops running up to the result
  // do nothing.
  dbgprintf("%s %d\n", who, gameinfo.lastmod);
  if (gameinfo.lastmod >= MAXGAMEMODS) {
    fprintf(stderr, "%s: bad hghmod %d\n", who, gameinfo.lastmod);
    dbgprintf("%s: bad hghmod %d\n", who, gameinfo.lastmod);
    return -1;
  }
  return gameinfo.lastmod;
}

void EnableGameInfoMods() {
  const int32_t last = modgamemodlast("EnableGameInfoMods");
  clearenabledmods();
  char name[MODFILELEN] = {};
  for (int32_t i = 0; i <= last; i++) {
    modgamemodname(i, name);
    // A name that could leave the mod directory is never looked up.
    if (!name[0] || !safemodname(name)) continue;
    enablemod(name);
  }
}

// The result points into a static buffer that the next call overwrites. An index that is too high
// is cut to the last entry here, so the entries that do exist are still checked.
const char *missinggamemod() {
  static char name[MODFILELEN];
  findmods();
  const int32_t last = gameinfo.lastmod >= MAXGAMEMODS ? MAXGAMEMODS - 1 : gameinfo.lastmod;
  for (int32_t i = 0; i <= last; i++) {
    modgamemodname(i, name);
    if (!name[0]) continue;
    // A file without #modname is no installed mod either.
    if (!safemodname(name) || installedmodnr(name) < 0) return name;
  }
  return nullptr;
}

int32_t ConfirmGameInfoMods() {
  if (modgamemodlast("ConfirmGameInfoMods") < 0) return 1;
  const char *missing = missinggamemod();
  if (!missing) return 1;
  msgbox("The following mod needs to be installed:\n\n%s", missing);
  return -1;
}

void requiregamemods() {
  const char *missing = missinggamemod();
  if (!missing) return;
  // The fixed words take 19 characters, so the 40 spare bytes hold them and the closing NUL.
  char msg[MODFILELEN + 40];
  snprintf(msg, sizeof msg, "Mod not installed: %s", missing);
  quit(msg);
}

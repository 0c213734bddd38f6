/*
 * Gives the mod tests a known starting state and ways to run mods over it. SetUp empties the mod
 * directory and the enabled list, restores the tables and keeps their bytes; TearDown restores
 * them again. A test then goes one of two ways: writemodfile and runmods work through files and
 * the enabled list, while runmodtext pins a text in memory and executes it without a file.
 * modtablebytes and modsectionbytes turn the tables into strings that can be compared before and
 * after. Tables and settings are global, so each case has to begin with a restore, as runmodcases
 * does.
 */
#include "tests/mods/modfixture.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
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
#include "mods/modexec.h"
#include "mods/modfiles.h"
#include "mods/modkeywords.h"
#include "mods/modparse.h"
#include "mods/modtext.h"

namespace {

template <typename T>
void addbytes(std::string &out, const T &table) {
  // T is deduced as the array type, so sizeof covers the whole table; a pointer would give just
  // its own bytes.
  out.append(reinterpret_cast<const char *>(&table), sizeof table);
}

// Pointer tables are compared by the texts they point at.
void addtexts(std::string &out, const char *const *list, size_t n) {
  // A null entry differs from an empty text, and the line end keeps "ab","c" apart from "a","bc".
  for (size_t i = 0; i < n; i++) {
    out += list[i] ? list[i] : "<null>";
    out += '\n';
  }
}

// Every table with a kept copy gets touched, so that the first restore
// already yields the state all later restores give back.
const char *const TOUCHALL =
    "#modname \"touch\"\n#selectweapon 1\n#end\n#selectarmor 1\n#end\n#selectnametype 100\n#end\n"
    "#selectsite 1\n#end\n#selectpoptype 0\n#end\n#clearmercs\n#selectmonster 1\n#end\n#selectnation 5\n#end\n"
    "#selectspell 1\n#end\n#selectitem 1\n#end\n";

}  // namespace

std::string modtablebytes() {
  std::string out;
  out.reserve(8 << 20);
  addbytes(out, mercdata);
  addbytes(out, weapondata);
  addbytes(out, armordata);
  addbytes(out, mondata);
  // Field by field: a row's padding after its owner is whatever the write
  // of a braced row left there.
  for (const spellabrow &r : spellab) {
    addbytes(out, r.mnr);
    addbytes(out, r.key);
    addbytes(out, r.value);
  }
  addbytes(out, spelldata);
  addbytes(out, itemdata);
  addbytes(out, sitedata);
  addbytes(out, nationdata);
  addbytes(out, poptypedata);
  addbytes(out, popdefdata);
  addbytes(out, fixednames);
  addbytes(out, modspritecounters);
  for (int32_t l = 0; l < NAMELISTS; l++) addtexts(out, namelist[l], NAMELISTLEN);
  addtexts(out, descrdata, DESCRROWS);
  addtexts(out, spldscrdata, SPLDSCRROWS);
  for (const generalconst &g : generalconsts) addbytes(out, *g.value);
  addbytes(out, designpoints);
  addbytes(out, designpoints2);
  addbytes(out, turmoildamp);
  addbytes(out, unrestdrop);
  return out;
}

// A 64-bit mix of each table's words: far cheaper than copying them under
// the sanitizers, and any change shows.
template <typename T>
void addhash(std::string &out, const T &table) {
  // The loop takes whole words, so the tail of a larger table whose size is no multiple of 8 would
  // go unhashed.
  static_assert(sizeof table % 8 == 0 || sizeof table < 8, "whole words");
  uint64_t h = 1469598103934665603ull;
  const uint64_t *w = reinterpret_cast<const uint64_t *>(&table);
  for (size_t i = 0; i < sizeof table / 8; i++) h = (h ^ w[i]) * 1099511628211ull + (h >> 29);
  out.append(reinterpret_cast<const char *>(&h), sizeof h);
}

std::string modsectionbytes() {
  std::string out;
  addhash(out, mercdata);
  addhash(out, weapondata);
  addhash(out, armordata);
  addhash(out, sitedata);
  addhash(out, poptypedata);
  addhash(out, popdefdata);
  addhash(out, namelist);
  for (const generalconst &g : generalconsts) addbytes(out, *g.value);
  return out;
}

void writemodfile(const std::string &name, const std::string &text) {
  const std::string path = std::string(modpath) + "/" + name;
  FILE *f = fopen(path.c_str(), "wb");
  // ASSERT_NE returns from this function alone; the test that called it goes on, marked as failed.
  ASSERT_NE(f, nullptr) << path;
  fwrite(text.data(), 1, text.size(), f);
  fclose(f);
}

void runmods(const std::vector<std::string> &files) {
  // The list is cleared first because enablemod leaves a name already in it at its old place.
  // findmods then comes before execution, to list files just written.
  clearenabledmods();
  for (const std::string &f : files) enablemod(f.c_str());
  findmods();
  executeallmods();
}

void runmodtext(const std::string &text, const char *file) {
  std::vector<char> t(text.begin(), text.end());
  // A line end and a null are added; n counts the first but not the null, so "#end" gives n = 5.
  // preparemodtext returns how many bytes it took out, and len is what remains.
  t.push_back('\n');
  t.push_back(0);
  const int32_t n = (int32_t)t.size() - 1;
  const int32_t len = n - preparemodtext(t.data(), n);
  modpintext(file, t.data(), len);
  executemod(file);
  modunpin();
}

void runmodcases(const std::vector<modcase> &cases) {
  for (const modcase &c : cases) {
    restoretables();
    const int32_t refused = modrefusals;
    testing::internal::CaptureStderr();
    runmodtext(c.text);
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(c.holds()) << c.what;
    EXPECT_EQ(modrefusals - refused, c.refusals) << c.what << ": " << modlastrefusal;
  }
}

std::vector<std::string> loglines(const std::string &prefix) {
  std::vector<std::string> out;
  FILE *f = fopen("log.txt", "rb");
  if (!f) return out;
  char line[8192];
  while (fgets(line, sizeof line, f)) {
    std::string s = line;
    if (s.rfind(prefix, 0) == 0) out.push_back(s);
  }
  fclose(f);
  return out;
}

void ModTest::SetUp() {
  static bool first = true;
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  mystrcpy(modpath, (std::string(cwd) + "/mods").c_str(), PATHSIZE);
  std::filesystem::remove_all(modpath);
  mkdirs(modpath);
  textonly = 1;
  dbglevel = 0;
  if (first) {
    initgeneral();
    cleargame(1);  // settles the sprite counters' bases, as start-up does
    runmodtext(TOUCHALL, "touch.om");
    first = false;
  }
  clearenabledmods();
  // Run with an empty list, this also settles the list updatemods compares with, so that a test's
  // first enabled mod counts as a change.
  updatemods();
  restoretables();
  modcurrent = {-1, -1, -1, -1, -1};
  restored = modtablebytes();
}

void ModTest::TearDown() {
  modunpin();
  modcurrent = {-1, -1, -1, -1, -1};
  clearenabledmods();
  restoretables();
  remove("log.txt");
}

/*
 * Copies four game tables aside in SetUp and writes them back in TearDown, so the helpers may
 * overwrite live rows while a test runs. makechassis and makegodnation wipe their row before
 * filling it, so addmonfx and other patches to that row must come after them. The saved copies are
 * file-wide, so one fixture can be active at a time.
 */
#include "tests/support/game/godfixture.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/reset.h"
#include "gamedata/epithets.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"

namespace {
monrow savedmon[MONROWS];
spellabrow savedsa[SPELLABROWS];
nationrow savednat[NATIONROWS];
epithetrow savedep[EPITHETROWS];
int32_t savedhighestmon;
}  // namespace

void GodTest::SetUp() {
  memcpy(savedmon, mondata, sizeof mondata);
  memcpy(savedsa, spellab, sizeof spellab);
  memcpy(savednat, nationdata, sizeof nationdata);
  memcpy(savedep, epithets, sizeof epithets);
  cleargame(1);
  savedhighestmon = highestmon;
  resetgeneral();
  dbglevel = 0;
}

void GodTest::TearDown() {
  memcpy(mondata, savedmon, sizeof mondata);
  memcpy(spellab, savedsa, sizeof spellab);
  memcpy(nationdata, savednat, sizeof nationdata);
  memcpy(epithets, savedep, sizeof epithets);
  highestmon = savedhighestmon;
  cleargame(1);
}

// The first entry with a negative mnr ends the table; the new entry takes its place. When no row
// is left for the moved end, the assertion leaves only this function and the caller carries on.
static void addsa(int32_t mnr, int32_t key, int32_t value) {
  int32_t i = 0;
  while (i < SPELLABROWS - 1 && spellab[i].mnr >= 0) i++;
  ASSERT_LT(i, SPELLABROWS - 1);
  spellab[i + 1] = spellab[i];  // the end row moves down
  spellab[i] = {(int16_t)mnr, key, value};
}

int32_t makechassis(int32_t row, int16_t price, int32_t orv, int32_t pathcost, pathlist paths, uint64_t flags) {
  monrow &m = mondata[row];
  memset(&m, 0, sizeof m);
  snprintf(m.name, NAMELEN, "Test God %d", row);
  m.spr = 1;
  m.ap = 12;
  m.mapmove = 2;
  m.size = 4;
  m.hp = 50;
  m.str = 15;
  m.mor = 30;
  m.gcost = price;
  m.flags = flags;
  int32_t n = 0;
  // Slots are filled without a gap: with orv 0 and pathcost 10, 243 goes into slot 0, and addmonfx
  // then finds slot 1 free.
  if (orv > 0) m.fxid[n] = 242, m.fxval[n++] = orv;
  if (pathcost > 0) m.fxid[n] = 243, m.fxval[n++] = pathcost;
  for (auto [p, level] : paths) addsa(row, p, level);
  if (row > highestmon) highestmon = row;
  return row;
}

void addmonfx(int32_t row, int32_t fx, int32_t value) {
  monrow &m = mondata[row];
  int32_t i = 0;
  while (i < MONFX && m.fxid[i]) i++;
  ASSERT_LT(i, MONFX);
  m.fxid[i] = (uint16_t)fx;
  m.fxval[i] = value;
}

void makegodnation(int32_t n, featlist feats, std::initializer_list<int32_t> gods) {
  nationrow &r = nationdata[n];
  memset(&r, 0, sizeof r);
  snprintf(r.name, NAMELEN, "Test Nation %d", n);
  r.era = 1;
  int32_t i = 0;
  for (auto [code, value] : feats) r.featid[i] = code, r.featval[i++] = value;
  i = 0;
  for (int32_t g : gods) r.pretenders[i++] = g;
}

void freeallnations() {
  for (int32_t n = 5; n < NATIONROWS; n++)
    if (nationdata[n].state != NS_END) nationdata[n].state = NS_FREE;
}

// A log that cannot be opened reads as an empty string, just like an empty log.
std::string godlog() {
  std::string s;
  FILE *f = fopen("log.txt", "rb");
  if (!f) return s;
  char buf[4096];
  size_t got;
  while ((got = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, got);
  fclose(f);
  return s;
}

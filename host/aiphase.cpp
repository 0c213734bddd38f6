#include "host/aiphase.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ai/driver.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/process.h"
#include "foundation/random.h"
#include "game/files_header.h"
#include "game/files_lists.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "host/aiblock.h"
#include "host/hostturn.h"
#include "host/progress.h"

namespace {

// Child per kingdom, for the whole run: a server hosts many turns in one process.
int32_t aichild[MAXKINGDOMS];
bool childtablecleared;

bool iscomputer(int32_t p) { return kingdom[p].controller == CTRL_AI; }

// Each kingdom's own stream of the game generator, fixed by the turn key,
// the turn and the kingdom: neither the order of the kingdoms nor the
// number of children changes what any of them draws.
void setaistream(int32_t kdm) {
  uint64_t h = static_cast<uint32_t>(turnkey);
  h = h * 0x9e3779b97f4a7c15ull + static_cast<uint32_t>(gameturn);
  h = h * 0x9e3779b97f4a7c15ull + static_cast<uint32_t>(kdm);
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 29;
  setrand({static_cast<int32_t>(h % RANDTABSIZE), static_cast<int32_t>((h >> 16) % 31),
          static_cast<int32_t>((h >> 32) & 0xffff)});
}

// In the host, a kingdom's orders wait in memory until the host takes them:
// the bytes a child's file holds, read back the same way.
struct heldorders {
  char *bytes = nullptr;
  size_t size = 0;
  bool held = false;
  void drop() {
    free(bytes);
    *this = {};
  }
};
heldorders inmemory[MAXKINGDOMS];

// units, when given (in the host), holds in rising numbers every unit the
// kingdom may own now: its orders then need no walk of the whole table.
void writeaiorders(int32_t p, const std::vector<int32_t> *units) {
  if (units) {
    heldorders &h = inmemory[p];
    h.drop();
    FILE *f = open_memstream(&h.bytes, &h.size);
    failif(!f, "Failed to keep the orders of kingdom %d", p);
    put2hdata(p, f, units);
    putaiblock(p, f, units);
    failif(fclose(f) != 0, "Failed to keep the orders of kingdom %d", p);
    h.held = true;
    return;
  }
  char path[PATHSIZE];
  aiorderspath(path, sizeof path, p);
  // Written whole or not at all, so the host never reads a half file; not
  // synced, as the host reads it back within the turn and a turn broken off
  // is hosted again from its own files.
  FILE *f = openscratchfile(path);
  failif(!f, "Failed to create %s", path);
  put2hdata(p, f, units);
  putaiblock(p, f, units);
  failif(!closegamefile(f), "Failed to create %s", path);
  dbgprintf("  created file %s\n", path);
}

struct snapshot;
void playkingdom(int32_t p, snapshot *before);

[[noreturn]] void runchild(int32_t p) {
  forkedclock(p);
  textonly = 1;
  sounddev = 0;
  playkingdom(p, nullptr);
  fflush(nullptr);
  // Not quit: the parent's temporary directory, window and sound are its own.
  _exit(0);
}

// Every kingdom's units in rising numbers, by kingdom.
std::vector<std::vector<int32_t>> unitsbyowner() {
  std::vector<std::vector<int32_t>> by(MAXKINGDOMS);
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].owner >= 0 && unit[u].owner < MAXKINGDOMS) by[static_cast<size_t>(unit[u].owner)].push_back(u);
  return by;
}

// The records that differ, in rising order: comparing reads the table,
// where a copy of all of it would also write every byte. Blocks of records
// are compared first, as few of them differ.
template <typename T>
void findchanged(const std::vector<T> &was, const T *table, std::vector<int32_t> &changed) {
  const size_t n = was.size(), block = std::max<size_t>(1, 8192 / sizeof(T));
  for (size_t b = 0; b < n; b += block) {
    const size_t e = std::min(n, b + block);
    if (memcmp(&table[b], &was[b], (e - b) * sizeof(T)) == 0) continue;
    for (size_t i = b; i < e; i++)
      if (memcmp(&table[i], &was[i], sizeof(T)) != 0) changed.push_back(static_cast<int32_t>(i));
  }
}

// The same over the named records alone (in rising numbers): a kingdom's
// turn writes only its own units, commanders, provinces and records.
template <typename T>
void findchanged(const std::vector<T> &was, const T *table, const std::vector<int32_t> &which,
                 std::vector<int32_t> &changed) {
  for (int32_t i : which)
    if (memcmp(&table[i], &was[static_cast<size_t>(i)], sizeof(T)) != 0) changed.push_back(i);
#ifndef NDEBUG
  std::vector<int32_t> all;
  findchanged(was, table, all);
  failif(all != changed, "findchanged: a computer player's turn wrote a record of another kingdom");
#endif
}

template <typename T>
void putchanged(const std::vector<T> &was, T *table, std::vector<int32_t> &changed) {
  changed.clear();
  findchanged(was, table, changed);
  for (int32_t i : changed) table[i] = was[static_cast<size_t>(i)];
}

template <typename T>
void putchanged(const std::vector<T> &was, T *table, const std::vector<int32_t> &which, std::vector<int32_t> &changed) {
  changed.clear();
  findchanged(was, table, which, changed);
  for (int32_t i : changed) table[i] = was[static_cast<size_t>(i)];
}

// The records a kingdom's turn may write, as the phase began: in the host
// each kingdom plays against them as a child would. The letters are not
// among them: a computer player writes none (its diplomacy goes by
// messages), and they are the largest table.
struct snapshot {
  std::vector<unitrec> units;
  std::vector<comrec> coms;
  std::vector<landrec> lands;
  std::vector<kingdomrec> kingdoms;
  std::vector<researchrec> researches;
  std::vector<mercrec> mercs;
  std::vector<int8_t> wars;
  int32_t hunit = -1, hcom = -1;
  std::vector<int32_t> changedunits, changedcoms, changed;
  std::vector<std::vector<int32_t>> owned;  // by kingdom, its units as the phase began
  // By kingdom as the phase began: the commanders of its units, its provinces.
  std::vector<std::vector<int32_t>> ownedcoms, ownedlands;
  std::vector<int32_t> mine, one;

  void take() {
    hunit = highestunit;
    hcom = highestcom;
    units.assign(unit, unit + hunit + 1);
    coms.assign(com, com + hcom + 1);
    lands.assign(land, land + MAXLANDS);
    kingdoms.assign(kingdom, kingdom + MAXKINGDOMS);
    researches.assign(research, research + MAXKINGDOMS);
    mercs.assign(merc, merc + MAXMERCS);
    wars.assign(&warmatrix[0][0], &warmatrix[0][0] + sizeof warmatrix);
    owned = unitsbyowner();
    ownedcoms.assign(MAXKINGDOMS, {});
    for (int32_t c = 0; c <= hcom; c++) {
      const int32_t u = coms[static_cast<size_t>(c)].unr;
      if (u < 0 || u > hunit) continue;
      const int32_t o = units[static_cast<size_t>(u)].owner;
      if (o >= 0 && o < MAXKINGDOMS) ownedcoms[static_cast<size_t>(o)].push_back(c);
    }
    ownedlands.assign(MAXKINGDOMS, {});
    for (int32_t l = 0; l < MAXLANDS; l++)
      if (land[l].owner >= 0 && land[l].owner < MAXKINGDOMS) ownedlands[static_cast<size_t>(land[l].owner)].push_back(l);
  }
  // After kingdom p's turn: the units it owned as the phase began, those
  // its turn changed and those it made, in rising numbers. Writing the
  // orders and undoing the turn's messages change no unit, so put() takes
  // the changes found here.
  const std::vector<int32_t> &unitsof(int32_t p) {
    turnof = p;
    changedunits.clear();
    findchanged(units, unit, owned[static_cast<size_t>(p)], changedunits);
    // The changed units are among its own.
    mine = owned[static_cast<size_t>(p)];
    for (int32_t u = hunit + 1; u <= highestunit; u++) mine.push_back(u);
    return mine;
  }
  // Puts back only the records the turn changed and lists just those again:
  // a kingdom's turn touches few of a full game's units. The changed units
  // are those unitsof(p) found.
  int32_t turnof = -1;  // the kingdom unitsof() was asked for last
  void put() {
    const size_t p = static_cast<size_t>(turnof);
    for (int32_t u = hunit + 1; u <= highestunit; u++) clearunit(u);
    for (int32_t c = hcom + 1; c <= highestcom; c++) clearcom(c);
    for (int32_t u : changedunits) unit[u] = units[static_cast<size_t>(u)];
    putchanged(coms, com, ownedcoms[p], changedcoms);
    highestunit = hunit;
    highestcom = hcom;
    putchanged(lands, land, ownedlands[p], changed);
    one.assign(1, turnof);
    putchanged(kingdoms, kingdom, one, changed);
    putchanged(researches, research, one, changed);
    putchanged(mercs, merc, changed);
    if (memcmp(&warmatrix[0][0], wars.data(), wars.size()) != 0) memcpy(&warmatrix[0][0], wars.data(), wars.size());
    for (int32_t u : changedunits) relistunit(u);
    for (int32_t c : changedcoms) relistcom(c);
  }
};

// In the host (before given) the kingdom's orders are written from its list
// of units, and the tables are put back as the phase began.
void playkingdom(int32_t p, snapshot *before) {
  aiblockbegin();
  setaistream(p);
  ai_run(p, before ? &before->owned[static_cast<size_t>(p)] : nullptr);
  writeaiorders(p, before ? &before->unitsof(p) : nullptr);
  if (!before) return;
  aiblockundo();
  before->put();
}

int32_t kingdomofchild(int32_t pid) {
  for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++)
    if (aichild[p] == pid) return p;
  return -1;
}

void readaiorders(int32_t p, const std::vector<int32_t> &units) {
  char path[PATHSIZE];
  aiorderspath(path, sizeof path, p);
  heldorders &h = inmemory[p];
  if (h.held) {
    FILE *f = h.size ? fmemopen(h.bytes, h.size, "rb") : nullptr;
    failif(!f, "Failed to read the orders of kingdom %d", p);
    setfileversion(FILEVERSION);
    bool ok = get2hdata(p, f, 1) && getaiblock(p, f, &units);
    fclose(f);
    h.drop();
    failif(!ok, "Failed to read the orders of kingdom %d: %s", p, gamefileerror);
    return;
  }
  FILE *f = fopen(path, "rb");
  failif(!f, "Failed to open %s", path);
  setfileversion(FILEVERSION);
  bool ok = get2hdata(p, f, 1) && getaiblock(p, f, &units);
  fclose(f);
  failif(!ok, "Failed to read %s: %s", path, gamefileerror);
}

}  // namespace

void aiorderspath(char *dest, int32_t size, int32_t kdm) {
  int32_t n = snprintf(dest, size, "%s/ai_%d.tmp", temppath, kdm);
  quitif(n < 0 || n >= size, "ai orders path too long");
}

void host_ai() {
  int32_t n = multiai;
  dbgprintf("host_ai: multiai %d\n", n);
  randstate hostgen = nowrand();
  if (n > 0 && !childtablecleared) {
    memset(aichild, 0, sizeof aichild);
    childtablecleared = true;
  }
  char path[PATHSIZE];
  for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++) {
    aichild[p] = 0;
    inmemory[p].drop();
    aiorderspath(path, sizeof path, p);
    remove(path);
  }
  bool started[MAXKINGDOMS] = {};
  int32_t running = 0, total = 0, ended = 0;
  for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++)
    if (iscomputer(p)) total++;

  snapshot before;
  if (n == 0 && total > 0) before.take();
  for (;;) {
    for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++) {
      if (!iscomputer(p) || started[p]) continue;
      if (n > 0 && running >= n) break;
      started[p] = true;
      if (n == 0) {
        playkingdom(p, &before);
        continue;
      }
      running++;
      int32_t pid = forkstub();
      if (pid == 0) runchild(p);
      if (pid < 0) {
        perror("fork");
        quit("fork failed");
      }
      aichild[p] = pid;
      dbgprintf("spawned AI process for player %d\n", p);
    }
    if (n == 0 || ended >= total) break;
    // A child that ends without its orders file ends the wait all the same;
    // the reading below then reports the missing file.
    int32_t pid = waitstub();
    if (pid < 0) break;
    int32_t p = kingdomofchild(pid);
    if (p < 0) continue;
    aichild[p] = 0;
    running--;
    ended++;
    int32_t ready = 0;
    for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
      aiorderspath(path, sizeof path, k);
      if (started[k] && fileexists(path)) ready++;
    }
    char text[100];
    snprintf(text, sizeof text, "Waiting for AIs (%d of %d ready)", ready, total);
    waitscreen(text);
    waitscreen("refresh");
  }
  // Both ways hand the orders over through the same bytes, taken in kingdom order.
  // Orders never give a unit another owner, so the units of each kingdom are
  // listed once for all of them.
  const std::vector<std::vector<int32_t>> owners = unitsbyowner();
  for (int32_t p = FIRSTNATION; p < MAXKINGDOMS; p++) {
    if (!iscomputer(p)) continue;
    readaiorders(p, owners[static_cast<size_t>(p)]);
    if (n == 0) {
      aiorderspath(path, sizeof path, p);
      remove(path);
    }
  }
  setrand(hostgen);
}

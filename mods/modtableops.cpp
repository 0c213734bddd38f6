/*
 * Edits the monster, magic skill and nation tables in place for the mod commands. The tables and
 * the lists inside them stop at an end mark, so each insertion writes a new mark behind the added
 * entry and each removal closes the gap. prepmonsters and movenationend turn the old end row and
 * those behind it into free rows, which the free slot searches then recognise by their empty
 * names. Those two steps therefore have to come before new rows are handed out.
 */
#include "mods/modtableops.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"

enum { FIRSTFREEMON = 3000, FIRSTMODNATION = 100, SA_ENDED = 3999, SA_REPLACEKEYS = 25 };

// flags3, which holds the leadership bits, is reset with the stats, while flags is cleared on
// every call. Clearing only the equipment therefore keeps a monster's leadership but loses its
// other flags.
void clearmonster(int32_t mon, int32_t stats, int32_t equipment, int32_t name) {
  if (mon < 0 || mon >= MONROWS) return;
  monrow &m = mondata[mon];
  if (name) m.name[0] = 0;
  if (stats) {
    m.ap = 12;
    m.mapmove = 2;
    m.size = 2;
    m.hp = 10;
    m.prot = 0;
    m.str = m.enc = m.prec = m.att = m.def = m.mr = m.mor = 10;
    m.gcost = 10;
    m.rcost = 1;
    m.flags3 = 0;
  }
  if (equipment) {
    memset(m.weapons, 0, sizeof m.weapons);
    memset(m.armors, 0, sizeof m.armors);
  }
  m.flags = 0;
  m.fxid[0] = 0;
  for (int32_t i = 0; i < MONFX; i++) m.fxid[i] = 0;
}

void prepmonsters() {
  int32_t end = 0;
  while (end < MONROWS && mondata[end].spr != -1) end++;
  for (int32_t m = end; m < MONROWS; m++) {
    clearmonster(m, 1, 1, 1);
    // clearmonster leaves spr alone, so the old end row would keep its -1 and go on ending every
    // scan.
    mondata[m].spr = 0;
  }
  monrow &last = mondata[MONROWS - 1];
  mystrcpy(last.name, "end", NAMELEN);
  last.spr = -1;
}

static int32_t modspellabend() {
  int32_t r = 0;
  while (r < SPELLABROWS && spellab[r].mnr >= 0) r++;
  return r;
}

void remsa(int32_t mon) {
  dbgprintf2("  remsa\n");
  if (mon < 0) return;
  for (int32_t r = 0; r < SPELLABROWS && spellab[r].mnr >= 0;) {
    if (spellab[r].mnr != mon) {
      r++;
      continue;
    }
    dbgprintf2("   %d %d %d %d\n", r, spellab[r].mnr, spellab[r].key, spellab[r].value);
    // The rows behind move up over the removed one, and r stays put because the next row now lies
    // at r. Two neighbouring rows of the same monster are both removed this way.
    for (int32_t j = r; j < SPELLABROWS - 1; j++) spellab[j] = spellab[j + 1];
    // The shift leaves the last row in place as a duplicate, so it is made an end row.
    spellab[SPELLABROWS - 1] = {-1, -1, -1};
  }
}

void newsa(int32_t mon, int32_t key, int32_t value) {
  dbgprintf2("  newsa\n");
  if (mon < 0 || mon >= MONROWS || key < 0 || value < 1) return;
  const int32_t end = modspellabend();
  // Keys below 25 have one row per monster: key 3 added with value 1 and then 2 leaves one row
  // with value 2. Key 30 added twice gives two rows.
  if (key < SA_REPLACEKEYS)
    for (int32_t r = 0; r < end; r++)
      if (spellab[r].mnr == mon && spellab[r].key == key) {
        spellab[r].value = value;
        return;
      }
  // The end mark needs the row after the new one, so the last row that can be filled is 3998, with
  // its mark at 3999.
  if (end >= SA_ENDED) {
    dbgprintf("*** Warning: out of spellab\n");
    return;
  }
  spellab[end] = {(int16_t)mon, key, value};
  spellab[end + 1] = {-1, -1, -1};
  dbgprintf2("   %d %d %d %d\n", end, mon, key, value);
}

static void modclearflags3(int32_t mon, uint32_t bits) {
  if (mon >= 0 && mon < MONROWS) mondata[mon].flags3 &= ~bits;
}

void clearleader(int32_t mon) { modclearflags3(mon, 0x1000000 | 0x2000000 | 0x4000000 | 0x8000000 | 0x10000000); }
void clearmagicleader(int32_t mon) { modclearflags3(mon, 0x8 | 0x10 | 0x20 | 0x40 | 0x80); }
void clearundeadleader(int32_t mon) { modclearflags3(mon, 0x100 | 0x200 | 0x400 | 0x800 | 0x1000); }

int32_t removeres(int32_t mon, uint64_t bit) {
  if (mon < 0 || mon >= MONROWS) {
    dbgprintf("removeres: bad mnr %d\n", mon);
    return -1;
  }
  if (!(mondata[mon].flags & bit)) return 0;
  mondata[mon].flags &= ~bit;
  return 1;
}

int32_t freemonsterslot() {
  for (int32_t m = FIRSTFREEMON; m < MONROWS; m++)
    if (!mondata[m].name[0]) return m;
  return -1;
}

void addgod(int32_t nation, int32_t mon) {
  if (nation < 0 || nation >= NATIONROWS) return;
  int32_t *gods = nationdata[nation].pretenders;
  // Stops one short of the array so that the closing 0 always fits. A god already listed is not
  // added twice, and a full list is left as it is.
  for (int32_t i = 0; i < NATIONGODS - 1; i++) {
    if (gods[i] == mon) return;
    if (gods[i] == 0) {
      gods[i] = mon;
      gods[i + 1] = 0;
      return;
    }
  }
}

// Puts the marker in front of the list's end; nothing on a full list.
static void nationmarkerinsert(int32_t *list, int32_t marker) {
  for (int32_t i = 0; i < NATIONRECRUIT; i++) {
    if (list[i] == marker) return;
    if (list[i] == NR_END) {
      // The end mark has to move one place up, so without room for it nothing is inserted.
      if (i + 1 >= NATIONRECRUIT) return;
      list[i] = marker;
      list[i + 1] = NR_END;
      return;
    }
  }
}

void needforeignmarkers(int32_t nation) {
  if (nation < 0 || nation >= NATIONROWS) return;
  // Units go in first, so a list of 8 and the end becomes 8, NR_FOREIGNUNITS, NR_FOREIGNCOMS and
  // the end. Markers already present are not repeated.
  nationmarkerinsert(nationdata[nation].recruit, NR_FOREIGNUNITS);
  nationmarkerinsert(nationdata[nation].recruit, NR_FOREIGNCOMS);
}

void delnationattr(int32_t nation, int32_t code) {
  if (nation < 0 || nation >= NATIONROWS) return;
  nationrow &n = nationdata[nation];
  // Attributes to keep are packed to the front, and w counts them. Removing code 5 from 5, 7, 5, 9
  // leaves 7, 9; with code -1 nothing is kept and the whole list is zeroed.
  int32_t w = 0;
  for (int32_t i = 0; i < NATIONATTRS && n.featid[i] > 0; i++)
    if (code != -1 && n.featid[i] != code) n.featid[w] = n.featid[i], n.featval[w++] = n.featval[i];
  for (int32_t i = w; i < NATIONATTRS; i++) n.featid[i] = 0;
}

void movenationend() {
  dbgprintf("movenationend\n");
  int32_t end = 0;
  while (end < NATIONROWS && nationdata[end].state != NS_END) end++;
  dbgprintf(" movenationend, old=%d\n", end);
  // Unlike prepmonsters this puts no end row back, so scans of the nations must also stop at
  // NATIONROWS. Row 120 gets the stem "modnat_120".
  for (int32_t k = end; k < NATIONROWS; k++) {
    nationrow &n = nationdata[k];
    memset(&n, 0, sizeof n);
    n.state = NS_FREE;
    n.recruit[0] = NR_COMMANDERS;
    n.recruit[1] = NR_END;
    snprintf(n.stem, sizeof n.stem, "modnat_%d", k);
  }
}

int32_t freenationslot() {
  for (int32_t k = FIRSTMODNATION; k < NATIONROWS; k++)
    if (!nationdata[k].name[0]) return k;
  return -1;
}

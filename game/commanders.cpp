#include "game/commanders.h"
#include <cstring>
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/unithooks.h"
#include "game/units.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"

int32_t randpathcost;

enum { MAXPATHLEVEL = 100 };  // the file readers refuse higher levels

// Kills the unit of a commander that could not be made.
static void killnewunit(int32_t u) {
  if (unit_hooks.damage) {
    unit_hooks.damage(u, 9999, 0, 0, 0);
    relistunit(u);  // the hook's layer may have written the hit points itself
  } else {
    setunithp(u, 0);
  }
}

int32_t newcomslot() {
  int32_t c = nextfreecom(0);
  while (c >= 0 && c <= highestcom && com[c].unr >= 0) c = nextfreecom(c + 1);
  if (c < 0 || c > highestcom) c = highestcom + 1;
  return c < MAXCOMS ? c : -1;
}

int32_t newcom(int32_t mnr, int32_t owner) {
  randpathcost = 0;
  int32_t u = newunit(mnr, owner, previewmode ? NU_SAMPLE : NU_NOAGE);
  if (u < 0) return -1;
  if (unit[u].cnr >= 0) {
    // A unique unit that leads already comes back without his squads: they
    // are his last owner's, and orders naming them would be refused.
    int32_t c = unit[u].cnr;
    for (int32_t &s : com[c].snr) s = -1;
    return c;
  }
  int32_t c = newcomslot();
  if (c < 0) {
    killnewunit(u);
    return -1;
  }
  comrec &r = com[c];
  // A freed slot keeps whatever its last commander left in it.
  clearcom(c);
  unit[u].cnr = c;
  setcomunr(c, u);
  int32_t other = -1;  // the lowest other commander of the body
  for (int32_t o = firstholder(u); o >= 0; o = nextholder(o))
    if (o != c && o <= highestcom && (other < 0 || o < other)) other = o;
  if (other >= 0) {
    dbgprintf("*** Warning: newcom inconsistency %d %d\n", c, other);
    setcomunr(other, -1);
    quit("inconsistency shit");
  }
  randomname(mnr, r.name, 1);
  for (int32_t s = 0; s < COMSQUADS; s++) r.sxpos[s] = r.sypos[s] = 0, r.sord[s] = r.starg[s] = 0;
  if (c > highestcom) highestcom = c;
  ccm(c);
  enc(c);
  if (unit_hooks.catchupage) unit_hooks.catchupage(u, 1);
  return c;
}

// Raises a path by a skill row, within what the files can hold.
static void addpath(comrec &r, int32_t path, int32_t amount) {
  int32_t level = r.paths[path] + amount;
  if (level < 0) level = 0;
  if (level > MAXPATHLEVEL) level = MAXPATHLEVEL;
  r.paths[path] = (uint8_t)level;
}

enum { SA_ANYPATH = 50, SA_ELEMENTAL = 51, SA_SORCERY = 52 };
constexpr int32_t MASKPATHBITS = 0x7f80;  // 0x80 << path for fire .. blood

void ccm(int32_t cnr) {
  if (cnr < 0) return;
  quitif(cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "ccm: bad unr");
  randpathcost = 0;
  comrec &r = com[cnr];
  int32_t mnr = unit[r.unr].mnr;
  for (int32_t i = 0; i < SPELLABROWS && spellab[i].mnr >= 0; i++) {
    const spellabrow &row = spellab[i];
    if (row.mnr != mnr) continue;
    int32_t k = row.key;
    int32_t v = (int16_t)row.value;
    if (k == SA_ANYPATH || k == SA_ELEMENTAL || k == SA_SORCERY) {
      randpathcost += 100;
      if (previewmode) continue;
      int32_t p = k == SA_ANYPATH ? random(8) : k == SA_ELEMENTAL ? random(4) : 4 + random(4);
      addpath(r, p, v);
    } else if (k >= SA_MASK) {
      randpathcost += v;
      // A mask without any path bit would be drawn for ever.
      if (previewmode || !(k & MASKPATHBITS)) continue;
      int32_t p;
      do p = random(8);
      while (!(k & (0x80 << p)));
      int32_t amount = v >= 300 ? 3 : v >= 200 ? 2 : (random(100) < v ? 1 : 0);
      addpath(r, p, amount);
    } else if (k >= 0 && k < NPATHS) {
      addpath(r, k, v);
    }
  }
}

int32_t enc(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) return 0;
  int32_t mnr = unit[com[cnr].unr].mnr;
  quitif(mnr < 0, "enc: bad mnr");
  if (strcmp(mondata[mnr].name, "Dragon Girl") != 0) return 0;
  if (unit_hooks.getitem) unit_hooks.getitem(cnr, mitemnr("Pearl of Light"));
  return 1;
}

void killcom(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  int32_t u = com[cnr].unr;
  setcomunr(cnr, -1);
  if (cnr > highestcom) return;
  if (u >= 0 && u < MAXUNITS) {
    setunithp(u, 0);
    setunitlnr(u, -1);
    unit[u].cnr = -1;
  }
  if (cnr == highestcom) highestcom--;
  if (u == highestunit) highestunit--;
}

/*
 * Builds small games by writing straight into the global game tables, where the code under test
 * reads them. emptygame comes first, since the tables, counters and switches outlive a single test
 * in the same process. After it, placing a unit, commander or enchantment raises the matching
 * highest number and returns it, so numbers follow the order of placement. Type, item, site and
 * nation rows are overwritten where they stand. Nothing here checks a range, so callers keep their
 * rows and list lengths within the tables.
 */
#include "tests/game/rulesfixture.h"
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "gamedata/general.h"
#include "gamedata/items.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "tests/game/unitfixture.h"

void emptygame(int32_t lands) {
  emptytables();
  clearlands();
  memset(landgeo, 0, sizeof landgeo);
  landcount = lands;
  gameturn = 0;
  resetgeneral();
  weathersnow = weatherrain = 0;
  // Switches off the cache behind comunits, so no count kept from an earlier test is handed out.
  setscoutflag(0);
}

int32_t placeunit(int32_t mnr, int32_t owner, int32_t lnr, int16_t hp) {
  int32_t u = ++highestunit;
  clearunit(u);
  setunitmnr(u, mnr);
  unit[u].owner = (int16_t)owner;
  setunitlnr(u, lnr);
  setunithp(u, hp);
  return u;
}

// The body is placed first because the commander record needs its number. Both directions of the
// link are set, or u2c would stop the program.
int32_t placecom(int32_t mnr, int32_t owner, int32_t lnr) {
  int32_t u = placeunit(mnr, owner, lnr);
  int32_t c = ++highestcom;
  clearcom(c);
  setcomunr(c, u);
  unit[u].cnr = c;
  return c;
}

// Fills the slots from the first one on and leaves those past the list alone. A shorter list
// therefore doesn't remove earlier abilities, and an empty one changes nothing.
void giveownfx(int32_t unr, fxlist fx) {
  int32_t i = 0;
  for (auto &f : fx) {
    unit[unr].fxid[i] = (uint16_t)f.first;
    unit[unr].fxval[i++] = (int16_t)f.second;
  }
}

int32_t makeitem(int32_t row, fxlist fx) {
  itemrow &it = itemdata[row];
  memset(&it, 0, sizeof it);
  snprintf(it.name, NAMELEN, "Test Item %d", row);
  it.type = 8;
  int32_t i = 0;
  for (auto &f : fx) {
    it.fxid[i] = (uint16_t)f.first;
    it.fxval[i++] = f.second;
  }
  return row;
}

void makesite(int32_t row, fxlist feats) {
  siterow &s = sitedata[row];
  memset(&s, 0, sizeof s);
  snprintf(s.name, NAMELEN, "Test Site %d", row);
  int32_t i = 0;
  for (auto &f : feats) {
    s.featid[i] = (uint16_t)f.first;
    s.featval[i++] = f.second;
  }
}

// Clears only the feats; the rest of the nation's row stays as it was, unlike the item and site
// rows above.
void makenation(int32_t row, fxlist feats) {
  nationrow &n = nationdata[row];
  memset(n.featid, 0, sizeof n.featid);
  memset(n.featval, 0, sizeof n.featval);
  int32_t i = 0;
  for (auto &f : feats) {
    n.featid[i] = f.first;
    n.featval[i++] = f.second;
  }
}

// The reference points into the table itself, so what the caller sets takes effect at once.
weaponrow &testweapon(int32_t w) {
  weaponrow &r = weapondata[w];
  memset(&r, 0, sizeof r);
  snprintf(r.name, NAMELEN, "Test Weapon %d", w);
  r.dmg = 5;
  return r;
}

armorrow &testarmor(int32_t a) {
  armorrow &r = armordata[a];
  memset(&r, 0, sizeof r);
  snprintf(r.name, NAMELEN, "Test Armor %d", a);
  return r;
}

void setterrain(int32_t p, uint32_t terrain) { landgeo[p].terrain = terrain; }

// A zero ends the neighbour list, so province 0 can't be a neighbour, and a slot must still be
// free.
static void addnbr(int32_t a, int32_t b, uint16_t spec) {
  int32_t i = 0;
  while (landgeo[a].nbr[i]) i++;
  landgeo[a].nbr[i] = (int16_t)b;
  landgeo[a].nbrspec[i] = spec;
}

void link(int32_t a, int32_t b, uint16_t spec) {
  addnbr(a, b, spec);
  addnbr(b, a, spec);
}

int32_t addench(int32_t kind, int32_t target, int32_t owner, int16_t strength) {
  int32_t e = ++highestench;
  clearench(e);
  ench[e].kind = (int16_t)kind;
  ench[e].elnr = (int16_t)target;
  ench[e].eowner = (int16_t)owner;
  ench[e].strength = strength;
  ench[e].caster = -1;
  return e;
}

int32_t childexit(const std::function<void()> &fn) {
  // Text still in the buffer would otherwise be copied into the child and could be printed twice.
  fflush(stdout);
  pid_t pid = fork();
  if (pid == 0) {
    fn();
    // Leaves without running the exit handlers the child inherited from the test program. Reaching
    // it means fn returned, so 0 stands for "did not stop".
    _exit(0);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  // A child ended by a signal has no exit code and gives -1.
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

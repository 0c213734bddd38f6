/*
 * Prepares all provinces of a new game from the loaded map and the game settings. initlands first
 * finds the end of the site table, marks the nations' start provinces and spreads the victory
 * points, then runs setupland on each province for name, population, resources, independents and
 * sites, and last gives the throne sites in a thrones game. The victory-point bits in lflags link
 * these stages, since strength, site chance and throne rarity are read from them. siteused carries
 * the placed sites through the run, so that a unique site is not drawn twice.
 */
#include "worldmap/landsetup.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "frontend/gamesettings.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/rules_alliance.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_recruit.h"
#include "gamedata/names.h"
#include "gamedata/sites.h"
#include "host/progress.h"
#include "worldmap/independents.h"
#include "worldmap/mapfile.h"
#include "worldmap/nbors.h"

int32_t highestsite;
uint8_t siteused[SITEUSEDLEN];
void (*initlands_popl)(int32_t lnr, int32_t s) = popl;

namespace {

enum { SITE_CLUSTER = 278, SITE_UNIQUE = 0x4000, POPTYPE_DEFAULT = 39 };

uint32_t ter(int32_t lnr) { return landgeo[lnr].terrain; }
int32_t vpbits(int32_t lnr) { return land[lnr].lflags & LF_VPMASK; }

void pickname(int32_t list, char *dest) {
  // provnamehigh holds the last index of a list, hence the 1 added; -1 marks an empty list.
  const int32_t count = provnamehigh[list] + 1;
  dest[0] = 0;
  if (count < 1) return;  // an emptied list names nothing
  const char *name = provnamelists[list][random(count)];
  mystrcpy(dest, name ? name : "", LANDSETUPNAMELEN + 1);
}

// One matching bit of loc is enough, so a site with several bits fits several terrains. Bit 0x1
// asks for the absence of all rough terrain instead of the presence of one.
int32_t fitsplace(int32_t lnr, int32_t loc) {
  const uint32_t t = ter(lnr);
  const uint32_t rough = TER_SEA | TER_MOUNTAIN | TER_SWAMP | TER_WASTE | TER_FOREST | TER_CAVE | TER_BORDERMOUNT;
  if ((loc & 0x1) && !(t & rough)) return 1;
  if ((loc & 0x2) && (t & TER_FOREST)) return 1;
  if ((loc & 0x4) && (t & (TER_MOUNTAIN | TER_BORDERMOUNT))) return 1;
  if ((loc & 0x8) && (t & TER_WASTE)) return 1;
  if ((loc & 0x20) && (t & TER_SEA)) return 1;
  if ((loc & 0x40) && iscoastal(lnr)) return 1;
  if ((loc & 0x80) && (t & TER_SWAMP)) return 1;
  if ((loc & 0x100) && (t & TER_DEEPSEA)) return 1;
  if ((loc & 0x200) && (t & TER_CAVE)) return 1;
  return 0;
}

int32_t refused(int32_t s, int32_t rarity, int32_t path, int32_t level) {
  const siterow &r = sitedata[s];
  const int32_t era = gameinfo.era;
  // The three era bits shut a site out of an era; a site with none of them may appear in each.
  if ((r.loc & 0x400) && era == 1) return 1;
  if ((r.loc & 0x800) && era == 2) return 1;
  if ((r.loc & 0x1000) && era == 3) return 1;
  // Only sites with the unique bit are held back by siteused; others may be placed again.
  if ((r.loc & SITE_UNIQUE) && siteused[s]) return 1;
  if (r.rarity != rarity) return 1;
  if (path != -1 && r.path != path) return 1;
  if (level != -1 && r.level != level) return 1;
  return 0;
}

// The sites of the map's provinces that carry this cluster value; with 0,
// whether any carries one at all.
int32_t clusterheld(int32_t value) {
  // Looks at the sites now in the provinces, so the answer changes as thrones are placed.
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++)
    for (int32_t i = 0; i < LANDSITES && land[p].sites[i] > 0; i++) {
      const int32_t v = siteattr(land[p].sites[i], SITE_CLUSTER);
      if (v != 0 && (value == 0 || v == value)) return 1;
    }
  return 0;
}

int32_t filledslots(int32_t lnr) {
  // Slots are filled from the front, so the first empty one ends the count.
  int32_t n = 0;
  while (n < LANDSITES && land[lnr].sites[n] > 0) n++;
  return n;
}

// Raises the caller's n along with the placing, which lets landsites watch for a full province
// without counting again.
void placesite(int32_t lnr, int32_t s, int32_t &n) {
  addfeatnr(lnr, s);
  if (s < SITEUSEDLEN) siteused[s] = 1;
  n++;
}

void placethrones() {
  for (int32_t level = 1; level <= 3; level++)
    for (int32_t t = 0; t < thronecount[level - 1] && landcount > 0; t++) {
      // 119 tenths read as 11 whole steps through dist / 10.
      int32_t dist = 119;  // tenths of steps: the demand falls a step per ten refusals
      for (int32_t tries = 0;; tries++) {
        const int32_t p = random(landcount) + 1;
        if (tries % 100 == 0) {
          waitscreen("");
          dbgprintf2("... trying %d, mindist %d\n", p, dist / 10);
        }
        int32_t ok = 0;
        if (vpbits(p) == 0) {
          // The first 10000 draws accept only provinces the map marks for thrones. After that any
          // province far enough from other thrones will do, unless it is a nation's start.
          if (tries < 10000) {
            ok = (ter(p) & TER_THRONE) != 0;
            if (ok) dbgprintf("goodvp in %d, tries %d\n", p, tries);
          } else {
            ok = thronedist(p) >= dist / 10 && !(ter(p) & TER_RESERVEDSTART);
            if (ok) dbgprintf("VP in %d, mindist %d\n", p, dist / 10);
          }
        }
        if (ok) {
          // From here vpbits is non-zero for this province, so later draws pass it by.
          land[p].lflags = (uint16_t)level;
          break;
        }
        // Lowering the demand slowly keeps thrones as far apart as the map allows. On a small map
        // it sinks to 0 after some 120 refusals, and then distance no longer matters.
        if (tries > 10000) dist--;
        // Ends the search when every province is taken or reserved; the game then has one throne
        // fewer.
        if (tries > 50000) {
          dbgprintf("failed to put VP\n");
          break;
        }
      }
    }
}

// Size sets the base and terrain scales it in whole numbers: a large farm province with fresh
// water has 1200, then 1800, then 2160. Of waste, swamp, mountain, cave, border mountain and
// forest only the first match in that order counts.
int32_t population(int32_t lnr) {
  const uint32_t t = ter(lnr);
  int32_t pop = 800;
  if (t & TER_SMALL) pop = 400;
  else if (t & TER_LARGE) pop = 1200;
  if (t & TER_FARM) pop = pop * 3 / 2;
  if (t & TER_FRESHWATER) pop = pop * 12 / 10;
  if (t & TER_WASTE) pop = pop / 4;
  else if (t & TER_SWAMP) pop = pop * 3 / 10;
  else if (t & TER_MOUNTAIN) pop = pop / 2;
  else if (t & TER_CAVE) pop = pop * 4 / 10;
  else if (t & TER_BORDERMOUNT) pop = pop * 6 / 10;
  else if (t & TER_FOREST) pop = pop * 3 / 4;
  // A draw of 0.5 leaves a land province unchanged, 0.5 * 0.5 + 0.75 being 1. Sea swings more
  // widely, and deep sea is tested first because such a province may carry both bits.
  const double r = crandf();
  if (t & TER_DEEPSEA) pop = (int32_t)(pop * (r + 0.25));
  else if (t & TER_SEA) pop = (int32_t)(pop * (1.5 * r + 0.25));
  else pop = (int32_t)(pop * (0.5 * r + 0.75));
  if (gameinfo.era == 1) pop = pop * 8 / 10;
  if (gameinfo.era == 3) pop = pop * 12 / 10;
  return pop;
}

// Each step drops its fraction, so the order matters: a roll of 31 in a small farm province with
// mountains gives 51, then 25, then 50.
int32_t baseresources(int32_t lnr) {
  const uint32_t t = ter(lnr);
  int32_t res = drn(40);
  res += (t & TER_SMALL) ? 20 : (t & TER_LARGE) ? 60 : 40;
  if (t & TER_FARM) res = res / 2;
  if (t & (TER_MOUNTAIN | TER_CAVE)) res = res * 2;
  else if (t & TER_BORDERMOUNT) res = res * 2;
  else if (t & TER_FOREST) res = res * 3 / 2;
  if (gameinfo.era == 1) res = res * 8 / 10;
  if (gameinfo.era == 3) res = res * 12 / 10;
  return res;
}

// A map value of 0 or more overrides the game setting, with 0 meaning no independents. Otherwise
// level shifts the setting but never below 1: setting 5 with level -2 gives 3, setting 1 with
// level -2 gives 1.
int32_t indepstrength(int32_t level) {
  if (mapindepstr >= 1) return mapindepstr;
  if (mapindepstr == 0) return 0;
  const int32_t game = (int8_t)gameinfo.indepstr;
  if (game < 1) return 0;
  return game + level > 1 ? game + level : 1;
}

// The path of the first known-site bit, -1 none.
int32_t knownpath(int32_t lnr) {
  // The nine known-site bits lie side by side in path order; with several set, the lowest wins.
  for (int32_t p = 0; p < 9; p++)
    if (ter(lnr) & (TER_KNOWNSITE << p)) return p;
  return -1;
}

void landsites(int32_t lnr) {
  int32_t n = filledslots(lnr);
  int32_t f = landsitechance(lnr);
  const int32_t path = knownpath(lnr);
  // Up to five tries for a level 0 site of the known path. Rarity is drawn anew each time, about
  // 71% common, 24% rarity 1 and 5% rarity 2, so a miss in one rarity can be made good by another.
  if (path >= 0)
    for (int32_t i = 0; i < 5; i++) {
      int32_t rarity = 0;
      if (random(100) < 5) rarity = 2;
      else if (random(100) < 25) rarity = 1;
      const int32_t s = randomsite(lnr, rarity, path, 0);
      if (s > 0) {
        // A full province keeps its sites rather than lose its last one.
        if (n < LANDSITES) placesite(lnr, s, n);
        break;
      }
    }
  for (int32_t i = 0; i < 8; i++) {
    if (n >= LANDSITES) break;
    // The chance does not fall below 1%, even where landsitechance gives 0 or less.
    if (random(100) < (f > 1 ? f : 1)) {
      int32_t rarity = 0;
      if (random(100) >= 75) rarity = random(100) < 90 ? 1 : 2;
      const int32_t s = randomsite(lnr, rarity, -1, -1);
      if (s > 0) placesite(lnr, s, n);
    }
    // Shrinks after each attempt, whether it placed a site or not: 40 goes to 30, 22, 16.
    f = f * 75 / 100;
  }
}

void setupland(int32_t lnr) {
  landrec &l = land[lnr];
  // A name already on the province is kept.
  if (l.name[0] == 0) setlandname(lnr);
  const int32_t pop = population(lnr);
  l.population = (int16_t)pop;
  l.baseres = (int16_t)baseresources(lnr);
  dbgprintf("land %d (spec%d) pop %d bres %d\n", lnr, (int32_t)ter(lnr), pop, l.baseres);
  l.corpses[0] = l.corpses[1] = 0;
  // Larger populations and victory points call for stronger guards: 1600 people and a level 2
  // throne give 2 + 4 = 6.
  int32_t level = 0;
  if (pop > 1000) level++;
  if (pop > 1500) level++;
  if (pop > 2000) level++;
  if (pop < 350) level--;
  if (pop < 150) level--;
  level += 2 * vpbits(lnr);
  // Units already in the province take the place of random independents. This comes before
  // landsites, which counts the filled slots afresh and so respects a site added here.
  if (countunits(lnr, -1) == 0) initlands_popl(lnr, indepstrength(level));
  // Read as signed, a negative type means that none was chosen.
  if ((int8_t)l.poptype < 0) l.poptype = POPTYPE_DEFAULT;
  landsites(lnr);
}

}  // namespace

int32_t landsitechance(int32_t lnr) {
  const uint32_t t = ter(lnr);
  // A negative map value leaves the choice to the game setting.
  int32_t f = mapfeatures >= 0 ? mapfeatures : gameinfo.magicsites;
  // Returns at once, so neither a throne nor the terrain changes the chance here.
  if (t & TER_MANYSITES) return f + 25;
  if (vpbits(lnr)) f += 20;
  // A farm province does not fall below 5: 20 gives 5, while 20 with a throne is first raised to
  // 40 and ends at 20.
  if (t & TER_FARM) f = f - 20 < 5 ? 5 : f - 20;
  else if (t & TER_WASTE) f += 20;
  else if (t & TER_CAVE) f += 15;
  else if (t & TER_DEEPSEA) f += 15;
  else if (t & (TER_SWAMP | TER_FOREST | TER_MOUNTAIN | TER_BORDERMOUNT)) f += 10;
  return f;
}

void plainname(char *dest) { pickname(PN_PLAIN, dest); }
void swampname(char *dest) { pickname(PN_SWAMP, dest); }
void farmname(char *dest) { pickname(PN_FARM, dest); }
void forestname(char *dest) { pickname(PN_FOREST, dest); }
void mountainname(char *dest) { pickname(PN_MOUNTAIN, dest); }
void seaname(char *dest) { pickname(PN_SEA, dest); }
void deepseaname(char *dest) { pickname(PN_DEEPSEA, dest); }

int32_t countlandname(const char *name) {
  int32_t n = 0;
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++) n += strncmp(land[p].name, name, LANDNAMELEN) == 0;
  return n;
}

void setlandname(int32_t lnr) {
  if (lnr < 0) return;
  quitif(lnr > MAXLNR, "setlandname: bad lnr");
  if (lnr > MAXLNR) return;
  for (int32_t tries = 1;; tries++) {
    const uint32_t t = ter(lnr);
    char *name = land[lnr].name;
    // The order of tests decides for mixed terrain. Forested mountains take a forest name half the
    // time and forested border mountains three times in four; otherwise they fall through to the
    // mountain names.
    if ((t & TER_DEEPSEA) && (t & TER_SEA)) deepseaname(name);
    else if (t & TER_SEA) seaname(name);
    else if (t & TER_SWAMP) swampname(name);
    else if (t & TER_FARM) farmname(name);
    else if ((t & TER_FOREST) && (t & TER_MOUNTAIN) && random(100) < 50) forestname(name);
    else if ((t & TER_FOREST) && (t & TER_BORDERMOUNT) && random(100) < 75) forestname(name);
    else if (t & (TER_MOUNTAIN | TER_CAVE)) mountainname(name);
    else if (t & TER_BORDERMOUNT) mountainname(name);
    else if (t & TER_FOREST) forestname(name);
    else plainname(name);
    const int32_t dup = countlandname(name);
    dbgprintf2("setlandname, dup%d try%d\n", dup, tries);
    // The new name is already stored and counts itself, so 1 means unique. The 25th try is kept
    // even when it is a duplicate, which ends the search on short lists.
    if (dup < 2 || tries >= 25) return;
  }
}

// Draws rows blindly and rejects those that do not fit, so a rare combination costs many draws
// before -1 comes back.
int32_t randomsite(int32_t lnr, int32_t rarity, int32_t path, int32_t level) {
  quitif(lnr < 0 || lnr > MAPMAXLNR, "randomsite: bad lnr");
  quitif(rarity < 0 || rarity > 13, "randomsite: bad rarity");
  failif(highestsite < 100, "randomsite: bad highestsite %d", highestsite);
  if (lnr < 0 || lnr > MAPMAXLNR || rarity < 0 || rarity > 13 || highestsite < 100) return -1;
  for (int32_t draw = 0; draw < 25000; draw++) {
    // Adding two draws makes rows near both ends of the range rarer than those in the middle. With
    // highestsite 500 the sum runs from 0 to 499.
    int32_t s = random(highestsite - 49);
    s += random(50);
    if (fitsplace(lnr, sitedata[s].loc) && !refused(s, rarity, path, level)) return s;
  }
  dbgprintf("Can't find any site lnr%d rarity%d path%d lvl%d\n", lnr, rarity, path, level);
  return -1;
}

int32_t randthronesite(int32_t lnr, int32_t rarity, int32_t path, int32_t level) {
  // Without this test, up to 10000 searches would run with no cluster that could match.
  if (!clusterheld(0)) return -1;
  for (int32_t i = 0; i < 10000; i++) {
    const int32_t s = randomsite(lnr, rarity, path, level);
    if (s <= 0) continue;
    const int32_t v = siteattr(s, SITE_CLUSTER);
    if (v != 0 && clusterheld(v)) return s;
  }
  return -1;
}

void createthrones() {
  dbgprintf("Creating thrones\n");
  int32_t total = 0;
  // Counted ahead so that the loop below can tell the last throne by k == total.
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++) total += vpbits(p) != 0;
  int32_t k = 0;
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++) {
    const int32_t level = vpbits(p);
    if (!level) continue;
    k++;
    // A map may give more points than a throne is worth: the best throne then.
    const int32_t rarity = 10 + (level < 3 ? level : 3);
    int32_t s = randthronesite(p, rarity, -1, -1);
    if (s < 0) {
      s = randomsite(p, rarity, -1, -1);
      // The last throne has no later one to complete a new cluster, so up to ten redraws look for
      // a site without a cluster value. If they all fail, the last site drawn stays.
      for (int32_t i = 0; i < 10 && k == total && s > 0 && siteattr(s, SITE_CLUSTER) != 0; i++)
        s = randomsite(p, rarity, -1, -1);
    }
    if (s > 0) {
      addfeatnr(p, s);
      if (s < SITEUSEDLEN) siteused[s] = 1;
      dbgprintf("  Throne lvl %d in %d is %s\n", level, p, sitedata[s].name);
    } else {
      dbgprintf("  Throne lvl %d in %d is %d\n", level, p, s);
    }
  }
}

void initlands() {
  int32_t end = 0;
  while (end < SITEROWS && sitedata[end].path != SITE_ENDPATH) end++;
  highestsite = end - 1;
  memset(siteused, 0, sizeof siteused);
  // Must precede placethrones, which reads the reserved bit.
  for (int32_t n = FIRSTNATION; n < MAXKINGDOMS; n++)
    if (specstart[n] >= 1 && specstart[n] <= MAXLNR) landgeo[specstart[n]].terrain |= TER_RESERVEDSTART;
  // Must precede setupland, where victory points raise the strength of the independents and the
  // site chance.
  placethrones();
  for (int32_t p = 1; p <= landcount && p <= MAXLNR; p++) {
    waitscreen("");
    setupland(p);
  }
  // Runs after all provinces have their sites, so clusterheld also sees clusters among those.
  if (gameinfo.victory == VIC_THRONES) createthrones();
}

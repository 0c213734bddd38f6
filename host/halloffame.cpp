/*
 * Ranks commanders by their deeds and turns the listed ones into heroes. host_scorelist rebuilds
 * the shared scorelist from nothing, scoring each commander with hofscore and keeping the entries
 * sorted as it goes. host_becomehero works on whatever list was built last: it raises the level of
 * listed heroes and gives the other eligible ones an ability through becomehero.
 */
#include "host/halloffame.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/halloffame.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_hp.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_weapons.h"
#include "gamedata/monsters.h"
#include "host/phases.h"
#include "host/scorefigures.h"

namespace {

enum { HOF_DEATHPATH = 5, HOF_BLOODPATH = 7, NA_BLOODHERO = 210, HOF_EYES = 178, HOF_UNIQUE = 275 };
enum { HERO_TOUGH = 7, HERO_MISSILE = 9, HERO_ENC = 10, HERO_LIVING = 11, HERO_DARK = 102 };
enum { HERO_STOREDMAGIC = 103, HERO_EYES = 104, HERO_NOMAGE = 105, NOBLOODHERO_KDM = 40 };

// Bubble passes from the last entry up until one swaps nothing; s holds the
// scores of the entries and moves with them.
void sortentries(int32_t s[HOFLEN]) {
  // Only a strictly higher score moves up, so ties cannot swap back and forth for ever. With 50,
  // 20, 30 the first pass lifts 30 over 20 and stops below 50; the second swaps nothing and ends
  // the loop.
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int32_t i = HOFLEN - 1; i > 0; i--)
      if (s[i] > s[i - 1]) {
        std::swap(s[i], s[i - 1]);
        std::swap(scorelist[i], scorelist[i - 1]);
        swapped = true;
      }
  }
}

// Kinds without a case fit everyone. Of the drawn 100 to 106 these are 100, 101 and 106, which is
// why the redraw loop in becomehero comes to an end.
bool rarefits(int32_t cnr, int32_t kind) {
  const int32_t owner = unit[com[cnr].unr].owner;
  switch (kind) {
    case HERO_DARK:
      return owner != NOBLOODHERO_KDM &&
             (getpath(cnr, HOF_DEATHPATH) >= 1 || getpath(cnr, HOF_BLOODPATH) >= 1 || natattr(owner, NA_BLOODHERO) >= 1);
    case HERO_STOREDMAGIC: return magicsum(cnr) > 0;
    case HERO_EYES: return getitemfx(cnr, HOF_EYES, 1) == 0;
    case HERO_NOMAGE: return !ismage(cnr);
    default: return true;
  }
}

// The same holds here: of the kinds 1 to 12 only 9, 10 and 11 have a condition, so a redraw soon
// finds one that fits.
bool commonfits(int32_t cnr, int32_t kind) {
  const int32_t u = com[cnr].unr;
  switch (kind) {
    case HERO_MISSILE: return getmissile(u, 0) > 0 || ismage(cnr);
    case HERO_ENC: return mondata[unit[u].mnr].enc != 0;
    case HERO_LIVING: return !islifeless(u);
    default: return true;
  }
}

bool hasbody(int32_t cnr) { return com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS; }

}  // namespace

int32_t hofscore(int32_t cnr) {
  if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS || !hasbody(cnr)) return -1;
  const comrec &c = com[cnr];
  const unitrec &u = unit[c.unr];
  if ((u.ben2 & BEN2_PRETENDER) || u.owner >= MAXKINGDOMS) return -1;
  if (u.owner >= 0 && kingdom[u.owner].god == cnr) return -1;
  // With 12 kills, 3 melee kills, 1 death and 40 experience: 12 / 5 gives 2, 2 x (3 + 4) gives 14,
  // and the score is 56. Commander 0 would get 55.
  return c.kills / 5 + 2 * (c.meleekills + 4 * c.deaths) + u.xp - (cnr == 0 ? 1 : 0);
}

void sorthof() {
  int32_t s[HOFLEN];
  for (int32_t i = 0; i < HOFLEN; i++) s[i] = hofscore(scorelist[i]);
  sortentries(s);
}

int32_t becomehero(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS || !hasbody(cnr), "becomehero: bad cnr");
  int32_t kind;
  // Five draws in a hundred go to the rare kinds numbered from 100, the rest to the common ones.
  // An unfit kind is drawn again within its own group.
  if (random(100) < 5) {
    do kind = random(7) + 100;
    while (!rarefits(cnr, kind));
  } else {
    do kind = random(12) + 1;
    while (!commonfits(cnr, kind));
  }
  comrec &c = com[cnr];
  c.heroab = static_cast<int16_t>(kind);
  c.herolvl = 100;
  const int32_t u = c.unr;
  // The ability is already stored at this point, so getmaxhp can take it into account. The larger
  // value is kept, so hit points above the maximum are not lost, and a dead body is left alone.
  if (kind == HERO_TOUGH && unit[u].hp > 0) setunithp(u, std::max<int32_t>(unit[u].hp, getmaxhp(u)));
  return kind;
}

void host_scorelist() {
  dbgprintf2("host: scorelist\n");
  clearscorelist();
  if (gameturn < 2) return;
  int32_t s[HOFLEN];
  std::fill(s, s + HOFLEN, -1);
  int32_t threshold = 0;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    const int32_t v = hofscore(c);
    if (v <= threshold) continue;
    // The last slot holds the lowest score, or -1 while it is free, so overwriting it drops only
    // the weakest entry. Once the list is full a newcomer has to beat that score; on a tie the
    // earlier commander stays.
    scorelist[HOFLEN - 1] = static_cast<int16_t>(c);
    s[HOFLEN - 1] = v;
    sortentries(s);
    threshold = s[HOFLEN - 1];
  }
  updatescorefigures();
}

void host_becomehero() {
  dbgprintf2("host: becomehero\n");
  // Existing heroes grow before new ones are made, so a new hero keeps his starting level of 100
  // for this call. Growth slows at levels 200 and 300 and stops at the largest 16-bit value.
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    comrec &r = com[c];
    if (!hasbody(c) || r.heroab < 1 || !isinhof(c)) continue;
    const int32_t gain = r.herolvl < 200 ? dn(20) : r.herolvl < 300 ? dn(10) : dn(5);
    r.herolvl = static_cast<int16_t>(std::min<int32_t>(r.herolvl + gain, INT16_MAX));
  }
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    const comrec &r = com[c];
    if (!hasbody(c) || unit[r.unr].hp <= 0 || r.heroab >= 1 || !isinhof(c)) continue;
    if ((unit[r.unr].ben2 & BEN2_PRETENDER) || getunitfx(r.unr, HOF_UNIQUE, 1) > 0) continue;
    becomehero(c);
  }
}

/*
 * Builds each god's title by drawing random rows of the epithet table and keeping those whose
 * conditions the god meets. choosetitles runs getepitet for each kingdom in play; getepitet asks
 * epithetlevel whether a row is grand enough and epitetok whether it fits. Two shared arrays link
 * the calls: epithetused lasts for all the gods, epithetgroups is cleared for each one. The
 * demanded level sinks with the number of tries, so that weaker rows get their chance.
 */
#include "frontend/epithets.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_paths.h"
#include "game/rules_unitstats.h"
#include "gamedata/epithets.h"
#include "gamedata/monsters.h"

int16_t epithetused[EPUSEDCOUNTS];
int16_t epithetgroups[EPGROUPS];

enum { TITLEWORDS = 5 };
static const char *const oldworld[2][TITLEWORDS] = {
    {"God", "Lord", "Emperor", "Minister", "Master"},
    {"Goddess", "Lady", "Empress", "Minister", "Mistress"}};
static const char *const empires[2][TITLEWORDS] = {
    {"God", "Lord", "Emperor", "Emperor", "Master"},
    {"Goddess", "Lady", "Empress", "Empress", "Mistress"}};
static const char *const kingdoms[2][TITLEWORDS] = {
    {"God", "Lord", "King", "Prince", "Master"},
    {"Goddess", "Lady", "Queen", "Princess", "Mistress"}};

// The column is drawn before the nation is looked at, so each call takes exactly one random
// number. female must be 0 or 1.
static const char *titleword(int32_t nation, int32_t female) {
  int32_t w = random(TITLEWORDS);
  switch (nation) {
    case 10:
    case 42:
    case 67:
      return oldworld[female][w];
    case 27:
    case 54:
    case 69:
      return empires[female][w];
    default:
      return kingdoms[female][w];
  }
}

// A row ends the table by its mark, by a null text or by the text "end"; the null test must stand
// before strcmp.
static int32_t isend(int32_t e) {
  const epithetrow &r = epithets[e];
  return r.mark == -1 || !r.text || strcmp(r.text, "end") == 0;
}

static int32_t rowcount() {
  int32_t n = 0;
  while (n < EPITHETROWS && !isend(n)) n++;
  return n;
}

// Adds up how demanding a row is, up to the first condition of kind 0. A single path at 3 with all
// four sorcery paths at 2 gives 3 + 4 * 2 = 11; scales, groups and monster flags add nothing.
int32_t epithetlevel(int32_t e) {
  quitif(e < 0 || e >= EPITHETROWS, "epithetlevel: bad epnr");
  const epithetrow &r = epithets[e];
  int32_t level = 0;
  for (int32_t i = 0; i < EPCONDS && r.kind[i] != 0; i++) {
    int32_t k = r.kind[i], v = r.value[i];
    if (k >= EC_PATH && k < EC_PATH + 8) level += v;
    if (k == EC_ELEMENTS || k == EC_SORCERY) level += 4 * v;
    if (k == EC_ALLPATHS) level += 8 * v;
    if (k == EC_ORVANE) level += v;
    if (k == EC_NATION) level += 2;
  }
  return level;
}

static int32_t groupof(int32_t v) { return std::clamp(v, 0, EPGROUPS - 1); }

void markepithetgroups(int32_t e, int32_t) {
  quitif(e < 0 || e >= EPITHETROWS, "markepithetgroups: bad epnr");
  const epithetrow &r = epithets[e];
  for (int32_t i = 0; i < EPCONDS && r.kind[i] != 0; i++)
    if (r.kind[i] == EC_GROUP) epithetgroups[groupof(r.value[i])] = 1;
}

static int32_t allatleast(int32_t c, std::initializer_list<int32_t> paths, int32_t v) {
  for (int32_t p : paths)
    if (getpath(c, p) < v) return 0;
  return 1;
}

// Whether a flag of the type matches what the value asks: 1 has it, 0 has not.
static int32_t kindis(uint64_t flags, uint64_t bit, int32_t v) { return ((flags & bit) != 0) == (v != 0); }

// Tests one condition of a kind and value v for kingdom k, its god c and the god's unit u. It is
// not a pure test, as EC_GROUP also writes to epithetgroups. A kind it does not know passes.
static int32_t condpasses(int32_t kind, int32_t v, int32_t k, int32_t c, int32_t u) {
  int32_t m = unit[u].mnr;
  uint64_t flags = mondata[m].flags;
  const int8_t *scales = orvanes[k].godscales;
  if (kind >= EC_PATH && kind < EC_PATH + 8) return getpath(c, kind - EC_PATH) >= v;
  if (kind >= EC_BADSCALE && kind < EC_BADSCALE + 6) return scales[kind - EC_BADSCALE] >= v;
  // Good scales are negative: v = 2 needs a scale of -2 or lower.
  if (kind >= EC_GOODSCALE && kind < EC_GOODSCALE + 6) return scales[kind - EC_GOODSCALE] <= -v;
  switch (kind) {
    case EC_ELEMENTS:
      return allatleast(c, {P_FIRE, P_AIR, P_WATER, P_EARTH}, v);
    case EC_SORCERY:
      return allatleast(c, {P_ASTRAL, P_NATURE, P_DEATH, P_BLOOD}, v);
    case EC_ALLPATHS:
      return allatleast(c, {P_FIRE, P_AIR, P_WATER, P_EARTH, P_ASTRAL, P_DEATH, P_NATURE, P_BLOOD}, v);
    case EC_ORVANE:
      return com[c].orvanestr >= v;
    case EC_MALE:
      // The flag marks females, so the demand is turned round: v = 1 needs the flag clear, v = 0
      // needs it set.
      return kindis(flags, MF_FEMALE, v == 0);
    case EC_NATION:
      return k == v;
    // Passing takes the group at once, so a second test of the same group for the same god fails.
    case EC_GROUP: {
      int16_t &g = epithetgroups[groupof(v)];
      if (g) return 0;
      g = 1;
      return 1;
    }
    case EC_FX183:
      return getunitfx(u, 183, 1) >= v;
    case EC_FX105:
      return getunitfx(u, 105, 1) >= v;
    case EC_STRENGTH:
      return getstr(u) >= v;
    case EC_UNDEAD:
      return kindis(flags, MF_UNDEAD, v);
    case EC_DEMON:
      return kindis(flags, MF_DEMON, v);
    case EC_IMMORTAL:
      return kindis(flags, MF_IMMORTAL, v);
    case EC_IMMOBILE:
      return kindis(flags, MF_IMMOBILE, v);
    case EC_LIFELESS:
      return kindis(flags, MF_INANIMATE, v);
    case EC_TYPE:
      return m == v;
    default:
      return 1;
  }
}

int32_t epitetok(int32_t e, int32_t k) {
  quitif(k < 0 || k >= MAXKINGDOMS, "epitetok: bad player");
  int32_t c = kingdom[k].god;
  quitif(c < 0 || c >= MAXCOMS, "epitetok: bad cnr");
  quitif(e < 0 || e >= EPITHETROWS, "epitetok: bad epnr");
  int32_t u = com[c].unr;
  quitif(u < 0 || u >= MAXUNITS, "epitetok: bad unr");
  quitif(unit[u].owner >= MAXKINGDOMS, "epitetok: bad player");
  // A disciple must meet a disciple condition; it may share epithets.
  int32_t discipledemand = isdisciple(k);
  if (!discipledemand && e < EPUSEDCOUNTS && epithetused[e] > 0) return 0;
  const epithetrow &r = epithets[e];
  for (int32_t i = 0; i < EPCONDS && r.kind[i] != 0; i++) {
    if (r.kind[i] == EC_DISCIPLE) {
      if (!discipledemand) return 0;
      // The demand is met. If no condition of the row does this, the last line refuses the row to
      // a disciple.
      discipledemand = 0;
      continue;
    }
    if (!condpasses(r.kind[i], r.value[i], k, c, u)) return 0;
  }
  return discipledemand ? 0 : 1;
}

int32_t getepitet(int32_t k, int32_t c) {
  quitif(c < 0 || c >= MAXCOMS, "ge: bad cnr");
  int32_t u = com[c].unr;
  quitif(u < 0 || u >= MAXUNITS, "ge: bad unr");
  int32_t m = unit[u].mnr;
  quitif(m < 0 || m > MAXMNR, "ge: bad mnr");
  failif(k < FIRSTNATION || k >= MAXKINGDOMS, "ge: bad nation %d", k);
  int32_t owner = unit[u].owner;
  failif(owner < FIRSTNATION || owner >= MAXKINGDOMS, "ge: bad player %d %d", owner, k);
  for (int16_t &g : epithetgroups) g = 0;
  int32_t n = rowcount();
  quitif(n >= 9999, "ge: bang");
  char *title = orvanes[owner].title;
  title[0] = 0;
  int32_t s = com[c].orvanestr;
  int32_t wanted = 1;
  // The test and the value are separate draws. With s = 1 the test can draw 2 and the value 0,
  // which makes wanted 0; one epithet is still given, since the loop needs given to be at least 1.
  // With s = 4 wanted is 2 or 3.
  if ((random(3) + s) / 2 >= 1) wanted = (random(3) + s) / 2;
  int32_t minlevel = s;
  if (isdisciple(k)) wanted = 1, minlevel = 1;
  int32_t leader = teamleader(k);
  dbgprintf("getepitet n%d, tl%d, player%d\n", k, leader, owner);
  int32_t leadergod = leader >= 0 && leader < MAXKINGDOMS ? kingdom[leader].god : -1;
  int32_t female = (mondata[m].flags & MF_FEMALE) ? 1 : 0;
  int32_t given = 0;
  for (int32_t t = 0;; t++) {
    int32_t e = n > 0 ? random(n) : 0;
    if (n > 0 && epithetlevel(e) >= minlevel && epitetok(e, k)) {
      markepithetgroups(e, c);
      char text[TITLELEN];
      mystrcpy(text, epithets[e].text, TITLELEN);
      replaceall(text, TITLELEN, "#", titleword(k, female));
      replaceall(text, TITLELEN, "!", female ? "She" : "He");
      if (leadergod >= 0 && leadergod < MAXCOMS && com[leadergod].unr >= 0)
        replaceall(text, TITLELEN, "$", com[leadergod].name);
      if (given == 0) {
        mystrcpy(title, text, TITLELEN);
      } else if (epithetlevel(e) >= 9) {
        // A level of 9 or more puts the epithet in front of the title so far; text serves as the
        // buffer for the join.
        mystrcat(text, ", ", TITLELEN);
        mystrcat(text, title, TITLELEN);
        mystrcpy(title, text, TITLELEN);
      } else {
        mystrcat(title, ", ", TITLELEN);
        mystrcat(title, text, TITLELEN);
      }
      // Disciples count here too, so a later god that is no disciple cannot take the same epithet.
      if (e < EPUSEDCOUNTS) epithetused[e]++;
      given++;
      minlevel--;
    }
    // The demand falls at try 0 and then every 16 tries: a level of 5 is 4 after the first try
    // and, if nothing fits, 0 after try 64.
    if (t % 16 == 0) {
      minlevel--;
      dbgprintf2("  k%d tries%d minimp%d\n", k, t, minlevel);
    }
    if (given >= 1) {
      if (given >= wanted) break;
      // Patience lowers the number too: of 4 wanted, 3 will do from try 150 and 2 from try 250.
      if (t >= 150 && given >= std::max(1, wanted - 1)) break;
      if (t >= 250 && given >= std::max(1, wanted - 2)) break;
    }
    if (t >= EPITHETTRIES) {
      // Fewer epithets fit than even the lowered demand: keep what it got.
      if (given > 0) break;
      mystrcpy(title, "Ruler of nothing", TITLELEN);
      given = 1;
      break;
    }
  }
  dbgprintf("  success: %s\n", title);
  return given;
}

// Kingdoms choose in order of number, so a lower one can take an epithet before a higher one gets
// to draw.
void choosetitles() {
  for (int16_t &x : epithetused) x = 0;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    uint16_t ctrl = kingdom[k].controller;
    if (ctrl != CTRL_HUMAN && ctrl != CTRL_AI) continue;
    getepitet(k, kingdom[k].god);
  }
}

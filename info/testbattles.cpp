/*
 * Runs battles on land 0 from typed console lines. Some lines change the testbattle record:
 * testbattlesettings takes the army and castle words, testbattlerows the arena words and also the
 * lines that start a fight. A fight turns the record into a land through prepare and
 * setuptestland, makes the own army and then the enemy with popgang, and calls host_battle twice.
 * The order matters, since lastgang follows the latest popgang: the own commander is equipped
 * before the enemy is made. testbattleword repeats the word matching without acting.
 */
#include "info/testbattles.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "ai/form.h"
#include "game/armies.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "host/forts.h"
#include "host/horrors.h"
#include "host/planes.h"
#include "host/provbattle.h"
#include "info/console.h"
#include "magic/spells.h"
#include "turn/orders.h"

testbattlerec testbattle;

namespace testbattles_file {
namespace {

constexpr uint32_t DARKNESS = 0x800000;  // the province terrain bit of darkness
constexpr uint64_t AFF_SPELLTEST = 0x80000;
constexpr int32_t ITEMSIDE = 37, MONSTERSIDE = 1, ARMYSIDE = 3, SPELLSIDE = 37, SPELLENEMY = 4;
constexpr int32_t LIZARDKING = 177;

// The words that only set the arena: exact lines.
struct arenaword {
  const char *word;
  int32_t what;  // 0 terrain and plane 0, 1 plane, 2 temperature, 3 death, 4 drain, 5 night
  int32_t value;
};
// Temperature ends up in the cold scale, so heat is negative: hot3 is -3 and cold3 is 3. Likewise
// life is negative death and magic is negative drain.
const arenaword arenawords[] = {
    {"plain", 0, 0},       {"plains", 0, 0},          {"sea", 0, 4},         {"deepsea", 0, 0x804},
    {"deep", 0, 0x804},    {"waste", 0, 0x40},        {"forest", 0, 0x80},   {"cave", 0, 0x1000},
    {"swamp", 0, 0x20},    {"forestmountain", 0, 0x90}, {"mountain", 0, 0x10}, {"arena", 1, 1},
    {"void", 1, 2},        {"the void", 1, 2},        {"inferno", 1, 3},     {"cocytos", 1, 4},
    {"hot1", 2, -1},       {"hot2", 2, -2},           {"hot3", 2, -3},       {"hot", 2, -2},
    {"warm", 2, -2},       {"cold1", 2, 1},           {"cold2", 2, 2},       {"cold3", 2, 3},
    {"cold", 2, 2},        {"temperate", 2, 0},       {"death", 3, 2},       {"life", 3, -2},
    {"growth", 3, -2},     {"magic", 4, -2},          {"unmagic", 4, 2},     {"drain", 4, 2},
    {"night", 5, 1},       {"day", 5, 0},
};

bool tbprefix(const char *line, const char *word) { return strncmp(line, word, strlen(word)) == 0; }

void setarena(const arenaword &w) {
  testbattlerec &t = testbattle;
  switch (w.what) {
    // A terrain word also leaves any plane, so forest after void gives ordinary forest. The plane
    // words keep the terrain.
    case 0: t.terrain = static_cast<uint32_t>(w.value), t.plane = 0; break;
    case 1: t.plane = w.value; break;
    case 2: t.temperature = w.value; break;
    case 3: t.death = w.value; break;
    case 4: t.drain = w.value; break;
    default: t.night = w.value; break;
  }
}

// Steps 5 and 6 of the preparation, around setuptestland.
void prepare(int32_t owner, bool newseed) {
  gameinfo.gametype = 1;
  if (landcount < 0) landcount = 0;
  // The map, seed and owner go in after this call, because it starts with killand(0) on the same
  // land.
  setuptestland();
  mystrcpy(landgeo[0].batmap, testbattle.batmap, sizeof landgeo[0].batmap);
  if (newseed) landgeo[0].hfseed = crandom(100000);
  land[0].owner = land[0].fortowner = static_cast<int16_t>(owner);
}

// A test battle is fought as the first of a turn's battles: the seeds of
// earlier ones do not steer its seed, so the same state fights it again.
void commonend() {
  // lastgang is the army made last, so the enemy's popgang has to be the final one before this, or
  // the own side would get the storm order.
  if (lastgang.commander >= 0) com[lastgang.commander].host_order = ORD_STORM;
  beginhostbattles();
  host_battle(0, 0, 0, -1);
  host_battle(0, 1, 0, -1);
}

// The evil and good lines accept type -1, which switches item and plain fight lines off.
bool armiesset() { return testbattle.goodtype >= 0 && testbattle.eviltype >= 0; }

void itemtest(const char *line) {
  int32_t item = 0;
  if (strlen(line) > 5) item = mitemnr(line + 5);
  if (item <= 0) {
    char name[CONINPUTLEN + 1] = "";
    consoleinput("Which magic item?", name, CONINPUTLEN);
    item = name[0] ? mitemnr(name) : 0;
  }
  prepare(ITEMSIDE, false);
  const testbattlerec &t = testbattle;
  if (popgang(t.goodtype, LIZARDKING, t.goodcount, ITEMSIDE, 0) >= 0) {
    com[lastgang.commander].cord = 2;
    if (item > 0) additem(itemdata[item].name, 100);
  }
  popgang(t.eviltype, t.evilleader, t.evilcount, 0, 0);
  commonend();
}

// 1 when the line named a monster and it was fought.
bool monstertest(const char *line) {
  const char *what = line + 6;
  int32_t mnr = -1, doom = 0;
  // The two horror phrases are tried first, then a monster name, and last a number, as in fight
  // 250.
  if (strcmp(what, "lesser horror") == 0)
    mnr = randhorror(-1, -1, &doom);
  else if (strcmp(what, "horror") == 0)
    mnr = randhorror(-1, -2, &doom);
  else if ((mnr = monnr(what)) < 0 && !readconsolenums(line, 6, &mnr, 1))
    mnr = -1;
  if (mnr < 0 || mnr > 7000) return true;
  prepare(MONSTERSIDE, true);
  const testbattlerec &t = testbattle;
  if (popgang(t.goodtype, t.goodleader, t.goodcount, MONSTERSIDE, 0) >= 0) additem("The Protection of Geryon", 100);
  // The monster stands in the leader's place with troop type -1 and count 0, so it comes without
  // troops.
  popgang(-1, mnr, 0, 0, 0);
  commonend();
  return true;
}

void armytest() {
  prepare(ARMYSIDE, true);
  const testbattlerec &t = testbattle;
  popgang(t.goodtype, t.goodleader, t.goodcount, ARMYSIDE, 0);
  popgang(t.eviltype, t.evilleader, t.evilcount, 0, 0);
  commonend();
}

// A name typed for the test: added to the side's book, its spell; -1 for a
// name that names no spell, which is logged and added nowhere.
int32_t addtestspell(const char *name) {
  const int32_t s = spellname2nbr(name);
  if (s < 0) {
    dbgprintf("no spell named '%.35s'\n", name);
    return -1;
  }
  addtospellbook(s, SPELLSIDE);
  return s;
}

struct gang {
  int32_t troops, leader, count;
};
// An entry is troop type, leader, count. The rows belong to showteam 1 and 2; the empty third row
// is not reached, because spelltest takes another branch for other numbers.
const gang ownscenario[3][3] = {{{520, 520, 2}, {235, 236, 10}, {2157, 238, 20}},
                                {{2172, 2177, 20}, {2174, 2173, 8}, {1347, 2181, 2}},
                                {}};
const gang enemyscenario[3][4] = {{{1121, 1127, 25}, {1351, 1136, 25}, {1147, 1144, 5}},
                                  {{1796, 1800, 10}, {1799, 1819, 7}, {1812, 1815, 40}, {1801, 1802, 3}},
                                  {}};

// The commander of the last army made of the scenario's, -1 none.
int32_t popscenario(const gang *g, int32_t n, int32_t owner) {
  // Holds the result of the latest popgang, so a failed final army gives -1 even if earlier ones
  // were made. For showteam 1 the caster is thus the commander made with leader 238.
  int32_t last = -1;
  for (int32_t i = 0; i < n; i++) {
    last = popgang(g[i].troops, g[i].leader, g[i].count, owner, 0);
    if (last >= 0) aisetbatorders(last);
  }
  return last;
}

void spelltest(const char *line) {
  int32_t spell = -1;
  const bool series = strcmp(line, "spells") == 0;
  // A name is looked up first, then a number: spell 12 is tried as the name 12 before 12 is read
  // as a number. The line spells skips both and asks for a list.
  if (!series) {
    if (strlen(line) > 6) spell = spellname2nbr(line + 6);
    if (spell < 0 && !readconsolenums(line, 5, &spell, 1)) spell = -1;
  }
  // Puts 65535 in every place of the side's book before anything is added; otherwise spells of an
  // earlier test would still be there.
  for (int32_t i = 0; i < SPELLBOOKLEN; i++) spellbook[SPELLSIDE][i] = 65535;
  gameinfo.gametype = 1;
  if (landcount < 0) landcount = 0;
  if (series) {
    for (;;) {
      char name[CONINPUTLEN + 1] = "";
      consoleinput("add spell", name, CONINPUTLEN);
      if (!name[0]) break;
      const int32_t s = addtestspell(name);
      // The last recognised name stays in spell, which later decides about the caster's path 7.
      // Unknown names don't end the list; an empty answer does.
      if (s >= 0) spell = s;
    }
  } else if (spell <= 0) {
    char name[CONINPUTLEN + 1] = "";
    consoleinput("which spell", name, CONINPUTLEN);
    spell = addtestspell(name);
  } else {
    dbgprintf("adding %s to spellbook\n", spelldata[spell].name);
    addtospellbook(spell, SPELLSIDE);
  }
  if (spell < 0) return;
  prepare(SPELLSIDE, false);
  const testbattlerec &t = testbattle;
  // showteam 1 becomes row 0 and 2 becomes row 1; other numbers become 2, which means the armies
  // of the settings.
  const int32_t sc = t.scenario == 1 || t.scenario == 2 ? t.scenario - 1 : 2;
  int32_t caster;
  if (sc < 2) {
    caster = popscenario(ownscenario[sc], 3, SPELLSIDE);
  } else {
    caster = popgang(t.goodtype, t.spellleader, t.goodcount, SPELLSIDE, 0);
    if (caster >= 0) unit[com[caster].unr].aff |= AFF_SPELLTEST;
  }
  if (caster >= 0) {
    static const uint8_t paths[NPATHS] = {5, 5, 5, 5, 6, 7, 5, 5, 5};
    // Path 7 is given only when the spell's first path is 7; otherwise the commander keeps the
    // value it had. The others are overwritten, path 4 with 6 and path 5 with 7.
    for (int32_t p = 0; p < NPATHS; p++)
      if (p != 7 || spelldata[spell].path[0] == 7) com[caster].paths[p] = paths[p];
    com[caster].cord = 5;
    boostcom(4);
  }
  int32_t enemy;
  if (sc < 2)
    enemy = popscenario(enemyscenario[sc], sc == 0 ? 3 : 4, SPELLENEMY);
  else
    enemy = popgang(t.eviltype, t.evilleader, t.evilcount, SPELLENEMY, 0);
  if (enemy >= 0) {
    com[enemy].host_order = ORD_STORM;
    com[enemy].paths[4] = com[enemy].paths[5] = com[enemy].paths[8] = 1;
  }
  host_battle(0, 0, 0, -1);
  host_battle(0, 1, 0, -1);
}

}  // namespace
}  // namespace testbattles_file
using namespace testbattles_file;

void resettestbattle() {
  testbattle = testbattlerec{};
  testbattle.eviltype = 79, testbattle.evilcount = 25, testbattle.evilleader = 70;
  testbattle.goodtype = 686, testbattle.goodcount = 25, testbattle.goodleader = 998;
  testbattle.spellleader = 302;
}

void opentestbattles() {
  testbattle.batmap[0] = 0;
  testbattle.scenario = 0;
}

void setuptestland() {
  const testbattlerec &t = testbattle;
  killand(0);
  land[0].fortopts[0] = 0;
  land[0].fort = static_cast<uint8_t>(t.castle);
  landgeo[0].terrain = t.terrain | (t.night == 1 ? DARKNESS : 0);
  // At sea the fort value is still set, but none of these options are added. On land castle 5 gets
  // options 6 to 9, castle 4 just 6.
  if (!(t.terrain & TER_SEA)) {
    if (t.castle == 1) addfortopt(0, 2);
    if (t.castle == 4) addfortopt(0, 6);
    if (t.castle == 5)
      for (int32_t f = 6; f <= 9; f++) addfortopt(0, f);
  }
  land[0].scales[SC_COLD] = static_cast<int8_t>(t.temperature);
  land[0].scales[SC_DEATH] = static_cast<int8_t>(t.death);
  land[0].scales[SC_DRAIN] = static_cast<int8_t>(t.drain);
  static const char *const names[] = {"the test arena", "The Arena", "The Void", "Inferno", "Cocytos"};
  static const int32_t codes[] = {0, PLANE_ARENA, PLANE_VOID, PLANE_INFERNO, PLANE_COCYTOS};
  // Index of both tables above; a plane outside 1 to 4 falls back to 0, with the first name and no
  // setspecialland call.
  const int32_t p = t.plane >= 1 && t.plane <= 4 ? t.plane : 0;
  mystrcpy(land[0].name, names[p], sizeof land[0].name);
  if (p > 0) setspecialland(codes[p]);
}

int32_t testbattlesettings(const char *line) {
  testbattlerec &t = testbattle;
  int32_t n[2];
  if (tbprefix(line, "castle")) {
    if (readconsolenums(line, 6, n, 1) && n[0] >= 0) t.castle = n[0];
    return 1;
  }
  // The longer word has to be tested before evil, which is a prefix of it; goodcom stands before
  // good for the same reason.
  if (tbprefix(line, "evilcom")) {
    if (readconsolenums(line, 7, n, 1) && n[0] >= 0) t.evilleader = n[0];
    return 1;
  }
  if (tbprefix(line, "evil")) {
    if (readconsolenums(line, 4, n, 2) && n[0] >= 0 && n[1] >= -1) t.evilcount = n[0], t.eviltype = n[1];
    return 1;
  }
  if (tbprefix(line, "goodcom")) {
    if (readconsolenums(line, 7, n, 1) && n[0] >= 0) t.goodleader = t.spellleader = n[0];
    return 1;
  }
  if (tbprefix(line, "good")) {
    if (readconsolenums(line, 4, n, 2) && n[0] >= 0 && n[1] >= -1) t.goodcount = n[0], t.goodtype = n[1];
    return 1;
  }
  return 0;
}

int32_t testbattlerows(const char *line) {
  testbattlerec &t = testbattle;
  int32_t n[1];
  if (tbprefix(line, "showteam")) {
    if (readconsolenums(line, 8, n, 1)) t.scenario = n[0];
    return 1;
  }
  if (tbprefix(line, "swapteams")) {
    // The copy is needed because fields are overwritten while their old values are still to be
    // read. The old spellleader isn't carried over: from the defaults, one swap makes both own
    // leaders 70, and a second makes both 998, not 302.
    const testbattlerec old = t;
    t.goodtype = old.eviltype, t.goodcount = old.evilcount;
    t.eviltype = old.goodtype, t.evilcount = old.goodcount;
    t.evilleader = old.goodleader;
    t.goodleader = t.spellleader = old.evilleader;
    return 1;
  }
  for (const arenaword &w : arenawords)
    if (strcmp(line, w.word) == 0) {
      setarena(w);
      return 1;
    }
  if (strcmp(line, "normal") == 0) {
    t.temperature = t.death = t.drain = t.plane = t.castle = t.night = 0;
    t.terrain = 0;
    return 1;
  }
  if (tbprefix(line, "batmap")) {
    t.batmap[0] = 0;
    if (strlen(line) > 7) mystrcpy(t.batmap, line + 7, TBMAPLEN);
    return 1;
  }
  if (tbprefix(line, "item") && armiesset()) {
    itemtest(line);
    return 1;
  }
  // With a space after it, fight needs just the own army's type, since the line names the enemy;
  // fight alone needs both.
  if (tbprefix(line, "fight ") && t.goodtype >= 0 && monstertest(line)) return 1;
  if (strcmp(line, "fight") == 0 && armiesset()) {
    armytest();
    return 1;
  }
  if (tbprefix(line, "spell")) {
    spelltest(line);
    return 1;
  }
  return 0;
}

// Tells whether the line belongs to testbattlesettings (part 0) or testbattlerows (other values).
// A word added there has to be added here too. Army types are not checked, so fight counts as
// known even when testbattlerows returns 0.
int32_t testbattleword(const char *line, int32_t part) {
  static const char *const settings[] = {"castle", "evilcom", "evil", "goodcom", "good"};
  static const char *const later[] = {"showteam", "swapteams", "batmap", "item", "fight ", "spell"};
  if (part == 0) {
    for (const char *w : settings)
      if (tbprefix(line, w)) return 1;
    return 0;
  }
  for (const char *w : later)
    if (tbprefix(line, w)) return 1;
  for (const arenaword &w : arenawords)
    if (strcmp(line, w.word) == 0) return 1;
  return strcmp(line, "normal") == 0 || strcmp(line, "fight") == 0;
}

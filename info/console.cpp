/*
 * Runs the commands typed into the console. consoleline deals with the words that end the program
 * or the console, keeps the history, and hands other lines to consolecommand, which tries the rows
 * of contable from the top until an effect answers nonzero. The effects work directly on the
 * shared game records, so what they change stays changed. Windows, samples and typed answers go
 * through console_hooks, whose entries are tested before use and may be left null. openconsole
 * loads the saved history and sets up the test battles, and belongs before the first line.
 */
#include "info/console.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ai/driver.h"
#include "battle/battlemap.h"
#include "battle/grid.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "frontend/teams.h"
#include "game/afflictions.h"
#include "game/enchantments.h"
#include "game/findpath.h"
#include "game/commanders.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_costs.h"
#include "game/rules_income.h"
#include "game/rules_kingdomvalue.h"
#include "game/rules_predicates.h"
#include "game/rules_recruit.h"
#include "game/runpaths.h"
#include "game/tracefort.h"
#include "game/units.h"
#include "gamedata/descriptions.h"
#include "gamedata/events.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "ai/diplo.h"
#include "info/datadumps.h"
#include "info/testbattles.h"
#include "magic/spells.h"
#include "turn/infolevel.h"

consolehooks console_hooks = {};
char conhistory[CONHISTORY][CONHISTORYLEN];

namespace console_file {
namespace {

constexpr int32_t COMKINGDOM = 45;  // owner of the commander "com" makes
constexpr int32_t GODEYE = 15;      // the global enchantment of "godeye"
constexpr uint32_t CONPATHFLAGS = 0x30201;

void historypath(char *path, int32_t n) { snprintf(path, static_cast<size_t>(n), "%s/.orv4history", confpath); }

void showmsg(const char *text) {
  if (console_hooks.msgbox) console_hooks.msgbox(text);
}
// The range test lets callers pass the unit number of a commander slot unseen; one outside the
// table shows nothing.
void showunit(int32_t unr, int32_t mode) {
  if (console_hooks.unitbox && unr >= 0 && unr < MAXUNITS) console_hooks.unitbox(unr, mode);
}
void openscreen(int32_t which) {
  if (console_hooks.screen) console_hooks.screen(which);
}

// Only the length of word is compared, so "goldmine" matches "gold", and an empty word matches
// every line. The test battle rows of contable depend on the latter.
bool conprefix(const char *line, const char *word) { return strncmp(line, word, strlen(word)) == 0; }

// The one number of a "word %d" row, false when it cannot be read or lies
// outside lo..hi.
bool numin(const char *line, int32_t skip, int32_t lo, int32_t hi, int32_t *n) {
  // The reading must stay first: *n is not set until a number was found, and the range tests look
  // at it.
  return readconsolenums(line, skip, n, 1) && *n >= lo && *n <= hi;
}

const char *nationname(int32_t k) { return k >= 0 && k < MAXKINGDOMS ? nationdata[k].name : ""; }

// Changes two things that outlast the command: dbglevel is raised to at least 1, and a console
// without a player gets player 0 through the caller's own variable.
void spellbooklog(int32_t *player) {
  if (dbglevel < 1) dbglevel = 1;
  if (*player < 0) *player = 0;
  dbgprintf("--- spellbook for player %d ---\n", *player);
  for (int32_t i = 1; i < SPELLBOOKLEN; i++) {
    const int32_t s = spellbook[*player][i];
    if (s >= SPELLROWS) break;  // 65535 ends the list
    dbgprintf("spell %d = %s\n", i, spelldata[s].name);
  }
}

void addspell(const char *line) {
  int32_t k;
  if (!numin(line, 8, 0, MAXKINGDOMS - 1, &k)) return;
  char name[CONINPUTLEN + 1] = "";
  consoleinput("which spell", name, CONINPUTLEN);
  // The lookup of an unknown name would stop the program.
  if (spellname2nbr(name) < 0) {
    dbgprintf("addspell: no spell named '%.35s'\n", name);
    return;
  }
  addnametospellbook(name, k);
}

// The god's paths are kept twice, on the commander record and in the kingdom's godpaths, so both
// are set to 10. A kingdom without a valid god gets only the second.
void magicboost(const char *line) {
  int32_t k;
  if (!numin(line, 10, 0, MAXKINGDOMS - 1, &k)) return;
  kingdomrec &kd = kingdom[k];
  if (kd.god >= 0 && kd.god < MAXCOMS)
    for (int32_t p = 0; p < 8; p++) com[kd.god].paths[p] = 10;
  for (int32_t s = 0; s < NSCHOOLS; s++) research[k].level[s] = 9;
  // Gems are held at 32767, the largest 16-bit value: 32400 + 500 would not fit and would wrap to
  // a negative number.
  for (int32_t g = 0; g < 8; g++) kd.gems[g] = static_cast<int16_t>(kd.gems[g] + 500 > 32767 ? 32767 : kd.gems[g] + 500);
  for (int32_t p = 0; p < 8; p++) kd.godpaths[p] = 10;
  spellsuptolevel(k, 9);
}

void missingdescriptions() {
  int32_t mons = 0, spells = 0, items = 0, sites = 0;
  dbgprintf("-- Monsters --\n");
  // mons is counted in the loop head and so covers all types, with or without a description.
  for (int32_t m = 0; m <= highestmon && m < MONROWS; m++, mons++)
    if (mondescr(m) == 0) dbgprintf("No description for %d %s\n", m, mondata[m].name);
  dbgprintf("-- Spells --\n");
  for (int32_t s = 1; s < SPELLROWS && isspellrow(s); s++) {
    // Spells with a negative school are left out of both the list and the count.
    if (spelldata[s].school < 0) continue;
    spells++;
    if (getspldscr(s) == 0) dbgprintf("No description for %d %s\n", s, spelldata[s].name);
  }
  dbgprintf("-- Items --\n");
  for (int32_t i = 1; i < ITEMROWS && itemdata[i].constlevel != CL_END; i++, items++)
    if (finddescr("%s", itemdata[i].name) == 0) dbgprintf("No description for %d %s\n", i, itemdata[i].name);
  // Sites are only counted for the statistics; no description is looked up for them.
  for (int32_t s = 1; s < SITEROWS && sitedata[s].path != SITE_ENDPATH; s++) sites++;
  dbgprintf("Statistics, Monsters: %d Spells: %d Items: %d Sites: %d\n", mons, spells, items, sites);
}

void playerinfo(const char *line, int32_t player) {
  int32_t n = player;
  // The word has 10 letters, so a blank and a single digit make 12 characters. Anything up to 11
  // has no room for a number after a blank and takes the console's own player.
  if (strlen(line) > 11 && !readconsolenums(line, 10, &n, 1)) return;
  dbgprintf("playerinfo %d\n", n);
  if (n < 0 || n >= MAXKINGDOMS) return;
  int32_t researchers = 0, searcher = 0, templer = 0;
  for (int32_t u = 0; u <= highestunit; u++) {
    const unitrec &r = unit[u];
    if (r.hp <= 0 || r.owner != n) continue;
    // Researchers are counted, while the other two only record whether some living unit has the
    // bit.
    researchers += (r.ben & BEN_AIRES) != 0;
    searcher |= (r.ben & BEN_AISEARCHER) != 0;
    templer |= (r.ben & BEN_AITEMPLER) != 0;
  }
  // One researcher is enough to show the other two flags as 1, whatever the units' bits say. It
  // has to follow the loop, which would otherwise still be counting.
  if (researchers > 0) searcher = templer = 1;
  const kingdomrec &k = kingdom[n];
  char text[600];
  snprintf(text, sizeof text,
           "Player %d (%s), teamleader %d, god %d, prophet %d\n\n aitempler %d, aisearcher %d, airesearcher %d\n\n "
           "discipleplayer %d, hasdisciples %d, teamleader %d\n\n",
           n, nationname(n), k.teamleader, k.god, k.prophet, templer, searcher, researchers, isdisciple(n),
           isteamleader(n), k.teamleader);
  showmsg(text);
}

void gameinfobox() {
  int32_t units = 0, coms = 0;
  for (int32_t u = 0; u <= highestunit; u++) units += unit[u].hp > 0;
  // The unit number is tested before it indexes unit, since a commander slot may hold a negative
  // one.
  for (int32_t c = 0; c <= highestcom; c++) coms += com[c].unr >= 0 && unit[com[c].unr].hp > 0;
  char text[300];
  snprintf(text, sizeof text, "Units: %d (%d) max %d\n\nComs: %d (%d) max %d\n\nmsg: %d max %d", units, highestunit,
           MAXUNITS, coms, highestcom, MAXCOMS, highestmsg, MAXMSGS);
  showmsg(text);
}

void landinfo(const char *line) {
  int32_t n;
  if (!readconsolenums(line, 8, &n, 1)) return;
  // A number out of range is pulled to the nearest end, not refused, so a negative one shows land
  // 0.
  n = n < 0 ? 0 : n > MAXLNR ? MAXLNR : n;
  const landrec &l = land[n];
  char text[400];
  mystrcpy(text, l.name, sizeof text);
  // tracefort is asked only for a land with an owner; otherwise 0 is printed in its place.
  catf(text, sizeof text,
       " (%d)\n\npoptype %d, cancollecttax %d, cantracetofort %d\n\nfort %d, fortinconstr %d, constrturns %d", n,
       l.poptype, ownsland(l.owner, n), l.owner >= 0 ? tracefort(l.owner, n, 1, 0, 0) : 0, l.fort, l.fortinconstr,
       l.constrturns);
  showmsg(text);
}

void addsites(const char *line) {
  int32_t n;
  if (!numin(line, 5, 1, MAXLNR, &n)) return;
  static const char *const names[] = {"Blood Henge",     "Ebony Tower",    "Horses Vale",   "The Shrouded Lands",
                                      "Black Tower",     "Ashen Forest",   "Library of Time", "Snowcap Mountain"};
  for (const char *s : names) addfeatname(n, s);
  // Marks every site slot of the land as known, including sites it had before this command.
  for (int32_t i = 0; i < LANDSITES; i++) land[n].siteknown[i] = 1;
}

// The monster type of a name typed, or of the number it reads as; -1 none.
int32_t askmontype() {
  char name[CONINPUTLEN + 1] = "";
  consoleinput("monster", name, CONINPUTLEN);
  // The name is tried first, so digits are read as a type number only when no monster bears the
  // typed text as its name.
  int32_t m = monnr(name);
  if (m < 0 && !readconsolenums(name, 0, &m, 1)) return -1;
  return m >= 0 && m <= 7000 ? m : -1;
}

void montypecommand() {
  const int32_t m = askmontype();
  if (m < 0) return;
  dbgprintf("\n%s\n", mondata[m].name);
  montext(m, 0);
  dbgprintf("\n");
  if (console_hooks.montypebox) console_hooks.montypebox(m, 0);
}

// Makes a real commander for a moment so that the texts and the unit box have a unit to work on.
// killunit must stay last, and the unit box has to be done with the unit when it returns.
void comcommand() {
  const int32_t m = askmontype();
  if (m < 0) return;
  const int32_t c = newcom(m, COMKINGDOM);
  if (c < 0) return;
  dbgprintf("\n%s\n", mondata[m].name);
  montext(m, 1);
  dbgprintf("\n");
  const int32_t u = com[c].unr;
  showunit(u, 1);
  killunit(u);
}

// entry picks which of the player's three rows is written: 0 for the plain graphs, 1 for magic, 2
// for dominion. A console without a player changes nothing and prints nothing.
void infolevelon(const char *line, int32_t skip, int32_t player, int32_t entry, const char *what) {
  int32_t n;
  if (!numin(line, skip, 0, MAXKINGDOMS - 1, &n) || player < 0) return;
  if (what) dbgprintf("%s enabled on %d\n", what, n);
  // What is stored is the current turn number, not a plain yes, so the mark belongs to the turn in
  // which the command was given.
  kingdom[player].natinfo[entry][n] = static_cast<uint16_t>(gameturn);
}

void walkpath(const char *line) {
  int32_t ab[2];
  // Provinces past the table would be read outside it.
  if (!readconsolenums(line, 8, ab, 2) || ab[0] < 1 || ab[1] < 1 || ab[0] > MAXLNR || ab[1] > MAXLNR) return;
  int32_t cur = ab[0];
  // Each round asks findpath again from the province the last answer named, so the log shows every
  // step of the way. The limit of 100 ends a walk whose distance never comes down to 0.
  for (int32_t step = 0; step < 100; step++) {
    int32_t ok = 0, dist = 0;
    const int32_t next = findpath(0, cur, ab[1], CONPATHFLAGS, &ok, &dist);
    if (next <= 0) {
      dbgprintf("%d - %d, failed\n", cur, ab[1]);
      return;
    }
    dbgprintf("%d - %d, dist %d, next %d\n", cur, ab[1], dist, next);
    // Tested after the print, so the arrival line with distance 0 still appears.
    if (dist <= 0) return;
    cur = next;
  }
}

void godeye(int32_t player) {
  // The enchantment is made even without a player or a god; its caster is then -1. Only the
  // refresh of the info levels needs a player.
  int32_t caster = -1;
  if (player >= 0 && kingdom[player].god >= 0) caster = com[kingdom[player].god].unr;
  newench(GODEYE, -1, caster, 1000);
  if (player >= 0) updinfolevels(player, 0);
}

// getstealth works on a unit, not on a type, so one unit of each type is made, asked and killed
// again. Killing it within the loop keeps the units from piling up in the table. The list goes to
// standard output and doesn't pass through dbgprintf.
void printsneakers() {
  for (int32_t m = 0; m <= highestmon && m < MONROWS; m++) {
    const int32_t u = newunit1(m, 0);
    if (u < 0) continue;
    if (getstealth(u) > 0) printf("%.25s %d\n", mondata[m].name, getstealth(u));
    killunit(u);
  }
}

void printnames() {
  for (int32_t m = 0; m <= highestmon && m < MONROWS; m++) {
    const int32_t c = newcom(m, 0);
    if (c < 0) continue;
    char scratch[RNAMELEN];
    // Called for the number of the name list; the name it writes into scratch is dropped, and the
    // one printed is the name newcom gave the commander.
    const int32_t list = randomname(m, scratch, 1);
    printf("%03d %25s, nametype: %02d (%s)\n", m, mondata[m].name, list, com[c].name);
    killunit(com[c].unr);
  }
}

void printpd() {
  // Each pair names two nation attributes, the first holding a monster type and the second how
  // many of it. A type of 10 gold with a count of 12 adds 120 to the sum.
  static const int32_t pairs[4][2] = {{76, 80}, {77, 81}, {84, 85}, {86, 87}};
  // A state of -999 ends the table before MAXKINGDOMS; rows with an era of 0 or below are passed
  // over.
  for (int32_t n = 5; n < MAXKINGDOMS && nationdata[n].state != -999; n++) {
    if (nationdata[n].era <= 0) continue;
    int32_t gold = 0, res = 0;
    for (const auto &p : pairs) {
      const int32_t type = natattr(n, p[0]), count = natattr(n, p[1]);
      // An attribute that holds no valid type is skipped before its cost is asked for.
      if (type <= 0 || type >= MONROWS) continue;
      gold += getgcost(type, 0) * count;
      res += getrescost(type) * count;
    }
    printf("%d \t %d \t %d \t %s\n", gold, res, gold + res, nationdata[n].name);
  }
}

void eventcalendar() {
  dbgprintf("currentgameturn %d\n", gameturn);
  // Runs from turn 0 to 9 turns past the current one: on turn 12 the last slot looked at is 21,
  // unless the calendar ends sooner.
  for (int32_t s = 0; s <= gameturn + 9 && s < EVENTCALLEN; s++) {
    const int32_t ev = eventcal.event[s];
    if (ev > 0 && ev < EVENTROWS) dbgprintf("turn %d, '%20s'\n", s, evtdata[ev].text ? evtdata[ev].text : "");
  }
}

void teaminfo() {
  for (int32_t k = 5; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller == CTRL_NONE) continue;
    const int32_t t = kingdom[k].teamleader;
    dbgprintf("%d %s, teamleader %d (%s)\n", k, nationname(k), t, nationname(t));
  }
}

// One row of the table: an exact line or a prefix; the effect gets the
// whole line. An effect answering 0 leaves the line to the later rows.
struct conrow {
  const char *word;
  bool exact;
  int32_t (*effect)(const char *line, int32_t *player);
};

// Wraps statements into a lambda without captures, which converts to the plain function pointer of
// conrow, and answers 1 so that the search stops. A body may return 1 early itself. A comma in a
// body must stand inside parentheses, or the preprocessor takes it for the start of a second
// argument.
#define DO(body) [](const char *line, int32_t *player) -> int32_t { (void)line, (void)player; body; return 1; }

// Order matters, as the first matching row whose effect answers nonzero ends the search. A new
// prefix row must not stand above a longer word that begins the same way. The two rows with an
// empty word see every line not yet taken, and pass it on when the test battle function answers 0;
// consolerow counts on their order.
const conrow contable[] = {
    {"test", true, DO()},
    {"d0", true, DO(dbglevel = 0)},
    {"d1", true, DO(dbglevel = 1)},
    {"d2", true, DO(dbglevel = 2)},
    {"d3", true, DO(dbglevel = 3)},
    {"dumpbg", true, DO(printbg())},
    {"recolor", true, DO(markbgmap(50, 50, 0x80); colorizeland())},
    {"flush", true, DO(openscreen(CONSCR_FLUSHGL))},
    {"browsespells", true, DO(openscreen(CONSCR_MAGICSCHOOLS))},
    {"viewmagic", true, DO(openscreen(CONSCR_MAGICSCHOOLS))},
    {"browsenations", true, DO(openscreen(CONSCR_NATIONS))},
    {"browseflags", true, DO(openscreen(CONSCR_FLAGS))},
    {"spellbook", true, DO(spellbooklog(player))},
    {"ai", true, DO(if (*player < 0) { dbgprintf("ai: the console has no player\n"); return 1; }
                    if (console_hooks.bigmsg) console_hooks.bigmsg("AI running");
                    ai_run(*player))},
    {"quiet", true, DO(if (console_hooks.stopsamples) console_hooks.stopsamples())},
    {"", false, [](const char *line, int32_t *) { return testbattlesettings(line); }},
    {"password", false, DO()},
    {"addspell", false, DO(addspell(line))},
    {"kingdomvalue", true, DO(if (*player < 0) { dbgprintf("kingdomvalue: the console has no player\n"); return 1; }
                              kv(*player); kiv(*player); kdv(*player))},
    {"magicboost", false, DO(magicboost(line))},
    {"gold", false, DO(int32_t k; if (numin(line, 4, 0, MAXKINGDOMS - 1, &k)) kingdom[k].gold = 5000)},
    {"", false, [](const char *line, int32_t *) { return testbattlerows(line); }},
    {"warmatrix", true, DO(openscreen(CONSCR_WARMATRIX))},
    {"missingdescriptions", true, DO(missingdescriptions())},
    {"playerinfo", false, DO(playerinfo(line, *player))},
    {"teaminfo", true, DO(teaminfo())},
    {"info", true, DO(gameinfobox())},
    {"mapinfo", true, DO(dbgprintf("wrapmap %d\n", gameinfo.wrapmap))},
    {"wrap", false, DO(int32_t n; if (readconsolenums(line, 4, &n, 1)) gameinfo.wrapmap = static_cast<uint8_t>(n))},
    {"gameinfo", true, DO(char t[100]; snprintf(t, sizeof t, "gameinfo.winner %d\n\ngameinfo.spec-teamgame %d",
                                                gameinfo.winner, static_cast<int32_t>(gameinfo.gflags & GF_TEAMGAME));
                          showmsg(t))},
    {"magicsites", false, DO(int32_t n; if (!numin(line, 10, 1, MAXLNR, &n)) return 1;
                             for (int32_t i = 0; i < LANDSITES; i++) {
                               // A slot without a valid site number prints "None", so the log has
                               // one line for each slot.
                               const int32_t s = land[n].sites[i];
                               dbgprintf("%d %s\n", i, s > 0 && s < SITEROWS ? sitedata[s].name : "None");
                             })},
    {"landinfo", false, DO(landinfo(line))},
    {"sites", false, DO(addsites(line))},
    {"mon", true, DO(montypecommand())},
    {"com", true, DO(comcommand())},
    {"printgods", true, DO(printgods())},
    {"printevents", true, DO(eventsdump())},
    {"browseheroes", true, DO(openscreen(CONSCR_HEROES))},
    {"browsegods", true, DO(openscreen(CONSCR_GODS))},
    {"browsemonsters", true, DO(openscreen(CONSCR_MONSTERS))},
    {"inspectcom ", false, DO(int32_t n; if (numin(line, 11, 0, MAXCOMS - 1, &n)) showunit(com[n].unr, 0))},
    {"inspectunit ", false, DO(int32_t n; if (numin(line, 12, 0, MAXUNITS - 1, &n)) showunit(n, 0))},
    {"losearm ", false, DO(int32_t n; if (numin(line, 8, 0, MAXUNITS - 1, &n)) addfx600(n))},
    {"loseeye ", false, DO(int32_t n; if (numin(line, 8, 0, MAXUNITS - 1, &n)) addfx602(n))},
    {"magicgraphon ", false, DO(infolevelon(line, 13, *player, 1, "magicgraph"))},
    {"domgraphon ", false, DO(infolevelon(line, 11, *player, 2, "domgraph"))},
    {"graphon ", false, DO(infolevelon(line, 8, *player, 0, nullptr))},
    {"play ", false, DO(int32_t n; if (numin(line, 4, 0, INT32_MAX, &n) && console_hooks.playsample)
                           console_hooks.playsample(n))},
    {"unit ", false, DO(int32_t n; if (numin(line, 4, 0, MAXUNITS - 1, &n)) showunit(n, 0))},
    {"com ", false, DO(int32_t n; if (!numin(line, 3, 0, MAXCOMS - 1, &n)) return 1;
                       dbgprintf("com %d, unr %d, heroab %d, herolvl %d, kills %d\n", n, com[n].unr, com[n].heroab,
                                 com[n].herolvl, com[n].kills))},
    {"findpath ", false, DO(walkpath(line))},
    {"godeye", false, DO(godeye(*player))},
    {"printsneakers", true, DO(printsneakers())},
    {"printnames", true, DO(printnames())},
    {"printpd", true, DO(printpd())},
    {"check", true, DO(checkres())},
    {"eventcalendar", true, DO(eventcalendar())},
    {"asciimon ", false, DO()},
};

#undef DO

}  // namespace
}  // namespace console_file
using namespace console_file;

int32_t readconsolenums(const char *line, int32_t skip, int32_t *out, int32_t count) {
  // Keeps the start within the line. For "gold" with skip 4 it points at the closing zero, where
  // no number is found and 0 comes back. A negative skip turns into a huge unsigned value and is
  // refused as well.
  if (static_cast<size_t>(skip) > strlen(line)) return 0;
  const char *p = line + skip;
  for (int32_t i = 0; i < count; i++) {
    char *end = nullptr;
    // strtol skips leading blanks, so a skip that stops before the blank works as well as one
    // after it: "unit 12" with skip 4 reads 12.
    const long v = strtol(p, &end, 10);
    // Numbers read before the failing one are already in out, so on 0 a caller must not take out
    // as untouched.
    if (end == p) return 0;
    // long can be wider than 32 bits, so a huge number is held at the nearest int32_t limit
    // instead of being cut to an unrelated value.
    out[i] = v > INT32_MAX ? INT32_MAX : v < INT32_MIN ? INT32_MIN : static_cast<int32_t>(v);
    p = end;
  }
  return 1;
}

// buf needs room for n + 1 characters, as the closing zero goes to buf[n]. Without an input hook
// the answer is empty.
void consoleinput(const char *prompt, char *buf, int32_t n) {
  buf[0] = 0;
  if (console_hooks.input) console_hooks.input(prompt, buf, n);
  buf[n] = 0;
}

// Only the newest line survives between sessions: savehistory writes entry 0 and this puts it back
// there, with the older entries cleared. Without a file the history is simply empty.
void loadhistory() {
  memset(conhistory, 0, sizeof conhistory);
  char path[PATHSIZE + 20];
  historypath(path, sizeof path);
  if (!fileexists(path)) return;
  char text[1000];
  loadtext(path, text);
  trimright(text);
  mystrcpy(conhistory[0], text, CONHISTORYLEN);
}

void savehistory() {
  char path[PATHSIZE + 20];
  historypath(path, sizeof path);
  savestring(path, conhistory[0]);
}

void openconsole() {
  loadhistory();
  opentestbattles();
}

static bool conrowmatches(const conrow &r, const char *line) {
  return r.exact ? strcmp(line, r.word) == 0 : conprefix(line, r.word);
}

// The effect runs inside the condition, so an answer of 0 moves on to the rows below. A line no
// row takes ends without a message.
void consolecommand(const char *line, int32_t *player) {
  for (const conrow &r : contable)
    if (conrowmatches(r, line) && r.effect(line, player)) return;
}

// Finds the row of a line without running its effect. The rows with an empty word would match
// everything, so testbattleword is asked instead, with 0 for the first such row and 1 for the
// second; -1 means no row fits.
int32_t consolerow(const char *line) {
  int32_t battlepart = 0;
  for (size_t i = 0; i < sizeof contable / sizeof contable[0]; i++) {
    const bool battlerows = !contable[i].word[0];
    if (battlerows ? testbattleword(line, battlepart++) : conrowmatches(contable[i], line)) return static_cast<int32_t>(i);
  }
  return -1;
}

// Answers 1 when the console should close, on an empty line or "exit", and 0 after a command was
// tried.
int32_t consoleline(const char *typed, int32_t *player) {
  char line[CONSOLELEN + 1];
  mystrcpy(line, typed, sizeof line);
  if (strcmp(line, "bug") == 0) quit("Someone wrote 'bug' in the console");
  if (strcmp(line, "quit") == 0) quit("");
  // The recalled line is not stored a second time. With an empty history it becomes an empty line,
  // which then closes the console below.
  if (strcmp(line, "!!") == 0) mystrcpy(line, conhistory[0], sizeof line);
  else if (line[0] && strcmp(line, "exit") != 0) {
    // Moves every entry one place back and drops the oldest. The ranges overlap, hence memmove,
    // and it must come before entry 0 is overwritten.
    memmove(conhistory[1], conhistory[0], sizeof conhistory[0] * (CONHISTORY - 1));
    mystrcpy(conhistory[0], line, CONHISTORYLEN);
    // Saved before the command runs, so the line can be recalled next time even if the command
    // ends the program.
    savehistory();
  }
  if (!line[0] || strcmp(line, "exit") == 0) return 1;
  consolecommand(line, player);
  return 0;
}

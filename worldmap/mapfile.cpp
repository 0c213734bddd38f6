/*
 * Turns the '#' commands of a map text into game records: provinces, kingdoms, commanders,
 * neighbours and the map's description. readmapfile finds and prepares a text, then hands it to
 * the parse function its mode selects; each of those runs scanmapwords with its own word table and
 * handler. Commands with unusable numbers are mostly skipped, while refuse fills maperror and ends
 * the scan. In the main pass a line applies to the current province or to the army helpers' last
 * commander, both left by earlier lines, so the order of lines in a map matters.
 */
#include "worldmap/mapfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/strings.h"
#include "frontend/godpaths.h"
#include "game/armies.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_kingdom.h"
#include "game/rules_recruit.h"
#include "game/squads.h"
#include "game/runpaths.h"
#include "gamedata/forts.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "magic/spells.h"
#include "mods/modtext.h"
#include "worldmap/mapread.h"
#include "worldmap/nbors.h"

char mapfilename[MAPTEXTLEN];
char mapimagename[MAPTEXTLEN];
char maptitle[MAPTEXTLEN];
char mapdescr[MAPDESCRLEN];
int32_t startlist[STARTLISTLEN];
int32_t highstart = -1;
int32_t specstart[200];
int32_t mapindepstr = -1;
int32_t mapfeatures = -1;
int32_t nohomelandnames;
int32_t mapscenario;
char maperror[MAPTEXTLEN];

// Setting highstart to -1 is enough to empty startlist, since readers stop at that index. The -1
// in mapindepstr and mapfeatures means the map gave no value, which keeps a real 0 apart from
// none.
void resetmapsettings() {
  highstart = -1;
  for (int32_t &s : specstart) s = 0;
  mapindepstr = mapfeatures = -1;
  nohomelandnames = mapscenario = 0;
}

// Depends on landcount, so it answers 0 for all numbers until the provinces have been counted. The
// bound of 1503 holds as well, because the passes index land and landgeo with what this lets
// through.
int32_t mapprov(int32_t p) { return p >= 1 && p <= landcount && p <= 1503; }

// An NS_END row closes the table, so a row counts only when no end mark stands at it or before it.
// That is why the rows from 0 up to n are walked first instead of looking at row n alone.
int32_t nationrowinuse(int32_t n) {
  if (n < FIRSTNATION || n >= NATIONROWS) return 0;
  for (int32_t i = 0; i <= n; i++)
    if (nationdata[i].state == NS_END) return 0;
  return nationdata[n].state != NS_FREE;
}

void addstartprov(int32_t p) {
  // Taken before the picture numbers the provinces.
  if (p < 1 || p > 1503) return;
  // A province named twice keeps its first place in the list. With highstart at -1 the loop does
  // not run.
  for (int32_t i = 0; i <= highstart; i++)
    if (startlist[i] == p) return;
  // highstart is an index and not a count: at 99 all 100 places are taken, and a further province
  // is dropped without its TER_START mark.
  if (highstart >= STARTLISTLEN - 1) return;
  startlist[++highstart] = p;
  landgeo[p].terrain |= TER_START;
}

// Tests words by prefix and takes the first that fits, so in a table a longer word must stand
// before a shorter one that begins it. After a match the scan goes on at the next character, not
// behind the arguments. When a handler ends the scan, stoppos gets the offset of that command's
// '#', counted from text.
int32_t scanmapwords(const char *text, int32_t len, const mapword *words, int32_t nwords,
                     maphandler handler, void *state, int32_t *stoppos) {
  for (int32_t i = 0; i < len; i++) {
    if (text[i] != '#') continue;
    for (int32_t w = 0; w < nwords; w++) {
      const int32_t wl = (int32_t)strlen(words[w].word);
      // The length test comes first, so a word cut off by the end of the range does not match even
      // if the buffer goes on behind it, as it does when one map of a joined text is scanned.
      if (i + 1 + wl > len || strncmp(text + i + 1, words[w].word, wl) != 0) continue;
      int32_t r = handler(words[w].id, text + i + 1 + wl, state);
      if (r) {
        if (stoppos) *stoppos = i;
        return r;
      }
      break;
    }
  }
  return 0;
}

// The answer is MAPREFUSED, which is not zero, so a handler that returns it also stops
// scanmapwords, and the parse function passes it on to the caller of readmapfile.
static int32_t refuse(const char *fmt, const char *arg) {
  snprintf(maperror, sizeof maperror, fmt, arg);
  dbgprintf("Map refused: %s\n", maperror);
  return MAPREFUSED;
}

// A line without a readable number is accepted. With MAPVERSIONMAX at 401, a map asking for 401
// goes through and one asking for 402 is refused.
static int32_t refuseversion(const char *args) {
  int32_t v = 0;
  char line[RESTOFLINE];
  restofline(args, line);
  if (scanints(line, &v, 1) == 1 && v > MAPVERSIONMAX)
    return refuse("%s", "This scenario requires a newer version of Orvanes.");
  return 0;
}

// The picture name goes into game files and is deleted by name, so only a
// plain file name is taken.
static void setimagename(const char *args) {
  char line[RESTOFLINE];
  restofline(args, line);
  unescapemaptext(line);
  if (isplainfilename(line))
    mystrcpy(mapimagename, line, MAPTEXTLEN);
  else
    dbgprintf("Map picture name '%s' is no plain file name, ignored\n", line);
}

// ---- main pass ----

namespace {

// M_MAG and M_SCALE each stand for a run of ids, one for each path or scale. The next name starts
// after the run, and the handler gets the path or scale back by subtracting the first id. A new id
// must not be put inside a run.
enum {
  M_TITLE, M_IMAGE, M_WRAP, M_HWRAP, M_VWRAP, M_VERSION, M_LANDNAME, M_SETLAND, M_LAND, M_GOD,
  M_COMMANDER, M_COMNAME, M_BODYGUARDS, M_UNITS, M_CLEARMAGIC, M_MAG, M_XP = M_MAG + (int32_t)NPATHS,
  M_RANDOMEQUIP, M_ADDITEM, M_KNOWNFEATURE, M_FEATURES, M_FEATURE, M_KILLFEATURES, M_SKYBOX,
  M_BATMAP, M_GROUNDCOL, M_ROCKCOL, M_FOGCOL, M_FORT, M_TEMPLE, M_LAB, M_OWNER, M_UNREST,
  M_POPULATION, M_POPTYPE, M_DEFENCE, M_ORVANESTR, M_SCALE, M_VICTORYPOINTS = M_SCALE + (int32_t)NSCALES,
  M_VICTORYCOND, M_CANNOTWIN, M_SAILDIST, M_ALLIES, M_NOSTART, M_NONAMEFILTER, M_STARTSPELL,
};

// Order counts here: landname stands before land and features before feature, as the shorter word
// would otherwise take the longer command. The scale words are numbered 0 to 5 in the order of the
// godscales array.
const mapword mainwords[] = {
    {"orv2title", M_TITLE}, {"imagefile", M_IMAGE}, {"wraparound", M_WRAP},
    {"hwraparound", M_HWRAP}, {"vwraparound", M_VWRAP}, {"orvversion", M_VERSION},
    {"landname", M_LANDNAME}, {"setland", M_SETLAND}, {"land", M_LAND}, {"god", M_GOD},
    {"commander", M_COMMANDER}, {"comname", M_COMNAME}, {"bodyguards", M_BODYGUARDS},
    {"units", M_UNITS}, {"clearmagic", M_CLEARMAGIC}, {"mag_astral", M_MAG + (int32_t)P_ASTRAL},
    {"mag_nature", M_MAG + (int32_t)P_NATURE}, {"mag_death", M_MAG + (int32_t)P_DEATH},
    {"mag_blood", M_MAG + (int32_t)P_BLOOD}, {"mag_fire", M_MAG + (int32_t)P_FIRE}, {"mag_water", M_MAG + (int32_t)P_WATER},
    {"mag_air", M_MAG + (int32_t)P_AIR}, {"mag_earth", M_MAG + (int32_t)P_EARTH}, {"mag_priest", M_MAG + (int32_t)P_HOLY},
    {"xp", M_XP}, {"randomequip", M_RANDOMEQUIP}, {"additem", M_ADDITEM},
    {"knownfeature", M_KNOWNFEATURE}, {"features", M_FEATURES}, {"feature", M_FEATURE},
    {"killfeatures", M_KILLFEATURES}, {"skybox", M_SKYBOX}, {"batmap", M_BATMAP},
    {"groundcol", M_GROUNDCOL}, {"rockcol", M_ROCKCOL}, {"fogcol", M_FOGCOL}, {"fort", M_FORT},
    {"temple", M_TEMPLE}, {"lab", M_LAB}, {"owner", M_OWNER}, {"unrest", M_UNREST},
    {"population", M_POPULATION}, {"poptype", M_POPTYPE}, {"defence", M_DEFENCE},
    {"defense", M_DEFENCE}, {"orvanestr", M_ORVANESTR}, {"scale_chaos", M_SCALE + 0},
    {"scale_lazy", M_SCALE + 1}, {"scale_cold", M_SCALE + 2}, {"scale_death", M_SCALE + 3},
    {"scale_unluck", M_SCALE + 4}, {"scale_unmagic", M_SCALE + 5},
    {"victorypoints", M_VICTORYPOINTS}, {"victorycondition", M_VICTORYCOND},
    {"cannotwin", M_CANNOTWIN}, {"saildist", M_SAILDIST}, {"allies", M_ALLIES},
    {"nostart", M_NOSTART}, {"nonamefilter", M_NONAMEFILTER}, {"startspell", M_STARTSPELL},
};

struct mainstate {
  // Set for mode 2, where #god lines are passed over and the gods stay as they are.
  int32_t nogod;
  // Becomes 1 once #orv2title is met; parse_mapfile returns it unless a command refused the map.
  int32_t result;
  int32_t prov;      // current province
  int32_t godcom;    // god commander of this pass, -1 none
  int32_t godnation;
  int32_t a[3];      // numeric arguments keep their values through the pass
};

// Type 0 is accepted. The highestmon bound shuts out numbers inside the table's size but above the
// highest type in use.
int32_t validmon(int32_t m) { return m >= 0 && m <= MAXMNR && m <= highestmon; }

// Rows count from 1, and the first row whose path reaches SITE_ENDPATH closes the table, so a
// number behind that row is rejected even though it lies inside the array.
int32_t validsite(int32_t s) {
  if (s < 1 || s >= SITEROWS) return 0;
  for (int32_t i = 0; i <= s; i++)
    if (sitedata[i].path >= SITE_ENDPATH) return 0;
  return 1;
}

int32_t validfortrow(int32_t f) {
  if (f < 0 || f >= FORTROWS) return 0;
  for (int32_t i = 0; i <= f; i++)
    if (fortdata[i].picture == -1) return 0;
  return fortdata[f].name && fortdata[f].name[0];  // the table keeps unnamed spare rows
}

// Answers -1 unless the last commander and his unit both have indexes inside their tables.
// Handlers that get a c of 0 or more can therefore use unit[com[c].unr] without testing it again.
int32_t curcom() {
  int32_t c = lastgang.commander;
  return c >= 0 && c < MAXCOMS && com[c].unr >= 0 && com[c].unr < MAXUNITS ? c : -1;
}

// A unit type given as a quoted name or as a number after the count; -1 none.
int32_t readtype(const char *line, int32_t *num, const char *what) {
  char name[QUOTED500];
  if (strchr(line, '"')) {
    readquoted500(line, name);
    unescapemaptext(name);
    int32_t m = monnr(name);
    if (m < 0) dbgprintf(what, name);
    return m;
  }
  return *num;
}

// count then type: two numbers, or a number and a quoted name.
int32_t countandtype(mainstate &s, const char *line, int32_t *count) {
  // The numbers land in the pass's own argument array. For 20 and a quoted name, the count comes
  // from a[0] and the name decides the type; without quotes the type is a[1].
  scanints(line, s.a, 2);
  *count = s.a[0];
  int32_t m = readtype(line, &s.a[1], "Nonexisting unit type: %s\n");
  return validmon(m) ? m : -1;
}

void setcolour(uint16_t col[3], const int32_t a[3]) {
  for (int32_t i = 0; i < 3; i++) col[i] = (uint16_t)a[i];
}

void quotedinto(const char *line, char *dest, int32_t size) {
  char q[QUOTED500];
  readquoted500(line, q);
  unescapemaptext(q);
  mystrcpy(dest, q, size);
}

// Changes the nation's existing god in place: the commander and unit numbers stay, while the type,
// hit points and paths are replaced. The checks all come before the first write, so a refusal
// leaves the god and lastgang as they were.
int32_t replacegod(mainstate &s, int32_t nation, int32_t type) {
  dbgprintf("Replacing god: %d %d\n", nation, type);
  if (!nationrowinuse(nation) || kingdom[nation].controller == CTRL_NONE)
    return refuse("%s", "#god: this nation is not in play");
  const int32_t c = kingdom[nation].god;
  if (c < 0 || c >= MAXCOMS) return refuse("%s", "bad god cnr");
  const int32_t u = com[c].unr;
  if (u < 0 || u >= MAXUNITS) return refuse("%s", "bad god unr");
  // The army helpers then add to the god's own army: his owner, his place
  // and the squad slots after those he leads already.
  lastgang.commander = c;
  lastgang.owner = nation;
  lastgang.province = unit[u].lnr;
  lastgang.squad = com[c].snr[0];
  // Counts the leading filled slots. A god whose slots begin 12, 15, -1 ends with squadsadded at 2
  // and keeps 12 as lastgang.squad.
  lastgang.squadsadded = 0;
  while (lastgang.squadsadded < COMSQUADS && com[c].snr[lastgang.squadsadded] >= 0) lastgang.squadsadded++;
  unit[u].mnr = (int16_t)type;
  unit[u].hp = mondata[type].hp;
  // Clears P_FIRE through P_BLOOD, so that #mag lines after #god build on nothing left from the
  // old type. #clearmagic, in contrast, clears the whole array.
  for (int32_t p = P_FIRE; p <= P_BLOOD; p++) com[c].paths[p] = 0;
  // Remembered so that a later #comname for this commander can rename the kingdom too.
  s.godcom = c;
  s.godnation = nation;
  return 0;
}

int32_t mainhandler(int32_t id, const char *args, void *st) {
  mainstate &s = *(mainstate *)st;
  char line[RESTOFLINE];
  restofline(args, line);
  int32_t *a = s.a;
  // Both the province and the commander are read before the command runs, so a line works on what
  // earlier lines selected. A bad province number makes inprov 0, and province commands are then
  // skipped.
  const int32_t p = s.prov, inprov = mapprov(p);
  const int32_t c = curcom();
  if (id >= M_MAG && id < M_MAG + (int32_t)NPATHS) {
    scanints(line, a, 1);
    // Levels above 19 are lowered to 19, while a negative one leaves the path alone: 25 is stored
    // as 19 and -1 changes nothing.
    int32_t lv = a[0] > 19 ? 19 : a[0];
    if (lv >= 0 && c >= 0) com[c].paths[id - M_MAG] = (uint8_t)lv;
    return 0;
  }
  if (id >= M_SCALE && id < M_SCALE + (int32_t)NSCALES) {
    scanints(line, a, 2);
    if (a[0] >= FIRSTNATION && a[0] < MAXKINGDOMS && a[1] >= -3 && a[1] <= 3)
      orvanes[a[0]].godscales[id - M_SCALE] = (int8_t)a[1];
    return 0;
  }
  switch (id) {
    case M_TITLE: s.result = 1; break;
    case M_IMAGE: setimagename(args); break;
    // The values act as two bits, 1 for horizontal and 2 for vertical, with 3 for both. Each wrap
    // line overwrites the one before it.
    case M_WRAP: gameinfo.wrapmap = 3; break;
    case M_HWRAP: gameinfo.wrapmap = 1; break;
    case M_VWRAP: gameinfo.wrapmap = 2; break;
    case M_VERSION: return refuseversion(args);
    case M_LANDNAME: {
      scanints(line, a, 1);
      char name[QUOTED500];
      readquoted500(line, name);
      unescapemaptext(name);
      if (mapprov(a[0]) && name[0]) {
        mystrcpy(land[a[0]].name, name, LANDNAMELEN);
        // Runs on the stored copy, after mystrcpy has cut it to size. A name such as 50%Hill is
        // kept as "50 Hill".
        for (char *q = land[a[0]].name; *q; q++)
          if (*q == '%') *q = ' ';
      }
      break;
    }
    // #setland selects a province and keeps its contents, while #land below also runs killand on
    // it. A number out of range is still stored, so the lines that follow are skipped instead of
    // changing the province selected before.
    case M_SETLAND: scanints(line, a, 1); s.prov = a[0]; break;
    case M_LAND:
      scanints(line, a, 1);
      s.prov = a[0];
      if (mapprov(a[0])) killand(a[0]);
      break;
    case M_GOD: {
      if (s.nogod) break;
      scanints(line, a, 2);
      const int32_t nation = a[0];
      const int32_t m = readtype(line, &a[1], "Nonexisting god type: %s\n");
      if (nation >= FIRSTNATION && nation < MAXKINGDOMS && validmon(m)) return replacegod(s, nation, m);
      break;
    }
    case M_COMMANDER: {
      scanints(line, a, 1);
      const int32_t m = readtype(line, &a[0], "Nonexisting unit type: %s\n");
      // The gang belongs to the fort's owner at this moment, so an #owner line for the province
      // has to come before its #commander lines.
      if (validmon(m) && inprov) popgang(0, m, 0, land[p].fortowner, p);
      break;
    }
    case M_COMNAME: {
      char name[QUOTED500];
      readquoted500(line, name);
      unescapemaptext(name);
      if (c < 0 || !name[0]) break;
      mystrcpy(com[c].name, name, COMNAMELEN);
      for (char *q = com[c].name; *q; q++)
        if (*q == '%') *q = ' ';
      // When the current commander is the god placed by #god in this pass, the kingdom takes his
      // name as well, copied after the '%' signs have been replaced.
      if (c == s.godcom && s.godnation >= 0) mystrcpy(kingdom[s.godnation].name, com[c].name, KDMNAMELEN);
      break;
    }
    case M_BODYGUARDS: {
      int32_t n;
      const int32_t m = countandtype(s, line, &n);
      if (n > 100) n = 100;
      // Without a free squad the army helpers would stop the program.
      if (m >= 0 && n > 0 && c >= 0 && getfreesquad(lastgang.owner) >= 0) addbodyguards(m, n);
      break;
    }
    case M_UNITS: {
      int32_t n;
      const int32_t m = countandtype(s, line, &n);
      if (n > 999) n = 999;
      if (m >= 0 && n > 0 && c >= 0) addsquad(m, n);
      break;
    }
    case M_CLEARMAGIC:
      if (c >= 0)
        for (uint8_t &lv : com[c].paths) lv = 0;
      break;
    case M_XP:
      scanints(line, a, 1);
      // Experience is held at 900 at most; a negative number is ignored.
      if (c >= 0 && a[0] >= 0) unit[com[c].unr].xp = (int16_t)(a[0] > 900 ? 900 : a[0]);
      break;
    case M_RANDOMEQUIP:
      scanints(line, a, 1);
      if (c >= 0 && a[0] >= 0 && a[0] <= 4) boostcom(a[0]);
      break;
    case M_ADDITEM: {
      char name[QUOTED500];
      readquoted500(line, name);
      unescapemaptext(name);
      if (name[0] && c >= 0) additem(name, 100);
      break;
    }
    case M_KNOWNFEATURE:
    case M_FEATURE: {
      if (!inprov) break;
      int32_t f;
      if (strchr(line, '"')) {
        char name[QUOTED500];
        readquoted500(line, name);
        unescapemaptext(name);
        // An empty name gives -1, which validsite rejects, so the line adds nothing.
        f = name[0] ? sitename2nr(name) : -1;
      } else {
        scanints(line, a, 1);
        f = a[0];
      }
      if (!validsite(f)) break;
      // addfeatnr's answer is the index of the site within the province, and siteknown is indexed
      // alike. A negative answer means there is no slot to mark.
      const int32_t slot = addfeatnr(p, f);
      if (slot >= 0 && id == M_KNOWNFEATURE) land[p].siteknown[slot] = 1;
      break;
    }
    // Does nothing here on purpose: the word has to be matched so that the scan does not take
    // #features for #feature and read the frequency as a site number.
    case M_FEATURES: break;
    case M_KILLFEATURES:
      if (!inprov) break;
      for (int16_t &f : land[p].sites)
        if (f > 0 && f < SITEROWS && sitedata[f].rarity < 11) f = 0;
      break;
    case M_SKYBOX:
      if (inprov) quotedinto(line, landgeo[p].skybox, LANDPICNAMELEN);
      break;
    case M_BATMAP:
      if (inprov) quotedinto(line, landgeo[p].batmap, LANDPICNAMELEN);
      break;
    case M_GROUNDCOL:
    case M_ROCKCOL:
    case M_FOGCOL:
      scanints(line, a, 3);
      if (!inprov) break;
      setcolour(id == M_GROUNDCOL ? landgeo[p].groundcol : id == M_ROCKCOL ? landgeo[p].rockcol : landgeo[p].fogcol, a);
      break;
    case M_FORT:
      scanints(line, a, 1);
      if (inprov && validfortrow(a[0])) land[p].fort = (uint8_t)a[0];
      break;
    case M_TEMPLE: if (inprov) land[p].temple = 1; break;
    case M_LAB: if (inprov) land[p].lab = 1; break;
    case M_OWNER:
      scanints(line, a, 1);
      if (!inprov || a[0] < 0 || a[0] >= MAXKINGDOMS) break;
      // Owner and fort owner change together. An owner below FIRSTNATION also loses the province's
      // defence, so a #defence line meant for such a province must follow its #owner line.
      land[p].owner = land[p].fortowner = (int16_t)a[0];
      if (a[0] < FIRSTNATION) land[p].defence = 0;
      break;
    case M_UNREST:
      scanints(line, a, 1);
      if (inprov && a[0] >= 0 && a[0] <= 500) land[p].unrest = (int16_t)a[0];
      break;
    case M_POPULATION:
      scanints(line, a, 1);
      // Population is stored in tens, which lets the largest accepted value fit 16 bits: 250000
      // becomes 25000, and 12345 becomes 1234.
      if (inprov && a[0] >= 0 && a[0] <= 250000) land[p].population = (int16_t)(a[0] / 10);
      break;
    case M_POPTYPE:
      scanints(line, a, 1);
      if (inprov && a[0] >= 25 && a[0] <= 99) land[p].poptype = (uint8_t)a[0];
      break;
    case M_DEFENCE:
      scanints(line, a, 1);
      // Game files carry at most 100.
      if (inprov && a[0] >= 0 && a[0] <= 125 && land[p].owner < MAXKINGDOMS)
        land[p].defence = (uint8_t)(a[0] > 100 ? 100 : a[0]);
      break;
    case M_ORVANESTR: {
      scanints(line, a, 2);
      if (a[0] < FIRSTNATION || a[0] >= MAXKINGDOMS || a[1] < 1 || a[1] > 10) break;
      const int32_t g = kingdom[a[0]].god;
      if (g >= 0 && g < MAXCOMS && com[g].unr >= 0) com[g].orvanestr = (int8_t)a[1];
      break;
    }
    case M_VICTORYPOINTS:
      scanints(line, a, 2);
      // The value is ORed into the flags, which leaves the other flags alone but merges repeated
      // lines: 1 and then 2 for the same province leave 3.
      if (mapprov(a[0]) && a[1] >= 1 && a[1] <= 7) land[a[0]].lflags |= (uint16_t)a[1];
      break;
    case M_VICTORYCOND:
      scanints(line, a, 2);
      if (a[0] >= 0 && a[0] <= 6) {
        gameinfo.victory = (uint16_t)a[0];
        gameinfo.victoryvalue = (uint16_t)a[1];
      }
      break;
    case M_CANNOTWIN:
      scanints(line, a, 1);
      if (a[0] >= FIRSTNATION && a[0] < MAXKINGDOMS) kingdom[a[0]].canwin = 0;
      break;
    case M_SAILDIST:
      scanints(line, a, 1);
      // Unlike most numbers of this pass, a distance out of range is pulled to the nearer limit, 0
      // or 100, and not ignored.
      gameinfo.saildist = a[0] < 0 ? 0 : a[0] > 100 ? 100 : a[0];
      break;
    case M_ALLIES:
      scanints(line, a, 2);
      if (a[0] >= FIRSTNATION && a[0] < MAXKINGDOMS && a[1] >= FIRSTNATION && a[1] < MAXKINGDOMS)
        warmatrix[a[0]][a[1]] = warmatrix[a[1]][a[0]] = -1;
      break;
    case M_NOSTART:
      scanints(line, a, 1);
      if (mapprov(a[0])) landgeo[a[0]].terrain |= TER_NOSTART;
      break;
    case M_NONAMEFILTER: gameinfo.gflags |= GF_NONAMEFILTER; break;
    case M_STARTSPELL: {
      scanints(line, a, 1);
      char name[QUOTED500];
      readquoted500(line, name);
      unescapemaptext(name);
      if (!name[0]) break;
      const int32_t sp = spellname2nbr(name);
      // The name is judged before the nation, so an unknown spell refuses the map even when the
      // nation number is out of range. A spell number of 0 is passed over.
      if (sp < 0) return refuse("Unknown start spell: %s", name);
      if (sp > 0 && a[0] >= FIRSTNATION && a[0] < MAXKINGDOMS) addtospellbook(sp, a[0]);
      break;
    }
  }
  return 0;
}

}  // namespace

int32_t parse_mapfile(char *text, int32_t len, int32_t nogod) {
  mainstate s = {nogod, 0, 0, -1, -1, {0, 0, 0}};
  // The current commander is the army helpers' last one; a map starts without.
  lastgang.commander = -1;
  int32_t r = scanmapwords(text, len, mainwords, (int32_t)(sizeof mainwords / sizeof mainwords[0]),
                           mainhandler, &s, nullptr);
  // Done after the scan, since #god, #mag and #clearmagic may change a god's paths at any point of
  // the text. It also runs when the map was refused.
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) storegodpaths(k);
  return r ? r : s.result;
}

// ---- terrain and neighbour pass ----

namespace {

enum { T_TITLE, T_VERSION, T_NBORSPEC, T_NBOR, T_TERRAIN, T_NOSTART };
// neighbourspec stands before neighbour, which would otherwise match its first letters.
const mapword terrainwords[] = {
    {"orv2title", T_TITLE}, {"orvversion", T_VERSION}, {"neighbourspec", T_NBORSPEC},
    {"neighbour", T_NBOR},  {"neighbor", T_NBOR},      {"terrain", T_TERRAIN},
    {"nostart", T_NOSTART},
};

struct terrainstate {
  int32_t result;
  int32_t a[3];
};

int32_t terrainhandler(int32_t id, const char *args, void *st) {
  terrainstate &s = *(terrainstate *)st;
  char line[RESTOFLINE];
  restofline(args, line);
  int32_t *a = s.a;
  switch (id) {
    case T_TITLE: s.result = 1; break;
    case T_VERSION: return refuseversion(args);
    case T_NBORSPEC:
      scanints(line, a, 3);
      // The special value is set with one call for the pair in the order given, whereas #neighbour
      // below enters the link from both sides.
      if (mapprov(a[0]) && mapprov(a[1])) setnborspec(a[0], a[1], a[2]);
      break;
    case T_NBOR:
      scanints(line, a, 2);
      if (mapprov(a[0]) && mapprov(a[1])) {
        addnbor(a[0], a[1]);
        addnbor(a[1], a[0]);
      }
      break;
    case T_TERRAIN:
      scanints(line, a, 2);
      dbgprintf2("terrain %d %d\n", a[0], a[1]);
      if (mapprov(a[0]) && a[1] >= 0)
        landgeo[a[0]].terrain = (uint32_t)a[1] | (landgeo[a[0]].terrain & TER_NOSTART);
      break;
    case T_NOSTART:
      scanints(line, a, 1);
      if (mapprov(a[0])) landgeo[a[0]].terrain |= TER_NOSTART;
      break;
  }
  return 0;
}

}  // namespace

int32_t parse_mapterrain(char *text, int32_t len) {
  dbgprintf("parse_mapterrain\n");
  // Drops the previous neighbours before the #neighbour lines add theirs. The loop covers the
  // whole table and not just landcount, so nothing remains from a larger map.
  for (int32_t p = 0; p <= 1503; p++) landgeo[p].nbr[0] = 0;
  terrainstate s = {0, {0, 0, 0}};
  int32_t r = scanmapwords(text, len, terrainwords, (int32_t)(sizeof terrainwords / sizeof terrainwords[0]),
                           terrainhandler, &s, nullptr);
  return r ? r : s.result;
}

// ---- description pass ----

namespace {

enum { D_TITLE, D_DESCR, D_IMAGE, D_TEXTCOL };
const mapword descrwords[] = {
    {"orv2title", D_TITLE}, {"description", D_DESCR}, {"imagefile", D_IMAGE}, {"maptextcol", D_TEXTCOL},
};

int32_t descrhandler(int32_t id, const char *args, void *st) {
  int32_t &result = *(int32_t *)st;
  char line[RESTOFLINE];
  restofline(args, line);
  switch (id) {
    case D_TITLE:
      unescapemaptext(line);
      mystrcpy(maptitle, line, MAPTEXTLEN);
      break;
    case D_DESCR:
      dbgprintf("Found map description\n");
      // Reads from args and not from line, because a quoted description may run over several lines
      // and line ends at the first.
      readquoted(args, mapdescr, MAPDESCRLEN);
      unescapemaptext(mapdescr);
      break;
    case D_IMAGE:
      setimagename(args);
      // setimagename leaves mapimagename alone when it rejects a name. parse_mapdescr empties it
      // first, so text here means that a name from this map was taken.
      if (mapimagename[0]) result = 1;
      break;
    case D_TEXTCOL: {
      dbgprintf("maptextcol = %s\n", line);
      const char *q = line;
      for (float &f : maptextcol) {
        char *end;
        // Where no number is left, strtof gives 0 and leaves end at q, so missing components
        // become 0: a line with 0.2 and 0.5 sets the first two and zeroes the rest.
        f = strtof(q, &end);
        q = end;
      }
      dbgprintf("  %f, %f\n", maptextcol[0], maptextcol[1]);
      break;
    }
  }
  return 0;
}

}  // namespace

// Succeeds on the picture alone, so a map without a title still returns 1, and maptitle then keeps
// its earlier text.
int32_t parse_mapdescr(char *text, int32_t len) {
  mapdescr[0] = 0;
  mapimagename[0] = 0;
  int32_t result = 0;
  // The 4 is the number of rows in descrwords and has to grow with the table, or a new last word
  // is not looked for.
  scanmapwords(text, len, descrwords, 4, descrhandler, &result, nullptr);
  return result;
}

// ---- allowed-players pass ----

static int32_t allowedhandler(int32_t, const char *args, void *) {
  char line[RESTOFLINE];
  restofline(args, line);
  int32_t n = 0;
  scanints(line, &n, 1);
  // Nations not in use are ignored and do not raise the flag, so mapallowedflag stays 0 unless the
  // map names at least one usable nation.
  if (!nationrowinuse(n)) return 0;
  mapallowedflag = 1;
  mapallowed[n] = 1;
  dbgprintf("allowedplayed %d %s\n", n, nationdata[n].name);
  return 0;
}

void parse_mapallowed(char *text, int32_t len) {
  static const mapword words[] = {{"allowedplayer", 0}};
  // This pass empties the description as well; run the description pass after it if mapdescr is
  // needed.
  mapdescr[0] = 0;
  mapallowedflag = 0;
  for (uint8_t &m : mapallowed) m = 0;
  scanmapwords(text, len, words, 1, allowedhandler, nullptr, nullptr);
}

// ---- loader ----

int32_t readmapfile(const char *gname, const char *mapname, int32_t mode) {
  // Cleared first so that a reason left by an earlier map is not shown for this one.
  maperror[0] = 0;
  if (!isplainfilename(mapname)) return refuse("Map file name '%s' is no plain file name", mapname ? mapname : "");
  char path[3 * MAPTEXTLEN];
  path[0] = 0;
  if (gname && gname[0]) snprintf(path, sizeof path, "%s/%s/%s", savepath, gname, mapname);
  // A game's own copy wins over the user's map, and that over the data's map. The last path is not
  // tested for existence again, as a failed load below reports it.
  if (!path[0] || !fileexists(path)) snprintf(path, sizeof path, "%s/%s", localmappath, mapname);
  if (!fileexists(path)) snprintf(path, sizeof path, "%s/%s", mappath, mapname);
  char *text = (char *)tryloadmalloc(path);
  if (!text) return refuse("Can't read map file %s", mapname);
  // Taken right after the load because loadsize is shared. preparemodtext answers by how much the
  // text shrank: a length of 1000 and an answer of 40 leave 960 characters for the pass.
  int32_t len = loadsize;
  len -= preparemodtext(text, len);
  int32_t r;
  switch (mode) {
    case 0: r = parse_mapfile(text, len, 0); break;
    case 2: r = parse_mapfile(text, len, 1); break;
    case 3: r = parse_mapterrain(text, len); break;
    // This pass has no result of its own, so 0 here means it ran. From the main and terrain
    // passes, 0 means that #orv2title was not found.
    case 4: parse_mapallowed(text, len); r = 0; break;
    default: r = parse_mapdescr(text, len); break;
  }
  myfree(text);
  return r;
}

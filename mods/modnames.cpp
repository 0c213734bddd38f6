/*
 * Fills the game's name lists, general constants and mercenary table from a mod file, one pass for
 * each. A pass gives modpass a handler, which is called at every '#' and returns how many
 * characters it used, or 0 for a command that is not its own. Names and bands come in blocks: an
 * opening command stores the list or band index in a file-level variable, the following commands
 * act on it, and #end sets it back to -1. Both tables end at a marker and have no count, so adding
 * an entry also means moving the marker.
 */
#include <cstring>

#include "foundation/strings.h"
#include "gamedata/general.h"
#include "gamedata/mercs.h"
#include "gamedata/monsters.h"
#include "gamedata/names.h"
#include "mods/modexec.h"
#include "mods/modparse.h"
#include "mods/modpasses.h"
#include "worldmap/mapread.h"

enum { FIRSTNAMETYPE = 100, LASTNAMETYPE = 299 };

// A null entry ends the list just like the word "end". NAMELISTLEN means that neither was found,
// which addname treats as full.
static int32_t modnamelistend(int32_t list) {
  for (int32_t i = 0; i < NAMELISTLEN; i++) {
    const char *e = namelist[list][i];
    if (!e || strcmp(e, "end") == 0) return i;
  }
  return NAMELISTLEN;
}

void addname(int32_t list, const char *name) {
  if (list < 0 || list >= NAMELISTS) return;
  const int32_t e = modnamelistend(list);
  // Two slots are needed, one for the name and one for the moved "end", so an end in the last slot
  // already means full.
  if (e >= NAMELISTLEN - 1) {
    dbgprintf("Namelist %d is full\n", list);
    return;
  }
  char cut[NAMELEN];
  mystrcpy(cut, name, NAMELEN);
  namelist[list][e] = modstrdup(cut);
  namelist[list][e + 1] = "end";
}

void clearnamelist(int32_t list) {
  if (list >= 0 && list < NAMELISTS) namelist[list][0] = "end";
}

// Zeroing the row also wipes an end level, so a caller that clears the end row must write a new
// one behind it, as modmercopen does.
void clearmerc(int32_t band) {
  if (band < 0 || band >= MERCROWS) return;
  mercrow &m = mercdata[band];
  memset(&m, 0, sizeof m);
  mystrcpy(m.name, "Fantastic Five", NAMELEN);
  mystrcpy(m.bossname, "Big Boss", NAMELEN);
  m.eramask = 7;
  m.minpay = 100;
}

int32_t mercend() {
  for (int32_t b = 0; b < MERCROWS; b++)
    if (mercdata[b].level == MERC_ENDLEVEL) return b;
  return MERCROWS;
}

namespace {

int32_t modopenlist = -1;

int32_t modnamecommand(modcursor &c) {
  if (modopenlist < 0) {
    if (!modis(c, "selectnametype")) return 0;
    // Type numbers start at 100 and list indexes at 0, so 150 opens list 50. A missing number
    // reads as 0 and is refused; no list is open then, and the #addname lines that follow are
    // passed over.
    const int32_t n = modnumber(modafter(c, "selectnametype"));
    if (n < FIRSTNAMETYPE || n > LASTNAMETYPE) {
      modrefuse(c, "Bad #selectnametype command");
    } else {
      touchtable(MT_NAMES, nullptr);
      modopenlist = n - FIRSTNAMETYPE;
    }
    return 14;
  }
  if (modis(c, "end")) {
    modopenlist = -1;
    return 3;
  }
  if (modis(c, "addname")) {
    char name[NAMELEN] = {};
    const int32_t n = modquoted(modafter(c, "addname"), name, NAMELEN);
    dbgprintf2("  #addname %d %s\n", modopenlist, name);
    if (!name[0])
      modrefuse(c, "#addname (name), empty name");
    else
      addname(modopenlist, name);
    return 7 + n;
  }
  if (modis(c, "clear")) {
    clearnamelist(modopenlist);
    return 5;
  }
  return 0;
}

int32_t modgeneralcommand(modcursor &c) {
  for (const generalconst &g : generalconsts)
    if (modis(c, g.keyword)) {
      *g.value = modclamp(modnumber(modafter(c, g.keyword)), g.lo, g.hi);
      return (int32_t)strlen(g.keyword);
    }
  return 0;
}

int32_t modopenband = -1, modbanditems = 0;

void modmercopen(modcursor &c) {
  const int32_t n = mercend();
  // A band takes the old end row and the row after it becomes the new end, so both must exist.
  if (n < 0 || n + 1 >= MERCROWS) {
    modrefuse(c, "too many #newmerc");
    return;
  }
  touchtable(MT_MERCS, nullptr);
  clearmerc(n);
  mercrow &end = mercdata[n + 1];
  mystrcpy(end.name, "end", NAMELEN);
  end.level = MERC_ENDLEVEL;
  modopenband = n;
  modbanditems = 0;
}

struct modmercnum {
  const char *kw;
  int32_t lo, hi;
};
// The order must match the case numbers in modmercstore. The trailing space keeps a keyword from
// matching a longer word, and the 0 to 2 range of level keeps a band from turning into an end
// mark.
const modmercnum modmercnums[] = {{"nrunits ", 0, 100}, {"level ", 0, 2},       {"minmen ", 0, 100},
                            {"minpay ", 1, 10000}, {"xp ", 0, 10000},     {"randequip ", 0, 3},
                            {"recrate ", 0, 10000}};

void modmercstore(mercrow &m, int32_t i, int32_t v) {
  switch (i) {
    case 0: m.nrunits = v; break;
    case 1: m.level = (int8_t)v; break;
    case 2: m.minmen = v; break;
    case 3: m.minpay = v; break;
    case 4: m.xp = v; break;
    case 5: m.randequip = v; break;
    default: m.recrate = (int16_t)v; break;
  }
}

// "com " and "unit ": a monster type by its quoted name only.
// 0 when refused.
int32_t modmercmonster(modcursor &c, const char *kw, int32_t *field, const char *bad, int32_t *used) {
  char name[QUOTED500] = {};
  const int32_t n = modquoted(modafter(c, kw), name, sizeof name);
  const int32_t m = name[0] ? monnr(name) : -1;
  *used = (int32_t)strlen(kw) + n;
  if (m < 0) {
    modrefuse(c, bad, name);
    return 0;
  }
  *field = m;
  return 1;
}

int32_t modmercblock(modcursor &c) {
  mercrow &m = mercdata[modopenband];
  if (modis(c, "end")) {
    modopenband = -1;
    return 3;
  }
  if (modis(c, "name ")) return 5 + modquoted(modafter(c, "name "), m.name, NAMELEN);
  if (modis(c, "bossname ")) return 9 + modquoted(modafter(c, "bossname "), m.bossname, NAMELEN);
  int32_t used = 0;
  if (modis(c, "com ")) {
    modmercmonster(c, "com ", &m.com, "bad #com, no monster called '%s'", &used);
    return used;
  }
  if (modis(c, "unit ")) {
    // A unit without a count gets ten. An earlier #nrunits 25 stays, an earlier 0 becomes 10, and
    // a 0 given after #unit stays 0.
    if (modmercmonster(c, "unit ", &m.unit, "bad #unit, no monster called '%s'", &used) && m.nrunits == 0) m.nrunits = 10;
    return used;
  }
  for (int32_t i = 0; i < (int32_t)(sizeof modmercnums / sizeof modmercnums[0]); i++)
    if (modis(c, modmercnums[i].kw)) {
      modmercstore(m, i, modclamp(modnumber(modafter(c, modmercnums[i].kw)), modmercnums[i].lo, modmercnums[i].hi));
      return (int32_t)strlen(modmercnums[i].kw);
    }
  if (modis(c, "item ")) {
    char name[NAMELEN] = {};
    const int32_t n = modquoted(modafter(c, "item "), name, NAMELEN);
    if (modbanditems < MERCITEMS) memcpy(m.items[modbanditems++], name, NAMELEN);
    return 5 + n;
  }
  if (modis(c, "eramask ")) {
    m.eramask = (uint8_t)modclamp(modnumber(modafter(c, "eramask ")), 0, 7);
    return 8;
  }
  return 0;
}

int32_t modmerccommand(modcursor &c) {
  if (modopenband >= 0) return modmercblock(c);
  if (modis(c, "clearmercs")) {
    touchtable(MT_MERCS, nullptr);
    // Ending the table at row 0 hides the bands behind it, and the next #newmerc starts again from
    // there.
    mercdata[0].level = MERC_ENDLEVEL;
    return 10;
  }
  if (modis(c, "newmerc")) {
    modmercopen(c);
    return 7;
  }
  return 0;
}

}  // namespace

int32_t namepass(const char *file) {
  // Reset before and after, so a block left without #end does not run on into the next file.
  modopenlist = -1;
  const int32_t r = modpass(file, modnamecommand);
  modopenlist = -1;
  return r;
}

int32_t generalpass(const char *file) { return modpass(file, modgeneralcommand); }

int32_t mercpass(const char *file) {
  modopenband = -1;
  const int32_t r = modpass(file, modmerccommand);
  modopenband = -1;
  return r;
}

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

static int32_t namelistend(int32_t list) {
  for (int32_t i = 0; i < NAMELISTLEN; i++) {
    const char *e = namelist[list][i];
    if (!e || strcmp(e, "end") == 0) return i;
  }
  return NAMELISTLEN;
}

void addname(int32_t list, const char *name) {
  if (list < 0 || list >= NAMELISTS) return;
  const int32_t e = namelistend(list);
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

int32_t openlist = -1;

int32_t namecommand(modcursor &c) {
  if (openlist < 0) {
    if (!modis(c, "selectnametype")) return 0;
    const int32_t n = modnumber(modafter(c, "selectnametype"));
    if (n < FIRSTNAMETYPE || n > LASTNAMETYPE) {
      modrefuse(c, "Bad #selectnametype command");
    } else {
      touchtable(MT_NAMES, nullptr);
      openlist = n - FIRSTNAMETYPE;
    }
    return 14;
  }
  if (modis(c, "end")) {
    openlist = -1;
    return 3;
  }
  if (modis(c, "addname")) {
    char name[NAMELEN] = {};
    const int32_t n = modquoted(modafter(c, "addname"), name, NAMELEN);
    dbgprintf2("  #addname %d %s\n", openlist, name);
    if (!name[0])
      modrefuse(c, "#addname (name), empty name");
    else
      addname(openlist, name);
    return 7 + n;
  }
  if (modis(c, "clear")) {
    clearnamelist(openlist);
    return 5;
  }
  return 0;
}

int32_t generalcommand(modcursor &c) {
  for (const generalconst &g : generalconsts)
    if (modis(c, g.keyword)) {
      *g.value = modclamp(modnumber(modafter(c, g.keyword)), g.lo, g.hi);
      return (int32_t)strlen(g.keyword);
    }
  return 0;
}

int32_t openband = -1, banditems = 0;

void mercopen(modcursor &c) {
  const int32_t n = mercend();
  if (n < 0 || n + 1 >= MERCROWS) {
    modrefuse(c, "too many #newmerc");
    return;
  }
  touchtable(MT_MERCS, nullptr);
  clearmerc(n);
  mercrow &end = mercdata[n + 1];
  mystrcpy(end.name, "end", NAMELEN);
  end.level = MERC_ENDLEVEL;
  openband = n;
  banditems = 0;
}

struct mercnum {
  const char *kw;
  int32_t lo, hi;
};
const mercnum mercnums[] = {{"nrunits ", 0, 100}, {"level ", 0, 2},       {"minmen ", 0, 100},
                            {"minpay ", 1, 10000}, {"xp ", 0, 10000},     {"randequip ", 0, 3},
                            {"recrate ", 0, 10000}};

void mercstore(mercrow &m, int32_t i, int32_t v) {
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
int32_t mercmonster(modcursor &c, const char *kw, int32_t *field, const char *bad, int32_t *used) {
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

int32_t mercblock(modcursor &c) {
  mercrow &m = mercdata[openband];
  if (modis(c, "end")) {
    openband = -1;
    return 3;
  }
  if (modis(c, "name ")) return 5 + modquoted(modafter(c, "name "), m.name, NAMELEN);
  if (modis(c, "bossname ")) return 9 + modquoted(modafter(c, "bossname "), m.bossname, NAMELEN);
  int32_t used = 0;
  if (modis(c, "com ")) {
    mercmonster(c, "com ", &m.com, "bad #com, no monster called '%s'", &used);
    return used;
  }
  if (modis(c, "unit ")) {
    if (mercmonster(c, "unit ", &m.unit, "bad #unit, no monster called '%s'", &used) && m.nrunits == 0) m.nrunits = 10;
    return used;
  }
  for (int32_t i = 0; i < (int32_t)(sizeof mercnums / sizeof mercnums[0]); i++)
    if (modis(c, mercnums[i].kw)) {
      mercstore(m, i, modclamp(modnumber(modafter(c, mercnums[i].kw)), mercnums[i].lo, mercnums[i].hi));
      return (int32_t)strlen(mercnums[i].kw);
    }
  if (modis(c, "item ")) {
    char name[NAMELEN] = {};
    const int32_t n = modquoted(modafter(c, "item "), name, NAMELEN);
    if (banditems < MERCITEMS) memcpy(m.items[banditems++], name, NAMELEN);
    return 5 + n;
  }
  if (modis(c, "eramask ")) {
    m.eramask = (uint8_t)modclamp(modnumber(modafter(c, "eramask ")), 0, 7);
    return 8;
  }
  return 0;
}

int32_t merccommand(modcursor &c) {
  if (openband >= 0) return mercblock(c);
  if (modis(c, "clearmercs")) {
    touchtable(MT_MERCS, nullptr);
    mercdata[0].level = MERC_ENDLEVEL;
    return 10;
  }
  if (modis(c, "newmerc")) {
    mercopen(c);
    return 7;
  }
  return 0;
}

}  // namespace

int32_t namepass(const char *file) {
  openlist = -1;
  const int32_t r = modpass(file, namecommand);
  openlist = -1;
  return r;
}

int32_t generalpass(const char *file) { return modpass(file, generalcommand); }

int32_t mercpass(const char *file) {
  openband = -1;
  const int32_t r = modpass(file, merccommand);
  openband = -1;
  return r;
}

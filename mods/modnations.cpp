// The nation pass: blocks of #selectnation / #newnation that change one
// nation's names, look, texts, attributes, recruitment and pretenders, and
// the independents' flag outside the blocks.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "mods/modexec.h"
#include "mods/modkeywords.h"
#include "mods/modparse.h"
#include "mods/modpasses.h"
#include "mods/modtableops.h"
#include "worldmap/mapread.h"

enum { FLAGSHEET = 8, INDEPFLAGS = 6, FIRSTSELECTNATION = 5, NATMAXSITE = 9999 };

// The list is a run of sections, each closed by a marker, and a new entry goes last in its
// section. Leaving the foreign markers aside, take 5, NR_COMMANDERS, 9, NR_END: unit 7 of kind 0
// finds its marker at index 1, the tail moves up one place, and the list becomes 5, 7,
// NR_COMMANDERS, 9, NR_END with 1 returned.
int32_t addrec(int32_t nation, int32_t mon, int32_t kind) {
  if (nation < 0 || nation >= NATIONROWS) return -1;
  int32_t *list = nationdata[nation].recruit;
  // Has to come before the search: #clearrec leaves only NR_COMMANDERS and NR_END, while a
  // commander goes in front of NR_FOREIGNUNITS.
  if (mon >= 0) needforeignmarkers(nation);
  const int32_t marker = kind == 0 ? NR_COMMANDERS : kind == NR_COMMANDERS ? NR_FOREIGNUNITS
                         : kind == NR_FOREIGNUNITS ? NR_FOREIGNCOMS : NR_END;
  int32_t at = -1, end = -1;
  for (int32_t i = 0; i < NATIONRECRUIT; i++) {
    if (at < 0 && list[i] == marker) at = i;
    if (list[i] == NR_END) {
      end = i;
      break;
    }
  }
  // A full list would push out the word before its end, maybe a marker.
  if (at < 0 || end < 0 || end >= NATIONRECRUIT - 1) return -1;
  for (int32_t i = end + 1; i > at; i--) list[i] = list[i - 1];
  list[at] = mon;
  return at;
}

namespace {

int32_t modnat = -1;  // the open block's nation, -1 none

void modnattouch() { touchtable(MT_NATIONS, movenationend); }

// A monster by quoted name or number; -2 for an empty line, -1 for an
// unknown name (logged).
int32_t modnatmon(const char *p, bool lognotfound) {
  char rest[RESTOFLINE];
  if (restofline(p, rest) == 0) return -2;
  if (strchr(rest, '"')) {
    char name[QUOTED500] = {};
    modquoted(p, name, sizeof name);
    const int32_t m = monnr(name);
    if (m < 0 && lognotfound) dbgprintf("Nonexisting unit type: %s\n", name);
    return m;
  }
  return modnumber(p);
}

// Packs the list in place: kept pairs slide down over the removed ones, id and value together, and
// the rest is zeroed because an id of 0 ends the list. Taking 52 out of 52, 90, 52 leaves 90, 0,
// 0.
void modnatremove(nationrow &n, int32_t code) {
  int32_t w = 0;
  for (int32_t i = 0; i < NATIONATTRS && n.featid[i] > 0; i++)
    if (n.featid[i] != code) n.featid[w] = n.featid[i], n.featval[w++] = n.featval[i];
  for (int32_t i = w; i < NATIONATTRS; i++) n.featid[i] = 0, n.featval[i] = 0;
}

struct modnatlist {
  const char *kw;
  int32_t kind;  // 1 addgod, -1 delgod, else the addrec kind
  const char *bad;
};
const modnatlist modnatlists[] = {
    {"addgod", 1, "Bad #addgod command"},
    {"delgod", -1, "Bad #delgod command"},
    {"addrecunit", 0, "Bad #addrecunit command"},
    {"addreccom", NR_COMMANDERS, "Bad #addreccom command"},
    {"addforeignunit", NR_FOREIGNUNITS, "Bad #addforeignunit command"},
    {"addforeigncom", NR_FOREIGNCOMS, "Bad #addforeigncom command"},
};

struct modnatmonattr {
  const char *kw;
  int32_t code;
  const char *log;
  const char *bad;
};
// In test order; the longer of two keywords that share a start comes first.
const modnatmonattr modnatmonattrs[] = {
    {"uwcom1", 186, "Uwcom1 %d\n", "Bad #uwcom1 command"},
    {"uwcom2", 187, "Uwcom2 %d\n", "Bad #uwcom2 command"},
    {"uwcom3", 188, "Uwcom3 %d\n", "Bad #uwcom3 command"},
    {"uwcom4", 211, "Uwcom4 %d\n", "Bad #uwcom4 command"},
    {"uwcom5", 212, "Uwcom5 %d\n", "Bad #uwcom5 command"},
    {"uwunit1", 189, "Uwunit1 %d\n", "Bad #uwunit1 command"},
    {"uwunit2", 190, "Uwunit2 %d\n", "Bad #uwunit2 command"},
    {"uwunit3", 191, "Uwunit3 %d\n", "Bad #uwunit3 command"},
    {"uwunit4", 213, "Uwunit4 %d\n", "Bad #uwunit4 command"},
    {"uwunit5", 214, "Uwunit5 %d\n", "Bad #uwunit5 command"},
    {"defcom1", 74, "Defcom1 %d\n", "Bad #defcom1 command"},
    {"defcom2", 75, nullptr, "Bad #defcom2 command"},
    {"defunit1b", 77, nullptr, "Bad #defunit1b command"},
    {"defunit1", 76, nullptr, "Bad #defunit1 command"},
    {"defunit2b", 79, nullptr, "Bad #defunit2b command"},
    {"defunit2", 78, nullptr, "Bad #defunit2 command"},
};
// Tried after the hero keywords.
const modnatmonattr modnatstartattrs[] = {
    {"startcom", 90, "startcom %d\n", "Bad #startcom command"},
    {"startscout", 95, "startscout %d\n", "Bad #startscout command"},
    {"startunittype1", 91, "startunittype1 %d\n", "Bad #startunittype1 command"},
    {"startunittype2", 93, "startunittype2 %d\n", "Bad #startunittype command"},
};

struct modnatnum {
  const char *kw;
  int32_t code;
  int32_t kind;  // 0 multiplier, 1 start count, 2 hero
};
const modnatnum modnatmults[] = {
    {"defmult1b", 81, 0}, {"defmult1", 80, 0}, {"defmult2b", 83, 0}, {"defmult2", 82, 0},
    {"hero1", 139, 2},    {"hero2", 140, 2},   {"hero3", 141, 2},    {"hero4", 142, 2},
    {"hero5", 143, 2},    {"hero6", 144, 2},   {"multihero1", 145, 2}, {"multihero2", 146, 2},
};
const modnatnum modnatcounts[] = {{"startunitnbrs1", 92, 1}, {"startunitnbrs2", 94, 1}};

int32_t modnatlen(const char *kw) { return (int32_t)strlen(kw); }

// Values that do not fit are dropped without a message. A multiplier of 250 is stored as 100,
// while 20 or a negative one changes nothing; a count of 700 is stored as 500, and one below 1 is
// ignored. For a hero, -1 removes the attribute and any other value must be a valid monster
// number.
void modnatnumber(nationrow &n, const modnatnum &k, int32_t v) {
  if (k.kind == 0) {
    if (v >= 0 && v != 20) setnationfx(modnat, k.code, v > 100 ? 100 : v, 1);
  } else if (k.kind == 1) {
    if (v >= 1) setnationfx(modnat, k.code, v > 500 ? 500 : v, 1);
  } else if (v == -1) {
    modnatremove(n, k.code);
  } else if (v >= 0 && v <= MONROWS - 1) {
    setnationfx(modnat, k.code, v, 1);
  }
}

// "#descr", "#summary", "#brief": the text under a key of the nation's era
// and name as they stand.
int32_t modnattext(modcursor &c, const char *kw, const char *keyform, int32_t size, const char *bad) {
  // The buffer is static and keeps the text of the call before, so it is emptied first; a line
  // without quoted text is then seen as empty and refused.
  static char text[RESTOFLINE];
  text[0] = 0;
  modquoted(modafter(c, kw), text, size);
  if (!text[0]) {
    modrefuse(c, "%s", bad);
  } else {
    const nationrow &n = nationdata[modnat];
    char key[NAMELEN + 40];
    // The key is fixed at this moment: with era 2 and the name Abc, #descr writes under ":era2
    // Abc". A #name or #era later in the block does not move the text, so both have to come before
    // it.
    snprintf(key, sizeof key, keyform, n.era, n.name);
    itemdescr(key, text);
  }
  return modnatlen(kw);
}

void modnatcolor(modcursor &c, const char *kw, float *color) {
  char rest[RESTOFLINE];
  restofline(modafter(c, kw), rest);
  // Missing components keep their value.
  float v[3] = {color[0], color[1], color[2]};
  sscanf(rest, "%f %f %f", &v[0], &v[1], &v[2]);
  // The first test catches NaN, which is unequal to itself and would slip through the range tests.
  // With 0.1 0.2 0.3 stored, a line of "0.5 2" gives 0.5 1.0 0.3.
  for (int32_t i = 0; i < 3; i++) color[i] = v[i] != v[i] ? 0.0f : v[i] < 0.0f ? 0.0f : v[i] > 1.0f ? 1.0f : v[i];
}

// Keywords are tried from top to bottom and the first that fits wins, so moving a test can change
// which command is recognized. What none of them takes goes to modfxsection at the end.
int32_t modnatblock(modcursor &c) {
  nationrow &n = nationdata[modnat];
  int32_t v;
  if (modis(c, "end")) {
    modnat = -1;
    return 3;
  }
  // Must be tested before "name", which is also its beginning; the other way round this command
  // would be read as a #name.
  if (modis(c, "nametype")) {
    modrefuse(c, "#nametype cannot be used for nations");
    return 8;
  }
  if (modis(c, "name")) {
    char name[NAMELEN] = {};
    const int32_t r = modquoted(modafter(c, "name"), name, NAMELEN);
    dbgprintf2("  #name for nation %d\n", modnat);
    if (!name[0]) {
      modrefuse(c, "#name, empty name");
    } else {
      memcpy(n.name, name, NAMELEN);
      // A free row comes into use with its first non-empty #name. An era that is still 0 then
      // becomes 2, so an earlier #era 1 is kept, while an #era 0 has to follow the #name to last.
      if (n.state == NS_FREE) {
        n.state = 0;
        if (n.era == 0) n.era = 2;
      }
    }
    return 4 + r;
  }
  if (modis(c, "epithet")) {
    char epithet[NAMELEN] = {};
    const int32_t r = modquoted(modafter(c, "epithet"), epithet, NAMELEN);
    memcpy(n.epithet, epithet, NAMELEN);
    dbgprintf2("  #epithet for nation %d\n", modnat);
    return 7 + r;
  }
  if (modis(c, "flag")) {
    char file[QUOTED500] = {};
    const int32_t r = modquoted(modafter(c, "flag"), file, sizeof file);
    dbgprintf2("  #flag %s\n", file);
    // A nation's flag sits one past its number: nation 5, the lowest that can be selected, uses
    // sprite 6, which leaves 0 to 5 to #indepflag.
    modpicture(c, file, FLAGSHEET, modnat + 1, "#flag, no filename", "Too many sprites in mod (#flag)");
    return 4 + r;
  }
  if (modis(c, "secondarycolor")) {
    modnatcolor(c, "secondarycolor", n.secondarycolor);
    return 14;
  }
  if (modis(c, "color")) {
    modnatcolor(c, "color", n.color);
    return 5;
  }
  if (modis(c, "era")) {
    if (modvalue(modafter(c, "era"), &v) && v >= 0 && v <= 3) n.era = (int16_t)v;
    return 3;
  }
  if (modis(c, "descr")) return modnattext(c, "descr", ":era%d %s", RESTOFLINE, "bad #descr for nation");
  if (modis(c, "summary")) return modnattext(c, "summary", ":summary%d %s", 500, "bad #summary for nation");
  if (modis(c, "brief")) return modnattext(c, "brief", ":brief%d %s", 500, "bad #brief for nation");
  if (modis(c, "clearnation")) {
    // A zero in the first place ends each of these lists. The recruitment list is not touched;
    // that takes #clearrec.
    n.featid[0] = 0;
    n.pretenders[0] = 0;
    return 11;
  }
  if (modis(c, "clearrec")) {
    // Even an empty list needs NR_COMMANDERS, since addrec looks for it to place units.
    n.recruit[0] = NR_COMMANDERS;
    n.recruit[1] = NR_END;
    return 8;
  }
  if (modis(c, "cleargods")) {
    n.pretenders[0] = 0;
    return 9;
  }
  for (const modnatlist &l : modnatlists) {
    if (!modis(c, l.kw)) continue;
    // For #delgod an unknown name is not logged here, but it is still refused below with the
    // command's own message.
    const int32_t m = modnatmon(modafter(c, l.kw), l.kind != -1);
    if (m < 0 || m >= MONROWS) {
      modrefuse(c, "%s", l.bad);
    } else if (l.kind == 1 || l.kind == -1) {
      // The sign of kind carries the action: monster 40 is passed as 40 to add it and as -40 to
      // delete it.
      addgod(modnat, l.kind * m);
    } else if (addrec(modnat, m, l.kind) < 0) {
      modrefuse(c, "%s: the recruitment list of nation %d is full", l.bad, modnat);
    }
    return modnatlen(l.kw);
  }
  if (modis(c, "idealcold")) {
    if (modvalue(modafter(c, "idealcold"), &v) && v >= -3 && v <= 3) setnationfx(modnat, 73, v, 1);
    return 9;
  }
  for (const modnatmonattr &a : modnatmonattrs) {
    if (!modis(c, a.kw)) continue;
    const int32_t m = modnatmon(modafter(c, a.kw), true);
    if (m < 0 || m >= MONROWS) {
      modrefuse(c, "%s", a.bad);
    } else {
      if (a.log) dbgprintf2(a.log, m);
      setnationfx(modnat, a.code, m, 1);
    }
    return modnatlen(a.kw);
  }
  for (const modnatnum &k : modnatmults) {
    if (!modis(c, k.kw)) continue;
    // An empty line has to be told from a 0 here, or a bare #hero1 would be stored as monster 0.
    if (modvalue(modafter(c, k.kw), &v)) modnatnumber(n, k, v);
    return modnatlen(k.kw);
  }
  for (const modnatmonattr &a : modnatstartattrs) {
    if (!modis(c, a.kw)) continue;
    const int32_t m = modnatmon(modafter(c, a.kw), true);
    if (m < 0 || m >= MONROWS) {
      modrefuse(c, "%s", a.bad);
    } else {
      // A #startcom takes away the unit types and counts already stored, including those given
      // earlier in the same block, so they have to be written after it.
      dbgprintf2(a.log, m);
      // The start army is given after its commander.
      if (a.code == 90)
        for (int32_t code : {91, 93, 92, 94}) modnatremove(n, code);
      setnationfx(modnat, a.code, m, 1);
    }
    return modnatlen(a.kw);
  }
  for (const modnatnum &k : modnatcounts) {
    if (!modis(c, k.kw)) continue;
    if (modvalue(modafter(c, k.kw), &v)) modnatnumber(n, k, v);
    return modnatlen(k.kw);
  }
  if (modis(c, "clearsites")) {
    // Drops every entry of code 52, the one #startsite writes, whichever site it holds.
    modnatremove(n, 52);
    return 10;
  }
  if (modis(c, "startsite")) {
    const char *p = modafter(c, "startsite");
    if (!modhasquote(p)) {
      modrefuse(c, "bad #startsite");
      return 9;
    }
    char name[QUOTED500] = {};
    modquoted(p, name, sizeof name);
    const int32_t s = sitename2nr(name);
    dbgprintf2("startsite %d (%s)\n", s, name);
    if (s < 0 || s > NATMAXSITE) modrefuse(c, "Bad #startsite command");
    else setnationfx(modnat, 52, s, 0);
    return 9;
  }
  // modfxsection takes no nation parameter, so its target is passed through modcurrent. The nation
  // is set for this one call and cleared right after it, so that it does not stay behind as a
  // target.
  modcurrent.nation = modnat;
  modcurrent.site = -1;
  const int32_t used = modfxsection(c, FXS_NATIONS);
  modcurrent.nation = -1;
  return used;
}

int32_t modnatcommand(modcursor &c) {
  if (modnat >= 0) return modnatblock(c);
  if (modis(c, "selectnation")) {
    modnattouch();
    const char *p = modafter(c, "selectnation");
    // A quoted name becomes -1 and is refused, as nations are selected by number only. After a
    // refusal no block is open, and the block commands that follow are passed over until the next
    // #selectnation or #newnation succeeds.
    const int32_t v = modhasquote(p) ? -1 : modnumber(p);
    char rest[RESTOFLINE];
    if (restofline(p, rest) == 0 || v < FIRSTSELECTNATION || v >= NATIONROWS) {
      modrefuse(c, "Bad #selectnation command");
    } else {
      modnat = modnation = v;
    }
    return 12;
  }
  if (modis(c, "newnation")) {
    modnattouch();
    const int32_t v = freenationslot();
    dbgprintf("newnation = %d\n", v);
    modnat = modnation = v;
    return 9;
  }
  if (modis(c, "indepflag")) {
    char file[QUOTED500] = {};
    const int32_t r = modquoted(modafter(c, "indepflag"), file, sizeof file);
    dbgprintf2("  #indepflag %s\n", file);
    // The same picture goes to sprites 0 to 5. The loop ends at the first refusal, so one bad file
    // name gives one message and not six.
    for (int32_t f = 0; f < INDEPFLAGS; f++)
      if (!modpicture(c, file, FLAGSHEET, f, "#indepflag, no filename", "Too many sprites in mod (#flag)")) break;
    return 9 + r;
  }
  return 0;
}

}  // namespace

int32_t loadnations(const char *file) {
  // Cleared before and after, so a block without #end does not carry its nation into the next
  // file.
  modnat = -1;
  const int32_t r = modpass(file, modnatcommand);
  modnat = -1;
  modcurrent.nation = -1;
  return r;
}

/*
 * Runs the site blocks and the poptype blocks of a mod file over the site and recruitment tables.
 * Each pass gives modpass a command function that looks at the word under the cursor and returns
 * how many characters it used, or 0 when the word is not its own. A select or new word opens a
 * block by storing the row number in a file-level variable, and the words after it change that row
 * until #end sets the variable back to -1. The tables are touched before a block opens, so block
 * words can write to them directly.
 */
#include <cstring>

#include "foundation/strings.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/population.h"
#include "gamedata/sites.h"
#include "mods/modexec.h"
#include "mods/modkeywords.h"
#include "mods/modparse.h"
#include "mods/modpasses.h"
#include "worldmap/mapread.h"

enum { FIRSTFREESITE = 1500, FIRSTNEWSITE = 750, SITELOCMASK = 0x3ff };

// Empties a row but leaves rarity at -1 and loc at 1023, which is all ten bits of SITELOCMASK. A
// cleared site therefore passes modsiteplaceable even after a later #rarity 0. A number outside
// the table is ignored.
void clearsite(int32_t site) {
  if (site < 0 || site >= SITEROWS) return;
  siterow &s = sitedata[site];
  memset(&s, 0, sizeof s);
  s.rarity = -1;
  s.loc = 1023;
}

void prepsites() {
  int32_t end = 0;
  while (end < SITEROWS && sitedata[end].path != SITE_ENDPATH) end++;
  // The old end row is cleared along with everything behind it, so its end mark is gone and scans
  // run on to the last row, which becomes the new end. The rows between are free for new sites.
  for (int32_t s = end; s < SITEROWS; s++) clearsite(s);
  siterow &last = sitedata[SITEROWS - 1];
  mystrcpy(last.name, "end", NAMELEN);
  last.path = last.level = last.rarity = SITE_ENDPATH;
}

// An empty name means a free row. The last row is named "end" by prepsites, so it is not handed
// out.
int32_t freesiteslot() {
  for (int32_t s = FIRSTFREESITE; s < SITEROWS; s++)
    if (!sitedata[s].name[0]) return s;
  return -1;
}

// Inserts the monster just before the first marker and returns its index, or -1 when nothing was
// added. With list 5, -2, 7, -1, marker -2 and monster 9, at is 1 and end is 3; the tail moves up
// one place and the list becomes 5, 9, -2, 7, -1.
int32_t addpoprec(int32_t poptype, int32_t mon, int32_t marker) {
  if (poptype < 0 || poptype >= POPTYPES) return -1;
  int32_t *list = poptypedata[poptype].mon;
  int32_t at = -1, end = -1;
  for (int32_t i = 0; i < POPLIST; i++) {
    // Tested before the end check below, so marker -1 finds the end mark itself and the monster is
    // appended.
    if (at < 0 && list[i] == marker) at = i;
    if (list[i] == -1) {
      end = i;
      break;
    }
  }
  // A full list would push its end marker out.
  if (at < 0 || end < 0 || end >= POPLIST - 1) return -1;
  for (int32_t i = end + 1; i > at; i--) list[i] = list[i - 1];
  list[at] = mon;
  return at;
}

namespace {

int32_t modopensite = -1;

// A site that may be placed at random needs somewhere to stand.
bool modsiteplaceable(const siterow &s) { return !(s.rarity >= 0 && s.rarity <= 3 && (s.loc & SITELOCMASK) == 0); }

int32_t modsiteselect(modcursor &c) {
  const char *p = modafter(c, "selectsite");
  int32_t n;
  if (modhasquote(p)) {
    char name[QUOTED500] = {};
    modquoted(p, name, sizeof name);
    n = sitename2nr(name);
    if (n < 0) {
      dbgprintf("*** Warning: Nonexisting site type: %s\n", name);
      modrefuse(c, "Bad #selectsite command");
      return 10;
    }
  } else {
    n = modnumber(p);
  }
  if (n < 0 || n >= SITEROWS) {
    modrefuse(c, "Bad #selectsite command");
    return 10;
  }
  // Reached only with a valid number, so a refused command leaves the table untouched.
  touchtable(MT_SITES, prepsites);
  siterow &s = sitedata[n];
  bool ended = false;
  // Ids behind the first 0 are wiped, so 5, 0, 7 becomes 5, 0, 0. Otherwise the 7 would come back
  // into the list once the gap was filled.
  for (int32_t i = 0; i < SITEFEATS; i++) {
    if (s.featid[i] == 0) ended = true;
    if (ended) s.featid[i] = 0;
  }
  modopensite = n;
  return 10;
}

int32_t modsitenew(modcursor &c) {
  const char *p = modafter(c, "newsite");
  int32_t n = -1;
  const bool given = modvalue(p, &n);
  if (given && (n >= SITEROWS || n < 0)) {
    modrefuse(c, "bad #newsite command");
    return 7;
  }
  // Asked before touchtable, so the answer describes the table as it stood before this command.
  const bool touched = tablekept(MT_SITES);
  touchtable(MT_SITES, prepsites);
  if (!given) {
    n = freesiteslot();
    if (n < 0) return 7;
  } else if (n >= FIRSTNEWSITE && touched) {
    clearsite(n);
  }
  modopensite = n;
  return 7;
}

bool modsitenum(modcursor &c, const char *kw, const char *bad, int32_t *v) {
  if (modvalue(modafter(c, kw), v)) return true;
  modrefuse(c, "%s", bad);
  return false;
}

int32_t modsiteblockcommand(modcursor &c) {
  siterow &s = sitedata[modopensite];
  int32_t v;
  if (modis(c, "end")) {
    modopensite = -1;
    return 3;
  }
  if (modis(c, "name")) {
    char name[NAMELEN] = {};
    const int32_t n = modquoted(modafter(c, "name"), name, NAMELEN);
    if (!name[0]) {
      modrefuse(c, "#name, empty name");
    } else {
      char before[NAMELEN];
      memcpy(before, s.name, NAMELEN);
      memcpy(s.name, name, NAMELEN);
      // The lookups run after the new name is in the row, so they tell whether another site or an
      // item still carries the old one. If none does and an event needs that name, the rename is
      // taken back.
      if (before[0] && sitename2nr(before) < 0 && mitemnr(before) <= 0 && modeventnamed(before)) {
        memcpy(s.name, before, NAMELEN);
        modrefuse(c, "site %d: an event names '%s'", modopensite, before);
      } else {
        dbgprintf("  #name site %d\n", modopensite);
      }
    }
    return 4 + n;
  }
  if (modis(c, "clear")) {
    // Only the effect list is emptied; path, level, rarity and loc keep their values.
    s.featid[0] = 0;
    return 5;
  }
  if (modis(c, "path")) {
    if (modsitenum(c, "path", "bad path for site", &v)) s.path = (int16_t)modclamp(v, 0, 8);
    return 4;
  }
  if (modis(c, "level")) {
    if (modsitenum(c, "level", "bad level for site", &v)) s.level = (int16_t)modclamp(v, 0, 9);
    return 5;
  }
  if (modis(c, "rarity")) {
    if (modsitenum(c, "rarity", "bad rarity for site", &v)) s.rarity = (int16_t)modclamp(v, -1, 13);
    return 6;
  }
  if (modis(c, "loc")) {
    if (modsitenum(c, "loc", "bad loc for site", &v)) s.loc = v;
    return 3;
  }
  if (modis(c, "gems")) {
    int32_t pn[2] = {0, 0};
    if (modnumbers(modafter(c, "gems"), pn, 2) < 1) {
      modrefuse(c, "bad gems for site");
    } else {
      // Gem types 0..7 become effect ids 1..8, because id 0 ends the list. "gems 3 5" stores id 4
      // with value 5, and a missing amount counts as 0.
      setsitefx(modopensite, modclamp(pn[0], 0, 7) + 1, modclamp(pn[1], 0, 99), 1);
    }
    return 4;
  }
  modcurrent.site = modopensite;
  modcurrent.nation = -1;
  const int32_t used = modfxsection(c, FXS_SITES);
  modcurrent.site = -1;
  return used;
}

// A command that would leave the site as the consistency check refuses it
// (a random site with nowhere to stand, an end row made a site) is undone.
int32_t modsiteblock(modcursor &c) {
  // Kept in a local because #end sets modopensite to -1 inside the call.
  const int32_t site = modopensite;
  const siterow before = sitedata[site];
  const int32_t used = modsiteblockcommand(c);
  const siterow &s = sitedata[site];
  if (s.path != SITE_ENDPATH && (!modsiteplaceable(s) || s.rarity < -1 || s.rarity > 13)) {
    // Read before the restore, since s refers to the row that is about to be overwritten.
    const int32_t rarity = s.rarity, loc = s.loc;
    sitedata[site] = before;
    modrefuse(c, "site %d would have rarity %d with loc %d", site, rarity, loc);
  }
  return used;
}

int32_t modsitecommand(modcursor &c) {
  if (modopensite >= 0) return modsiteblock(c);
  if (modis(c, "selectsite")) return modsiteselect(c);
  if (modis(c, "newsite")) return modsitenew(c);
  return 0;
}

int32_t modopenpop = -1;

int32_t modpoprec(modcursor &c, const char *kw, int32_t marker) {
  const char *p = modafter(c, kw);
  int32_t m;
  if (modhasquote(p)) {
    char name[QUOTED500] = {};
    modquoted(p, name, sizeof name);
    m = monnr(name);
    if (m < 0) {
      modrefuse(c, "%s: no monster called '%s'", kw, name);
      return (int32_t)strlen(kw);
    }
  } else {
    m = modnumber(p);
  }
  if (m < 0 || m >= MONROWS) {
    modrefuse(c, "%s: monster %d is outside 0..%d", kw, m, MONROWS - 1);
    return (int32_t)strlen(kw);
  }
  if (addpoprec(modopenpop, m, marker) < 0) modrefuse(c, "%s: the recruitment list of poptype %d is full", kw, modopenpop);
  return (int32_t)strlen(kw);
}

int32_t modpopcommand(modcursor &c) {
  if (modopenpop < 0) {
    if (!modis(c, "selectpoptype")) return 0;
    const int32_t n = modnumber(modafter(c, "selectpoptype"));
    if (n < 0 || n >= POPTYPES) {
      modrefuse(c, "Bad #selectpoptype command");
    } else {
      touchtable(MT_POPTYPES, nullptr);
      touchtable(MT_POPDEFS, nullptr);
      modopenpop = n;
    }
    return 13;
  }
  if (modis(c, "end")) {
    modopenpop = -1;
    return 3;
  }
  if (modis(c, "clearrec")) {
    int32_t *list = poptypedata[modopenpop].mon;
    // An empty list still needs both marks: units go in before -2 and commanders between -2 and
    // -1. Adding unit 20 and then commander 30 gives 20, -2, 30, -1.
    list[0] = -2;
    list[1] = -1;
    return 8;
  }
  if (modis(c, "cleardef")) {
    popdefdata[modopenpop].featid[0] = 0;
    return 8;
  }
  if (modis(c, "addrecunit")) return modpoprec(c, "addrecunit", -2);
  if (modis(c, "addreccom")) return modpoprec(c, "addreccom", -1);
  return 0;
}

}  // namespace

int32_t sitepass(const char *file) {
  // Reset before and after the pass, so a block without #end does not stay open into the next
  // file.
  modopensite = -1;
  const int32_t r = modpass(file, modsitecommand);
  modopensite = -1;
  modcurrent.site = -1;
  return r;
}

int32_t poptypepass(const char *file) {
  modopenpop = -1;
  const int32_t r = modpass(file, modpopcommand);
  modopenpop = -1;
  return r;
}

/*
 * Runs the shared rules of the spell table and the kingdoms' spellbooks, and draws random spells,
 * beings and animals. Lookups by name, path or school stop at a cached end row, which
 * spellschanged must drop after an edit. A book is an array of row numbers closed by an entry that
 * is negative as a signed 16-bit value; readers walk to that mark. makespellbook and cispellbook
 * start from defspellbook, which empties the book, and append through addtospellbook, which
 * ignores duplicates.
 */
#include "magic/spells.h"
#include <cstring>
#include <initializer_list>
#include "ai/strength.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "gamedata/indepspells.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "gamedata/summonpicks.h"

enum {
  LASTROW = SPELLROWS - 1,  // every scan stops here at the latest
  BOOKEND = 0xffff,
  MAXBOOKSPELLS = SPELLBOOKLEN - 1,
  GRSMAX = 500,
  ANIMALMAX = 500,
  PATH_HOLY = 8,
};

// Attributes that keep a type from being a random animal.
enum { FX_GROWHP = 335, FX_UNIQUE = 275, FX_SHAPECHANGE = 193, FX_FIRSTSHAPE = 195, FX_242 = 242 };
enum { SA_NONHOLY = 53 };

// strcaseeq answers 0 for texts that agree.
static bool samename(const char *a, const char *b) { return strcaseeq(a, b) == 0; }

static bool endmark(const spellrow &r) {
  return r.researchlevel == RL_END || r.effect == -1 || samename(r.name, "end");
}

// Stops at LASTROW even when no row carries an end mark, so the result is a valid index in any
// case.
static int32_t walkspellend() {
  int32_t s = 0;
  while (s < LASTROW && !endmark(spelldata[s])) s++;
  return s;
}

// Found once after each change: battles ask it for every spell they weigh.
static int32_t spellend = -1;

void spellschanged() { spellend = -1; }

// The table is walked only when the cached row was dropped. Debug builds walk it again on each
// call and fail on a difference, so a forgotten spellschanged shows up there; with NDEBUG the
// stale row would simply be returned.
int32_t spellendrow() {
  if (spellend < 0) spellend = walkspellend();
#ifndef NDEBUG
  failif(spellend != walkspellend(), "spellendrow: the spell table was changed without spellschanged()");
#endif
  return spellend;
}

int32_t isspellrow(int32_t spell) {
  return spell >= 1 && spell < spellendrow() && spelldata[spell].researchlevel != RL_FREE;
}

// Reads the level as a signed byte, so 255 becomes -1 and callers can reject such rows with a
// plain test for below zero.
static int8_t rlevel(const spellrow &r) { return (int8_t)r.researchlevel; }

int32_t getspellattr(uint32_t spell, uint32_t code) {
  if (spell >= SPELLROWS) return 0;
  const spellrow &r = spelldata[spell];
  for (int32_t i = 0; i < SPELLFX && r.fxid[i]; i++)
    if (r.fxid[i] == code) return r.fxval[i];
  return 0;
}

// Looks past a pair whose code fits but whose value differs, so it finds a value in a repeated
// code where getspellattr would report just the first one.
int32_t hasspellattr(uint32_t spell, uint32_t code, int32_t value) {
  if (spell >= SPELLROWS) return 0;
  const spellrow &r = spelldata[spell];
  for (int32_t i = 0; i < SPELLFX && r.fxid[i]; i++)
    if (r.fxid[i] == code && r.fxval[i] == value) return 1;
  return 0;
}

int32_t setspellattr(uint32_t spell, uint32_t code, int32_t value) {
  if (spell >= SPELLROWS) return 0;
  spellrow &r = spelldata[spell];
  for (int32_t i = 0; i < SPELLFX; i++) {
    if (r.fxid[i] == code) {
      r.fxval[i] = value;
      return 1;
    }
    if (r.fxid[i] == 0) {
      r.fxid[i] = code;
      r.fxval[i] = value;
      // Slots behind the old end of the list may hold leftover ids, so the end mark has to move
      // along with the new pair. In the last slot the array length ends the list instead.
      if (i + 1 < SPELLFX) r.fxid[i + 1] = 0;
      return 1;
    }
  }
  return 0;
}

// The loop runs on after a match, so when several rows share a name the highest row wins. A null
// name gives -1 like an unknown one.
int32_t spellname2nbr(const char *name) {
  int32_t found = -1;
  if (name) {
    int32_t end = spellendrow();
    for (int32_t s = 0; s < end; s++)
      if (samename(spelldata[s].name, name)) found = s;
  }
  if (found < 0) dbgprintf("spellname2nbr %s failed\n", name ? name : "(null)");
  return found;
}

int32_t name2spell(const char *name) {
  int32_t s = spellname2nbr(name);
  failif(s < 0, "name2spell: no spell called %s!!", name ? name : "(null)");
  return s;
}

int32_t freespellslot() {
  for (int32_t s = FIRSTMODSPELL; s < LASTROW; s++)
    if (spelldata[s].researchlevel == RL_FREE) return s;
  return -1;
}

// Spellbook walks: the book may come from an orders file, so an entry that
// is no spell row is passed over; the first negative entry ends the book.
static bool bookend(uint16_t e) { return (int16_t)e < 0; }

// A spell already in the book keeps its place and its position is returned. The last slot is
// reserved for the end mark, which is why a book that already holds MAXBOOKSPELLS entries quits
// instead of writing book[i + 1] past the array.
int32_t addtospellbook(int32_t spell, int32_t kingdom) {
  quitif(kingdom < 0 || kingdom >= MAXKINGDOMS, "addtospellbook: bad player");
  uint16_t *book = spellbook[kingdom];
  int32_t i = 0;
  for (; i < SPELLBOOKLEN && !bookend(book[i]); i++)
    if (book[i] == spell) return i;
  quitif(i >= MAXBOOKSPELLS, "magic overflow");
  book[i] = (uint16_t)spell;
  book[i + 1] = BOOKEND;
  return i;
}

int32_t addnametospellbook(const char *name, int32_t kingdom) {
  quitif(kingdom < 0 || kingdom >= MAXKINGDOMS, "addtospellbook: bad player");
  int32_t s = spellname2nbr(name);
  if (s < 0) return -1;
  return addtospellbook(s, kingdom);
}

int32_t spellbookpos(int32_t kingdom, int32_t spell) {
  if (kingdom < 0 || kingdom >= MAXKINGDOMS || !isspellrow(spell)) return -1;
  const uint16_t *book = spellbook[kingdom];
  for (int32_t i = 0; i < SPELLBOOKLEN && !bookend(book[i]); i++)
    if (book[i] == spell) return i;
  return -1;
}

// Takes a copy of the book's contents, so later additions do not show. Numbers of SPELLROWS or
// more are dropped because the bitset has no place for them; whether a row is a real spell is
// tested in has, at the time of asking.
spellbookset::spellbookset(int32_t kingdom) {
  if (kingdom < 0 || kingdom >= MAXKINGDOMS) return;
  const uint16_t *book = spellbook[kingdom];
  for (int32_t i = 0; i < SPELLBOOKLEN && !bookend(book[i]); i++)
    if (book[i] < SPELLROWS) in.set(book[i]);
}

bool spellbookset::has(int32_t spell) const { return spell >= 0 && spell < SPELLROWS && in[spell] && isspellrow(spell); }

int32_t hasspellname(int32_t kingdom, const char *name) {
  if (kingdom < 0 || kingdom >= MAXKINGDOMS || !name) return 0;
  const uint16_t *book = spellbook[kingdom];
  for (int32_t i = 0; i < SPELLBOOKLEN && !bookend(book[i]); i++)
    if (book[i] != 0 && isspellrow(book[i]) && samename(spelldata[book[i]].name, name)) return 1;
  return 0;
}

// Unlike the other walks, this one also ends at an entry of 0.
int32_t nbrofspells(int32_t kingdom, int32_t path) {
  quitif(kingdom < 0 || kingdom >= MAXKINGDOMS, "nbrofspells: bad player");
  const uint16_t *book = spellbook[kingdom];
  int32_t n = 0;
  for (int32_t i = 0; i < SPELLBOOKLEN && !bookend(book[i]) && book[i] >= 1; i++)
    if (isspellrow(book[i]) && (path == -1 || spelldata[book[i]].path[0] == path)) n++;
  return n;
}

static bool isritual(int32_t s) { return spelldata[s].effect >= SPELL_RITUAL; }

int32_t nbrspellskind(int32_t kingdom, int32_t rituals) {
  if (kingdom < 0 || kingdom >= MAXKINGDOMS) return 0;
  const uint16_t *book = spellbook[kingdom];
  int32_t n = 0;
  for (int32_t i = 0; i < SPELLBOOKLEN && !bookend(book[i]); i++)
    if (isspellrow(book[i]) && isritual(book[i]) == (rituals != 0)) n++;
  return n;
}

// Counts the rituals first, then walks again to the drawn one. Both passes must use the same test:
// n goes down only for rituals, so with three of them and a draw of 1 the second is returned. A
// differing test could run the second pass off the end into the quit.
int32_t grbs(int32_t kingdom) {
  quitif(kingdom < 0 || kingdom >= MAXKINGDOMS, "grs: bad p");
  const uint16_t *book = spellbook[kingdom];
  int32_t count = 0;
  for (int32_t i = 0; i < SPELLBOOKLEN && !bookend(book[i]); i++)
    if (isspellrow(book[i]) && isritual(book[i])) count++;
  if (count == 0) return 0;
  int32_t n = random(count);
  for (int32_t i = 0; i < SPELLBOOKLEN && !bookend(book[i]); i++)
    if (isspellrow(book[i]) && isritual(book[i]) && n-- == 0) return book[i];
  quit("grbs: fel!");
  return 0;
}

// Rows are gathered before the single draw, so each has an equal chance. The guard lets at most
// 499 candidates in and quits on one more.
int32_t grs(int32_t path, int32_t level) {
  int32_t cand[GRSMAX];
  int32_t count = 0;
  int32_t end = spellendrow();
  for (int32_t s = 0; s < end; s++) {
    const spellrow &r = spelldata[s];
    if (r.researchlevel == RL_FREE || r.path[0] != path || (level != -1 && r.pathlevel[0] != level)) continue;
    quitif(count >= GRSMAX - 1, "grs: spelltab overflow");
    cand[count++] = s;
  }
  // Nothing qualifies: no draw and no spell.
  if (count == 0) return -1;
  return cand[random(count)];
}

// Restriction pairs are alternatives: one that fits the kingdom frees the spell, whatever the
// others say. For kingdom 5 that is an FX_RESTRICTED value of 105 or a home realm the nation has.
// A spell without such pairs is open to everybody, and kingdom -1 asks merely whether a pair
// exists.
int32_t restrictedspell(int32_t spell, int32_t kingdom) {
  if (spell < 0 || spell >= SPELLROWS) return 0;
  const spellrow &r = spelldata[spell];
  bool restricted = false;
  for (int32_t i = 0; i < SPELLFX && r.fxid[i]; i++) {
    if (r.fxid[i] == FX_RESTRICTED) {
      restricted = true;
      if (kingdom == -1) return 1;
      if (r.fxval[i] == kingdom + 100) return 0;
    } else if (r.fxid[i] == FX_HOMEREALM) {
      restricted = true;
      if (kingdom == -1) return 1;
      if (natattrpair(kingdom, FX_NATHOMEREALM, r.fxval[i])) return 0;
    }
  }
  return restricted ? 1 : 0;
}

static void emptybook(int32_t kingdom) {
  for (uint16_t &e : spellbook[kingdom]) e = BOOKEND;
}

// Clears the book, then adds in a fixed order: the first row with a path level of at least 1 for
// each path below PATH_HOLY, the divine spells the nation may have, and its national spells. For
// the national school the research level holds a kingdom number, so a row with level 12 goes to
// kingdom 12.
void defspellbook(int32_t kingdom) {
  dbgprintf2("creating default spellbook for player %d\n", kingdom);
  quitif(kingdom < 0 || kingdom >= MAXKINGDOMS, "addtospellbook: bad player");
  emptybook(kingdom);
  int32_t end = spellendrow();
  for (int32_t p = 0; p < PATH_HOLY; p++)
    for (int32_t s = 0; s < end; s++)
      if (spelldata[s].researchlevel != RL_FREE && spelldata[s].path[0] == p && spelldata[s].pathlevel[0] >= 1) {
        addtospellbook(s, kingdom);
        break;
      }
  bool onlyrestricted = natattr(kingdom, FX_DIVINEONLY) > 0;
  for (int32_t s = 0; s < end; s++) {
    const spellrow &r = spelldata[s];
    if (r.researchlevel == RL_FREE || rlevel(r) < 0 || r.path[0] != PATH_HOLY || r.school != SCHOOL_DIVINE) continue;
    if (onlyrestricted && !getspellattr(s, FX_RESTRICTED)) continue;
    if (!restrictedspell(s, kingdom)) addtospellbook(s, kingdom);
  }
  for (int32_t s = 0; s < end; s++)
    if (spelldata[s].school == SCHOOL_NATIONAL && rlevel(spelldata[s]) == kingdom) addtospellbook(s, kingdom);
}

// defspellbook has to come first: it empties the book and quits on a bad kingdom before research
// is indexed with it. Schools outside 0 to 6 are skipped because their level means something else
// or has no research entry, as with the national school.
void makespellbook(int32_t kingdom) {
  defspellbook(kingdom);
  int32_t end = spellendrow();
  for (int32_t s = 0; s < end; s++) {
    const spellrow &r = spelldata[s];
    if (r.researchlevel == RL_FREE || rlevel(r) < 0 || r.path[0] < 0 || r.school < 0 || r.school > 6) continue;
    if (rlevel(r) > research[kingdom].level[r.school] || restrictedspell(s, kingdom)) continue;
    addtospellbook(s, kingdom);
  }
}

// Writes the book directly, which is fine without a duplicate check because each row is visited
// once. A full book ends the loop quietly, leaving the last slot for the end mark. Nation
// restrictions are not looked at.
void spellsuptolevel(int32_t kingdom, int32_t level) {
  quitif(kingdom < 0 || kingdom >= MAXKINGDOMS, "addtospellbook: bad player");
  uint16_t *book = spellbook[kingdom];
  int32_t n = 0;
  int32_t end = spellendrow();
  for (int32_t s = 0; s < end && n < MAXBOOKSPELLS; s++) {
    const spellrow &r = spelldata[s];
    if (r.researchlevel == RL_FREE || r.path[0] < 0 || r.school == -1 || rlevel(r) < 0 || rlevel(r) > level) continue;
    book[n++] = (uint16_t)s;
  }
  book[n] = BOOKEND;
}

// A row naming the type, as first or among its others, wins at once. The INDEP_ANYMAGE row is just
// remembered, so its place in the table does not matter; null comes back when there is neither.
static const indepspellrow *indeplist(int32_t mnr) {
  const indepspellrow *any = nullptr;
  for (int32_t i = 0; i < INDEPSPELLROWS && indepspells[i].first != INDEP_END; i++) {
    const indepspellrow &r = indepspells[i];
    if (r.first == INDEP_ANYMAGE) any = &r;
    if (r.first == mnr) return &r;
    for (int32_t k = 0; k < INDEPTYPES && r.also[k]; k++)
      if (r.also[k] == mnr) return &r;
  }
  return any;
}

// Several mages of one type repeat the same names, which addtospellbook absorbs. A name missing
// from the table adds nothing and does not stop the rest.
void cispellbook(int32_t kingdom, int32_t lnr) {
  dbgprintf2("Create indep. spellbook %d\n", kingdom);
  quitif(kingdom < 0 || kingdom >= MAXKINGDOMS, "cispellbook: bad player");
  defspellbook(kingdom);
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) {
    const unitrec &un = unit[u];
    if (un.lnr != lnr || un.owner != kingdom || un.hp <= 0) continue;
    int32_t c = u2c(u);
    if (c < 0 || !ismage(c)) continue;
    const indepspellrow *r = indeplist(un.mnr);
    for (int32_t k = 0; r && k < INDEPSPELLS && r->spells[k]; k++) addnametospellbook(r->spells[k], kingdom);
  }
}

// Kinds from 100 up are returned unchanged, with no table lookup. A row whose draws is 0 gives its
// first type without using up a random number.
int32_t uniquebeing(int32_t, int32_t, int32_t kind) {
  if (kind >= 100) return kind;
  for (int32_t i = 0; i < UNIQUEBEINGROWS && uniquebeings[i].kind != -1; i++) {
    const uniquebeingrow &r = uniquebeings[i];
    if (r.kind != kind) continue;
    return r.types[r.draws > 0 ? random(r.draws) : 0];
  }
  return -1;
}

int32_t foulspawntype(int32_t chance) {
  const foulspawnrow &r = random(1000) < chance ? foulspawns[1] : foulspawns[0];
  return r.types[random(r.count)];
}

// Deep sea takes animals that can live in the sea, while other provinces refuse aquatic ones. With
// a negative province neither test is made.
static bool candidateanimal(int32_t m, int32_t lnr, int32_t cap) {
  const monrow &t = mondata[m];
  if (!(t.flags & MF_ANIMAL)) return false;
  if (lnr >= 0) {
    if (landgeo[lnr].terrain & TER_DEEPSEA) {
      if (!canbesea(m)) return false;
    } else if (t.flags & MF_AQUATIC) {
      return false;
    }
  }
  if ((t.flags & MF_HOLY) || (t.flags3 & MF3_MAGICBEING) || (t.flags3 & MF3_NEEDUNDEADLDR)) return false;
  for (int32_t fx : {FX_GROWHP, FX_UNIQUE, FX_SHAPECHANGE, FX_FIRSTSHAPE, FX_242})
    if (getmonfx(m, fx) > 0) return false;
  if (getsa(m, SA_NONHOLY) > 0) return false;
  if (samename(t.name, "Crowned Ape") || samename(t.name, "White One")) return false;
  return monstr(m) <= cap;
}

// Province numbers past the map count as anywhere. Once 500 candidates are found the search ends,
// so later types would get no chance.
int32_t randanimal(int32_t lnr, int32_t cap) {
  int32_t cand[ANIMALMAX];
  if (lnr >= MAXLANDS) lnr = -1;
  int32_t count = 0;
  for (int32_t m = 0; m <= highestmon && m < MONROWS && count < ANIMALMAX; m++)
    if (candidateanimal(m, lnr, cap)) cand[count++] = m;
  if (count == 0) return -1;
  return cand[random(count)];
}

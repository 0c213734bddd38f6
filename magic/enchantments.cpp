/*
 * Counts, finds and frees entries of the enchantment table, and maps a battle enchantment back to
 * a spell. A kind of 0 marks a free slot, so the scans demand a positive kind, and freeing an
 * entry is just setting it to 0.
 */
#include "magic/enchantments.h"
#include "foundation/fatal.h"
#include "game/names.h"
#include "game/records_ench.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "gamedata/spells.h"
#include "magic/spells.h"

enum { EFF_BATTLEENCH = 81 };

static bool kindmatch(const enchrec &r, int32_t kind, int32_t target) {
  return r.kind > 0 && (kind == -1 || r.kind == kind) && r.elnr == target;
}

int32_t nbrofench(int32_t kind, int32_t target, int32_t owner) {
  int32_t n = 0;
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
    if (kindmatch(ench[e], kind, target) && (owner == -1 || ench[e].eowner == owner)) n++;
  return n;
}

int32_t findenchally(int32_t kind, int32_t target, int32_t kingdom) {
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
    if (kindmatch(ench[e], kind, target) && (kingdom == -1 || allied(ench[e].eowner, kingdom))) return e;
  return -1;
}

// An entry whose spell field was not set is left out, so this can be lower than nbrofench(-1, -1,
// -1).
int32_t nbrglobalench() {
  int32_t n = 0;
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
    if (ench[e].kind > 0 && ench[e].spell > 0 && ench[e].elnr == -1) n++;
  return n;
}

static bool sustains(const enchrec &r) {
  // A caster number beyond the unit table is no caster at all.
  if (r.caster < 0 || r.caster >= MAXUNITS) return false;
  const unitrec &u = unit[r.caster];
  if (u.hp <= 0 || (u.aff & AFF_FEEBLEMINDED)) return false;
  // An enchantment without an owner needs just a living, sound caster, whoever commands him.
  return r.eowner < 0 || u.owner == r.eowner;
}

void illcasters() {
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++) {
    enchrec &r = ench[e];
    if (r.kind <= 0 || r.kind == ENCH_ARENA || sustains(r)) continue;
    // Saved for the log, as the next line clears it.
    int32_t kind = r.kind;
    r.kind = 0;
    dbgprintf("Enchantment %d was removed due to %s being ill\n", kind, unitname(r.caster));
  }
}

int32_t battleenchspell(int32_t kind) {
  // These three kinds are answered by name before the table is searched. For the rest the first
  // matching row wins; row 0 is skipped because 0 means none.
  switch (kind) {
  case 6: return name2spell("Heat from Hell");
  case 77: return name2spell("Darkness");
  case 73: return name2spell("Vafur Flames");
  }
  int32_t end = spellendrow();
  for (int32_t s = 1; s < end; s++)
    if (spelldata[s].effect == EFF_BATTLEENCH && spelldata[s].damage == kind) return s;
  return 0;
}

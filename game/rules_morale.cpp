/*
 * Adds up a squad's morale modifier from its leader, his number of squads, standards, formation
 * and mixing. One function works out the terms for both the plain number and the explaining text.
 * The number may come from a small cache, which does not notice changes by itself, so it has to be
 * emptied when squads change; the text is worked out anew on each call.
 */
#include "game/rules_morale.h"
#include "game/fxcodes.h"
#include <algorithm>
#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_leadership.h"
#include "game/rules_squads.h"
#include "gamedata/monsters.h"
#include "game/items_fx.h"

namespace {

enum { FX_STANDARD = 103, FX_FORMATIONFIGHTER = 366 };
enum { F_BOX = 0, F_LINE = 1, F_SPARSELINE = 2, F_SKIRMISH = 3, F_DOUBLELINE = 4 };

struct cacheentry {
  int32_t snr = -1;
  int32_t value = 0;
};
// Squads share slots by number modulo 128: 5 and 133 both use slot 5, and the later overwrites the
// earlier. The stored snr tells whose value it is.
cacheentry moralecache[MORALECACHE];
bool cacheon = false;

// The terms of a squad's morale modifier.
struct moraleterms {
  int32_t leader, toomany, standard, inspirational, formation, mixed;
  // toomany and mixed are held as positive amounts and subtracted here, while formation already
  // carries its sign.
  int32_t total() const { return leader - toomany + standard + inspirational + formation - mixed; }
};

// False when the squad has no leader.
bool terms(int32_t snr, moraleterms &t) {
  int32_t c = findsquadcom(snr);
  if (c < 0) return false;
  // Without a known slot the squad counts as a box, which has no formation modifier.
  int32_t f = lastsquadslot >= 0 ? com[c].sqstate[lastsquadslot] : (int32_t)F_BOX;
  int32_t q = iss(c);
  t.leader = q - 2;
  // Quality is also the number of squads led without penalty: quality 2 with 4 squads gives leader
  // 0 and toomany 2.
  t.toomany = std::max(nbrsquads(c) - q, 0);
  t.standard = squadattr(snr, FX_STANDARD, 0);
  t.inspirational = getitemfx(c, AB_INSPIRATIONAL, 1);
  switch (f) {
    case F_SKIRMISH: t.formation = -1; break;
    case F_LINE:
    // A line asks for a value of 1 and a sparse line for 2. A squad with 0 loses 1 or 2; a higher
    // value than asked gives no bonus.
    case F_DOUBLELINE: t.formation = -std::max(1 - squadminattr(snr, FX_FORMATIONFIGHTER), 0); break;
    case F_SPARSELINE: t.formation = -std::max(2 - squadminattr(snr, FX_FORMATIONFIGHTER), 0); break;
    default: t.formation = 0;
  }
  int32_t dead = squadundeaddemon(snr);
  // Both kinds must be present: a squad wholly of undead or demons has dead equal to its count and
  // pays nothing.
  t.mixed = dead > 0 && squadcount(snr) > dead ? 1 : 0;
  return true;
}

}  // namespace

void setsqcache(int32_t on) {
  if (on) clearsqcache();
  cacheon = on != 0;
}

void clearsqcache() {
  for (cacheentry &e : moralecache) e = cacheentry{};
}

int32_t getmorale(int32_t snr) {
  if (snr < 0) return 0;
  cacheentry &e = moralecache[snr % MORALECACHE];
  if (cacheon && e.snr == snr) return e.value;
  moraleterms t;
  int32_t m = terms(snr, t) ? t.total() : 0;
  // Stored even while the cache is off; switching it on empties it first.
  e.snr = snr;
  e.value = m;
  return m;
}

void moralebonustext(int32_t snr, char *buf, int32_t size) {
  // The buffer is left untouched here, whereas a squad without a leader gets an empty string.
  if (snr == -1 || size < 1) return;
  buf[0] = 0;
  moraleterms t;
  if (!terms(snr, t)) return;
  if (t.leader) catf(buf, size, "Commander morale bonus +%d, ", t.leader);
  if (t.toomany >= 1) catf(buf, size, "Too many squads -%d, ", t.toomany);
  if (t.standard) catf(buf, size, "Standard +%d, ", t.standard);
  if (t.inspirational) catf(buf, size, "Inspirational commander +%d, ", t.inspirational);
  if (t.formation) catf(buf, size, "Formation modifier +%d, ", t.formation);
  if (t.mixed) mystrcat(buf, "Undead/demons and living in the same squad -1, ", size);
  tidytext(buf, 0);
  if (!buf[0]) mystrcpy(buf, "None", size);
}

int32_t iss(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "iss: bad cnr");
  int32_t u = com[cnr].unr;
  quitif(u < 0 || u >= MAXUNITS, "iss: bad unr");
  int32_t m = unit[u].mnr;
  uint32_t f = m >= 0 && m <= MAXMNR ? mondata[m].flags3 : 0;
  // Poor replaces the ordinary 2, and the other bits add to it: good alone makes 3, superior alone
  // 5, and good, expert and superior together 8.
  int32_t q = 2;
  if (f & LEAD_POOR) q = 1;
  if (f & LEAD_GOOD) q += 1;
  if (f & LEAD_EXPERT) q += 2;
  if (f & LEAD_SUPERIOR) q += 3;
  return q;
}

int32_t commorbonus(int32_t cnr) { return iss(cnr) - 2; }

/*
 * Keeps the holder of a province's countryside apart from the holder of its fort, and judges
 * provinces and units for players and scouts. conquerland moves the countryside, and fort
 * ownership too where no fort stands; setlandowner moves the fort side alone. getscoutmsg keeps
 * its state in the message record itself, accuracy in subject2 and flags in data[2], so repeated
 * calls refine one report.
 */
#include "host/ownership.h"

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "turn/recruitqueue.h"

namespace {

enum { FX_AWE = 105, FX_FEAR = 183 };

void checklnr(int32_t lnr, const char *what) { failif(lnr < 0 || lnr >= MAXLANDS, "%s: bad lnr", what); }

}  // namespace

int32_t landrelation(int32_t p, int32_t lnr) {
  if (p < 0 || lnr < 0) return 0;
  checklnr(lnr, "landrelation");
  int32_t owner = land[lnr].owner;
  if (allied(owner, p)) return 1;
  if (owner < FIRSTNATION) return 0;
  return -1;
}

void setlandowner(int32_t lnr, int32_t kdm) {
  checklnr(lnr, "setlandowner");
  landrec &l = land[lnr];
  l.fortowner = static_cast<int16_t>(kdm);
  l.temple = 0;
  // The new holder inherits no payments and no repeat marks of the old one.
  l.cqlen = l.uqlen = 0;
  l.cpaid = l.upaid = 0;
  l.crepeat = l.urepeat = 0;
}

void conquerland(int32_t lnr, int32_t kdm) {
  checklnr(lnr, "conquerland");
  landrec &l = land[lnr];
  l.respool = 0;
  l.owner = static_cast<int16_t>(kdm);
  l.defence = 0;
  // Without a fort the whole province changes hands at once. A fort held by another kingdom keeps
  // its temple and its holder; when kdm already holds the fort, nothing of it is touched.
  if (l.fort == 0) {
    l.temple = 0;
    l.fortinconstr = 0;
    l.constrturns = 0;
    l.fortowner = static_cast<int16_t>(kdm);
    l.cqlen = 0;
    l.uqlen = 0;
  } else if (l.fortowner != kdm) {
    // The siege begins: the defender's queued recruits will never come.
    refundrecruits(lnr);
  }
  // Raises unrest to the new roll but never lowers it: 40 already there stays when the roll gives
  // 12.
  int32_t unrest = 5 + ndrn(6, 2);
  if (unrest > l.unrest) l.unrest = static_cast<int16_t>(unrest);
  l.tax = 100;
}

int32_t unitpresence(int32_t unr) {
  failif(unr < 0 || unr >= MAXUNITS, "unitpresence: bad unr");
  const unitrec &u = unit[unr];
  int32_t p = isethereal(unr) ? 2 * u.hp : u.hp;
  p += 10 * getunitfx(unr, FX_FEAR, 1);
  int32_t c = u2c(unr);
  // Awe as the unit has it, without what items add.
  int32_t awe = c >= 0 ? getownfx(unr, FX_AWE) + getmonfx(u.mnr, FX_AWE) : getunitfx(unr, FX_AWE, 1);
  p += 5 * awe;
  if (c >= 0) p += 15 * getpath(c, PG_NOHOLY);
  return p;
}

int32_t getscoutmsg(int32_t kdm, int32_t lnr, int32_t accuracy, int32_t allied, int32_t flags) {
  if (kdm < 0 || kdm >= MAXKINGDOMS || lnr < 0 || kingdom[kdm].controller != CTRL_HUMAN) return -1;
  int32_t m = allied ? sctmsg8(kdm, lnr) : sctmsg(kdm, lnr);
  if (m >= 0) {
    msgrec &r = msg[m];
    // A report at 3 refuses another 3 and gives way to 2, while the flags add up over the
    // improvements.
    if (r.subject2 <= accuracy) return -1;
    r.subject2 = accuracy;
    r.data[2] |= flags;
    r.text[0] = 0;
    return m;
  }
  m = newmsg(-1, kdm, allied ? MSG_ALLYSCOUT : MSG_SCOUT, lnr);
  if (m < 0) return -1;
  msg[m].subject2 = accuracy;
  msg[m].data[2] = flags;
  return m;
}

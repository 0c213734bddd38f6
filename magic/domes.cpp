/*
 * Decides whether a ritual aimed at another province gets through, and makes the caster pay for
 * trying. passdome tests the global rainbow first, then the domes on the target in a fixed order,
 * with one flag that starts at 1 and can only drop to 0. The flame, frost and corruption domes
 * strike the caster even when the spell is already stopped; the astral, solid air and forest domes
 * act only on a spell still under way. Harm goes through hitunit, and the helpers report to both
 * sides.
 */
#include "magic/domes.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/enchantments.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "gamedata/spells.h"
#include "magic/hitunit.h"

namespace {

// A province report to the protecting kingdom, the province's name first.
int32_t domeownermsg(int32_t owner, int32_t lnr, const char *text) {
  const int32_t m = newmsg(-1, owner, MSG_PROVINCE, lnr);
  t2msg(m, "A report from %s\n\n%s", land[lnr].name, text);
  return m;
}

// A dead caster's report tells of the province where he fell, unless it is a battle report.
void domecasterfell(int32_t report, int32_t lnr) {
  // The range test must come first, since a report of -1 would otherwise index msg out of bounds.
  if (report < 0 || report >= MAXMSGS || msg[report].kind == MSG_BATTLE) return;
  msg[report].kind = MSG_PROVINCE;
  msg[report].subject = lnr;
}

// The blast of a flaming or frost dome on the caster, with both sides' reports.
void domeblast(int32_t cnr, int32_t unr, int32_t lnr, int32_t report, int32_t dome, int32_t frost) {
  char name[100];  // his name while he lives: a dead commander has none
  mystrcpy(name, comnamestr(cnr), (int32_t)sizeof name);
  t2msg(report, "%s was hit by a powerful %s blast shortly after casting the spell ", name, frost ? "frost" : "fire");
  // Kept so that a caster who lost no hit points is reported as not injured, apart from one who
  // was hurt but survived.
  const int32_t before = unit[unr].hp;
  // The attacker is -1, so nobody is credited with a kill and nothing strikes back. The flags
  // 0x280 hold hitunit's cold bit 0x200 and 0x60 its fire bit 0x20, so the caster's own
  // resistances count.
  if (frost)
    hitunit(-1, unr, drn(15), EF_DAMAGE, 0x280, 1, 2, 0, 0);
  else
    hitunit(-1, unr, drn(20), EF_DAMAGE, 0x60, 1, 0, 0, 0);
  const int32_t owner = ench[dome].eowner;
  if (unit[unr].hp > 0) {
    domeownermsg(owner, lnr,
                 frost ? "A spell has been cast at the Frost Dome which in turn blasted the enemy spell caster with "
                         "frost. However the enemy spell caster survived the attack."
                       : "A spell has passed through the Dome of Flaming Death which in turn blasted the enemy spell "
                         "caster with fire. However the enemy spell caster survived the fire blast.");
    t2msg(report, unit[unr].hp >= before ? " but %s was not injured at all.\n\n" : " but %s survived.\n\n", name);
  } else {
    domeownermsg(owner, lnr,
                 frost ? "A spell has been cast at the Frost Dome which in turn blasted the enemy spell caster with "
                         "frost and killed him."
                       : "A spell has passed through the Dome of Flaming Death which in turn blasted the enemy spell "
                         "caster with fire and killed him.");
    t2msg(report, " and %s was killed.\n\n", name);
    domecasterfell(report, lnr);
  }
}

// The first global rainbow in use, -1 none.
int32_t domerainbow() {
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
    if (ench[e].kind == ENCH_RAINBOW && ench[e].elnr == -1) return e;
  return -1;
}

}  // namespace

int32_t passdome(int32_t cnr, int32_t lnr, int32_t report, int32_t spell) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "passdome: bad cnr");
  const int32_t unr = com[cnr].unr;
  quitif(unr < 0 || unr >= MAXUNITS, "passdome: bad unr");
  const int32_t caster = unit[unr].owner;
  // A ritual within the caster's own province, or at a number outside the province table, meets no
  // defences at all.
  if (lnr < 0 || lnr >= MAXLANDS || lnr == unit[unr].lnr) return 1;
  int32_t pass = 1;
  if (int32_t r = domerainbow(); r >= 0 && ench[r].eowner != caster) {
    const int32_t o = ench[r].eowner;
    // The chance grows with a negative scale: -3 gives 30 in 100, while 0 or more gives none. The
    // rainbow's owner must also hold the province or its fort.
    if (random(100) < -10 * land[lnr].scales[SC_MISFORTUNE] && (land[lnr].owner == o || land[lnr].fortowner == o)) {
      domeownermsg(o, lnr, "A hostile spell attack has been averted thanks to the giant rainbow.");
      pass = 0;
    }
  }
  // This dome blasts the caster but never stops the spell. Unlike the rainbow, the domes from here
  // on are not compared with the caster's kingdom.
  if (int32_t d = findench(ENCH_FLAMEDOME, lnr, -1); d >= 0) domeblast(cnr, unr, lnr, report, d, 0);
  if (int32_t d = findench(ENCH_FROSTDOME, lnr, -1); d >= 0) {
    if (random(100) < 30) pass = 0;
    domeblast(cnr, unr, lnr, report, d, 1);
  }
  if (int32_t d = findench(ENCH_CORRUPTDOME, lnr, -1); d >= 0) {
    if (random(100) < 75) pass = 0;
    t2msg(report, "When casting this spell %s was struck by horrifying patterns that was very disturbing to %s mind and sanity.",
          comnamestr(cnr), hishers(unr));
    // The flags 0x5080 include hitunit's magic resistance bit 0x1000, so the caster may shrug it
    // off. That is why the affliction itself is tested next to choose the reports.
    hitunit(-1, unr, AFF_FEEBLEMINDED, EF_AFFLICT, 0x5080, 2, 2, 0, 0);
    if (!(unit[unr].aff & AFF_FEEBLEMINDED)) {
      domeownermsg(ench[d].eowner, lnr,
                   pass ? "A spell has passed through the Dome of Corruption and the enemy spell caster was unharmed."
                        : "A spell has been stopped by the Dome of Corruption. However the enemy spell caster was "
                          "unharmed.");
      t2msg(report, " %s was unharmed by the event.\n\n", comnamestr(cnr));
    } else {
      domeownermsg(ench[d].eowner, lnr,
                   "A spell has been cast at the Dome of Corruption which in turn struck the enemy spell caster with "
                   "insanity.");
      t2msg(report, " %s was struck insane by the event.\n\n", comnamestr(cnr));
      domecasterfell(report, lnr);
    }
  }
  if (int32_t d = findench(ENCH_ASTRALDOME, lnr, -1); d >= 0 && pass && random(100) < 50) {
    domeownermsg(ench[d].eowner, lnr, "A hostile spell has been stopped by the astral dome.");
    pass = 0;
  }
  if (int32_t d = findench(ENCH_SOLIDAIRDOME, lnr, -1); d >= 0 && pass) {
    // Rolls of 80 to 99, 20 in 100, let the spell through and free the dome's slot by setting its
    // kind to 0. Otherwise the dome stops the spell and stays.
    if (random(100) >= 80) {
      domeownermsg(ench[d].eowner, lnr, "A spell has passed through the Dome of Solid Air which in turn shattered into pieces.");
      ench[d].kind = 0;
    } else {
      domeownermsg(ench[d].eowner, lnr, "A hostile spell has been stopped by the dome of solid air.");
      pass = 0;
    }
  }
  if (int32_t d = findench(ENCH_FORESTDOME, lnr, -1); d >= 0 && pass) {
    // The spell is known to be passing here, so 70 in 100 go straight on.
    if (random(100) >= 30) return 1;
    const int32_t fire = spell >= 0 && spell < MAXSPELLS && spelldata[spell].path[0] == P_FIRE;
    // Half of the absorbed fire spells burn the dome down: 30 in 100 times one half is 15 in 100
    // of those that reach it. The spell is lost in either case.
    if (fire && random(100) < 50) {
      domeownermsg(ench[d].eowner, lnr,
                   "A fire spell has been absorbed by the Forest Dome which in turn caught fire and was destroyed.");
      ench[d].kind = 0;
    } else {
      domeownermsg(ench[d].eowner, lnr, "A spell has been absorbed by the Forest Dome. The dome was not damaged in the process.");
    }
    pass = 0;
  }
  if (pass) return 1;
  t2msg(report, "The spell was destroyed by something that protects the province of %s.", land[lnr].name);
  return 0;
}

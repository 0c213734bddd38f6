/*
 * Runs the monthly care of units and the return of provinces to their fort owners. host_heal takes
 * each living unit in turn, adds experience unless its type has mor 50, and calls healunit. That
 * applies either disease or the wasting and healing of healbody, then treats afflictions, drops
 * passing attributes and lets the unit change shape. Units can die on the way, and fixunitrefs
 * runs once after the whole loop. host_reclaim is a separate phase that works on provinces only.
 */
#include "host/heal.h"

#include "battle/damage.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/afflictions.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_ages.h"
#include "game/rules_alliance.h"
#include "game/rules_hp.h"
#include "game/rules_linkrepair.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/unitcounts.h"
#include "gamedata/monsters.h"
#include "host/ownership.h"
#include "host/phases.h"
#include "host/unitforms.h"

namespace {

enum {
  FX_HOMESICK = 253,
  FX_UWDAMAGE = 279,
  FX_WASTING = 325,
  FX_HPOVERFLOW = 353,
  FX_HORRORMARK = 261,
};
constexpr uint64_t AFF_WORSEDISEASE = 0x8000;  // a disease that cripples more often
constexpr uint64_t BEN2_BLESSMARK = 0x1;
constexpr uint32_t DMG_NOARMOR = 8192;

// Empties the unit's own slots of the ability.
void healdropfx(unitrec &u, int32_t id) {
  for (int32_t i = 0; i < 4; i++)
    if (u.fxid[i] == id) {
      u.fxid[i] = 0;
      u.fxval[i] = 0;
    }
}

void healhurt(int32_t u, int64_t n) {
  // Small bodies often round down to no loss at all, and then damage is not called.
  if (n > 0) damage(u, n, DMG_NOARMOR, 0, 0);
}

// Disease of a living body; true when the unit lives on.
bool healdisease(int32_t u) {
  unitrec &r = unit[u];
  int32_t lnr = r.lnr, owner = r.owner, c = u2c(u);  // asked while the body lives
  int32_t chance = 10;
  if (getregen(u) < 1) {
    // Costs about a tenth of the maximum, with the remainder settled by chance: a maximum of 25
    // loses 2 or 3, a maximum of 1 loses 1 in one month out of ten. Regeneration spares the unit
    // this loss and keeps the affliction chance at 10 instead of 15.
    healhurt(u, (getmaxhp(u) + random(10)) / 10);
    chance = 15;
  }
  if (r.hp > 0) {
    if (r.aff & AFF_WORSEDISEASE) chance += 50;
    // The same chance is used twice. At 15, a first roll below 15 brings an affliction, and a
    // second roll below 15 makes it come from addafflict2 instead of addafflict. The worse disease
    // raises 15 to 65.
    if (random(100) < chance) {
      int32_t roll = random(100);
      if (roll >= chance)
        addafflict(u, 0);
      else
        addafflict2(u, 0);
    }
    return true;
  }
  if (c >= 0 && owner >= 0 && owner < MAXKINGDOMS) {
    const char *where = lnr >= 0 && lnr < MAXLANDS ? land[lnr].name : "";
    t2msg(newmsg(-1, owner, MSG_PROVINCE, lnr), "%s the %s died from a disease.\n\n%s was located in %s during the incident.",
          com[c].name, unittypename(u), com[c].name, where);
  }
  return false;
}

// Wasting of the healthy, or natural healing.
void healbody(int32_t u) {
  unitrec &r = unit[u];
  const monrow &t = mondata[r.mnr];
  int32_t v;
  // The first branch that applies is the only one taken, so a unit suffers one kind of wasting at
  // most and does not heal in that month. The loss is a percentage of the type's hit points,
  // rounded down: 10 percent of 12 is 1, of 8 nothing.
  if ((v = getunitfx(u, FX_HOMESICK, 1)) >= 1 && r.lnr != r.home) {
    healhurt(u, static_cast<int64_t>(t.hp) * v / 100);
  } else if ((v = getunitfx(u, FX_UWDAMAGE, 1)) >= 1 && r.lnr >= 1 && r.lnr < MAXLANDS &&
             (landgeo[r.lnr].terrain & TER_SEA)) {
    healhurt(u, static_cast<int64_t>(t.hp) * v / 100);
  } else if ((v = getunitfx(u, FX_WASTING, 1)) >= 1) {
    healhurt(u, static_cast<int64_t>(t.hp) * v / 100);
  } else {
    bool lab = r.lnr >= 0 && r.lnr < MAXLANDS && land[r.lnr].lab;
    // Types that do not heal naturally still do so in a province with a laboratory if they are
    // magic beings.
    bool heals = !(t.flags & MF_NOHEAL) || ((t.flags3 & MF3_MAGICBEING) && lab);
    int32_t max = getmaxhp(u);
    // Healing goes straight to the maximum. An excess is halved, 30 of 20 becoming 25, but only
    // FX_HPOVERFLOW preserves that result: healunit cuts other units down to the maximum at its
    // end.
    if (heals && r.hp < max) setunithp(u, max);
    else if (heals && r.hp > max) setunithp(u, (max + r.hp) / 2);
  }
}

}  // namespace

void healunit(int32_t u) {
  if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return;
  unitrec &r = unit[u];
  quitif(r.mnr < 0 || r.mnr > MAXMNR, "healunit: bad mnr");
  const monrow &t = mondata[r.mnr];
  // Demons lose the disease itself. Undead and inanimate units keep the mark but go through
  // healbody like healthy ones.
  if ((r.aff & AFF_DISEASED) && (t.flags & MF_DEMON)) r.aff &= ~AFF_DISEASED;
  if (t.mor == 50) healdropfx(r, FX_HORRORMARK);
  bool sick = (r.aff & AFF_DISEASED) && !(t.flags & (MF_UNDEAD | MF_INANIMATE));
  if (sick) {
    if (!healdisease(u)) return;
  } else {
    healbody(u);
  }
  // Wasting may have killed the unit in healbody, and the steps below are for the living.
  if (r.hp <= 0) return;
  // Old age blocks this recovery but not the one for immortals. A unit with both flags can recover
  // twice.
  if ((t.flags & MF_HEAL) && oldage(u) < 1) healafflict(u);
  if (t.flags & MF_IMMORTAL) healafflict(u);
  if (issacred(u) && godpath(r.owner, 4) >= 9) r.ben2 |= BEN2_BLESSMARK;
  healdropfx(r, 186);
  healdropfx(r, 255);
  healdropfx(r, 250);
  shrinkgrow(u);
  shapechangefx(u);
  // The maximum is asked for again because the shape changes just above may have altered it.
  if (r.hp > 0 && r.hp > getmaxhp(u) && getunitfx(u, FX_HPOVERFLOW, 1) < 1) setunithp(u, getmaxhp(u));
}

void host_heal() {
  dbgprintf2("host: heal\n");
  for (int32_t u = nextlivingunit(0); u >= 0 && u <= highestunit; u = nextlivingunit(u + 1)) {
    quitif(unit[u].mnr > MAXMNR, "hallelujah: bad m");
    if (unit[u].mnr >= 0 && mondata[unit[u].mnr].mor != 50) unit[u].xp++;
    healunit(u);
  }
  fixunitrefs();
}

void host_reclaim() {
  dbgprintf2("host: reclaim\n");
  for (int32_t l = 1; l <= landcount && l < MAXLANDS; l++) {
    // A negative fort owner means that nobody can claim the province. In this pass the fort owner
    // gets it back only when ownertroops finds no defenders.
    if (land[l].fortowner == land[l].owner || land[l].fortowner < 0) continue;
    int32_t n = ownertroops(l);
    dbgprintf2("  land %s has %d defenders\n", land[l].name, n);
    if (n == 0) {
      dbgprintf2("  reclaimed\n");
      conquerland(l, land[l].fortowner);
    }
  }
  // Here troops no longer matter: an ally holding the land hands it to the fort owner even with an
  // army standing there.
  for (int32_t l = 1; l <= landcount && l < MAXLANDS; l++) {
    if (land[l].fortowner == land[l].owner || land[l].fortowner < 0 || !allied(land[l].fortowner, land[l].owner)) continue;
    dbgprintf2("  land %s reclaimed from ally\n", land[l].name);
    conquerland(l, land[l].fortowner);
  }
}

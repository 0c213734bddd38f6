// Units lost in the void or banished to the two hells: what they suffer,
// what hunts their commanders there, and their way back to the map.
#include "ai/driver.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/unitfx.h"
#include "game/units.h"
#include "host/horrors.h"
#include "host/phases.h"
#include "host/planes.h"
#include "host/provbattle.h"
#include "host/unitforms.h"
#include "host/voidunits.h"
#include "magic/hitunit.h"

namespace {

enum {
  FX_INSANITY = 309,
  FX_VOIDSANITY = 277,
  FX_ALLRET = 435,
  FX_VOIDRET = 333,
  FX_INFERNORET = 313,
  FX_KOKYTOSRET = 314,
  LP_FIRE = 0,
  LP_WATER = 2,
  LP_ASTRAL = 4,
};

// Asked anew in every loop, since an earlier step may have killed the unit or brought it back to
// the map.
bool lpon(int32_t u, int32_t plane) { return unit[u].hp > 0 && unit[u].lnr == plane; }

// A returner who lands in a province his side does not hold fights there at once.
void lplanded(int32_t u, int32_t target) {
  if (land[target].owner == unit[u].owner) return;
  // Shapes and drowning are settled before the battle, so that it is fought by those who can be in
  // the province at all.
  dowatershape();
  host_drown();
  host_battle(target, 2, 1, target);
}

// The hells: a type for each draw of the plane's table, with its count.
void lphellhunt(int32_t c, int32_t plane) {
  int32_t type, count;
  if (plane == PLANE_INFERNO) {
    if (random(100) < 50) {
      type = 303;
      count = ndrn(30, 2);
    } else {
      type = 304;
      count = drn(8);
    }
  } else if (random(100) < 25) {
    // Each 25 is rolled on what the earlier rolls left: the four types come in about 25, 19, 14
    // and 42 percent of the hunts.
    type = 831;
    count = 1;
  } else if (random(100) < 25) {
    type = 1203;
    count = ndrn(10, 2);
  } else if (random(100) < 25) {
    type = 511;
    count = drn(20);
  } else {
    type = 449;
    count = drn(8);
  }
  monsterassassination(c, type, count, "", 1, 0);
}

// One row for each hell, so that lphellreturn serves both. returned takes three strings, the
// commander's name, the unit's name and the land; grown takes the commander's name alone.
struct lphell {
  int32_t plane, retfx, path;
  const char *returned, *grown;
};

const lphell lphells[] = {
    {PLANE_INFERNO, FX_INFERNORET, LP_FIRE, "%s returned\n\n%s who was banished to Inferno has found a way back to to %s. ",
     "The experience led %s to an increased understanding of fire magic. "},
    {PLANE_COCYTOS, FX_KOKYTOSRET, LP_WATER,
     "%s returned\n\n%s who was banished to Cocytos has found a way back to to %s. ",
     "The experience led %s to an increased understanding of water magic. "},
};

void lphellreturn(const lphell &h) {
  for (int32_t u = 0; u <= highestunit; u++) {
    if (!lpon(u, h.plane)) continue;
    // The chance is 8 percent plus both effects: values of 10 and 5 make it 23.
    if (random(100) >= getunitfx(u, FX_ALLRET, 1) + 8 + getunitfx(u, h.retfx, 1)) continue;
    const int32_t target = random(100) < 50 ? randownland(unit[u].owner) : randownland(-1);
    // No land was found, so the unit stays on its plane and can try again another month.
    if (target <= 0) continue;
    setunitlnr(u, target);
    // A unit without a commander returns without a message and learns nothing.
    const int32_t c = u2c(u);
    if (c >= 0) {
      const int32_t m = newmsg(-1, unit[u].owner, MSG_PROVINCE, target);
      t2msg(m, h.returned, com[c].name, unitname(u), land[target].name);
      uint8_t &path = com[c].paths[h.path];
      // Only a path of 1 to 4 can grow, so this neither opens a new path nor goes beyond 5.
      if (random(100) < 10 && path >= 1 && path <= 4) {
        path++;
        t2msg(m, h.grown, com[c].name);
      }
    }
    // Comes last, because the battle it may start can kill the unit that the message and the path
    // gain speak of.
    lplanded(u, target);
  }
}

}  // namespace

void host_lostintimeandspace() {
  dbgprintf2("host: lostintimeandspace\n");
  for (int32_t u = 0; u <= highestunit; u++) {
    if (!lpon(u, PLANE_VOID)) continue;
    int32_t s = getunitfx(u, FX_VOIDSANITY, 1);
    // Also keeps the division below from dividing by zero. A value of 1 makes insanity certain, 4
    // makes it 25 percent, and above 100 the quotient is 0 and it never strikes.
    if (s < 1) s = 1;
    if (random(100) < 100 / s) addunitfx(u, FX_INSANITY, drn(6), 1);
  }
  for (int32_t u = 0; u <= highestunit; u++) {
    if (!lpon(u, PLANE_VOID) || random(100) >= 20) continue;
    const int32_t c = u2c(u);
    // Plain units are killed outright; only commanders get a fight for their lives.
    if (c < 0) {
      killunit(u);
    } else if (random(100) < 25) {
      monsterassassination(c, random(100) < 5 ? -3 : -dn(2), 1, "", 1, 0);
    } else {
      int32_t count = 1;
      monsterassassination(c, voidhorror(dn(25), &count), 1, "", 1, 0);
    }
  }
  for (int32_t u = 0; u <= highestunit; u++) {
    if (!lpon(u, PLANE_VOID)) continue;
    if (random(100) >= getunitfx(u, FX_ALLRET, 1) + 5 + getunitfx(u, FX_VOIDRET, 1)) continue;
    const int32_t c = u2c(u);
    const int32_t s = c >= 0 ? getpath(c, LP_ASTRAL) : 0;
    // Astral skill helps to find home: skill 2 gives 50 percent for an own land, and from 5 on it
    // is certain. Plain units count as skill 0 and have 10 percent.
    const int32_t target = random(100) < 20 * s + 10 ? randownland(unit[u].owner) : randownland(-1);
    if (target <= 0) continue;
    setunitlnr(u, target);
    // Half of those without astral skill come back feebleminded, 20 percent at skill 3, none from
    // 5 on.
    if (random(100) < (5 - s) * 10) unit[u].aff |= AFF_FEEBLEMINDED;
    if (c >= 0) {
      const int32_t m = newmsg(-1, unit[u].owner, MSG_PROVINCE, target);
      t2msg(m, "%s returned\n\n%s who was lost in time and space has now returned to %s. ", com[c].name,
            unitname(u), land[target].name);
      // Unlike in the hells, a path of 0 can grow here, and the gain is paid for with insanity.
      // The cap is tested on the stored path, not on the getpath value used above.
      if (random(100) < 30 && com[c].paths[LP_ASTRAL] < 5) {
        addunitfx(u, FX_INSANITY, ndrn(50, 2), 1);
        com[c].paths[LP_ASTRAL]++;
        t2msg(m, "The experience led %s to an increased understandings of the astral world. ", com[c].name);
      }
    }
    lplanded(u, target);
  }
}

void host_lostinhell() {
  dbgprintf2("host: lost in some hell\n");
  // The harm comes first, then the hunt, then the return, so only those who live through both can
  // come home this month.
  for (int32_t u = 0; u <= highestunit; u++) {
    if (lpon(u, PLANE_INFERNO))
      hitunit(-1, u, drn(20), EF_DAMAGE, 0x60, 0, 1, 0, 0);
    else if (lpon(u, PLANE_COCYTOS))
      hitunit(-1, u, drn(20), EF_DAMAGE, 0x280, 0, 1, 2, 0);
  }
  for (int32_t u = 0; u <= highestunit; u++) {
    // Kept from before the hunt, as lphellhunt picks its monsters by plane.
    const int32_t plane = unit[u].lnr;
    if (!lpon(u, PLANE_INFERNO) && !lpon(u, PLANE_COCYTOS)) continue;
    if (random(100) >= 50) continue;
    const int32_t c = u2c(u);
    if (c < 0)
      killunit(u);
    else
      lphellhunt(c, plane);
  }
  for (const lphell &h : lphells) lphellreturn(h);
}

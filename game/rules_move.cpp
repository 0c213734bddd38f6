/*
 * Works out what an army can do on the map as one flag word, and what a single step costs with
 * that word. armymove narrows the word by each unit standing with the commander, then adds land,
 * sea and flight from the carrying tests and puts the army's pace in the low byte. osmc reads the
 * word for one step, asking the border tests first and the terrain last. pathmovecost hands the
 * word to the path search. The two border questions of the province view use no flag word and go
 * by what the player can see.
 */
#include "game/rules_move.h"

#include "game/landunits.h"
#include "game/fxcodes.h"
#include "foundation/fatal.h"
#include "game/enchantments.h"
#include "game/findpath.h"
#include "game/items_fx.h"
#include "game/monflags.h"
#include "game/names.h"
#include "game/provlinks.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_comquery.h"
#include "game/rules_forts.h"
#include "game/rules_links.h"
#include "game/rules_mapmove.h"
#include "game/rules_predicates.h"
#include "gamedata/forts.h"
#include "gamedata/monsters.h"
#include "game/squadunits.h"

movehooks move_hooks;

namespace {

enum {
  FX_SNEAKCARRY = 109,
  FX_LANDCARRY = 130,
  FX_NORIVERPASS = 418,
  FX_MOUNTAINMOVE = 421,
  FX_FORESTMOVE = 422,
  FX_WASTEMOVE = 423,
  FX_SWAMPMOVE = 424,
};

enum { G_STORM = 16, G_RIVERSOPEN = 28, G_SEAFORALL = 59 };
enum { TELEPORTMOVE = 10 };  // a type with this map move teleports

int32_t globalench(int32_t kind) { return findench(kind, -1, -1) >= 0; }
int32_t storm() { return globalench(G_STORM); }

int32_t seaprov(int32_t p) { return (landgeo[p].terrain & TER_SEA) != 0; }
int32_t cold(int32_t p) { return getlandscale(p, SC_COLD); }

int32_t badprov(int32_t p) { return p < 0 || p > MAXLNR; }

int32_t visible(int32_t p, int32_t player) {
  if (!move_hooks.infolevel) return 0;
  return (move_hooks.infolevel(p, player, 1) & 0x80) != 0;
}

// One friendly side is enough: the border views then use the cold of both provinces without asking
// whether the player sees them.
int32_t oneallied(int32_t player, int32_t src, int32_t dst) {
  return allied(land[src].owner, player) || allied(land[dst].owner, player);
}

int32_t typesize(int32_t unr) { return mondata[unit[unr].mnr].size; }

enum carrykind { CARRY_SNEAK, CARRY_SEA, CARRY_LAND, CARRY_FLY };

// Units that manage by themselves answer 0 and take no capacity.
int32_t needscarry(carrykind kind, int32_t unr) {
  switch (kind) {
    case CARRY_SNEAK: return getstealth(unr) < 1;
    case CARRY_SEA: return !canseeinsea(unr);
    case CARRY_LAND: return (mondata[unit[unr].mnr].flags & MF_AQUATIC) != 0;
    case CARRY_FLY: return !canfly(unr);
  }
  return 0;
}

// Takes the size of every living unit of the commander's squads that needs
// carrying from cap, in unit order, wherever it stands. With drop set a unit
// that would not fit leaves its squad instead. Sneaking fails as soon as the
// capacity runs out; a unit harmed under water cannot come to sea at all.
// Answers 0 for such a refusal, else 1 with the capacity left in cap.
int32_t carrysquads(int32_t cnr, int32_t &cap, int32_t drop, carrykind kind) {
  const comrec &c = com[cnr];
  // The squads' lists walked side by side, so the units come in unit order.
  int32_t squads[COMSQUADS], at[COMSQUADS], n = 0;
  // Two slots may name the same squad; listing it twice would charge its units twice.
  for (int32_t s : c.snr) {
    bool seen = s < 0;
    for (int32_t i = 0; i < n && !seen; i++) seen = squads[i] == s;
    if (seen) continue;
    squads[n] = s;
    at[n++] = firstsquadunit(s);
  }
  for (;;) {
    // Takes the lowest unit number among the heads of the lists. The order matters because it
    // settles who gets the capacity when units are dropped.
    int32_t k = -1;
    for (int32_t i = 0; i < n; i++)
      if (at[i] >= 0 && (k < 0 || at[i] < at[k])) k = i;
    if (k < 0) break;
    const int32_t u = at[k];
    // The walk moves on before setunitsnr can take u out of the list being followed.
    at[k] = nextsquadunit(squads[k], u);
    // The callers have already dealt with the commander's own body.
    if (u == c.unr) continue;
    // Tested ahead of needscarry, since no amount of capacity lets such a unit come.
    if (kind == CARRY_SEA && getunitfx(u, AB_UWDAMAGE, 1) >= 100) {
      // Left behind when the caller asks to drop the units that cannot come.
      if (!drop) return 0;
      setunitsnr(u, -1);
      continue;
    }
    if (!needscarry(kind, u)) continue;
    int32_t size = typesize(u);
    // With capacity 5 and sizes 3, 4 and 2, the first leaves 2, the second is dropped and the
    // third still fits, leaving 0.
    if (drop && cap - size < 0) {
      setunitsnr(u, -1);
      continue;
    }
    // Without drop, capacity for sea, land and flight may go below zero here; the callers judge by
    // its sign at the end.
    cap -= size;
    if (kind == CARRY_SNEAK && cap < 0) return 0;
  }
  return 1;
}

void checkcom(int32_t cnr, const char *msg) { quitif(cnr < 0 || cnr > highestcom, msg); }

}  // namespace

// Terrain, sea, land and teleport bits can only be lost here, the points can only shrink, and
// MV_NORIVER is the one bit that can be added. Feeding the result of one unit into the next thus
// leaves what all of them share, plus a river ban from any of them. MV_FLY passes through
// unjudged.
uint32_t unitmoveflags(int32_t cnr, int32_t unr, uint32_t flags) {
  quitif(cnr >= MAXCOMS, "unitmoveflags: bad cnr");
  quitif(unr >= MAXUNITS, "unitmoveflags: bad unr");
  if (unr < 0) {
    if (cnr < 0 || com[cnr].unr < 0) return flags;
    unr = com[cnr].unr;
  }
  int32_t mountain = 0, forest = 0, waste = 0, swamp = 0;
  // These bonuses are looked up through the commander, so a unit passed with cnr -1 has to do
  // without them.
  if (cnr >= 0) {
    mountain = getitemfx(cnr, FX_MOUNTAINMOVE, 1);
    forest = getitemfx(cnr, FX_FORESTMOVE, 1);
    waste = getitemfx(cnr, FX_WASTEMOVE, 1);
    swamp = getitemfx(cnr, FX_SWAMPMOVE, 1);
  }
  const unitrec &u = unit[unr];
  quitif(u.mnr < 0 || u.mnr > MAXMNR, "unitmoveflags: bad m");
  const monrow &t = mondata[u.mnr];
  const int32_t tele = t.mapmove == TELEPORTMOVE;
  if (!tele) flags &= ~(MV_TELEPORT | MV_NOBLOCK);
  const int32_t flies = (t.flags & MF_FLYING) || (u.ben & 0x20000);
  // Fliers and teleporters keep all four terrain bits whatever their survival skills.
  const int32_t easy = flies || tele;

  if (!((t.flags & (MF_FORESTSURVIVAL | MF_FLOAT)) || easy || forest != 0)) flags &= ~MV_FOREST;
  if (!((t.flags & MF_MOUNTAINSURVIVAL) || easy || mountain != 0)) flags &= ~MV_MOUNTAIN;
  if (!((t.flags & (MF_SWAMPSURVIVAL | MF_FLOAT)) || easy || swamp != 0)) flags &= ~MV_SWAMP;
  if (!((t.flags & MF_WASTESURVIVAL) || easy || waste != 0)) flags &= ~MV_WASTE;

  if (!canleavesea(unr)) flags &= ~MV_LAND;
  if (!canseeinsea(unr)) flags &= ~MV_SEA;
  if (getunitfx(unr, FX_NORIVERPASS, 1) >= 1) flags |= MV_NORIVER;

  int32_t m = t.mapmove;
  if (cnr >= 0) m += getitemfx(cnr, AB_MAPSPEED, 1);
  if (m < 0) m = 0;
  if (m > 255) m = 255;
  // The smaller number stays: 255 coming in and a map move of 2 give 2, and a following unit with
  // 3 leaves it at 2.
  uint32_t in = flags & MV_POINTS;
  return (flags & ~MV_POINTS) | ((uint32_t)m < in ? (uint32_t)m : in);
}

// The starting word lacks MV_FLY, and unitmoveflags does not add it, so a flying unit gets its
// easy terrain but no flight bit from this call.
uint32_t armymoveflags(int32_t unr) { return unitmoveflags(-1, unr, 0x3f3ff); }

uint32_t armymove(int32_t cnr) {
  quitif(cnr >= MAXCOMS, "armymove: bad cnr");
  if (cnr < 0 || com[cnr].unr < 0) return 0;
  const int32_t body = com[cnr].unr;
  // Sea, land and flight come from the carrying tests below.
  uint32_t f = unitmoveflags(cnr, body, 0x3f0ff);
  const int32_t p = unit[body].lnr;
  // The province's list holds every living unit standing there, in unit order.
  for (int32_t u = firstlandunit(p); u >= 0; u = nextlandunit(p, u)) {
    const unitrec &x = unit[u];
    if (u == body || x.hp <= 0 || x.lnr != p || x.snr < 0) continue;
    // One unit without forest skill takes MV_FOREST from the whole army.
    if (isunitofcom(u, cnr)) f = unitmoveflags(-1, u, f);
  }
  // The tests are only asked, with drop 0, so no unit leaves its squad. Both 0 and -1 fail the
  // comparison.
  if (landmove(cnr, 0) > 0) f |= MV_LAND;
  if (watermove(cnr, 0) > 0) f |= MV_SEA;
  if (flymove(cnr, 0) > 0) f |= MV_FLY;

  // This pace replaces the points gathered unit by unit above.
  int32_t m = armymapmove(cnr);
  if ((f & MV_FLY) && getitemfx(cnr, AB_FLY, 1) >= 10 && m <= 3)
    m = 3;  // carried by a great flier, the army keeps his pace
  else if (m > 255)
    m = 255;
  if (m < 0) m = 0;
  f = (f & ~MV_POINTS) | (uint32_t)m;
  dbgprintf3("armymove for %s = %d. tele %d. fly %d\n", comnamestr(cnr), m, (int)(f & MV_TELEPORT),
             (int)(f & MV_FLY));
  return f;
}

int32_t terrainclass(int32_t lnr, uint32_t flags) {
  if (badprov(lnr)) return 0;
  const uint32_t t = landgeo[lnr].terrain;
  // Forest and waste are tested first, so a forested mountain is class 1, not 2.
  int32_t c;
  if (t & (TER_FOREST | TER_WASTE))
    c = 1;
  else if (t & (TER_MOUNTAIN | TER_SWAMP | TER_CAVE))
    c = 2;
  else
    return 0;
  if (flags & MV_TELEPORT) return 0;
  if ((flags & MV_FLY) && !storm()) return 0;
  // One fitting skill clears the whole province: MV_FOREST alone makes a forested mountain easy.
  if (((t & TER_FOREST) && (flags & MV_FOREST)) || ((t & TER_MOUNTAIN) && (flags & MV_MOUNTAIN)) ||
      ((t & TER_WASTE) && (flags & MV_WASTE)) || ((t & TER_SWAMP) && (flags & MV_SWAMP)))
    return 0;
  if (fortflags(lnr) & FORT_ROADS) return 0;
  return c;
}

int32_t passok(int32_t, int32_t src, int32_t dst, uint32_t flags) {
  if (badprov(src) || badprov(dst)) return 0;
  // These cross in any weather; the cold and storm tests below bind only the others.
  if (flags & (MV_TELEPORT | MV_MOUNTAIN | MV_FLY)) return 1;
  // Passes are open only while both sides are warm.
  if (cold(src) >= 0 || cold(dst) >= 0) return 0;
  if (storm()) return 0;
  return 1;
}

int32_t riverok(int32_t, int32_t src, int32_t dst, uint32_t flags) {
  if (badprov(src) || badprov(dst)) return 0;
  if (flags & MV_TELEPORT) return 1;
  // The order matters: the river ban overrides flight, the sea bit and the enchantment, but not
  // teleporting.
  if (flags & MV_NORIVER) return 0;
  if ((flags & (MV_FLY | MV_RIVERFLY | MV_SEA)) || globalench(G_RIVERSOPEN)) return 1;
  return cold(src) >= 1 && cold(dst) >= 1;  // frozen
}

int32_t maycrossriver(int32_t player, int32_t src, int32_t dst) {
  if (badprov(src) || badprov(dst)) return 0;
  if (storm()) return 1;
  // Closed unless both sides are below 0, the same cold rule that passok sets for walkers.
  if (oneallied(player, src, dst)) return cold(src) >= 0 || cold(dst) >= 0;
  const int32_t vs = visible(src, player), vd = visible(dst, player);
  // With neither side allied, one unseen province is enough to call the border closed.
  if (!vs || !vd) return 1;
  return (vs && cold(src) >= 0) || (vd && cold(dst) >= 0);
}

int32_t maycrosspass(int32_t player, int32_t src, int32_t dst) {
  if (badprov(src) || badprov(dst)) return 0;
  if (globalench(G_RIVERSOPEN)) return 0;
  // Closed unless both sides have cold of at least 1, matching the frozen river of riverok.
  if (oneallied(player, src, dst)) return cold(src) <= 0 || cold(dst) <= 0;
  const int32_t vs = visible(src, player), vd = visible(dst, player);
  if (!vs || !vd) return 1;
  return (vs && cold(src) <= 0) || (vd && cold(dst) <= 0);
}

int32_t osmc(int32_t player, int32_t src, int32_t dst, uint32_t flags) {
  quitif(badprov(src), "osmc: bad srclnr");
  quitif(badprov(dst), "osmc: bad dstlnr");
  int32_t m = (int32_t)(flags & MV_POINTS);
  if (m <= 0) return STEP_NOTALLOWED;
  // Keeps 100 / m at 1 or more, so no step is ever free; the test above has already ruled out
  // dividing by zero.
  if (m > 100) m = 100;
  const int32_t ssea = seaprov(src), dsea = seaprov(dst);
  if (!(flags & MV_NOBLOCK) && ssea != dsea && globalench(G_RIVERSOPEN)) return STEP_NOTALLOWED;
  const int32_t border = getnborspec(src, dst);
  if ((border & BORDER_PASS) && !passok(player, src, dst, flags)) return STEP_NOTALLOWED;
  if ((border & BORDER_RIVER) && !riverok(player, src, dst, flags)) return STEP_NOTALLOWED;
  if (!(flags & (dsea ? MV_SEA : MV_LAND))) return STEP_NOTALLOWED;
  // The province being left is tested too: an army must be able to stand at both ends.
  if (!(flags & (ssea ? MV_SEA : MV_LAND))) return STEP_NOTALLOWED;

  const int32_t tele = (flags & MV_TELEPORT) != 0, fly = (flags & MV_FLY) != 0;
  // Any step touching the sea takes the full month unless teleporting; flight does not help.
  if (ssea || dsea) return tele ? 100 / m : 100;
  // Entering a province that is not allied costs walkers the full month, and fliers too during a
  // storm. Terrain is not looked at, as no terrain cost could exceed that.
  if (!allied(land[dst].owner, player)) {
    if (tele) return 100 / m;
    if (!fly || storm()) return 100;
    return 100 / m;
  }
  int32_t cs = terrainclass(src, flags), cd = terrainclass(dst, flags);
  // The harder of the two provinces sets the cost. With 3 points easy ground costs 33 and rough
  // ground 66; with 1 point rough ground would be 200 and is held at 100.
  int32_t c = cs > cd ? cs : cd;
  if (c >= 2) return 100;
  if (c == 1) return 200 / m < 100 ? 200 / m : 100;
  return 100 / m;
}

int32_t maysneak(int32_t cnr) {
  checkcom(cnr, "maysneak: bad cnr");
  const int32_t body = com[cnr].unr;
  if (body < 0) return 0;
  int32_t cap = getitemfx(cnr, FX_SNEAKCARRY, 1);
  // A commander who cannot sneak himself is charged before his squads: capacity 4 less his size 2
  // leaves 2 for them.
  if (needscarry(CARRY_SNEAK, body)) {
    cap -= typesize(body);
    if (cap < 0) return 0;
  }
  return carrysquads(cnr, cap, 0, CARRY_SNEAK) && cap >= 0;
}

int32_t watermove(int32_t cnr, int32_t drop) {
  checkcom(cnr, "watermove: bad cnr");
  const int32_t body = com[cnr].unr;
  if (body < 0) return -1;
  if (getitemfx(cnr, AB_UWDAMAGE, 1) >= 100) return -1;
  // Answered before the squads are looked at, so drop removes nobody while the enchantment lasts.
  if (globalench(G_SEAFORALL)) return 1;
  int32_t cap = getitemfx(cnr, AB_SEACARRY, 1);
  if (needscarry(CARRY_SEA, body)) {
    cap -= typesize(body);
    if (cap < 0) return -1;
  }
  if (!carrysquads(cnr, cap, drop, CARRY_SEA)) return 0;
  return cap >= 0;
}

int32_t landmove(int32_t cnr, int32_t drop) {
  checkcom(cnr, "landmove: bad cnr");
  const int32_t body = com[cnr].unr;
  if (body < 0) return -1;
  int32_t cap = getitemfx(cnr, FX_LANDCARRY, 1);
  // A commander who can leave the sea by himself or by an item costs no capacity, leaving all of
  // it to the squads.
  if (getitemfx(cnr, AB_LEAVESEA, 1) > 0) {
    if (cap < 0) return -1;
  } else if (needscarry(CARRY_LAND, body)) {
    cap -= typesize(body);
    if (cap < 0) return -1;
  }
  // The answer can be ignored, as carrysquads refuses outright only for sneaking and sea; here the
  // remaining capacity decides.
  carrysquads(cnr, cap, drop, CARRY_LAND);
  return cap >= 0;
}

int32_t flymove(int32_t cnr, int32_t drop) {
  checkcom(cnr, "flymove: bad cnr");
  const int32_t body = com[cnr].unr;
  // Unlike the other carrying tests this one stops the program when there is no body, so callers
  // must check first, as armymove does.
  quitif(body < 0, "flymove: bad u");
  int32_t cap = getitemfx(cnr, AB_FLY, 1);
  if (needscarry(CARRY_FLY, body)) {
    cap -= typesize(body);
    if (cap < 0) return -1;
  }
  carrysquads(cnr, cap, drop, CARRY_FLY);
  dbgprintf("flymove %d %d\n", cnr, cap);
  if (cap < 0) {
    dbgprintf("No flymove %d\n", cnr);
    return 0;
  }
  return 1;
}

int32_t pathmovecost(int32_t cnr, int32_t src, int32_t dst, int32_t flags) {
  if (cnr < 0) return 0;
  // Passing a ready word spares the walk over the army when several targets are asked about.
  if (flags == -1) flags = (int32_t)armymove(cnr);
  int32_t ok = 0;
  int32_t next = findpath(comowner(cnr), src, dst, flags, &ok, nullptr);
  return ok ? next : 0;
}

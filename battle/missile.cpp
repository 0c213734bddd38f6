/*
 * Fires missile weapons, from choosing which of a unit's weapons can shoot to the point where a
 * shot lands. shoot filters the weapons by ammunition, reloading and distance; fireweapon spends
 * the ammunition and looses the volley; ssq carries out one shot. hitwhere scatters the aim and
 * leaves the landing square in hitx and hity, which ssq reads directly afterwards. A weapon
 * without a flying sprite then strikes at once along its weapon chain, while the others are handed
 * to addmw as missiles in flight.
 */
#include "battle/missile.h"

#include <algorithm>
#include <cstdlib>

#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battle/soundqueue.h"
#include "battleview/missiles.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "frontend/teams.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_combat.h"
#include "game/rules_dump.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_unitstats.h"
#include "game/rules_weapons.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "magic/blast.h"
#include "magic/hitunit.h"

// Overwritten by each call of hitwhere, so the values must be used before the next shot is aimed;
// -1 means that the last call had a bad starting square.
int32_t hitx = -1, hity = -1;

namespace {

constexpr uint32_t WL_MSNOTMAGIC = 0x200000;
constexpr uint32_t WL_MSBONUS = 0x8000000;
constexpr uint32_t WH_MSBEAM = 0x1;
constexpr uint32_t WH_MSNOBLESS = 0x200000;
constexpr uint32_t EH_MSFIRE = 0x80000;
constexpr uint32_t EH_MSDEATH = 0x100000;
constexpr uint64_t BEN_MSFLAMING = 0x800000;
enum { FX_MSSPEED = 302, POSE_MSSHOOT = 4, MSRELOAD = 30 };

// A negative range divides the wielder's strength: -2 with strength 12 reaches 6 squares.
int32_t shotrange(int32_t unr, int32_t w) {
  int32_t r = weapondata[w].range;
  return r >= 0 ? r : getstr(unr) / -r;
}

bool shotatsea(int32_t lnr) { return lnr >= 0 && lnr <= MAXLNR && (landgeo[lnr].terrain & TER_SEA); }

void clampshot(int32_t *x, int32_t *y) {
  *x = std::clamp(*x, 0, bg.w - 1);
  *y = std::clamp(*y, 0, bg.h - 1);
}

void shotpose(unitrec &u, int32_t base) { u.posetimer = static_cast<uint16_t>(random(100) + base); }

// The blessings of the shooter's god and the flaming arrows ride on its shots.
uint32_t shotblessings(int32_t unr, int32_t w) {
  uint32_t lo = weaponlo(w), hi = weaponhi(w), e = 0;
  // Weapons with either flag take neither the blessings nor the flaming arrows.
  if ((lo & WL_MSBONUS) || (hi & WH_MSNOBLESS)) return 0;
  if ((unit[unr].ben & BEN_MSFLAMING) && (lo & WL_MSNOTMAGIC)) e = EH_MSFIRE;
  if (issacred(unr)) {
    int32_t owner = unit[unr].owner;
    if (godpath(owner, 0) >= 9) e = EH_MSFIRE;
    if (godpath(owner, 5) >= 9) e |= EH_MSDEATH;
  }
  return e;
}

void shotsound(int32_t w, int32_t x, int32_t y) {
  int32_t s = weapondata[w].sound;
  if (s > 0) queuesound(static_cast<uint16_t>(s), static_cast<uint16_t>(fxvolume(x, y)), static_cast<uint16_t>(fxpan(x, y)));
}

// An instant shot: the weapon and its chain strike the victim or the square.
void instantshot(int32_t unr, int32_t w, int32_t p, uint32_t e) {
  int32_t n = nbrinsq(hitx, hity);
  // One victim is drawn for the whole chain and not replaced when it dies. On an empty square only
  // weapons with an area have any effect.
  int32_t v = n > 0 ? bgsq[hitx][hity].u[random(n)] : -1;
  int32_t used[MAXWEAPONCHAIN], k = 0;
  for (int32_t cur = w; cur > 0;) {
    used[k++] = cur;
    const weaponrow &wd = weapondata[cur];
    int32_t r = 0;
    if (wd.aoe == 0 && v >= 0 && unit[v].hp > 0) {
      r = hitunit(unr, v, wd.dmg, wd.dt, weaponlo(cur) | WL_SHOT, weaponhi(cur) | e, 1, -1, 0);
      if (wd.explspr[0] >= 0 && wd.explspr[1] >= 1) addunitsqfx(v, wd.explspr[0], wd.explspr[1]);
    } else if (wd.aoe > 0) {
      r = blastsquare(unr, hitx, hity, p, wd.dmg, wd.aoe, wd.dt, weaponlo(cur) | WL_SHOT, weaponhi(cur) | e, wd.explspr[0],
                      wd.explspr[1], 1, -1, 0);
    }
    cur = nextinchain(cur, r, used, k);
  }
}

}  // namespace

uint32_t weaponlo(int32_t w) { return static_cast<uint32_t>(weapondata[w].flags); }
uint32_t weaponhi(int32_t w) { return static_cast<uint32_t>(weapondata[w].flags >> 32); }

int32_t nextinchain(int32_t cur, int32_t result, const int32_t *used, int32_t n) {
  // A negative secondary follows whatever the result was, a positive one only after a result of at
  // least 1.
  int32_t s = weapondata[cur].secondary, next = s < 0 ? -s : s;
  if (s == 0 || (s > 0 && result < 1)) return 0;
  // Mods may link weapons into a ring: a weapon comes once, the chain is bounded.
  if (next >= WEAPONROWS || n >= MAXWEAPONCHAIN || std::find(used, used + n, next) != used + n) {
    dbgprintf("weapon chain of %d stops at %d\n", used[0], next);
    return 0;
  }
  return next;
}

// Returns a random unit on the landing square. -1 can mean a bad start or just an empty square;
// hitx tells them apart.
int32_t hitwhere(int32_t p, int32_t sx, int32_t sy, int32_t tx, int32_t ty, int32_t range) {
  hitx = hity = -1;
  if (sx < 0 || sy < 0) {
    dbgprintf("*** Warning: hitwhere: bad x,y = %d,%d\n", sx, sy);
    return -1;
  }
  if (!onfield(tx, ty)) {
    dbgprintf("*** Warning: hitwhere: bad destx,desty = %d,%d\n", tx, ty);
    clampshot(&tx, &ty);
  }
  int32_t d = griddist(sx, sy, tx, ty);
  // Two shots in 100 fly with a third of their precision and four more with half.
  int32_t r = random(100);
  if (r < 2)
    p /= 3;
  else if (r < 6)
    p /= 2;
  // Precision above 10 counts double, so 14 becomes 18.
  if (p > 10) p = 2 * p - 10;
  p = std::max(p, 0);
  int32_t x = tx, y = ty;
  if (d > 1) {
    for (int32_t t = 0; t < 100; t++) {
      x = tx, y = ty;
      // Precision 18 is exact up to distance 7. At distance 20 it drifts (25 + 0..17) / 18, so 1
      // or 2 random steps on each axis.
      if (d > p / 2 - 2) {
        int32_t n = (d * 5 / 4 + random(p)) / std::max(p, 1);
        for (int32_t i = 0; i < n; i++) x += random(3) - 1;
        for (int32_t i = 0; i < n; i++) y += random(3) - 1;
      }
      // Draws again until the shot lands within two squares of its range; after 100 tries the last
      // square is taken.
      if (griddist(sx, sy, x, y) <= range + 2) break;
    }
  }
  clampshot(&x, &y);
  hitx = x, hity = y;
  int32_t n = nbrinsq(x, y);
  if (n == 0) return -1;
  int32_t v = bgsq[x][y].u[random(n)];
  quitif(v >= MAXUNITS, "hitwhere: bad vic");
  return v;
}

int32_t ssq(int32_t unr, int32_t w, int32_t x, int32_t y) {
  quitif(unr < 0 || unr >= MAXUNITS, "ssq: bad unr");
  if (w < 0 || w >= WEAPONROWS) {
    bug3(1, "ssq: bad w", unr);
    return 0;
  }
  const weaponrow &wd = weapondata[w];
  if (wd.range == 0) {
    bug3(1, "ssq: shooting with zero range weapon", unr);
    return 0;
  }
  unitrec &u = unit[unr];
  const char *name = mondata[u.mnr].name;
  if (x < 0 || y < 0) {
    dbgprintf("ssq: %s firing at bad coord %d,%d\n", name, x, y);
    return 0;
  }
  if (!onfield(u.x, u.y)) {
    dbgprintf("ssq: %s firing from bad coord %d,%d\n", name, u.x, u.y);
    return 0;
  }
  int32_t p = getprec(unr) + wd.att;
  // A thrown weapon's reach is its wielder's strength, not its negative range.
  hitwhere(p, u.x, u.y, x, y, shotrange(unr, w));
  if (!onfield(hitx, hity)) {
    dbgprintf("ssq: %s hit bad coord %d,%d\n", name, hitx, hity);
    return 0;
  }
  uint32_t e = shotblessings(unr, w);
  // The result is 1 either way: it says that the shot was made, not that it hit.
  if (wd.flyspr[0] < 0) {
    instantshot(unr, w, p, e);
  } else {
    int32_t speed = weaponfx(w, FX_MSSPEED);
    addmw(u.x, u.y, hitx, hity, 1, wd.flyspr[0], wd.flyspr[1], -1, 0, unr, w, 0, u.owner, speed ? speed : 2, WL_SHOT,
          e);
  }
  shotpose(u, 100);
  return 1;
}

int32_t fireweapon(int32_t unr, int32_t slot, int32_t x, int32_t y) {
  if (slot < 0 || slot > 7) return 0;
  int32_t w = getmissile(unr, slot);
  if (w <= 0 || w >= WEAPONROWS) return 0;
  unitrec &u = unit[unr];
  const weaponrow &wd = weapondata[w];
  int32_t dx = x - u.x, dy = y - u.y;
  // A beam aimed at an adjacent square is aimed one square further: from x 10 a target at 11
  // becomes 12.
  if ((weaponhi(w) & WH_MSBEAM) && abs(dx) <= 1 && abs(dy) <= 1) x += dx, y += dy;
  dbgprintf2("fireweapon: %s firing %s at %d,%d\n", mondata[u.mnr].name, wd.name, x, y);
  shotsound(w, u.x, u.y);
  u.pose |= POSE_MSSHOOT;
  shotpose(u, 50);
  int8_t &am = amslot(u, slot);
  // In a storm half the shots of weapons without the any-weather flag are lost, and the ammunition
  // is spent all the same.
  if (isstorm(batland) && !(weaponlo(w) & WL_ANYWEATHER) && random(100) < 50) {
    dbgprintf2("storm, no fire\n");
    am--;
    shotpose(u, 100);
    return 0;
  }
  // A volley costs one unit of ammunition however many shots nratt gives it.
  am--;
  if (wd.nratt >= 2) {
    int32_t sum = 0;
    for (int32_t i = 0; i < wd.nratt; i++) sum += ssq(unr, w, x, y);
    return sum;
  }
  // Reloading is stored on top of the ammunition. With 5 left, -2 makes it 35; the next call of
  // shoot takes 30 off without firing, and the one after can fire. -3 makes it 65 and costs two
  // such calls.
  if (am > 0 && (wd.nratt == -2 || wd.nratt == -3))
    am = static_cast<int8_t>(std::min(127, am + (wd.nratt == -2 ? MSRELOAD : 2 * MSRELOAD)));
  return ssq(unr, w, x, y);
}

int32_t shoot(int32_t unr, int32_t x, int32_t y) {
  quitif(unr < 0 || unr >= MAXUNITS, "shoot: bad unr");
  unitrec &u = unit[unr];
  quitif(u.lnr < 0, "shoot: bad lnr");
  // Stays -2 when no weapon was usable and becomes 0 when one is merely reloading.
  int32_t result = -2;
  for (int32_t i = 0; i < 8; i++) {
    int32_t w = getmissile(unr, i);
    if (w <= 0) break;
    int8_t &am = amslot(u, i);
    if (w >= WEAPONROWS || weapondata[w].range == 0 || am <= 0) continue;
    if (shotatsea(u.lnr) && !(weaponlo(w) & WL_ANYWEATHER)) continue;
    if (am > MSRELOAD) {
      am = static_cast<int8_t>(am - MSRELOAD);
      result = std::max(result, 0);
      continue;
    }
    int32_t d = griddist(u.x, u.y, x, y);
    // Targets closer than 4 squares are not shot at. When several weapons fire, the result is that
    // of the last.
    if (d >= 4 && d <= shotrange(unr, w)) result = fireweapon(unr, i, x, y);
  }
  return result;
}

/*
 * Turns a landed missile or a lasting sprite into blasts on its square. landmissile handles the
 * weapon before the spell, as the two are tested separately and one missile may carry both.
 * weaponlanding makes the first blast, follows the weapon's chain with that blast's result, and
 * ends with the blessings. blastside and blastland are shared globals, so they are set before the
 * blast they belong to.
 */
#include "battleview/landings.h"

#include "battleview/battlespr.h"
#include "battleview/missiles.h"
#include "battle/missile.h"
#include "foundation/fatal.h"
#include "game/rules_links.h"
#include "gamedata/weapons.h"
#include "magic/blast.h"

namespace {

constexpr uint32_t SP_LANDFOLLOWUP = 0x40004000;  // a shot's follow-up never misses
enum { W_FIREBLESSING = 292, W_DEATHBLESSING = 448 };

// A follow-up blast on the landing square: it goes on from the first one's victims.
void landfollowup(const missilerec &m, int32_t w) {
  const weaponrow &wd = weapondata[w];
  blastsquare(m.caster, m.x1, m.y1, 10, wd.dmg, wd.aoe, wd.dt, weaponlo(w) | SP_LANDFOLLOWUP, weaponhi(w), wd.explspr[0],
              wd.explspr[1], 1, -1, 1);
}

void weaponlanding(const missilerec &m) {
  int32_t w = m.weapon;
  if (w >= WEAPONROWS) return;
  const weaponrow &wd = weapondata[w];
  blastside = m.side;
  // The missile's 64 flag bits are split: the low half joins weaponlo, the high half weaponhi.
  int32_t r = blastsquare(m.caster, m.x1, m.y1, 10, wd.dmg, wd.aoe, wd.dt, weaponlo(w) | static_cast<uint32_t>(m.flags),
                          weaponhi(w) | static_cast<uint32_t>(m.flags >> 32), wd.explspr[0], wd.explspr[1], 1, -1, 0);
  int32_t used[MAXWEAPONCHAIN], k = 0;
  used[k++] = w;
  // The chain is judged by the first blast: a positive link needs its hit.
  for (int32_t s = nextinchain(w, r, used, k); s > 0; s = nextinchain(s, r, used, k)) {
    used[k++] = s;
    landfollowup(m, s);
  }
  if (m.flags & MSF_FIREBLESSED) landfollowup(m, W_FIREBLESSING);
  if (m.flags & MSF_DEATHBLESSED) landfollowup(m, W_DEATHBLESSING);
}

}  // namespace

void landmissile(int32_t ms) {
  quitif(ms < 0 || ms >= MAXMISSILES, "landmissile: bad ms");
  // A copy, so changes to the missile table during the blasts cannot alter the rest of the
  // landing.
  const missilerec m = missile[ms];
  if (m.weapon > 0) weaponlanding(m);
  if (m.spell > 0) spellblastsquare(m.caster >= 0 ? u2c(m.caster) : -1, m.spell, m.spellpower, m.x1, m.y1);
}

void lastingblast(int32_t lnr, int32_t slot) {
  const battlesprrec &b = battlespr[slot];
  blastland = lnr;
  blastside = b.side;
  blastsquare(b.unit, b.x, b.y, 10, b.damage, 1, b.effect, static_cast<uint32_t>(b.special), 0, -1, 0, 1, -1, 0);
}

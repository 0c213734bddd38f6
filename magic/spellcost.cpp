/*
 * Works out how many gems a caster puts into a spell by trading gems against fatigue, since each
 * extra gem raises the divisor of the fatigue cost by one. It starts from the gems the spell
 * itself demands, adds more while the fatigue is high, and caps the result at the caster's level
 * with bonuses.
 */
#include "magic/spellcost.h"

#include <algorithm>

#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_actionpoints.h"
#include "game/rules_paths.h"
#include "gamedata/spells.h"
#include "magic/battlecast.h"

int32_t spellcost(int32_t cnr, int32_t spell, int32_t gems, int32_t extralevels, int32_t conservative,
                  int32_t *toodear) {
  if (toodear) *toodear = 0;
  if (cnr < 0 || spell < 0 || cnr >= MAXCOMS || spell >= SPELLROWS) return 0;
  const int32_t u = com[cnr].unr;
  if (u < 0 || u >= MAXUNITS) return 0;
  const spellrow &sp = spelldata[spell];
  const int32_t path = sp.path[0];
  const int32_t level = path >= 0 && path < NPATHS ? getpath(cnr, path) : 0;
  const int32_t L = level + (path >= 0 && path < NPATHS ? commbonus(cnr, path) : 0) + extralevels;
  const int32_t cost = sp.fatiguecost;
  int32_t put = cost / 100;
  if (L < sp.pathlevel[0]) put++;
  if (toodear) *toodear = put > L;
  int32_t divisor = std::max(extralevels + level - sp.pathlevel[0] + 1, 1);
  const int32_t burden = unit[u].fatigue + getenc(u, 1);
  if (!conservative) {
    // With 90 fatigue, divisor 1 and at least 4 gems, the share falls from 90 to 45 to 30 for two
    // extra gems.
    while (((cost / divisor >= 25 && divisor < 2) || (cost / divisor >= 40 && divisor < 3)) && put < gems - 2) {
      put++;
      divisor++;
    }
    int32_t q = cost / divisor;
    if (burden + q > 85) {
      while (divisor < 10 && q >= 20) {
        divisor++;
        put++;
        q = cost / divisor;
        if (burden + q <= 85) break;
      }
    }
  } else {
    int32_t q = cost / divisor;
    if (burden + q >= 100) {
      while (divisor < 10 && q >= 30) {
        divisor++;
        put++;
        q = cost / divisor;
        if (burden + q < 100) break;
      }
    }
  }
  return std::min(put, L);
}

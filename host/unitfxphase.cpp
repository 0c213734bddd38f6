// The "Unit effects" phase and the cures healers give their companions.
#include "host/unitfxphase.h"

#include <algorithm>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/afflictions.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "host/phases.h"
#include "host/population.h"

namespace unitfxphase_file {
namespace {

constexpr uint64_t AFF_CRAVING = 1ull << 33;  // craving for flesh
constexpr int32_t MERCPROVINCE = 1504;        // where idle mercenaries stand
enum { MAXCARRIEDGEMS = 30 };  // gems of one kind a commander carries

// The ability counts tenths: 7 adds 1 unrest in 7 months of 10, 20 adds 2 without a roll, and a
// negative value lowers unrest. The result stays within 0 to 500.
void stirunrest(int32_t u, int32_t lnr) {
  const int32_t a = getunitfx(u, FX_UNREST, 1);
  if (a == 0 || lnr < 1 || lnr >= MERCPROVINCE) return;
  int32_t unrest = land[lnr].unrest + a / 10;
  if (a >= 1 && a <= 9 && random(10) < a) unrest++;
  land[lnr].unrest = static_cast<int16_t>(std::clamp(unrest, 0, 500));
}

void eatpeople(int32_t u, int32_t lnr) {
  int32_t e = getunitfx(u, FX_EATPEOPLE, 1);
  const bool inland = lnr >= 1 && lnr <= MAXLNR;
  // Craving adds 3 to the appetite, so a unit without the ability eats too. Where nobody is left
  // it gets an affliction instead, and the cap below then ends the meal at 0.
  if (unit[u].aff & AFF_CRAVING) {
    e += 3;
    if (inland && land[lnr].population <= 0) addafflict(u, -1);
  }
  if (e < 1 || !inland) return;
  e = std::min(e, static_cast<int32_t>(land[lnr].population));
  if (e <= 0) return;
  killpop(lnr, e, 50);
  dbgprintf("popkill %d in lnr %d\n", e, lnr);
}

// The owner's living units of the province in the order shuffleunits gives
// them (ascending, then one swap per entry), read from the province's list.
std::vector<int32_t> shuffledowned(int32_t lnr, int32_t owner) {
  std::vector<int32_t> v;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
    if (unit[u].owner == owner) v.push_back(u);
  const int32_t n = static_cast<int32_t>(v.size());
  // Draws once per listed unit, from the whole list each time; another shuffle would change both
  // the order of cures and the random numbers later code gets.
  for (int32_t i = 0; i < n; i++) std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(random(n))]);
  return v;
}

}  // namespace
}  // namespace unitfxphase_file

using namespace unitfxphase_file;

void host_unitfx() {
  dbgprintf2("host: unitfx\n");
  for (int32_t u = nextlivingunit(0); u >= 0 && u <= highestunit; u = nextlivingunit(u + 1)) {
    const int32_t lnr = unit[u].lnr;
    stirunrest(u, lnr);
    if (unit[u].hp > 0) eatpeople(u, lnr);
  }
}

int32_t curedisease(int32_t healer, int32_t lnr, int32_t owner, int32_t kind, int32_t count) {
  if (lnr < 0 || lnr > MAXLNR || owner < 0 || count <= 0) return 0;
  int32_t total = 0;
  // Only the grinder cure needs the healer's commander; with -1 the cures still happen, but no gem
  // is made.
  const int32_t hc = healer >= 0 && healer < MAXUNITS ? u2c(healer) : -1;
  for (int32_t u : shuffledowned(lnr, owner)) {
    if (kind == CURE_AFFLICTION) {
      if (!isundead(u)) total += healafflict(u);
    } else if (unit[u].aff & AFF_DISEASED) {
      unit[u].aff &= ~AFF_DISEASED;
      total++;
      // At the cap of 30 the unit is still cured and counted, and the gem is lost.
      if (kind == CURE_GRINDER && hc >= 0) com[hc].gems[P_DEATH] = static_cast<int8_t>(std::min(com[hc].gems[P_DEATH] + 1, static_cast<int32_t>(MAXCARRIEDGEMS)));
    }
    // Units needing no cure add nothing, so with count 2 the walk passes them until a second unit
    // is helped.
    if (total >= count) break;
  }
  return total;
}

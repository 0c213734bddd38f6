/*
 * Derives a unit's size from its type plus growth and shrink bits, and rolls where a blow lands.
 * The two size functions read the same three status bits, one giving the resulting size and the
 * other the change. The hit roll starts from plain odds out of ten and turns body, arm and head
 * results into leg hits when the target is big enough for the weapon's length.
 */
#include "game/rules_size.h"
#include <algorithm>
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "game/rules_dump.h"

namespace {

constexpr uint64_t BEN_ENLARGED = 0x80000000;
constexpr uint64_t BEN_GROWN = 0x100ull << 32;
constexpr uint64_t AFF_SHRUNK = 0x1ull << 32;

bool validunit(int32_t u) {
  return u >= 0 && u < MAXUNITS && unit[u].mnr >= 0 && unit[u].mnr <= MAXMNR;
}

}  // namespace

int32_t getsize(int32_t unr) {
  if (unr < 0) return 0;
  quitif(unr >= MAXUNITS, "getsize: bad unr");
  const unitrec &u = unit[unr];
  quitif(u.mnr > MAXMNR, "getsize: bad m");
  if (u.mnr < 0) return 0;
  int32_t s = mondata[u.mnr].size;
  if (u.ben & BEN_ENLARGED) s++;
  if ((u.ben & BEN_GROWN) && s < 4) s++;
  if (u.aff & AFF_SHRUNK) s--;
  return std::clamp(s, 0, 6);
}

int32_t getsizediff(int32_t unr) {
  bug3(unr < 0 || unr > highestunit, "getsizediff: bad unr", unr);
  const unitrec &u = unit[unr];
  if (u.mnr < 0 || u.mnr > MAXMNR) return 0;
  int32_t size = mondata[u.mnr].size;
  int32_t d = 0;
  if ((u.ben & BEN_GROWN) && size <= 3) d++;
  if (u.aff & AFF_SHRUNK) d--;
  if (u.ben & BEN_ENLARGED) d++;
  if (size + d > 6 || size + d < 1) return 0;
  return d;
}

int32_t randhitloc() {
  int32_t r = random(10);
  if (r < 2) return HL_LEG;
  if (r < 7) return HL_BODY;
  if (r < 9) return HL_ARM;
  return HL_HEAD;
}

int32_t hitloc(int32_t attacker, int32_t target, int32_t length) {
  // Without two valid units there are no sizes to compare, so the plain odds decide.
  if (!validunit(attacker) || !validunit(target)) return randhitloc();
  const monrow &a = mondata[unit[attacker].mnr], &t = mondata[unit[target].mnr];
  // Target size 4, attacker 2 and length 1 give diff 2: body and head rolls become legs, arm rolls
  // stay. Length 3 lowers diff to 0 and restores the plain odds.
  int32_t diff = t.size - a.size - std::max(length - 1, 0);
  int32_t r = random(10), loc;
  if (r < 2) loc = HL_LEG;
  else if (r < 7) loc = diff > 1 ? HL_LEG : HL_BODY;
  else if (r < 9) loc = diff > 2 ? HL_LEG : HL_ARM;
  else loc = diff > 0 ? HL_LEG : HL_HEAD;
  dbgprintf2("hitloc %s strikes %s wl%d diff%d -> %d\n", a.name, t.name, length, diff, loc);
  return loc;
}

// Preaching and the two heresies: commanders raise their beneficiary's
// orvane where they stand or wear down a foreign one.
#include <algorithm>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "gamedata/nations.h"
#include "host/orvane.h"
#include "host/phases.h"

namespace {

enum {
  PR_ORD_PREACH = 6,
  PR_ORD_PREACH2 = 43,
  PR_ORD_FHTAGN = 62,
  PR_ORD_TARTARIAN = 63,
  PR_NATT_FHTAGN = 167,
  PR_NATT_TARTARIAN = 36,
  PR_NATT_PREACHBONUS = 45,
  PR_FX_INQUISITOR = 211,
  PR_MAXORVANE = 10,
};

enum preachkind { PR_PREACH, PR_FHTAGN, PR_TARTARIAN };

// The highest-numbered kingdom in play with the heresy's attribute, -1 none.
int32_t hereticnation(int32_t attr) {
  for (int32_t k = MAXKINGDOMS - 1; k >= 0; k--)
    if (isplayer(k) && natattr(k, attr) > 0) return k;
  return -1;
}

bool preachorder(preachkind kind, int32_t ord) {
  switch (kind) {
    case PR_PREACH: return ord == PR_ORD_PREACH || ord == PR_ORD_PREACH2;
    case PR_FHTAGN: return ord == PR_ORD_FHTAGN;
    default: return ord == PR_ORD_TARTARIAN;
  }
}

int32_t preachpower(preachkind kind, int32_t c, int32_t u, int32_t lnr, int32_t b) {
  if (kind == PR_FHTAGN) return 2 * getpath(c, P_HOLY) + 2;
  if (kind == PR_TARTARIAN) return getpath(c, P_DEATH) + 3;
  const landrec &l = land[lnr];
  // An undead preacher gets nothing from his holy path, though the temple and the bonus for the
  // beneficiary's own orvane still count. Holy 3 in a friendly temple gives 2 * 3 + 1 = 7.
  int32_t pw = isundead(u) ? 0 : 2 * getpath(c, P_HOLY);
  if (l.orvowner == b) pw += gf2orv(lnr, PR_NATT_PREACHBONUS, 1, 0);
  if (l.temple && allied(l.fortowner, unit[u].owner)) pw++;
  return pw;
}

// One commander's preaching; true when it moved the orvane.
bool preachone(preachkind kind, int32_t c, int32_t b) {
  const int32_t u = com[c].unr, lnr = unit[u].lnr;
  landrec &l = land[lnr];
  if (kind == PR_PREACH) {
    if (unit[u].owner < 0) return false;
    // Plain preaching ignores the b passed in and works for the leader of the preacher's team; the
    // heresies keep the kingdom their phase looked up.
    b = orvteamleader(unit[u].owner);
  }
  int32_t pw = preachpower(kind, c, u, lnr, b);
  if (kind == PR_PREACH) dbgprintf2("  %s is preaching in %s for %s\n", com[c].name, l.name, b >= 0 && b < MAXKINGDOMS ? nationdata[b].name : "");
  else dbgprintf2(kind == PR_FHTAGN ? "  %s fhtagn in %s\n" : "  %s tartarian in %s\n", com[c].name, l.name);
  // With orvane at 0 nobody's is foreign, whatever orvowner still says, so the next success can
  // claim the province.
  const bool foreign = l.orvane != 0 && l.orvowner != b;
  if (kind == PR_PREACH && foreign && getownfx(u, PR_FX_INQUISITOR) + getmonfx(unit[u].mnr, PR_FX_INQUISITOR) > 0) {
    pw *= 2;
    dbgprintf2("  (using inquisition)\n");
  }
  // A heresy without a kingdom in play can still wear down existing orvane, but has nobody to
  // raise it for.
  if (b < 0 && (kind != PR_PREACH) && l.orvane == 0) return false;
  if (foreign) {
    // Power 4 against orvane 5 succeeds in (3 * 4 - 5) * 5 = 35 cases of 100. However weak the
    // preacher, 1 in 100 remains.
    if (random(100) >= std::max(1, (3 * pw - l.orvane) * 5)) return false;
    l.orvane--;
    return true;
  }
  // Raising stops once orvane has reached the preacher's power. Below that, power 4 succeeds in 60
  // cases of 100, and from power 7 on success is certain.
  if (b < 0 || l.orvane >= pw || random(100) >= 15 * pw) return false;
  l.orvane = static_cast<int16_t>(std::min(l.orvane + 1, static_cast<int32_t>(PR_MAXORVANE)));
  l.orvowner = static_cast<int16_t>(b);
  return true;
}

// Commanders act in record order and each one sees the orvane the previous one left, so several in
// one province can move it by several points.
int32_t preachall(preachkind kind, int32_t b) {
  int32_t n = 0;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || !preachorder(kind, com[c].host_order)) continue;
    // Only the living preach: a commander killed earlier this month does not.
    if (unit[u].hp <= 0 || unit[u].lnr < 1 || unit[u].lnr > landcount) continue;
    if (preachone(kind, c, b)) n++;
  }
  return n;
}

}  // namespace

void host_preach() {
  dbgprintf2("host: preach\n");
  // The -1 is a placeholder, since preachone works out a beneficiary for each plain preacher.
  const int32_t n = preachall(PR_PREACH, -1);
  if (n >= 1) dbgprintf2("  %d successful preachings\n", n);
}

void host_fhtagn() {
  dbgprintf2("host: fhtagn\n");
  // hereticnation may give -1; the commanders still act, but can then only lower orvane.
  preachall(PR_FHTAGN, hereticnation(PR_NATT_FHTAGN));
}

void host_tartarian() {
  dbgprintf2("host: tartarian\n");
  preachall(PR_TARTARIAN, hereticnation(PR_NATT_TARTARIAN));
}

// Throne claims, and the blessings of claimed thrones and sites that every
// team's provinces grant.
#include <array>
#include <map>

#include "foundation/fatal.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_paths.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "host/orvane.h"
#include "host/phases.h"

namespace {

// Settles throne claims and turns them into effects for whole teams. host_claim hands each living
// commander on the claim order to claimone, which stores the claiming team's leader in the
// province's sitevalue. host_blessings then drops claims whose fort has passed to someone not
// allied with that leader, sums the effects 500 to 550 over the forts of each team, and writes the
// sums into the orvanes record of every kingdom in play.
enum { CL_ORD_CLAIM = 69, CL_FEAT_THRONE = 276, CL_BLESSFIRST = 500, CL_BLESSLAST = 550, CL_BLESSCODES = CL_BLESSLAST - CL_BLESSFIRST + 1 };

void claimone(int32_t c) {
  const int32_t u = com[c].unr, lnr = unit[u].lnr, owner = unit[u].owner;
  const int32_t t = orvteamleader(owner);
  // gf2lastsite is a global that goes with the gf2 call just made, so it is read at once and
  // copied before further calls.
  if (gf2(lnr, CL_FEAT_THRONE, 0, 0, 0, 0) < 1 || gf2lastsite < 1) {
    dbgprintf("*** nothing to be claimed here\n");
    return;
  }
  const int32_t site = gf2lastsite;
  const bool god = (unit[u].ben2 & BEN2_PRETENDER) != 0;
  // A pretender may claim without any holy skill. Others need level 3, and below that the order is
  // dropped without a message.
  if (!god && getpath(c, P_HOLY) < 3) {
    com[c].host_order = 0;
    return;
  }
  dbgprintf("%s claiming a throne\n", com[c].name);
  landrec &l = land[lnr];
  // The message goes out only when the claim changes hands, so a repeated claim by the same team
  // stays quiet.
  if (l.sitevalue != t) {
    l.sitevalue = static_cast<uint16_t>(t);
    const int32_t m = newmsg(-1, RCV_ALL, MSG_GENERAL, 0);
    const char *kname = t >= 0 && t < MAXKINGDOMS ? nationdata[t].name : "";
    if (t >= 0 && t < MAXKINGDOMS && kingdom[t].god == c)
      t2msg(m, "%s has claimed %s.", kname, sitedata[site].name);
    else
      t2msg(m, "%s has claimed %s in the name of %s.", com[c].name, sitedata[site].name, kname);
  }
  com[c].host_order = 0;
}

}  // namespace

void host_claim() {
  dbgprintf2("host: claim\n");
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || com[c].host_order != CL_ORD_CLAIM) continue;
    // Only the living claim: a commander killed earlier this month does not.
    if (unit[u].hp <= 0 || unit[u].lnr < 1 || unit[u].lnr > landcount || unit[u].owner < 0) continue;
    claimone(c);
  }
}

void host_blessings() {
  for (int32_t p = 1; p <= landcount; p++) {
    landrec &l = land[p];
    // sitevalue is stored unsigned. The cast turns a stored 65535 back into -1, which counts as
    // unclaimed.
    if (static_cast<int16_t>(l.sitevalue) > 0 && !allied(l.fortowner, static_cast<int16_t>(l.sitevalue))) {
      dbgprintf("  throne in %d declaimed\n", p);
      l.sitevalue = 0;
    }
  }
  // One pass over the provinces: every kingdom in play shares the sums of
  // its team, the kingdoms under one team leader value.
  std::map<int32_t, std::array<int64_t, CL_BLESSCODES>> team;
  int32_t sums[CL_BLESSCODES];
  for (int32_t p = 1; p <= landcount; p++) {
    const int32_t h = land[p].fortowner;
    if (h < 0 || h >= MAXKINGDOMS || kingdom[h].controller == CTRL_NONE) continue;
    gf2sums(p, CL_BLESSFIRST, CL_BLESSLAST, 0, sums);
    auto &t = team[kingdom[h].teamleader];
    for (int32_t i = 0; i < CL_BLESSCODES; i++) t[i] += sums[i];
  }
  for (int32_t k = FIRSTNATION; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller == CTRL_NONE) continue;
    orvanesrec &o = orvanes[k];
    // Cleared before the team lookup, so a kingdom whose team holds no fort ends with no effects
    // instead of last month's.
    for (int32_t i = 0; i < GODEFFECTS; i++) o.effid[i] = 0, o.effval[i] = 0;
    auto it = team.find(kingdom[k].teamleader);
    if (it == team.end()) continue;
    int32_t n = 0;
    // Non-zero sums are packed from slot 0, and index 3 is stored as code 503. When the slots run
    // out, the higher codes are left out.
    for (int32_t i = 0; i < CL_BLESSCODES && n < GODEFFECTS; i++) {
      const int32_t v = static_cast<int32_t>(it->second[i]);
      if (v == 0) continue;
      o.effid[n] = static_cast<uint32_t>(CL_BLESSFIRST + i);
      o.effval[n++] = v;
    }
  }
}

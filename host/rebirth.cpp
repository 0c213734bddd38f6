// Dead gods prayed back to their capitals, and dormant or imprisoned gods
// coming into the world by themselves.
#include <algorithm>
#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/afflictions.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_orvanes.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_comquery.h"
#include "game/rules_hp.h"
#include "game/rules_paths.h"
#include "host/phases.h"
#include "turn/orders.h"

namespace {

enum {
  CALLGOD_DONE = 50,      // progress that brings the god back
  AB_CALLGOD = 411,       // prayer strength of a commander and his items
  AB_GODRETURN = 186,     // removed from a god who returns
  NA_KEEPMAGIC = 268,     // the nation's god returns with all his magic
  REBIRTH_HOLY = 8,
};

// The kingdom whose god the commander calls.
int32_t calledking(int32_t c) {
  const int32_t a = com[c]._a1;
  const int32_t k = a < FIRSTNATION || a >= MAXKINGDOMS ? comowner(c) : a;
  quitif(k >= MAXKINGDOMS, "host_reb: bad p");
  return k;
}

// The god's body, checked: a god commander without one stops the game.
int32_t godbody(int32_t k, const char *fmt) {
  const int32_t g = kingdom[k].god;
  const int32_t u = g >= 0 && g < MAXCOMS ? com[g].unr : -1;
  if (u < 0 || u >= MAXUNITS) {
    char text[200];
    snprintf(text, sizeof text, fmt, u, k);
    quit(text);
  }
  return u;
}

// The god stands in the capital again with full hit points.
bool godreturns(int32_t k, int32_t u) {
  const int32_t cap = kingdom[k].capital;
  if (cap < 1 || cap > landcount) {
    dbgprintf("  god of %d has no capital to return to\n", k);
    return false;
  }
  setunitlnr(u, cap);
  setunithp(u, getmaxhp(u));
  return true;
}

}  // namespace

void host_rebirth() {
  dbgprintf2("host: rebirth\n");
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    if (com[c].host_order != ORD_CALLGOD) continue;
    const int32_t cu = com[c].unr;
    // The dead do not pray, and freed records keep their order byte.
    if (cu < 0 || cu >= MAXUNITS || unit[cu].hp <= 0) continue;
    const int32_t k = calledking(c);
    if (k < 0 || kingdom[k].god < 0) continue;
    const int32_t gu = godbody(k, "host_reb: bad god unr %d (p %d)");
    if (unit[gu].hp > 0) continue;
    const int32_t add = std::max(0, getitemfx(c, AB_CALLGOD, 1) + getpath(c, REBIRTH_HOLY) + random(3) - 1);
    kingdom[k].callgod = static_cast<int16_t>(std::min<int32_t>(kingdom[k].callgod + add, INT16_MAX));
  }
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (kingdom[k].controller < CTRL_HUMAN || kingdom[k].god < 0) continue;
    const int32_t gu = godbody(k, "host_reb: bbbad god unr %d (p %d)");
    if (unit[gu].hp > 0 || kingdom[k].callgod < CALLGOD_DONE) continue;
    if (!godreturns(k, gu)) continue;
    kingdom[k].callgod = 0;
    healafflicts(gu);
    for (int32_t i = 0; i < 4; i++)
      if (unit[gu].fxid[i] == AB_GODRETURN) unit[gu].fxid[i] = 0, unit[gu].fxval[i] = 0;
    if (natattr(k, NA_KEEPMAGIC) <= 0) {
      comrec &g = com[kingdom[k].god];
      for (int32_t p = 0; p < NGEMS; p++)
        if (g.paths[p] > 0) g.paths[p]--;
    }
    for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++)
      if (com[c].host_order == ORD_CALLGOD && com[c].unr >= 0 && calledking(c) == k) com[c].host_order = ORD_DEFEND;
  }
}

void host_awakening() {
  dbgprintf2("host: awakening\n");
  const int32_t turn = gameturn;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (!isplayer(k) || kingdom[k].god < 0) continue;
    const int32_t g = kingdom[k].god;
    const int32_t u = g < MAXCOMS ? com[g].unr : -1;
    quitif(u < 0 || u >= MAXUNITS, "host_awa: bad god unr");
    if (unit[u].hp > 0) continue;
    uint32_t &state = orvanes[k].godstate;
    if (state == GOD_DORMANT) {
      if (turn < 10 || random(4) + 10 > turn) continue;
      if (gameinfo.awaketurn == 0) {
        gameinfo.awaketurn = turn;
        t2msg(newmsg(-1, RCV_ALL, MSG_GENERAL, 0), "The dormant Pretender Gods are awakening.");
      }
      t2msg(newmsg(-1, RCV_ALLIES + k, MSG_GENERAL, 0), "The entire nation rejoices. %s has awakened.",
            rulertitle(k, 0, 1));
      if (godreturns(k, u)) state = GOD_AWAKE;
    } else if (state == GOD_IMPRISONED) {
      if (turn < 28 || random(20) + 28 > turn) continue;
      t2msg(newmsg(-1, RCV_ALLIES + k, MSG_GENERAL, 0), "%s has broken free.", rulertitle(k, 0, 1));
      if (godreturns(k, u)) state = GOD_AWAKE;
    }
  }
}

#include "ai/form.h"

#include "foundation/random.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_actionpoints.h"
#include "game/rules_abilities.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "game/rules_weapons.h"
#include "game/squads.h"
#include "gamedata/weapons.h"
#include "turn/deploy.h"

namespace {

enum { BO_ATTACK = 1, BO_FLYER = 6, BT_REAR = 9, LONGRANGE = 20, FASTAP = 17 };
enum { FX_POISONCLOUD = 106, FX_COLDAURA = 220, FX_HEATAURA = 316 };

bool longrange(int32_t unr) {
  int32_t w = getmissile(unr, 0);
  return w > 0 && w < WEAPONROWS && weapondata[w].range >= LONGRANGE;
}

bool hasaura(int32_t unr) {
  return getunitfx(unr, FX_POISONCLOUD, 1) > 0 || getunitfx(unr, FX_COLDAURA, 1) > 0 || getunitfx(unr, FX_HEATAURA, 1) > 0;
}

}  // namespace

int32_t getcomsquad(int32_t cnr, int32_t slot) {
  if (cnr < 0 || cnr >= MAXCOMS || slot < 0 || slot >= COMSQUADS) return -1;
  comrec &c = com[cnr];
  if (c.snr[slot] == -1) {
    int32_t u = c.unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    c.snr[slot] = getfreesquad(unit[u].owner);
  }
  return c.snr[slot];
}

void aisetbatorders(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  comrec &c = com[cnr];
  for (int32_t s = 0; s < COMSQUADS; s++) {
    if (c.snr[s] < 0) continue;
    int32_t f = firstinsquad(c.snr[s]);
    if (f < 0) continue;
    int32_t x = random(5) - 2, y = random(17) - 8, order = 0, target = 0;
    bool mayhold = true;
    c.sqstate[s] = 0;
    if (canfly(f)) {
      x = -8;
      order = BO_FLYER;
      target = BT_REAR;
      mayhold = false;
    }
    if (longrange(f)) x = -4;
    if (getmaxap(f, 0) >= FASTAP) {
      x = 3;
      y = random(100) >= 50 ? random(3) + 9 : -9 - random(3);
      order = BO_ATTACK;
      target = BT_REAR;
      mayhold = false;
    }
    if (hasaura(f)) {
      x = 8;
      y = random(20) - 10;
      order = BO_ATTACK;
      target = BT_REAR;
    }
    // A big squad sometimes holds back in a block.
    if (mayhold && random(100) < 30 && squadcount(c.snr[s]) > 10) {
      c.sqstate[s] = 1;
      y = random(13) - 6;
    }
    c.sxpos[s] = static_cast<int8_t>(x);
    c.sypos[s] = static_cast<int8_t>(y);
    c.sord[s] = static_cast<uint8_t>(order);
    c.starg[s] = static_cast<uint8_t>(target);
    enfpos(cnr, s);
  }
  int32_t at = -1;
  if (!ismage(cnr) || c.snr[1] == -1) {
    if (c.snr[0] >= 0) at = 0;
    else if (c.snr[3] >= 0) at = 3;
    else if (c.snr[1] >= 0) at = 1;
  } else {
    at = 1;
  }
  if (at >= 0) {
    c.cxpos = static_cast<int8_t>(c.sxpos[at] - 1);
    c.cypos = c.sypos[at];
  }
}

/*
 * Runs one side's commanders at the start of its turn: battle scripts first, then casts of the
 * computer's choice and an order. compturn takes the commanders one by one and calls scriptpass up
 * to twice for each, one script entry a call. spellpos keeps the place in the script from turn to
 * turn, and action points decide how far a commander gets.
 */
#include "battle/compturn.h"

#include "battle/aftermath.h"
#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/bmove.h"
#include "battle/damage.h"
#include "battle/target.h"
#include "battleview/refresh.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_actionpoints.h"
#include "game/rules_links.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/units.h"
#include "magic/battlecast.h"

// The second call strikes only if the first left action points, as move refuses a unit with less
// than 1.
static void melee2(int32_t u) {
  automeele(u);
  automeele(u);
}

static bool hasap(int32_t u) { return unit[u].ap >= 1; }

// The melee that may come before a cast: half the time, unless the caster
// has bonus spells (checked only when asked).
static void premelee(int32_t u, bool bonustest) {
  // The number is drawn before the abilities are looked at, so bonus spells do not change the
  // count of draws.
  if (random(100) < 50 && (!bonustest || getunitfx(u, 334, 1) <= 0)) melee2(u);
}

// Two casts of the computer's choice with their melee around them.
static void choosecasts(int32_t c, int32_t u, int32_t usegems) {
  premelee(u, true);
  com_castspl(c, 0, bgvisible, battleturn, usegems);
  premelee(u, false);
  com_castspl(c, 0, bgvisible, battleturn, usegems);
  melee2(u);
}

// Takes what is left but keeps a debt: 4 becomes 0, -3 stays -3.
static void capap(int32_t u) {
  if (unit[u].ap > 0) unit[u].ap = 0;
}

// One pass over the commander's script; 1 when the entry gave him an order.
// done is set when the script is over.
static int32_t scriptpass(int32_t c, int32_t u, int32_t k, int32_t side, int32_t usegems, bool &done) {
  comrec &cm = com[c];
  unitrec &un = unit[u];
  if (un.order == 5 || (un.ben & 0x100)) return 0;
  quitif(cm.spellpos < 0, "bad spellpos");
  // The end of the script clears the order, so that compturn can go on to casting and a new order
  // in the same turn.
  if (cm.spellpos >= SCRIPTLEN || cm.script[cm.spellpos] == -1) {
    un.order = 0;
    cm.spellpos = SCRIPTDONE;
    done = true;
    return 0;
  }
  int32_t e = cm.script[cm.spellpos];
  if (e >= 1) {
    if (!hasap(u)) return 0;
    premelee(u, true);
    // The melee before may have used up the points; then spellpos stays and the same spell is
    // tried again next turn.
    if (hasap(u)) {
      com_castspl(c, e, bgvisible, battleturn, usegems);
      cm.spellpos++;
    }
    melee2(u);
  } else if (e == 0) {
    if (!hasap(u)) return 0;
    choosecasts(c, u, usegems);
    capap(u);
    cm.spellpos++;
  } else if (e == -2) {
    if (!hasap(u)) return 0;
    int32_t was = un.mnr;
    if (shapechange(u)) {
      // Remembers the former shape while the list has room. The entry is used up below even when
      // shapechange refuses.
      if (shapeundolast < SHAPEUNDOLEN - 1) shapeundo[++shapeundolast] = {u, was};
      fullammo(u);
      eir(u, 1);
      unit[u].ap = (int16_t)(unit[u].ap - getmaxap(u, 0));
    }
    cm.spellpos++;
  } else if (e == -3) {
    if (!hasap(u)) return 0;
    automeele(u);
    if (hasap(u)) automeele(u);
    capap(u);
    cm.spellpos++;
  } else if (e == -4 || e == -5) {
    // Orders to fire or attack wait for the second pass, so an entry before them can still be
    // played this turn. Without a target the order stays as it was, but 1 is returned all the same
    // and compturn gives no other.
    if (k != 1 || !hasap(u)) return 0;
    melee2(u);
    int32_t t = gettarget(side, TK_CLOSEST, u, e == -4 ? 2 : 0);
    if (t >= 0) {
      unitrec &w = unit[u];
      w.order = e == -4 ? UO_FIRE : UO_ATTACK;
      w.a1 = t;
      w.a2 = unit[t].snr;
      w.a3 = -1;
    }
    cm.spellpos++;
    return 1;
  }
  return 0;
}

static bool wantscast(int32_t c, int32_t u) {
  const comrec &cm = com[c];
  int32_t cast = 0;
  // Without an order, a commander casts when weak, immobile or early in the battle. In turns 2 and
  // 3 encumbrance and fatigue together must stay below 25: 4 + 20 casts, 4 + 21 does not.
  if (cm.cord == SO_SPELLS || cm.cord == SO_BEHIND) cast = 1;
  else if (cm.cord == 0)
    cast = unit[u].hp < 45 || isimmobile(u) || battleturn < 2 ||
           ((battleturn == 2 || battleturn == 3) && getenc(u, 1) + unit[u].fatigue < 25);
  if (ismage(c) == 0 && gispl(c, 0) < 1) cast = 0;
  return cast != 0;
}

void compturn(int32_t side) {
  quitif(side < 0 || side > 199, "compturn: bad p");
  roo(side);
  // Gems are held back once the other side has routed, and before turn 8 against an overwhelmed
  // enemy.
  int32_t usegems = 1;
  if (routedside >= 0 && routedside != side) usegems = 0;
  if (overkill[side] && battleturn < 8) usegems = 0;
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    const unitrec &u = unit[i];
    if (u.order == 0 && u.owner == side && u.snr != -1 && u.hp >= 1) ensureorder(i);
  }
  bgshowtick();
  // Every commander with a body on the field, dead or alive, as the scripts
  // have always been run.
  for (int32_t c = 0; c <= highestcom; c++) {
    int32_t u = com[c].unr;
    if (u < 0 || unit[u].owner != side || unit[u].lnr != batland) continue;
    int32_t ordered = 0;
    if (unit[u].ben & 0x40000000) {
      int32_t m = commasters(c);
      dbgprintf("Holding communion slave %s, masters %d\n", unitname(u), m);
      // With a master present the slave loses its points, so neither script, cast nor order
      // follows.
      if (m >= 1) capap(u);
    }
    if (com[c].spellpos < SCRIPTDONE) {
      if (unit[u].ap <= 0) {
        udb(batland);
        continue;
      }
      bool done = false;
      for (int32_t k = 0; k < 2 && !done; k++) ordered |= scriptpass(c, u, k, side, usegems, done);
    }
    if (!ordered && unit[u].ap > 0 && unit[u].order != 5) {
      if (!(unit[u].ben & 0x100) && wantscast(c, u)) choosecasts(c, u, usegems);
      giveselford(c);
    }
    udb(batland);
  }
}

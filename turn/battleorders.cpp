/*
 * Stores battle orders of commanders and squads and puts them into short texts. The line for a
 * commander joins the steps of his script with his own order; a squad's line has the order alone.
 * What a step can pay depends on the steps before it, so its text is made by replaying the script
 * from the start on local copies of the gems, and no record changes. Writing is left to
 * setbattleorder, which ends by having clearbadorders look at the commander again.
 */
#include "turn/battleorders.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_paths.h"
#include "gamedata/spells.h"
#include "host/badorders.h"
#include "magic/spellcost.h"

// Case matters: small letters give orders, capitals give targets as 50 + target. 'N' is 50, target
// 0, which has no text.
const batorderkey batorderkeys[BATORDERKEYS] = {
    {'a', 1},  {'f', 2},  {'g', 4},  {'c', 5},  {'h', 6},  {'r', 7},  {'e', 9},  {'s', 10},
    {'N', 50}, {'A', 52}, {'V', 53}, {'F', 54}, {'C', 55}, {'M', 58}, {'R', 59},
};

namespace {

enum { FX_GEMBONUS = 344 };  // 344 + path: gems the caster has beside those he carries
enum { EFF_BATTLEBOOST = 23, EFF_ASTRALBOOST = 81, ASTRALBOOSTDAMAGE = 40 };
enum { SPELLNUMBERS = 3000 };

bool hascom(int32_t cnr) { return cnr >= 0 && cnr < MAXCOMS && com[cnr].unr >= 0 && com[cnr].unr < MAXUNITS; }

// Targets without a case give an empty text, so the order then stands alone.
const char *targettext(int32_t target) {
  switch (target) {
    case 1: return "commanders ";
    case 2: return "archers ";
    case 3: return "cavalry ";
    case 4: return "fliers ";
    case 5: return "closest ";
    case 7: return "magic users ";
    case 8: return "large monsters ";
    case 9: return "rear ";
    default: return "";
  }
}

// A spell that raises what later spells of the script may spend.
void raiseboosts(int32_t spell, int32_t *boost) {
  const spellrow &s = spelldata[spell];
  if (s.effect == EFF_BATTLEBOOST) {
    const struct {
      int64_t flag;
      int32_t path;
    } single[] = {{0x40000, 0}, {0x2000, 1}, {0x80000, 2}, {0x1000, 3}};
    // Boosts do not add up: a second spell of the same path leaves 1 at 1, and a 2 is never
    // lowered.
    for (const auto &f : single)
      if ((s.damage & f.flag) && boost[f.path] < 1) boost[f.path] = 1;
    if (s.damage & 0x20000)
      for (int32_t p = 0; p < NGEMS; p++) boost[p] = 2;
  }
  if (s.effect == EFF_ASTRALBOOST && s.damage == ASTRALBOOSTDAMAGE && boost[4] < 1) boost[4] = 1;
}

}  // namespace

// Each piece ends in a space so that pieces can be joined. Orders 4, 5, 7 and 10 ignore the stored
// target. Order 9 puts its ending after the target: with target 2 it reads "Fire archers and keep
// distance ".
void ordertext(int32_t order, int32_t target, char *b, int32_t size) {
  mystrcpy(b, "", size);
  const char *text = nullptr;
  bool targeted = true;
  switch (order) {
    case 5: text = "Spells "; targeted = false; break;
    case 7: text = "Retreat "; targeted = false; break;
    case 10: text = "Stay behind troops "; targeted = false; break;
    case 4: text = "Guard commander "; targeted = false; break;
    case 1: text = "Attack "; break;
    case 2: text = "Fire "; break;
    case 3: text = "Fly atk "; break;
    case 6: text = "Hold and Attack "; break;
    case 9: text = "Fire "; break;
    default: return;
  }
  mystrcat(b, text, size);
  if (!targeted) return;
  mystrcat(b, targettext(target), size);
  if (order == 9) mystrcat(b, "and keep distance ", size);
}

void scriptsteptext(int32_t cnr, int32_t t, char *b, int32_t size) {
  mystrcpy(b, "", size);
  if (!hascom(cnr) || t < 0 || t >= SCRIPTLEN) return;
  const comrec &c = com[cnr];
  const int32_t conservative = (unit[c.unr].ben2 & BEN2_CONSERVGEMS) != 0;
  int32_t avail[NPATHS], boost[NPATHS];
  for (int32_t p = 0; p < NPATHS; p++) {
    avail[p] = c.gems[p] + getcomfx(cnr, FX_GEMBONUS + p, 1);
    boost[p] = 0;
  }
  for (int32_t r = 0; r <= t; r++) {
    const int32_t e = c.script[r];
    int32_t p = 0, cost = 0;
    if (e >= 1 && e < SPELLNUMBERS) {
      const spellrow &s = spelldata[e];
      // A negative path counts as path 0, and the remainder keeps the index inside avail and
      // boost.
      p = s.path[0] < 0 ? 0 : s.path[0] % NPATHS;
      int32_t fatigue = 0;
      cost = spellcost(cnr, e, avail[p], boost[p], conservative, &fatigue);
      // A mage short of gems casts with what he has when that still pays
      // the bare spell and he knows its path well enough.
      if (cost >= 1 && cost > avail[p] && avail[p] >= s.fatiguecost / 100 && s.pathlevel[0] <= getpath(cnr, p))
        cost = avail[p];
      // May go below 0, which is the mark for red text. With 3 gems and two steps costing 2 each,
      // avail goes to 1 and then -1, unless the rule above lowers the second cost to 1. The boost
      // is raised only afterwards, so a spell does not help to pay for itself.
      avail[p] -= cost;
      raiseboosts(e, boost);
    }
    // Earlier steps only use up gems; text is made for step t alone.
    if (r < t) continue;
    char text[100];
    // Tested first, so that such a number never indexes spelldata.
    if (e >= SPELLNUMBERS) {
      snprintf(text, sizeof text, "(%d) ", e);
      // The cost test keeps a free spell from turning red on a path that an earlier step has
      // overdrawn.
      dbgprintf("*** bad spellnr %d\n", e);
    } else if (e >= 1 && avail[p] < 0 && cost >= 1) {
      snprintf(text, sizeof text, "##red (%s) ##def ", spelldata[e].name);
    } else if (e >= 1) {
      snprintf(text, sizeof text, "(%s) ", spelldata[e].name);
    } else {
      const char *fixed = "(?) ";
      switch (e) {
        case SC_CAST: fixed = "(cast) "; break;
        case SC_SHAPE: fixed = "(change shape) "; break;
        case SC_HOLD: fixed = "(hold) "; break;
        case SC_FIRE: fixed = "(fire) "; break;
        case SC_ATTACK: fixed = "(attack) "; break;
        default: break;
      }
      mystrcpy(text, fixed, sizeof text);
    }
    mystrcpy(b, text, size);
  }
}

void battleordertext(int32_t cnr, char *b, int32_t size) {
  mystrcpy(b, "", size);
  if (!hascom(cnr)) return;
  const comrec &c = com[cnr];
  char step[200];
  int32_t n = 0;
  // The script ends at the first SC_END; entries behind it are not shown.
  for (; n < SCRIPTLEN && c.script[n] != SC_END; n++) {
    scriptsteptext(cnr, n, step, sizeof step);
    mystrcat(b, step, size);
  }
  if (n > 0) mystrcat(b, " ", size);
  ordertext(c.cord, c.ctarg, step, sizeof step);
  mystrcat(b, step, size);
  // Shown only when the script is empty and the order has no text either.
  if (!b[0]) mystrcpy(b, "<set battle orders>", size);
}

void squadordertext(int32_t cnr, int32_t sq, char *b, int32_t size) {
  mystrcpy(b, "", size);
  if (cnr >= 0 && cnr < MAXCOMS && sq >= 0 && sq < COMSQUADS) ordertext(com[cnr].sord[sq], com[cnr].starg[sq], b, size);
  if (!b[0]) mystrcpy(b, "<set battle orders>", size);
}

void setbattleorder(int32_t cnr, int32_t sq, int32_t v) {
  // v - 50 has to fit the byte it is stored in, so 305 is the highest v accepted.
  if (cnr < 0 || cnr >= MAXCOMS || sq < -1 || sq >= COMSQUADS || v < 0 || v - BO_TARGETS > 255) return;
  comrec &c = com[cnr];
  if (v < BO_TARGETS) {
    // A refused order leaves the old order and target in place.
    if (sq == -1 && (v == BO_GUARD || v == BO_HOLDATTACK || v == BO_FIREDISTANCE)) return;
    if (sq >= 0 && (v == BO_CAST || v == BO_STAYBEHIND)) return;
    (sq == -1 ? c.cord : c.sord[sq]) = static_cast<uint8_t>(v);
    (sq == -1 ? c.ctarg : c.starg[sq]) = 0;
  } else {
    (sq == -1 ? c.ctarg : c.starg[sq]) = static_cast<uint8_t>(v - BO_TARGETS);
  }
  // Runs after the store, so that the new value is what gets checked.
  clearbadorders(cnr);
}

// The -1 for an unknown key can go straight to setbattleorder, which ignores negative values.
int32_t batorderforkey(char key) {
  for (const batorderkey &k : batorderkeys)
    if (k.key == key) return k.v;
  return -1;
}

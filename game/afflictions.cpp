/*
 * Gives units lasting afflictions and heals them. Most are bits of the unit's aff word, while lost
 * eyes and arms are counts changed through addunitfx, with a pair of functions for each.
 * addafflict and addafflict2 try special cases first and then switch on the kind. healafflict
 * stops at its first success, whereas healafflicts works through its list in one pass. Both
 * healers depend on the order of their random draws.
 */
#include "game/afflictions.h"

#include "foundation/random.h"
#include "game/battleprov.h"
#include "game/fxcodes.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_predicates.h"
#include "game/rules_slots.h"
#include "game/rules_weapons.h"
#include "game/unitfx.h"
#include "game/unithooks.h"
#include "gamedata/monsters.h"

namespace {

enum { FX_LOSTARMS = 600, FX_LOSTEYES = 602 };
constexpr uint64_t AFF_WOUNDMARK = 0x2000;       // battle-time: the unit was wounded
constexpr uint64_t AFF_NOTWOHANDS = 0x40000000;  // cleared when an arm grows back
constexpr uint64_t AFF_LOWWORD = 0xffffffffull;

// The rules' percentage roll: one draw.
bool rollunder(int32_t percent) { return random(100) < percent; }

// Clears the bit with the chance; the draw happens only when it is set.
bool cure(unitrec &u, uint64_t bit, int32_t percent) {
  if (!(u.aff & bit) || !rollunder(percent)) return false;
  u.aff &= ~bit;
  return true;
}

// A losable body part of the type whose mark is the one asked for.
bool losespart(int32_t unr, int32_t mark) {
  int32_t flag = 0;
  if (!uas(unr, nullptr, nullptr, &flag, nullptr, nullptr) || flag != mark) return false;
  unit[unr].aff |= AFF_LOSTPART;
  return true;
}

bool mounted(int32_t unr) { return (mondata[unit[unr].mnr].flags & MF_MOUNTED) != 0; }

bool afflictable(int32_t unr) { return unr >= 0 && unr < MAXUNITS; }

}  // namespace

int32_t addfx602(int32_t unr) {
  if (!afflictable(unr)) return 0;
  // Two eyes are the base, AB_EYES adjusts that, and those already lost come off: 2 + 0 - 2 = 0
  // leaves nothing to lose, while 2 + 1 - 2 = 1 lets one more go.
  if (2 + getunitfx(unr, AB_EYES, 1) - getownfx(unr, FX_LOSTEYES) < 1) return 0;
  addunitfx(unr, FX_LOSTEYES, 1, 1);
  return 1;
}

int32_t regaineye(int32_t unr) {
  if (!afflictable(unr) || getownfx(unr, FX_LOSTEYES) < 1) return 0;
  addunitfx(unr, FX_LOSTEYES, -1, 1);
  return 1;
}

int32_t addfx600(int32_t unr) {
  if (!afflictable(unr) || countslots(unr, -1, SK_HAND) < 1) return 0;
  addunitfx(unr, FX_LOSTARMS, 1, 1);
  return 1;
}

int32_t regainarm(int32_t unr) {
  if (!afflictable(unr)) return 0;
  // Cleared before the count is tested, so the bit goes even when no lost arm is recorded and the
  // result is 0.
  unit[unr].aff &= ~AFF_NOTWOHANDS;
  if (getownfx(unr, FX_LOSTARMS) < 1) return 0;
  addunitfx(unr, FX_LOSTARMS, -1, 1);
  return 1;
}

// The early rolls can end the call before kind is looked at, so a caller's kind is not certain to
// be applied. Kinds above 4 act as 4.
void addafflict(int32_t unr, int32_t kind) {
  if (!afflictable(unr)) return;
  unitrec &u = unit[unr];
  if (rollunder(10) && losespart(unr, 1)) return;
  // Outside a battle the first test fails and no draw is made. In a battle the roll comes before
  // the unit is examined, and a unit that does not qualify falls through to the next step.
  if (batland >= 0 && rollunder(10) && isliving(unr) && !(u.aff & AFF_WOUNDMARK)) {
    u.aff |= AFF_WOUNDMARK;
    return;
  }
  // This roll ends the call even when morale of 25 or more keeps the unit from fright.
  if (random(100) < 20) {
    if (mondata[u.mnr].mor < 25) u.aff |= AFF_FRIGHT;
    return;
  }
  if (kind < 1) kind = random(4) + 1;
  switch (kind) {
    case 1:
      if (random(2) == 0)
        addfx602(unr);
      else
        u.aff |= AFF_MUTE;
      break;
    case 2:
      u.aff |= random(2) != 0 ? AFF_NEVERHEAL : AFF_CHESTWOUND;
      break;
    case 3:
      // The result is unused, but dropping the call could change later rolls.
      random(1);
      u.aff |= AFF_WEAKENED;
      break;
    default:
      random(1);
      u.aff |= mounted(unr) ? AFF_FRIGHT : AFF_LIMP;
      break;
  }
}

void addafflict2(int32_t unr, int32_t kind) {
  if (!afflictable(unr)) return;
  unitrec &u = unit[unr];
  if (rollunder(10) && losespart(unr, 0)) return;
  // Noted here because the next line replaces -1 with a random kind.
  const bool nofeeble = kind == -1;
  if (kind < 1) kind = random(4) + 1;
  switch (kind) {
    case 1:
      if (random(2) == 0) {
        // A unit that already has dementia sinks to feeble-mindedness whatever nofeeble says; the
        // flag matters only for the fresh case, where it also skips the 50% draw.
        if (u.aff & AFF_DEMENTIA)
          u.aff |= AFF_FEEBLEMINDED;
        else if (!nofeeble && rollunder(50))
          u.aff |= AFF_FEEBLEMINDED;
        else
          u.aff |= AFF_DEMENTIA;
      } else {
        const int32_t heads = countslots(unr, -1, SK_HEAD);
        // With several heads one is lost. A single head is lost only by a mindless lifeless unit;
        // others go blind if an eye is left, and AB_EYES of -1 still leaves one of the two.
        if (heads >= 2)
          u.aff |= AFF_LOSTHEAD;
        else if (heads == 1 && ismindlesslifeless(unr))
          u.aff |= AFF_LOSTHEAD | AFF_FEEBLEMINDED | AFF_MUTE;
        else if (getunitfx(unr, AB_EYES, 1) >= -1)
          u.aff |= AFF_BLIND;
      }
      break;
    case 2:
      random(1);
      u.aff |= AFF_DISEASED;
      break;
    case 3:
      random(1);
      addfx600(unr);
      break;
    default:
      random(1);
      // An immobile unit cannot be crippled, so the call ends with nothing given.
      if (mondata[u.mnr].flags & MF_IMMOBILE) break;
      u.aff |= mounted(unr) ? AFF_WEAKENED : AFF_CRIPPLED;
      break;
  }
}

int32_t healafflict(int32_t unr) {
  if (unr < 0 || unr > 159999 || unr >= MAXUNITS) return 0;
  unitrec &u = unit[unr];
  // Only the low 32 bits count as something to heal; without them the unit leaves before any draw.
  if (!(u.aff & AFF_LOWWORD)) return 0;
  const bool head = (u.aff & AFF_LOSTHEAD) == 0;  // the head is there to heal
  // The chain stops at the first success, so earlier entries get the first chance. For a unit with
  // only fright and disease, fright goes at 50%, and disease is rolled only after that fails, 25%
  // overall. The eye and arm entries draw when reached, even if nothing was lost.
  const bool healed = cure(u, AFF_FRIGHT, 50) || cure(u, AFF_FEEBLEMINDED, 25) || cure(u, AFF_DISEASED, 50) ||
                      cure(u, AFF_CRIPPLED, 25) || (head && cure(u, AFF_BLIND, 25)) ||
                      (head && rollunder(50) && regaineye(unr)) || cure(u, AFF_WEAKENED, 50) ||
                      (head && cure(u, AFF_MUTE, 25)) || cure(u, AFF_LOSTHEAD, 20) || cure(u, AFF_LOSTPART, 25) ||
                      (rollunder(25) && regainarm(unr)) || (rollunder(50) && regaineye(unr)) ||
                      cure(u, AFF_CHESTWOUND, 50) || cure(u, AFF_LIMP, 50) || cure(u, AFF_NEVERHEAL, 10);
  if (u.cnr >= 0 && unit_hooks.getiba) unit_hooks.getiba(u.cnr);
  return healed ? 1 : 0;
}

void healafflicts(int32_t unr) {
  if (unr < 0 || unr >= 160000 || unr >= MAXUNITS) return;
  unitrec &u = unit[unr];
  if (!(u.aff & AFF_LOWWORD)) return;
  u.aff &= ~(AFF_FRIGHT | AFF_FEEBLEMINDED);
  cure(u, AFF_DISEASED, 90);
  if (u.aff & AFF_CRIPPLED) {
    // Crippling eases to a limp instead of vanishing, and the else keeps that new limp from being
    // healed in the same pass.
    if (rollunder(75)) u.aff = (u.aff & ~AFF_CRIPPLED) | AFF_LIMP;
  } else {
    cure(u, AFF_LIMP, 25);
  }
  // One draw serves both cases: a roll of 30 cures blindness but regrows no eye. A blind unit gets
  // no eye back in this pass, even if it stays blind.
  const int32_t r = random(100);
  if (u.aff & AFF_BLIND) {
    if (r < 75) u.aff &= ~AFF_BLIND;
  } else if (r < 25) {
    regaineye(unr);
  }
  cure(u, AFF_WEAKENED, 50);
  cure(u, AFF_MUTE, 75);
  cure(u, AFF_CHESTWOUND, 50);
  if (rollunder(50)) regainarm(unr);
  cure(u, AFF_LOSTPART, 75);
  cure(u, AFF_LOSTHEAD, 75);
}

void healafflictn(int32_t unr, int32_t n) {
  if (n < 1 || unr >= 160000) return;
  for (int32_t i = 0; i < n; i++) healafflict(unr);
}

/*
 * Runs the screen on which a commander or one of his squads gets battle orders. Each pass of the
 * loop in setbatorders rebuilds the box from the records, draws a frame and turns the returned
 * action code into a change of com or unit, so the next pass shows the result and leaving needs no
 * confirmation. Orders that aim at enemies go on to preferredtarget, and script steps that name a
 * spell go through chooseinto.
 */
#include "turn/screens/batorders.h"

#include <SDL.h>

#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_comquery.h"
#include "game/rules_paths.h"
#include "game/rules_weapons.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "magic/screens/spellchoice.h"
#include "magic/screens/spellinfo.h"
#include "turn/battleorders.h"

namespace batorders_file {
namespace {

// Script rows add their index to BS_ENTRY or BS_DELETE, so deleting the third step returns 202.
// The handler tells the ranges apart by number alone: a script of more than 100 entries would make
// entry codes run into deletion codes, and those into BATORDERACTION at 300.
enum {
  BS_OK = 1,
  BS_CLEAR = 2,
  BS_BACK = 3,
  BS_TOGGLE = 4,
  BS_FLIP = 5,
  BS_CASTANY = 50,
  BS_CASTSPELL = 51,
  BS_SHAPE = 52,
  BS_HOLD = 53,
  BS_FIRE = 54,
  BS_ATTACK = 55,
  BS_ENTRY = 100,  // + script entry
  BS_DELETE = 200,  // + script entry
  FX_SHAPECHANGE = 193,
  SPELLNUMBERS = 3000,
};

constexpr int32_t BS_ORDER = 10;  // + order

struct button {
  int32_t action;
  const char *text, *help;
};

// The order and target the screen changes.
uint8_t &orderof(comrec &c, int32_t sq) { return sq >= 0 ? c.sord[sq] : c.cord; }
uint8_t &targetof(comrec &c, int32_t sq) { return sq >= 0 ? c.starg[sq] : c.ctarg; }

// An inactive button is drawn dim with action 0, as the plain captions are, so it returns none of
// the codes the handler acts on, yet it keeps its help text.
void orderbutton(const button &b, bool active) {
  if (active) boxtext(b.action, "%s", b.text);
  else boxtextc(0, 1, 1, 1, 0.4f, "%s", b.text);
  boxhelp("%s", b.help);
}

// Enemies the order aims at, asked after an order that has a target.
void preferredtarget(comrec &c, int32_t sq, int32_t order) {
  // The codes are the stored target number plus 10, which keeps them clear of the leave code 1:
  // closest enemy is 15 here and goes into the record as 5.
  static const button targets[] = {
      {10, "none", "One random enemy unit and his squad is targeted."},
      {12, "enemy archers", "One random enemy armed with missile weapons and his squad is targeted."},
      {13, "enemy cavalry", "One random mounted enemy and his squad is targeted."},
      {14, "enemy fliers", "One random flying enemy and his squad is targeted."},
      {18, "large enemy monsters", "One random large enemy and his squad is targeted."},
      {15, "closest enemy", "The closest squad is targeted."},
      {19, "rearmost enemies",
       "The rearmost squad is targeted. Attacking units unable to fly will try to move straight forward until they "
       "are along side their intended target. They will then attack. This enables you to outflank enemies if you "
       "have quick and strong units on the flanks."},
  };
  for (;;) {
    cleargui();
    boxtitle("Preferred target");
    boxvspace(4);
    setfontscale(0.9f);
    for (const button &t : targets) {
      // The rearmost target is withheld from squads that are ordered to fire; a commander with the
      // same order may still pick it.
      if (t.action == 19 && sq >= 0 && (order == BO_FIRE || order == BO_FIREDISTANCE)) continue;
      boxtext(t.action, "%s", t.text);
      boxhelp("%s", t.help);
    }
    setfontscale(1);
    // Escape, Enter and Space share code 1, which stores target 0, the same as choosing none.
    addshortcut(1, 27);
    addshortcut(1, 13);
    addshortcut(1, ' ');
    showbox(-1, -1);
    const int32_t a = drawframe(1, 0);
    if (a == 1) {
      targetof(c, sq) = 0;
      return;
    }
    if (a >= 10) {
      targetof(c, sq) = static_cast<uint8_t>(a - 10);
      return;
    }
  }
}

// The entry must lie within the script, which setbatorders checks first. A result below 1 leaves
// the entry as it was: a new step is not added, an old one keeps its spell.
void chooseinto(int32_t cnr, int32_t entry) {
  const int32_t s = choosespell("Choose spell", cnr, 0);
  if (s >= 1) com[cnr].script[entry] = static_cast<int16_t>(s);
}

}  // namespace
}  // namespace batorders_file

using namespace batorders_file;

void batordershortcuts() {
  for (const batorderkey &k : batorderkeys) addshortcut(BATORDERACTION + k.v, k.key);
}

// A bad commander or unit number closes the screen before anything is drawn. After that c refers
// to the live record, so each change takes effect as it is made.
void setbatorders(int32_t cnr, int32_t sq) {
  if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) return;
  comrec &c = com[cnr];
  const int32_t unr = c.unr;
  const bool commander = sq < 0;
  // Counts as having missiles below, so that after a scripted change of shape the firing orders
  // are offered even when the present shape has no missile weapon.
  bool shaped = false;  // a shape change scripted while the screen is open
  for (;;) {
    cleargui();
    setboxw(250);
    if (commander) boxtitle("Set battle orders for %s", c.name);
    else boxtitle("Set battle orders for squad");
    setfontscale(0.85f);
    boxmarker(IT_LEFT);
    // Number of steps before the first SC_END, recounted on each pass. The steps are kept packed
    // at the front, so n is also the slot where the next one goes.
    int32_t n = 0;
    char text[300];
    if (commander) {
      while (n < SCRIPTLEN && c.script[n] != SC_END) n++;
      for (int32_t i = 0; i < SCRIPTLEN; i++) {
        boxstripe(i % 2 ? 2 : 1, 250);
        if (i < n) {
          scriptsteptext(cnr, i, text, sizeof text);
          setnewline(0);
          boxtext(BS_ENTRY + i, "%s", text);
          boxtab(215);
          boxtext(BS_DELETE + i, "<del>");
          setnewline(1);
        } else {
          boxtext(BS_ENTRY + i, " ");
        }
      }
    }
    ordertext(orderof(c, sq), targetof(c, sq), text, sizeof text);
    boxtext(0, "%s", text[0] ? text : " ");
    const bool mage = ismage(cnr) || hasspecialitem(cnr);
    const bool missile = getmissile(unr, 0) >= 1 || shaped;
    if (commander) {
      beginsubbox(0);
      boxmarker(IT_CENTRE);
      boxtext(0, "Single Round Orders");
      boxmarker(IT_LEFT);
      // With a full script the step buttons go dim. The handler repeats the test before it writes,
      // as n would then be one past the last entry.
      const bool room = n < SCRIPTLEN;
      orderbutton({BS_HOLD, "Hold one turn", "The commander will hold his position for one turn."}, room);
      if (mage) {
        orderbutton({BS_CASTANY, "Hold or Cast a spell",
                     "The commander will hold his position. If able to cast a spell he will do so."},
                    room);
        orderbutton({BS_CASTSPELL, "Cast a specific spell",
                     "The commander will try to cast a specific spell. Some spells need magic gems to be cast. If "
                     "all targets are out of range or you do not have enough magic gems to cast the spell the "
                     "computer will choose another spell instead."},
                    room);
      }
      if (missile)
        orderbutton({BS_FIRE, "Hold or Fire missile weapon",
                     "The commander will fire any missile weapons he has or hold his position for one turn."},
                    room);
      if (getunitfx(unr, FX_SHAPECHANGE, 0) > 0)
        orderbutton({BS_SHAPE, "Change shape", "The commander will change shape from human to monster or vice versa."},
                    room);
      orderbutton({BS_ATTACK, "Attack one turn", "Move towards a random enemy for one turn."}, room);
      endsubbox();
    }
    beginsubbox(0);
    boxmarker(IT_CENTRE);
    boxtext(0, "Main Order");
    boxmarker(IT_LEFT);
    if (commander) {
      orderbutton({BS_ORDER + BO_STAYBEHIND, "Stay behind troops",
                   "(s) The commander casts spells, fires missile weapons or if unable to do so tries to place "
                   "himself behind the rearmost unit on the battlefield. "},
                  true);
      orderbutton({BS_ORDER + BO_ATTACK, "Attack", "(a) Move towards enemies in an attempt to engage them in melee."},
                  true);
      if (missile) orderbutton({BS_ORDER + BO_FIRE, "Fire", "(f) Fire missile weapons against enemies."}, true);
      if (mage) orderbutton({BS_ORDER + BO_CAST, "Cast spells", "(c) The computer chooses spells to cast."}, true);
      if (missile)
        orderbutton({BS_ORDER + BO_FIREDISTANCE, "Fire and keep distance",
                     "(e) Units armed with missile weapons fires until their target comes close, then they "
                     "withdraw to a safe distance and continues to fire from there."},
                    true);
      orderbutton({BS_ORDER + BO_RETREAT, "Retreat", "(r) The commander tries to leave the battlefield."}, true);
    } else {
      const button squadorders[] = {
          {BS_ORDER + BO_ATTACK, "Attack", "Move towards enemies in an attempt to engage them in melee."},
          {BS_ORDER + BO_FIRE, "Fire",
           "The squad uses missile weapons until all missiles are used up. If enemies are close to the squad or if "
           "friendly troops are close to the target the squad will advance or attack."},
          {BS_ORDER + BO_GUARD, "Guard commander",
           "The squad moves towards their commander and only attacks enemies if attacked. Up to five bodyguards "
           "will protect the commander during an assassination attempt."},
          {BS_ORDER + BO_HOLDATTACK, "Hold and attack",
           "The squad will hold their position for two turns before advancing. Archers will fire instead of "
           "holding if a target is in range."},
          {BS_ORDER + BO_FIREDISTANCE, "Fire and keep distance",
           "The squad fires missile weapons until their target comes close, then they withdraw to a safe distance "
           "and continue to fire from there."},
          {BS_ORDER + BO_RETREAT, "Retreat", "Retreat from the battle."},
      };
      for (const button &b : squadorders) orderbutton(b, true);
    }
    endsubbox();
    batordershortcuts();
    // A copy, because boxtoggle takes the address of an int32_t while the unit holds a flag bit.
    // It is read again after drawframe, so it has to live until then.
    int32_t conservative = (unit[unr].ben2 & BEN2_CONSERVGEMS) != 0;
    if (commander) {
      boxtoggle(BS_TOGGLE, &conservative, "Conservative magic gem usage");
      boxhelp("(-) When this option is set no unscripted spells costing gems will be cast. The mage will also use "
              "fewer or no gems in order to reduce fatigue from spells.");
      // The key has a code of its own: its branch inverts the bit in the unit and does not look at
      // the copy.
      addshortcut(BS_FLIP, '-');
    }
    boxtext(BS_CLEAR, "Clear orders");
    boxhelp("(Delete) Removes all battle orders. Without any orders casters will default to cast spells, archers "
            "will fire and melee troops will attack.");
    boxvspace(5);
    boxmarker(IT_CENTRE);
    boxtext(BS_OK, "Ok");
    addshortcut(BS_OK, 27);
    addshortcut(BS_OK, 13);
    addshortcut(BS_CLEAR, SDLK_DELETE);
    addshortcut(BS_CLEAR, 'd');
    addshortcut(BS_BACK, SDLK_BACKSPACE);
    setfontscale(1);
    showbox(-1, -1);
    const int32_t a = drawframe(1, 0);
    auto setconservative = [&](bool on) {
      if (on) unit[unr].ben2 |= BEN2_CONSERVGEMS;
      else unit[unr].ben2 &= ~BEN2_CONSERVGEMS;
    };
    const bool room = n < SCRIPTLEN;
    if (a == BS_OK) return;
    // For a squad Backspace clears the orders as Delete does, since the script belongs to the
    // commander; for him it removes just the last step, in the next branch.
    if (a == BS_CLEAR || (a == BS_BACK && !commander)) {
      // Order 0, target 0 and a script full of SC_END make up the cleared state. The gem setting
      // is a flag of the unit and is left alone.
      orderof(c, sq) = 0;
      targetof(c, sq) = 0;
      if (commander)
        for (int16_t &e : c.script) e = SC_END;
    } else if (a == BS_BACK) {
      if (n > 0) c.script[n - 1] = SC_END;
    } else if (a == BS_TOGGLE && commander) {
      setconservative(conservative != 0);
    } else if (a == BS_FLIP && commander) {
      setconservative((unit[unr].ben2 & BEN2_CONSERVGEMS) == 0);
    } else if (a >= BS_ORDER && a < int32_t{BS_CASTANY}) {
      const int32_t order = a - BS_ORDER;
      orderof(c, sq) = static_cast<uint8_t>(order);
      // Reset before asking, so a target chosen for an earlier order does not stay with one that
      // asks for none, such as Retreat.
      targetof(c, sq) = 0;
      if (order == BO_ATTACK || order == BO_FIRE || order == BO_FLYATTACK || order == BO_HOLDATTACK ||
          order == BO_FIREDISTANCE)
        preferredtarget(c, sq, order);
    } else if (a >= BS_CASTANY && a <= BS_ATTACK && commander && room) {
      switch (a) {
        case BS_CASTANY: c.script[n] = SC_CAST; break;
        case BS_CASTSPELL: chooseinto(cnr, n); break;
        case BS_SHAPE:
          c.script[n] = SC_SHAPE;
          shaped = true;
          break;
        case BS_HOLD: c.script[n] = SC_HOLD; break;
        case BS_FIRE: c.script[n] = SC_FIRE; break;
        default: c.script[n] = SC_ATTACK; break;
      }
    } else if (a >= BS_ENTRY && a < BS_ENTRY + int32_t{SCRIPTLEN} && commander) {
      const int32_t e = c.script[a - BS_ENTRY];
      if (e >= 0 && e < SPELLNUMBERS) chooseinto(cnr, a - BS_ENTRY);
    } else if (a <= -BS_ENTRY && a > -BS_ENTRY - int32_t{SCRIPTLEN} && commander) {
      // A negative row code shows the spell instead of changing it: -103 is the fourth row,
      // script[3].
      const int32_t e = c.script[-a - BS_ENTRY];
      if (e >= 1 && e < SPELLNUMBERS) showspell(e);
    } else if (a >= BS_DELETE && a < BS_DELETE + int32_t{SCRIPTLEN} && commander) {
      // Closes the gap to keep the steps packed: deleting the second of A B C D leaves A C D. The
      // shift does not clear the last entry, so it is set to SC_END afterwards.
      for (int32_t i = a - BS_DELETE; i < SCRIPTLEN - 1; i++) c.script[i] = c.script[i + 1];
      c.script[SCRIPTLEN - 1] = SC_END;
    } else if (a >= BATORDERACTION && a < BATORDERACTION + 100) {
      setbattleorder(cnr, sq, a - BATORDERACTION);
    }
  }
}

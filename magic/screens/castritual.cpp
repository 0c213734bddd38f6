/*
 * Walks the player through ordering a ritual, from the choice of spell through its target and gems
 * to castrit, which has the last word. castritualmenu checks the commander, finds the spell and
 * whether it is free, and reports refusals; cr_dialogs asks the questions that depend on the
 * spell. Between them a result of 1 means the order stands, 0 that a dialog was left, and the CCLS
 * codes name refusals. After any result but 1 the commander's former order is applied again.
 * registermagicscreens hooks this path into the order menu.
 */
#include "magic/screens/castritual.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "game/dialogs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"
#include "gamedata/spells.h"
#include "gfx/frame.h"
#include "gui/dialogs.h"
#include "magic/itemritual.h"
#include "magic/ritualchecks.h"
#include "magic/ritualorders.h"
#include "magic/screens/giveitem.h"
#include "magic/screens/spellchoice.h"
#include "magic/spells.h"
#include "magic/wishes.h"
#include "turn/ordermenu.h"
#include "turn/orders.h"
#include "worldmap/screens/picker.h"

namespace castritual_file {
namespace {

enum { CR_UNITTARGET = 10039, CR_DISPEL = 10030, CR_BACKGROUND = 8 };

// The answers of the target and gem dialogs, then the order; castrit's own
// checks decide as they do for the computer players.
int32_t cr_dialogs(int32_t cnr, int32_t spell, int16_t free) {
  const int32_t unr = com[cnr].unr;
  const int32_t owner = unit[unr].owner, lnr = unit[unr].lnr;
  const spellrow &s = spelldata[spell];
  int32_t cost = 0;
  const int32_t level = ccls(cnr, spell, &cost);
  // A negative level is a refusal code. A free casting passes codes from CCLS_GEMS upward and goes
  // on to the dialogs; lower codes end it here too.
  if (level < 0 && !(free && level >= CCLS_GEMS)) return level;
  ritanswers answers{-1, -1};
  const int32_t range = ritualrange(cnr, spell);
  // Without range there is no province to pick. Two effects still ask something here; other spells
  // go on with choice at -1.
  if (range < 1) {
    if (s.effect == CR_UNITTARGET) {
      char title[100];
      snprintf(title, sizeof title, "Cast %s on", s.name);
      answers.choice = choosecom(title, owner, lnr, 0, -1, 1, 1, 0, 0, 0, 0);
      if (answers.choice < 0) return 0;
    } else if (s.effect == CR_DISPEL) {
      answers.choice = chooseglobench("Dispel which enchantment");
      if (answers.choice < 0) return 0;
    }
  } else {
    int32_t initial = ritualtarget(owner, cnr, spell);
    if (initial < 1) initial = lnr;
    // The two starting values differ in bit 0x20000. A spell with FX_WALKABLE and FX_NOWATERTRACE,
    // for example, starts at 0x10300 and ends with 0x10200.
    int32_t flags = getspellattr(spell, FX_WALKABLE) > 0 ? 0x10300 : 0x30300;
    if (getspellattr(spell, FX_NOWATERTRACE) > 0) flags &= ~0x100;
    if (getspellattr(spell, FX_NOLANDTRACE) > 0) flags &= ~0x200;
    const int32_t t = selectland(owner, lnr, initial, range, flags, "Select target province for %s", s.name);
    // A province that stc refuses counts as a cancelled choice, so the caller restores the old
    // order without a message.
    if (t < 1 || stc(cnr, spell, t, 1) < 0) return 0;
    answers.choice = t;
  }
  // A free casting skips the gem dialog and hands castrit gems at -1.
  if (!free) {
    const int32_t gems = choosevis(cnr, spell, 0);
    if (gems < 0) return 0;
    // The dialog took the gems from the treasury; the order takes them
    // itself, so they go back first and are taken once.
    const int32_t path = s.path[0];
    if (path >= 0 && path < NGEMS && owner >= 0 && owner < MAXKINGDOMS)
      kingdom[owner].gems[path] = static_cast<int16_t>(kingdom[owner].gems[path] + gems);
    answers.gems = gems;
  }
  return castrit(cnr, spell, free, answers);
}

}  // namespace
}  // namespace castritual_file

using namespace castritual_file;

void castritualmenu(int32_t cnr, int32_t monthly, int32_t itemspell) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "castritual: bad cnr");
  quitif(com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "castritual: bad unr");
  int32_t spell = itemspell;
  int16_t free = 1;
  if (spell < 1) {
    setbackground(CR_BACKGROUND);
    char title[500];
    snprintf(title, sizeof title, monthly ? "Cast Ritual Spell (%s) (monthly)" : "Cast Ritual Spell (%s)",
             com[cnr].name);
    guiresetslot();
    spell = choosespell(title, cnr, 1);
    guiresetslot();
    if (spell < 1 || !rho(cnr)) return;
    free = 0;
    // A spell chosen from the list is also free when it is among the first four rituals the
    // commander's items grant. itemritual answers 0 when it runs out, which cannot match since
    // spell is at least 1 here.
    for (int32_t i = 0; i <= 3; i++)
      if (itemritual(cnr, i) == spell) free = 1;
  }
  if (!isspellrow(spell)) {
    reapply(cnr);
    return;
  }
  const int32_t r = cr_dialogs(cnr, spell, free);
  if (r == CCLS_NOTWATER) msgbox("This spell cannot be cast under water.");
  else if (r == CCLS_NEEDWATER) msgbox("This spell can only be cast under water.");
  else if (r == CCLS_IMMOBILE) msgbox("The caster is too immobile to use this spell.");
  else if (r == CCLS_TERRAIN) msgbox("Wrong terrain for this ritual.");
  if (r == 1) {
    // The order is made monthly only when it really is ORDER_RITUAL by now, so no other order is
    // turned into a monthly one.
    if (monthly && com[cnr].host_order == ORDER_RITUAL) com[cnr].host_order = ORDER_MONTHLYRITUAL;
    return;
  }
  // Nothing was ordered: the order the commander held comes back.
  reapply(cnr);
}

namespace {
int32_t wishbox(const char *question, char *buf, int32_t size) { return inputbox1(question, buf, size - 1, 0); }
}  // namespace

// Fills only hooks that are still empty, so one set earlier stays and a second call changes
// nothing.
void registermagicscreens() {
  if (!ordermenu_hooks.ritual) ordermenu_hooks.ritual = castritualmenu;
  if (!wishprompt) wishprompt = wishbox;
}

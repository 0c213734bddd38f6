/*
 * Closes a battle and leaves its units fit for the world outside it. aftermath runs the last
 * rounds, cleans up each survivor, undoes shape changes, returns blood slaves and then deals out
 * dropped items; this order matters, since the earlier steps can still add to the drop list.
 * Commanders' deaths feed that list through prophetdied, loseallitems and dropitem. The steps
 * depend on batland, which is therefore cleared last.
 */
#include "battle/aftermath.h"

#include <initializer_list>

#include "battle/battlemap.h"
#include "battle/battlestate.h"
#include "battle/damage.h"
#include "battle/driver.h"
#include "battle/newround.h"
#include "battle/pickers.h"
#include "battle/target.h"
#include "battle/tempunits.h"
#include "battleview/refresh.h"
#include "battleview/battlespr.h"
#include "battleview/missiles.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/halloffame.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_links.h"
#include "game/rules_squads.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "host/battlesupport.h"
#include "host/unitforms.h"
#include "magic/items.h"
#include "magic/unitfx.h"
#include "game/squadunits.h"

droppeditem droppeditems[DROPPEDITEMS];
int16_t droppedlast = -1;
shapeundorec shapeundo[SHAPEUNDOLEN];
int32_t shapeundolast = -1;

enum { M_BLOODSLAVE = 326 };

// Cancels an effect by adding its negative: a value of 3 is answered with -3. If several of the
// four slots match, the last one counts.
static void removeownfx(int32_t unr, int32_t id) {
  int32_t v = 0;
  const unitrec &u = unit[unr];
  for (int32_t i = 0; i < 4; i++)
    if (u.fxid[i] == id) v = u.fxval[i];
  if (v != 0) addunitfx(unr, id, -v, 1);
}

static bool special(int32_t owner) {
  return owner >= 0 && owner < MAXKINGDOMS && kingdom[owner].controller == CTRL_SPECIAL;
}

// A dispersed unit retreats when its side may flee; otherwise it is struck
// down in the battle province.
static void dispersed(int32_t i) {
  unitrec &u = unit[i];
  // A side making its last stand may not flee, so its dispersed units go on to the blows below.
  bool ls = (u.owner == rightplayer && laststand_def) || (u.owner == leftplayer && laststand_att);
  if (!special(u.owner) && batland > 0 && u.home != -2 && !ls) {
    // a1 keeps the province the unit flees from, since its own province number is about to be
    // replaced.
    u.a1 = batland;
    u.order = 10;
    setunitsnr(i, -1);
    setunitlnr(i, LNR_RETREATING);
    u.x = u.y = -1;
    return;
  }
  if (!special(u.owner) && u.home != -2) {
    // The unit is put back in the battle province for the blows. At most 11 are struck, and they
    // stop once it is dead or has left.
    setunitlnr(i, batland);
    for (int32_t k = 0; k < 11 && unit[i].hp > 0 && unit[i].lnr == batland; k++) damage(i, 999, 0x2000, 0, 0);
  }
  // Catches whoever still lives, and is the only blow for special owners and for units whose home
  // is -2.
  if (unit[i].hp > 0) damage(i, 9999, 0, 0, 0);
}

static void survivor(int32_t i) {
  unitrec &u = unit[i];
  // Done before the test for hit points, so that the dead lose these squad numbers too.
  if (u.snr >= 19000 && u.snr <= 19999) setunitsnr(i, -1);
  if (u.hp <= 0) return;
  for (int32_t id : {186, 255, 250}) removeownfx(i, id);
  bool away = u.lnr == LNR_DISPERSED;
  if (u.lnr != batland && !away) return;
  u.x = u.y = -1;
  u.fatigue = 0;
  u.morbns = 0;
  u.atk = 0;
  // Those who stayed gain 4 experience, the dispersed 1, and types with morale 50 none.
  if (mondata[u.mnr].mor != 50) u.xp = (int16_t)(u.xp + (away ? 1 : 4));
  clearbattlestatus(i);
  int32_t c = u2c(i);
  if (c >= 0) getiba(c);
  // A squad that no commander leads any more is dissolved.
  if (u.snr != -1 && findsquadcom(u.snr) == -1) setunitsnr(i, -1);
  shapechangefx(i);
  if (!away) return;
  // The dispersed die without dropping anything.
  droppeditem saved[DROPPEDITEMS];
  // Killing a commander can append to the drop list, so list and count are copied before and put
  // back after. Entries from earlier deaths survive this.
  int16_t savedlast = droppedlast;
  for (int32_t k = 0; k < DROPPEDITEMS; k++) saved[k] = droppeditems[k];
  dispersed(i);
  for (int32_t k = 0; k < DROPPEDITEMS; k++) droppeditems[k] = saved[k];
  droppedlast = savedlast;
}

// Shape changes made in battle are taken back, the latest first.
static void undoshapes() {
  // The count may run past the table, so the walk starts at entry 99 at the latest. Going
  // backwards matters for a unit changed twice: from A to B to C it returns to B, then to A.
  for (int32_t e = shapeundolast < SHAPEUNDOLEN ? shapeundolast : SHAPEUNDOLEN - 1; e >= 0; e--) {
    int32_t u = shapeundo[e].unr;
    if (u < 0 || u >= MAXUNITS) continue;
    // One call need not reach the old type, so up to ten are made. eir in mode 1 puts items that
    // no longer fit on the battlefield list, which is why items are dealt out later.
    for (int32_t k = 0; k < 10 && unit[u].hp > 0 && unit[u].mnr != shapeundo[e].mnr; k++) {
      shapechange(u);
      eir(u, 1);
    }
  }
}

// Blood slaves that followed a master go back into his purse.
static void returnslaves() {
  for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) {
    const unitrec &u = unit[i];
    if (u.hp <= 0 || u.mnr != M_BLOODSLAVE || u.order != UO_FOLLOW) continue;
    // The master is read before the blow, as death may alter the record. The slave dies even if no
    // living master is found, and then no gem is returned.
    int32_t a1 = u.a1;
    damage(i, 9999, 0, 0, 0);
    int32_t m = a1 >= 0 && a1 < MAXUNITS ? u2c(a1) : -1;
    if (m < 0 || unit[a1].hp <= 0 || unit[a1].lnr != batland) continue;
    // Gem counts are signed bytes; at 127 a returning slave adds nothing.
    if (com[m].gems[P_BLOOD] < INT8_MAX) com[m].gems[P_BLOOD]++;
  }
}

// What the dead dropped goes to random commanders on the field; an item
// with an owner only to one of the owner's.
static void handoutitems() {
  if (abortable) return;
  for (int32_t e = 0; e <= droppedlast && e < DROPPEDITEMS; e++) {
    const droppeditem d = droppeditems[e];
    const char *name = itemdata[d.item].name;
    dbgprintf("Lottar ut magiskt foremal, %s\n", name);
    // One commander is drawn for each item. If an owned item meets another side's commander there
    // is no second draw, and it goes to nobody.
    int32_t c = randcom(batland, -1, 0);
    if (c < 0) continue;
    int32_t cu = com[c].unr;
    if (d.owner != ITEMFORANY && unit[cu].owner != d.owner) continue;
    dbgprintf("Got magic Item, %s\n", name);
    if (getitem(c, d.item) < 0) continue;
    // Mode 2 sends what the finder has no slot for to the laboratory.
    eir(cu, 2);
    dbgprintf("Got message, %s\n", name);
    int32_t m = newmsg(-1, unit[cu].owner, MSG_COMMANDER, c);
    t2msg(m, "%s has found a magic item, %s.", com[c].name, name);
  }
}

void aftermath() {
  for (int32_t r = 0; r < AFTERROUNDS; r++) {
    newround(leftplayer, 0, 1);
    newround(rightplayer, 0, 1);
    // r counts from 0, so hit points are settled after the sixth of the ten pairs of rounds.
    if (r == 5) endbattlehpall();
  }
  for (int32_t s = 0; s < AFTERSTEPS; s++) {
    for (int32_t i = firstlandunit(batland); i >= 0; i = nextlandunit(batland, i)) unitroundfx(i);
    // Ten steps are paced for the viewer; the other 80 run without a wait.
    if (s < 10) battlewait();
  }
  if (bgvisible) bgwait(1500);
  dbgprintf("- Battle Aftermath (check=%d) -\n", battlechecksum());
  bgvisible = 0;
  ratu(batland, 1);
  resetbattlespr();
  for (int32_t i = nextfieldunit(0); i <= highestunit; i = nextfieldunit(i + 1)) survivor(i);
  undoshapes();
  returnslaves();
  handoutitems();
  // Spent enchantments are freed first, so that the mark of the highest one in use can then sink
  // past them.
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
    if (ench[e].kind > 0 && ench[e].strength <= 0) ench[e].kind = 0;
  while (highestench >= 0 && ench[highestench].kind <= 0) highestench--;
  if (battle_hooks.showend) battle_hooks.showend();
  dbgprintf("-------------------\n");
  batland = -1;
}

void dropitem(int32_t item, int32_t owner) {
  if (item < 1 || item > 999) return;
  bool lost = false;
  if ((itemdata[item].aff & 0x8000) && random(100) < 90) lost = true;
  int32_t r = random(100);
  // The chance grows by 15 in 100 with each level: level 0 gives 15, level 3 gives 60, and from
  // level 6 on it is certain. The roll above is a separate one.
  if (15 * (itemdata[item].constlevel + 1) > r) lost = true;
  uint16_t to;
  // A lost item is open to any finder unless its 0x200 bit ties it to the owner. One that is not
  // lost stays with the owner's side, and without an owner it vanishes.
  if (!(itemdata[item].ben2 & 0x200) && lost) to = ITEMFORANY;
  else if (owner >= 0) to = (uint16_t)owner;
  else return;
  // With 50 entries the list is full, and further items are gone.
  if (droppedlast >= DROPPEDITEMS - 1) return;
  droppeditems[++droppedlast] = {(uint16_t)item, to};
}

void loseallitems(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  comrec &c = com[cnr];
  dbgprintf2("loseallitems: cnr %d(%s) unr %d\n", cnr, c.name, c.unr);
  quitif(c.unr >= MAXUNITS, "loseallitems: bad unr");
  int32_t owner = c.unr >= 0 ? unit[c.unr].owner : -1;
  for (int16_t &it : c.items) {
    dropitem(it, owner);
    it = 0;
  }
  for (int8_t &g : c.gems) g = 0;
}

void prophetdied(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "prophetdied: bad unr");
  unitrec &u = unit[unr];
  if (u.hp > 0) setunithp(unr, 0);
  setunitlnr(unr, -1);
  clearbattlestatus(unr);
  setunitsnr(unr, -1);
  int32_t c = u2c(unr);
  if (c < 0) return;
  comrec &cm = com[c];
  cm.deaths++;
  // Must run before the links are cut below, because the owner of the drops is read through the
  // commander's unit.
  loseallitems(c);
  communion(unr);
  cm.host_order = 0;
  for (int32_t &s : cm.snr) s = -1;
  // The hall of fame names its commanders by record: those stay, as do gods
  // and heroes.
  if ((u.ben2 & BEN2_PRETENDER) || cm.heroab != 0 || isinhof(c)) {
    setunitlnr(unr, LNR_DEADKEPT);
  } else {
    // Both directions are cleared together, so neither record points at the other and the
    // commander's can be used again.
    setcomunr(c, -1);
    u.cnr = -1;
  }
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if ((kingdom[k].controller == CTRL_HUMAN || kingdom[k].controller == CTRL_AI) && kingdom[k].prophet == c) {
      dbgprintf("  Prophet for kingdom %d has died\n", k);
      kingdom[k].prophet = -6;
    }
  while (highestcom > 0 && com[highestcom].unr < 0) highestcom--;
}

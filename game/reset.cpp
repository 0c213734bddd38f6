/*
 * Brings the shared game tables back to their empty state. cleargame runs the whole sequence: last
 * indexes to -1, then the registered hooks, then the record tables, with messages kept or dropped
 * by its argument. Work that belongs to the program's run and not to one game sits behind
 * firstreset, which is cleared at the very end.
 */
#include "game/reset.h"

#include <cstring>

#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/sitelists.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/names.h"

int32_t endcondition;
resethooks reset_hooks;

static bool firstreset = true;  // the work of the program's first reset is done once

void clearlands() {
  for (landrec &l : land) {
    // Fields the reset gives no value of their own start at 0, as at program
    // start, so nothing of an earlier game survives into the next.
    memset(&l, 0, sizeof l);
    // Set after the memset, which would wipe them. For orvowner 0 is a valid kingdom, so the empty
    // mark has to be another value.
    l.population = -1;
    l.corpses[0] = l.corpses[1] = -1;
    l.tax = 100;
    l.orvowner = -1;
    l.poptype = 0xff;
  }
  relistsites();
}

static void settlespritecounter(spritecounter &c, int32_t builtin) {
  // The base is never below next: next 5 with builtin 9 gives 9, next 12 with builtin 9 gives 12.
  c.base = builtin > c.next ? builtin : c.next;
}

void cleargame(int16_t clearmessages) {
  // These hold last indexes, not counts, so a loop up to and including landcount runs zero times
  // after the reset.
  highestunit = -1;
  highestcom = -1;
  highestench = -1;
  landcount = -1;
  usedheroes.last = -1;
  if (reset_hooks.battlesprites) reset_hooks.battlesprites();
  if (reset_hooks.newgameplayers) reset_hooks.newgameplayers();
  if (reset_hooks.burninglist) reset_hooks.burninglist();
  endcondition = 0;

  clearresearch();
  clearenchs();
  clearunits();
  clearcoms();
  clearspellbooks();
  clearkingdoms();

  for (int32_t l = 0; l < PROVNAMELISTS; l++) provnamehigh[l] = namelisthigh(provnamelists[l], PROVNAMELEN);

  clearorvanes();
  clearmercs();
  clearlands();
  clearscorelist();
  cleargameinfo();

  if (clearmessages) {
    clearallmsgs();
    clearletters();
  }

  if (firstreset) {
    clearacceptedpasswords();
    settlespritecounter(modspritecounters[SPRC_MONSTER], monsprnext());
    settlespritecounter(modspritecounters[SPRC_ITEM], itemsprmax());
    highestmon = lastbuiltinmon();
    statshighestmon = highestmon;
    memset(fixednames, 0, sizeof fixednames);
  }

  clearpasswords();
  clearevthappen();
  cleareventcal();

  gameturn = -1;
  firstreset = false;
}

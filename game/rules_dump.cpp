/*
 * Writes a unit's state to the debug log and ends the program on broken records. checkcom checks
 * the commander number and passes his unit to checkunit, which reports a bad owner or a dead unit
 * through bug3. bug3 logs, dumps the unit, shows the message and quits.
 */
#include "game/rules_dump.h"
#include <cstdio>
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"

bughooks bug_hooks;

// From game/settings.h, whose constants clash with the record sizes.
#include "game/settings.h"

void dumpunit(int32_t unr) {
  dbgprintf("--------- Unit nbr %d ------------\n", unr);
  if (unr >= 0 && unr < MAXUNITS) {
    const unitrec &u = unit[unr];
    // Names are looked up only for numbers within their tables, so a damaged record can still be
    // dumped.
    if (u.owner >= 0 && u.owner < MAXKINGDOMS)
      dbgprintf("owner: %d (%s)\n", u.owner, nationdata[u.owner].name);
    else
      dbgprintf("owner: %d\n", u.owner);
    if (u.mnr >= 1 && u.mnr <= MAXMNR) {
      dbgprintf("type: %d (%s)\n", u.mnr, mondata[u.mnr].name);
      dbgprintf("hp: %d  lnr: %d  snr: %d  order: %d\n", u.hp, u.lnr, u.snr, u.order);
      dbgprintf("x:%d  y:%d\n", u.x, u.y);
    }
  }
  dbgprintf("\n");
}

void bug3(int32_t cond, const char *message, int32_t unr) {
  // Only the low 16 bits decide: a condition of 0x10000 counts as false.
  if ((int16_t)cond == 0) return;
  dbgprintf("bug3 %d: %s\n", unr, message);
  dumpunit(unr);
  char text[MSGBUF];
  snprintf(text, sizeof text, "Något gick fel\n\n unit %d\n\n%s", unr, message);
  // Without a message box hook the text goes to standard output, flushed before quitting.
  if (bug_hooks.msgbox) {
    bug_hooks.msgbox(text);
  } else {
    printf("%s\n", text);
    fflush(stdout);
  }
  if (unr >= 0 && unr < MAXUNITS && !textonly && bug_hooks.ustatbox) bug_hooks.ustatbox(unr);
  quit(message);
}

enum { CHECKBUF = 500 };

void checkunit(int32_t unr, const char *operation) {
  char text[CHECKBUF];
  // This must come before the record is read, as an index out of range has no owner or hit points
  // to test.
  if (unr < 0 || unr > highestunit || unr >= MAXUNITS) {
    snprintf(text, sizeof text, "%s: bad unr", operation);
    quit(text);
    return;
  }
  const unitrec &u = unit[unr];
  if (u.owner < 0 || u.owner >= MAXKINGDOMS) {
    snprintf(text, sizeof text, "%s: bad owner", operation);
    bug3(1, text, unr);
  }
  // Only negative hit points fail; a unit at exactly 0 passes.
  if (u.hp < 0) {
    snprintf(text, sizeof text, "%s: unit dead", operation);
    bug3(1, text, unr);
  }
}

void checkcom(int32_t cnr, const char *operation) {
  if (cnr < 0 || cnr > highestcom || cnr >= MAXCOMS) {
    char text[CHECKBUF];
    snprintf(text, sizeof text, "%s: bad cnr %d", operation, cnr);
    quit(text);
    return;
  }
  checkunit(com[cnr].unr, operation);
}

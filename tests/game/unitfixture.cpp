/*
 * Resets the game state for a test, builds made-up monster types in mondata and reads back the
 * log. emptytables comes first, since it raises highestmon to cover the made-up rows; maketype
 * then wipes a row, and addtypefx appends abilities to it.
 */
#include "tests/game/unitfixture.h"
#include <cstring>
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/strings.h"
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
#include "game/unithooks.h"
#include "game/units.h"
#include "gamedata/monsters.h"

void emptytables() {
  clearunits();
  clearcoms();
  clearkingdoms();
  clearenchs();
  clearorvanes();
  clearmercs();
  clearscorelist();
  cleargameinfo();
  clearallmsgs();
  clearletters();
  landcount = -1;
  previewmode = 0;
  unit_hooks = {};
  highestmon = MAXMNR;  // the made-up types lie past the shipped rows
  dbglevel = 1;
  dbgreset();
}

int32_t maketype(int32_t row, const char *name, int16_t hp) {
  monrow &m = mondata[row];
  memset(&m, 0, sizeof m);
  mystrcpy(m.name, name, NAMELEN);
  m.spr = 1;
  m.size = 2;
  m.hp = hp;
  return row;
}

void addtypefx(int32_t row, uint16_t fx, int32_t value) {
  monrow &m = mondata[row];
  // The list ends at the first zero id, so abilities keep the order in which they were added.
  int32_t i = 0;
  while (m.fxid[i]) i++;
  m.fxid[i] = fx;
  m.fxval[i] = value;
}

std::string readlog() {
  void *p = tryloadmalloc("log.txt");
  // A log that cannot be loaded reads as empty, so tests can compare strings directly.
  if (!p) return "";
  std::string s((const char *)p, loadsize);
  myfree(p);
  return s;
}

/*
 * Holds the kingdom table and resets its records, with a different controller for the sides below
 * FIRSTNATION.
 */
#include "game/records_kingdom.h"
#include <cstring>
#include "foundation/fatal.h"
#include "foundation/strings.h"

kingdomrec kingdom[MAXKINGDOMS];

void clearkingdom(int32_t knr) {
  quitif(knr < 0 || knr >= MAXKINGDOMS, "clearkingdom: bad knr");
  kingdomrec &k = kingdom[knr];
  memset(&k, 0, sizeof k);
  k.god = -1;
  k.designnation = -1;
  k.capital = -1;
  k.prophet = -1;
  mystrcpy(k.name, "unknown", KDMNAMELEN);
  k.mapfilter = 893;
  k.canwin = 1;
  // Each kingdom leads its own team; a 0 left here would put it under kingdom 0.
  k.teamleader = (int16_t)knr;
  for (int32_t i = 0; i < LABITEMS; i++) k.labitems[i] = -1;
  for (int32_t i = 0; i < MAXMERCS; i++) k.mercland[i] = -1;
  for (auto &row : k.natinfo)
    for (auto &v : row) v = NONE16;
  // Covers kingdoms 0 to 4; the others keep CTRL_NONE from the memset.
  if (knr < FIRSTNATION) {
    k.controller = CTRL_SPECIAL;
    k.designnation = 10;
  }
}

void clearkingdoms() {
  for (int32_t i = 0; i < MAXKINGDOMS; i++) clearkingdom(i);
}

// Links between units and commanders, and counts of units, commanders and
// the troops a commander leads.
#pragma once
#include <cstdint>
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"

// A unit naming a commander that does not name it back: the log shows both sides before the stop.
[[noreturn]] void unit2combroken(int32_t unr, int32_t c);
// unit to commander: the commander whose body it is, -1 none. Inline, as
// nearly every rule of a unit asks it first.
inline int32_t u2c(int32_t unr) {
  if (unr < 0) return -1;
  quitif(unr >= MAXUNITS, "u2c: bad unr");
  int32_t c = unit[unr].cnr;
  if (c < 0) return -1;
  if (c <= highestcom && com[c].unr == unr) return c;
  unit2combroken(unr, c);
}
int32_t c2u(int32_t cnr);  // commander to unit: his body, -1 for a negative number
int32_t unitcom(int32_t unr);  // the commander leading the unit (or whose body it is), -1 none
int32_t isunitofcom(int32_t unr, int32_t cnr);  // 1 when the unit is his body or in one of his squads
int32_t findunittype(int32_t mnr);  // first living unit of the type, else the first of it at all, -1 none

// Counting over living units and commanders; province and owner -1 for any.
int32_t countunits(int32_t lnr, int32_t owner);
int32_t sumunitsizes(int32_t lnr, int32_t owner);
// Every kingdom's living units' sizes added, from one walk (MAXKINGDOMS entries).
void armysizes(int64_t *out);
int32_t countcoms(int32_t lnr, int32_t owner);

// Units led by a commander, counted by the leadership they need: the
// ordinary count is answered, the undead and magic counts handed back.
int32_t comunits(int32_t cnr, int32_t *undead, int32_t *magic);
void clearcomunits(int32_t cnr);  // forgets the cached counts of one commander, -1 all
int32_t comunits2(int32_t cnr);   // 1 when the commander has a squad slot set
int32_t commasters(int32_t cnr);  // other living communion masters in his province

// The cache of comunits is used only while the scouting switch is on;
// switching it on empties it.
void setscoutflag(int32_t on);
extern int32_t comunitscacheon;

// Free units: living, in no squad and no commander's body; province, owner
// and type -1 for any.
int32_t countunitsf(int32_t lnr, int32_t owner, int32_t mnr);

// The army sizes one viewing player knows of, per province 1..landcount,
// filled by the province view before it draws the map.
struct armysizerec {
  int16_t coms;    // the player's commanders there
  int32_t total;   // units the player knows of there
  int32_t type1, count1;  // the most numerous unit type
  int32_t type2, count2;  // the second most numerous
};
extern armysizerec armysizecache[MAXLANDS];
// Display flags of the province view that the cache reads: 0x1000 counts the
// player's own units in allied provinces, 0x2000 adds the allies' scouting
// to his own provinces.
extern int32_t armyviewflags;
// Fills the cache for the player from his units and scouting reports; report
// types outside the unit table are dropped.
void cachearmysizes(int32_t pl);
extern int32_t armycacheplayer;  // whom the cache was last filled for, -1 none
int32_t cachedarmysize(int32_t lnr);
int32_t cachedcomcount(int32_t lnr);
void cachedarmies(int32_t lnr, int32_t *type1, int32_t *count1, int32_t *type2, int32_t *count2);

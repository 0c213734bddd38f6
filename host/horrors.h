// Horrors: the monsters from beyond that hunt the commanders who dabble in
// dangerous magic, and the single fights of any monster against one
// commander in the scratch province.
#pragma once
#include <cstdint>

enum {
  FX_HMARKS = 261,   // horror marks of a unit
  FX_HSEED = 289,   // 1 may turn into a horror, 2 or more spreads marks and seeds
  FX_HCLASS = 391,  // of a type: 1 lesser horror, 2 horror, 3 doom horror
  ENCH_ASTRALCORRUPTION = 57,
  KDM_HORRORS = 2,       // the side that owns the horrors a seed turns into
  MON_LESSERHORROR = 307,
  MON_HORROR = 308,
  MON_HUNTEROFFAMOUS = 1407,
  MON_EATEROFGODS = 1148,
};

// A horror type for the victim unit (-1 none) of the class: -1 any, -2 at
// least a horror, -3 a doom horror, 0 or more that type. doom is set to 1
// for a doom horror, else 0. -1 when no type of the class exists.
int32_t randhorror(int32_t unr, int32_t cls, int32_t *doom);
// Living units whose base form is the type's, counted by type (no unit scan).
int32_t livingofbase(int32_t mnr);
// Random doom horror: one of which no unit lives, if 50 draws find one.
int32_t rndfxmnr();
// count monsters of type mnr (below 0 a horror class for randhorror) owned
// by owner attack the commander alone in the scratch province; text, when
// not empty, replaces the victim's message; attacker names the attacking
// side for the battle's replay, 0 none. Only a living commander in a map
// province or on a plane -11..-13 is attacked.
void monsterassassination(int32_t cnr, int32_t mnr, int32_t count, const char *text, int32_t owner,
                          int32_t attacker);
// Horror gate: after a ritual (or a forging) of the path with gems gems,
// the turn's ritual power grows and a horror may come for the caster.
void hgu(int32_t cnr, int32_t path, int32_t gems);
// After a fight in province 0: the owner's units still there (guards the
// return left behind, those of a fallen leader) go back to the province, so
// that clearing province 0 kills only the visitors.
void returnsurvivors(int32_t lnr, int32_t owner);

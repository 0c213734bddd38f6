// Horrors: the monsters from beyond that hunt the commanders who dabble in
// dangerous magic.
#pragma once
#include <cstdint>

// A horror type for the victim unit (-1 none) of the class: -1 any, -2 at
// least a horror, -3 a doom horror, 0 or more that type. doom is set to 1
// for a doom horror, else 0.
int32_t randhorror(int32_t unr, int32_t cls, int32_t *doom);
// Random doom horror: one of which no unit lives, if 50 draws find one.
int32_t rndfxmnr();
// count monsters of type mnr (below 0 a horror class for randhorror) owned
// by owner attack the commander alone in the scratch province; text, when
// not empty, replaces the victim's message; attacker names the attacking
// side for the battle's replay, 0 none. Only a living commander in a map
// province or on a plane -11..-13 is attacked.
void monsterassassination(int32_t cnr, int32_t mnr, int32_t count, const char *text, int32_t owner,
                          int32_t attacker);

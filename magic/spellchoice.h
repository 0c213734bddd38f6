// How good each battle spell would be for a caster now, and where to aim it:
// the computer's choice of battle spell, with its presence tests and caches.
#pragma once
#include <cstdint>

#include "magic/battlecast.h"

int32_t esc(int32_t cnr);  // "eligible spell count": spells of the book bsmc allows
// "battle spell may cast": 1 castable; -1 first path too low; -2 second path
// too low; -4 a ritual; -5 not under water; -6 only under water; -7 the
// caster is mindless and the spell needs a mind.
int32_t bsmc(int32_t cnr, int32_t spell);
int32_t spellscore(int32_t cnr, int32_t spell, int32_t turn, int32_t *x, int32_t *y);  // best total, its square
int32_t spellunitscore(int32_t cnr, int32_t spell, int32_t t, int32_t turn);  // worth for one unit

// Presence tests on the living units of a province. The cached ones keep
// their answer for the kingdom, province and masks asked until forgetcaches.
int32_t enemymages(int32_t kingdom, int32_t lnr);
int32_t enemymissiles(int32_t kingdom, int32_t lnr);
// A negative type mask also matches any flag of the type's high word.
int32_t threatpresent(int32_t kingdom, int32_t lnr, int32_t typemask, uint32_t benlo, uint32_t benhi,
                      uint32_t ben2lo, uint32_t ben2hi, int32_t attr, int32_t path);
// 2 all resist, 1 the resisting more than three times the others, else 0.
int32_t friendsresist(int32_t kingdom, int32_t lnr, uint32_t typelo, uint32_t typehi, uint32_t benlo,
                      uint32_t benhi);
int32_t enemiesresist(int32_t kingdom, int32_t lnr, uint32_t typelo, uint32_t typehi, uint32_t benlo,
                      uint32_t benhi);
int32_t friendsnear(int32_t unr, int32_t radius);  // living friends in the box, itself included
int32_t enemiesnear(int32_t unr, int32_t radius);
int32_t nbrpathcoms(int32_t kingdom, int32_t lnr, int32_t path);

// Square score cache of one target search: 256 slots keyed by position.
struct sqscorecache {
  int32_t score[256];
  int32_t x[256];
  int32_t y[256];
};
void clearsqscores(sqscorecache &c);
int32_t sqscoreslot(int32_t x, int32_t y);  // (y * 16 + x) mod 256
int32_t sqscorecached(const sqscorecache &c, int32_t x, int32_t y);

// Adds for a score: 64 bits, saturated to the 32-bit range.
int32_t satscore(int64_t v);

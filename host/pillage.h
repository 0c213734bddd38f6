// How hard and how fast an army plunders: the pillage phase and the raids
// both weigh armies by these, so they live here on their own.
#pragma once
#include <cstdint>

// Pillage strength of one unit: strength plus 25 for a map flier (else its
// action points), plus 10 x fear, halved.
int32_t unitpillstr(int32_t unr);
// The commander's own strength plus that of the living units of his squads
// standing with him; 0 for a negative commander or one without a body.
int32_t compillstr(int32_t cnr);
// Speed of one unit: 50 for a map flier, else its action points.
int32_t unitpillspeed(int32_t unr);
// The slowest of the commander and the living units of his squads standing
// with him; 0 for a negative commander or one without a body.
int32_t compillspeed(int32_t cnr);

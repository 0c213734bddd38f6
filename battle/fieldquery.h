// Questions about the units on the battlefield that orders, spells and the
// round start ask.
#pragma once
#include <cstdint>

// Troops: other living units of the owner on the field, not commanders, not
// retreating, routed or following.
int32_t hastroops(int32_t unr);
int32_t minxtroop(int32_t unr);  // of those the one furthest left, -1 none
int32_t maxxtroop(int32_t unr);  // furthest right
// A living unit of owner with lo <= x <= hi that has not routed.
int32_t sidehasunitsin(int32_t owner, int32_t lo, int32_t hi);
// 1 when the squares round the unit hold no more others than its friends.
int32_t safetofire(int32_t unr);
int32_t nofslaves(int32_t cnr);             // blood slaves near the commander
int32_t killslaves(int32_t cnr, int32_t n);  // kills up to n of them; how many
int32_t hasmagicleader(int32_t kingdom);
int32_t hasundeadleader(int32_t kingdom);
// A random living unit whose type flags hold (flo, fhi) and afflictions (alo, ahi); -1 none.
int32_t randfieldunit(int32_t ignored, uint32_t flo, uint32_t fhi, uint32_t alo, uint32_t ahi);
int32_t randphantasm();  // the type of a phantasm

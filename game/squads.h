// Squad numbers: kingdom * 5000 + 0..4999, -1 none. Kingdom 200 holds the
// temporary squads of a battle.
#pragma once
#include <cstdint>

enum { TEMPSQUADKDM = 200 };

// A squad number of the kingdom that no living unit carries and no commander
// leads, or -1 with a warning. Not reserved: it stays free until a unit gets it.
int32_t getfreesquad(int32_t kingdom);
// While a tally of the kingdom is open, getfreesquad of that kingdom knows
// which numbers commanders lead without a walk of every commander: the code
// run meanwhile tells it of every squad slot of a commander with a body that
// changes (noteledsquad, the slot's number before and after; -1 none). Debug
// builds compare it with the walk on every ask.
void opensquadtally(int32_t kingdom);
void closesquadtally();
void noteledsquad(int32_t was, int32_t now);
int32_t firstinsquad(int32_t snr);             // lowest living unit of the squad, -1 none
int32_t squadsize(int32_t snr);                // sizes of its living units added, wherever they stand
int32_t squadmorale(int32_t snr);              // rounded mean morale, each at most 30; -1 for squad -1
// Formation of the unit's squad at its leader; 0 without squad or leader.
int32_t squadformation(int32_t unr);
int32_t squadaddcnt(int32_t snr, int32_t n);   // adds n to the per-battle counter of its living units
// Every living unit of the squad gets the battle order and its arguments.
void squadorder(int32_t snr, uint8_t order, int32_t a1, int32_t a2, int32_t a3);

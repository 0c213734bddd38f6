// Fights away from the map in the scratch province 0, the moves of a
// commander into and out of it, the battle orders kept around such fights,
// the flight of units broken in battle, and the strengths that decide
// moves and sneaks.
#pragma once
#include <cstdint>

enum {
  PLANE_VOID = -11,
  PLANE_INFERNO = -12,
  PLANE_COCYTOS = -13,
  PLANE_ARENA = -14,
};

// Province 0 as one of the four planes, or as a copy of province 1..landcount.
void setspecialland(int32_t code);
// Percent added to the chance that a guard stays behind, for the next
// movetoland only (it resets it).
extern int32_t followbonus;
// Moves the commander from one province to another: mode 0 alone, 1 with
// his guard squads, 2 with all his squads.
void movetoland(int32_t cnr, int32_t from, int32_t to, int32_t mode);
// Clear a commander's own battle orders and give them back later.
void savecomorders(int32_t cnr);
void restorecomorders();
// The same for his own battle order alone when it is retreat or keep distance.
void saveretreat(int32_t cnr);
void restoreretreat();
// Units broken in battle flee to an allied neighbour, into their fort, or die.
void fleeunits();
int32_t canfleeto(int32_t unr, int32_t from, int32_t to);  // 1 when the unit may flee there
// Army strength of the commanders moving from one province into another.
int32_t movestr(int32_t from, int32_t to);
int32_t stealthstr(int32_t cnr);  // of a sneaking commander and his army

// Numbered abilities of units, monster types, magic items and weapons, the
// laboratory pool, and the types the raised dead become.
#pragma once
#include <cstdint>
#include <initializer_list>
#include "game/fxcodes.h"

int32_t getownfx(int32_t unr, int32_t attr);  // the unit's own slots
int32_t getmonfx(int32_t mnr, int32_t attr);  // the type's slots plus what its flags imply
int32_t itemfx(int32_t item, int32_t attr);   // a magic item's slots
int32_t itemhasfx(int32_t item, int32_t attr, int32_t value);  // 1 when the item has exactly that pair
int32_t weaponfx(int32_t weapon, int32_t attr);  // a weapon's slots
// A unit's value: for a commander's body through his items, else own, type
// and bonus summed (sum set) or the largest of them.
int32_t getunitfx(int32_t unr, int32_t attr, int32_t sum);
int32_t getcomfx(int32_t cnr, int32_t attr, int32_t sum);  // getunitfx of his body
// Whether the unit has a slot of any of the abilities: its own, its type's or
// (a commander's body) a carried item's. For abilities of slots alone
// (slotonlyfx), so that without one getunitfx of each is 0: one walk for
// rules that ask several rare abilities in a row.
bool anyfxslot(int32_t unr, std::initializer_list<int32_t> attrs);
// Over the living units of the owner (-1 any) in the province: the sum of
// their summed values, or the largest.
int32_t landfxsum(int32_t lnr, int32_t owner, int32_t attr, int32_t sum);

// Puts the item into the kingdom's laboratory pool; the slot, or -1 when full
// (with force set the last slot is overwritten).
int32_t puttolab(int32_t kingdom, int32_t item, int32_t force);

// Types of raised dead. rndundead takes bodies from the province's corpse
// pools (none for a negative province).
int32_t rndundead(int32_t nation, int32_t lnr, int32_t natchance, int32_t soldierchance,
                  int32_t amount);
int32_t rndindepmnr(int32_t nation, int32_t chance);   // long-dead bodies
int32_t rndindepmnr2(int32_t nation, int32_t chance);

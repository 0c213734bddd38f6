// The fixture game for the order rules: no enchantments, and the scout of A
// (commander FIXSCOUTA, unit SCOUTUNIT) as the commander under test, a fire
// mage and priest of level 1 wherever a test puts him.
#pragma once
#include <cstdint>
#include <string>

#include "tests/support/game/fixturegame.h"

inline constexpr int32_t SCOUTUNIT = 8;
inline constexpr int32_t BESIEGING = 17;  // A holds the countryside, C the fort
inline constexpr int32_t ENEMYLAND = 11;  // C's, no fort
inline constexpr int32_t FRIENDLAND = 4;  // B's, A's team
inline constexpr int32_t OWNLAND = 2;     // A's, no fort, lab or temple

void maketurngame();
void putscout(int32_t lnr);  // -1 off the map
// Gives the unit an ability of its own in a free slot.
void giveunitfx(int32_t unr, int32_t fx, int32_t value);
// Gives the nation an attribute, replacing its value when it has one.
void setnatattr(int32_t n, int32_t code, int32_t value);
std::string turnlog();
void clearturnlog();

// Scenario "siege": a fort of C besieged by three armies of the allies A and
// B, a fort and a fort addition under construction, patrols in unruly
// provinces, and an idle and a hired mercenary company with bids on both.
#pragma once
#include <cstdint>

inline constexpr int32_t SIEGEPROV = 11;      // C's fortress, the countryside A's
inline constexpr int32_t SIEGENEWFORT = 2;    // A builds its first fort here
inline constexpr int32_t SIEGEADDITION = 1;   // A's capital gains an addition
inline constexpr int32_t SIEGEADDTYPE = 7;    // of the shipped towers, on a stone fort
inline constexpr int32_t SIEGEPATROLA = 6;    // unruly provinces with patrols
inline constexpr int32_t SIEGEPATROLB = 4;
inline constexpr int32_t SIEGEHIRED = 1;      // company hired by B, its contract ending

// Builds the scenario on the fixture game with shipped types.
void siegescenario();

// Scenario "hunger": troops wearing down in the tenth month of a year.
#pragma once
#include <cstdint>

inline constexpr int32_t HUNGERTURN = 22;       // month 10 of the second year
inline constexpr int32_t HUNGERBARREN = 13;     // A's barren province, cut off, far too many troops for its supply
inline constexpr int32_t HUNGERSHORE = 6;       // A's province where sea creatures stand ashore
inline constexpr int32_t HUNGERSTARVING = 4;    // troops of the barren province already starving, one diseased
inline constexpr int32_t HUNGERFASTAGE = 2;     // extra years a year of the quickly aging unit
inline constexpr int32_t HUNGERMADCOM = 11;     // A's mad commander in his capital
inline constexpr int32_t HUNGERTARTARCOM = 12;  // B's tartarian commander in its capital
inline constexpr int32_t HUNGERSKIPPER = 13;    // A's sea-going commander at sea with land troops
inline constexpr int32_t HUNGERLANDLUBBER = 14; // A's commander of the land at sea

// Builds the scenario on the test game of shipped types.
void hunger();
int32_t hungerfastager();  // the unit aging HUNGERFASTAGE extra years a year, once hunger has run

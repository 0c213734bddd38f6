// The calendar of the game, derived from the turn number.
#pragma once
#include <cstdint>

// Seasons; the cold scale treats summer as the warm and winter as the cold one.
enum { SEASON_SPRING = 0, SEASON_SUMMER = 1, SEASON_FALL = 2, SEASON_WINTER = 3 };

// A turn below 0 (a reset game) counts as the first month.
int32_t month();   // 0..11
int32_t year();    // from 1
int32_t season();  // 0..3, three months each

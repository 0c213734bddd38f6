// The computer player's magic items: the laboratory pool handed to the
// commanders standing at its laboratories, and the items its mages forge.
#pragma once
#include <cstdint>

int32_t nbritems(int32_t cnr);                   // filled item slots of the commander
int32_t nbrlabitems(int32_t knr, int32_t type);  // pool items (of the item type, -1 any)
// 1 when the item suits the commander.
int32_t itemuseful(int32_t cnr, int32_t item);
// The commander gives the items that do not suit him back to the pool.
void returnitems(int32_t knr, int32_t cnr);
// The commander takes items from the pool: mode 1 the researchers' pick.
void takeitems(int32_t knr, int32_t cnr, int32_t mode);

// The Construct Building, Reanimate and Empowerment menus of the order menu.
#pragma once
#include <cstdint>

// Returns once an order was given or on Cancel.
void constructmenu(int32_t cnr);
// The order code chosen (21..28, 54..57), 0 for Cancel; with fewer than two
// choices it returns its default without showing anything.
int32_t reanimatemenu(int32_t cnr);
// The Empowerment menu of commander cnr in province lnr.
void train(int32_t lnr, int32_t cnr);

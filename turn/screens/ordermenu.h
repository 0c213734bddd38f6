// The order menu of a commander: the pop-up of the orders he can take where
// he stands, grouped, with their keys and help.
#pragma once
#include <cstdint>

// Shows the menu for the commander and applies the chosen entry (to every
// selected commander of his nation when he is selected).
void changeorder(int32_t cnr);
// Puts the menu's boxes and sub-screens into ordermenu_hooks; called when
// the window opens. A hook already set stays.
void registerordermenuscreens();

// What magic registers with the game layer when the program starts.
#pragma once

// Sets the unit hooks getiba, getitem, catchupage and damage and the army hook getitemf.
void initmagic();

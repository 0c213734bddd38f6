// The spell dialogs of a mage's orders: the spells of a school, the school
// menu, the choice of a spell, of a global enchantment to dispel and of the
// gems put into a spell.
#pragma once
#include <cstdint>

// The chosen spell, or -1; ritual 1 lists rituals, 0 battle spells.
int32_t choosespell(const char *title, int32_t cnr, int32_t ritual);
// The index of the chosen global enchantment, or -1.
int32_t chooseglobench(const char *title);
// The gems put into the spell (taken from the treasury unless fromcom), 0 for
// holy spells, -1 when refused or cancelled.
int32_t choosevis(int32_t cnr, int32_t spell, int32_t fromcom);
// The spells of a school by research level; k -1 shows every nation's.
void schoolinfo(int32_t k, int32_t school, int32_t level);
void magicschools();  // the "Magic Schools" menu
void guiresetslot();  // forgets the kept scroll position of scroll slot 1

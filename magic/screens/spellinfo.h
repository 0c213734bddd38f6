// The information box of a spell or an active enchantment.
#pragma once
#include <cstdint>

struct spelltext;

// The closing action, 0 when no spell is known; ench -1 for none.
int32_t spellinfo(int32_t spell, int32_t ench);
void showspell(int32_t spell);  // spellinfo(spell, -1)
// The box's items for a text of spellinfotext, before it is shown (tests measure it).
void spellinfoitems(const spelltext &t);

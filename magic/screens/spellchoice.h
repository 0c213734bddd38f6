// Choosing a spell, a global enchantment or a magic resource, and the magic
// school pages.
#pragma once
#include <cstdint>

// The chosen spell, -1 none.
int32_t choosespell(const char *title, int32_t cnr, int32_t ritual);
int32_t chooseglobench(const char *title);
int32_t choosevis(int32_t cnr, int32_t spell, int32_t fromcom);
void schoolinfo(int32_t k, int32_t school, int32_t level);
void magicschools();

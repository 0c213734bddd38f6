// Spells cast in battle, and the choice of spell for a caster.
#pragma once
#include <cstdint>

// Casts a spell of the script (favourite above 0) or of its own choice; the spell, or a refusal below 0.
int32_t com_castspl(int32_t cnr, int32_t favourite, int32_t sound, int32_t turn, int32_t usegems);
int32_t castspell(int32_t cnr, int32_t spell, int32_t gems, int32_t x, int32_t y, int32_t mode, int32_t sound);
// The spell's score for the caster now, with the square to aim at.
int32_t evalspell(int32_t cnr, int32_t spell, int32_t itemflag, int32_t turn, int32_t usegems, int32_t *x,
                  int32_t *y);
int32_t gispl(int32_t cnr, int32_t n);  // the n-th battle spell of his items, below 1 none
void forgetcaches();                    // the spell choice's one-entry caches

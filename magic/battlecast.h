// Spells cast in battle, the communion, and the choice of spell for a caster.
#pragma once
#include <cstdint>

constexpr uint64_t BEN_COMMUNIONMASTER = 0x20000000;  // draws power from communion slaves
constexpr uint64_t BEN_COMMUNIONSLAVE = 0x40000000;
constexpr uint64_t BEN2_CONSERVATIVE = 0x80000000ull;  // spends as few gems as it can
enum {
  COMMUNIONCONSTRUCT = 538,  // a monster type that counts as a communion member
  CAST_NORMAL = 0,
  CAST_ITEM = 1,
  CAST_FREE = 2,
  CC_CANNOT = -9,   // com_castspl: the commander cannot or will not cast
  CC_REFUSED = -10, // com_castspl: castspell refused the chosen spell
};

// Casts a spell of the script (favourite above 0) or of its own choice; the
// spell, or CC_CANNOT / CC_REFUSED.
int32_t com_castspl(int32_t cnr, int32_t favourite, int32_t sound, int32_t turn, int32_t usegems);
// Casts the spell at the square spending vis gems (blood slaves for blood);
// mode CAST_*. 0 cast; -1 no action points, -2 fatigue 100+, -3 out of
// range, -4 path level too low, -5 not enough gems, -6 caster dead.
int32_t castspell(int32_t cnr, int32_t spell, int32_t vis, int32_t x, int32_t y, int32_t mode, int32_t sound);

// Communion members in the province with the commander, a communion master:
// mode 0 slaves, 1 the other masters.
int32_t commbrs(int32_t cnr, int32_t mode, int32_t lnr);
int32_t commbonus(int32_t cnr, int32_t path);  // extra casting levels 0..6 from the slaves
// Spreads a spell's fatigue over the communion; the members that shared it, 0 alone.
int32_t draincommunion(int32_t cnr, int32_t path, int32_t fatigue);

// The summon squad of a cast lives with the blast engine (magic/blast.h).

// The rest of the spell choice is in magic/spellchoice.h.
int32_t evalspell(int32_t cnr, int32_t spell, int32_t itemflag, int32_t turn, int32_t usegems, int32_t *x,
                  int32_t *y);
int32_t gispl(int32_t cnr, int32_t n);  // the n-th battle spell of his items, below 1 none
void forgetcaches();                    // the spell choice's battle-turn caches

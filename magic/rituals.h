// Resolving a ritual at turn processing: the values every ritual effect
// uses, the caster's report, the dispatch on the effect, the follow-up
// spells; and the procedures several effects share.
#pragma once
#include <cstdint>

// What one spell of a resolution knows of its caster and itself.
struct ritcast {
  int32_t cnr, unr;   // caster commander and his body
  int32_t owner;      // the caster's kingdom
  int32_t lnr;        // where the caster stands
  int32_t spell;
  int32_t path;       // the spell's first path, -1 none
  int32_t reqlevel;   // the level it needs in that path
  int32_t level;      // the caster's level in that path
  int32_t cost;       // gems after discounts
  int32_t gems;       // gems paid, at least the cost
  int32_t extra;      // gems beyond the cost
  int32_t dmg;        // damage value, per-level form resolved
  int64_t raw;        // the spell's damage as the table holds it
  int32_t nreff;      // effect count, per-level form resolved
  int32_t power;      // power bonus against magic resistance
  int32_t report;     // the caster's report, -1 none
};

enum { RIT_GOON = 0, RIT_ENDRESOLUTION = 1 };  // what an effect tells the frame

// Resolves the commander's ritual with the gems put into it, then its
// follow-up spells.
void castlabspell(int32_t cnr, int32_t spell, int32_t gems);

// The commander's target province when it lies on the map and the domes let
// the ritual through; 0 when the effect must do nothing.
int32_t rittarget(const ritcast &c);
// The kingdom a strike on the province hits: its owner, or the fort's owner
// when the caster's kingdom holds the countryside.
int32_t ritvictim(int32_t owner, int32_t lnr);
// The magic-resistance contest against the victim unit with constant k; the
// victim's side is drawn first. 1 when the spell wins (ties to the spell
// with tiestospell set).
int32_t ritmrcontest(const ritcast &c, int32_t vicunr, int32_t k, int32_t tiestospell);
// The report becomes a province report about the province.
void ritreportabout(int32_t report, int32_t lnr);
// Might or months of an enchantment from a level and extra gems, kept within 16 bits.
int16_t ritclamp16(int64_t v);

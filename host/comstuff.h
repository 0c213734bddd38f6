// Commanders' special abilities: the map orders that make them produce units
// or act on their province, and the abilities that work every month.
#pragma once
#include <cstdint>

enum {
  FX_VOIDPROGRESS = 205,  // void summoning progress, in percent
  FX_VOIDSKILL = 206,     // void summoning skill
  FX_VOIDSANITY = 277,    // divides the chance to be lost in the void
  FX_INSANITY = 309,
};

// New units of the type for the commander, under him within his leadership;
// nothing for a count below 1.
void comunits(int32_t cnr, int32_t mnr, int32_t count);
// One attempt of the commander to summon a being from the void.
void voidsummon(int32_t cnr);

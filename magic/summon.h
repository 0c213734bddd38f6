// Summoning codes turned into monster types, the extra beings a caster's
// items add, raising a unit to a commander, moving a commander with his
// army, and a magic item vanishing from whoever holds it.
#pragma once
#include <cstdint>

// The type for a code (a monster type, a random kind or a monster tag); -1
// for reanimation without corpses, 0 for a bad code. comflag, when given,
// tells whether the type comes as a commander.
int32_t dosummon(int32_t owner, int32_t lnr, int32_t code, int32_t *comflag);
// Extra beings the commander's items add to a summoning of the code.
int32_t summonbonus(int32_t cnr, int32_t code);
// The unit raised to a commander; its commander, -1 when none could be made.
int32_t Commanderize(int32_t unr);
// Moves the commander and his squads' units from his province to lnr; with
// force 0 immobile ones stay. The number moved, he included.
int32_t telearmy(int32_t cnr, int16_t lnr, int32_t force);
// Takes the first copy of the item found away from its holder: the
// commander, -2 a laboratory, -1 nobody. report tells the holder's owner.
int32_t vanishitem(int32_t item, int32_t report);

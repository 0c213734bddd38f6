// The ritual phase of the month and the enchantments phase that follows the
// moves: what each active enchantment does, the arena and the expiry.
#pragma once
#include <cstdint>

// Battles one spell battle entry is fought at most: a battle that leaves both
// sides standing would otherwise be fought for ever.
enum { SPELLBATTLEREPEATS = 20 };

// Spell battle entries the last ritual phase collected.
extern int32_t lastspellbattles;

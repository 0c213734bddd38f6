// Protection of a unit: armor per body part, natural protection, and the two
// combined against a striking weapon, at most 40.
#pragma once
#include <cstdint>

enum { MAXPROT = 40 };

int32_t slotprot(int32_t unr, int32_t part);  // armor protection on body part 1..4
// Natural protection against a weapon with these low and high flag words.
int32_t getnatprot(int32_t unr, uint32_t wflags, uint32_t wflagshi);
int32_t getheadprot(int32_t unr, uint32_t wflags, uint32_t wflagshi);
int32_t getbodyprot(int32_t unr, uint32_t wflags, uint32_t wflagshi);
int32_t getprot(int32_t unr, uint32_t wflags, uint32_t wflagshi);  // over the whole body
// Armor a with natural protection n on top.
int32_t combineprot(int32_t a, int32_t n);

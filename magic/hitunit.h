// Hit resolution: one hit of one kind on one unit, with its companions.
#pragma once
#include <cstdint>

// Effect codes of hits (spells' effects and weapons' damage types).
enum { EF_DAMAGE = 2, EF_STUN = 3, EF_POISON = 7, EF_AFFLICT = 11, EF_PARALYSE = 66 };

// Applies one hit; the result depends on the effect, 0 when nothing happened.
int32_t hitunit(int32_t unr, int32_t vic, int64_t dmg, int32_t effect, uint32_t spec, uint32_t spechi,
                int32_t pen, int32_t path, int32_t loc);
// What a dying victim does to its killer: mode 1 a death curse, negative a
// banishment to province mode; 0 nothing.
void deathcurses(int32_t killer, int32_t vic, int32_t mode);
void addkill(int32_t killer, int32_t vic);  // the killer's commander counts the kill
void battleteleport(int32_t unr);           // to a random place of the field
int32_t canreturn(int32_t lnr);             // 1 when units may return home from it

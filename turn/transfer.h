// The units picked in the army set-up, moving a unit into a commander's squad
// under the rules a squad keeps, and a small cache of squad sizes.
#pragma once
#include <cstdint>

enum { MAXSELUNITS = 1000, SQLOOKUP = 512 };
enum { FX_UNDISC = 367 };  // undisciplined: its squad fights as skirmishers
enum { FORM_BOX = 0, FORM_SKIRMISH = 3 };

extern int32_t selunits[MAXSELUNITS];  // selected units, -1 free entry
extern int32_t selunitlast;            // last used entry, -1 when empty

int32_t selunitindex(int32_t unr);  // its entry, -1 when not selected
int32_t selunitcount();             // entries in use
// Its entry; -1 for a negative unit, a named mercenary or a full list. A new
// selection remembers the settings of the unit's squad for a squad made by
// the next transfer.
int32_t selectunit(int32_t unr);
void deselectunit(int32_t unr);
void clearselunits();  // nothing selected, no settings remembered

// 1 done, 0 the unit, the squad and the commander are not in one province,
// -1 refused, -2 his leadership is full. cnr -1 takes the unit out of any
// squad; snr -1 asks for a new squad of the commander; with keepout a
// refused unit stays without squad instead of going back to its old one.
int32_t transferunit(int32_t unr, int32_t cnr, int32_t snr, int32_t keepout);
// "Can lead the unit": 1 when the commander has leadership of the kind the
// first selected unit needs.
int32_t cltu(int32_t cnr);
// Back to box formation unless a living undisciplined unit remains; 1 reset.
int32_t resetformation(int32_t snr);

// Sizes and counts of squads' living units while a screen draws them; every
// transfer empties the cache.
int32_t clearsqlookup();  // always -1
int32_t cachedsquadsize(int32_t snr);
int32_t cachedsquadcount(int32_t snr);

// Smallest i >= 0 with i * i >= n; 10000 when none below 10000 does.
int32_t isqrt(int32_t n);

// Random events: which events happen where and when (spell events, scripted
// province events, luck of nations and units, the calendar of world events),
// how one event is played, and the small helpers its effects use.
#pragma once
#include <cstdint>

// Unit abilities the events read.
enum { FX_BRINGFORTUNE = 228, FX_FORTUNETELLER = 235 };

// 1 when the event may happen in the province now. Draws as its requirements do.
int32_t validevent(int32_t lnr, int32_t evtnr);
// A valid event of the rarity class in the province, chosen uniformly, -1 none.
int32_t randomevent(int32_t lnr, int32_t rarity);
void rle();  // the "Random events" phase body: spell, scripted, luck and unit luck events
// The "Global events" phase: scheduling seven months ahead, the world event of
// the month, and foreseeing by Fortune Tellers.
void globalevents();
void playcalevent();
void foreseeevents();
// The first unit of the kingdom in the province whose Fortune Teller value
// x factor beats random(100) x 100, one draw per unit with such a value; -1 none.
int32_t findseer(int32_t kdm, int32_t lnr, int32_t factor);
// The same over every province, -1 when the calendar slot holds no event.
int32_t findcalseer(int32_t kdm, int32_t slot, int32_t factor);
int32_t landscount(int32_t kdm);  // provinces whose countryside the kingdom holds
// The event rarity setting as the chances divide by it: 1 common, 2 rare.
int32_t eventrarityfactor();

// Plays one event in one province: its message and its effects in list order.
void processevent(int32_t lnr, int32_t evtnr);
// Half of percent % of the province's people arrive in a random neighbour;
// the neighbour, below 1 when there is none.
int32_t migrate(int32_t lnr, int32_t percent);
int32_t randnbor(int32_t lnr);  // a random neighbour, -1 when none
// Strikes every living unit of the province with chance % by one hit; the
// number killed.
int32_t strikeland(int32_t attacker, int32_t lnr, int32_t chance, int32_t kind, int32_t value, uint32_t flag1,
                   uint32_t flag2);
// The gems found, with the fort owner's message; the caller adds them.
int32_t gemfound(int32_t lnr, int32_t kind, int32_t amount);
// A 16-bit pool (people in tens, corpses) raised by n without wrapping.
int16_t saturatedpool(int32_t value, int32_t n);

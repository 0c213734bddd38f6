// Mercenary companies made from the band table: a leader and his troops
// waiting for hire, whether a company can still go somewhere, and what a
// nation pays for it.
#pragma once
#include <cstdint>

// Companies wait for hire with this side, in this province.
enum { MERCHOLDER = 2, MERCPROVINCE = 1504, MERCHOME = -2 };

// A company in the first free slot: its leader, or -1 when all five are
// taken or the army could not be made.
int32_t popmercs(const char *name, const char *bossname, int32_t comtype, int32_t unittype, int32_t nrunits,
                 int32_t minmen, int32_t minpay, int32_t xp, int32_t recrate);
// A company from an unused band of the era and level, up to 100 draws; the
// band (marked used), or -1 when none came up.
int32_t newmercband(int32_t era, int32_t level);
int32_t mercbandlast();  // last band row before the END row, 99 without one
// 1 when the company's leader lives and his army can move into the province;
// a dead leader frees the slot.
int32_t mercok(int32_t company, int32_t lnr);
// The player's price percentage for the company, at least 10: a bid counts
// as bid * 100 / percentage.
int32_t mercminbid(int32_t player, int32_t company);

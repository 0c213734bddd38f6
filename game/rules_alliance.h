// Alliances and players, and the attribute lists of nations, magic sites and
// population types with their combined value in a province.
#pragma once
#include <cstdint>

int32_t teamleader(int32_t k);  // -1 for a negative kingdom
int32_t isdisciple(int32_t k);  // 1 when another kingdom leads k's team
// 1 for the same kingdom, or two kingdoms in play under one team leader.
int32_t allied(int32_t a, int32_t b);
int32_t isplayer(int32_t k);   // human or computer
int32_t isplayer2(int32_t k);  // also one eliminated or out

// Nation attributes: the nth occurrence (from 0) of the code, else the default.
int32_t getnatattr(int32_t n, int32_t code, int32_t def, int32_t nth);
int32_t natattr(int32_t n, int32_t code);
int32_t natattr2(int32_t n, int32_t code);
int32_t natattrpair(int32_t n, int32_t code, int32_t value);
int32_t watnation(int32_t n);  // an underwater nation
int32_t natheat(int32_t n);    // the nation's ideal cold scale
int32_t poptypeattr(int32_t pt, int32_t code);
int32_t siteattr(int32_t site, int32_t code);
int32_t sitepair(int32_t site, int32_t code, int32_t value);

// A site attribute of province p: its found sites (all sites with all set),
// its population type, with orv the nation of its orvane and with holder the
// nation holding its fort; added with sum, else the largest (never below 0).
int32_t gf2(int32_t p, int32_t code, int16_t sum, int16_t all, int16_t orv, int16_t holder);
int32_t gf2orv(int32_t p, int32_t code, int16_t sum, int16_t all);
// gf2(p, code, 1, all, 0, 0) for every code lo..hi at once, into sums[code - lo].
void gf2sums(int32_t p, int32_t lo, int32_t hi, int16_t all, int32_t *sums);
int32_t gf2all(int32_t code, int16_t sum, int16_t all);  // gf2 over every province
extern int32_t gf2lastsite;  // the last site whose attribute counted in gf2, -1 none
int32_t hassitepair(int32_t p, int32_t code, int32_t value, int16_t all);
int32_t hassiteattr(int32_t code, int32_t value, int16_t all);  // some province's gf2 is the value
// The kingdom's nation has the pair, or a province whose fort it holds has a found site with it.
int32_t kingsiteattr(int32_t k, int32_t code, int32_t value);
// The nation's value with the found sites of the provinces it (or, with
// team, its team) holds.
int32_t natsiteattr(int32_t k, int32_t code, int16_t sum, int16_t team);
int32_t teamsiteattr(int32_t k, int32_t code, int16_t sum);  // the team's provinces only

int32_t getbes(int32_t k, int32_t id);  // a bless effect of the kingdom's god, 0 absent
int32_t scaleidx(int32_t v);  // research effect of a drain scale value

// New-game land set-up: thrones, province names, population, resources,
// independents and magic sites of every province, and the random site picker.
#pragma once
#include <cstdint>

// A nation's own start province keeps its thrones away from it.
enum : uint32_t { TER_RESERVEDSTART = 0x4000000 };
enum { SITEUSEDLEN = 2000, LANDSETUPNAMELEN = 35 };

extern int32_t highestsite;  // last site row before the end row, set by initlands
extern uint8_t siteused[SITEUSEDLEN];  // 1 once this set-up placed the site

// The independents of one province; a test may put its own here to watch the
// strengths given. Points at popl.
extern void (*initlands_popl)(int32_t lnr, int32_t s);

// Thrones, names, population, resources, independents and sites of provinces
// 1..landcount; thrones by site too in a thrones game.
void initlands();
// A fitting site of the rarity (path and level -1 for any) after at most
// 25000 draws, else -1.
int32_t randomsite(int32_t lnr, int32_t rarity, int32_t path, int32_t level);
// A site from randomsite whose cluster value some province already holds;
// -1 at once when no province holds a site with a cluster value.
int32_t randthronesite(int32_t lnr, int32_t rarity, int32_t path, int32_t level);
// The chance in percent of the first of the eight random site attempts.
int32_t landsitechance(int32_t lnr);
void createthrones();  // a throne site into every victory-point province
void setlandname(int32_t lnr);  // a random unique name fitting the terrain
int32_t countlandname(const char *name);  // provinces 1..landcount so named

// A name of the list drawn with random into dest (36 bytes).
void plainname(char *dest);
void swampname(char *dest);
void farmname(char *dest);
void forestname(char *dest);
void mountainname(char *dest);
void seaname(char *dest);
void deepseaname(char *dest);

// Yes/no and level questions about provinces and units that the rules ask.
#pragma once
#include <cstdint>

// The battle weather of the battle being fought, set by the battle set-up.
extern uint16_t weathersnow, weatherrain;

// Weather and light of a province; 0 for a negative one.
int32_t isstorm(int32_t p);
int32_t issnow(int32_t p);
int32_t israin(int32_t p);
int32_t isfog(int32_t p);
int32_t landdarkness(int32_t p);  // 0 light, 1 dark, 2 utterly dark

// Geography.
int32_t iscoastal(int32_t p);     // a land province with a sea neighbour
int32_t coastseasize(int32_t p);  // the largest sea region it borders
int32_t isnbor(int32_t a, int32_t b);
int32_t nbrpasses(int32_t p);     // neighbours across a river
int32_t ishomeland(int32_t p);    // the capital of a player's kingdom
int32_t foundsites(int32_t p);
int32_t landsite(int32_t p, int32_t site, int32_t found, int32_t unfound);
int32_t nativeter(int32_t unr);   // the unit's type survives its province's terrain

// Scales of a province: 0 turmoil, 1 sloth, 2 cold, 3 death, 4 misfortune, 5 drain.
enum { SC_TURMOIL = 0, SC_SLOTH = 1, SC_COLD = 2, SC_DEATH = 3, SC_MISFORTUNE = 4, SC_DRAIN = 5 };
int32_t getlandscale(int32_t p, int32_t s);  // the effective value -3..3
int32_t unrestscale(int32_t p);              // turmoil with unrest, -3..3

// Kinds of units; 0 for a negative unit.
int32_t isundead(int32_t unr);
int32_t isdemon(int32_t unr);
int32_t isanimal(int32_t unr);
int32_t isimmobile(int32_t unr);
int32_t islifeless(int32_t unr);
int32_t ismor50(int32_t unr);  // mindless: morale 50
int32_t ismindlesslifeless(int32_t unr);
int32_t isethereal(int32_t unr);
int32_t isfloating(int32_t unr);
int32_t isliving(int32_t unr);
int32_t isvisible(int32_t unr);  // not a pretender god or a prophet
int32_t notblind(int32_t unr);
int32_t headlost(int32_t unr);
int32_t invoid(int32_t unr);
uint64_t monflags(int32_t unr);  // the type's flags
int32_t canfly(int32_t unr);
int32_t canburn(int32_t unr);
int32_t canaffect(int32_t unr);  // can be chilled
int32_t isspecialunit(int32_t unr);  // a state that keeps it from moving
int32_t getstealth(int32_t unr);  // 0 or below: no stealth
int32_t issacred(int32_t unr);    // receives its nation's blessing
int32_t issacred2(int32_t unr);   // as issacred, by the type's holy flag
int32_t isholy(int32_t unr);
int32_t canleavesea(int32_t unr);
int32_t canbesea(int32_t mnr);
int32_t canbeinland(int32_t mnr, int32_t p);
int32_t canseeinsea(int32_t unr);
int32_t shapekind(int32_t unr);  // number of afflictions

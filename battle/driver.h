// The battle driver: one battle in one province from set-up to aftermath,
// side turn by side turn, with a checksum of the state after the set-up and
// after every battle turn.
#pragma once
#include <cstdint>

enum {
  BATTLEMAXTICKS = 100,   // ticks of one side turn at most
  TICKDONE = 999,         // bgtick value that ends a side turn early
  LATEKILLTURN = 100,     // from this turn on the units without the field die
  LASTRESORTTURN = 200,   // past it every unit not of the defender dies
};

// What a shown battle asks of the screens; the screens register it. An
// unset hook: the battle starts at once, nothing is drawn or played.
struct battlehooks {
  // The get-ready screen: 1 start, 2 start paused, 0 abandon.
  int32_t (*getready)(int32_t def, int32_t att, int32_t showland);
  void (*showstart)();  // clears the screen and starts the battle music
  void (*showend)();    // removes the particle emitters of the battle
};
extern battlehooks battle_hooks;

// What a unit does in its turn of a tick: exeord; tests may put another here.
extern int32_t (*tickaction)(int32_t unr);

// Comparisons of the last battle's checksums with those stored before it.
extern int32_t roundsequal, roundsdiffer;

void initbattle(int32_t lnr, int32_t def, int32_t att, int32_t castlemode, int16_t laststand_def,
                int16_t laststand_att);
// The winner, -2 when nobody is left, -1 when the viewer abandoned it.
int32_t dobatl(int32_t def, int32_t att, int32_t replayflag, int16_t hidden, int16_t abortable,
               int32_t showland);
void setupbtl(int32_t lnr, int32_t def, int32_t att);
void sideturn(int32_t player);  // one side turn; player -1 lets everybody act
int32_t endtest();              // the one owner on the field, -1 several, -2 none
void removecorpses();
int32_t battlechecksum();
void battle_bugcheck(const char *label);
int32_t calcoverkill(int32_t player);  // 1 when the player overwhelms the enemy
// Hit points of the player's units that have not routed; tmp, when given,
// the part of temporary units.
int32_t sidesize(int32_t player, int32_t *tmp);
void sqstartsizes();
int32_t sqstartsizeof(int32_t snr);  // 1 for squad -1, 0 when not listed
void blessarmy(int32_t player, int32_t lnr);
void blessunit(int32_t unr);
void ru();  // resets every unit and commander before a battle
void clearbattlestatus(int32_t unr);
void initcomfx(int32_t lnr);
int32_t getready(int32_t def, int32_t att, int32_t showland);

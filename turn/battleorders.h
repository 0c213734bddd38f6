// A commander's battle orders for the coming month: their one-line texts,
// storing an order or target, and the keys that give them.
#pragma once
#include <cstdint>

// Battle orders and targets (the commander's cord/ctarg, a squad's sord/starg).
enum {
  BO_NONE = 0,
  BO_ATTACK = 1,
  BO_FIRE = 2,
  BO_FLYATTACK = 3,
  BO_GUARD = 4,
  BO_CAST = 5,
  BO_HOLDATTACK = 6,
  BO_RETREAT = 7,
  BO_FIREDISTANCE = 9,
  BO_STAYBEHIND = 10,
  BO_TARGETS = 50,  // v of 50 and more stores target v - 50
};
// Script entries beside a spell number 1..2999.
enum { SC_CAST = 0, SC_END = -1, SC_SHAPE = -2, SC_HOLD = -3, SC_FIRE = -4, SC_ATTACK = -5 };
// The unit's second status word: no unscripted spells that cost gems.
constexpr uint64_t BEN2_CONSERVGEMS = 0x80000000ull;

// The text of an order and target; empty for order 0.
void ordertext(int32_t order, int32_t target, char *buffer, int32_t size);
// The text of script entry t (0..4), red when the gems carried cannot pay
// for it after entries 0..t-1.
void scriptsteptext(int32_t cnr, int32_t t, char *buffer, int32_t size);
// The script and the commander's own order in one line.
void battleordertext(int32_t cnr, char *buffer, int32_t size);
void squadordertext(int32_t cnr, int32_t sq, char *buffer, int32_t size);
// Stores order v (below 50) with target 0, or target v - 50, for squad sq or
// with sq -1 for the commander himself, then drops what does not fit. Orders
// 4, 6 and 9 are refused for the commander, 5 and 10 for a squad.
void setbattleorder(int32_t cnr, int32_t sq, int32_t v);

struct batorderkey {
  char key;
  int32_t v;  // for setbattleorder
};
enum { BATORDERKEYS = 15 };
extern const batorderkey batorderkeys[BATORDERKEYS];
// The v of a key, -1 when the key gives none.
int32_t batorderforkey(char key);

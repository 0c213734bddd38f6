// The map order of a commander: its codes, its text, its legality where he
// stands, its withdrawal with the refund of what it reserved, and the one
// level of undo of a withdrawal.
#pragma once
#include <cstdint>

// Order codes the rules name.
enum {
  ORD_DEFEND = 0,
  ORD_MOVE = 1,
  ORD_SNEAK = 2,
  ORD_PATROL = 3,
  ORD_RESEARCH = 4,
  ORD_EMPOWER = 5,
  ORD_PREACH = 6,
  ORD_SEARCH = 7,
  ORD_BLOODHUNT = 8,
  ORD_RITUAL = 9,
  ORD_PROPHET = 10,
  ORD_FORGE = 11,
  ORD_CALLGOD = 14,
  ORD_DISPEL = 15,
  ORD_SUMMONALLIES = 17,
  ORD_BUILDLAB = 18,
  ORD_BUILDTEMPLE = 19,
  ORD_BUILDFORT = 20,
  ORD_PILLAGE = 30,
  ORD_STORM = 31,
  ORD_BREAKSIEGE = 32,
  ORD_SACRIFICE = 33,
  ORD_UPRISING = 34,
  ORD_SNEAKPREACH = 43,
  ORD_MOVEPATROL = 46,
  ORD_ATTACK = 47,
  ORD_DEATHMATCH = 49,
  ORD_ENTERSITE = 50,
  ORD_HANDSLAVES = 59,  // an immediate action of the order menu, never an order
  ORD_RITUALMONTHLY = 60,
  ORD_RAID = 65,
  ORD_SNEAKATTACK = 68,
  ORD_PEARLS = 70,
  ORD_FORGEMONTHLY = 71,
};

enum { UNDOLEVELS = 10, ORDERTEXTLEN = 1000 };

// Numbered abilities the order rules read.
enum {
  FX_ORDERFROZEN = 310,  // the order cannot be changed, nor the commander selected
  FX_ORVRESEARCH = 450,  // research limited by the orvane of the province
  FX_NODEATHMATCHQUIT = 459,
  FX_PEARLS = 430,
  FX_CAPTURESLAVES = 197,
};

// Newest entry of the undo stack, -1 when empty.
extern int32_t undolevel;

// The order's text, at most 999 characters, into buffer (1000 bytes).
char *hostordertext(int32_t cnr, char *buffer);
// 1 when the commander may hold order code where he stands; code -1 tests
// his current order with its arguments.
int32_t orderok(int32_t cnr, int32_t code);
// Withdraws the order and refunds what it reserved; 1 done (also for order 0),
// 0 nothing done.
int32_t rho(int32_t cnr);
// Restores what the latest rho of this commander withdrew and pops a level.
void reapply(int32_t cnr);
void resetundo();

// Rows of the built-in tables an order argument may name: a row before the
// table's end row (1 and above), else 0.
int32_t isorderspellrow(int32_t spell);
int32_t isitemrow(int32_t item);
int32_t isfortrow(int32_t fort);
// The item's secondary path, -1 when it has none.
int32_t itemsecondpath(int32_t item);

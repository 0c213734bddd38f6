// Where a commander stands, as the order rules see it: his nation against
// the province's owner (the countryside) and fort owner.
#pragma once
#include <cstdint>

struct orderplace {
  int32_t n, lnr, o, f;
  bool own;        // both are the nation
  bool friendly;   // both are allied with it
  bool enemy;      // the countryside is not allied and the fort is not the nation's
  bool besieged;   // the nation holds the fort, someone else the countryside
  bool besieging;  // the fort is not allied and the countryside is not the fort's
};

// For a province 1..1504.
orderplace placeof(int32_t nation, int32_t lnr);
// The commander's own place; lnr 0 when his unit is not on the map.
orderplace complace(int32_t cnr);

// What a kingdom is worth in gems, items and magic, and gold. The host
// compares them before and after a player's orders to find wealth that came
// from nowhere; the debug console shows them.
#pragma once
#include <cstdint>
#include <vector>

int32_t kv(int32_t k);   // gem value: gems held, carried, sent and bound in orders, times 10
int32_t kiv(int32_t k);  // item and magic value
int32_t kdv(int32_t k);  // gold value: treasury, bids, defence, queues, buildings, gifts
// The gems kv sums, kind by kind (not times 10).
void kgems(int32_t k, int64_t g[8]);
// How many kingdoms a letter of the sender to the receiver reaches: 1 for a
// kingdom, the human players for -2 (the sender too), the allied human
// players but the sender for -3, 0 else.
int32_t letterreceivers(int32_t sender, int32_t receiver);

// A kingdom's bid on mercenary company b as paid from its treasury: a bid on
// a free slot, or above 32767, is none and is never paid back.
int32_t paidbid(int32_t k, int32_t b);
// One part of a kingdom's gold value that its orders placed and the host
// can take back unpaid: a gift, a bid, a building or a paid recruit.
struct goldclaim {
  int32_t kind, where, index;
  int64_t value;
  bool operator==(const goldclaim &) const = default;
};
// The parts as kdv counts them, in the order they are taken back: gifts,
// bids, buildings, then paid recruits from the last back.
std::vector<goldclaim> goldclaimlist(int32_t k);
// Takes parts back until at least amount is taken back or none are left,
// those not in spared (the parts that stood before the orders) first;
// answers the value taken back.
int64_t dropgoldclaims(int32_t k, int64_t amount, const std::vector<goldclaim> &spared);
// The same for the gem value (gem letters, then orders holding gems), in
// kv's units of 10 a gem.
int64_t dropgemclaims(int32_t k, int64_t amount);

// What a kingdom is worth in gems, items and magic, and gold. The host
// compares them before and after a player's orders to find wealth that came
// from nowhere; the debug console shows them.
#pragma once
#include <cstdint>

int32_t kv(int32_t k);   // gem value: gems held, carried, sent and bound in orders, times 10
int32_t kiv(int32_t k);  // item and magic value
int32_t kdv(int32_t k);  // gold value: treasury, bids, defence, queues, buildings, gifts

// Delivering the letters players wrote to other nations, with their gifts.
#pragma once
#include <cstdint>

// The "Messages" phase: every letter slot of every sender in order.
void host_messages();
// Delivers the sender's letter in the slot to one receiver. A letter whose
// gift the receiver's records cannot hold, or that names no real item, is
// dropped with a log line.
void host_pmsg(int32_t sender, int32_t slot, int32_t receiver);

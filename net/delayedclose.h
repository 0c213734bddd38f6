// The close of a connection that said goodbye: its answer leaves first and
// the close follows a little later, without holding up the server's loop.
#pragma once
#include <cstdint>

void closelater(int32_t conn, int32_t ms);
// Closes the connections whose time has come; call it every step.
void closelater_poll();
// A new peer took the slot: nothing is closed for the old one.
void closelater_drop(int32_t conn);

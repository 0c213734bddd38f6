// Between the queues and the field readers of the packet layer: the current
// packet that the main thread reads.
#pragma once
#include <cstdint>

// Frees the current packet and makes the payload (a heap block, or none for
// an empty packet) the new current one, read from its start.
void setcurrentpacket(uint8_t *payload, int32_t len);
void freebuildbuffer();
int32_t tcp_layerinited();
double tcp_slotprogress(int32_t source);  // of the frame under way from the source, 0..1
// Ends a client whose server sent a malformed frame, once the packets before it are taken.
void tcp_clientfatalcheck();

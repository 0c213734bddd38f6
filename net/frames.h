// The receive side of a connection's frames: one slot per connection takes
// the bytes of the frame in hand, never more, so that the next frame's bytes
// stay in the socket. The payload buffer grows as bytes arrive, so a peer
// that announces much and sends little holds little.
//
// Frame: "f", kind "H" (plain) or "J" (zlib: u32 inflated length U, then the
// zlib stream), u32 payload length L, L bytes; or the keep-alive "e" alone.
#pragma once
#include <cstdint>

enum : int32_t {
  FRAMEHEAD = 6,
  CLIENTFRAMELIMIT = 0x3E800000,  // what a client takes from its server
  SERVERFRAMELIMIT = 16 << 20,    // what a server takes from a peer: an orders upload at most
  SLOTFIRST = 64 << 10,           // payload bytes held before more arrive
  // A server's unfinished frames of all peers together hold no more; the
  // peer whose frame would go beyond is closed.
  SERVERFRAMEBUDGET = 40 << 20,
};

// The longest frame a server takes from a peer for a message type: an
// orders upload, a god upload, or a request.
int32_t serverframelimit(int32_t type);
// Payload bytes the server's unfinished frames hold now.
int64_t serverframesheld();

// Results of frame_poll.
enum : int32_t {
  FR_DONE = 0,      // a packet is complete, handed out
  FR_GONE = -1,     // the peer closed the connection
  FR_NONE = -2,     // nothing complete yet
  FR_BAD = -3,      // a malformed frame; the connection must close
  FR_NOMEM = -4,    // no memory for the payload; the connection must close
  FR_DROPPED = -5,  // a payload that did not inflate was dropped; the connection stays
  FR_BADBYTE = -6,  // a byte other than "f" or "e" between frames (kept in header[0])
};

struct rslot {
  uint8_t header[5];  // the kind byte and the 4 bytes of the payload length
  int32_t progress;   // -1 idle, 0 after "f", 1..4 header bytes, from 5 on 5 + payload bytes
  int32_t len;        // announced payload length
  uint8_t *payload;   // owned by the slot until the frame is complete
  int32_t cap;        // bytes of payload held now
  uint8_t mark;       // 0 plain, 2 zlib
  uint32_t lastbyte;  // clock of the last byte taken
  int32_t counted;    // payload bytes counted against the server's budget
};

// Takes bytes of a connection: count read, 0 when none is there yet, -1 when
// the connection is closed.
typedef int32_t (*slotreader)(int32_t connbr, void *buf, int32_t max);

void resnewpack(rslot *s);  // frees the payload, back to idle
// Reads what the slot's frame still needs. On FR_DONE the payload (a heap
// block, none for an empty packet) and its length go to the caller; begun is
// set when this call took the frame byte. Every result but FR_NONE leaves
// the slot idle.
int32_t frame_poll(rslot *s, int32_t connbr, int32_t limit, slotreader rd, uint32_t now, uint8_t **out,
                   int32_t *outlen, int32_t *begun);

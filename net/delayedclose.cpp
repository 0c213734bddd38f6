#include "net/delayedclose.h"

#include "foundation/timers.h"
#include "net/packets.h"
#include "net/sockets.h"

namespace {

enum { SENDWAIT = 5000 };  // the longest an answer still on its way holds the close

struct pendingclose {
  int32_t due;
  uint32_t at, gen;
};
pendingclose closes[MAXCONNS];

}  // namespace

void closelater(int32_t conn, int32_t ms) {
  if (conn < 0 || conn >= MAXCONNS) return;
  closes[conn] = {1, timems() + static_cast<uint32_t>(ms), socket_gen(conn)};
}

void closelater_drop(int32_t conn) {
  if (conn >= 0 && conn < MAXCONNS) closes[conn].due = 0;
}

// Closing earlier would drop the answer still queued.
void closelater_poll() {
  const uint32_t now = timems();
  for (int32_t c = 0; c < MAXCONNS; c++) {
    if (!closes[c].due) continue;
    const int32_t waited = static_cast<int32_t>(now - closes[c].at);
    if (waited < 0 || (tcp_sending(c) && waited < SENDWAIT)) continue;
    closes[c].due = 0;
    if (newfd[c] >= 0 && socket_gen(c) == closes[c].gen) tcp_close(c);
  }
}

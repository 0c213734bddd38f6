// Password checks of the server off its loop: each costs a deliberately slow
// hash, so worker threads have them made (by helper processes where they
// could be started) and the loop takes the results back and answers through
// its own send path. A check is named by its connection and
// the connection's generation, so that a result for a peer that has gone is
// known as such.
#pragma once
#include <cstdint>

enum { PWWORKERS = 4 };  // checks made at once

struct pwresult {
  int32_t conn;
  uint32_t gen;
  int32_t ok;  // 1 when the typed text opens the nation's or the master password
};

// Starts the workers, and their helper processes when this process has no
// other thread yet; the first check starts them otherwise.
void pwcheck_start();
// Queues a check of the typed text against the stored hashes (the nation's,
// and the master password when not empty); the texts are copied and wiped
// once checked.
void pwcheck_post(int32_t conn, uint32_t gen, const char *typed, const char *natpw, const char *masterpw);
// 1 with the next finished check in *r, 0 when none is finished.
int32_t pwcheck_take(pwresult *r);
int32_t pwcheck_ready();  // finished checks waiting to be taken

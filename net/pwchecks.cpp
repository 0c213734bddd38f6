#include "net/pwchecks.h"

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "foundation/threads.h"
#include "game/passwords.h"
#include "game/records_tables.h"
#include "net/messages.h"
#include "net/sockets.h"

namespace {

struct pwjob {
  int32_t conn;
  uint32_t gen;
  char typed[NETNAMELEN];
  char stored[2][PASSWORDLEN];  // the nation's and the master password
};

// The loop posts one check per connection at a time, and a newer check of a
// connection replaces its older one still waiting, so MAXCONNS are waiting at
// most; the finished ones are at most those and the ones being made.
constexpr int32_t PWTODO = MAXCONNS, PWDONE = static_cast<int32_t>(MAXCONNS) + PWWORKERS;

pwjob pwtodo[PWTODO];
int32_t pwtodocount;
pwresult pwdone[PWDONE];
int32_t pwdonecount;
SDL_sem *pwlock, *pwwork;
int32_t pwthreads;  // started; 0 makes the checks on the caller's thread

void pwwipe(pwjob *j) { explicit_bzero(j, sizeof *j); }

int32_t pwmatch(const pwjob &j) {
  return checkpassword(j.typed, j.stored[0]) || (j.stored[1][0] && checkpassword(j.typed, j.stored[1]));
}

void pwfinish(const pwjob &j, int32_t ok) {
  quitif(pwdonecount >= PWDONE, "pwcheck: too many results");
  pwdone[pwdonecount++] = {j.conn, j.gen, ok};
}

int pwworker(void *) {
  for (;;) {
    waitsem(pwwork);
    waitsem(pwlock);
    if (pwtodocount == 0) {
      postsem(pwlock);
      continue;
    }
    pwjob j = pwtodo[0];
    memmove(pwtodo, pwtodo + 1, sizeof(pwjob) * static_cast<size_t>(pwtodocount - 1));
    pwtodocount--;
    pwwipe(&pwtodo[pwtodocount]);
    postsem(pwlock);
    const int32_t ok = pwmatch(j);
    waitsem(pwlock);
    pwfinish(j, ok);
    postsem(pwlock);
    pwwipe(&j);
  }
  return 0;
}

void pwstart() {
  if (pwlock) return;
  pwlock = createsem(1);
  pwwork = createsem(0);
  quitif(!pwlock || !pwwork, "pwcheck: no semaphores");
  for (int32_t t = 0; t < PWWORKERS; t++)
    if (createthread(pwworker, nullptr)) pwthreads++;
  if (!pwthreads) dbgprintf("*** Warning: no password thread, the server loop checks passwords itself\n");
}

}  // namespace

void pwcheck_post(int32_t conn, uint32_t gen, const char *typed, const char *natpw, const char *masterpw) {
  pwstart();
  pwjob j;
  memset(&j, 0, sizeof j);
  j.conn = conn;
  j.gen = gen;
  mystrcpy(j.typed, typed, sizeof j.typed);
  mystrcpy(j.stored[0], natpw, PASSWORDLEN);
  mystrcpy(j.stored[1], masterpw, PASSWORDLEN);
  if (!pwthreads) {
    const int32_t ok = pwmatch(j);
    pwfinish(j, ok);
    pwwipe(&j);
    return;
  }
  waitsem(pwlock);
  bool replaced = false;
  for (int32_t i = 0; i < pwtodocount && !replaced; i++) {
    if (pwtodo[i].conn != conn) continue;
    // The connection's last peer is gone: its check is no longer wanted.
    pwwipe(&pwtodo[i]);
    pwtodo[i] = j;
    replaced = true;
  }
  if (!replaced) {
    quitif(pwtodocount >= PWTODO, "pwcheck: too many checks");
    pwtodo[pwtodocount++] = j;
  }
  postsem(pwlock);
  pwwipe(&j);
  if (!replaced) postsem(pwwork);
}

int32_t pwcheck_take(pwresult *r) {
  if (!pwlock) return 0;
  waitsem(pwlock);
  const int32_t any = pwdonecount > 0;
  if (any) {
    *r = pwdone[0];
    memmove(pwdone, pwdone + 1, sizeof(pwresult) * static_cast<size_t>(pwdonecount - 1));
    pwdonecount--;
  }
  postsem(pwlock);
  return any;
}

int32_t pwcheck_ready() {
  if (!pwlock) return 0;
  waitsem(pwlock);
  const int32_t n = pwdonecount;
  postsem(pwlock);
  return n;
}

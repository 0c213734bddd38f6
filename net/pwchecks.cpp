#include "net/pwchecks.h"

#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "foundation/threads.h"
#include "game/passwords.h"
#include "game/records_tables.h"
#include "net/messages.h"
#include "net/sockets.h"
#include "platform/process.h"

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

// A hash maps, fills and unmaps 64 MB; in the server's own address space
// that holds the address-space lock for tens of milliseconds a check, and
// every thread of the loop that maps or first touches memory meanwhile (a
// reply's buffers, a sanitizer's allocator) waits for it: a status query
// waited for checks it had nothing to do with. So each worker hands its
// checks to a helper process of its own, where the helpers could be started.
int pwhelper[PWWORKERS];  // the worker's end of its helper's socket, -1 none
int32_t pwhelperpid[PWWORKERS];

bool pwsendall(int fd, const void *buf, size_t len) {
  const uint8_t *p = static_cast<const uint8_t *>(buf);
  while (len > 0) {
    const ssize_t n = send(fd, p, len, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

bool pwrecvall(int fd, void *buf, size_t len) {
  uint8_t *p = static_cast<uint8_t *>(buf);
  while (len > 0) {
    const ssize_t n = recv(fd, p, len, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    len -= static_cast<size_t>(n);
  }
  return true;
}

// The helper: checks what its worker sends until the server is gone. It
// keeps nothing of the server's open but its socket, and ends with _exit so
// that nothing of the server's is flushed, removed or reported twice.
[[noreturn]] void pwhelpermain(int fd, pid_t server) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != server) _exit(0);
  if (fd > 3) close_range(3, static_cast<unsigned>(fd) - 1, 0);
  close_range(static_cast<unsigned>(fd) + 1, ~0u, 0);
  pwjob j;
  while (pwrecvall(fd, &j, sizeof j)) {
    const uint8_t ok = pwmatch(j) ? 1 : 0;
    pwwipe(&j);
    if (!pwsendall(fd, &ok, 1)) break;
  }
  pwwipe(&j);
  _exit(0);
}

// Helpers are copies of this process, so only a process without other
// threads makes them: a copy taken while another thread holds an
// allocator's lock would wait for it for ever.
void pwhelpersstart() {
  for (int &fd : pwhelper) fd = -1;
  if (plat_threadcount() != 1) {
    dbgprintf("Password checks are made in the server's own threads\n");
    return;
  }
  const pid_t server = getpid();
  for (int32_t t = 0; t < PWWORKERS; t++) {
    int sv[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) break;
    const int32_t pid = plat_fork();
    if (pid == 0) {
      close(sv[0]);
      pwhelpermain(sv[1], server);
    }
    close(sv[1]);
    if (pid < 0) {
      close(sv[0]);
      break;
    }
    pwhelper[t] = sv[0];
    pwhelperpid[t] = pid;
  }
}

// Worker t's check: by its helper, or by itself once the helper is gone.
int32_t pwcheckby(int32_t t, const pwjob &j) {
  int &fd = pwhelper[t];
  if (fd >= 0) {
    uint8_t ok = 0;
    if (pwsendall(fd, &j, sizeof j) && pwrecvall(fd, &ok, 1)) return ok == 1;
    dbgprintf("*** Warning: password helper %d has gone; its worker makes the checks itself\n", t);
    close(fd);
    fd = -1;
    int32_t code = 0;
    plat_childended(pwhelperpid[t], &code);
  }
  return pwmatch(j);
}

void pwfinish(const pwjob &j, int32_t ok) {
  quitif(pwdonecount >= PWDONE, "pwcheck: too many results");
  pwdone[pwdonecount++] = {j.conn, j.gen, ok};
}

int pwworker(void *arg) {
  const int32_t self = static_cast<int32_t>(reinterpret_cast<intptr_t>(arg));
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
    const int32_t ok = pwcheckby(self, j);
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
  pwhelpersstart();
  for (int32_t t = 0; t < PWWORKERS; t++)
    if (createthread(pwworker, reinterpret_cast<void *>(static_cast<intptr_t>(t)))) pwthreads++;
  if (!pwthreads) dbgprintf("*** Warning: no password thread, the server loop checks passwords itself\n");
}

}  // namespace

void pwcheck_start() { pwstart(); }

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

#include "platform/signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>

namespace {

void (*stopcleanup)();
bool watching;
std::atomic<int> stopsig{0};
pthread_mutex_t guard = PTHREAD_MUTEX_INITIALIZER;  // held while a guarded section is open
bool guarded;                                       // the main thread is inside one
pthread_mutex_t ending = PTHREAD_MUTEX_INITIALIZER;  // taken once, by whoever ends the process

enum { FALLBACKMS = 5000 };  // how long the main thread has to reach a stop point

sigset_t stopsignals() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGTERM);
  return s;
}

[[noreturn]] void endnow(int sig) {
  // The second thread to get here waits until the first has ended the process.
  pthread_mutex_lock(&ending);
  if (stopcleanup) stopcleanup();
  // Ends the process as the signal would have, so callers see what ended it.
  signal(sig, SIG_DFL);
  sigset_t s = stopsignals();
  pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
  raise(sig);
  _exit(128 + sig);
}

void *watch(void *) {
  sigset_t s = stopsignals();
  int sig = 0;
  while (sigwait(&s, &sig) != 0) {
  }
  stopsig = sig;
  usleep(FALLBACKMS * 1000);
  // Held from here on: the main thread opens no section again.
  pthread_mutex_lock(&guard);
  endnow(sig);
}

}  // namespace

int32_t plat_stoponsignal(void (*cleanup)()) {
  if (watching) return 0;
  stopcleanup = cleanup;
  sigset_t s = stopsignals();
  if (pthread_sigmask(SIG_BLOCK, &s, nullptr) != 0) return -1;
  pthread_t t;
  if (pthread_create(&t, nullptr, watch, nullptr) != 0) {
    pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
    return -1;
  }
  pthread_detach(t);
  watching = true;
  return 0;
}

void plat_stoppoint() {
  int sig = stopsig;
  if (sig && !guarded) endnow(sig);
}

void plat_guardbegin() {
  if (!watching) return;
  pthread_mutex_lock(&guard);
  guarded = true;
}

void plat_guardend() {
  if (!watching) return;
  guarded = false;
  pthread_mutex_unlock(&guard);
}

void plat_holdsignals() {
  sigset_t s = stopsignals();
  pthread_sigmask(SIG_BLOCK, &s, nullptr);
}

void plat_releasesignals() {
  sigset_t s = stopsignals();
  pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
}

int32_t plat_unmaskedspawn(posix_spawnattr_t *attr) {
  if (posix_spawnattr_init(attr) != 0) return -1;
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(attr, &none);
  posix_spawnattr_setflags(attr, POSIX_SPAWN_SETSIGMASK);
  return 0;
}

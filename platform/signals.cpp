#include "platform/signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace {

void (*stopcleanup)();
pthread_mutex_t guard = PTHREAD_MUTEX_INITIALIZER;
bool watching;

sigset_t stopsignals() {
  sigset_t s;
  sigemptyset(&s);
  sigaddset(&s, SIGINT);
  sigaddset(&s, SIGTERM);
  return s;
}

void *watch(void *) {
  sigset_t s = stopsignals();
  int sig = 0;
  while (sigwait(&s, &sig) != 0) {
  }
  // Held from here on: the main thread opens no section again.
  pthread_mutex_lock(&guard);
  if (stopcleanup) stopcleanup();
  // Ends the process as the signal would have, so callers see what ended it.
  signal(sig, SIG_DFL);
  pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
  raise(sig);
  _exit(128 + sig);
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

void plat_guardbegin() {
  if (watching) pthread_mutex_lock(&guard);
}

void plat_guardend() {
  if (watching) pthread_mutex_unlock(&guard);
}

void plat_signalsforchild() {
  sigset_t s = stopsignals();
  pthread_sigmask(SIG_UNBLOCK, &s, nullptr);
}

/*
 * Passes each call on to SDL and hands its result back unchanged. When that result is null or
 * negative it first prints one fixed line on standard output, without SDL's own error text.
 */
#include "foundation/threads.h"

#include <SDL_mutex.h>
#include <SDL_thread.h>

#include <cstdio>

SDL_sem *createsem(uint32_t initial) {
  SDL_sem *sem = SDL_CreateSemaphore(initial);
  if (!sem) fputs("createsem error\n", stdout);
  return sem;
}

int32_t waitsem(SDL_sem *sem) {
  int r = SDL_SemWait(sem);
  if (r < 0) fputs("waitsem error\n", stdout);
  return r;
}

int32_t postsem(SDL_sem *sem) {
  int r = SDL_SemPost(sem);
  if (r < 0) fputs("postsem error\n", stdout);
  return r;
}

SDL_Thread *createthread(int (*fn)(void *), void *arg) {
  SDL_Thread *t = SDL_CreateThread(fn, arg);
  if (!t) fputs("createthread error\n", stdout);
  return t;
}

// Thin wrappers over SDL's semaphores and threads. A failure prints a line
// on standard output and is left to the caller.
#pragma once
#include <cstdint>

typedef struct SDL_semaphore SDL_sem;
typedef struct SDL_Thread SDL_Thread;

SDL_sem *createsem(uint32_t initial);  // none on failure
int32_t waitsem(SDL_sem *sem);  // takes one when the count is positive; negative on failure
int32_t postsem(SDL_sem *sem);  // adds one; negative on failure
SDL_Thread *createthread(int (*fn)(void *), void *arg);  // none on failure

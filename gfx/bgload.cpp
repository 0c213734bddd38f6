/*
 * Loads pictures on a worker thread so that callers can poll instead of waiting. bgload posts a
 * job in a shared table and wakes the worker, which stores the pixels and marks the job done; a
 * later bgload with the same file and alpha mode collects them and frees the slot. One semaphore
 * guards the table, the other counts posted work. startbgload must run first, or requests fail.
 */
#include "gfx/bgload.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/image.h"
#include "foundation/pixels.h"
#include "foundation/strings.h"
#include "foundation/threads.h"
#include "gfx/textures.h"

bgjob bgjobs[BGJOBS];
// Highest slot ever used, -1 for none; it bounds the scans and never shrinks.
int32_t bghighjob = -1;

namespace {

SDL_sem *worksem, *tablelock;
bool workerstarted;

void lock() { waitsem(tablelock); }
void unlock() { postsem(tablelock); }

int bgthread(void *) {
  for (;;) {
    waitsem(worksem);
    lock();
    bgjob *job = nullptr;
    for (int32_t i = 0; i <= bghighjob && !job; i++)
      if (bgjobs[i].state == 1 && !bgjobs[i].done) job = &bgjobs[i];
    if (!job) {
      printf("bgthread, no work\n");
      unlock();
      continue;
    }
    char file[BGNAMESIZE];
    // Copied under the lock, because the slow load below runs without it. The job pointer stays
    // valid meanwhile, since bgload frees only slots that are done.
    mystrcpy(file, job->file, sizeof file);
    const int32_t alphamode = job->alphamode;
    unlock();
    // Never the loader that ends the program: a missing file is a failed job,
    // and the size is this job's own.
    int32_t w = 0, h = 0;
    uint8_t *pix = tryloadimage(file, &w, &h, alphamode);
    lock();
    job->pixels = pix;
    job->w = w;
    job->h = h;
    job->result = pix ? 1 : -1;
    job->done = 1;
    unlock();
  }
  return 0;
}

}  // namespace

int32_t startbgload() {
  if (!worksem) worksem = createsem(0);
  if (!tablelock) tablelock = createsem(1);
  // The worker waits on both semaphores, so they must exist before it starts. Repeated calls
  // create nothing twice.
  if (!workerstarted && worksem && tablelock) workerstarted = createthread(bgthread, nullptr) != nullptr;
  return 1;
}

// Returns 0 while pending, 1 when loaded and -1 when failed. Collecting hands the pixels to the
// caller, who must free them, and forgets the job, so asking again loads the file anew.
int32_t bgload(const char *file, int32_t *w, int32_t *h, int32_t alphamode, uint8_t **pixels) {
  // Without the worker no job would ever end: the picture cannot be had.
  if (!workerstarted) return -1;
  lock();
  for (int32_t i = 0; i <= bghighjob; i++) {
    bgjob &j = bgjobs[i];
    if (j.state != 1 || j.alphamode != alphamode || strcmp(j.file, file) != 0) continue;
    if (!j.done) {
      unlock();
      return 0;
    }
    if (w) *w = j.w;
    if (h) *h = j.h;
    if (pixels) *pixels = j.pixels;
    else if (j.pixels) myfree(j.pixels);
    j.pixels = nullptr;
    j.state = 0;
    const int32_t r = j.result;
    unlock();
    return r;
  }
  int32_t slot = -1;
  for (int32_t i = 0; i <= bghighjob && slot < 0; i++)
    if (bgjobs[i].state == 0) slot = i;
  if (slot < 0 && bghighjob < BGJOBS - 1) slot = ++bghighjob;
  // A full table also answers 0 with nothing queued; the caller's next poll tries again.
  if (slot < 0) {
    unlock();
    return 0;
  }
  bgjob &j = bgjobs[slot];
  j = bgjob{};
  j.state = 1;
  mystrcpy(j.file, file, sizeof j.file);
  j.alphamode = alphamode;
  dbgprintf("bgload: New work posted, %d\n", slot);
  unlock();
  postsem(worksem);
  return 0;
}

uint32_t bgload_CreateMaxTexture(const char *file, int32_t alphamode, int32_t brightness, int32_t wrap,
                                 int32_t maxsize) {
  int32_t w = 0, h = 0;
  uint8_t *pix = nullptr;
  const int32_t r = bgload(file, &w, &h, alphamode, &pix);
  if (r == 0) return 0;
  if (r < 0) failf("bgload_CMT failed '%s'", file);
  dbgprintf("bgload_CreateMaxTexture %s, alpha %d, mipmaps %d, magfilt %d, minfilt %d, compr %d\n", file,
            alphamode, texmipmaps, texmaglinear, texminlinear, texreduced);
  // Set before shrinking, so these keep the size of the picture as loaded.
  lastimgw = w;
  lastimgh = h;
  if (maxsize > 0)
    while (w > maxsize || h > maxsize) {
      // Halves until both sides fit: 1024 x 512 with maxsize 300 becomes 512 x 256, then 256 x
      // 128.
      halveimg(pix, w, h);
      w /= 2;
      h /= 2;
    }
  brightengrey(pix, w, h, brightness, alphamode);
  const uint32_t t = rgba2t(w, h, pix, alphamode != 0, wrap);
  myfree(pix);
  return t;
}

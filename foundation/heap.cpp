#include "foundation/heap.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "foundation/fatal.h"

std::atomic<int32_t> memused{0};
std::atomic<int32_t> nallocs{0};
std::atomic<int32_t> nfrees{0};

static const char GUARD[4] = {'1', '1', '1', '1'};

// Every live block by its data pointer with the size it was made with. The
// header of a released block has gone back to the system and must not be
// read again, so a second release is recognised here instead; the recorded
// size also keeps a damaged size field from sending the high-guard check
// outside the block.
namespace {
// Never destroyed: blocks may still be released while the process exits.
std::mutex &livelock() {
  static auto *m = new std::mutex;
  return *m;
}
std::unordered_map<const void *, int32_t> &liveblocks() {
  static auto *m = new std::unordered_map<const void *, int32_t>;
  return *m;
}

// The sizes of the last released blocks, only for the diagnostic line.
enum { RELEASEDKEPT = 64 };
struct released {
  const void *p;
  int32_t size;
};
released releasedring[RELEASEDKEPT];
int32_t releasednext = 0;

int32_t releasedsize(const void *p) {
  for (int32_t i = 0; i < RELEASEDKEPT; i++)
    if (releasedring[i].p == p) return releasedring[i].size;
  return 0;
}
}  // namespace

static uint8_t *headof(const void *p) { return (uint8_t *)p - MEMHEAD; }

static int32_t headsize(const uint8_t *h) {
  return (int32_t)((uint32_t)h[0] | (uint32_t)h[1] << 8 | (uint32_t)h[2] << 16 | (uint32_t)h[3] << 24);
}

void *rawalloc(int32_t n) {
  if (n < 0) return nullptr;
  uint8_t *h = (uint8_t *)malloc((size_t)n + MEMHEAD + MEMTAIL);
  if (!h) return nullptr;
  uint32_t u = (uint32_t)n;
  for (int i = 0; i < 4; i++) h[i] = (uint8_t)(u >> (8 * i));
  memcpy(h + 4, GUARD, 4);
  memcpy(h + MEMHEAD + n, GUARD, 4);
  void *p = h + MEMHEAD;
  {
    std::lock_guard<std::mutex> g(livelock());
    liveblocks()[p] = n;
  }
  memused += n;
  nallocs++;
  return p;
}

void *mymalloc(int32_t n) {
  void *p = rawalloc(n);
  if (!p) {
    printf("mymalloc %d, mu %d (%d %d)\n", n, memused.load(), nallocs.load(), nfrees.load());
    fflush(stdout);
    char msg[100];
    snprintf(msg, sizeof msg, "out of memory! %d bytes wanted.", n);
    quit(msg);
  }
  return p;
}

static void memfault(int32_t size, const char *msg) {
  printf("mymemcheck, size %d\n", size);
  fflush(stdout);
  quit(msg);
}

// The size the block was made with, or -1 when p is no live block.
static int32_t livesize(const void *p) {
  std::lock_guard<std::mutex> g(livelock());
  auto it = liveblocks().find(p);
  return it == liveblocks().end() ? -1 : it->second;
}

int32_t mymemcheck(const void *p) {
  if (!p) quit("mymemcheck: adr==0");
  int32_t known = livesize(p);
  if (known < 0) {
    memfault(releasedsize(p), "myfree: freeing already freed memory");
    return 0;
  }
  const uint8_t *h = headof(p);
  int32_t size = headsize(h);
  if (h[4] == '2') memfault(size, "myfree: freeing already freed memory");
  else if (memcmp(h + 4, GUARD, 4) != 0 || size != known) memfault(size, "myfree: corrupted mem block (low)");
  else if (memcmp(h + MEMHEAD + known, GUARD, 4) != 0) memfault(size, "myfree: corrupted mem block (high)");
  return known;
}

void myfree(void *p) {
  if (!p) quit("myfree: adr==0");
  int32_t size = mymemcheck(p);
  {
    std::lock_guard<std::mutex> g(livelock());
    // A second thread may have released it between the check and here.
    if (liveblocks().erase(p) == 0) {
      memfault(size, "myfree: freeing already freed memory");
      return;
    }
    releasedring[releasednext] = {p, size};
    releasednext = (releasednext + 1) % RELEASEDKEPT;
  }
  uint8_t *h = headof(p);
  h[4] = '2';
  free(h);
  memused -= size;
  nfrees++;
}

void *myrealloc(void *p, int32_t n) {
  if (!p) quit("myrealloc: adr==0");
  int32_t old = mymemcheck(p);
  if (old == n) return p;
  void *q = mymalloc(n);
  memcpy(q, p, (size_t)(old < n ? old : n));
  myfree(p);
  return q;
}

int32_t memnop() { return 0; }

void fill16(int16_t *a, int16_t value, int32_t count) {
  for (int32_t i = 0; i < count; i++) a[i] = value;
}

#include "foundation/stacks.h"

#include "foundation/fatal.h"
#include "foundation/heap.h"

namespace {

struct stackslot {
  int32_t *data;  // memblock of stackcap entries
  int32_t count;  // entries in use
};
stackslot intstack[MAXSTACKS];  // the table; the first nstacks slots are in use
int32_t nstacks = 0;
int32_t stackcap = 0;

bool goodstack(int32_t s) { return s >= 0 && s < nstacks; }

}  // namespace

void initstacks(int32_t n, int32_t c) {
  failif(n < 0 || n > MAXSTACKS || c < 0 || c > (1 << 28), "initstacks: bad size %d %d", n, c);
  for (int32_t i = 0; i < nstacks; i++) {
    myfree(intstack[i].data);
    intstack[i] = {};
  }
  nstacks = n;
  stackcap = c;
  for (int32_t i = 0; i < n; i++) intstack[i] = {static_cast<int32_t *>(mymalloc(c * 4)), 0};
}

int32_t stackpush(int32_t s, int32_t value) {
  if (!goodstack(s) || intstack[s].count >= stackcap) return -1;
  intstack[s].data[intstack[s].count] = value;
  return intstack[s].count++;
}

int32_t stackpop(int32_t s) {
  if (!goodstack(s) || intstack[s].count < 1) return -1;
  return intstack[s].data[--intstack[s].count];
}

int32_t stacksize(int32_t s) { return goodstack(s) ? intstack[s].count : -1; }

int32_t nonemptystacks() {
  int32_t n = 0;
  for (int32_t i = 0; i < nstacks; i++) n += intstack[i].count > 0;
  return n;
}

int32_t stackappend(int32_t a, int32_t b) {
  if (!goodstack(a) || !goodstack(b)) return 0;
  // The count is taken first, so a stack appended onto itself doubles once.
  int32_t n = intstack[a].count;
  for (int32_t i = 0; i < n; i++)
    if (stackpush(b, intstack[a].data[i]) < 0) return 0;
  return 1;
}

void stackclear(int32_t s) {
  if (goodstack(s)) intstack[s].count = 0;
}

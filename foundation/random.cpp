/*
 * Keeps three separate random generators: one over randtab, whose state is three globals shared by
 * all threads, and two recurrences with a state per thread. The dice draw from the first. Time
 * seeding of all three reads randomclock, so fixclock has to run before it to matter. A randcursor
 * with a table works on a copy of the global state, which put writes back.
 */
#include "foundation/random.h"

#include <cstdio>
#include <ctime>

#include "platform/fs.h"

int32_t randpos = 0;
int32_t randshift = 0;
int32_t randmix = 0;

namespace {

thread_local uint32_t crandstate = 1;
thread_local uint32_t fxstate = 1;

int32_t lcgnext(uint32_t *state) {
  *state = *state * 214013u + 2531011u;
  return static_cast<int32_t>((*state >> 16) & 0x7fff);
}
int32_t crandnext() { return lcgnext(&crandstate); }

}  // namespace

void seedrandom(uint32_t v) {
  int32_t p = static_cast<int32_t>(v & 511);
  // v & 511 reaches 511 but the table has 500 entries, so 505 becomes 5.
  randpos = p >= RANDTABSIZE ? p - RANDTABSIZE : p;
  randshift = static_cast<int32_t>((v >> 10) & 15);
  randmix = 0;
}

static uint32_t calendarseconds() { return static_cast<uint32_t>(time(nullptr)); }
uint32_t (*randomclock)() = calendarseconds;

void seedrandomtime() { seedrandom(randomclock()); }

int32_t clockfixed;
uint32_t clockseconds;

static uint32_t fixedseconds() { return clockseconds; }

void fixclock(uint32_t seconds) {
  clockseconds = seconds;
  clockfixed = 1;
  randomclock = fixedseconds;
}

int32_t parseclock(const char *text, uint32_t *seconds) {
  if (!text || !*text) return 0;
  uint64_t v = 0;
  for (const char *p = text; *p; p++) {
    if (*p < '0' || *p > '9') return 0;
    v = v * 10 + static_cast<uint64_t>(*p - '0');
    // Tested after each digit, so v is below 2^32 before the next multiplication and cannot
    // overflow 64 bits.
    if (v > UINT32_MAX) return 0;
  }
  *seconds = static_cast<uint32_t>(v);
  return 1;
}

// Wraps past 2^32 like the clock it stands for.
static uint32_t childseconds(int32_t index) { return clockseconds + static_cast<uint32_t>(index); }

void forkedclock(int32_t index) {
  if (clockfixed) fixclock(childseconds(index));
}

void childclockenv(int32_t index) {
  if (!clockfixed) return;
  char text[16];
  snprintf(text, sizeof text, "%u", childseconds(index));
  plat_setenv("ORV4_CLOCK", text);
}

void randomskip(int64_t n) {
  constexpr int64_t PERIOD = int64_t{RANDTABSIZE} * 31;
  // The arithmetic below holds only for a state in range; any other is stepped draw by draw.
  if (randpos < 0 || randpos >= RANDTABSIZE || randshift < 0 || randshift >= 31) {
    for (; n > 0; n--) randomadvance();
    return;
  }
  if (n <= 0) return;
  // Draws since the start of the pass, plus n: shift 30, position 499 and n 1 give 15500, which is
  // one whole pass, so randmix grows by 4113 and position and shift become 0.
  const int64_t at = int64_t{randshift} * RANDTABSIZE + randpos + n;
  const uint64_t passes = static_cast<uint64_t>(at / PERIOD), rest = static_cast<uint64_t>(at % PERIOD);
  randmix = static_cast<int32_t>(static_cast<uint32_t>(randmix) + static_cast<uint32_t>(passes * 4113u));
  randpos = static_cast<int32_t>(rest % RANDTABSIZE);
  randshift = static_cast<int32_t>(rest / RANDTABSIZE);
}

randcursor::randcursor() : p{nullptr, 0, randmix} {
  static const auto table = [] {
    static uint16_t t[PERIOD];
    for (int32_t s = 0; s < 31; s++)
      for (int32_t e = 0; e < RANDTABSIZE; e++) {
        const uint32_t w = randtab[e];
        const uint32_t r = s ? (w >> s) | (w << (32 - s)) : w;
        // Cutting to 12 bits before the exclusive-or with mix loses nothing, since randomdrawat
        // masks with 4095 after it.
        t[s * RANDTABSIZE + e] = static_cast<uint16_t>(r & 4095);
      }
    return t;
  }();
  if (randpos < 0 || randpos >= RANDTABSIZE || randshift < 0 || randshift >= 31) return;
  p.rot = table;
  p.at = randshift * RANDTABSIZE + randpos;
}

void randcursor::put() {
  // Without a table the draws went through random and moved the globals themselves, so they must
  // stay as they are.
  if (!p.rot) return;
  randpos = p.at % RANDTABSIZE;
  randshift = p.at / RANDTABSIZE;
  randmix = p.mix;
}

float randomf() { return static_cast<float>(random(4096)) / 4096.0f; }

int32_t drn(int32_t n) {
  if (n < 1) return 0;
  if (n == 1) return 1;
  int32_t sum = 0;
  for (;;) {
    // With n = 6, rolls of 6, 6, 2 add 5 + 5 + 2 = 12; counting a maximum as n - 1 leaves no gap
    // in the totals.
    int32_t r = random(n) + 1;
    if (r < n) return sum + r;
    sum += n - 1;
  }
}

int32_t ndrn(int32_t n, int32_t k) {
  int32_t sum = 0;
  for (int32_t i = 0; i < k; i++) sum += drn(n);
  return sum;
}

int32_t dn(int32_t n) { return random(n) + 1; }

int32_t ndn(int32_t n, int32_t k) {
  int32_t sum = 0;
  for (int32_t i = 0; i < k; i++) sum += dn(n);
  return sum;
}

// A first maximum is dropped; the rerolls up to and including the first one
// below the maximum count half, and that last reroll counts once more.
int32_t softdrn(int32_t n) {
  if (n < 1) return 0;
  if (n == 1) return 1;
  int32_t r = random(n) + 1;
  if (r < n) return r;
  int32_t sum = 0;
  do {
    r = random(n) + 1;
    sum += r;
  } while (r == n);
  // With n = 6, rolls of 6, 6, 3 give (6 + 3) / 2 + 3 = 7.
  return sum / 2 + r;
}

int32_t nsoftdrn(int32_t n, int32_t k) {
  int32_t sum = 0;
  for (int32_t i = 0; i < k; i++) sum += softdrn(n);
  return sum;
}

void csrandtime() { csrand(randomclock()); }

void csrand(uint32_t seed) { crandstate = seed; }

// n below 1 would divide by zero; such a draw gives 0.
int32_t crandom(int32_t n) {
  // Drawn before n is tested, so a call with n below 1 still advances the state.
  int32_t r = crandnext();
  return n < 1 ? 0 : r % n;
}

float crandf() { return static_cast<float>(crandnext()) / 32767.0f; }

uint32_t crandpeek() { return crandstate; }

// A different start than the runtime generator's from the same clock, so the
// two never run in step.
void fxsrandtime() { fxsrand(randomclock() ^ 0x5bd1e995u); }

void fxsrand(uint32_t seed) { fxstate = seed; }

int32_t fxrandom(int32_t n) {
  int32_t r = lcgnext(&fxstate);
  return n < 1 ? 0 : r % n;
}

float fxrandf() { return static_cast<float>(lcgnext(&fxstate)) / 32767.0f; }

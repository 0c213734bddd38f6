// The game's deterministic generator over a fixed table, its open-ended
// dice, and the runtime generator used for effects and a few keys.
#pragma once
#include <cstdint>
#include <cstdlib>  // the C library's random(void) stays visible beside ours

enum { RANDTABSIZE = 500 };

// The fixed table behind random. Its values are part of every game file:
// the first 256 entries also drive the files' checksum. Not const, so that
// the start-up checks of entry 0 are real reads.
extern uint32_t randtab[RANDTABSIZE];

// Generator state: next table entry (0..499), rotation (0..30) and the value
// exclusive-ored into every draw (grows by 4113 per pass of all rotations).
extern int32_t randpos, randshift, randmix;

// The whole state, to draw again from a point or to count draws.
struct randstate {
  int32_t pos, shift, mix;
  bool operator==(const randstate &o) const { return pos == o.pos && shift == o.shift && mix == o.mix; }
};
inline randstate nowrand() { return {randpos, randshift, randmix}; }
inline void setrand(const randstate &s) {
  randpos = s.pos;
  randshift = s.shift;
  randmix = s.mix;
}

// The draw at the current state, before any advance. Wider arithmetic keeps
// n above 524288 from overflowing: those results stay evenly spread. Inline,
// since the battle map's making draws millions of times.
inline int32_t randomdrawat(int32_t n) {
  uint32_t w = randtab[randpos];
  uint32_t s = static_cast<uint32_t>(randshift) & 31;
  uint32_t rot = s ? (w >> s) | (w << (32 - s)) : w;
  uint32_t x = (rot & 0xffff) ^ static_cast<uint32_t>(randmix);
  return static_cast<int32_t>(static_cast<int64_t>(x & 4095) * n / 4096);
}
inline void randomadvance() {
  if (++randpos < RANDTABSIZE) return;
  randpos = 0;
  if (++randshift < 31) return;
  randshift = 0;
  randmix = static_cast<int32_t>(static_cast<uint32_t>(randmix) + 4113);
}
// 0..n-1, advances the state once
inline int32_t random(int32_t n) {
  int32_t r = randomdrawat(n);
  randomadvance();
  return r;
}
inline int32_t peekrandom(int32_t n) { return randomdrawat(n); }  // what random(n) would return now
void randomskip(int64_t n);  // the state n draws on, as n calls of random would leave it

// The game generator's state held in locals while one loop draws millions
// of times (the battle map's plants and heights): the same draws as random,
// from a table of the rotated entries, and the state put back at the end.
// An unusual state (as a damaged file could give) draws through random.
class randcursor {
 public:
  enum { PERIOD = RANDTABSIZE * 31 };  // every entry at every rotation
  // The cursor's place as a plain value, drawing as the cursor does.
  struct place {
    const uint16_t *rot;  // the low 12 bits of each entry rotated; null: draw through random
    int32_t at, mix;
    int32_t operator()(int32_t n) { return rot ? fromtable(n) : random(n); }
    int32_t fromtable(int32_t n) {  // only with a table
      const uint32_t x = (rot[at] ^ static_cast<uint32_t>(mix)) & 4095;
      if (++at == PERIOD) {
        at = 0;
        mix = static_cast<int32_t>(static_cast<uint32_t>(mix) + 4113);
      }
      return static_cast<int32_t>(static_cast<int64_t>(x) * n / 4096);
    }
  };
  struct tabledraw {
    place p;
    int32_t operator()(int32_t n) { return p.fromtable(n); }
    // Whether the next k draws come without a wrap of the table; then raw(i)
    // is the i-th of them before scaling (a draw of n is raw * n / 4096), and
    // skip(k) takes them.
    bool straight(int32_t k) const { return p.at + k < PERIOD; }
    // How many steps of k draws in a row straight(k) allows.
    int32_t straightsteps(int32_t k) const { return (PERIOD - 1 - p.at) / k; }
    uint32_t raw(int32_t i) const { return (p.rot[p.at + i] ^ static_cast<uint32_t>(p.mix)) & 4095; }
    void skip(int32_t k) { p.at += k; }
    // The place k draws on, wraps of the table included.
    void advance(int64_t k) {
      const int64_t a = p.at + k;
      p.at = static_cast<int32_t>(a % PERIOD);
      p.mix = static_cast<int32_t>(static_cast<uint32_t>(p.mix) + static_cast<uint32_t>(a / PERIOD) * 4113u);
    }
  };
  randcursor();
  ~randcursor() { put(); }
  randcursor(const randcursor &) = delete;
  randcursor &operator=(const randcursor &) = delete;
  int32_t operator()(int32_t n) { return p(n); }
  float f() { return static_cast<float>((*this)(4096)) / 4096.0f; }  // as randomf
  void put();  // the globals as random would have left them
  // f(draw) with the place copied to a value, which an inner loop keeps in
  // registers (through the cursor it is stored and loaded again on every
  // draw), and taken back after. draw(n) draws as the cursor would; with a
  // table it draws from it without asking on every draw whether there is one.
  template <class F>
  void inlocals(F f) {
    if (!p.rot) {
      place q = p;
      f(q);
      p = q;
      return;
    }
    tabledraw t{p};
    f(t);
    p = t.p;
  }

 private:
  place p;
};
void seedrandom(uint32_t v);
void seedrandomtime();
// The clock that seedrandomtime and csrandtime read, calendar seconds; tests
// put a fixed one here so that a hosted turn can be repeated exactly.
extern uint32_t (*randomclock)();
// A fixed clock for repeating a whole run exactly: from then on randomclock
// answers these seconds, and no rule may decide by elapsed wall-clock time.
void fixclock(uint32_t seconds);
extern int32_t clockfixed;     // 1 once fixclock ran
extern uint32_t clockseconds;  // what it gave
// A number of seconds as a fixed clock is written: decimal digits only, below
// 2^32. 1 with the value, else 0.
int32_t parseclock(const char *text, uint32_t *seconds);
// A child copy of the program, numbered by index, gets this run's fixed clock
// plus its index, so that no two share a stream: forkedclock in a child that
// continues this process, childclockenv in the parent just before it starts
// one by command line (the child reads ORV4_CLOCK). Both do nothing without
// a fixed clock.
void forkedclock(int32_t index);
void childclockenv(int32_t index);
float randomf();                // random(4096) / 4096

int32_t drn(int32_t n);              // open-ended die: a maximum rolls again
int32_t ndrn(int32_t n, int32_t k);  // sum of k drn(n)
int32_t dn(int32_t n);               // random(n) + 1
int32_t ndn(int32_t n, int32_t k);   // sum of k dn(n)
int32_t softdrn(int32_t n);          // drn with a halved reroll chain
int32_t nsoftdrn(int32_t n, int32_t k);

// The runtime generator: x = x * 214013 + 2531011, 0..32767 per draw. Its
// state is per thread, so effect code on other threads never races.
void csrandtime();
void csrand(uint32_t seed);
int32_t crandom(int32_t n);  // next value modulo n, so never above 32767
float crandf();              // next value / 32767, 0..1
uint32_t crandpeek();        // its state, to show that something left it alone

// The runtime generator's state held in a local while one loop draws
// millions of times (the start search): the same numbers as crandom, the
// state put back at the end of the scope. Nothing else may draw from it
// meanwhile.
class crandrun {
 public:
  crandrun() : state(crandpeek()) {}
  ~crandrun() { csrand(state); }
  crandrun(const crandrun &) = delete;
  crandrun &operator=(const crandrun &) = delete;
  int32_t next() {  // crandom(32768)
    state = state * 214013u + 2531011u;
    return static_cast<int32_t>((state >> 16) & 0x7fff);
  }
  // The state k draws on, as k calls of next would leave it: the step
  // applied k times is one multiplication and addition, found by squaring.
  void skip(uint32_t k) {
    uint32_t mul = 1, add = 0, stepmul = 214013u, stepadd = 2531011u;
    for (; k; k >>= 1) {
      if (k & 1) mul *= stepmul, add = add * stepmul + stepadd;
      stepadd = stepadd * stepmul + stepadd;
      stepmul *= stepmul;
    }
    state = state * mul + add;
  }

 private:
  uint32_t state;
};

// a % d for a divisor fixed through a loop, by one multiplication instead of
// a division (exact for every 32-bit a and d >= 1).
class modulo {
 public:
  explicit modulo(uint32_t d) : m(~0ull / d + 1), d(d) {}
  uint32_t of(uint32_t a) const {
    return static_cast<uint32_t>((static_cast<unsigned __int128>(m * a) * d) >> 64);
  }

 private:
  uint64_t m;
  uint32_t d;
};

// The effects' generator: the same recurrence with a state of its own, for
// what is only drawn (particles, sky, weather, the title scene, tips), so
// that no frame moves the generator of game numbers, turn keys and maps.
void fxsrandtime();
void fxsrand(uint32_t seed);
int32_t fxrandom(int32_t n);
float fxrandf();

// A draw in 0..n-1 from a small generator of the caller's own (xorshift32 on
// state), for what no game reads: sound delays and music picks.
inline int32_t xorshiftdraw(uint32_t &state, int32_t n) {
  if (n <= 1) return 0;
  uint32_t x = state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  state = x;
  return static_cast<int32_t>(x % static_cast<uint32_t>(n));
}

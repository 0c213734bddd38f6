#include "game/landunits.h"
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_unit.h"

namespace {

constexpr int16_t NOWHERE = -1;  // in no province's list

int32_t inrange(int32_t lnr) { return lnr >= 0 && lnr <= MAXLNR; }

int32_t lastunit() { return highestunit < MAXUNITS ? highestunit : MAXUNITS - 1; }
int32_t lastcom() { return highestcom < MAXCOMS ? highestcom : MAXCOMS - 1; }

int32_t unitlives(int32_t u) { return unit[u].hp > 0; }
int32_t comlives(int32_t c) {
  int32_t u = com[c].unr;
  return u >= 0 && u < MAXUNITS && unitlives(u);
}

// The list a record belongs in: the province of a living unit or of a
// commander's living body, NOWHERE when dead or off the map.
int32_t unitplace(int32_t u) { return unitlives(u) && inrange(unit[u].lnr) ? unit[u].lnr : NOWHERE; }
int32_t complace(int32_t c) { return comlives(c) ? unitplace(com[c].unr) : NOWHERE; }

int32_t unittype(int32_t u) {
  int32_t m = unit[u].mnr;
  return unitlives(u) && m >= 0 && m <= MAXMNR ? m : -1;
}

// One table listed by province: each list holds its members in rising
// record order, linked both ways so that a record leaves it at once.
template <int32_t N>
struct listed {
  int32_t head[MAXLANDS], tail[MAXLANDS];
  int32_t hint[MAXLANDS];  // a member near the last change, where a search starts
  int32_t next[N], prev[N];
  int16_t at[N];  // the province whose list holds the record
};

listed<MAXUNITS> units;
listed<MAXCOMS> coms;

// A set of record numbers with the lowest member from a number on found in
// a few word reads: a bit per record, and a bit per word that has any.
template <int32_t N>
struct slotset {
  static constexpr int32_t WORDS = (N + 63) / 64, TOPS = (WORDS + 63) / 64;
  uint64_t word[WORDS], top[TOPS];
  bool has(int32_t i) const { return (word[i >> 6] >> (i & 63)) & 1; }
  void put(int32_t i, bool in) {
    uint64_t &w = word[i >> 6];
    const uint64_t bit = uint64_t{1} << (i & 63);
    w = in ? w | bit : w & ~bit;
    const int32_t t = i >> 6;
    const uint64_t tbit = uint64_t{1} << (t & 63);
    top[t >> 6] = w ? top[t >> 6] | tbit : top[t >> 6] & ~tbit;
  }
  int32_t from(int32_t i) const {
    if (i < 0) i = 0;
    if (i >= N) return -1;
    int32_t w = i >> 6;
    uint64_t rest = word[w] & (~uint64_t{0} << (i & 63));
    if (rest) return (w << 6) + __builtin_ctzll(rest);
    // The first later word that has a member.
    int32_t t = (w + 1) >> 6;
    if (t >= TOPS) return -1;
    uint64_t tops = (w + 1) & 63 ? top[t] & (~uint64_t{0} << ((w + 1) & 63)) : top[t];
    while (!tops) {
      if (++t >= TOPS) return -1;
      tops = top[t];
    }
    w = (t << 6) + __builtin_ctzll(tops);
    return (w << 6) + __builtin_ctzll(word[w]);
  }
};

slotset<MAXUNITS> deadunits;  // records with hit points 0 or below, for newunit
slotset<MAXCOMS> freecoms;    // commander records without a body, for newcom

// The commanders whose unit number is a given unit, linked both ways.
int32_t holderhead[MAXUNITS];
int32_t holdernext[MAXCOMS], holderprev[MAXCOMS];
int32_t heldunit[MAXCOMS];  // the unit a commander is linked under, -1 none

int32_t bodyof(int32_t c) {
  int32_t u = com[c].unr;
  return u >= 0 && u < MAXUNITS ? u : -1;
}

void hold(int32_t c) {
  int32_t u = bodyof(c), was = heldunit[c];
  if (u == was) return;
  if (was >= 0) {
    int32_t p = holderprev[c], n = holdernext[c];
    (p < 0 ? holderhead[was] : holdernext[p]) = n;
    if (n >= 0) holderprev[n] = p;
  }
  heldunit[c] = u;
  if (u < 0) return;
  holderprev[c] = -1;
  holdernext[c] = holderhead[u];
  if (holderhead[u] >= 0) holderprev[holderhead[u]] = c;
  holderhead[u] = c;
}
int16_t countedas[MAXUNITS];  // the type a unit is counted under, -1 none
int32_t living[MAXMNR + 1];

template <int32_t N>
void empty(listed<N> &t) {
  for (int32_t l = 0; l < MAXLANDS; l++) t.head[l] = t.tail[l] = t.hint[l] = -1;
  for (int32_t i = 0; i < N; i++) t.at[i] = NOWHERE;
}

// The member of list l just below x (which is no member), -1 when x would
// come first. Armies move and walks go in rising order, so the search
// starts at the hint; it runs from the far end as well and stops at
// whichever side reaches x first.
template <int32_t N>
int32_t before(const listed<N> &t, int32_t l, int32_t x) {
  int32_t last = t.tail[l];
  if (last < x) return last;  // an empty list is -1 too
  int32_t first = t.head[l];
  if (first > x) return -1;
  // Now first < x < last.
  int32_t a = t.hint[l] >= 0 ? t.hint[l] : first;
  if (a < x) {
    for (int32_t b = last;; b = t.prev[b]) {
      int32_t n = t.next[a];
      if (n > x) return a;
      a = n;
      if (t.prev[b] < x) return t.prev[b];
    }
  }
  for (int32_t b = first;; b = t.next[b]) {
    int32_t p = t.prev[a];
    if (p < x) return p;
    a = p;
    if (t.next[b] > x) return b;
  }
}

template <int32_t N>
void insert(listed<N> &t, int32_t l, int32_t x) {
  int32_t p = before(t, l, x);
  int32_t n = p < 0 ? t.head[l] : t.next[p];
  t.prev[x] = p;
  t.next[x] = n;
  (p < 0 ? t.head[l] : t.next[p]) = x;
  (n < 0 ? t.tail[l] : t.prev[n]) = x;
  t.at[x] = static_cast<int16_t>(l);
  t.hint[l] = x;
}

template <int32_t N>
void unlink(listed<N> &t, int32_t x) {
  int32_t l = t.at[x], p = t.prev[x], n = t.next[x];
  (p < 0 ? t.head[l] : t.next[p]) = n;
  (n < 0 ? t.tail[l] : t.prev[n]) = p;
  // A neighbour stays as the hint, so that a walk that just lost x finds
  // its way on at once.
  if (t.hint[l] == x) t.hint[l] = p >= 0 ? p : n;
  t.at[x] = NOWHERE;
}

template <int32_t N>
void file(listed<N> &t, int32_t x, int32_t l) {
  if (t.at[x] == l) return;
  if (t.at[x] != NOWHERE) unlink(t, x);
  if (l != NOWHERE) insert(t, l, x);
}

void count(int32_t u) {
  int32_t m = unittype(u);
  if (countedas[u] == m) return;
  if (countedas[u] >= 0) living[countedas[u]]--;
  if (m >= 0) living[m]++;
  countedas[u] = static_cast<int16_t>(m);
}

// The walks over one table.
struct walker {
  int32_t (*last)();
  int32_t (*lives)(int32_t);
  int32_t (*place)(int32_t);
};
const walker unitwalk = {lastunit, unitlives, unitplace};
const walker comwalk = {lastcom, comlives, complace};

int32_t scan(const walker &w, int32_t from) {
  for (int32_t i = from; i <= w.last(); i++)
    if (w.lives(i)) return i;
  return -1;
}

// From member i of list l on, the first that still stands there; a record
// that died or left behind the lists' back is passed over.
template <int32_t N>
int32_t settle(const listed<N> &t, const walker &w, int32_t l, int32_t i) {
  for (; i >= 0 && i <= w.last(); i = t.next[i])
    if (w.place(i) == l) return i;
  return -1;
}

template <int32_t N>
int32_t first(const listed<N> &t, const walker &w, int32_t lnr) {
  return inrange(lnr) ? settle(t, w, lnr, t.head[lnr]) : scan(w, 0);
}

template <int32_t N>
int32_t next(const listed<N> &t, const walker &w, int32_t lnr, int32_t i) {
  if (!inrange(lnr)) return scan(w, i + 1);
  if (t.at[i] == lnr) return settle(t, w, lnr, t.next[i]);
  // i left the province (or died) under the walk: go on above it.
  int32_t p = before(t, lnr, i);
  return settle(t, w, lnr, p < 0 ? t.head[lnr] : t.next[p]);
}

// The table as it would be listed from scratch.
template <int32_t N>
void checklinks(const listed<N> &t, const char *what) {
  int32_t members = 0;
  for (int32_t l = 0; l <= MAXLNR; l++) {
    int32_t p = -1, hinted = t.hint[l] < 0;
    for (int32_t i = t.head[l]; i >= 0; p = i, i = t.next[i]) {
      failif(i >= N || i <= p || t.at[i] != l || t.prev[i] != p || ++members > N,
             "checkgame: %s %d is badly linked in the list of province %d", what, i, l);
      hinted |= t.hint[l] == i;
    }
    failif(t.tail[l] != p, "checkgame: the %s list of province %d ends in %d, not %d", what, l, t.tail[l], p);
    failif(!hinted, "checkgame: the %s list of province %d starts its searches outside it", what, l);
  }
  int32_t filed = 0;
  for (int32_t i = 0; i < N; i++) filed += t.at[i] != NOWHERE;
  failif(filed != members, "checkgame: %d %ss are filed, %d listed", filed, what, members);
}

}  // namespace

// The lists and slot sets describe the zeroed tables from the start.
[[maybe_unused]] static const int32_t listsready = (relistunits(), 1);

int32_t firstlandunit(int32_t lnr) { return first(units, unitwalk, lnr); }

int32_t nextlandunit(int32_t lnr, int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "nextlandunit: bad unr");
  return next(units, unitwalk, lnr, unr);
}

int32_t firstlandcom(int32_t lnr) { return first(coms, comwalk, lnr); }

int32_t nextlandcom(int32_t lnr, int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "nextlandcom: bad cnr");
  return next(coms, comwalk, lnr, cnr);
}

int32_t livingunits(int32_t mnr) { return mnr >= 0 && mnr <= MAXMNR ? living[mnr] : 0; }

// One of the unit fields the lists follow, written and followed.
static void setlisted(int32_t unr, int16_t unitrec::*field, int32_t value, const char *bad) {
  quitif(unr < 0 || unr >= MAXUNITS, bad);
  unit[unr].*field = static_cast<int16_t>(value);
  relistunit(unr);
}

void setunitlnr(int32_t unr, int32_t lnr) { setlisted(unr, &unitrec::lnr, lnr, "setunitlnr: bad unr"); }
void setunithp(int32_t unr, int32_t hp) { setlisted(unr, &unitrec::hp, hp, "setunithp: bad unr"); }
void setunitmnr(int32_t unr, int32_t mnr) { setlisted(unr, &unitrec::mnr, mnr, "setunitmnr: bad unr"); }

void setcomunr(int32_t cnr, int32_t unr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "setcomunr: bad cnr");
  com[cnr].unr = unr;
  relistcom(cnr);
}

int32_t nextdeadunit(int32_t from) { return deadunits.from(from); }
int32_t nextfreecom(int32_t from) { return freecoms.from(from); }

int32_t firstholder(int32_t unr) { return unr >= 0 && unr < MAXUNITS ? holderhead[unr] : -1; }
int32_t nextholder(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "nextholder: bad cnr");
  return heldunit[cnr] >= 0 ? holdernext[cnr] : -1;
}

void relistunit(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "relistunit: bad unr");
  file(units, unr, unitplace(unr));
  count(unr);
  deadunits.put(unr, !unitlives(unr));
  int32_t c = unit[unr].cnr;
  if (c >= 0 && c < MAXCOMS && com[c].unr == unr) relistcom(c);
}

void relistcom(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "relistcom: bad cnr");
  file(coms, cnr, complace(cnr));
  freecoms.put(cnr, com[cnr].unr < 0);
  hold(cnr);
}

void relistunits() {
  empty(units);
  empty(coms);
  for (int32_t &n : living) n = 0;
  for (int32_t &h : holderhead) h = -1;
  for (int32_t &h : heldunit) h = -1;
  // Rising order puts every record at the end of its list.
  for (int32_t u = 0; u < MAXUNITS; u++) {
    countedas[u] = -1;
    count(u);
    file(units, u, unitplace(u));
    deadunits.put(u, !unitlives(u));
  }
  for (int32_t c = 0; c < MAXCOMS; c++) relistcom(c);
}

void checklandlists() {
  checklinks(units, "unit");
  checklinks(coms, "commander");
  // Past the highest records only those still filed are looked at: the
  // walks and scans stop before them.
  static int32_t recount[MAXMNR + 1];
  for (int32_t &n : recount) n = 0;
  for (int32_t u = 0; u < MAXUNITS; u++) {
    if (u > lastunit() && units.at[u] == NOWHERE && countedas[u] < 0) continue;
    const unitrec &r = unit[u];
    failif(units.at[u] != unitplace(u), "checkgame: unit %d (hp %d, lnr %d) is listed in %d, not %d", u, r.hp,
           r.lnr, units.at[u], unitplace(u));
    failif(countedas[u] != unittype(u), "checkgame: unit %d (hp %d) of type %d is counted as type %d", u, r.hp,
           r.mnr, countedas[u]);
    if (countedas[u] >= 0) recount[countedas[u]]++;
  }
  for (int32_t m = 0; m <= MAXMNR; m++)
    failif(recount[m] != living[m], "checkgame: %d living units of type %d, counted %d", recount[m], m, living[m]);
  for (int32_t c = 0; c < MAXCOMS; c++) {
    if (c > lastcom() && coms.at[c] == NOWHERE) continue;
    failif(coms.at[c] != complace(c), "checkgame: commander %d (unit %d) is listed in %d, not %d", c, com[c].unr,
           coms.at[c], complace(c));
  }
  // The slots and bodies creation takes.
  for (int32_t u = 0; u < MAXUNITS; u++)
    failif(deadunits.has(u) == unitlives(u), "checkgame: unit %d (hp %d) is taken for %s", u, unit[u].hp,
           unitlives(u) ? "dead" : "living");
  for (int32_t c = 0; c < MAXCOMS; c++) {
    failif(freecoms.has(c) != (com[c].unr < 0), "checkgame: commander %d (unit %d) is taken for %s", c, com[c].unr,
           com[c].unr < 0 ? "in use" : "free");
    failif(heldunit[c] != bodyof(c), "checkgame: commander %d (unit %d) is linked under unit %d", c, com[c].unr,
           heldunit[c]);
  }
  for (int32_t u = 0; u < MAXUNITS; u++)
    for (int32_t c = holderhead[u], n = 0; c >= 0; c = holdernext[c])
      failif(heldunit[c] != u || ++n > MAXCOMS, "checkgame: unit %d lists commander %d of unit %d", u, c, com[c].unr);
}

#include "game/landunits.h"
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_unit.h"

int32_t landlistson;

namespace {

constexpr int32_t DEAD = -32768 - 1;  // below every lnr a record can hold

int32_t inrange(int32_t lnr) { return lnr >= 0 && lnr <= MAXLNR; }

int32_t lastunit() { return highestunit < MAXUNITS ? highestunit : MAXUNITS - 1; }
int32_t lastcom() { return highestcom < MAXCOMS ? highestcom : MAXCOMS - 1; }

int32_t unitplace(int32_t u) { return unit[u].hp > 0 ? unit[u].lnr : DEAD; }

int32_t complace(int32_t c) {
  int32_t u = com[c].unr;
  return u >= 0 && u < MAXUNITS ? unitplace(u) : DEAD;
}

// One table walked by province: heads per province and links by record
// number, in rising order; -1 ends a list.
struct walked {
  int32_t *head, *next;
  int32_t size;
  int32_t (*last)();
  int32_t (*place)(int32_t);  // the province of a living record, else DEAD
};

int32_t unithead[MAXLANDS], unitnext[MAXUNITS];
int32_t comhead[MAXLANDS], comnext[MAXCOMS];
const walked units = {unithead, unitnext, MAXUNITS, lastunit, unitplace};
const walked coms = {comhead, comnext, MAXCOMS, lastcom, complace};

int32_t fits(const walked &t, int32_t i, int32_t lnr) {
  int32_t p = t.place(i);
  return p != DEAD && (!inrange(lnr) || p == lnr);
}

int32_t scan(const walked &t, int32_t lnr, int32_t from) {
  for (int32_t i = from; i <= t.last(); i++)
    if (fits(t, i, lnr)) return i;
  return -1;
}

// Follows a list from i to its first member that still fits. Links only ever
// rise; one that does not comes from lists rebuilt under a running walk, and
// a scan takes over the rest of that walk.
int32_t follow(const walked &t, int32_t lnr, int32_t i, int32_t after) {
  for (; i >= 0; after = i, i = t.next[i]) {
    if (i <= after || i >= t.size) return scan(t, lnr, after + 1);
    if (i > t.last()) return -1;
    if (fits(t, i, lnr)) return i;
  }
  return -1;
}

int32_t first(const walked &t, int32_t lnr) {
  return landlistson && inrange(lnr) ? follow(t, lnr, t.head[lnr], -1) : scan(t, lnr, 0);
}

int32_t next(const walked &t, int32_t lnr, int32_t i) {
  // A record that died under the walk may have been left out of newer lists.
  if (landlistson && inrange(lnr) && fits(t, i, lnr)) return follow(t, lnr, t.next[i], i);
  return scan(t, lnr, i + 1);
}

void build(const walked &t) {
  for (int32_t p = 0; p <= MAXLNR; p++) t.head[p] = -1;
  for (int32_t i = t.last(); i >= 0; i--) {
    int32_t p = t.place(i);
    if (!inrange(p)) continue;
    t.next[i] = t.head[p];
    t.head[p] = i;
  }
}

// A record that died or left is skipped by the walks; one that came in
// would be missed. The lists were right all along when every living record
// in a province is still a member of that province's list.
int32_t stillright(const walked &t) {
  int32_t found = 0, living = 0;
  for (int32_t p = 0; p <= MAXLNR; p++)
    for (int32_t i = t.head[p]; i >= 0; i = t.next[i]) found += i <= t.last() && fits(t, i, p);
  for (int32_t i = 0; i <= t.last(); i++) living += inrange(t.place(i));
  return found == living;
}

}  // namespace

void landlistswitch(int32_t on) {
  if (landlistson && !(stillright(units) && stillright(coms)))
    failf("landlistswitch: units moved while the province lists were on");
  landlistson = on ? 1 : 0;
  if (!landlistson) return;
  build(units);
  build(coms);
}

int32_t firstlandunit(int32_t lnr) { return first(units, lnr); }

int32_t nextlandunit(int32_t lnr, int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "nextlandunit: bad unr");
  return next(units, lnr, unr);
}

int32_t firstlandcom(int32_t lnr) { return first(coms, lnr); }

int32_t nextlandcom(int32_t lnr, int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "nextlandcom: bad cnr");
  return next(coms, lnr, cnr);
}

void setunitlnr(int32_t unr, int32_t lnr) {
  quitif(unr < 0 || unr >= MAXUNITS, "setunitlnr: bad unr");
  unit[unr].lnr = static_cast<int16_t>(lnr);
}

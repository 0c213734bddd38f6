/*
 * Turns a kingdom's research percentages into points per school, edits those percentages, and
 * steps through a kingdom's commanders. Points come from living commanders under the research
 * order: calcresearch sums them for one kingdom and researchtotals for all in one pass.
 * calcresearchfrom splits such a sum over the schools into a shared store that researchshare
 * reads. The store holds just the last split, so a calculation for another kingdom, or a call of
 * tuneresearch, replaces it.
 */
#include "turn/research.h"

#include <algorithm>

#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_paths.h"
#include "turn/orders.h"

namespace {

int32_t shares[RESEARCHSCHOOLS];

bool iskingdom(int32_t k) { return k >= 0 && k < MAXKINGDOMS; }
bool inplay(int32_t k) { return kingdom[k].controller == CTRL_HUMAN || kingdom[k].controller == CTRL_AI; }

// The commander's body when he lives; -1 otherwise.
int32_t livingbody(int32_t c) {
  int32_t u = com[c].unr;
  return u >= 0 && u < MAXUNITS && unit[u].hp > 0 ? u : -1;
}

// What the researcher adds: his own points and those his order carries.
int64_t researcherpoints(int32_t c) {
  return static_cast<int64_t>(comresearch(c, 0)) + std::max(com[c]._a2, 0);
}

int32_t clamptotal(int64_t t) { return static_cast<int32_t>(std::clamp<int64_t>(t, 0, INT32_MAX)); }

int32_t percent(int32_t k, int32_t s) { return std::min<int32_t>(research[k].alloc[s], 100); }

bool walkable(int32_t k, int32_t c, int32_t lnr) {
  int32_t u = livingbody(c);
  return u >= 0 && unit[u].owner == k && (lnr == -1 || unit[u].lnr == lnr);
}

// From cnr one step at a time in direction dir, wrapping, until a commander
// of the kingdom; through the province's own list when one is given.
int32_t walkcoms(int32_t k, int32_t cnr, int32_t lnr, int32_t dir) {
  if (!iskingdom(k) || highestcom < 0) return cnr;
  const int32_t n = highestcom + 1;
  int32_t start = std::clamp(cnr, -1, n);
  if (dir < 0 && start < 0) start = n;
  if (lnr >= 0 && lnr <= MAXLNR && dir > 0) {
    // Both loops count on the list running in rising commander number: the first takes the next
    // one after start, the second wraps to the front and goes no further than start.
    for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c))
      if (c > start && walkable(k, c, lnr)) return c;
    for (int32_t c = firstlandcom(lnr); c >= 0 && c <= start; c = nextlandcom(lnr, c))
      if (walkable(k, c, lnr)) return c;
    return cnr;
  }
  if (lnr >= 0 && lnr <= MAXLNR) {
    // The list is followed forward even when stepping back, so one full pass notes the nearest
    // match below start and, for wrapping, the last match of all.
    int32_t before = -1, last = -1;
    for (int32_t c = firstlandcom(lnr); c >= 0; c = nextlandcom(lnr, c)) {
      if (!walkable(k, c, lnr)) continue;
      if (c < start) before = c;
      last = c;
    }
    return before >= 0 ? before : last >= 0 ? last : cnr;
  }
  for (int32_t i = 1; i <= n; i++) {
    // Adding n lifts a negative remainder: with n = 5, start 0 and dir -1, -1 % 5 is -1 and
    // becomes 4.
    int32_t c = ((start + dir * i) % n + n) % n;
    if (walkable(k, c, lnr)) return c;
  }
  return cnr;
}

}  // namespace

void researchtotals(int64_t totals[MAXKINGDOMS]) {
  for (int32_t k = 0; k < MAXKINGDOMS; k++) totals[k] = 0;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
    int32_t u = livingbody(c);
    if (u < 0 || com[c].host_order != ORD_RESEARCH) continue;
    int32_t k = unit[u].owner;
    if (iskingdom(k) && inplay(k)) totals[k] += researcherpoints(c);
  }
}

int32_t calcresearch(int32_t k, int32_t school) {
  int64_t t = 0;
  if (iskingdom(k) && inplay(k))
    for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) {
      int32_t u = livingbody(c);
      if (u >= 0 && unit[u].owner == k && com[c].host_order == ORD_RESEARCH) t += researcherpoints(c);
    }
  return calcresearchfrom(k, t, school);
}

int32_t calcresearchfrom(int32_t k, int64_t total, int32_t school) {
  for (int32_t &s : shares) s = 0;
  if (!iskingdom(k)) return 0;
  const int64_t t = clamptotal(total);
  // Percentages come from orders files: shares beyond what is left of the
  // total are cut, so that together they never exceed it.
  int64_t sum = 0;
  for (int32_t s = 0; s < RESEARCHSCHOOLS; s++) {
    // With t = 10 and percentages of 33, 33 and 34 each share rounds down to 3. The loop below
    // hands the missing point to the first school, giving 4, 3, 3. It makes one pass, so a school
    // gains at most one point and a share of 0 stays 0.
    shares[s] = static_cast<int32_t>(std::min(t * percent(k, s) / 100, t - sum));
    sum += shares[s];
  }
  for (int32_t s = 0; s < RESEARCHSCHOOLS && sum < t; s++)
    if (shares[s] > 0) shares[s]++, sum++;
  return school >= 0 && school < RESEARCHSCHOOLS ? shares[school] : static_cast<int32_t>(t);
}

int32_t researchshare(int32_t school) {
  return school >= 0 && school < RESEARCHSCHOOLS ? shares[school] : 0;
}

void fixresearch(int32_t k, int32_t keep) {
  if (!iskingdom(k)) return;
  uint16_t *a = research[k].alloc;
  int32_t sum = -1, largest = -1, smallest = -1;
  // The first pass just measures, since sum starts at -1; later ones change one school and measure
  // again. 50, 50 and 20 with the last one kept come down to 40, 40 and 20.
  while (true) {
    if (sum == 0) a[random(6)] = 100;
    else if (sum > 100) a[largest]--;
    else if (sum > 0) a[smallest]++;
    sum = 0;
    largest = smallest = -1;
    for (int32_t s = 0; s < RESEARCHSCHOOLS; s++) {
      a[s] = std::min<uint16_t>(a[s], 100);
      sum += a[s];
      if (s == keep) continue;
      if (largest < 0 || a[s] > a[largest]) largest = s;
      if (a[s] > 0 && (smallest < 0 || a[s] < a[smallest])) smallest = s;
    }
    // No school other than keep has points, so a random one is chosen to be raised. Later passes
    // find it as the smallest above zero and go on raising it.
    if (smallest < 0) {
      int32_t r;
      do r = random(6);
      while (r == keep || r == largest);
      smallest = r;
    }
    if (sum == 100) return;
  }
}

void tuneresearch(int32_t k, int32_t school, int32_t step) {
  if (!iskingdom(k) || school < 0 || school >= RESEARCHSCHOOLS || step == 0) return;
  uint16_t &a = research[k].alloc[school];
  const int32_t before = calcresearch(k, school);
  while (true) {
    int32_t v = a + step;
    if (v >= 100) {
      a = 100;
      return;
    }
    if (v < 1) {
      a = 0;
      return;
    }
    a = static_cast<uint16_t>(v);
    if (calcresearch(k, school) != before) return;
  }
}

void setresearchpoints(int32_t k, int32_t school, int32_t points) {
  if (!iskingdom(k) || school < 0 || school >= RESEARCHSCHOOLS) return;
  int64_t pct = 0;
  if (points >= 1) {
    // School -1 asks for the total, which is held to at least 1 because it divides. 5 points out
    // of 40 give 1001 / 80 = 12 percent. The other schools are left alone, so the sum may differ
    // from 100 until fixresearch runs.
    int64_t t = std::max(calcresearch(k, -1), 1);
    // (points * 100 + 0.5) / total, truncated, in integers.
    pct = std::clamp<int64_t>((200 * static_cast<int64_t>(points) + 1) / (2 * t), 0, 100);
  }
  research[k].alloc[school] = static_cast<uint16_t>(pct);
}

int32_t nextkdmcom(int32_t k, int32_t cnr, int32_t lnr) { return walkcoms(k, cnr, lnr, 1); }
int32_t prevkdmcom(int32_t k, int32_t cnr, int32_t lnr) { return walkcoms(k, cnr, lnr, -1); }

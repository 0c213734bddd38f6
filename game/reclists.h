// Record numbers listed by a small key (a province, a squad): each list
// holds its members in rising record order, linked both ways, so that a
// record joins or leaves at once and a walk finds what a plain scan by
// record number would find. Shared by the province and the squad lists.
#pragma once
#include <cstdint>
#include <cstring>
#include "foundation/fatal.h"

namespace reclists {

constexpr int32_t NOWHERE = -1;  // in no list

// N records listed under keys 0..L-1.
template <int32_t N, int32_t L>
struct listed {
  int32_t head[L], tail[L];
  int32_t hint[L];  // a member near the last change, where a search starts
  int32_t next[N], prev[N];
  int32_t at[N];  // the key whose list holds the record
  // The highest key and record filed since the lists were emptied: past
  // them every list is empty and no record is filed, so checks stop there.
  int32_t topkey, topmember;
  bool emptied;  // once, whole: the zeroed arrays are no empty lists
};

template <int32_t N, int32_t L>
void empty(listed<N, L> &t) {
  // Past the top marks the lists are empty already, once emptied whole.
  // Every byte of -1 is 0xff.
  static_assert(NOWHERE == -1);
  const size_t keys = t.emptied ? t.topkey + 1 : L, members = t.emptied ? t.topmember + 1 : N;
  if (t.emptied && keys > 3 * members) {
    // Many keys, few members (the squads): an empty list's head, tail and
    // hint are all -1 already, so only the lists of the members are reset.
    for (size_t x = 0; x < members; x++)
      if (const int32_t l = t.at[x]; l != NOWHERE) t.head[l] = t.tail[l] = t.hint[l] = NOWHERE;
  } else {
    memset(t.head, 0xff, keys * sizeof t.head[0]);
    memset(t.tail, 0xff, keys * sizeof t.tail[0]);
    memset(t.hint, 0xff, keys * sizeof t.hint[0]);
  }
  memset(t.at, 0xff, members * sizeof t.at[0]);
  t.topkey = t.topmember = -1;
  t.emptied = true;
}

// The same when only the records named in filed can have been filed since
// the lists were last emptied: a list with a member is emptied at its key.
template <int32_t N, int32_t L, class V>
void emptyof(listed<N, L> &t, const V &filed) {
  if (!t.emptied) return empty(t);
  for (int32_t x : filed)
    if (x >= 0 && x < N && t.at[x] != NOWHERE) {
      const int32_t l = t.at[x];
      t.head[l] = t.tail[l] = t.hint[l] = NOWHERE;
      t.at[x] = NOWHERE;
    }
  t.topkey = t.topmember = -1;
}

// The member of list l just below x (which is no member), -1 when x would
// come first. Armies move and walks go in rising order, so the search
// starts at the hint; it runs from the far end as well and stops at
// whichever side reaches x first.
template <int32_t N, int32_t L>
int32_t before(const listed<N, L> &t, int32_t l, int32_t x) {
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

template <int32_t N, int32_t L>
void insert(listed<N, L> &t, int32_t l, int32_t x) {
  int32_t p = before(t, l, x);
  int32_t n = p < 0 ? t.head[l] : t.next[p];
  t.prev[x] = p;
  t.next[x] = n;
  (p < 0 ? t.head[l] : t.next[p]) = x;
  (n < 0 ? t.tail[l] : t.prev[n]) = x;
  t.at[x] = l;
  t.hint[l] = x;
  if (l > t.topkey) t.topkey = l;
  if (x > t.topmember) t.topmember = x;
}

template <int32_t N, int32_t L>
void unlink(listed<N, L> &t, int32_t x) {
  int32_t l = t.at[x], p = t.prev[x], n = t.next[x];
  (p < 0 ? t.head[l] : t.next[p]) = n;
  (n < 0 ? t.tail[l] : t.prev[n]) = p;
  // A neighbour stays as the hint, so that a walk that just lost x finds
  // its way on at once.
  if (t.hint[l] == x) t.hint[l] = p >= 0 ? p : n;
  t.at[x] = NOWHERE;
}

// Moves record x into list l (NOWHERE: out of every list).
template <int32_t N, int32_t L>
void file(listed<N, L> &t, int32_t x, int32_t l) {
  if (t.at[x] == l) return;
  if (t.at[x] != NOWHERE) unlink(t, x);
  if (l != NOWHERE) insert(t, l, x);
}

// How the records of one table are looked at.
struct walker {
  int32_t (*last)();                   // the highest record a scan looks at
  int32_t (*place)(int32_t);           // the key whose list the record belongs in, NOWHERE none
  int32_t (*member)(int32_t, int32_t); // whether a scan for a key outside the lists takes the record
  int32_t (*from)(int32_t);            // the lowest record from a number on that a scan need look at, -1 none
};

inline int32_t scan(const walker &w, int32_t key, int32_t from) {
  for (int32_t i = w.from(from); i >= 0 && i <= w.last(); i = w.from(i + 1))
    if (w.member(i, key)) return i;
  return -1;
}

// From member i of list l on, the first that still stands there; a record
// that died or left behind the lists' back is passed over.
template <int32_t N, int32_t L>
int32_t settle(const listed<N, L> &t, const walker &w, int32_t l, int32_t i) {
  for (; i >= 0 && i <= w.last(); i = t.next[i])
    if (w.place(i) == l) return i;
  return -1;
}

template <int32_t L>
bool listkey(int32_t key) { return key >= 0 && key < L; }

// The first record of a key; a key outside 0..L-1 is scanned for.
template <int32_t N, int32_t L>
int32_t first(const listed<N, L> &t, const walker &w, int32_t key) {
  return listkey<L>(key) ? settle(t, w, key, t.head[key]) : scan(w, key, 0);
}

// The next record of the key above i, even when i left the list under the walk.
template <int32_t N, int32_t L>
int32_t next(const listed<N, L> &t, const walker &w, int32_t key, int32_t i) {
  if (!listkey<L>(key)) return scan(w, key, i + 1);
  if (t.at[i] == key) return settle(t, w, key, t.next[i]);
  int32_t p = before(t, key, i);
  return settle(t, w, key, p < 0 ? t.head[key] : t.next[p]);
}

// The links of every list as they would be made from scratch; what names
// the record, keyname the key ("province", "squad").
template <int32_t N, int32_t L>
void checklinks(const listed<N, L> &t, const char *what, const char *keyname) {
  int32_t members = 0;
  for (int32_t l = 0; l <= t.topkey && l < L; l++) {
    if (t.head[l] < 0 && t.tail[l] < 0 && t.hint[l] < 0) continue;
    int32_t p = -1, hinted = t.hint[l] < 0;
    for (int32_t i = t.head[l]; i >= 0; p = i, i = t.next[i]) {
      failif(i >= N || i <= p || t.at[i] != l || t.prev[i] != p || ++members > N,
             "checkgame: %s %d is badly linked in the list of %s %d", what, i, keyname, l);
      hinted |= t.hint[l] == i;
    }
    failif(t.tail[l] != p, "checkgame: the %s list of %s %d ends in %d, not %d", what, keyname, l, t.tail[l], p);
    failif(!hinted, "checkgame: the %s list of %s %d starts its searches outside it", what, keyname, l);
  }
  int32_t filed = 0;
  for (int32_t i = 0; i <= t.topmember && i < N; i++) filed += t.at[i] != NOWHERE;
  failif(filed != members, "checkgame: %d %ss are filed, %d listed", filed, what, members);
}

}  // namespace reclists

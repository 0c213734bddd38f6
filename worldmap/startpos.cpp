#include "worldmap/startpos.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/timers.h"
#include "frontend/teams.h"
#include "game/findpath.h"
#include "game/provlinks.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/rules_alliance.h"
#include "game/rules_predicates.h"
#include "gamedata/nations.h"
#include "host/progress.h"
#include "worldmap/mapfile.h"
#include "worldmap/nbors.h"

int32_t startland[200];
int32_t beststart[200];
uint32_t (*startposclock)() = timems;
int32_t startpostimerule = 1;
int32_t startpostrials;

namespace {

enum { NEARMAX = 9, NEARNONE = 10, TIMERULEMS = 90000 };

int32_t contcache[MAXLANDS];  // region size per province, -1 not yet known
int32_t startkind[200];       // 0 drawn at random, 1 from the start list, 2 the nation's own
int32_t bestkind[200];
int32_t players[200];         // the participating nations in number order
int32_t nplayers;
// Each nation's distances to the nearest other held province of any kind and
// of its start's kind, as the last score found them, and in the best layout
// (once a layout was kept since the search began).
int32_t anyto[200], kindto[200], bestanyto[200], bestkindto[200];
bool bestknown;

int32_t onmap(int32_t p) { return p >= 1 && p <= landcount && p <= MAXLNR; }
uint32_t ter(int32_t p) { return landgeo[p].terrain; }
int32_t seaof(int32_t p) { return (ter(p) & TER_SEA) != 0; }
int32_t caveof(int32_t p) { return (ter(p) & TER_CAVE) != 0; }

enum : uint8_t { PK_SEA = 1, PK_CAVE = 2, PK_COAST = 4, PK_START = 8, PK_VP = 16 };

// What the search reads of the provinces, in small tables beside the
// records: a search reads owners and neighbours some hundred million times,
// and in the records every read would be a cache line of its own. The
// owners are written to both.
struct board {
  int16_t owner[MAXLANDS];
  uint8_t kind[MAXLANDS];
  uint32_t terrain[MAXLANDS];
  // The neighbours up to the first below 1, those past MAXLNR left out: the
  // ones the legality and the distances look at.
  uint8_t nbrs[MAXLANDS];
  int16_t nbr[MAXLANDS][MAXNBR];
  // The same links backwards: the provinces from[p] .. from[p + 1] - 1 of
  // back link to p.
  int32_t from[MAXLANDS + 1];
  int16_t back[(int32_t)MAXLANDS * MAXNBR];
  uint8_t suits[MAXKINGDOMS][8];  // legalstart by the sea, cave and coast bits, owners aside
  // Provinces given an owner since the owners were last cleared, once the
  // search cleared them all.
  std::vector<int32_t> given;
  bool wiped;
};
board bd;
int32_t searching;  // the tables hold while findstartpos runs

int32_t held(int32_t p) { return bd.owner[p] >= FIRSTNATION; }

void setowner(int32_t p, int32_t n) {
  if (n != 0 && bd.owner[p] == 0) bd.given.push_back(p);
  land[p].owner = bd.owner[p] = (int16_t)n;
}

int32_t regionsize(int32_t p) {
  if (!onmap(p)) return 0;
  if (contcache[p] < 0) contcache[p] = contsize(p);
  return contcache[p];
}

int32_t searegion(int32_t p) {
  if (!onmap(p) || seaof(p)) return 0;
  int32_t best = 0;
  const landgeorec &g = landgeo[p];
  for (int32_t i = 0; i < MAXNBR && g.nbr[i]; i++)
    if (onmap(g.nbr[i]) && seaof(g.nbr[i]) && regionsize(g.nbr[i]) > best) best = regionsize(g.nbr[i]);
  return best;
}

// The fewest steps 1..9 from p to a nation-held province over provinces of
// the kind (0 land, 1 sea, else any), p's own owner left out; 10 when none.
// The same answer as the smallest k for which landreach finds one, by one
// breadth-first walk that stops at the first layer holding one.
int32_t nearestheld(int32_t p, int32_t kind) {
  static uint32_t seen[MAXLANDS];
  static uint32_t stamp;
  static int16_t layer[2][MAXLANDS];
  if (++stamp == 0) {
    memset(seen, 0, sizeof seen);
    stamp = 1;
  }
  auto fits = [kind](int32_t q) { return kind > 1 || (bd.kind[q] & PK_SEA) == kind; };
  if (!fits(p)) return NEARNONE;
  int32_t n = 0, cur = 0;
  layer[cur][n++] = (int16_t)p;
  seen[p] = stamp;
  for (int32_t k = 1; k <= NEARMAX && n > 0; k++) {
    int32_t m = 0;
    for (int32_t i = 0; i < n; i++) {
      const int32_t from = layer[cur][i];
      for (int32_t j = 0; j < bd.nbrs[from]; j++) {
        const int32_t q = bd.nbr[from][j];
        if (seen[q] == stamp) continue;
        seen[q] = stamp;
        if (!fits(q)) continue;
        if (held(q)) return k;
        layer[1 - cur][m++] = (int16_t)q;
      }
    }
    cur = 1 - cur;
    n = m;
  }
  return NEARNONE;
}

// The steps from every province to p as nearestheld counts them (over
// provinces of the kind, p of it too), up to `depth`; beyond, or for a
// province of another kind, more than NEARMAX. One walk of the links
// backwards from p.
struct stepsto {
  uint32_t stamp[MAXLANDS];
  uint8_t steps[MAXLANDS];
  uint32_t now;
  int32_t of(int32_t q) const { return stamp[q] == now ? steps[q] : NEARMAX + 1; }
  void walk(int32_t p, int32_t kind, int32_t depth) {
    if (++now == 0) {
      memset(stamp, 0, sizeof stamp);
      now = 1;
    }
    auto fits = [kind](int32_t q) { return kind > 1 || (bd.kind[q] & PK_SEA) == kind; };
    if (!fits(p)) return;
    static int16_t layer[2][MAXLANDS];
    int32_t n = 0, cur = 0;
    layer[cur][n++] = (int16_t)p;
    stamp[p] = now, steps[p] = 0;
    for (int32_t k = 1; k <= depth && n > 0; k++) {
      int32_t m = 0;
      for (int32_t i = 0; i < n; i++) {
        const int32_t to = layer[cur][i];
        for (int32_t j = bd.from[to]; j < bd.from[to + 1]; j++) {
          const int32_t q = bd.back[j];
          if (stamp[q] == now || !fits(q)) continue;
          stamp[q] = now, steps[q] = (uint8_t)k;
          layer[1 - cur][m++] = (int16_t)q;
        }
      }
      cur = 1 - cur;
      n = m;
    }
  }
};

// The nation attributes the search reads on every trial, kept while it runs.
struct wishes {
  int32_t coast, cave, likes, dislikes, water;
};
wishes wishcache[200];
int32_t wishesvalid;

wishes wishesof(int32_t n) {
  if (wishesvalid) return wishcache[n];
  return {natattr(n, 185), natattr(n, 274), natattr(n, 279), natattr(n, 280), watnation(n) != 0};
}

int32_t startable(int32_t p);

int32_t suitsnation(const wishes &w, uint8_t k) {
  if ((k & PK_SEA) != w.water) return 0;
  if (w.coast > 0 && !(k & PK_COAST)) return 0;
  if (w.cave >= 2 && !(k & PK_CAVE)) return 0;
  if (w.cave <= 0 && (k & PK_CAVE)) return 0;
  return 1;
}

void setupboard() {
  for (int32_t p = 0; p < MAXLANDS; p++) {
    const landgeorec &g = landgeo[p];
    bd.owner[p] = land[p].owner;
    bd.terrain[p] = g.terrain;
    bd.kind[p] = (uint8_t)(((g.terrain & TER_SEA) ? PK_SEA : 0) | ((g.terrain & TER_CAVE) ? PK_CAVE : 0) |
                           (iscoastal(p) ? PK_COAST : 0) | (startable(p) ? PK_START : 0) |
                           ((land[p].lflags & LF_VPMASK) ? PK_VP : 0));
    int32_t n = 0;
    for (int32_t i = 0; i < MAXNBR && g.nbr[i] >= 1; i++)
      if (g.nbr[i] <= MAXLNR) bd.nbr[p][n++] = g.nbr[i];
    bd.nbrs[p] = (uint8_t)n;
  }
  for (int32_t &f : bd.from) f = 0;
  for (int32_t p = 0; p < MAXLANDS; p++)
    for (int32_t i = 0; i < bd.nbrs[p]; i++) bd.from[bd.nbr[p][i] + 1]++;
  for (int32_t p = 0; p < MAXLANDS; p++) bd.from[p + 1] += bd.from[p];
  static int32_t fill[MAXLANDS];
  for (int32_t p = 0; p < MAXLANDS; p++) fill[p] = bd.from[p];
  for (int32_t p = 0; p < MAXLANDS; p++)
    for (int32_t i = 0; i < bd.nbrs[p]; i++) bd.back[fill[bd.nbr[p][i]]++] = (int16_t)p;
  for (int32_t n = 0; n < MAXKINGDOMS; n++) {
    const wishes w = wishesof(n);
    for (uint8_t k = 0; k < 8; k++) bd.suits[n][k] = (uint8_t)suitsnation(w, k);
  }
  bd.given.clear();
  bd.wiped = false;
}

// The tables for one call from outside the search, made from the records.
struct outsidesearch {
  outsidesearch() {
    if (!searching) setupboard();
  }
};

int32_t participates(int32_t n) {
  return kingdom[n].controller == CTRL_HUMAN || kingdom[n].controller == CTRL_AI;
}

void listplayers() {
  nplayers = 0;
  for (int32_t n = FIRSTNATION; n < MAXKINGDOMS; n++)
    if (participates(n)) players[nplayers++] = n;
}

// A province that can hold a start at all.
int32_t startable(int32_t p) {
  if (!onmap(p)) return 0;
  if (landgeo[p].x <= 0 || landgeo[p].y <= 0) return 0;
  if (ter(p) & TER_NOSTART) return 0;
  if (gameinfo.victory == VIC_THRONES && (land[p].lflags & LF_VPMASK)) return 0;
  return 1;
}

void clearowners() {
  if (bd.wiped) {
    for (int32_t p : bd.given)
      if (p <= landcount && p <= MAXLNR) land[p].owner = bd.owner[p] = 0;
  } else {
    for (int32_t p = 0; p <= landcount && p <= MAXLNR; p++) land[p].owner = bd.owner[p] = 0;
    bd.wiped = true;
  }
  bd.given.clear();
}

void savebest() {
  for (int32_t n = 0; n < 200; n++) beststart[n] = startland[n], bestkind[n] = startkind[n];
  for (int32_t n = 0; n < 200; n++) bestanyto[n] = anyto[n], bestkindto[n] = kindto[n];
  bestknown = true;
}

void restorebest() {
  for (int32_t n = 0; n < 200; n++) startland[n] = beststart[n], startkind[n] = bestkind[n];
}

// Counts the trial; past 90 seconds of the search every trial counts twice.
struct trialclock {
  uint32_t start;
  int32_t late = 0;
  void tick(int32_t &trial) {
    if (!late && startpostimerule && !clockfixed && startposclock() - start >= TIMERULEMS) {
      late = 1;
      dbgprintf("time90\n");
    }
    trial += late ? 2 : 1;
    startpostrials++;
  }
};

// legalstart from the tables, for a province on the map.
int32_t legalon(int32_t p, int32_t n) {
  if (!bd.suits[n][bd.kind[p] & 7] || held(p)) return 0;
  for (int32_t i = 0; i < bd.nbrs[p]; i++)
    if (held(bd.nbr[p][i])) return 0;
  return 1;
}

int32_t freestart(int32_t p) { return onmap(p) && (bd.kind[p] & PK_START) && !held(p); }

// A draw of crandom(n) from the run (a modulo of 1 stands for n below 1:
// crandom draws and gives 0 then too).
int32_t drawof(crandrun &r, const modulo &n) { return (int32_t)n.of((uint32_t)r.next()); }

// The tries up to `to` of one kind: each draws a province and ends the loop
// when it passes. Nothing changes while they fail, so once a few failed and
// no province the draws can give would pass, the rest are skipped at once:
// the generator moves on as far as their draws would have moved it.
template <class Draw, class Pass, class Any>
int32_t trydraws(crandrun &r, int32_t &tries, int32_t to, Draw draw, Pass pass, Any any) {
  for (int32_t failed = 0; tries < to; tries++, failed++) {
    if (failed == 8 && !any()) {
      r.skip((uint32_t)(to - tries));
      tries = to;
      return 0;
    }
    if (const int32_t p = draw(); pass(p)) return p;
  }
  return 0;
}

// Whether some province 1..landcount passes.
template <class Pass>
bool anyland(Pass pass) {
  for (int32_t p = 1; p <= landcount; p++)
    if (pass(p)) return true;
  return false;
}

// One nation's start of a random layout; 0 after 100000 tries.
int32_t drawstart(int32_t n) {
  auto take = [&](int32_t p, int32_t kind) {
    startland[n] = p;
    startkind[n] = kind;
    setowner(p, n);
    return 1;
  };
  if (freestart(specstart[n])) return take(specstart[n], 2);
  crandrun r;
  const modulo lands((uint32_t)(landcount >= 1 ? landcount : 1));
  auto land1 = [&] { return drawof(r, lands) + 1; };
  auto legal = [n](int32_t p) { return onmap(p) && legalon(p, n) && freestart(p); };
  int32_t tries = 1, p = 0;
  if (highstart >= 0) {
    const modulo listed((uint32_t)(highstart + 1));
    auto listany = [] {
      for (int32_t i = 0; i <= highstart; i++)
        if (freestart(startlist[i])) return true;
      return false;
    };
    p = trydraws(r, tries, 250, [&] { return startlist[drawof(r, listed)]; }, freestart, listany);
    if (p) return take(p, 1);
  } else {
    p = trydraws(r, tries, 100, land1, legal, [&] { return anyland(legal); });
    if (p) return take(p, 0);
  }
  p = trydraws(r, tries, 100000, land1, freestart, [] { return anyland(freestart); });
  return p ? take(p, 0) : 0;
}

// csps's two distances of nation n's start l: to the nearest held province
// of any kind and of the start's own kind.
void nearest(int32_t n, int32_t l) {
  setowner(l, -1);
  anyto[n] = nearestheld(l, 2);
  kindto[n] = nearestheld(l, bd.kind[l] & PK_SEA);
  setowner(l, n);
}

// The distances of a move of nation a from l1 to a free l2 in the best
// layout, from the best layout's: a nation's nearest held province can only
// be further now if l1 was one of them, and nearer if l2 is. Walks back from
// l1 and l2 and forward from a and those nations alone.
void nearestafter(int32_t a, int32_t l1, int32_t l2) {
  static stepsto gone[3], come[3];  // by kind: land, sea, any
  // Each walk goes as far as some nation's distance of the kind asks.
  int32_t far[3] = {0, 0, 0};
  for (int32_t i = 0; i < nplayers; i++) {
    const int32_t n = players[i];
    if (n == a) continue;
    int32_t &own = far[bd.kind[startland[n]] & PK_SEA];
    own = std::max(own, std::min(bestkindto[n], (int32_t)NEARMAX));
    far[2] = std::max(far[2], std::min(bestanyto[n], (int32_t)NEARMAX));
  }
  for (int32_t k = 0; k < 3; k++) gone[k].walk(l1, k, far[k]), come[k].walk(l2, k, far[k] - 1);
  for (int32_t i = 0; i < nplayers; i++) {
    const int32_t n = players[i];
    const int32_t l = startland[n];
    if (n == a) {
      nearest(n, l);
      continue;
    }
    const int32_t own = bd.kind[l] & PK_SEA;
    auto after = [&](int32_t was, int32_t k, int32_t &now) {
      if (gone[k].of(l) <= std::min(was, (int32_t)NEARMAX)) return false;
      now = std::min(was, come[k].of(l) <= NEARMAX ? come[k].of(l) : was);
      return true;
    };
    if (!after(bestanyto[n], 2, anyto[n]) || !after(bestkindto[n], own, kindto[n])) nearest(n, l);
  }
}

// csps's score from the distances of every nation's start.
int32_t layoutscore(int32_t *closest, int32_t *closestany) {
  int32_t score = 0, low2 = 999, share = 0, low1 = 999;
  for (int32_t i = 0; i < nplayers; i++) {
    const int32_t n = players[i];
    const int32_t l = startland[n];
    const uint8_t k = bd.kind[l];
    const int32_t sea = k & PK_SEA;
    const wishes w = wishesof(n);
    if (sea != w.water) score -= 9999;
    if (k & PK_VP) score -= 2500;
    const int32_t d1 = anyto[n], d2 = kindto[n];
    if (d2 < low2) low2 = d2, share = 1;
    else if (d2 == low2) share++;
    if (d1 < low1) low1 = d1;
    score += 100 * (d2 < 5 ? d2 : 5);
    if (d2 > 5) score += 25 * (d2 - 5);
    if (d2 == 1) score -= 2500;
    if (d2 == 2) score -= 300;
    if (d2 == 3) score -= 100;
    if (d1 == 1) score -= 2500;
    score += d1;
    if (w.coast > 0) score += (k & PK_COAST) ? searegion(l) : -500;
    if (w.cave >= 2 && !(k & PK_CAVE)) score -= 1000;
    if (w.cave <= 0 && (k & PK_CAVE)) score -= 250;
    if (bd.terrain[l] & (uint32_t)w.likes) score += 100;
    if (bd.terrain[l] & (uint32_t)w.dislikes) score -= 100;
    const int32_t c = regionsize(l);
    if (c <= 1) score -= sea ? 1000 : 1500;
    else if (c == 2) score -= 500;
    else if (c == 3) score -= 250;
  }
  if (closest) *closest = low2;
  if (closestany) *closestany = low1;
  return 500 * low2 - share + score;
}

// One single move or exchange of the best layout, kept when it scores as well.
void shuffleonce(int32_t &best) {
  restorebest();
  clearowners();
  for (int32_t i = 0; i < nplayers; i++) setowner(startland[players[i]], players[i]);
  int32_t l1 = 0, l2 = 0, b = 0, a;
  {
    crandrun r;
    const modulo lands((uint32_t)(landcount >= 1 ? landcount : 1));
    do l1 = drawof(r, lands) + 1;
    while (!held(l1));
    a = bd.owner[l1];
    setowner(l1, 0);
    if (startkind[a] == 2) return;
    // A province a may move to or exchange with: legal for it in the first
    // 999 tries, any start after that.
    auto moves = [a](int32_t p, bool legal) {
      const int32_t o = bd.owner[p];
      if (!(!legal || (onmap(p) && legalon(p, a))) || !(onmap(p) && (bd.kind[p] & PK_START))) return false;
      if (o >= FIRSTNATION && startkind[o] == 2) return false;
      return !(startkind[a] == 1 && o < FIRSTNATION);
    };
    auto legal = [&](int32_t p) { return moves(p, true); };
    auto any = [&](int32_t p) { return moves(p, false); };
    auto land1 = [&] { return drawof(r, lands) + 1; };
    int32_t tries = 1;
    l2 = trydraws(r, tries, 1000, land1, legal, [&] { return anyland(legal); });
    if (!l2) l2 = trydraws(r, tries, 2001, land1, any, [&] { return anyland(any); });
    b = l2 ? bd.owner[l2] : 0;
  }
  if (l2 == 0 || l2 == l1) return;
  startland[a] = l2;
  setowner(l2, a);
  if (b >= FIRSTNATION) {
    startland[b] = l1;
    setowner(l1, b);
    const int32_t k = startkind[a];
    startkind[a] = startkind[b], startkind[b] = k;
  } else {
    startkind[a] = 0;
  }
  // The best layout's distances, changed by the move: an exchange leaves the
  // held provinces as they were, and so each nation's distances but a's and b's.
  for (int32_t i = 0; i < nplayers; i++) anyto[players[i]] = bestanyto[players[i]], kindto[players[i]] = bestkindto[players[i]];
  if (!bestknown) {
    for (int32_t i = 0; i < nplayers; i++) nearest(players[i], startland[players[i]]);
  } else if (b >= FIRSTNATION) {
    std::swap(anyto[a], anyto[b]);
    std::swap(kindto[a], kindto[b]);
  } else {
    nearestafter(a, l1, l2);
  }
  int32_t closest, closestany;
  const int32_t s = layoutscore(&closest, &closestany);
  if (s > best || (s == best && startkind[a] == 1 && random(100) < 5)) {
    dbgprintf("good shuffle %s (%d) %d <-> %d (score %d, closest %d/%d)\n", nationdata[a].name, a, l1, l2, s,
              closest, closestany);
    best = s;
    savebest();
  }
}

int32_t drawplayer() {
  int32_t n;
  do n = crandom(200);
  while (n < FIRSTNATION || !participates(n) || startland[n] < 1);
  return n;
}

void cluster() {
  waitscreen("Clustering start positions");
  int32_t base = clusterscore(nullptr, nullptr, nullptr, 99999999);
  int32_t copy[200];
  for (int32_t k = 35; k >= 1; k--) {
    dbgprintf("findstartpos, shuffle %d swaps\n", k);
    for (int32_t t = 0; t < 750; t++) {
      waitscreen("");
      memcpy(copy, startland, sizeof copy);
      int32_t a = 0, b = 0;
      for (int32_t i = 0; i < k; i++) {
        a = drawplayer();
        b = drawplayer();
        const int32_t la = startland[a], lb = startland[b];
        if (seaof(la) == seaof(lb) && caveof(la) == caveof(lb)) startland[a] = lb, startland[b] = la;
      }
      int32_t worst = 0, wa = 0, wb = 0;
      const int32_t s = clusterscore(&worst, &wa, &wb, base);
      if (s < base) {
        dbgprintf("dist %d < %d (worst %d %d-%d, lnr %d-%d), swapping player %d and %d (%d)\n", s, base, worst, wa,
                  wb, startland[wa], startland[wb], a, b, k);
        base = s;
      } else {
        memcpy(startland, copy, sizeof copy);
      }
    }
  }
}

}  // namespace

void resetcontsize() {
  for (int32_t &c : contcache) c = -1;
}

int32_t legalstart(int32_t lnr, int32_t nation) {
  if (lnr < 1 || !onmap(lnr) || nation < 0 || nation >= MAXKINGDOMS) return 0;
  outsidesearch tables;
  return legalon(lnr, nation);
}

int32_t csps(int32_t *closest, int32_t *closestany) {
  outsidesearch tables;
  // The search lists the players once.
  if (!searching) listplayers();
  for (int32_t i = 0; i < nplayers; i++) {
    const int32_t n = players[i];
    const int32_t l = startland[n];
    quitif(l < 1 || l > MAXLNR, "csps: bad l");
    nearest(n, l);
  }
  return layoutscore(closest, closestany);
}

int32_t clusterscore(int32_t *worst, int32_t *a, int32_t *b, int32_t limit) {
  int64_t teamsum[MAXKINGDOMS] = {};
  int64_t longest = 0;
  int32_t wa = -1, wb = -1;
  listplayers();
  for (int32_t i = 0; i < nplayers; i++) {
    const int32_t x = players[i];
    for (int32_t y = FIRSTNATION; y < MAXKINGDOMS; y++) {
      if (y == x || !allied(x, y)) continue;
      int32_t len = 10000;
      if (startland[x] >= 1 && startland[y] >= 1) {
        const int32_t flags = watnation(x) || watnation(y) ? 0x30301 : 0x30201;
        int32_t ok = 0, dist = 0;
        if (findpath(0, startland[x], startland[y], flags, &ok, &dist) != 0) len = dist;
      }
      const int32_t leader = teamleader(x);
      quitif(leader < 0, "ctd");
      if (leader < 0) return 0;
      teamsum[leader] += len;
      if (len > longest || wa < 0) longest = len, wa = x, wb = y;
      if (100000 * longest >= limit) goto done;
    }
  }
done:
  if (worst && a && b) *worst = (int32_t)longest, *a = wa, *b = wb;
  int64_t total = 100000 * longest;
  for (int64_t s : teamsum) total += s;
  return total > INT32_MAX ? INT32_MAX : (int32_t)total;
}

static int32_t searchstarts() {
  checkunits(1);
  waitscreen("Setting up start positions");
  for (int32_t &k : startkind) k = 0;
  bestknown = false;
  resetcontsize();
  listplayers();
  startpostrials = 0;
  for (int32_t p = 1; p <= landcount && p <= MAPMAXLNR; p++)
    if (ter(p) & TER_START) addstartprov(p);
  if (nplayers == 0 || landcount < 1) return 1;

  const uint32_t searchstart = startposclock();
  int32_t best = -900000, changed = 0, bestclose = 0, bestany = 0;
  trialclock clock{searchstart};
  for (int32_t trial = 0; trial < nplayers * 1000; clock.tick(trial)) {
    waitscreen("");
    if (changed) dbgprintf("findstartpos (%d) best %d, closest %d/%d\n", trial, best, bestclose, bestany);
    changed = 0;
    clearowners();
    for (int32_t i = 0; i < nplayers; i++)
      if (!drawstart(players[i])) {
        dbgprintf("Cannot find a legal start pos for nation %d\n", players[i]);
        clearowners();
        return 0;
      }
    int32_t closest, closestany;
    const int32_t s = csps(&closest, &closestany);
    if (s > best) {
      best = s, changed = 1, bestclose = closest, bestany = closestany;
      savebest();
    }
  }
  restorebest();
  for (int32_t i = 0; i < nplayers; i++)
    dbgprintf("start pos %d = %d, fixed %d (hs %d)\n", players[i], startland[players[i]], startkind[players[i]],
              highstart);
  waitscreen("Fine tuning start positions");

  if (nplayers < landcount) {
    dbgprintf("single shuffling\n");
    trialclock tuning{searchstart};
    for (int32_t trial = 0; trial < nplayers * 2000; tuning.tick(trial)) {
      waitscreen("");
      shuffleonce(best);
    }
  }
  restorebest();
  clearowners();
  if (gameinfo.gflags & GF_CLUSTERED) cluster();
  else dbgprintf("noswaps\n");
  return 1;
}

int32_t findstartpos() {
  wishesvalid = 0;
  for (int32_t n = 0; n < MAXKINGDOMS; n++) wishcache[n] = wishesof(n);
  wishesvalid = 1;
  setupboard();
  searching = 1;
  const int32_t found = searchstarts();
  searching = 0;
  wishesvalid = 0;
  return found;
}

#include "game/landunits.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/reclists.h"
#include "game/sitelists.h"
#include "game/squadunits.h"
#include "platform/memory.h"

namespace {

using reclists::NOWHERE;
using reclists::walker;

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
  void fill() {
    memset(word, 0xff, sizeof word);
    if (N % 64) word[WORDS - 1] = (uint64_t{1} << (N % 64)) - 1;
    memset(top, 0xff, sizeof top);
    if (WORDS % 64) top[TOPS - 1] = (uint64_t{1} << (WORDS % 64)) - 1;
  }
  // Records 0..last in the set or out of it at once.
  void putupto(int32_t last, bool in) {
    if (last < 0) return;
    const int32_t w = last >> 6;
    memset(word, in ? 0xff : 0, static_cast<size_t>(w) * sizeof word[0]);
    const uint64_t low = (last & 63) == 63 ? ~uint64_t{0} : (uint64_t{1} << ((last & 63) + 1)) - 1;
    word[w] = in ? word[w] | low : word[w] & ~low;
    for (int32_t i = 0; i <= w; i++) {
      const uint64_t tbit = uint64_t{1} << (i & 63);
      top[i >> 6] = word[i] ? top[i >> 6] | tbit : top[i >> 6] & ~tbit;
    }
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

// What the lists know of one unit table. The game's table has one, and so
// has the table a battle is fought on apart from the bystanders: the
// game's lists wait untouched through the battle and are mended after it at
// the records it wrote. All zero at first (nothing is set up before the
// first relisting).
struct unitlists {
  reclists::listed<MAXUNITS, MAXLANDS> units;
  reclists::listed<MAXCOMS, MAXLANDS> coms;
  slotset<MAXUNITS> deadunits;  // records with hit points 0 or below, for newunit
  slotset<MAXUNITS> liveunits;  // the others, for the walks over every living unit
  slotset<MAXCOMS> freecoms;    // commander records without a body, for newcom
  slotset<MAXCOMS> heldcoms;    // the others, for the scans of the commanders with a body
  // The commanders whose unit number is a given unit, linked both ways.
  int32_t holderhead[MAXUNITS];
  int32_t holdernext[MAXCOMS], holderprev[MAXCOMS];
  int32_t heldunit[MAXCOMS];  // the unit a commander is linked under, -1 none
  // Units whose holders may no longer run from the highest commander down,
  // as a whole relisting links them: a commander was linked in front of a
  // higher one.
  std::vector<int32_t> crowded;
  // The highest records relisted one by one, and the highest unit given a
  // holder, since relistunits made every record agree: past them (and past
  // the highest records) the checks have nothing to find.
  int32_t topunit, topcom, topheld;
  // Living units noted at a place off the map (below -1) whenever a record was
  // filed; stale and repeated numbers are sorted out when the places are asked
  // for, so every living unit off the map is in it.
  std::vector<int32_t> offmap;
  int16_t countedas[MAXUNITS];  // the type a unit is counted under, -1 none
  int32_t living[MAXMNR + 1];
  bool ready;     // the battle's: set up once, at the first battle
  bool relisted;  // listed anew whole since they were last emptied
};

unitlists gamelists, apartlists;
unitlists *now = &gamelists;  // the lists of the table unit points at

// Unit records written since a moment, each noted once: those filed one by
// one, given or losing a commander, or written by noteunitchange. whole when
// the tables were listed anew all at once since, or when so many records
// were written that a walk of them all costs no more: any record may have
// changed.
struct unitwatch {
  static constexpr size_t MOST = MAXUNITS / 16;
  slotset<MAXUNITS> in;
  std::vector<int32_t> list;
  bool on = false, whole = false;
  bool keepall = false;  // lists every record even when whole: a caller needs them all
  void note(int32_t u) {
    if (!on || (whole && !keepall) || in.has(u)) return;
    if (!whole && list.size() >= MOST) {
      whole = true;
      if (!keepall) return;
    }
    in.put(u, true);
    list.push_back(u);
  }
  void clear() {
    for (int32_t u : list) in.put(u, false);
    list.clear();
    whole = false;
  }
};

unitwatch field;        // a battle's, from its mark
int32_t fieldtop = -1;  // the table's top at the mark
unitwatch forms;        // the form changes', from the last time asked
unitwatch apart;        // the set-aside's, from the last battle's start
bool relistingall = false;  // the holders are linked again as they were


int32_t bodyof(int32_t c) {
  int32_t u = com[c].unr;
  return u >= 0 && u < MAXUNITS ? u : -1;
}

void hold(int32_t c) {
  int32_t u = bodyof(c), was = now->heldunit[c];
  if (u == was) return;
  if (was >= 0) {
    int32_t p = now->holderprev[c], n = now->holdernext[c];
    (p < 0 ? now->holderhead[was] : now->holdernext[p]) = n;
    if (n >= 0) now->holderprev[n] = p;
  }
  now->heldunit[c] = u;
  if (!relistingall) {
    if (was >= 0) forms.note(was), apart.note(was);
    if (u >= 0) forms.note(u), apart.note(u);
  }
  if (u > now->topheld) now->topheld = u;
  if (u < 0) return;
  now->holderprev[c] = -1;
  if (now->holderhead[u] > c) now->crowded.push_back(u);
  now->holdernext[c] = now->holderhead[u];
  if (now->holderhead[u] >= 0) now->holderprev[now->holderhead[u]] = c;
  now->holderhead[u] = c;
}
void sortoffmap() {
  std::sort(now->offmap.begin(), now->offmap.end());
  now->offmap.erase(std::unique(now->offmap.begin(), now->offmap.end()), now->offmap.end());
  now->offmap.erase(std::remove_if(now->offmap.begin(), now->offmap.end(),
                              [](int32_t u) { return !unitlives(u) || unit[u].lnr >= -1; }),
               now->offmap.end());
}

[[gnu::noinline]] void pushoffmap(int32_t u) {
  // Bounded however long no one asks: sorted out, it holds each unit once.
  if (now->offmap.size() >= MAXUNITS) sortoffmap();
  now->offmap.push_back(u);
}

inline void noteoffmap(int32_t u) {
  if (unitlives(u) && unit[u].lnr < -1) pushoffmap(u);
}


void count(int32_t u) {
  int32_t m = unittype(u);
  if (now->countedas[u] == m) return;
  if (now->countedas[u] >= 0) now->living[now->countedas[u]]--;
  if (m >= 0) now->living[m]++;
  now->countedas[u] = static_cast<int16_t>(m);
}

// Outside the provinces a walk takes every living record.
int32_t unitanywhere(int32_t u, int32_t) { return unitlives(u); }
int32_t comanywhere(int32_t c, int32_t) { return comlives(c); }
int32_t livingfrom(int32_t u) { return now->liveunits.from(u); }
int32_t everyfrom(int32_t c) { return c; }
const walker unitwalk = {lastunit, unitplace, unitanywhere, livingfrom};
const walker comwalk = {lastcom, complace, comanywhere, everyfrom};

}  // namespace

// The lists and slot sets describe the zeroed tables from the start.
[[maybe_unused]] static const int32_t listsready = (largestaticpages(), relistunits(), 1);

int32_t firstlandunit(int32_t lnr) { return reclists::first(now->units, unitwalk, lnr); }

int32_t nextlandunit(int32_t lnr, int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "nextlandunit: bad unr");
  return reclists::next(now->units, unitwalk, lnr, unr);
}

int32_t firstlandcom(int32_t lnr) { return reclists::first(now->coms, comwalk, lnr); }

int32_t nextlandcom(int32_t lnr, int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "nextlandcom: bad cnr");
  return reclists::next(now->coms, comwalk, lnr, cnr);
}

int32_t listedprovince(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "listedprovince: bad unr");
  return now->units.at[unr];
}

int32_t livingunits(int32_t mnr) { return mnr >= 0 && mnr <= MAXMNR ? now->living[mnr] : 0; }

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

int32_t nextdeadunit(int32_t from) { return now->deadunits.from(from); }
int32_t nextlivingunit(int32_t from) { return now->liveunits.from(from); }
int32_t nextfreecom(int32_t from) { return now->freecoms.from(from); }
int32_t nextheldcom(int32_t from) { return now->heldcoms.from(from); }

int32_t firstholder(int32_t unr) { return unr >= 0 && unr < MAXUNITS ? now->holderhead[unr] : -1; }
int32_t nextholder(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "nextholder: bad cnr");
  return now->heldunit[cnr] >= 0 ? now->holdernext[cnr] : -1;
}

void relistunit(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "relistunit: bad unr");
  if (unr > now->topunit) now->topunit = unr;
  field.note(unr);
  forms.note(unr);
  apart.note(unr);
  reclists::file(now->units, unr, unitplace(unr));
  noteoffmap(unr);
  relistsquadunit(unr);
  count(unr);
  now->deadunits.put(unr, !unitlives(unr));
  now->liveunits.put(unr, unitlives(unr));
  int32_t c = unit[unr].cnr;
  if (c >= 0 && c < MAXCOMS && com[c].unr == unr) relistcom(c);
}

bool passblankunit(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "passblankunit: bad unr");
  // What relistunit changes for a blank (dead) record that the lists hold
  // nowhere, uncounted and as a free slot: only the marks below.
  if (now->units.at[unr] != NOWHERE || now->countedas[unr] != -1 || !now->deadunits.has(unr) ||
      now->liveunits.has(unr))
    return false;
  if (unr > now->topunit) now->topunit = unr;
  noteunitchange(unr);
  relistsquadunit(unr);
  return true;
}

void relistcom(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "relistcom: bad cnr");
  if (cnr > now->topcom) now->topcom = cnr;
  reclists::file(now->coms, cnr, complace(cnr));
  now->freecoms.put(cnr, com[cnr].unr < 0);
  now->heldcoms.put(cnr, com[cnr].unr >= 0);
  hold(cnr);
}

namespace {

// alive, when given, names in rising order every unit record that lives:
// the dead need no filing, only their slots and counts reset at once.
// restored: the records are back as they were when last filed (a battle's
// bystanders), but for those noted one by one.
void relistall(const std::vector<int32_t> *alive, bool restored) {
  // Past the marks nothing was filed, counted, held or taken since the last
  // relisting, so only the first one, over the zeroed tables, goes through
  // every record.
  // The first relisting, before any record is written, finds the unit table
  // zero: no unit lives, every one is a free slot, and its records need not
  // be read (they would all be brought into memory).
  static bool whole = false;
  if (!whole) alive = nullptr;
  // Filed all at once: the watches no longer know which records changed.
  if (field.on) field.whole = true;
  if (!restored) forms.whole = true;
  if (apart.on) apart.whole = true;
  const int32_t lastu = whole ? std::max(lastunit(), now->topunit) : -1;
  const int32_t lastc = whole ? std::max(lastcom(), now->topcom) : MAXCOMS - 1;
  const int32_t lasth = whole ? std::max(lastu, now->topheld) : MAXUNITS - 1;
  reclists::empty(now->units);
  reclists::empty(now->coms);
  for (int32_t &n : now->living) n = 0;
  for (int32_t u = 0; u <= lasth; u++) now->holderhead[u] = -1;
  for (int32_t c = 0; c <= lastc; c++) now->heldunit[c] = -1;
  if (!whole) {
    memset(now->countedas, 0xff, sizeof now->countedas);
    now->deadunits.fill();
  }
  now->offmap.clear();
  auto filerecord = [](int32_t u) {
    now->countedas[u] = -1;
    count(u);
    reclists::file(now->units, u, unitplace(u));
    noteoffmap(u);
    now->deadunits.put(u, !unitlives(u));
    now->liveunits.put(u, unitlives(u));
  };
  // Rising order puts every record at the end of its lists; each record is
  // read once for its province and its squad.
  const int32_t lastsq = beginsquadrelisting();
  auto fileboth = [&](int32_t u) {
    if (u <= lastu) filerecord(u);
    if (u <= lastsq) relistsquadunit(u);
  };
  if (alive) {
    if (lastu >= 0) memset(now->countedas, 0xff, static_cast<size_t>(lastu + 1) * sizeof now->countedas[0]);
    now->deadunits.putupto(lastu, true);
    now->liveunits.putupto(lastu, false);
    for (int32_t u : *alive) fileboth(u);
  } else {
    for (int32_t u = 0, last = std::max(lastu, lastsq); u <= last; u++) fileboth(u);
  }
  endsquadrelisting();
  relistsites();
  relistingall = true;
  for (int32_t c = 0; c <= lastc; c++) relistcom(c);
  relistingall = false;
  whole = true;
  now->topunit = now->topcom = now->topheld = -1;
  if (alive) {
    for (auto u = alive->rbegin(); u != alive->rend() && now->topunit < 0; ++u)
      if (*u <= lastu && (now->units.at[*u] != NOWHERE || now->countedas[*u] >= 0 || now->liveunits.has(*u)))
        now->topunit = *u;
  } else {
    for (int32_t u = lastu; u >= 0 && now->topunit < 0; u--)
      if (now->units.at[u] != NOWHERE || now->countedas[u] >= 0 || now->liveunits.has(u)) now->topunit = u;
  }
  for (int32_t c = lastc; c >= 0; c--) {
    if (now->heldunit[c] > now->topheld) now->topheld = now->heldunit[c];
    if (now->topcom < 0 && (now->coms.at[c] != NOWHERE || !now->freecoms.has(c))) now->topcom = c;
  }
  // Every holder list runs from the highest commander down now.
  now->crowded.clear();
  now->relisted = true;
}

// A record filed as a whole relisting files it: the watches are not told.
void refile(int32_t u) {
  if (u > now->topunit) now->topunit = u;
  count(u);
  reclists::file(now->units, u, unitplace(u));
  noteoffmap(u);
  now->deadunits.put(u, !unitlives(u));
  now->liveunits.put(u, unitlives(u));
  relistsquadunit(u);
}

// The holders of every unit that may stand out of order linked again from
// the highest commander down, as the whole relisting's rising pass leaves
// them.
void uncrowd() {
  std::vector<int32_t> &crowded = now->crowded;
  std::sort(crowded.begin(), crowded.end());
  crowded.erase(std::unique(crowded.begin(), crowded.end()), crowded.end());
  static std::vector<int32_t> held;
  for (int32_t u : crowded) {
    held.clear();
    for (int32_t c = now->holderhead[u]; c >= 0; c = now->holdernext[c]) held.push_back(c);
    std::sort(held.begin(), held.end());
    int32_t next = -1;
    for (int32_t c : held) {
      now->holderprev[c] = -1;
      now->holdernext[c] = next;
      if (next >= 0) now->holderprev[next] = c;
      next = c;
    }
    now->holderhead[u] = next;
  }
  crowded.clear();
}

// The battle's lists emptied: only the records in filed (every one filed
// since they were made, unless they were listed anew whole) can stand in them.
void emptyapart(const std::vector<int32_t> &filed) {
  unitlists &a = apartlists;
  const bool whole = a.relisted || !a.ready;
  if (whole) {
    reclists::empty(a.units);
    memset(a.countedas, 0xff, sizeof a.countedas);
    memset(a.holderhead, 0xff, sizeof a.holderhead);
    memset(a.heldunit, 0xff, sizeof a.heldunit);
  } else {
    reclists::emptyof(a.units, filed);
    for (int32_t u : filed)
      if (u >= 0 && u < MAXUNITS) a.countedas[u] = -1;
    for (int32_t c = 0; c < MAXCOMS; c++)
      if (a.heldunit[c] >= 0) {
        a.holderhead[a.heldunit[c]] = -1;
        a.heldunit[c] = -1;
      }
  }
  emptyapartsquads(whole ? nullptr : &filed);
  reclists::empty(a.coms);
  memset(a.living, 0, sizeof a.living);
  // As after the game's first relisting: every unit a free slot, every
  // commander without a body.
  a.deadunits.fill();
  a.liveunits.putupto(MAXUNITS - 1, false);
  a.freecoms.fill();
  a.heldcoms.putupto(MAXCOMS - 1, false);
  a.offmap.clear();
  a.crowded.clear();
  a.topunit = a.topcom = a.topheld = -1;
  a.ready = true;
  a.relisted = false;
}

}  // namespace

void listapart(const std::vector<int32_t> &stay) {
  quitif(now != &gamelists, "listapart: the lists are apart already");
  const int32_t lastc = std::max(lastcom(), now->topcom);
  if (!apartlists.ready) emptyapart({});
  now = &apartlists;
  usesquadlists(true);
  for (int32_t u : stay) refile(u);
  endsquadrelisting();
  // The commanders as the whole relisting files them: those with a body
  // taken and linked under it, rising, so that each unit's holders run from
  // the highest down; only the bodies that stay live, so only their
  // commanders are listed in the province (the emptied bodies are not read).
  relistingall = true;
  for (int32_t c = gamelists.heldcoms.from(0); c >= 0 && c <= lastc; c = gamelists.heldcoms.from(c + 1)) {
    now->freecoms.put(c, false);
    now->heldcoms.put(c, true);
    hold(c);
  }
  relistingall = false;
  for (int32_t u : stay)
    for (int32_t c = gamelists.holderhead[u]; c >= 0; c = gamelists.holdernext[c])
      reclists::file(now->coms, c, complace(c));
  now->topcom = now->topheld = -1;
  for (int32_t c = lastc; c >= 0; c--) {
    if (now->heldunit[c] > now->topheld) now->topheld = now->heldunit[c];
    if (now->topcom < 0 && (now->coms.at[c] != NOWHERE || !now->freecoms.has(c))) now->topcom = c;
  }
}

void listback(const std::vector<int32_t> &written, const std::vector<int32_t> &moved, const std::vector<bool> &keptc,
              bool mend) {
  quitif(now != &apartlists, "listback: the lists are not apart");
  const int32_t lastc = std::max({lastcom(), now->topcom, gamelists.topcom});
  emptyapart(written);
  now = &gamelists;
  usesquadlists(false);
  if (!mend) return;
  static slotset<MAXUNITS> mended;
  for (int32_t u : written)
    if (u >= 0 && u < MAXUNITS) {
      refile(u);
      mended.put(u, true);
    }
  for (int32_t u : moved) {
    refile(u);
    mended.put(u, true);
  }
  // A kept commander is back as it was, and so is its body unless the
  // battle wrote that record; every other commander is filed anew.
  relistingall = true;
  for (int32_t c = 0; c <= lastc; c++) {
    const int32_t b = bodyof(c);
    if (!keptc[static_cast<size_t>(c)] || (b >= 0 && mended.has(b))) relistcom(c);
  }
  relistingall = false;
  uncrowd();
  for (int32_t u : written)
    if (u >= 0 && u < MAXUNITS) mended.put(u, false);
  for (int32_t u : moved) mended.put(u, false);
#ifndef NDEBUG
  // The mended lists are those the whole relisting would make: every list,
  // count, slot and holder as a scan finds it, each unit's holders from
  // the highest commander down.
  checklandlists();
  checksquadlists();
  for (int32_t u = 0, lasth = std::max(std::max(lastunit(), now->topunit), now->topheld); u <= lasth; u++)
    for (int32_t c = now->holderhead[u]; c >= 0 && now->holdernext[c] >= 0; c = now->holdernext[c])
      failif(now->holdernext[c] > c, "checkgame: unit %d lists commander %d before %d after a battle", u, c,
             now->holdernext[c]);
#endif
}

void relistunits() { relistall(nullptr, false); }
void relistliving(const std::vector<int32_t> &alive) { relistall(&alive, true); }
void relistrestored() { relistall(nullptr, true); }

void markfieldunits() {
  endfieldunits();
  field.on = true;
  field.keepall = true;
  fieldtop = highestunit;
  for (int32_t u = nextlivingunit(0); u >= 0 && u <= highestunit; u = nextlivingunit(u + 1)) field.note(u);
}

void endfieldunits(std::vector<int32_t> *written) {
#ifndef NDEBUG
  // Every record the field passed by is still empty.
  if (field.on && !field.whole) {
    unitrec blank;
    blankrecord(blank);
    for (int32_t u = 0; u <= fieldtop && u < MAXUNITS; u++)
      failif(!field.in.has(u) && memcmp(&unit[u], &blank, sizeof blank) != 0,
             "checkgame: unit %d changed during a battle without being filed", u);
  }
#endif
  if (written) {
    written->clear();
    if (field.on) written->insert(written->end(), field.list.begin(), field.list.end());
  }
  field.clear();
  field.on = false;
}

bool infield() { return field.on; }

void noteunitchange(int32_t unr) {
  if (unr < 0 || unr >= MAXUNITS) return;
  field.note(unr);
  forms.note(unr);
  apart.note(unr);
}

int32_t nextfieldunit(int32_t from) {
  if (from < 0) from = 0;
  if (!field.on || field.whole || from > fieldtop) return from;
  const int32_t u = field.in.from(from);
  return u >= 0 && u <= fieldtop ? u : fieldtop + 1;
}

// What a watch noted since it was last asked, and a fresh start for it.
static bool takechanges(unitwatch &w, std::vector<int32_t> &out) {
  const bool known = w.on && !w.whole;
  if (known) out.insert(out.end(), w.list.begin(), w.list.end());
  w.clear();
  w.on = true;
  return known;
}

bool takeunitchanges(std::vector<int32_t> &out) { return takechanges(forms, out); }

bool takeapartchanges(std::vector<int32_t> &out) { return takechanges(apart, out); }

void offmapunits(int32_t lnr, std::vector<int32_t> &out) {
  sortoffmap();
  out.clear();
  for (int32_t u : now->offmap)
    if (unit[u].lnr == lnr) out.push_back(u);
}

void checklandlists() {
  reclists::checklinks(now->units, "unit", "province");
  reclists::checklinks(now->coms, "commander", "province");
  // Past the highest records only those still filed are looked at: the
  // walks and scans stop before them.
  const int32_t lastu = std::max(lastunit(), now->topunit), lastc = std::max(lastcom(), now->topcom);
  static int32_t recount[MAXMNR + 1];
  for (int32_t &n : recount) n = 0;
  for (int32_t u = 0; u <= lastu; u++) {
    const unitrec &r = unit[u];
    failif(now->units.at[u] != unitplace(u), "checkgame: unit %d (hp %d, lnr %d) is listed in %d, not %d", u, r.hp,
           r.lnr, now->units.at[u], unitplace(u));
    failif(now->countedas[u] != unittype(u), "checkgame: unit %d (hp %d) of type %d is counted as type %d", u, r.hp,
           r.mnr, now->countedas[u]);
    if (now->countedas[u] >= 0) recount[now->countedas[u]]++;
  }
  std::vector<int32_t> noted(now->offmap);
  std::sort(noted.begin(), noted.end());
  for (int32_t u = 0; u <= lastu; u++)
    failif(unitlives(u) && unit[u].lnr < -1 && !std::binary_search(noted.begin(), noted.end(), u),
           "checkgame: unit %d at %d off the map is not noted there", u, unit[u].lnr);
  for (int32_t m = 0; m <= MAXMNR; m++)
    failif(recount[m] != now->living[m], "checkgame: %d living units of type %d, counted %d", recount[m], m,
           now->living[m]);
  for (int32_t c = 0; c <= lastc; c++) {
    failif(now->coms.at[c] != complace(c), "checkgame: commander %d (unit %d) is listed in %d, not %d", c, com[c].unr,
           now->coms.at[c], complace(c));
  }
  // The slots and bodies creation takes.
  for (int32_t u = 0; u <= lastu; u++)
    failif(now->deadunits.has(u) == unitlives(u) || now->liveunits.has(u) != unitlives(u),
           "checkgame: unit %d (hp %d) is taken for %s", u, unit[u].hp, unitlives(u) ? "dead" : "living");
  for (int32_t c = 0; c <= lastc; c++) {
    failif(now->freecoms.has(c) != (com[c].unr < 0) || now->heldcoms.has(c) != (com[c].unr >= 0),
           "checkgame: commander %d (unit %d) is taken for %s", c, com[c].unr, com[c].unr < 0 ? "in use" : "free");
    failif(now->heldunit[c] != bodyof(c), "checkgame: commander %d (unit %d) is linked under unit %d", c, com[c].unr,
           now->heldunit[c]);
  }
  for (int32_t u = 0, lasth = std::max(lastu, now->topheld); u <= lasth; u++)
    for (int32_t c = now->holderhead[u], n = 0; c >= 0; c = now->holdernext[c])
      failif(now->heldunit[c] != u || ++n > MAXCOMS, "checkgame: unit %d lists commander %d of unit %d", u, c,
             com[c].unr);
}

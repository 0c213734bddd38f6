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

reclists::listed<MAXUNITS, MAXLANDS> units;
reclists::listed<MAXCOMS, MAXLANDS> coms;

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

slotset<MAXUNITS> deadunits;  // records with hit points 0 or below, for newunit
slotset<MAXUNITS> liveunits;  // the others, for the walks over every living unit
slotset<MAXCOMS> freecoms;    // commander records without a body, for newcom
slotset<MAXCOMS> heldcoms;    // the others, for the scans of the commanders with a body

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
bool relistingall = false;  // the holders are linked again as they were

// The commanders whose unit number is a given unit, linked both ways.
int32_t holderhead[MAXUNITS];
int32_t holdernext[MAXCOMS], holderprev[MAXCOMS];
int32_t heldunit[MAXCOMS];  // the unit a commander is linked under, -1 none

// The highest records relisted one by one, and the highest unit given a
// holder, since relistunits made every record agree: past them (and past
// the highest records) the checks have nothing to find.
int32_t topunit = -1, topcom = -1, topheld = -1;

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
  if (!relistingall) {
    if (was >= 0) forms.note(was);
    if (u >= 0) forms.note(u);
  }
  if (u > topheld) topheld = u;
  if (u < 0) return;
  holderprev[c] = -1;
  holdernext[c] = holderhead[u];
  if (holderhead[u] >= 0) holderprev[holderhead[u]] = c;
  holderhead[u] = c;
}
// Living units noted at a place off the map (below -1) whenever a record was
// filed; stale and repeated numbers are sorted out when the places are asked
// for, so every living unit off the map is in it.
std::vector<int32_t> offmap;

void sortoffmap() {
  std::sort(offmap.begin(), offmap.end());
  offmap.erase(std::unique(offmap.begin(), offmap.end()), offmap.end());
  offmap.erase(std::remove_if(offmap.begin(), offmap.end(),
                              [](int32_t u) { return !unitlives(u) || unit[u].lnr >= -1; }),
               offmap.end());
}

[[gnu::noinline]] void pushoffmap(int32_t u) {
  // Bounded however long no one asks: sorted out, it holds each unit once.
  if (offmap.size() >= MAXUNITS) sortoffmap();
  offmap.push_back(u);
}

inline void noteoffmap(int32_t u) {
  if (unitlives(u) && unit[u].lnr < -1) pushoffmap(u);
}

int16_t countedas[MAXUNITS];  // the type a unit is counted under, -1 none
int32_t living[MAXMNR + 1];

void count(int32_t u) {
  int32_t m = unittype(u);
  if (countedas[u] == m) return;
  if (countedas[u] >= 0) living[countedas[u]]--;
  if (m >= 0) living[m]++;
  countedas[u] = static_cast<int16_t>(m);
}

// Outside the provinces a walk takes every living record.
int32_t unitanywhere(int32_t u, int32_t) { return unitlives(u); }
int32_t comanywhere(int32_t c, int32_t) { return comlives(c); }
int32_t livingfrom(int32_t u) { return liveunits.from(u); }
int32_t everyfrom(int32_t c) { return c; }
const walker unitwalk = {lastunit, unitplace, unitanywhere, livingfrom};
const walker comwalk = {lastcom, complace, comanywhere, everyfrom};

}  // namespace

// The lists and slot sets describe the zeroed tables from the start.
[[maybe_unused]] static const int32_t listsready = (largestaticpages(), relistunits(), 1);

int32_t firstlandunit(int32_t lnr) { return reclists::first(units, unitwalk, lnr); }

int32_t nextlandunit(int32_t lnr, int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "nextlandunit: bad unr");
  return reclists::next(units, unitwalk, lnr, unr);
}

int32_t firstlandcom(int32_t lnr) { return reclists::first(coms, comwalk, lnr); }

int32_t nextlandcom(int32_t lnr, int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "nextlandcom: bad cnr");
  return reclists::next(coms, comwalk, lnr, cnr);
}

int32_t listedprovince(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "listedprovince: bad unr");
  return units.at[unr];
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
int32_t nextlivingunit(int32_t from) { return liveunits.from(from); }
int32_t nextfreecom(int32_t from) { return freecoms.from(from); }
int32_t nextheldcom(int32_t from) { return heldcoms.from(from); }

int32_t firstholder(int32_t unr) { return unr >= 0 && unr < MAXUNITS ? holderhead[unr] : -1; }
int32_t nextholder(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "nextholder: bad cnr");
  return heldunit[cnr] >= 0 ? holdernext[cnr] : -1;
}

void relistunit(int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "relistunit: bad unr");
  if (unr > topunit) topunit = unr;
  field.note(unr);
  forms.note(unr);
  reclists::file(units, unr, unitplace(unr));
  noteoffmap(unr);
  relistsquadunit(unr);
  count(unr);
  deadunits.put(unr, !unitlives(unr));
  liveunits.put(unr, unitlives(unr));
  int32_t c = unit[unr].cnr;
  if (c >= 0 && c < MAXCOMS && com[c].unr == unr) relistcom(c);
}

void relistcom(int32_t cnr) {
  quitif(cnr < 0 || cnr >= MAXCOMS, "relistcom: bad cnr");
  if (cnr > topcom) topcom = cnr;
  reclists::file(coms, cnr, complace(cnr));
  freecoms.put(cnr, com[cnr].unr < 0);
  heldcoms.put(cnr, com[cnr].unr >= 0);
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
  const int32_t lastu = whole ? std::max(lastunit(), topunit) : -1;
  const int32_t lastc = whole ? std::max(lastcom(), topcom) : MAXCOMS - 1;
  const int32_t lasth = whole ? std::max(lastu, topheld) : MAXUNITS - 1;
  reclists::empty(units);
  reclists::empty(coms);
  for (int32_t &n : living) n = 0;
  for (int32_t u = 0; u <= lasth; u++) holderhead[u] = -1;
  for (int32_t c = 0; c <= lastc; c++) heldunit[c] = -1;
  if (!whole) {
    memset(countedas, 0xff, sizeof countedas);
    deadunits.fill();
  }
  offmap.clear();
  auto filerecord = [](int32_t u) {
    countedas[u] = -1;
    count(u);
    reclists::file(units, u, unitplace(u));
    noteoffmap(u);
    deadunits.put(u, !unitlives(u));
    liveunits.put(u, unitlives(u));
  };
  // Rising order puts every record at the end of its lists; each record is
  // read once for its province and its squad.
  const int32_t lastsq = beginsquadrelisting();
  auto fileboth = [&](int32_t u) {
    if (u <= lastu) filerecord(u);
    if (u <= lastsq) relistsquadunit(u);
  };
  if (alive) {
    if (lastu >= 0) memset(countedas, 0xff, static_cast<size_t>(lastu + 1) * sizeof countedas[0]);
    deadunits.putupto(lastu, true);
    liveunits.putupto(lastu, false);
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
  topunit = topcom = topheld = -1;
  if (alive) {
    for (auto u = alive->rbegin(); u != alive->rend() && topunit < 0; ++u)
      if (*u <= lastu && (units.at[*u] != NOWHERE || countedas[*u] >= 0 || liveunits.has(*u))) topunit = *u;
  } else {
    for (int32_t u = lastu; u >= 0 && topunit < 0; u--)
      if (units.at[u] != NOWHERE || countedas[u] >= 0 || liveunits.has(u)) topunit = u;
  }
  for (int32_t c = lastc; c >= 0; c--) {
    if (heldunit[c] > topheld) topheld = heldunit[c];
    if (topcom < 0 && (coms.at[c] != NOWHERE || !freecoms.has(c))) topcom = c;
  }
}

}  // namespace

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
}

int32_t nextfieldunit(int32_t from) {
  if (from < 0) from = 0;
  if (!field.on || field.whole || from > fieldtop) return from;
  const int32_t u = field.in.from(from);
  return u >= 0 && u <= fieldtop ? u : fieldtop + 1;
}

bool takeunitchanges(std::vector<int32_t> &out) {
  const bool known = forms.on && !forms.whole;
  if (known) out.insert(out.end(), forms.list.begin(), forms.list.end());
  forms.clear();
  forms.on = true;
  return known;
}

void offmapunits(int32_t lnr, std::vector<int32_t> &out) {
  sortoffmap();
  out.clear();
  for (int32_t u : offmap)
    if (unit[u].lnr == lnr) out.push_back(u);
}

void checklandlists() {
  reclists::checklinks(units, "unit", "province");
  reclists::checklinks(coms, "commander", "province");
  // Past the highest records only those still filed are looked at: the
  // walks and scans stop before them.
  const int32_t lastu = std::max(lastunit(), topunit), lastc = std::max(lastcom(), topcom);
  static int32_t recount[MAXMNR + 1];
  for (int32_t &n : recount) n = 0;
  for (int32_t u = 0; u <= lastu; u++) {
    const unitrec &r = unit[u];
    failif(units.at[u] != unitplace(u), "checkgame: unit %d (hp %d, lnr %d) is listed in %d, not %d", u, r.hp,
           r.lnr, units.at[u], unitplace(u));
    failif(countedas[u] != unittype(u), "checkgame: unit %d (hp %d) of type %d is counted as type %d", u, r.hp,
           r.mnr, countedas[u]);
    if (countedas[u] >= 0) recount[countedas[u]]++;
  }
  std::vector<int32_t> noted(offmap);
  std::sort(noted.begin(), noted.end());
  for (int32_t u = 0; u <= lastu; u++)
    failif(unitlives(u) && unit[u].lnr < -1 && !std::binary_search(noted.begin(), noted.end(), u),
           "checkgame: unit %d at %d off the map is not noted there", u, unit[u].lnr);
  for (int32_t m = 0; m <= MAXMNR; m++)
    failif(recount[m] != living[m], "checkgame: %d living units of type %d, counted %d", recount[m], m, living[m]);
  for (int32_t c = 0; c <= lastc; c++) {
    failif(coms.at[c] != complace(c), "checkgame: commander %d (unit %d) is listed in %d, not %d", c, com[c].unr,
           coms.at[c], complace(c));
  }
  // The slots and bodies creation takes.
  for (int32_t u = 0; u <= lastu; u++)
    failif(deadunits.has(u) == unitlives(u) || liveunits.has(u) != unitlives(u),
           "checkgame: unit %d (hp %d) is taken for %s", u, unit[u].hp, unitlives(u) ? "dead" : "living");
  for (int32_t c = 0; c <= lastc; c++) {
    failif(freecoms.has(c) != (com[c].unr < 0) || heldcoms.has(c) != (com[c].unr >= 0),
           "checkgame: commander %d (unit %d) is taken for %s", c, com[c].unr, com[c].unr < 0 ? "in use" : "free");
    failif(heldunit[c] != bodyof(c), "checkgame: commander %d (unit %d) is linked under unit %d", c, com[c].unr,
           heldunit[c]);
  }
  for (int32_t u = 0, lasth = std::max(lastu, topheld); u <= lasth; u++)
    for (int32_t c = holderhead[u], n = 0; c >= 0; c = holdernext[c])
      failif(heldunit[c] != u || ++n > MAXCOMS, "checkgame: unit %d lists commander %d of unit %d", u, c, com[c].unr);
}

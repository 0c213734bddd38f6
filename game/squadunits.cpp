#include "game/squadunits.h"

#include <algorithm>

#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_unit.h"
#include "game/reclists.h"
#include "game/squads.h"

namespace {

using reclists::NOWHERE;

// Squads of every kingdom and of the battle's temporary one.
constexpr int32_t SQUADKEYS = (TEMPSQUADKDM + 1) * SQUADSPERKDM;

reclists::listed<MAXUNITS, SQUADKEYS> squads;
// The highest unit relisted one by one since relistsquadunits, or filed by it.
int32_t topsquadunit = -1;

int32_t lastsquadunit() { return highestunit < MAXUNITS ? highestunit : MAXUNITS - 1; }
bool listedsquad(int32_t snr) { return reclists::listkey<SQUADKEYS>(snr); }

int32_t squadplace(int32_t u) { return unit[u].hp > 0 && listedsquad(unit[u].snr) ? unit[u].snr : NOWHERE; }
int32_t carriessquad(int32_t u, int32_t snr) { return unit[u].hp > 0 && unit[u].snr == snr; }
const reclists::walker squadwalk = {lastsquadunit, squadplace, carriessquad, nextlivingunit};

}  // namespace

int32_t firstsquadunit(int32_t snr) { return reclists::first(squads, squadwalk, snr); }

int32_t nextsquadunit(int32_t snr, int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "nextsquadunit: bad unr");
  return reclists::next(squads, squadwalk, snr, unr);
}

void setunitsnr(int32_t unr, int32_t snr) {
  quitif(unr < 0 || unr >= MAXUNITS, "setunitsnr: bad unr");
  unit[unr].snr = snr;
  noteunitchange(unr);
  relistsquadunit(unr);
}

void relistsquadunit(int32_t unr) {
  if (unr > topsquadunit) topsquadunit = unr;
  reclists::file(squads, unr, squadplace(unr));
}

int32_t beginsquadrelisting() {
  // Past the mark no unit was filed since the last relisting; the first one
  // finds the unit table zero.
  static bool whole = false;
  const int32_t last = whole ? std::max(lastsquadunit(), topsquadunit) : -1;  // no unit lives yet
  whole = true;
  reclists::empty(squads);
  return last;
}

void endsquadrelisting() { topsquadunit = squads.topmember; }

void checksquadlists() {
  reclists::checklinks(squads, "unit", "squad");
  for (int32_t u = 0, last = std::max(lastsquadunit(), topsquadunit); u <= last; u++) {
    failif(squads.at[u] != squadplace(u), "checkgame: unit %d (hp %d, snr %d) is listed in squad %d, not %d", u,
           unit[u].hp, unit[u].snr, squads.at[u], squadplace(u));
  }
}

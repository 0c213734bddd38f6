#include "game/squadunits.h"
#include "foundation/fatal.h"
#include "game/records_unit.h"
#include "game/reclists.h"
#include "game/squads.h"

namespace {

using reclists::NOWHERE;

// Squads of every kingdom and of the battle's temporary one.
constexpr int32_t SQUADKEYS = (TEMPSQUADKDM + 1) * SQUADSPERKDM;

reclists::listed<MAXUNITS, SQUADKEYS> squads;

int32_t lastsquadunit() { return highestunit < MAXUNITS ? highestunit : MAXUNITS - 1; }
bool listedsquad(int32_t snr) { return reclists::listkey<SQUADKEYS>(snr); }

int32_t squadplace(int32_t u) { return unit[u].hp > 0 && listedsquad(unit[u].snr) ? unit[u].snr : NOWHERE; }
int32_t carriessquad(int32_t u, int32_t snr) { return unit[u].hp > 0 && unit[u].snr == snr; }
const reclists::walker squadwalk = {lastsquadunit, squadplace, carriessquad};

}  // namespace

int32_t firstsquadunit(int32_t snr) { return reclists::first(squads, squadwalk, snr); }

int32_t nextsquadunit(int32_t snr, int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "nextsquadunit: bad unr");
  return reclists::next(squads, squadwalk, snr, unr);
}

void setunitsnr(int32_t unr, int32_t snr) {
  quitif(unr < 0 || unr >= MAXUNITS, "setunitsnr: bad unr");
  unit[unr].snr = snr;
  relistsquadunit(unr);
}

void relistsquadunit(int32_t unr) { reclists::file(squads, unr, squadplace(unr)); }

void relistsquadunits() {
  reclists::empty(squads);
  // Rising order puts every unit at the end of its list.
  for (int32_t u = 0; u < MAXUNITS; u++) relistsquadunit(u);
}

void checksquadlists() {
  reclists::checklinks(squads, "unit", "squad");
  for (int32_t u = 0; u < MAXUNITS; u++) {
    if (u > lastsquadunit() && squads.at[u] == NOWHERE) continue;
    failif(squads.at[u] != squadplace(u), "checkgame: unit %d (hp %d, snr %d) is listed in squad %d, not %d", u,
           unit[u].hp, unit[u].snr, squads.at[u], squadplace(u));
  }
}

#include "game/squadunits.h"

#include <algorithm>
#include <vector>

#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_unit.h"
#include "game/reclists.h"
#include "game/squads.h"

namespace {

using reclists::NOWHERE;

// Squads of every kingdom and of the battle's temporary one.
constexpr int32_t SQUADKEYS = (TEMPSQUADKDM + 1) * SQUADSPERKDM;

// The game's table's lists and those of a battle's own table, as in game/landunits.
struct squadlists {
  reclists::listed<MAXUNITS, SQUADKEYS> squads;
  // The highest unit relisted one by one since relistsquadunits, or filed by it.
  int32_t top;
};
squadlists gamesquads, apartsquads;
squadlists *now = &gamesquads;

int32_t lastsquadunit() { return highestunit < MAXUNITS ? highestunit : MAXUNITS - 1; }
bool listedsquad(int32_t snr) { return reclists::listkey<SQUADKEYS>(snr); }

int32_t squadplace(int32_t u) { return unit[u].hp > 0 && listedsquad(unit[u].snr) ? unit[u].snr : NOWHERE; }
int32_t carriessquad(int32_t u, int32_t snr) { return unit[u].hp > 0 && unit[u].snr == snr; }
const reclists::walker squadwalk = {lastsquadunit, squadplace, carriessquad, nextlivingunit};

}  // namespace

bool squadlisted(int32_t snr) { return listedsquad(snr); }

int32_t firstsquadunit(int32_t snr) { return reclists::first(now->squads, squadwalk, snr); }

int32_t nextsquadunit(int32_t snr, int32_t unr) {
  quitif(unr < 0 || unr >= MAXUNITS, "nextsquadunit: bad unr");
  return reclists::next(now->squads, squadwalk, snr, unr);
}

void setunitsnr(int32_t unr, int32_t snr) {
  quitif(unr < 0 || unr >= MAXUNITS, "setunitsnr: bad unr");
  unit[unr].snr = snr;
  noteunitchange(unr);
  relistsquadunit(unr);
}

void relistsquadunit(int32_t unr) {
  if (unr > now->top) now->top = unr;
  reclists::file(now->squads, unr, squadplace(unr));
}

int32_t beginsquadrelisting() {
  // Past the mark no unit was filed since the last relisting; the first one
  // finds the unit table zero.
  static bool whole = false;
  const int32_t last = whole ? std::max(lastsquadunit(), now->top) : -1;  // no unit lives yet
  whole = true;
  reclists::empty(now->squads);
  return last;
}

void endsquadrelisting() { now->top = now->squads.topmember; }

void usesquadlists(bool apart) { now = apart ? &apartsquads : &gamesquads; }

void emptyapartsquads(const std::vector<int32_t> *filed) {
  if (filed)
    reclists::emptyof(apartsquads.squads, *filed);
  else
    reclists::empty(apartsquads.squads);
  apartsquads.top = -1;
}

void checksquadlists() {
  reclists::checklinks(now->squads, "unit", "squad");
  for (int32_t u = 0, last = std::max(lastsquadunit(), now->top); u <= last; u++) {
    failif(now->squads.at[u] != squadplace(u), "checkgame: unit %d (hp %d, snr %d) is listed in squad %d, not %d", u,
           unit[u].hp, unit[u].snr, now->squads.at[u], squadplace(u));
  }
}

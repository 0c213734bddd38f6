// The living units of each squad, kept listed at all times, so that no rule
// that asks about one squad scans every unit.
//
// A unit's squad number is written only through setunitsnr; its life through
// the writers of game/landunits, whose relistunit and relistunits keep these
// lists as well.
#pragma once
#include <cstdint>
#include <vector>

// Walks, in unit order, the living units whose snr is the given one. A walk
// may move, kill or create units and change squads as it goes: the next unit
// is always the lowest-numbered living one of the squad above the last, as a
// plain scan by unit number would find it. -1 at the end. A number outside
// the squads of the kingdoms (such as -1) is found by a scan.
int32_t firstsquadunit(int32_t snr);
int32_t nextsquadunit(int32_t snr, int32_t unr);
// Whether the squad has a list (else its walk is a scan of every unit).
bool squadlisted(int32_t snr);

// Calls f for every living unit of the squad, in unit order.
template <class F>
void eachinsquad(int32_t snr, F f) {
  for (int32_t u = firstsquadunit(snr); u >= 0; u = nextsquadunit(snr, u)) f(u);
}

// The one writer of a unit's squad number.
void setunitsnr(int32_t unr, int32_t snr);

// Called by relistunit and relistunits of game/landunits.
void relistsquadunit(int32_t unr);
// relistunits walks the units once for both lists: this empties the squad
// lists and gives the highest unit to file; relistsquadunit then files units in
// rising order (a dead one is in no list), and the end marks the top.
int32_t beginsquadrelisting();
void endsquadrelisting();

// The lists of a battle's own unit table (apart) or of the game's, as
// game/landunits switches them. emptyapartsquads empties the battle's,
// filed naming every record filed in them since they were last emptied
// (nullptr: any may have been).
void usesquadlists(bool apart);
void emptyapartsquads(const std::vector<int32_t> *filed);

// Compares the lists with a full scan of the unit table; a difference stops
// the game with a message naming the unit.
void checksquadlists();

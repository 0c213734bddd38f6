// The neighbour graph of the provinces: each province keeps up to 20
// neighbours in its landgeo record, ended by 0 unless full, with border kind
// bits per link (BORDER_PASS, BORDER_RIVER in game/provlinks.h, whose
// getnborspec reads them). Callers add both directions of a pair.
#pragma once
#include <cstdint>

enum { MAPMAXLNR = 1503, LANDDISTMAX = 6, FARAWAY = 999 };

void addnbor(int32_t a, int32_t b);     // b into a's list, once; nothing when full
int32_t countnbors(int32_t a);          // entries of a's list, 0..20
void removenbor(int32_t a, int32_t b);  // one direction, logged when it fails
void setnborspec(int32_t a, int32_t b, int32_t kind);  // ORed in both directions where listed
void clrnborspec(int32_t a, int32_t b, int32_t kind);
// A neighbour drawn with the game generator, sea left out without withsea;
// -1 without a draw when none qualifies.
int32_t randomnbor(int32_t a, int32_t withsea);
// Steps from a to b over the lists when 6 or fewer, else 999; landdist(a, a)
// is the shortest way out and back (2 for a province with a neighbour).
int32_t landdist(int32_t a, int32_t b);
// The fewest steps from any victory-point province other than a, 999 none.
int32_t thronedist(int32_t a);
float provdist(int32_t a, int32_t b);  // squared picture distance of the centres
// 1 when v may stand in a neighbour walk: a province of the map. Lists come
// from files, so a walk stops at the first entry that is not.
int32_t isnborvalue(int32_t v);

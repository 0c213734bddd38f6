// The temporary units file "tmp_fl" of the run's temporary directory: the
// units and commanders set aside while a battle is fought, so that the
// battle engine works on the participants alone. It has no common header.
#pragma once
#include <cstdint>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "game/records_com.h"
#include "game/records_unit.h"

enum { TMPUNITSMARK = 5533 };

// "%s/tmp_fl" under temppath; the replay viewers keep their snapshot of the
// game state (putfatherland) in the same file.
void tmpflpath(char *dest, int32_t size);

// Writes every unit worth keeping (alive, a pretender god, a famous
// commander or of a unique type) and every commander that is not in the
// province, to a file opened with opengamefile and closed with closegamefile.
void sf(int32_t lnr, FILE *f);
// Brings them back, raising highestunit and highestcom; the caller sets
// fileversion to 400 first. 0 with the reason in gamefileerror.
int32_t loadfor(FILE *f);

// The same units and commanders kept in memory by number, as sf selects
// them, and brought back as loadfor brings the file's back. With empty,
// keepaside also empties every unit record but those of the province's living
// units (their lists are the caller's to mend).
struct keptaside {
  // The units in their 64-byte form, as small as the file was.
  std::vector<std::pair<int32_t, std::array<uint8_t, 64>>> units;
  std::vector<std::pair<int32_t, comrec>> coms;
};
void keepaside(int32_t lnr, keptaside &k, bool empty = false);
void takeaside(const keptaside &k);

// A battle fought apart from the bystanders, with the same outcome as
// keepaside with empty before it and takeaside after it: fightapart keeps the
// commanders as keepaside does, settles the game's records as the emptied and
// restored table would give them back (the kept units' battle-time fields
// reset, the dead ones not kept emptied) and points the unit table at the
// battle's own, which holds the province's living units and empty records;
// the bystanders are not moved, and the game's lists wait while that table
// gets its own (listapart). comeback brings the battle's records named in written (every
// record written or filed during the battle) back into the game's table,
// moves the living units the battle made at a kept unit's number above the
// tops, brings the commanders back and mends the game's lists at those
// records (listback).
void fightapart(int32_t lnr, keptaside &k);
void comeback(const keptaside &k, std::vector<int32_t> &written);

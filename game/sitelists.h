// The provinces that hold each magic site, kept listed at all times, so that
// no rule that asks where a site stands scans every province.
//
// Every change of a province's site slot goes through setlandsite; code that
// overwrites whole province records (file readers, resets) calls relistsites
// afterwards (relistunits does).
#pragma once
#include <cstdint>

// The one writer of a site slot (featnr 0 empties it); the found mark stays.
void setlandsite(int32_t lnr, int32_t slot, int32_t featnr);
// After province records were overwritten whole: lists every site anew.
void relistsites();
// Walks, in province order, the provinces 1..MAXLNR that hold the site in
// any slot, each once; -1 at the end (and for a number outside the table).
int32_t firstsiteland(int32_t featnr);
int32_t nextsiteland(int32_t featnr, int32_t lnr);
// Compares the lists with a full scan of the provinces; a difference stops
// the game with a message naming the province.
void checksitelists();

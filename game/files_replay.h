// Battle replay records "<nation>_<index>.vcr" in the run's temporary
// directory: everything the battle engine needs to fight a battle again from
// its seed, the checksums of its rounds and its unit counts. The host appends
// each nation's records to its turn file, where the player's program finds
// them again.
#pragma once
#include <cstdint>
#include <cstdio>

enum {
  BATTLECHECKSUMS = 100,
  MAXVCRS = 999,            // record files of one nation, indexes 0..998
  TURNFILEVCRS = 100,       // records a turn file carries at most
  VCRVERSION = 1,
  VCRENDMARK = 225546,      // closes the records of the game state
  CHECKSUMMARK = 88288,     // opens the round checksums
  CHECKSUMCHECK = 123678,   // closes them
  BATTLECOUNTCHECK = 555,   // closes the unit counts
};

// The battle engine's round checksums: slot 0 after the set-up, slot t after
// battle turn t, 0 not recorded. Kept here, where the records read and write them.
extern int32_t checksums[BATTLECHECKSUMS];

// "%s/%d_%d.vcr" under temppath.
void vcrpath(char *dest, int32_t size, int32_t nation, int32_t index);

// Opens the nation's next record and writes it up to the end marker, from the
// tables as they stand before the battle; none when indexes 0..998 are all
// taken. The caller adds putchecksums and the unit counts after the battle
// and closes the file with closegamefile, which puts it in its place.
FILE *crvcr(int32_t nation, int32_t lnr, int32_t defender, int32_t attacker, int32_t castlemode, int32_t seed,
            int32_t laststand_att, int32_t laststand_def, int32_t provarg);
void putchecksums(FILE *f);
// All 100 checksums from the record; the count read, -1 when the record has
// none (an older writer: all 0, the stream where it was), -2 when the block is
// damaged.
int32_t readchecksums(FILE *f);

// Moves the stream just behind the start mark of the n-th record from where
// it stands (0: the next one). The records are found by walking the file
// record by record: from a turn file's body (just after its header), from
// the end of the body, or from inside a record already found. 1 when found,
// else 0 with the stream at the end.
int32_t findvcr(FILE *f, int32_t n);
// The header of a record whose start mark findvcr has just passed; the first
// two outputs may be none. 0 with the reason in gamefileerror.
int32_t rvcri(int32_t *lnr, int32_t *provarg, int32_t *defender, int32_t *attacker, int32_t *seed, FILE *f);
// Reads a record into tables the caller has reset: its header and provinces,
// and with all set the kingdoms, spells, units, commanders and enchantments.
// 1, or 0 with the reason in gamefileerror.
int32_t readvcr(int32_t *lnr, int32_t *defender, int32_t *attacker, int32_t *castlemode, int32_t *seed,
                int32_t *laststand_att, int32_t *laststand_def, int32_t *provarg, int32_t all, FILE *f);

// Appends the nation's record files 0, 1, 2 .. (up to the first missing one,
// at most 100) to its turn file.
void appendvcrs(int32_t nation, FILE *f);
// Deletes the record files of every nation.
void delvcrs();

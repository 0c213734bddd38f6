// Saved pretender gods: one god's unit, commander and sway record behind the
// common header, guarded by the checksum trailer. Under the game name
// "newlords" they are "newlords/<stem>_<index>.2h", index 0..199; in a
// game's directory the nation's god is "<stem>.2h".
#pragma once
#include <cstdint>

#include "game/records_orvanes.h"

enum {
  NEWLORDMARK1 = 445,  // before the god's records
  NEWLORDMARK2 = 123,  // after them
};

// Saves the god of commander cnr with the sway record 0 that the pretender
// design builds, under the next free index; the third argument is not used.
// Stops the program when all 200 indexes are taken ("too many saved gods").
int32_t snl(const char *gname, int32_t nation, int32_t unused, int32_t cnr, const char *password,
            int32_t godtype);
// Loads the god of file index (game "newlords") or of the game's directory
// into the commander and unit slots, linked, and raises highestcom and
// highestunit to them. The sway record goes to sway, or without it to the
// nation's record, as a new game wants. 1, or -1 with the reason in
// gamefileerror when the file is missing, old, damaged or foreign; the slots
// and the sway record are then as they were.
int32_t lnl(const char *gname, int32_t nation, int32_t cnr, int32_t unr, char *password, int32_t index,
            int32_t *godtype, orvanesrec *sway = nullptr);
// How many saved gods of the nation have the type (-1 any). Only reads the
// files: nothing of the game changes.
int32_t loadnewlords(int32_t nation, int32_t godtype);

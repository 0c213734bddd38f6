// The turn's state kept aside while a battle replay fills the tables with
// the replayed battle: every table the game reset clears, messages and
// letters with the rest, in "%s/tmp_fl" of the run's temporary directory.
#pragma once

// Writes the snapshot; false (logged) when the file cannot be written.
bool savereplaystate(const char *gamename);
// Resets the game and reads the snapshot back, then lists the units and
// sites again and rebuilds the played nation's cached information levels
// and army sizes; false (logged, the tables reset) when the file is missing
// or damaged.
bool restorereplaystate(const char *gamename);

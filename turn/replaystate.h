// The game state kept aside while a battle replay fills the tables: the
// whole turn state written to "%s/tmp_fl" in the temporary directory and
// read back afterwards.
#pragma once

bool savereplaystate(const char *gamename);
bool restorereplaystate(const char *gamename);

// A nation's turn file "<stem>.trn", written by the host for the coming
// month, and its orders file "<stem>.2h", written by the player's program and
// read back by the host. Both start with the common header and end with the
// checksum trailer.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

// The turn-file body: what the nation may see of the world, its own records,
// the messages addressed to it, then its battle replays from the temporary
// directory appended. The caller opens the file with createfileheader and
// closes it with closegamefilecrc. Nothing is written for a nation that is
// not in play (controller other than 1, 2, 3 or 65534).
void putturndata(int32_t nation, FILE *f);
// Reads a turn-file body into tables the caller has reset (cleargame); the
// stream is left behind the body, where the replays follow. False with the
// reason in gamefileerror; the tables then hold part of the file.
bool getturndata(int32_t nation, FILE *f);

// The orders-file body: the nation's provinces, kingdom, spells, living
// units, commanders and letters. Nothing for a nation not in play. units,
// when given, lists in rising numbers every unit the nation may own.
void put2hdata(int32_t nation, FILE *f, const std::vector<int32_t> *units = nullptr);
// Reads an orders-file body, in host mode (duringhost set) taking only what
// the nation may change. The whole body is checked before anything is taken,
// so a refused file changes nothing.
bool get2hdata(int32_t nation, FILE *f, int32_t duringhost);
// Writes the whole orders file of the nation, with its password, the turn it
// answers and the turn key of its turn file. Stops the program when the file
// cannot be written.
void save2h(int32_t nation, const char *gname, int32_t turn, int32_t gamenbr, int32_t stardate, int32_t turnkey);

// Only the settings block of a file whose header has just been read, to learn
// a game's settings without loading it.
bool gettrninfo(FILE *f);
bool readgameinfo(FILE *f);

// A game to read maps into: the fixture game with its three nations and
// gods, and an empty map of a given province count.
#pragma once
#include <cstdint>
#include <string>

// The fixture game, then provinces 1..n with no neighbours, terrain,
// names, forts or victory points, centres on a grid of 10 pixels; the map settings reset.
void mapgame(int32_t n);
// Prepares a copy of the text as a loaded file and runs one pass as
// readmapfile would (0 main, 2 main without gods, 3 terrain, 4 allowed
// players, 1 description); the pass's result.
int32_t mappass(int32_t mode, const std::string &text);
void writefile(const std::string &path, const std::string &text);
std::string readfile(const std::string &path);
std::string maplog();  // the log so far
// The directory of the shipped maps in the source tree.
std::string shippedmaps();

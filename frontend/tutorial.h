// The tutorial game: made from the shipped content at build time into
// "tutdata/" of the data directory (the master file and the turn file of the
// tutorial's nation), installed from there as the game "tutorial".
#pragma once
#include <cstdint>

enum { TUTORIALNATION = 5 };  // the player's nation; the computer plays three of its neighbours
inline constexpr uint32_t TUTORIALCLOCK = 1200000000;  // the fixed clock of every seed of the build
inline constexpr const char *TUTORIALGAME = "tutorial";

const char *tutorialstem();  // the file stem of the tutorial nation's game files

// Makes the game from the map directory's "small.map" and writes
// "<outdir>/tutdata/vuzizuzu" and "<outdir>/tutdata/<stem>.trn", each whole
// or not at all. 1 done; 0 with the reason on standard error.
int32_t maketutorial(const char *mapdir, const char *outdir);

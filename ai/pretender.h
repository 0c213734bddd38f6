// The design points of a kingdom's pretender, the test of an illegal
// pretender, and the random pretender of computer players.
#pragma once
#include <cstdint>

// "god design points": what the kingdom's pretender costs; god type -1 takes
// the kingdom's own (disciple, team pretender or ordinary).
int32_t gdp(int32_t knr, int32_t godtype);
// "find god cheat": 1 when the pretender breaks the design rules; no test
// once the game runs (turn 0 or more); turn -2 means an ordinary god type.
int32_t fg(int32_t knr, int32_t turn, int32_t godtype);
// A random pretender within the design points plus extra; its commander.
int32_t randgod(int32_t knr, int32_t extra, int32_t godtype);

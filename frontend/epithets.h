// The titles of the gods, made of epithets whose conditions the god meets.
#pragma once
#include <cstdint>

enum { EPGROUPS = 20, EPUSEDCOUNTS = 1000 };
// Tries after which a god that fits no epithet is "Ruler of nothing".
enum { EPITHETTRIES = 10001 };

extern int16_t epithetused[EPUSEDCOUNTS];  // gods of this game that took each epithet
extern int16_t epithetgroups[EPGROUPS];    // groups the god being titled already has

// Titles every god in play; clears the used counts first.
void choosetitles();
// Chooses the epithets of kingdom k's god c into k's title; how many it got.
int32_t getepitet(int32_t k, int32_t c);
// 1 when the god of kingdom k may take the epithet; its group tests mark.
int32_t epitetok(int32_t e, int32_t k);
int32_t epithetlevel(int32_t e);
void markepithetgroups(int32_t e, int32_t c);

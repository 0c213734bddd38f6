// Rivers between neighbouring land provinces that reach the water, and the
// clean-up of links whose provinces touch only through water or only
// through land.
#pragma once
#include <cstdint>

// Tries ((count + 1) x part) / 10 random pairs; part 0..1000.
void rivers(int32_t part, int32_t showprogress);
int32_t canriver(int32_t a, int32_t b);  // neither has river borders to spare, and the border reaches water
void riverline(int32_t a, int32_t b);    // carves the channel along their border
void riverdisc(int32_t x, int32_t y, int32_t r);  // one round hollow, 10 below the sea level at the centre
// Sampled lengths of the a-b border on land (every second column, 2 each)
// and on water (every column, 1 each); the scan ends nine empty rows after
// the border was met.
int32_t landborderlen(int32_t a, int32_t b);
int32_t seaborderlen(int32_t a, int32_t b);
// Land neighbours without a land border: a river border when the water
// border is at least capdist long, else no link.
void riverborders(int32_t showprogress);
void chopseaborders(int32_t showprogress);  // sea neighbours without a water border lose their link

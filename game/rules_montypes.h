// Questions about monster types: pretender forms, inborn magic, the base
// form of a shape-changer, random types by flags.
#pragma once
#include <cstdint>

int32_t isgodform(int32_t mnr);   // 1 for a form a pretender god may take
int32_t mthasmagic(int32_t mnr);  // inborn magic of any kind, holy included
int32_t mtismage(int32_t mnr);    // inborn magic of a path other than holy
// The form a shape-changing or growing type starts from.
int32_t basemontype(int32_t mnr);
// A random type 0..highestmon whose flags hold every bit of both masks and,
// when attr is not 0, whose value of that ability lies within lo..hi; -1 none.
int32_t randmonflags(uint32_t lowmask, uint32_t highmask, int32_t attr, int32_t lo, int32_t hi);
int32_t nbrmontypes();  // rows before the END row

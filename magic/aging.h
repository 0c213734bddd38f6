// Aging of units and queries on magic paths.
#pragma once
#include <cstdint>

extern int32_t inbuildarmies;  // 1 while turn processing creates the recruits: every aging is quiet

// Ages the unit by years; below 0 makes it younger, nothing more. Past the life
// span each year may bring an affliction and wasting damage; quiet: none of the
// afflictions, and no damage below 3 hit points.
void ageunit(int32_t unr, int32_t years, int32_t quiet);
// A unit older than its life span: back to the life span, then aged the rest.
void catchupage(int32_t unr, int32_t quiet);
const char *pathname(uint32_t path);  // "Fire" .. "Blood", "Unknown path"
const char *pathword(uint32_t path);  // a path or path group key's word, "nomag" unknown
// 1 when both commanders are 0 or more and have the same level in every path 0..8.
int32_t samemagic(int32_t a, int32_t b);
// 1 when a living commander of kingdom k has a site-searching ritual order on province p in that path.
int32_t ritualpending(int32_t k, int32_t p, int32_t path);

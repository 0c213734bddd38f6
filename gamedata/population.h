// Population types: what a province recruits and who defends it.
#pragma once
#include <cstdint>

enum { POPTYPES = 100, POPLIST = 42, POPDEFS = 8 };

// Recruitment list of a population type: unit types, -2, commander types, -1.
struct poptyperow {
  int32_t mon[POPLIST];
};
extern poptyperow poptypedata[POPTYPES];

// Defence of a population type as feat code pairs; a code below 1 ends.
struct popdefrow {
  int32_t featid[POPDEFS];
  int32_t featval[POPDEFS];
  int32_t spare;
};
extern popdefrow popdefdata[POPTYPES];

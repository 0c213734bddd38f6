// How well the troops on patrol in a province find what hides there.
#pragma once
#include <cstdint>

enum { AB_PATROLBONUS = 170 };  // patrol skill, twenty points of strength each

// Set by destealthstr when a patrolling commander took part.
extern int32_t patrolcomseen;

// The patrol strength of the province owner's patrols, with the province
// defence above 14 when withdef is set, divided by ten.
// leaders, when given, answers the squads' leaders for a phase that changes
// no squad slot.
struct squadleaderindex;
int32_t destealthstr(int32_t lnr, int32_t withdef, const squadleaderindex *leaders = nullptr);

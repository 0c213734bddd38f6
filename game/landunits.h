// The living units and commanders of each province, listed once for a pass
// over the provinces, so that a getter asked about one province need not
// scan every unit of the game each time.
#pragma once
#include <cstdint>

// Switching on builds the lists from the tables; they are used only while
// on. A pass that switches them on may kill units but must move, create or
// revive none and give no commander a new body until it switches them off:
// switching off checks that and stops the game if a unit came into a
// province behind the lists' back.
void landlistswitch(int32_t on);
extern int32_t landlistson;

// Walks, in unit order, candidates for the living units whose lnr is the
// given one: exactly those for a province 0..MAXLNR, every living unit for
// any other number. Callers still test the place (and whatever else they
// count by) themselves, so a walk never decides a result. -1 at the end.
int32_t firstlandunit(int32_t lnr);
int32_t nextlandunit(int32_t lnr, int32_t unr);
// The same over commanders, in commander order, by the province of their body.
int32_t firstlandcom(int32_t lnr);
int32_t nextlandcom(int32_t lnr, int32_t cnr);

// The one writer of a unit's province: every move of a unit from one province
// to another (or off the map) goes through here.
void setunitlnr(int32_t unr, int32_t lnr);

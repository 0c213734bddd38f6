// An empty game for the independents: provinces 1..n of plain terrain with
// population 1000, type 99 and no sites or neighbours, the magic items
// registered and no army made yet.
#pragma once
#include <cstdint>
#include <vector>

void indepgame(int32_t n, int32_t era);
// The commanders standing in the province, in commander order.
std::vector<int32_t> comsin(int32_t lnr);
std::vector<int32_t> comtypes(int32_t lnr);  // their monster types
// Monster types of the living units in the squad, in unit order.
std::vector<int32_t> squadtypes(int32_t snr);
int32_t squadsof(int32_t cnr);     // squad slots in use
int32_t troopsin(int32_t lnr);     // living units that are no commander's body
int32_t hasitem(int32_t cnr, const char *name);  // 1 when he carries it

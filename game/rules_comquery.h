// Commander queries: gems and items carried, searches by map order, owner
// and destination.
#pragma once
#include <cstdint>

int32_t pathboostsum(int32_t cnr);  // gems carried, the eight counters added
int32_t countitem(int32_t cnr, int32_t item);  // copies of the item carried
int32_t hasitem(int32_t cnr, int32_t item);
int32_t hasspecialitem(int32_t cnr);  // 1 when a carried item lets its bearer cast a spell
int32_t cominland(int32_t cnr, int32_t lnr);  // 1 when his living unit stands there
// First living commander with the map order (owner and province -1 = any), -1 none.
int32_t findcom(int32_t owner, int32_t lnr, int32_t order);
int32_t comsinland(int32_t owner, int32_t lnr, int32_t order);  // how many there are
// Commanders forging an item of the construction level (-1 any).
int32_t cfgrs(int32_t owner, int32_t lnr, int32_t level);
int32_t comowner(int32_t cnr);  // the owner kingdom, -1 none
// Target province of a moving commander, else his province; -1 none.
int32_t comdest(int32_t cnr);

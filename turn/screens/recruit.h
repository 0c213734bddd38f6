// Recruiting, mercenaries and the treasuries.
#pragma once
#include <cstdint>

// The recruitment screen of the province.
void buildarmy(int32_t lnr, int32_t player);
// Bids for mercenaries.
void hiremercs(int32_t pl, int32_t lnr);
// The magic resource treasury seen from the province.
void viewrt(int32_t pl, int32_t lnr);
// The magic item treasury, cnr (-1 none) receiving items.
void viewmit(int32_t pl, int32_t lnr, int32_t cnr);

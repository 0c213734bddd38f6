// Which armors a unit wears: natural ones of its type and those of the items
// in its slots; its shields.
#pragma once
#include <cstdint>

int32_t getarmor(int32_t unr, int32_t n);  // n-th armor number, 0 none
// The first max armors into out, in getarmor's order; their count. A walk of
// a unit's armors lists them once, not once for each one it reads.
int32_t getarmors(int32_t unr, int32_t *out, int32_t max);
int32_t hasshld(int32_t unr);     // 1 when one of its armors is a shield
int32_t getshlddef(int32_t unr);  // defence of its shields added
int32_t getshldprt(int32_t unr);  // shield protection of its shields added

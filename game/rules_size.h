// Body size of a unit and where a blow lands.
#pragma once
#include <cstdint>

enum { HL_HEAD = 1, HL_BODY = 2, HL_ARM = 3, HL_LEG = 4 };

int32_t getsize(int32_t unr);      // 0..6 with growth and shrinking
int32_t getsizediff(int32_t unr);  // size change -1..+2, 0 when it would leave 1..6
int32_t randhitloc();              // a hit location by the plain odds
// Where the attacker's blow with a weapon of that length lands on the target.
int32_t hitloc(int32_t attacker, int32_t target, int32_t length);

// Table-driven arctangent and small integer and float helpers.
#pragma once
#include <cstdint>

enum { ATANTABSIZE = 200 };
extern float atantab[ATANTABSIZE];  // atantab[i] = arctangent(i * 0.1), filled by inittimeatan

float fastatan(float x);  // interpolated in atantab; atantab[199] from 19.9 on
// Angle of the step from (x0, y0) to (x1, y1).
float fastatan2(float x0, float y0, float x1, float y1);
float fnop(float x);  // its argument

int32_t myabs(int32_t a);
int32_t mymin(int32_t a, int32_t b);
int32_t mymax(int32_t a, int32_t b);
int32_t mymax3(int32_t a, int32_t b, int32_t c);  // the first one on ties
float myfmax(float a, float b);
int32_t myclamp(int32_t value, int32_t lo, int32_t hi);
int32_t mymod(int32_t a, int32_t b);  // remainder with the sign of a

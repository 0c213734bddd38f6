// A table of integer stacks of one common capacity, numbered 0..n-1.
#pragma once
#include <cstdint>

enum { MAXSTACKS = 128 };

// Frees the stacks of the previous call, then makes n empty stacks of c entries.
void initstacks(int32_t n, int32_t c);
int32_t stackpush(int32_t s, int32_t value);  // the slot used; -1 for a bad s or a full stack
int32_t stackpop(int32_t s);                  // the top value; -1 for a bad s or an empty stack
int32_t stacksize(int32_t s);                 // -1 for a bad s
int32_t nonemptystacks();
// Pushes a's values, bottom first, onto b while b has room; a is unchanged.
// 1 when all fitted, 0 when b filled up first or a stack number is bad.
int32_t stackappend(int32_t a, int32_t b);
void stackclear(int32_t s);

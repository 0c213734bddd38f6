// The printf-style text of a GUI adder, formatted into a local buffer of the
// given size (cut to it).
#pragma once
#include <cstdarg>
#include <cstdio>

#define FORMAT(buf, size, fmt)     \
  char buf[size];                  \
  do {                             \
    va_list ap;                    \
    va_start(ap, fmt);             \
    vsnprintf(buf, size, fmt, ap); \
    va_end(ap);                    \
  } while (0)

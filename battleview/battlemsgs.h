// The battle message log.
#pragma once
#include <cstdint>

void battlemsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));  // a line of type 1
void battlemsgt(int32_t type, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

// The battle message log.
#pragma once
#include <cstdint>

void clearbattlemsgs();
void battlemsg(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void battlemsgt(int32_t kind, const char *fmt, ...) __attribute__((format(printf, 2, 3)));

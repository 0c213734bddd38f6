// The battle's sound effects, queued with a delay and played when due.
#pragma once
#include <cstdint>

int32_t dosoundqueue();  // plays the queued sounds whose time has come; 1 when any was due

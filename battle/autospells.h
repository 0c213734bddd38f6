// Effects of commanders' abilities and items that act without an order.
#pragma once
#include <cstdint>

// repeat 0: the battle set-up; 1: the start of the side's battle turn.
void autospells(int32_t side, int16_t repeat);

// The spread of a god's orvane over the provinces.
#pragma once
#include <cstdint>

// Chance of plopp that stands for ten times the god's strength.
inline constexpr int32_t PLOPP_GODCHANCE = -9999;

// One point of kingdom kdm's orvane starting at province lnr, with the
// chance in percent that it sets out at all: it wanders until it settles
// under the team's orvane or wears down one foreign point.
void plopp(int32_t kdm, int32_t lnr, int32_t chance);

// The team leader of kdm: its team leader field, or kdm itself when that is
// negative. Stops the host when both are negative.
int32_t orvteamleader(int32_t kdm);

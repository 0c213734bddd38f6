// What the orvane and the magic sites do to provinces each month: scales,
// defence, hybrids and the feats of nations and sites.
#pragma once
#include <cstdint>

int32_t randhybrid();  // one of the hybrid types a coastal fortress breeds
// Applies one feat code with its value to province lnr on behalf of player
// p; codes without an effect do nothing.
void dofeat(int32_t p, int32_t lnr, int32_t code, int32_t v);

// The province's own defence troops: which types a defence level raises, and
// raising them on the battlefield.
#pragma once
#include <cstdint>

// What a province's defence raises; types are monster types (-1 none),
// multipliers soldiers per ten defence points. unit and mult use 1..9: 1..5
// the first group, 6..9 the second group (from defence 20).
struct pdtable {
  int32_t com1;       // leader of the first group
  int32_t unit[10];   // soldier types, index 1..9
  int32_t mult[10];   // their multipliers, index 1..9
  int32_t com2;       // leader of the second group
  int32_t xcomA, xunitA, xmultA;  // extra group of one global enchantment
  int32_t xcomB, xunitB, xmultB;  // and of another
  int32_t poptypeflag;  // the nation favours the province's population type
};

// The table for province lnr and its owner; lnr < 0 gives the start values.
void pdunits(int32_t lnr, pdtable *t);
// In a sea province a type that can live neither under water nor on both
// sides of the shore becomes -1.
void seaonlytype(int32_t lnr, int32_t *type);
// Raises the defence of province lnr on the battlefield; source >= 0 takes
// the table of province source instead.
void autodef(int32_t lnr, int32_t source);

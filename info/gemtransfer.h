// The rules of the gem transfer box: which two commanders and treasury take
// part, and what one click moves.
#pragma once
#include <cstdint>

enum { CARRYLIMIT = 30 };  // a commander receives gems only while he carries fewer

struct gemplace {
  int32_t cnr1, cnr2;  // cnr2 -1: alone in the province
  int32_t player, lnr;
  int32_t lab;         // the province has the player's laboratory
};

// The box's places for cnr1 and cnr2; a negative cnr2 becomes the lowest
// other commander of the player in the province, or stays -1.
gemplace gemplaces(int32_t cnr1, int32_t cnr2);
// The lab flag again, after the province may have changed.
int32_t gemlab(int32_t lnr, int32_t player);
// Whether the commander's gems may be given away (hired leaders keep theirs)
// and whether he may receive one more.
bool gemgiver(int32_t cnr);
bool gemtaker(int32_t cnr);
// Acts on one result of the box: 100 + k, 200 + k, 300 + k and their
// negations for gem kind k. 1 when a gem moved, 0 when nothing did.
int32_t gemclick(const gemplace &g, int32_t action);

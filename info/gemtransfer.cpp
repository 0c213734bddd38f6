#include "info/gemtransfer.h"

#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_numbers.h"
#include "game/records_unit.h"

namespace gemtransfer_file {
namespace {

int32_t carried(int32_t c) {
  int32_t n = 0;
  for (int32_t k = 0; k < NGEMS; k++) n += com[c].gems[k];
  return n;
}

bool holds(int32_t c, int32_t k) { return c >= 0 && com[c].gems[k] > 0; }

void move(int8_t &from, int8_t &to) { from--, to++; }

// The treasury takes from or gives to a commander.
void fromtreasury(int16_t &t, int8_t &to) { t--, to++; }
void totreasury(int8_t &from, int16_t &t) { from--, t++; }

// One gem of kind k to the taker: from the treasury where the laboratory is,
// else from the other commander.
int32_t gemto(int32_t lab, int16_t *treasury, int32_t k, int32_t taker, int32_t other) {
  if (taker < 0) return 0;
  if (lab && treasury[k] > 0 && gemtaker(taker)) return fromtreasury(treasury[k], com[taker].gems[k]), 1;
  if (holds(other, k) && gemtaker(taker) && gemgiver(other)) return move(com[other].gems[k], com[taker].gems[k]), 1;
  return 0;
}

// One gem of kind k from the giver: to the treasury where the laboratory is,
// else to the other commander.
int32_t gemfrom(int32_t lab, int16_t *treasury, int32_t k, int32_t giver, int32_t other) {
  if (!holds(giver, k)) return 0;
  if (lab) {
    if (gemgiver(giver)) return totreasury(com[giver].gems[k], treasury[k]), 1;
    return 0;
  }
  if (gemtaker(other) && gemgiver(giver)) return move(com[giver].gems[k], com[other].gems[k]), 1;
  return 0;
}

}  // namespace
}  // namespace gemtransfer_file


int32_t gemlab(int32_t lnr, int32_t player) {
  using namespace gemtransfer_file;
  return lnr >= 0 && lnr < MAXLANDS && land[lnr].lab > 0 && land[lnr].fortowner == player;
}

gemplace gemplaces(int32_t cnr1, int32_t cnr2) {
  using namespace gemtransfer_file;
  quitif(cnr1 < 0 || cnr1 >= MAXCOMS || com[cnr1].unr < 0 || com[cnr1].unr >= MAXUNITS, "tgems: bad cnr1");
  const unitrec &u = unit[com[cnr1].unr];
  quitif(u.owner < 0, "tgems: bad player");
  quitif(u.lnr < 0, "tgems: bad lnr");
  gemplace g{cnr1, cnr2 < MAXCOMS ? cnr2 : -1, u.owner, u.lnr, gemlab(u.lnr, u.owner)};
  if (g.cnr2 >= 0 && (com[g.cnr2].unr < 0 || com[g.cnr2].unr >= MAXUNITS)) g.cnr2 = -1;  // a commander without a body
  if (g.cnr2 < 0) {
    for (int32_t c = firstlandcom(g.lnr); c >= 0; c = nextlandcom(g.lnr, c)) {
      if (c == cnr1 || unit[com[c].unr].owner != g.player) continue;
      g.cnr2 = c;
      break;
    }
  }
  return g;
}

bool gemgiver(int32_t c) { return c >= 0 && unit[com[c].unr].home != -2; }
bool gemtaker(int32_t c) { return c >= 0 && gemtransfer_file::carried(c) < CARRYLIMIT; }

int32_t gemclick(const gemplace &g, int32_t a) {
  using namespace gemtransfer_file;
  const int32_t c1 = g.cnr1, c2 = g.cnr2;
  int16_t *treasury = kingdom[g.player].gems;
  const int32_t range = a >= 0 ? a / 100 : -(-a / 100);
  const int32_t k = a >= 0 ? a % 100 : -a % 100;
  const char *const fatal[] = {"tg-200", "tg-100", "", "tg100", "tg200", "tg300"};
  if (range < -2 || range > 3 || range == 0) return 0;
  // The box makes kinds 0..7 only; anything else would reach past the treasury.
  quitif(k >= NGEMS, fatal[range + 2]);
  switch (range) {
    case 1: return gemto(g.lab, treasury, k, c1, c2);
    case -1: return gemfrom(g.lab, treasury, k, c1, c2);
    case 2: return gemto(g.lab, treasury, k, c2, c1);
    case -2: return gemfrom(g.lab, treasury, k, c2, c1);
    case 3:
      if (!g.lab) return 0;
      if (holds(c1, k)) {
        if (gemgiver(c1)) return totreasury(com[c1].gems[k], treasury[k]), 1;
        return 0;
      }
      if (holds(c2, k) && gemgiver(c2)) return totreasury(com[c2].gems[k], treasury[k]), 1;
      return 0;
    default: return 0;
  }
}

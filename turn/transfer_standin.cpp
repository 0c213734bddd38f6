// Stand-in until the squad transfer rules land: the unit joins the squad
// when it shares the commander's province, with no leadership limits.
#include "turn/transfer.h"
#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/squads.h"

int32_t transferunit(int32_t unr, int32_t cnr, int32_t snr, int32_t keepout) {
  quitif(unr < 0 || unr >= MAXUNITS, "tu1");
  int32_t old = unit[unr].snr;
  unit[unr].snr = -1;
  if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0) return 1;
  int32_t cu = com[cnr].unr;
  if (unit[cu].lnr != unit[unr].lnr) {
    if (!keepout) unit[unr].snr = old;
    return 0;
  }
  comrec &c = com[cnr];
  int32_t k = -1;
  for (int32_t i = 0; i < COMSQUADS; i++)
    if (c.snr[i] != -1 && c.snr[i] == snr) k = i;
  if (snr == -1) {
    for (int32_t i = 0; i < COMSQUADS && k < 0; i++)
      if (c.snr[i] == -1) {
        int32_t s = getfreesquad(unit[cu].owner);
        if (s != -1) {
          c.snr[i] = s;
          k = i;
        }
      }
    if (k < 0 && c.snr[0] != -1) k = 0;
  }
  if (k < 0) {
    if (!keepout) unit[unr].snr = old;
    return -1;
  }
  unit[unr].snr = c.snr[k];
  return 1;
}

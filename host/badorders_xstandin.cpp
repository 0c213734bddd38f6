// Stand-in until the real one lands: clears exactly what the header names.
#include "host/badorders.h"

#include "game/records_com.h"

void clearbadorders(int32_t cnr) {
  if (cnr < 0 || cnr >= MAXCOMS) return;
  comrec &c = com[cnr];
  if (c.cord == 4 || c.cord == 6) c.cord = 0;
  for (uint8_t &o : c.sord)
    if (o == 10) o = 0;
  if (c.ctarg == 1 || c.ctarg == 7) c.ctarg = 0;
}

/*
 * Builds the row by turning line breaks off, adding an icon and a count per gem type, and turning
 * them on again; a kingdom out of range adds nothing.
 */
#include "magic/screens/gemrow.h"

#include "game/records_kingdom.h"
#include "game/records_numbers.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"

namespace gemrow_file {
enum { GEMSHEET = 27, FIRSTGEMICON = 85, GEMICONMODE = 4 };
}  // namespace gemrow_file
using namespace gemrow_file;

void drawgems(int32_t k) {
  if (k < 0 || k >= MAXKINGDOMS) return;
  setnewline(0);
  for (int32_t p = 0; p < NGEMS; p++) {
    boxspritescale(0, GEMSHEET, FIRSTGEMICON + p, GEMICONMODE, 0.6f);
    boxtext(0, "%d", kingdom[k].gems[p]);
    boxhgap(8);
  }
  setnewline(1);
}

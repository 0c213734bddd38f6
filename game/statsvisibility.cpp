/*
 * Stores and reads, per viewer and viewed kingdom, the last turn known of each statistics class.
 * Several kinds share one class row, so a level written for kind 3 also answers kind 4. The two
 * yes-or-no queries loop over the nations and test these levels.
 */
#include "game/statsvisibility.h"

#include "game/records_kingdom.h"
#include "game/records_unit.h"

namespace {

// Row of natinfo for a statistics kind, -1 for none.
int32_t classof(int32_t kind) {
  if (kind < 0) return INFO_MUNDANE;
  switch (kind) {
    case 0: case 1: case 2: case 6: case 7: return INFO_MUNDANE;
    case 3: case 4: return INFO_MAGIC;
    case 5: return INFO_ORVANE;
    default: return -1;
  }
}

bool validkdm(int32_t k) { return k >= 0 && k < MAXKINGDOMS; }

}  // namespace

int32_t getinfolevel(int32_t viewer, int32_t viewed, int32_t kind) {
  int32_t row = classof(kind);
  if (viewer < FIRSTNATION || !validkdm(viewer) || !validkdm(viewed) || row < 0) return -1;
  // Entries are written as unsigned 16-bit values, so a stored turn of -1 is 65535 and turns back
  // into -1 here.
  return static_cast<int16_t>(kingdom[viewer].natinfo[row][viewed]);
}

void setinfolevel(int32_t viewer, int32_t viewed, int32_t turn, int32_t kind) {
  if (!validkdm(viewer)) return;
  if (kind != -1 && kind != 0 && kind != 3 && kind != 5) return;
  uint16_t v = static_cast<uint16_t>(turn);
  for (int32_t b = 0; b < MAXKINGDOMS; b++) {
    if (viewed != -1 && b != viewed) continue;
    if (kind == -1 || kind == 0) kingdom[viewer].natinfo[INFO_MUNDANE][b] = v;
    if (kind == -1 || kind == 3) kingdom[viewer].natinfo[INFO_MAGIC][b] = v;
    if (kind == -1 || kind == 5) kingdom[viewer].natinfo[INFO_ORVANE][b] = v;
  }
}

int32_t anyinfo(int32_t viewer, int32_t kind) {
  if (viewer < FIRSTNATION) return 0;
  // The viewer's own entry counts here, unlike in knowsany, and level 0 is enough.
  for (int32_t b = FIRSTNATION; b < MAXKINGDOMS; b++)
    if (getinfolevel(viewer, b, kind) >= 0) return 1;
  return 0;
}

int32_t knowsany(int32_t viewer) {
  // On turn 1 the test below would compare with 0, and an entry of 0 would pass as knowledge.
  if (gameturn < 2 || !validkdm(viewer)) return 0;
  for (int32_t b = FIRSTNATION; b < MAXKINGDOMS; b++) {
    if (b == viewer) continue;
    if (static_cast<int16_t>(kingdom[viewer].natinfo[INFO_MUNDANE][b]) >= gameturn - 1) return 1;
  }
  return 0;
}

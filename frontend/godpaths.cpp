/*
 * Needs the kingdom's god field to be set first, since that index finds the commander whose paths
 * are copied.
 */
#include "frontend/godpaths.h"

#include "game/records_com.h"
#include "game/records_kingdom.h"

void storegodpaths(int32_t knr) {
  if (knr < FIRSTNATION || knr >= MAXKINGDOMS) return;
  const int32_t c = kingdom[knr].god;
  if (c < 0 || c >= MAXCOMS) return;
  for (int32_t p = 0; p < NPATHS; p++) kingdom[knr].godpaths[p] = com[c].paths[p];
}

/*
 * Finds a name list's highest index; an empty list gives -1.
 */
#include "gamedata/names.h"

#include <cstring>

int32_t provnamehigh[PROVNAMELISTS];

int32_t namelisthigh(const char *const *list, int32_t len) {
  int32_t i = 0;
  while (i < len && list[i] && strcmp(list[i], "end") != 0) i++;
  return i - 1;
}

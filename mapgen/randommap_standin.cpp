// Stand-ins until the random map generator is written: the entry says so and
// ends the program as a failure, since no map was made.
#include "mapgen/randommap.h"

#include "foundation/fatal.h"

void CreateRandomMap(const char *name, const char *, int32_t, int32_t, int32_t, float, float, float, int32_t,
                     int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, float) {
  quitif(!name || !name[0], "CRM: bad name");
  failf("CreateRandomMap: the random map generator is not built yet, no map '%s' made", name);
}

void writemapfile(const char *, const char *, int32_t) {
  quit("writemapfile: the random map generator is not built yet");
}

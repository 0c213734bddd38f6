// Stand-ins until these screens are written: each is left at once.
#include "magic/screens/spellchoice.h"

#include "foundation/fatal.h"

// Here a choice only writes a debug line and answers -1, the value that callers read as a
// cancelled dialog. castritualmenu therefore gets no spell and returns without ordering anything,
// and the two school pages return at once.
int32_t choosespell(const char *title, int32_t cnr, int32_t ritual) {
  (void)title;
  (void)cnr;
  (void)ritual;
  dbgprintf("choosespell: not built yet\n");
  return -1;
}

int32_t chooseglobench(const char *title) {
  (void)title;
  dbgprintf("chooseglobench: not built yet\n");
  return -1;
}

int32_t choosevis(int32_t cnr, int32_t spell, int32_t fromcom) {
  (void)cnr;
  (void)spell;
  (void)fromcom;
  dbgprintf("choosevis: not built yet\n");
  return -1;
}

void schoolinfo(int32_t k, int32_t school, int32_t level) {
  (void)k;
  (void)school;
  (void)level;
  dbgprintf("schoolinfo: not built yet\n");
}

void magicschools() { dbgprintf("magicschools: not built yet\n"); }

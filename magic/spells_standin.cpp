// Stand-in until the spell rules are written: the name lookups and the
// adding to a spellbook, without the rest of the spellbook rules.
#include "magic/spells.h"

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/records_tables.h"
#include "gamedata/spells.h"

int32_t spellname2nbr(const char *name) {
  int32_t found = -1;
  if (!name) return -1;
  for (int32_t s = 0; s < SPELLROWS && spelldata[s].researchlevel != RL_END; s++)
    if (strcaseeq(spelldata[s].name, name) == 0) found = s;
  if (found < 0) dbgprintf("spellname2nbr %s failed\n", name);
  return found;
}

int32_t name2spell(const char *name) {
  int32_t s = spellname2nbr(name);
  if (s < 0) failf("name2spell: no spell called %s!!", name ? name : "");
  return s;
}

int32_t addtospellbook(int32_t spell, int32_t kingdom) {
  quitif(kingdom < 0 || kingdom >= MAXKINGDOMS, "addtospellbook: bad player");
  uint16_t *book = spellbook[kingdom];
  for (int32_t i = 0; i < SPELLBOOKLEN - 1; i++) {
    if (book[i] == spell) return i;
    if (book[i] == NONE16) {
      book[i] = (uint16_t)spell;
      book[i + 1] = NONE16;
      return i;
    }
  }
  failf("magic overflow");
}

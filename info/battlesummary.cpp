/*
 * Turns the counts of a replayed battle into summary rows and their help texts. loadbattlesummary
 * fills the shared battlecounts tables and merges like-named types in them; battlesiderows then
 * reads those tables, so it must run after the load. The help functions need only the finished
 * side.
 */
#include "info/battlesummary.h"

#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/plurals.h"
#include "gamedata/monsters.h"
#include "host/battlesupport.h"

namespace {

int32_t lasttype() { return highestmon < MAXMNR ? highestmon : int32_t{MAXMNR}; }

void mergetable(int32_t (*count)[MAXMNR + 1], int32_t a, int32_t b) {
  const int32_t last = lasttype();
  for (int32_t i = 0; i <= last; i++) {
    // Types with no counts are passed over, so the merged row lands on the lowest type that has
    // some.
    if (count[a][i] + count[b][i] <= 0) continue;
    const char *name = mondata[i].name;
    for (int32_t j = i + 1; j <= last; j++) {
      if (count[a][j] < 1 || strcmp(mondata[j].name, name) != 0) continue;
      count[a][i] += count[a][j];
      count[b][i] += count[b][j];
      // Zeroed so that addrows makes no row for the folded type: counts of 3 and 2 become 5 and 0.
      count[a][j] = count[b][j] = 0;
    }
  }
}

void addrows(int32_t (*count)[MAXMNR + 1], int32_t commander, int32_t a, int32_t b, battleside *s) {
  const int32_t last = lasttype();
  for (int32_t t = 0; t <= last; t++) {
    if (count[a][t] + count[b][t] == 0) continue;
    // Each type adds at most one row per table, which is what the row array is sized for.
    battlerow &r = s->row[s->rows++];
    r.mnr = t;
    r.commander = commander;
    r.taken = count[a][t];
    // Goes negative when a side grew: 10 at the start and 12 at the end give -2, which
    // battlelosthelp words as 2 gained.
    r.lost = count[a][t] - count[b][t];
    s->taken += r.taken;
    s->lost += r.lost;
  }
}

}  // namespace

void mergebattletypes(int32_t a, int32_t b) {
  failif(a < 0 || a >= BATTLESIDES || b < 0 || b >= BATTLESIDES, "mergebattletypes: bad slot");
  mergetable(battlecounts.coms, a, b);
  mergetable(battlecounts.units, a, b);
}

void battlesiderows(int32_t a, int32_t b, battleside *s) {
  failif(a < 0 || a >= BATTLESIDES || b < 0 || b >= BATTLESIDES, "battlesiderows: bad slot");
  s->rows = 0;
  s->taken = s->lost = 0;
  addrows(battlecounts.coms, 1, a, b, s);
  addrows(battlecounts.units, 0, a, b, s);
}

void battlerowhelp(const battleside *s, const battlerow *r, char *dest, int32_t size) {
  if (!r)
    snprintf(dest, (size_t)size, "%d units participated in the battle.", s->taken);
  else
    snprintf(dest, (size_t)size, "%d %s participated in the battle.", r->taken, montypename(r->mnr, r->taken));
}

void battlelosthelp(const battleside *s, const battlerow *r, char *dest, int32_t size) {
  const int32_t lost = r ? r->lost : s->lost;
  if (lost == 0)
    dest[0] = 0;
  else if (!r)
    snprintf(dest, (size_t)size, lost > 0 ? "%d units were killed." : "%d units were gained.", lost > 0 ? lost : -lost);
  else if (lost > 0)
    snprintf(dest, (size_t)size, "%d %s %s killed.", lost, montypename(r->mnr, lost), waswere(lost));
  else
    snprintf(dest, (size_t)size, "%d %s %s gained.", -lost, montypename(r->mnr, -lost), waswere(-lost));
}

void loadbattlesummary(int32_t pl, const char *gname, int32_t index, int32_t *attacker, int32_t *defender) {
  failif(index < 0 || index > highestmsg, "readvcrmsg: bad msgnbr %d", index);
  *attacker = *defender = -1;
  // On failure both sides are set back to -1, whatever the call stored in them.
  if (!getbattlecount(pl, gname, msg[index].subject, defender, attacker)) *attacker = *defender = -1;
  mergebattletypes(BS_ATTSTART, BS_ATTEND);
  mergebattletypes(BS_DEFSTART, BS_DEFEND);
}

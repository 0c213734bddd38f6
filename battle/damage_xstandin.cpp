// Stand-in until the real one lands: damage takes hit points and a dead
// unit leaves its square and the province; no death effects.
#include "battle/damage.h"
#include "battle/aftermath.h"
#include "battle/grid.h"
#include "foundation/fatal.h"
#include "game/landunits.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/unithooks.h"

int32_t damage(int32_t vic, int64_t amount, int32_t, int32_t, int32_t) {
  if (vic < 0 || vic >= MAXUNITS || unit[vic].hp < 1) return 0;
  if (amount < 0) amount = 0;
  int64_t hp = unit[vic].hp - amount;
  setunithp(vic, (int32_t)(hp < 0 ? 0 : hp));
  if (unit[vic].hp > 0) return 0;
  rmfromsq(vic);
  if (u2c(vic) >= 0) prophetdied(vic);
  else setunitlnr(vic, -1);
  return 1;
}
int32_t shapechange(int32_t unr) {
  quitif(unr < 0, "shapechange: bad unr");
  return 0;
}
void shrinkgrow(int32_t) {}
void swalloweffect(int32_t) {}
void communion(int32_t) {}

static int32_t hookdamage(int32_t vic, int64_t amount, int32_t spec, int32_t spechi, int32_t hitloc) {
  return damage(vic, amount, spec, spechi, hitloc);
}
// Registered at start-up so that deaths outside battles go through here too.
static int registered = (unit_hooks.damage = hookdamage, 0);

/*
 * Carries out the rituals that create global and province enchantments and the one that dispels a
 * global. The might of an enchantment, caster level plus extra, is stored in eaux1 and later
 * defends it against rivals and dispels. Both contests add a drn(20) roll to each side, and a tie
 * keeps the existing enchantment.
 */
#include "magic/enchrituals.h"

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/enchantments.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_land.h"
#include "gamedata/spells.h"
#include "magic/domes.h"
#include "magic/enchantments.h"
#include "magic/spells.h"

namespace {

// The (n+1)-th global enchantment in use, in index order; -1 none.
int32_t enchritnthglobal(int32_t n) {
  // The countdown comes last in the condition, so n drops only on globals in use: n = 2 skips two
  // of them and returns the third, whatever gaps lie between.
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++)
    if (ench[e].kind > 0 && ench[e].elnr == -1 && n-- == 0) return e;
  return -1;
}

int16_t enchritmight(const ritcast &c) { return ritclamp16((int64_t)c.level + c.extra); }

void enchritcastline(const ritcast &c) {
  t2msg(c.report, "%s has cast %s.\n\n", comnamestr(c.cnr), spelldata[c.spell].name);
}

}  // namespace

void ritglobalench(ritcast &c) {
  const spellrow &s = spelldata[c.spell];
  const int32_t kind = (int32_t)(uint32_t)s.damage;
  int32_t rival = findench(kind, -1, -1);
  // A global of the same kind is the first choice of rival. Without one, a full set of five makes
  // a random global the rival, so the new spell has to beat it to get a place.
  if (rival < 0 && nbrofench(-1, -1, -1) >= MAXGLOBALENCH) rival = enchritnthglobal(random(MAXGLOBALENCH));
  if (rival >= 0) {
    // Level 5 with extra 3 and a roll of 10 makes 18; a rival of might 10 that rolls 8 also has 18
    // and holds.
    const int32_t attack = c.level + c.extra + drn(20);
    const int32_t defence = drn(20) + ench[rival].eaux1;
    if (attack <= defence) {
      enchritcastline(c);
      t2msg(c.report, "Your global enchantment was overpowered by the existing global enchantment and failed to take effect.");
      return;
    }
    const int32_t m = newmsg(-1, ench[rival].eowner, MSG_GENERAL, 0);
    t2msg(m, "Your global enchantment was dispelled when another global enchantment was created.");
    // The rival is freed before newench runs, so the limit and the one-per-kind rule still hold
    // afterwards.
    ench[rival].kind = 0;
  }
  const int32_t e = newench(kind, -1, c.unr, GLOBALSTRENGTH);
  if (e < 0) return;
  enchrec &r = ench[e];
  r.spell = (int16_t)c.spell;
  r.eaux1 = enchritmight(c);  // eaux1 holds the might, eaux2 the extra province
  dbgprintf("  created global ench %d %s (might %d)\n", e, s.name, r.eaux1);
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (k == r.eowner) {
      enchritcastline(c);
      t2msg(c.report, "The global enchantment was cast successfully");
    } else {
      // Only kingdoms in play get a message; the others are not asked.
      if (const int32_t m = newmsg(-1, k, MSG_GENERAL, 0); m >= 0) GEM(m, k, r.eowner, kind);
    }
  }
  if (kind == 80) {
    dbgprintf("Awaken the kindly ones\n");
    r.edata[0] = r.edata[1] = r.edata[2] = 1;
  }
  if (getspellattr((uint32_t)c.spell, FX_ENCHPROVINCE) >= 1) r.eaux2 = (int16_t)c.lnr;
}

void ritlandench(ritcast &c, int32_t effect) {
  const spellrow &s = spelldata[c.spell];
  const int32_t t = com[c.cnr]._a3;
  const char *what = "landench";
  int32_t strength = 1;
  switch (effect) {
    // The extra lengthens this duration: extra 3 gives a strength of 5, which the log shows as
    // turns left.
    case 82: case 85: what = "landench"; strength = ritclamp16((int64_t)c.extra + 2); break;
    case 83: case 86: what = "qlandench"; strength = 1; break;
    default: what = "plandench"; strength = PERMANENTSTRENGTH; break;
  }
  // Province numbers start at 1 here; a bad target ends the ritual with a log line and no
  // enchantment.
  if (t < 1 || t > landcount) {
    dbgprintf("  trying to cast %s in bad lnr (%d)\n", what, t);
    return;
  }
  const int32_t e = newench((int32_t)(uint32_t)s.damage, t, c.unr, strength);
  if (e >= 0) {
    ench[e].spell = (int16_t)c.spell;
    ench[e].eaux1 = enchritmight(c);
    const int32_t m = ench[e].eaux1, left = ench[e].strength;
    if (what[0] == 'q')
      dbgprintf("  created qlandench %d %s (might %d) (turnsleft %d)\n", e, s.name, m, left);
    else if (what[0] == 'p')
      dbgprintf("  created plandench %d %s (might %d) (turnsleft %d)\n", e, s.name, m, left);
    else
      dbgprintf("  created land ench %d %s (might %d) (turnsleft %d)\n", e, s.name, m, left);
  }
}

void ritdispel(ritcast &c) {
  const int32_t e = com[c.cnr]._a3;
  // For this ritual _a3 is an index into the enchantment table, not a province. A slot that is
  // free or holds a province enchantment ends it without a message.
  if (e < 0 || e > highestench || e >= MAXENCH || ench[e].kind <= 0 || ench[e].elnr != -1) return;
  const int32_t attack = c.level + c.extra + drn(20);
  const int32_t defence = drn(20) + ench[e].eaux1;
  if (attack > defence) {
    t2msg(newmsg(-1, ench[e].eowner, MSG_GENERAL, 0), "Your global enchantment has been dispelled.");
    t2msg(c.report, "The dispel was successful.");
    ench[e].kind = 0;
    ench[e].eaux1 = 0;
  } else {
    t2msg(c.report,
          "The dispel was overpowered by the global enchantment. A more powerful dispel will be necessary to remove "
          "the global enchantment.");
  }
}

// The horror phases of a month: marked commanders hunted, horror seeds
// spreading marks and turning into horrors, and the two special hunters.
#include "battle/pickers.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/commanders.h"
#include "game/enchantments.h"
#include "game/halloffame.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_abilities.h"
#include "game/rules_montypes.h"
#include "game/rules_predicates.h"
#include "game/rules_unitstats.h"
#include "game/unitfx.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "host/horrors.h"
#include "host/phases.h"
#include "host/provbattle.h"

namespace {

constexpr uint64_t AFF_HORRORMARKED = 0x8000;  // adds to the chance of an attack
constexpr uint64_t AFF_HORRORTOUCHED = 0x2;     // what a seed leaves on its bearer

int32_t hpmarks(int32_t unr) { return getunitfx(unr, FX_HMARKS, 1); }

// The chance numerator of the special hunters out of the victim's marks.
int32_t hphunterchance(int32_t unr, bool corrupted) {
  // Under corruption the result is the marks plus one, up to 10; otherwise it is 0 without marks
  // and else 1 or 2. Five marks give 6 or 1, twelve give 10 or 2, and none gives 1 or 0.
  int32_t h = hpmarks(unr);
  if (corrupted) return h + 1 < 10 ? h + 1 : 10;
  if (h > 0) h = h / 10 + 1 < 2 ? h / 10 + 1 : 2;
  return h;
}

bool hpcorrupted() { return findench(ENCH_ASTRALCORRUPTION, -1, -1) >= 0; }

// The seed's touch on up to five units around it, then up to two new seeds.
void hpspreadseed(int32_t seed, int32_t lnr, int32_t p) {
  int32_t picked = 0;
  // The number of tries is limited because randomunit may keep returning the seed itself or
  // nobody. The same unit can be picked more than once.
  for (int32_t i = 0; i < 100 && picked < 5; i++) {
    const int32_t u = randomunit(lnr, p, -1);
    if (u < 0 || u == seed) continue;
    picked++;
    const int32_t resist = getmr(u) + ndrn(6, 2);
    // The unit wins ties. The seed adds 15 to its roll against the unit's magic resistance, but
    // only 11 when planting a new seed below.
    if (ndrn(6, 2) + 15 > resist) addunitfx(u, FX_HMARKS, 1, 1);
  }
  picked = 0;
  for (int32_t i = 0; i < 100 && picked < 2; i++) {
    const int32_t u = randomunit(lnr, p, -1);
    // A new seed needs a bearer with at least one mark, so the marks given in the first loop widen
    // the choice for this one.
    if (u < 0 || hpmarks(u) < 1 || getunitfx(u, FX_HSEED, 0) > 0 || getmaxmorale(u) >= 50 ||
        (monflags(u) & MF_INANIMATE) || (unit[u].ben2 & BEN2_PRETENDER))
      continue;
    picked++;
    const int32_t power = ndrn(6, 2) + 11;
    if (power > getmr(u) + ndrn(6, 2)) addunitfx(u, FX_HSEED, 1, 0);
  }
}

void hptransform(int32_t u, int32_t lnr, int32_t p) {
  int32_t doom = 0;
  const int32_t t = randhorror(u, -1, &doom);
  // The horror type is drawn before the unit is killed, so a failed draw costs nothing.
  if (t < 0 || t > MAXMNR) {
    dbgprintf("  no horror type exists, unit %d stays as it is\n", u);
    return;
  }
  // Kept for the message, which names the old type after the unit is gone.
  const int32_t oldtype = unit[u].mnr;
  killunit(u);
  const int32_t c = newcom(t, KDM_HORRORS);
  if (c < 0) return;
  setunitlnr(com[c].unr, lnr);
  const int32_t b = host_battle(lnr, 0, 0, lnr);
  // The message is made after the battle because it refers to the battle's number.
  const int32_t m = newmsg(-1, p, MSG_BATTLE, b);
  if (m < 0) return;
  t2msg(m, "Suddenly a %s transformed into a horror and attacked in blind rage.", mondata[oldtype].name);
  msg[m].subject2 = lnr;
}

}  // namespace

void host_horrorattacks() {
  dbgprintf2("host: horror attacks\n");
  const bool corrupted = hpcorrupted();
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || unit[u].lnr < 1 || unit[u].hp < 1) continue;
    const int32_t m = hpmarks(u);
    int32_t chance = 0;
    if (m > 0) {
      // The chance is counted in thousandths. Four marks give 20, the affliction adds 1,
      // misfortune 2 and drain -1 add 3 more: 24 in 1000, or 240 under corruption. The limit of
      // 500 holds only without corruption, and unmarked commanders are not attacked.
      chance = 5 * (m < 100 ? m : 100) + ((unit[u].aff & AFF_HORRORMARKED) ? 1 : 0);
      const int32_t l = unit[u].lnr;
      if (l <= landcount) chance += land[l].scales[SC_MISFORTUNE] - land[l].scales[SC_DRAIN];
      if (corrupted)
        chance *= 10;
      else if (chance > 500)
        chance = 500;
    }
    // A type of -1 leaves the choice of horror to randhorror, which weighs the victim's marks.
    if (random(1000) < chance) monsterassassination(c, -1, 1, "", 1, 0);
  }
}

void host_horrorseed() {
  dbgprintf2("host: horror seed\n");
  for (int32_t u = 0; u <= highestunit; u++) {
    if (unit[u].hp <= 0) continue;
    const int32_t lnr = unit[u].lnr, p = unit[u].owner;
    if (lnr < 1 || lnr > landcount) continue;
    const int32_t s = getunitfx(u, FX_HSEED, 0);
    if (s < 1) continue;
    // This mark is added before the tests below, so it can be the second one that a transformation
    // needs.
    if (random(100) < 20) addunitfx(u, FX_HMARKS, 1, 1);
    if (random(100) < 10) unit[u].aff |= AFF_HORRORTOUCHED;
    // The strength of the seed decides its course: at 2 or more it spreads to others, at exactly 1
    // it may turn its bearer into a horror.
    if (s >= 2) hpspreadseed(u, lnr, p);
    if (s == 1 && hpmarks(u) >= 2 && random(100) < 10) hptransform(u, lnr, p);
  }
}

void host_specialhorrors1() {
  dbgprintf2("host: special horrors1\n");
  // While one such hunter lives, in any form of the same base type, no other is sent.
  if (livingofbase(MON_HUNTEROFFAMOUS) > 0) return;
  const bool corrupted = hpcorrupted();
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || unit[u].hp <= 0) continue;
    // A famous commander is considered in 25 of 100 cases. If that fails, having a heroic ability
    // gives a separate chance of 10 in 100.
    bool candidate = isinhof(c) && random(100) < 25;
    if (!candidate && com[c].heroab >= 1) candidate = random(100) < 10;
    if (!candidate) continue;
    const int32_t h = hphunterchance(u, corrupted);
    // Without corruption the chance is at most 2 in 50. The first attack launched ends the phase,
    // so there is one a month at most.
    if (random(50) < h && !ismor50(u)) {
      monsterassassination(c, MON_HUNTEROFFAMOUS, 1, "", 1, 0);
      return;
    }
  }
}

void host_specialhorrors2() {
  dbgprintf2("host: special horrors2\n");
  if (livingofbase(MON_EATEROFGODS) > 0) return;
  const bool corrupted = hpcorrupted();
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    const int32_t god = kingdom[k].god;
    if (static_cast<int16_t>(kingdom[k].controller) < 1 || god < 0) continue;
    // Half of the gods are passed over before their marks are looked at. The rest face at most 2
    // in 100, or 10 under corruption.
    if (random(100) >= 50) continue;
    quitif(god >= MAXCOMS || com[god].unr < 0, "eog: bad u");
    const int32_t u = com[god].unr;
    if (unit[u].hp <= 0 || unit[u].lnr < 1) continue;
    const int32_t h = hphunterchance(u, corrupted);
    if (random(100) < h && !ismor50(u)) {
      monsterassassination(god, MON_EATEROFGODS, 1, "", 1, 0);
      return;
    }
  }
}

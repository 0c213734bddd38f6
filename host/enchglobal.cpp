// The global enchantments that strike the owner's enemies all over the map or
// reward the owner: the strands, the wrath, the lure, the nexus, the forest,
// health, purgatory, the looming hell, the burden of time and foul air.
#include <algorithm>
#include <vector>

#include "battle/tempunits.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/afflictions.h"
#include "game/commanders.h"
#include "game/enchantments.h"
#include "game/items_fx.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/names.h"
#include "game/plurals.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_ages.h"
#include "game/rules_alliance.h"
#include "game/rules_links.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_squads.h"
#include "game/rules_unitstats.h"
#include "game/squads.h"
#include "game/squadunits.h"
#include "gamedata/monsters.h"
#include "host/enchphase.h"
#include "host/hostinit.h"
#include "host/orvane.h"
#include "host/planes.h"
#include "host/provbattle.h"
#include "host/sitesearch.h"
#include "magic/aging.h"
#include "magic/hitunit.h"
#include "worldmap/nbors.h"

namespace {

// Applies the month's work of the world-wide enchantments. globalenchs looks up each kind in a
// fixed order and calls its function with the enchantment's index, from which the owner is read.
// The functions that strike troops walk the unit table, filter by place and kingdom, roll a chance
// that mostly depends on the orvane in the province, and report to the victims and the owner.
// Units may die or change sides along the way, so functions working from lists made earlier test
// each entry again.
enum {
  EG_ASTRAL = 4,
  EG_NATURE = 6,
  EG_STRANDPOWER = 161,
  EG_FEAR = 183,
  EG_DEVIL = 304,
  EG_HOLYTYPE = 0x200000,
  EG_TURMOIL = 0,
  EG_DEATH = 3,
};

// Unrest stops at 500: 498 plus 4 gives 500.
int16_t unrestplus(int32_t lnr, int32_t n) { return static_cast<int16_t>(std::min(land[lnr].unrest + n, 500)); }

// Per kingdom: units struck and killed this month.
struct tally {
  int32_t hit[MAXKINGDOMS] = {}, killed[MAXKINGDOMS] = {};
  // Call this after the blow, since it reads the hit points left. The killed are counted among the
  // hit too, so the wounded are hit minus killed.
  void count(int32_t k, int32_t u) {
    if (k < 0 || k >= MAXKINGDOMS) return;
    hit[k]++;
    if (unit[u].hp <= 0) killed[k]++;
  }
  int32_t allhit() const {
    int32_t n = 0;
    for (int32_t h : hit) n += h;
    return n;
  }
  int32_t allkilled() const {
    int32_t n = 0;
    for (int32_t h : killed) n += h;
    return n;
  }
};

// Filled once per enchantment, so the walks over all units need only a table lookup for each.
void enemies(int32_t o, bool (&out)[MAXKINGDOMS]) {
  for (int32_t k = 0; k < MAXKINGDOMS; k++) out[k] = enchenemy(o, k);
}

// Units may have an owner outside the kingdom range, so the range is tested before the index.
bool ofkind(const bool (&set)[MAXKINGDOMS], int32_t k) { return k >= 0 && k < MAXKINGDOMS && set[k]; }

// The strands' caster: a living commander of the owner, else none this month.
int32_t strandscaster(const enchrec &e) {
  if (!enchalive(e.caster)) return -1;
  const int32_t c = u2c(e.caster);
  if (c < 0 || unit[e.caster].owner != e.eowner) return -1;
  return c;
}

void strands(int32_t e) {
  dbgprintf2("  strands of arcane power\n");
  const int32_t o = ench[e].eowner, c = strandscaster(ench[e]);
  if (c < 0) {
    dbgprintf("  the strands have no living caster of their owner\n");
    return;
  }
  const int32_t cu = com[c].unr;
  // Half the astral level is rounded down, so level 5 adds 2.
  const int32_t power = getitemfx(c, EG_STRANDPOWER, 1) + getpath(c, EG_ASTRAL) / 2;
  int32_t sites = 0;
  for (int32_t lnr = 1; lnr <= landcount; lnr++) {
    // The search covers provinces where the owner holds the fort and friendly orvane of at least
    // 1.
    if (land[lnr].fortowner != o || friendlyorv(o, lnr) < 1 || land[lnr].orvane < 1) continue;
    for (int32_t k = 0; k < NPATHS; k++) {
      const int32_t level = getpath(c, k);
      if (level < 1) continue;
      const int32_t r = drn(10);
      // Level and roll together decide how deep the search goes. Level 4 with a roll of 8 makes 12
      // and gives 1, while a total of 16 gives 2 and 21 gives 3. Each path the caster knows gets
      // its own roll.
      const int32_t found = level + r >= 21 ? 3 : level + r >= 16 ? 2 : level + r >= 11 ? 1 : 0;
      if (found > 0) sites += setsiteknown(o, lnr, k, found);
    }
  }
  // The owner lists of commanders, walked once, instead of all commanders per kingdom.
  std::vector<std::vector<int32_t>> byowner(MAXKINGDOMS);
  for (int32_t m = 0; m <= highestcom && m < MAXCOMS; m++) {
    const int32_t u = com[m].unr;
    if (!enchalive(u) || unit[u].owner < 0 || unit[u].owner >= MAXKINGDOMS) continue;
    byowner[unit[u].owner].push_back(m);
  }
  int32_t mages = 0, killed = 0, feeble = 0;
  // Reads the caster's affliction afresh at each call. A mage who strikes back sets it in the
  // middle of the loops, and both then stop.
  const auto retaliated = [&] { return (unit[cu].aff & AFF_FEEBLEMINDED) != 0; };
  for (int32_t k = 0; k < MAXKINGDOMS && !retaliated(); k++) {
    if (!enchenemy(o, k)) continue;
    int32_t at = 0, kk = 0, kf = 0;
    for (int32_t m : byowner[k]) {
      if (retaliated()) break;
      const int32_t u = com[m].unr;
      // The lists were made before the attacks began, so life and owner are tested again.
      // Commanders without magic are not targets.
      if (!enchalive(u) || unit[u].owner != k || magicsum(m) == 0) continue;
      const int32_t lnr = unit[u].lnr;
      if (friendlyorv(o, lnr) <= 0) continue;
      const int32_t resist = getmr(u) + ndrn(6, 2);
      // Ties go to the target: resistance 12 with equal rolls beats the 10, and so does resistance
      // 10. Monsters with morale 50 are left alone too, but only after the dice are rolled.
      if (resist >= ndrn(6, 2) + 10 || mondata[unit[u].mnr].mor == 50) continue;
      if (getpath(m, EG_ASTRAL) == 0) {
        // Mages without astral skill are struck bodily, provided they have some other path that
        // PG_NOBLOOD covers. Those left out are not counted as attacked.
        if (getpath(m, PG_NOBLOOD) <= 0) continue;
        at++;
        hitunit(-1, u, 10, 2, 135296, 0, power, 4, 0);
        if (unit[u].hp <= 0) kk++;
      } else {
        at++;
        const int32_t theirs = getpath(m, EG_ASTRAL) + dn(6);
        // In the duel of minds the target must roll strictly higher. Astral 3 with a roll of 4
        // against 5 with a roll of 2 is 7 to 7, and the target is the one made feeble minded.
        if (theirs > getpath(c, EG_ASTRAL) + dn(6)) {
          unit[cu].aff |= AFF_FEEBLEMINDED;
        } else {
          unit[u].aff |= AFF_FEEBLEMINDED;
          kf++;
        }
      }
    }
    // Kingdoms with nobody attacked get no message and do not learn of the strands.
    if (at == 0) continue;
    mages += at;
    killed += kk;
    feeble += kf;
    const int32_t mm = enchmsg(k);
    t2msg(mm,
          "A powerful astral mage has been attacking our troops mentally from a great distance. %d units were "
          "attacked and of these %d were killed and %d were feeble minded.",
          at, kk, kf);
    // The loops stop at the first mage who strikes back, so this is added only to the message of
    // the kingdom he belongs to.
    if (retaliated())
      t2msg(mm, "\n\nOne of our highly talented astral mages managed to retaliate at the hostile presence and ruin "
                "his mind. Hopefully this threat is over now.");
  }
  const char *name = com[c].name;
  const int32_t m = enchmsg(o);
  if (sites == 0 && mages == 0)
    t2msg(m, "%s didn't find any new magic sites or any enemy mages to attack.", name);
  else if (sites == 0)
    t2msg(m,
          "%s found %d enemy mages with the help of his arcane power strands. %d enemy mages were killed and %d were "
          "feeble minded. No new magic sites were found.",
          name, mages, killed, feeble);
  else if (mages == 0)
    t2msg(m, "%s found %d new magic sites with the help of %s arcane power strands. No enemy mages were found.", name,
          sites, hishers(cu));
  else
    t2msg(m,
          "%s found %d new magic sites and %d enemy mages with the help of his arcane power strands. The mages were "
          "mentally attacked by %s, %d were killed and %d were feeble minded.",
          name, sites, mages, name, killed, feeble);
  if (retaliated())
    t2msg(m, "\n\nOne of our highly talented astral mages managed to retaliate at the hostile presence and ruin his "
             "mind. Hopefully this threat is over now.");
}

void wrath(int32_t e) {
  dbgprintf2("  wrath of god\n");
  const int32_t o = ench[e].eowner;
  bool enemy[MAXKINGDOMS];
  enemies(o, enemy);
  tally t;
  // The walk with -1 is not tied to one province, so units that are off the map have to be
  // filtered out below.
  for (int32_t u = firstlandunit(-1); u >= 0; u = nextlandunit(-1, u)) {
    const int32_t lnr = unit[u].lnr, k = unit[u].owner;
    if (!enchonmap(lnr) || !ofkind(enemy, k)) continue;
    int32_t chance = friendlyorv(o, lnr) > 0 ? 2 * land[lnr].orvane + 2 : 2;
    // Friendly orvane of 4 gives 10, and turmoil 3 makes it 13. Elsewhere the base is 2, and with
    // turmoil -3 the sum of -1 is raised to 1, so no enemy unit on the map is beyond reach.
    chance = std::max(chance + land[lnr].scales[EG_TURMOIL], 1);
    if (random(100) >= chance) continue;
    hitunit(-1, u, 8, 2, 2176, 0, 1, 1, 0);
    t.count(k, u);
  }
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (t.hit[k] > 0)
      t2msg(enchmsg(k),
            "Lightning from a malicious pretender god has been striking our troops. %d units were wounded and %d "
            "units were killed.",
            t.hit[k] - t.killed[k], t.killed[k]);
  t2msg(enchmsg(o), "The wrath of god has wounded %d heretics and killed %d.", t.allhit() - t.allkilled(),
        t.allkilled());
}

void lure(int32_t e) {
  dbgprintf2("  lure of the deep\n");
  const int32_t o = ench[e].eowner;
  // Both this and the next enchantment cancel the month before any unit is rolled for, and only
  // the owner is told.
  if (activeglobal(EK_FROZENSEAS) >= 0) {
    t2msg(enchmsg(o), "The Lure of the Deep is of no use as all seas are frozen.");
    return;
  }
  if (activeglobal(EK_NODROWNING) >= 0) {
    t2msg(enchmsg(o), "The Lure of the Deep is of no use as the people lured into the depths do no longer drown.");
    return;
  }
  bool enemy[MAXKINGDOMS];
  enemies(o, enemy);
  int32_t dead[MAXKINGDOMS] = {}, all = 0;
  for (int32_t u = firstlandunit(-1); u >= 0; u = nextlandunit(-1, u)) {
    const int32_t lnr = unit[u].lnr, k = unit[u].owner;
    if (!enchonmap(lnr) || !ofkind(enemy, k) || !iscoastal(lnr)) continue;
    const int32_t orv = land[lnr].orvane;
    // Friendly orvane raises the chance and any other lowers it. Strength 3 gives 80 when
    // friendly, while strength 1 already gives 0 when it is not. With no strength at all both
    // formulas give 20.
    const int32_t chance = friendlyorv(o, lnr) > 0 ? 20 * (orv + 1) : 20 - 20 * orv;
    if (random(100) >= chance) continue;
    hitunit(-1, u, 999, 2, 0x1010000, 0, 3, 2, 0);
    // Only deaths are counted here, so a unit that lives through the blow appears in no report.
    if (unit[u].hp <= 0) dead[k]++, all++;
  }
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (dead[k] > 0)
      t2msg(enchmsg(k), "Our units have felt the great lure of the sea. %d units have wandered into the depths and died.",
            dead[k]);
  t2msg(enchmsg(o), "The Lure of the Deep has drowned %d enemy units.", all);
}

void nexus(int32_t e) {
  const int32_t o = ench[e].eowner;
  // The enchantment must belong to the kingdom recorded in nexusowner, since the gems come from
  // the power gathered under that name.
  if (o != nexusowner) return;
  dbgprintf2("  arcane nexus\n");
  quitif(o < 0 || o > 199, "host_ench: no one owns nexus");
  // A quarter of the ritual power, rounded down: 43 gives 10 gems. The same figure is repeated in
  // the message.
  kingdom[o].gems[EG_ASTRAL] = add16(kingdom[o].gems[EG_ASTRAL], ritualpower / 4);
  t2msg(enchmsg(o), "The Arcane Nexus has absorbed magic power equal to %d astral gems.", ritualpower / 4);
}

void forestattack(int32_t o, int32_t t) {
  // One of two armies is raised: on a roll of 25 or more, two groups with a third in forest
  // provinces, otherwise a single group of another kind.
  if (random(100) >= 25) {
    const int32_t n1 = ndrn(6, 3);
    poptempgang2(362, 931, n1, o, t);
    const int32_t n2 = ndrn(20, 4);
    poptempgang2(361, -1, n2, o, t);
    if (landgeo[t].terrain & TER_FOREST) {
      const int32_t n3 = ndrn(6, 3);
      poptempgang2(932, 932, n3, o, t);
    }
  } else {
    const int32_t n = ndn(6, 4);
    poptempgang2(2219, 2220, n, o, t);
  }
  // The owner is set as witness before the battle is fought, and all groups must already stand in
  // the province.
  battlewitness = static_cast<int16_t>(o);
  host_battle(t, 0, 1, t);
  ratu(t, 0);
}

void enchforest(int32_t e) {
  dbgprintf2("  enchanted forest\n");
  const int32_t o = ench[e].eowner;
  for (int32_t lnr = 1; lnr <= landcount; lnr++) {
    if (!(landgeo[lnr].terrain & TER_FOREST)) continue;
    // Where the owner has no friendly orvane, the forest makes no attack this month.
    if (friendlyorv(o, lnr) <= 0) {
      plopp(o, lnr, -9999);
      continue;
    }
    // Strength 5 with death scale 2 gives 5 times 7, a chance of 35. A negative death scale raises
    // it.
    const int32_t chance = 5 * (land[lnr].orvane - land[lnr].scales[EG_DEATH] + 4);
    // Up to three tries, but at most one attack from each forest. A try that finds an unsuitable
    // target is spent, and the next may draw another neighbour.
    for (int32_t tries = 0; tries < 3; tries++) {
      if (random(100) >= chance) continue;
      // A forest held by others is attacked itself. One in the team's hands sends the army to a
      // random neighbour.
      const int32_t t = !allied(land[lnr].owner, o) ? lnr : randomnbor(lnr, 0);
      // The map test comes first because t is used as an index by the tests after it.
      const bool ok = enchonmap(t) && !(landgeo[t].terrain & (TER_SEA | TER_WASTE)) && !allied(land[t].owner, o) &&
                      !allied(land[t].fortowner, o);
      dbgprintf2("  enchanted forest, l %d, attlnr %d, owner %d, ok %d\n", lnr, t, o, ok ? 1 : 0);
      if (!ok) continue;
      forestattack(o, t);
      break;
    }
  }
}

void health(int32_t e) {
  dbgprintf2("  gift of health\n");
  const int32_t o = ench[e].eowner;
  for (int32_t lnr = 1; lnr <= landcount; lnr++) {
    const int32_t s = land[lnr].orvane;
    // The countryside must be the owner's own, not merely an ally's. Allied units standing there
    // are healed as well.
    if (land[lnr].owner != o || friendlyorv(o, lnr) <= 0 || s <= 0) continue;
    for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u))
      if (allied(unit[u].owner, o) && random(5) < s) healafflict(u);
  }
}

void purgatory(int32_t e) {
  dbgprintf2("  purgatory\n");
  const int32_t o = ench[e].eowner;
  tally t;
  for (int32_t u = firstlandunit(-1); u >= 0; u = nextlandunit(-1, u)) {
    const int32_t lnr = unit[u].lnr, k = unit[u].owner;
    // Unlike the wrath, this spares nobody but the owner: undead units of allied kingdoms are
    // struck too.
    if (!enchonmap(lnr) || k == o || k < 0 || k >= MAXKINGDOMS || kingdom[k].controller == CTRL_NONE) continue;
    if (!(mondata[unit[u].mnr].flags & MF_UNDEAD)) continue;
    // Ten for each point of friendly orvane, so strength 3 gives 30. Without friendly orvane the
    // chance is 0.
    const int32_t chance = friendlyorv(o, lnr) > 0 ? 10 * land[lnr].orvane : 0;
    if (random(100) >= chance) continue;
    hitunit(-1, u, 6, 24, 96, 0, 1, 0, 0);
    t.count(k, u);
  }
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (t.hit[k] > 0)
      t2msg(enchmsg(k),
            "Holy fire from a malicious pretender god has been striking our troops. %d unit(s) was wounded and %d "
            "unit(s) was killed.",
            t.hit[k] - t.killed[k], t.killed[k]);
  const int32_t n = t.allhit();
  if (n == 1)
    t2msg(enchmsg(o), "The Purgatory has struck one undead creature.");
  else if (n > 1)
    t2msg(enchmsg(o), "The Purgatory has struck %d undead creatures.", n);
}

// The converted soldier u of commander c turns on his own army in province 0.
void convert(int32_t o, int32_t u, int32_t c, int32_t lnr) {
  // Kept from the start, as it is needed for the first message and again to send the survivors
  // home after the battle.
  const int32_t victim = unit[com[c].unr].owner;
  const int32_t m1 = newmsg(-1, victim, MSG_BATTLE, 0);
  t2msg(m1, "%s was the victim of an assassination attempt made by a mad devil worshiper from our own ranks.",
        com[c].name);
  const int32_t m2 = newmsg(-1, o, MSG_BATTLE, 0);
  t2msg(m2, "The looming devils managed to convert an enemy soldier in %s.", land[lnr].name);
  setspecialland(lnr);
  int32_t b = 0;
  const int32_t d = newcom(EG_DEVIL, o);
  // Without a new devil there is no battle, and the soldier keeps his owner and his place.
  if (d >= 0) {
    setunitlnr(com[d].unr, 0);
    const int32_t s = getfreesquad(o);
    // When no squad is free s is negative. The devil's slot is then left as it was and the soldier
    // gets no squad.
    if (s >= 0) com[d].snr[0] = s;
    setunitsnr(u, s);
    // The owner must change before the battle, so that the soldier fights on the devil's side
    // against his former commander.
    unit[u].owner = static_cast<int16_t>(o);
    setunitlnr(u, 0);
    // The commander is brought to province 0 for the fight alone, without the rest of his army,
    // and taken back afterwards.
    movetoland(c, lnr, 0, 1);
    b = host_battle(0, 0, 0, lnr);
    movetoland(c, 0, lnr, 1);
    returnsurvivors(lnr, victim);
  }
  // Runs with or without a battle, after the commander has been moved back, so he is no longer in
  // province 0 when it is called.
  killand(0);
  for (int32_t m : {m1, m2}) {
    // newmsg can give a negative number, which must not be used as an index. b is still 0 when no
    // battle took place.
    if (m < 0) continue;
    msg[m].subject = b;
    msg[m].subject2 = lnr;
  }
}

void hell(int32_t e) {
  dbgprintf2("  looming hell\n");
  const int32_t o = ench[e].eowner;
  int32_t chosen = 0;
  // Draws random units until five have qualified. The limit of 10000 draws ends the search when
  // few or none do. Those who resist count among the five.
  for (int32_t draw = 0; draw < 10000 && chosen < 5 && highestunit > 0; draw++) {
    const int32_t u = random(highestunit);
    if (!enchalive(u) || allied(unit[u].owner, o)) continue;
    const int32_t lnr = unit[u].lnr;
    // Only units on land under the owner's friendly orvane qualify, and they must serve in a
    // squad, since its commander becomes the target.
    if (!enchonmap(lnr) || enchsea(lnr) || friendlyorv(o, lnr) <= 0 || unit[u].snr < 0 || isundead(u)) continue;
    const int32_t c = findsquadcom2(unit[u].snr);
    if (c < 0 || !enchalive(com[c].unr)) continue;
    chosen++;
    const int32_t v = (getitemfx(c, EG_FEAR, 1) > 0 ? 4 : 0) + ((mondata[unit[u].mnr].flags & EG_HOLYTYPE) ? 1 : 0);
    const int32_t mine = ndrn(6, 2) + getmaxmorale(u) + v;
    // Morale 11 with a fear bonus of 4 and a roll of 7 makes 22. Orvane 6 with the same roll makes
    // 23, so the soldier is converted. On a tie he resists.
    if (mine < ndrn(6, 2) + land[lnr].orvane + 10) convert(o, u, c, lnr);
  }
}

void burden(int32_t e) {
  dbgprintf2("  burden of time\n");
  const int32_t o = ench[e].eowner;
  for (int32_t lnr = 1; lnr <= landcount; lnr++) {
    landrec &l = land[lnr];
    l.unrest = unrestplus(lnr, dn(4));
    // A higher death scale makes the divisor smaller and the loss larger: 3 gives 35, 0 gives 50
    // and -3 gives 65.
    const int32_t d = 5 * (10 - l.scales[EG_DEATH]);
    // The loss is rounded up, so any living population loses at least 1. With a divisor of 50,
    // population 100 loses 2 and 10 loses 1.
    const int32_t k = std::min((l.population + d - 1) / d, static_cast<int32_t>(l.population));
    l.population = static_cast<int16_t>(l.population - k);
    // Half of the dead, rounded up, are left as corpses: 3 deaths add 2.
    l.corpses[0] = add16(l.corpses[0], k - k / 2);
  }
  // Kingdom by kingdom, each in unit order: the owner lists, built in one walk.
  std::vector<std::vector<int32_t>> byowner(MAXKINGDOMS);
  for (int32_t u = firstlandunit(-1); u >= 0; u = nextlandunit(-1, u)) {
    const int32_t k = unit[u].owner;
    if (enchonmap(unit[u].lnr) && k >= 0 && k < MAXKINGDOMS && kingdom[k].controller != CTRL_NONE)
      byowner[k].push_back(u);
  }
  int32_t suffered = 0;
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    int32_t s = 0, died = 0;
    for (int32_t u : byowner[k]) {
      // The list was made before any ageing began, so units that have died or left the map since
      // then are skipped.
      if (!enchalive(u) || !enchonmap(unit[u].lnr)) continue;
      // The die depends on the province's death scale, from 2 at scale -3 to 8 at scale 3.
      ageunit(u, dn(land[unit[u].lnr].scales[EG_DEATH] + 5), 0);
      if (unit[u].hp <= 0) died++;
      // Counts units that are in old age once this month's years are added, including those it has
      // just killed.
      if (oldage(u) > 0) s++;
    }
    suffered += s;
    if (s == 0) continue;
    if (died == 0)
      t2msg(enchmsg(k), "Old age plagues our troops. %d units have suffered badly.", s);
    else
      t2msg(enchmsg(k), "Old age plagues our troops. %d units have suffered badly. %d units were killed.", s, died);
  }
  if (suffered == 0)
    t2msg(enchmsg(o), "People are suffering the Burden of Time.");
  else
    t2msg(enchmsg(o), "%d units have suffered badly from the Burden of Time.", suffered);
}

void foulair() {
  dbgprintf2("  foul air\n");
  // Every land province is affected, the owner's own included.
  for (int32_t lnr = 1; lnr <= landcount; lnr++)
    if (!enchsea(lnr)) land[lnr].unrest = unrestplus(lnr, dn(4));
}

}  // namespace

void globalenchs() {
  if (const int32_t e = ownedglobal(EK_STRANDS); e >= 0) strands(e);
  if (const int32_t e = ownedglobal(EK_WRATH); e >= 0) wrath(e);
  if (const int32_t e = ownedglobal(EK_LURE); e >= 0) lure(e);
  // The nexus is looked up as an active enchantment rather than an owned one, and checks its owner
  // itself.
  if (const int32_t e = activeglobal(EK_NEXUS); e >= 0) nexus(e);
  if (const int32_t e = ownedglobal(EK_ENCHFOREST); e >= 0) enchforest(e);
  if (const int32_t e = ownedglobal(EK_HEALTH); e >= 0) health(e);
  if (const int32_t e = ownedglobal(EK_PURGATORY); e >= 0) purgatory(e);
  if (const int32_t e = ownedglobal(EK_HELL); e >= 0) hell(e);
  if (const int32_t e = ownedglobal(EK_BURDEN); e >= 0) burden(e);
  if (ownedglobal(EK_FOULAIR) >= 0) foulair();
}

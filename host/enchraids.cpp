// The global enchantments that send monsters against the owner's enemies:
// the ghost ship armada, the wild hunt, the Kindly Ones, the utterdark and
// the guardians of the deep.
#include <algorithm>
#include <cstring>

#include "battle/pickers.h"
#include "battle/tempunits.h"
#include "foundation/fatal.h"
#include "foundation/random.h"
#include "game/armies.h"
#include "game/busycom.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_alliance.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "gamedata/items.h"
#include "host/enchphase.h"
#include "host/provbattle.h"
#include "magic/summon.h"

namespace {

// Runs the raids of five global enchantments, one function each, called in a fixed order from the
// entry point at the end. A raid picks its target by random draws, creates its monsters, has a
// battle fought and settles the result. The armada, the utterdark and the guardians fight in the
// target province itself, while the wild hunt and the Kindly Ones fight on land 0, a scratch field
// that must be emptied afterwards. The enchantment record is shared state: the armada, the hunt
// and the Kindly Ones set its kind to 0 when they are beaten, which ends the enchantment.
enum { ER_FIRE = 0, ER_AIR = 1, ER_EARTH = 3, ER_DEATH = 5, ER_NATURE = 6, ER_BLOOD = 7, ER_HOLY = 8 };


// Every copy of the item leaves its holder; bounded, as each call takes one.
void vanishall(int32_t item) {
  for (int32_t i = 0; item > 0 && i < MAXCOMS + MAXKINGDOMS && vanishitem(item, 1) != -1; i++) {
  }
}

// One ship's commander and crew. Troops of -1 with a count of 0 make a commander alone, and unused
// item slots hold nullptr.
struct shipcom {
  int32_t troops, leader, count;
  const char *name;
  const char *items[4];
  int32_t order;
  int32_t sx, sy, starget;  // the first squad's place and target, 0 0 0 as made
  int32_t path, gems;       // a path level and its gems, -1 none
};

const shipcom armadafleet[] = {
    {536, 613, 33, "Torgrin", {"Shield of the Accursed", "Amulet of Antimagic", "The Admiral's Sword", "Burning Pearl"},
     1, 0, 0, 0, -1, 0},
    {536, 2240, 39, "Soulplunder", {"Star of Heroes", "Dancing Trident", "Dancing Shield", nullptr}, 1, -7, -7, 9, -1, 0},
    {536, 2240, 43, "Unjust", {"Flesh Eater", "Enchanted Shield", "Ring of Fire", "Pendant of Luck"}, 1, -7, 7, 9, -1, 0},
    {536, 2240, 42, "Wornhem Helmsman", {"Ice Pebble Staff", nullptr, nullptr, nullptr}, 5, -7, 0, 0, -1, 0},
    {536, 2240, 41, "Leperbone", {"Knife of the Damned", "Eye Shield", "Cat Charm", "Ring of the Warrior"}, 1, -7, 0, 0,
     -1, 0},
    {-1, 2241, 0, "Ashbreath", {"Fire Plate", "Lightning Rod", "Amulet of Antimagic", nullptr}, 5, 0, 0, 0, ER_FIRE, 2},
    {-1, 2241, 0, "Plaguesky", {"Lightning Spear", "Weightless Scale Mail", nullptr, nullptr}, 5, 0, 0, 0, ER_AIR, 1},
};

// Draws random provinces until one is coastal, has an owner below 200 and has neither owner nor
// fort owner allied to o. The first hundred draws also refuse forts, so open coast is preferred.
// Returns -1 when 5000 draws find nothing, and the caller then skips the raid.
int32_t armadatarget(int32_t o) {
  for (int32_t draw = 0; draw < 5000; draw++) {
    const int32_t t = randland();
    const landrec &l = land[t];
    if (allied(l.owner, o) || allied(l.fortowner, o) || l.owner >= 200 || !iscoastal(t)) continue;
    // After a hundred draws a fort no longer matters.
    if (l.fort != 0 && draw < 100) continue;
    return t;
  }
  return -1;
}

void armada(int32_t e) {
  dbgprintf2("  armada\n");
  const int32_t o = ench[e].eowner;
  // Frozen seas cost the owner this raid but leave the enchantment running.
  if (activeglobal(EK_FROZENSEAS) >= 0) {
    t2msg(enchmsg(o), "The Ghost Ship Armada is stuck in the frozen waters.");
    return;
  }
  const int32_t t = armadatarget(o);
  if (t < 0) return;
  for (const shipcom &s : armadafleet) {
    // True for the first ship alone. The sword has to leave any earlier holder before Torgrin is
    // given it below, or a second copy would be in play.
    if (s.name == armadafleet[0].name) vanishall(mitemnr("The Admiral's Sword"));
    const int32_t c = poptempgang(s.troops, s.leader, s.count, o, t, 0, 50);
    if (c < 0) continue;
    snprintf(com[c].name, sizeof com[c].name, "%s", s.name);
    // additem names no commander, so the items must be handed out right after the gang is made,
    // before the next ship is created.
    for (const char *item : s.items)
      if (item) additem(item, 100);
    com[c].cord = static_cast<uint8_t>(s.order);
    // The place is written if any of the three values is set, but a target of 0 is still left as
    // made. The Helmsman, with -7 0 0, gets a new place and keeps his target.
    if (s.sx || s.sy || s.starget) {
      com[c].sxpos[0] = static_cast<int8_t>(s.sx);
      com[c].sypos[0] = static_cast<int8_t>(s.sy);
      if (s.starget) com[c].starg[0] = static_cast<uint8_t>(s.starget);
    }
    if (s.path >= 0) {
      com[c].paths[s.path] = 2;
      com[c].gems[s.path] = static_cast<int8_t>(s.gems);
    }
  }
  host_battle(t, 0, 1, t);
  int32_t k = 0;
  landrec &l = land[t];
  // Ownership after the battle tells who won. The fleet raids and does not conquer, so a province
  // it took is released to owner 0, and so is a fort it took.
  if (l.owner == o) {
    l.owner = 0;
    if (l.fortowner == o) l.fortowner = 0;
    const int32_t plunder = ndrn(200, 2);
    // Population counts people in tens, and at most half of it is lost. With a population of 300
    // and a plunder roll of 400, k is 150: 1500 people die, 75 corpses and 37 unrest are added,
    // and the owner gains 75 gold.
    k = std::min(l.population / 2, plunder);
    l.population = static_cast<int16_t>(l.population - k);
    l.corpses[0] = add16(l.corpses[0], k - k / 2);
    l.unrest = static_cast<int16_t>(std::min(l.unrest + k / 4, 500));
  } else {
    // The fleet failed to take the province, so the enchantment ends.
    ench[e].kind = 0;
  }
  ratu(t, 0);
  if (k >= 1) {
    kingdom[o].gold += k / 2;
    t2msg(enchmsg(o),
          "Admiral Torgrin plundered one province, killing %d people and gathering valuables worth %d gold. The gold is "
          "now in your possession.",
          10 * k, k / 2);
  }
}

// A forest province of a kingdom outside the team, drawn with one chance in two.
bool huntland(int32_t o, int32_t t) {
  const landrec &l = land[t];
  if (allied(l.owner, o) || l.owner >= 200 || l.owner < 0 || !(landgeo[t].terrain & TER_FOREST) || enchsea(t)) return false;
  // The draw comes after the other tests, so an unsuitable province uses up no random number.
  if (random(100) >= 50) return false;
  dbgprintf("  ok province %d\n", t);
  return true;
}

// Returns the first commander in the province's list order, not a random one, whose unit is alive,
// is not allied to o and passes the caller's test; -1 when there is none. The test receives the
// commander and its unit.
template <typename F>
int32_t firstvictim(int32_t o, int32_t t, F fits) {
  for (int32_t c = firstlandcom(t); c >= 0; c = nextlandcom(t, c)) {
    const int32_t u = com[c].unr;
    if (enchalive(u) && !allied(unit[u].owner, o) && fits(c, u)) return c;
  }
  return -1;
}

// One great hunt seeks the strongest enemy priest it can find, then small hunts follow if the
// enchantment still stands. The wanted holy level is a / 2, falling from 5 at a = 10 to 0 at a =
// 1, where any enemy commander will do.
void wildhunt(int32_t e) {
  dbgprintf("  wild hunt\n");
  const int32_t o = ench[e].eowner;
  for (int32_t a = 10; a >= 1; a--) {
    // Even passes scan from province 1, odd ones from a random province to the end without
    // wrapping round. Each province must also win the toss in huntland, so even a full scan can
    // miss a priest.
    const int32_t start = (a & 1) ? randland() : 1;
    int32_t victim = -1, t = start;
    for (; t <= landcount && victim < 0; t++) {
      if (!huntland(o, t)) continue;
      victim = firstvictim(o, t, [&](int32_t c, int32_t) { return getpath(c, ER_HOLY) >= a / 2; });
      // Leaves before the loop's t++ can run, so t still names the victim's province for the fight
      // below.
      if (victim >= 0) break;
    }
    if (victim < 0) continue;
    dbgprintf("  wild hunt vs %d (%s)\n", victim, com[victim].name);
    scratchfield(t, unit[com[victim].unr].owner);
    popgang(284, -1, 17, o, 0);
    const int32_t h = popgang(1768, 780, 12, o, 0);
    if (h >= 0) {
      additem("Enchanted Spear", 100);
      additem("Wall Shaker", 100);
      additem("Amulet of Resilience", 100);
      com[h].gems[ER_NATURE] = static_cast<int8_t>(com[h].gems[ER_NATURE] + 2);
      com[h].gems[ER_EARTH] = static_cast<int8_t>(com[h].gems[ER_EARTH] + 1);
      com[h].cord = 5;
    }
    // The unit number is noted before the fight, so the leader's fate can be looked up afterwards.
    const int32_t hu = h >= 0 ? com[h].unr : -1;
    scratchfight(victim, t, -1);
    // The hunt lasts as long as its leader.
    if (!enchalive(hu)) ench[e].kind = 0;
    break;
  }
  // Passed when the leader survived or when no great victim was found.
  if (ench[e].kind != EK_WILDHUNT) return;
  dbgprintf("  small hunts\n");
  // n is a budget of effort: a draw costs 1 and a hunt 50 more. Hunts on the first four draws
  // bring it to 204, which still allows a fifth, so five is the limit; without any victim it ends
  // after 210 draws.
  for (int32_t n = 0; n < 210;) {
    n++;
    const int32_t t = randland();
    if (!huntland(o, t)) continue;
    const int32_t victim = firstvictim(o, t, [&](int32_t c, int32_t u) {
      return !isbusycom(u) && (getpath(c, ER_HOLY) >= 1 || isholy(u));
    });
    if (victim < 0) continue;
    n += 50;
    dbgprintf("  small hunt vs %d (%s)\n", victim, com[victim].name);
    scratchfield(t, unit[com[victim].unr].owner);
    int32_t g;
    // A 33% chance goes to the led 1768 gang, and the other 67% is split evenly between the two
    // gangs here.
    if (random(100) >= 33) {
      if (random(100) >= 50) {
        const int32_t count = drn(10) + 10;
        g = popgang(284, 1224, count, o, 0);
      } else {
        const int32_t count = drn(4) + 2;
        g = popgang(1770, 1770, count, o, 0);
      }
    } else {
      const int32_t count = drn(6) + 4;
      g = popgang(1768, 1769, count, o, 0);
    }
    // Without a gang there is no fight, so the prepared scratch field is emptied here instead.
    if (g >= 0)
      scratchfight(victim, t, -1);
    else
      killand(0);
  }
}

// A victim for a Kindly One: up to 500 draws; -1 none.
template <typename F>
int32_t kindlyvictim(F fits) {
  for (int32_t draw = 0; draw < 500; draw++) {
    const int32_t c = randcom(-1, -1, 0);
    if (c < 0) return -1;  // nobody in the whole world: nothing this month
    const int32_t u = com[c].unr;
    if (!enchalive(u) || !enchonmap(unit[u].lnr) || enchsea(unit[u].lnr)) continue;
    if (fits(c, u)) return c;
  }
  return -1;
}

// A nonzero edata slot means that Kindly One still lives. The first two hunt any commander with a
// blood path, even the owner's own; the third hunts commanders outside the owner's team who have
// kills. A slot without a victim stays as it is.
void kindly(int32_t e) {
  enchrec &r = ench[e];
  const int32_t o = r.eowner;
  dbgprintf("  kindly ones %d %d %d\n", r.edata[0], r.edata[1], r.edata[2]);
  for (int32_t i = 0; i < 3; i++) {
    if (r.edata[i] == 0) continue;
    const int32_t c = i < 2 ? kindlyvictim([](int32_t m, int32_t) { return getpath(m, ER_BLOOD) > 0; })
                            : kindlyvictim([&](int32_t m, int32_t u) {
                                return com[m].kills >= 1 && !allied(unit[u].owner, o);
                              });
    if (c < 0) continue;
    const int32_t lnr = unit[com[c].unr].lnr;
    scratchfield(lnr, unit[com[c].unr].owner);
    const int32_t k = popgang(-1, 1296 + i, 0, 1, 0);
    if (k < 0) {
      killand(0);
      continue;
    }
    const int32_t ku = com[k].unr;
    // The victim joins the Kindly One on land 0 only once she exists, so the failure above has
    // nobody to send home.
    movetoland(c, lnr, 0, 1);
    battlewitness = static_cast<int16_t>(o);
    host_battle(0, 0, 1, lnr);
    // A Kindly One that lives leaves the map until its next hunt.
    if (enchalive(ku))
      setunitlnr(ku, -1);
    else
      r.edata[i] = 0;
    movetoland(c, 0, lnr, 1);
    returnsurvivors(lnr, unit[com[c].unr].owner);
    killand(0);
  }
  if (r.edata[0] == 0 && r.edata[1] == 0 && r.edata[2] == 0) {
    r.kind = 0;
    t2msg(enchmsg(o), "All the Kindly Ones have been defeated. The global enchantment is no longer active.");
  }
}

// Four provinces are drawn, and a refused one is not replaced, so there are at most four attacks.
// The monsters fight for side 1, not for the enchantment's owner.
void utterdark(int32_t e) {
  dbgprintf2("  utterdark\n");
  const int32_t o = ench[e].eowner;
  const int32_t purg = ownedglobal(EK_PURGATORY);
  for (int32_t draw = 0; draw < 4; draw++) {
    const int32_t t = randland();
    // An active Purgatory shields land provinces, not sea, where its owner's orvane is friendly.
    if (purg >= 0 && !enchsea(t) && friendlyorv(ench[purg].eowner, t) > 0) continue;
    if (allied(land[t].owner, o)) continue;
    switch (random(3)) {
      case 0: poptempgang2(-1, 88, 0, 1, t); break;
      case 1: {
        const int32_t n = drn(6);
        poptempgang2(442, 676, n, 1, t);
        break;
      }
      default: {
        const int32_t n = drn(4) + 1;
        poptempgang2(676, 843, n, 1, t);
        const int32_t m = drn(4) - 1;
        poptempgang2(675, -1, m, 1, t);
        break;
      }
    }
    host_battle(t, 0, 1, t);
    ratu(t, 0);
  }
}

// Acts one time in four and attacks one province at most: the first drawn sea province that is not
// held by the owner's team but has orvane friendly to the owner. These monsters fight for the
// owner.
void guardians(int32_t e) {
  if (random(100) >= 25) return;
  const int32_t o = ench[e].eowner;
  dbgprintf("  guard. deep owner%d\n", o);
  for (int32_t draw = 0; draw < 5000; draw++) {
    const int32_t t = randland();
    if (!enchsea(t) || allied(land[t].owner, o) || friendlyorv(o, t) <= 0) continue;
    dbgprintf("land %d ok", t);
    dbgprintf("  g.d. attack %d\n", t);
    poptempgang2(-1, 564, 0, o, t);
    const int32_t n565 = drn(4) - 1;
    poptempgang2(565, -1, n565, o, t);
    const int32_t n642 = drn(6) - 1;
    poptempgang2(642, -1, n642, o, t);
    const int32_t n816 = drn(6) - 1;
    poptempgang2(816, -1, n816, o, t);
    // Deep sea and shallower water add different creatures to the common force, each with a 25%
    // chance of one special unit.
    if (landgeo[t].terrain & TER_DEEPSEA) {
      const int32_t n = drn(8) - 1;
      poptempgang2(438, -1, n, o, t);
      if (random(100) < 25) poptempgang2(1664, -1, 1, o, t);
    } else {
      for (int32_t type : {1062, 1063, 1064}) {
        const int32_t n = drn(6) - 1;
        poptempgang2(type, -1, n, o, t);
      }
      if (random(100) < 25) poptempgang2(1234, -1, 1, o, t);
    }
    host_battle(t, 0, 1, t);
    ratu(t, 0);
    return;
  }
}

}  // namespace

// Looks up each enchantment just before its raid, so a lookup sees whatever the earlier raids
// changed.
void raidenchs() {
  if (const int32_t e = ownedglobal(EK_ARMADA); e >= 0) armada(e);
  if (const int32_t e = ownedglobal(EK_WILDHUNT); e >= 0) wildhunt(e);
  if (const int32_t e = ownedglobal(EK_KINDLY); e >= 0) kindly(e);
  if (const int32_t e = ownedglobal(EK_UTTERDARK); e >= 0) utterdark(e);
  if (const int32_t e = ownedglobal(EK_GUARDIANS); e >= 0) guardians(e);
}

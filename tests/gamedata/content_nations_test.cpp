// The nations as sides to play: every nation in use recruits troops of distinct
// roles, a leader, a scout, mages of its own paths and a priest, from real rows
// at sensible prices, and chooses among enough pretender gods.
#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/monflags.h"
#include "game/records_numbers.h"
#include "game/rules_costs.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/spells.h"
#include "gamedata/weapons.h"

namespace {

// Compared with strcmp in natlint_real, so a row counts as spare only if its name matches this
// text exactly, capitals and space included.
const char *const natlint_spare = "Unused Type";
// Indexed by path number, 0 to 7. Path 4 prints as S, for instance, so the order of the letters
// must follow the numbering that getsa uses for paths.
const char natlint_pathletter[] = "FAWESDNB";

// The result is the index of the end row, hence the first number that is no monster. The size
// bound is tested first, so a table without an end mark stops the count at MONROWS instead of
// reading past it.
int32_t natlint_monrows() {
  int32_t n = 0;
  while (n < MONROWS && mondata[n].spr != -1) n++;
  return n;
}
int32_t natlint_nationrows() {
  int32_t n = 0;
  while (n < NATIONROWS && nationdata[n].state != NS_END) n++;
  return n;
}
// The range tests come before strcmp so that a name is read only from a row inside the table. Row
// 0 and negative numbers count as not real.
bool natlint_real(int32_t m) {
  return m > 0 && m < natlint_monrows() && strcmp(mondata[m].name, natlint_spare) != 0;
}
// The weapon list ends at its first zero. One ranged weapon is enough, and any range other than 0
// counts, a negative one included.
bool natlint_shoots(int32_t m) {
  for (int32_t i = 0; i < MONWEAPONS && mondata[m].weapons[i]; i++)
    if (weapondata[mondata[m].weapons[i]].range != 0) return true;
  return false;
}
// The first entry with the code wins. An absent code gives 0, the same as a stored 0, so the
// callers ask for a positive minimum and a missing entry fails there.
int32_t natlint_fx(int32_t m, int32_t code) {
  for (int32_t i = 0; i < MONFX && mondata[m].fxid[i]; i++)
    if (mondata[m].fxid[i] == code) return mondata[m].fxval[i];
  return 0;
}
// The flag bit takes leadership away, hence the negation: a row with the bit clear can lead.
bool natlint_lead(int32_t m) { return !(mondata[m].flags3 & 0x1000000); }
bool natlint_mage(int32_t m) { return getsa(m, 53) > 0; }
bool natlint_priest(int32_t m) { return getsa(m, 8) > 0; }
bool natlint_seagoing(int32_t m) { return (mondata[m].flags & (MF_AMPHIBIAN | MF_AQUATIC | MF_POORAMPHIBIAN)) != 0; }
// The arm a troop type serves in; a nation needs troops of several.
std::string natlint_role(int32_t m) {
  const monrow &r = mondata[m];
  // The first matching test decides, so each type has exactly one role. A mounted archer is
  // "missile" and adds nothing to "fast".
  if (natlint_shoots(m)) return "missile";
  if (r.flags & (MF_MOUNTED | MF_FLYING) || r.mapmove >= 3) return "fast";
  // Tested before size and hit points: a stealthy foot soldier with 25 hp is "special", not
  // "heavy", and so does not count as infantry in the nation test.
  if (r.flags & (MF_HOLY | MF_STEALTHY | MF_UNDEAD)) return "special";
  if (r.size >= 4 || r.hp >= 20) return "heavy";
  return "line";
}

struct natlint_nation {
  std::vector<int32_t> units, coms;
};
// Splits one recruitment list by its negative section marks. With {17, 38, NR_COMMANDERS, 34,
// NR_END} units becomes 17, 38 and coms becomes 34. Types behind any other mark, such as the
// foreign ones, land in neither list. Duplicates are kept.
natlint_nation natlint_lists(int32_t k) {
  natlint_nation out;
  int32_t section = -1;
  for (int32_t i = 0; i < NATIONRECRUIT && nationdata[k].recruit[i] != NR_END; i++) {
    int32_t t = nationdata[k].recruit[i];
    // Only negative entries are marks. A stray 0 is pushed like a type number and then fails
    // natlint_real in the nation test.
    if (t < 0) {
      section = t;
      continue;
    }
    if (section == -1) out.units.push_back(t);
    if (section == NR_COMMANDERS) out.coms.push_back(t);
  }
  return out;
}
bool natlint_inuse(int32_t k) {
  return nationdata[k].state != NS_FREE && nationdata[k].era >= 1 && nationdata[k].era <= 3;
}
// The feature list ends at the first id that is not positive. Feature 293 must also have a
// positive value to make a water nation.
bool natlint_water(int32_t k) {
  for (int32_t i = 0; i < NATIONATTRS && nationdata[k].featid[i] > 0; i++)
    if (nationdata[k].featid[i] == 293 && nationdata[k].featval[i] > 0) return true;
  return false;
}
// The path the nation's mages share most levels in.
int32_t natlint_mainpath(const std::vector<int32_t> &mages) {
  // best stays -1 when no mage has a level in any path, which the caller must rule out before
  // using the result as an index.
  int32_t best = -1, bestsum = 0;
  for (int32_t p = 0; p < 8; p++) {
    int32_t sum = 0;
    for (int32_t m : mages) sum += getsa(m, p);
    // The strict comparison lets the lowest path number win a tie: sums of 3, 5 and 5 for paths 0,
    // 1 and 2 give path 1.
    if (sum > bestsum) best = p, bestsum = sum;
  }
  return best;
}

}  // namespace

TEST(ContentNations, EveryNationInUseIsASideToPlay) {
  const int32_t end = natlint_nationrows();
  printf("nation                          era units coms mages(paths)          priests gods\n");
  for (int32_t k = FIRSTNATION; k < end; k++) {
    if (!natlint_inuse(k)) continue;
    const nationrow &n = nationdata[k];
    natlint_nation l = natlint_lists(k);
    bool water = natlint_water(k);
    // A set, so its size is the number of distinct arms, however many types serve in each.
    std::set<std::string> roles;
    int32_t seagoing = 0;
    for (int32_t m : l.units) {
      // Fatal because the role and sea checks index the tables with m. A failure here ends the
      // whole test, so later nations go unchecked until it is mended.
      ASSERT_TRUE(natlint_real(m)) << k << " recruits the free or spare row " << m;
      roles.insert(natlint_role(m));
      seagoing += natlint_seagoing(m);
    }
    EXPECT_GE(l.units.size(), 5u) << k << " " << n.name;
    EXPECT_TRUE(roles.count("line") || roles.count("heavy")) << k << " has no infantry";
    EXPECT_TRUE(roles.count("missile")) << k << " has no missile troops";
    EXPECT_GE(roles.size(), 3u) << k << " " << n.name << ": troops of too few arms";
    if (water) {
      EXPECT_GE(seagoing, 5) << k << " a water nation with too few troops for the sea";
    }
    std::vector<int32_t> mages;
    int32_t leaders = 0, scouts = 0, priests = 0, random = 0;
    for (int32_t m : l.coms) {
      ASSERT_TRUE(natlint_real(m)) << k << " recruits the free or spare row " << m;
      // The comma keeps both steps under the if, so random counts only commanders who are mages.
      if (natlint_mage(m)) mages.push_back(m), random += getsa(m, 57) > 0;
      priests += natlint_priest(m);
      scouts += (mondata[m].flags & MF_STEALTHY) != 0;
      // A leader is a plain commander: mages, priests and stealthy types do not count even if they
      // can lead. The other counts may overlap, as a stealthy priest is both scout and priest.
      leaders += natlint_lead(m) && !natlint_mage(m) && !natlint_priest(m) && !(mondata[m].flags & MF_STEALTHY);
    }
    EXPECT_GE(l.coms.size(), 4u) << k;
    EXPECT_GE(leaders, 1) << k << " " << n.name << " has no leader";
    EXPECT_GE(scouts, 1) << k << " " << n.name << " has no scout";
    EXPECT_GE(priests, 1) << k << " " << n.name << " has no priest";
    ASSERT_GE(mages.size(), 2u) << k << " " << n.name;
    int32_t main = natlint_mainpath(mages), top = 0;
    ASSERT_GE(main, 0) << k;
    // The main path comes from the sum over all mages, but this takes the best single mage. Three
    // mages of level 1 in fire make fire the main path with a sum of 3, yet top is 1 and the check
    // fails.
    for (int32_t m : mages) top = std::max(top, getsa(m, main));
    EXPECT_GE(top, 2) << k << " " << n.name << ": no mage of level 2 in its main path";
    EXPECT_GE(random, 1) << k << " " << n.name << ": no mage with random paths";
    int32_t gods = 0;
    // The count sits in the loop header, so a negative entry skipped by continue still counts
    // towards the six gods although its form is not examined.
    for (int32_t g = 0; g < NATIONGODS && n.pretenders[g]; g++, gods++) {
      int32_t m = n.pretenders[g];
      if (m < 0) continue;
      ASSERT_TRUE(natlint_real(m)) << k << " god " << m;
      EXPECT_GT(natlint_fx(m, 242), 0) << k << " god " << m << " is no pretender form";
      if (water) {
        EXPECT_TRUE(natlint_seagoing(m)) << k << " god " << m << " cannot live under water";
      } else {
        // A land nation refuses only purely aquatic gods; amphibious ones pass.
        EXPECT_FALSE(mondata[m].flags & MF_AQUATIC) << k << " god " << m << " cannot leave the sea";
      }
    }
    EXPECT_GE(gods, 6) << k << " " << n.name;
    char paths[40] = "";
    for (int32_t p = 0, at = 0; p < 8; p++) {
      int32_t lv = 0;
      for (int32_t m : mages) lv = std::max(lv, getsa(m, p));
      // Capping the level at 9 keeps each path at two characters, so eight paths need 16 of the 40
      // bytes. Fire 3 and astral 2 give "F3S2"; paths without a level are left out.
      if (lv) at += snprintf(paths + at, sizeof paths - at, "%c%d", natlint_pathletter[p], std::min(lv, 9));
    }
    printf("%2d %-28s %d %5zu %4zu %3zu %-18s %7d %4d\n", k, n.name, n.era, l.units.size(), l.coms.size(),
           mages.size(), paths, priests, gods);
  }
}

// Every type a nation recruits can fight, costs what a type of its kind costs,
// can be drawn, and its mages' paths lead to spells.
TEST(ContentNations, RecruitableTypesAreSound) {
  const int32_t end = natlint_nationrows();
  // Sets, so a type shared by several nations is checked once. A type recruited both as troop and
  // as commander is checked twice, against different price limits.
  std::set<int32_t> units, coms;
  for (int32_t k = FIRSTNATION; k < end; k++) {
    if (!natlint_inuse(k)) continue;
    natlint_nation l = natlint_lists(k);
    units.insert(l.units.begin(), l.units.end());
    coms.insert(l.coms.begin(), l.coms.end());
  }
  // Uses EXPECT throughout, so one run reports all the faults of a type and goes on to the next.
  auto sound = [](int32_t m, bool ascom) {
    const monrow &r = mondata[m];
    EXPECT_GT(r.spr, 0) << m << " " << r.name << " has no sprite";
    EXPECT_GT(r.weapons[0], 0) << m << " " << r.name << " has no weapon and no natural attack";
    EXPECT_GT(r.hp, 0) << m;
    int32_t gold = getgcost(m, ascom ? 1 : 0), res = getrescost(m);
    EXPECT_GE(gold, ascom ? 10 : 5) << m << " " << r.name;
    EXPECT_LE(gold, ascom ? 600 : 300) << m << " " << r.name;
    EXPECT_GE(res, 0) << m << " " << r.name;
    EXPECT_LE(res, 120) << m << " " << r.name;
    for (int32_t i = 0; i < SPELLABROWS && spellab[i].mnr >= 0; i++) {
      // Goes on instead of stopping at the first match, because a type may have several rows in
      // spellab.
      if (spellab[i].mnr != m) continue;
      int32_t key = spellab[i].key;
      if (key >= 128) {
        // A key of 128 or more is a mask with path p at bit 7 + p. 0x7f80 covers bits 7 to 14, the
        // eight paths; 0x180 means paths 0 and 1, and so checks spells 95 and 96.
        EXPECT_EQ(key & ~0x7f80, 0) << m << " mask names no path of the eight";
        EXPECT_GT(spellab[i].value, 0) << m;
        for (int32_t p = 0; p < 8; p++)
          if (key & (0x80 << p)) {
            EXPECT_EQ(spelldata[95 + p].path[0], p) << m << " path " << p << " has no first spell";
          }
      } else if (key < 8) {
        // A key below 8 is the path number itself, and its first spell stands at 95 plus that
        // number.
        EXPECT_EQ(spelldata[95 + key].path[0], key) << m << " path " << key << " has no first spell";
      }
    }
  };
  for (int32_t m : units) sound(m, false);
  for (int32_t m : coms) sound(m, true);
  printf("%zu troop types and %zu commander types recruitable\n", units.size(), coms.size());
}

// Later eras are better armed, earlier ones have the stronger mages, for the
// same people met in more than one era.
TEST(ContentNations, ErasScaleEquipmentAndMagic) {
  const int32_t end = natlint_nationrows();
  std::map<std::string, std::map<int, std::pair<int32_t, int32_t>>> people;  // name -> era -> (gear, magic)
  for (int32_t k = FIRSTNATION; k < end; k++) {
    if (!natlint_inuse(k)) continue;
    natlint_nation l = natlint_lists(k);
    int32_t gear = 0, magic = 0;
    // The dearest troop type in resources stands for the nation's armament, and the highest value
    // of 53 among its mages for its magic.
    for (int32_t m : l.units) gear = std::max(gear, getrescost(m));
    for (int32_t m : l.coms)
      if (natlint_mage(m)) magic = std::max(magic, getsa(m, 53));
    // operator[] starts a new entry at {0, 0}. Nations that share name and era are merged by the
    // maxima below.
    auto &e = people[nationdata[k].name][nationdata[k].era];
    e.first = std::max(e.first, gear);
    e.second = std::max(e.second, magic);
  }
  int32_t compared = 0;
  for (auto &p : people) {
    auto &eras = p.second;
    // The map is sorted by era, so a is always the earlier one. A people found in all three eras
    // gives three pairs: 1-2, 1-3 and 2-3.
    for (auto a = eras.begin(); a != eras.end(); ++a)
      for (auto b = std::next(a); b != eras.end(); ++b) {
        EXPECT_LE(a->second.first, b->second.first) << p.first << " era " << a->first << " better armed than " << b->first;
        EXPECT_GE(a->second.second, b->second.second) << p.first << " era " << a->first << " weaker mages than " << b->first;
        compared++;
      }
  }
  // Keeps the test from passing emptily: if names stopped matching across eras, no pair would be
  // compared and nothing above could fail.
  EXPECT_GE(compared, 20);
}

// Enough chassis of every kind for the gods of all nations.
TEST(ContentNations, PretenderChassisOfEveryKind) {
  const int32_t end = natlint_nationrows();
  // Gods shared between nations count once, so the minimums at the end are about different
  // chassis.
  std::set<int32_t> chassis;
  for (int32_t k = FIRSTNATION; k < end; k++) {
    if (!natlint_inuse(k)) continue;
    for (int32_t g = 0; g < NATIONGODS && nationdata[k].pretenders[g]; g++)
      if (nationdata[k].pretenders[g] > 0) chassis.insert(nationdata[k].pretenders[g]);
  }
  int32_t immobile = 0, seagoing = 0, risen = 0, great = 0;
  for (int32_t m : chassis) {
    const monrow &r = mondata[m];
    EXPECT_GE(natlint_fx(m, 243), 10) << m << " new paths cost at least 10";
    EXPECT_GT(r.gcost, 0) << m;
    EXPECT_LT(r.gcost, 500) << m << " leaves no design points";
    EXPECT_GT(getsa(m, 53), 0) << m << " " << r.name << " has no path of its own";
    immobile += (r.flags & MF_IMMOBILE) != 0;
    seagoing += natlint_seagoing(m);
    // The groups go by size and flags alone and may overlap: a mobile sea creature of size 5
    // counts as both seagoing and great.
    risen += r.size <= 2;
    great += r.size >= 5 && !(r.flags & MF_IMMOBILE);
  }
  printf("%zu pretender chassis: %d immobile, %d for the sea, %d risen, %d titans and monsters\n", chassis.size(),
         immobile, seagoing, risen, great);
  EXPECT_GE(chassis.size(), 20u);
  EXPECT_GE(immobile, 2);
  EXPECT_GE(seagoing, 6);
  EXPECT_GE(risen, 3);
  EXPECT_GE(great, 8);
}

// Unit conditions of the host on the fixture game: forms by terrain and by
// force with their wounds, drowning, aging, madness and starvation.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/squadunits.h"
#include "game/rules_abilities.h"
#include "game/rules_hp.h"
#include "game/rules_predicates.h"
#include "game/unitfx.h"
#include "gamedata/monsters.h"
#include "host/phases.h"
#include "host/unitconditions.h"
#include "host/unitforms.h"
#include "host/voidunits.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"
#include "tests/support/randdraws.h"

namespace unitconditionstest {

// Test types below the other host tests' rows.
enum { WALKER = 6950, SWIMMER, WOODFORM, PLAINFORM, FISH, BIGFORM, NATIVE, SKIPPER, BADFORM };
// Effect numbers as stored in fxid. For these the matching fxval is the type to change into.
enum { FX_FORCED = 195, FX_LANDFORM = 245, FX_SEAFORM = 246, FX_FORESTFORM = 322, FX_PLAINFORM = 323 };
enum { FX_ENTERSEASIZE = 111, FX_AGESFASTER = 303, FX_INSANE = 309, FX_ACTSMAD = 310 };
// The bit of a unit's aff that marks it as starving.
constexpr uint64_t STARVING = 0x4;

// Clears the whole row first, so no effect survives from an earlier test. SetUp calls this again
// for each test, which undoes the changes that tests make to the rows. The common size of 2 is
// what the carrying test counts with.
void testtype(int32_t row, const char *name, int16_t hp, uint64_t flags) {
  monrow &m = mondata[row];
  memset(&m, 0, sizeof m);
  mystrcpy(m.name, name, NAMELEN);
  m.spr = 1;
  m.size = 2;
  m.hp = hp;
  m.mor = 10;
  m.flags = flags;
}

// Appends in the first free slot, as an id of 0 ends the list. Call testtype first, since it
// empties the row.
void typefx(int32_t row, uint16_t fx, int32_t value) {
  monrow &m = mondata[row];
  int32_t i = 0;
  while (m.fxid[i]) i++;
  m.fxid[i] = fx;
  m.fxval[i] = value;
}

// Gives the first message to k that contains the part, or an empty string, in which a later search
// for a name finds nothing.
std::string messagetext(int32_t k, const char *part) {
  for (int32_t i = 0; i <= highestmsg; i++)
    if (msg[i].receiver == k && strstr(msg[i].text, part)) return msg[i].text;
  return "";
}

class UnitConditions : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    makefixturegame();
    testtype(WALKER, "Test Walker", 30, 0);
    // The order of these calls fixes the slots: the walker's sea form is in slot 0 and its open
    // form in slot 1. Tests that want a walker without forms zero those slots by number.
    typefx(WALKER, FX_SEAFORM, SWIMMER);
    typefx(WALKER, FX_PLAINFORM, PLAINFORM);
    testtype(SWIMMER, "Test Swimmer", 20, MF_AMPHIBIAN);
    typefx(SWIMMER, FX_LANDFORM, WALKER);
    typefx(SWIMMER, FX_FORESTFORM, WOODFORM);
    typefx(SWIMMER, FX_PLAINFORM, PLAINFORM);
    testtype(WOODFORM, "Test Woodform", 25, MF_AMPHIBIAN);
    testtype(PLAINFORM, "Test Plainform", 15, 0);
    testtype(FISH, "Test Fish", 10, MF_AQUATIC);
    testtype(BIGFORM, "Test Bigform", 40, 0);
    testtype(NATIVE, "Test Native", 10, MF_FORESTSURVIVAL);
    testtype(SKIPPER, "Test Skipper", 12, MF_AMPHIBIAN);
    typefx(SKIPPER, FX_ENTERSEASIZE, 4);  // carries two troops of size 2
    testtype(BADFORM, "Test Badform", 10, 0);
    highestmon = MAXMNR;  // the test types lie past the shipped rows
    // A fixed start for the tests that draw without seeding for themselves.
    seedrandom(99);
  }
  void TearDown() override { highestmon = savedhighest; }
  const int32_t savedhighest = highestmon;
  // A new living unit of A, out of any squad.
  static int32_t add(int32_t mnr, int32_t lnr, int32_t snr = -1) {
    // Takes the index just above the highest in use, so units added one after another also follow
    // one another in unit order. The starvation test relies on this.
    int32_t u = highestunit + 1;
    unitrec &r = unit[u];
    clearunit(u);
    r.owner = FIXA;
    r.cnr = -1;
    setunitmnr(u, mnr);
    setunithp(u, mondata[mnr].hp);
    setunitlnr(u, lnr);
    setunitsnr(u, snr);
    r.age = 20;
    highestunit = u;
    return u;
  }
  // Makes the body first, then links both ways: the unit names its commander and the commander its
  // unit. Returns the commander's index, not the unit's; the name carries that index, and the
  // drowning test expects it in a message.
  static int32_t addcom(int32_t mnr, int32_t lnr) {
    const int32_t u = add(mnr, lnr);
    const int32_t c = highestcom + 1;
    clearcom(c);
    snprintf(com[c].name, COMNAMELEN, "Captain%d", c);
    unit[u].cnr = c;
    setcomunr(c, u);
    highestcom = c;
    return c;
  }
};

// Hit points across a form change: the lost ones go along, at least 1 is left.
TEST_F(UnitConditions, FormsKeepTheWounds) {
  struct {
    int32_t mnr, lnr, lost, wantmnr, wanthp;
  } rows[] = {
      {WALKER, FIXSEA, 10, SWIMMER, 10},   // 10 of 30 lost, a sea form of 20
      {WALKER, FIXSEA, 25, SWIMMER, 1},    // would fall below 1
      {WALKER, FIXSEA, 0, SWIMMER, 20},
      {SWIMMER, FIXCAPA, 5, PLAINFORM, 10},  // ashore it walks (25 of 30), then takes its open form
  };
  for (const auto &r : rows) {
    const int32_t u = add(r.mnr, r.lnr);
    setunithp(u, getmaxhp(u) - r.lost);
    dowatershape();
    EXPECT_EQ(unit[u].mnr, r.wantmnr) << r.mnr << " lost " << r.lost;
    EXPECT_EQ(unit[u].hp, r.wanthp) << r.mnr << " lost " << r.lost;
    // A finished row's unit is killed so that it does not take part as a living unit in the next
    // row's pass.
    setunithp(u, 0);
  }
  // A forced form carries half the loss.
  const int32_t u = add(WALKER, FIXCAPA);
  unit[u].fxid[0] = FX_FORCED;
  unit[u].fxval[0] = BIGFORM;
  // 20 of 30 is a loss of 10. The forced form takes over half of it, 5, so 40 becomes 35.
  setunithp(u, 20);
  shapechangefx(u);
  EXPECT_EQ(unit[u].mnr, BIGFORM);
  EXPECT_EQ(unit[u].hp, 40 - 5);
}

// The steps build on each other. On forested sea a walker first becomes a swimmer and then, by the
// swimmer's own forest form, a woodform. On plain sea the change to swimmer ends the matter,
// though the swimmer has an open form too. In a land forest the swimmer turns into a walker, which
// has no forest form and stays one.
TEST_F(UnitConditions, ASeaFormIsNotFollowedByTheOpenFormButByTheForestForm) {
  struct {
    uint32_t terrain;
    int32_t mnr, want;
  } rows[] = {
      {TER_SEA, WALKER, SWIMMER},
      {TER_SEA | TER_FOREST, WALKER, WOODFORM},
      {TER_FARM, WALKER, PLAINFORM},
      {TER_FOREST, SWIMMER, WALKER},
      {TER_SEA, SWIMMER, PLAINFORM},  // no change at sea: the open form follows
  };
  for (const auto &r : rows) {
    // The terrain of the one province is rewritten for each row, so terrain and starting type are
    // all that differ between rows.
    landgeo[FIXSEA].terrain = r.terrain;
    const int32_t u = add(r.mnr, FIXSEA);
    dowatershape();
    EXPECT_EQ(unit[u].mnr, r.want) << std::hex << r.terrain << " from " << r.mnr;
    setunithp(u, 0);
  }
}

// The forms are asked again only of the units changed since the last time
// and of those that were asked then: a unit given a form ability or another
// type since is asked as a first asking would ask it.
TEST_F(UnitConditions, AUnitGivenAFormSinceTheLastAskingIsAskedNextTime) {
  const int32_t gains = add(PLAINFORM, FIXSEA), retyped = add(BIGFORM, FIXSEA);
  // This first pass finds no form for either unit, so both are units that could be left out of the
  // next one.
  dowatershape();
  EXPECT_EQ(unit[gains].mnr, PLAINFORM);
  EXPECT_EQ(unit[retyped].mnr, BIGFORM);
  // The two ways in which a unit can gain a form later: an effect of its own, and a new type that
  // brings one. Either must bring it back into the asking.
  addunitfx(gains, FX_SEAFORM, SWIMMER, 0);
  setunitmnr(retyped, WALKER);
  dowatershape();
  EXPECT_EQ(unit[gains].mnr, SWIMMER);
  EXPECT_EQ(unit[retyped].mnr, SWIMMER);
}

TEST_F(UnitConditions, AFormOutsideTheMonsterTypesIsIgnored) {
  // The first number past the last type and one far beyond it.
  for (int32_t bad : {MAXMNR + 1, 30000}) {
    mondata[BADFORM].fxid[0] = FX_SEAFORM;
    mondata[BADFORM].fxval[0] = bad;
    mondata[BADFORM].fxid[1] = FX_FORCED;
    mondata[BADFORM].fxval[1] = bad;
    const int32_t u = add(BADFORM, FIXSEA);
    // Cleared in each round, so the message found below belongs to this value.
    clearlog();
    dowatershape();
    shapechangefx(u);
    EXPECT_EQ(unit[u].mnr, BADFORM) << bad;
    EXPECT_NE(readlog().find("Ignored form"), std::string::npos) << bad;
    setunithp(u, 0);
  }
}

TEST_F(UnitConditions, TroopsTheCommanderCannotCarryDrown) {
  const int32_t c = addcom(SKIPPER, FIXSEA);
  // A squad number from the block of SQUADSPERKDM numbers that starts at A's own offset.
  const int32_t squad = FIXA * SQUADSPERKDM + 40;
  com[c].snr[0] = squad;
  std::vector<int32_t> troops;
  // Three walkers of size 2 need 6, and the skipper carries 4: the first two stay afloat and the
  // third drowns.
  for (int32_t i = 0; i < 3; i++) troops.push_back(add(WALKER, FIXSEA, squad));
  mondata[WALKER].fxid[0] = 0;  // no sea form: they stay walkers
  const int32_t fish = add(FISH, FIXCAPA);
  const int32_t lost = addcom(WALKER, FIXSEA);  // a commander who cannot swim
  // The body's index is noted beforehand, because the link from a commander may not outlast his
  // death.
  const int32_t lostbody = com[lost].unr;
  clearlog();
  host_drown();
  checklandlists();
  EXPECT_GT(unit[troops[0]].hp, 0) << "carried";
  EXPECT_GT(unit[troops[1]].hp, 0) << "carried";
  EXPECT_EQ(unit[troops[0]].snr, squad);
  EXPECT_LE(unit[troops[2]].hp, 0) << "beyond his capacity";
  EXPECT_LE(unit[fish].hp, 0) << "a fish ashore";
  EXPECT_LE(unit[lostbody].hp, 0) << "a commander who cannot stay at sea";
  EXPECT_GT(unit[com[c].unr].hp, 0);
  const std::string log = readlog();
  EXPECT_NE(log.find("  Test Fish drowned\n"), std::string::npos) << log;
  EXPECT_NE(log.find("  Test Walker drowned\n"), std::string::npos) << log;
  char want[200];
  snprintf(want, sizeof want, "Captain%d the Test Walker drowned in %s.", lost, land[FIXSEA].name);
  // A lost commander is reported to his owner by name, while the troops above are looked for in
  // the log.
  EXPECT_EQ(messagetext(FIXA, "drowned"), want);
}

TEST_F(UnitConditions, AgingInTheTenthMonth) {
  // Turn 46 is three full years and ten months, and 45 below is month nine. Ages move only in the
  // former.
  gameturn = 12 * 3 + 10;
  struct {
    // The effect adds to the ordinary year: -1 cancels it, and 2 makes three years out of one.
    int32_t faster, years;
  } rows[] = {{-1, 0}, {0, 1}, {2, 3}};
  std::vector<int32_t> us;
  for (const auto &r : rows) {
    const int32_t u = add(WALKER, FIXCAPA);
    if (r.faster != 0) addunitfx(u, FX_AGESFASTER, r.faster, 1);
    us.push_back(u);
  }
  host_age();
  for (size_t i = 0; i < us.size(); i++) EXPECT_EQ(unit[us[i]].age, 20 + rows[i].years) << rows[i].faster;
  gameturn = 12 * 3 + 9;
  host_age();
  for (size_t i = 0; i < us.size(); i++) EXPECT_EQ(unit[us[i]].age, 20 + rows[i].years) << "not in month 9";
}

TEST_F(UnitConditions, UndersuppliedTroopsStarveByTheDraws) {
  // A holds the fort of the besieged province, which has none left to feed
  // it: supply 0 against the troops' usage, so the chance is capped at 90.
  landrec &l = land[FIXBESIEGED];
  l.fort = 0;
  landgeo[FIXBESIEGED].terrain = TER_FOREST;
  // Moves the fixture's units elsewhere, so that the draws in this province belong to the test's
  // own units.
  for (int32_t u = firstlandunit(FIXBESIEGED); u >= 0; u = nextlandunit(FIXBESIEGED, u)) setunitlnr(u, FIXCAPC);
  // The captain stands between the troops in unit order, so a draw for him
  // would shift every draw after it; the last troop's damage draws too.
  std::vector<int32_t> troops;
  int32_t captain = -1;
  for (int32_t i = 0; i < 8; i++) {
    if (i == 4) captain = com[addcom(WALKER, FIXBESIEGED)].unr;
    troops.push_back(add(i % 2 ? NATIVE : WALKER, FIXBESIEGED));
  }
  // Troops 3 and 7 start out starving, one healthy and one diseased, to reach the branches that a
  // fresh unit does not.
  unit[troops[3]].aff = STARVING;
  unit[troops[7]].aff = STARVING | AFF_DISEASED;
  mondata[WALKER].fxid[0] = 0;
  mondata[WALKER].fxid[1] = 0;
  const uint32_t seed = 4242;
  // The draws as the rules make them, unit by unit.
  seedrandom(seed);
  // The expected result is worked out with the same generator and seed, so the number and order of
  // the draws must match the host's, not just the odds.
  std::vector<uint64_t> want;
  for (int32_t u : troops) {
    uint64_t a = unit[u].aff;
    // For an ordinary unit this is 90 in 100. A native of the terrain draws from 400, which makes
    // it 22.5 in 100.
    if (random(nativeter(u) ? 400 : 100) < 90) {
      if (!(a & STARVING)) {
        a |= STARVING;
        if (random(100) < 10) a |= AFF_DISEASED;
      } else if (random(100) < 50) {
        // The value is thrown away, but the draw must be made: the host draws damage for a unit
        // already diseased, and leaving it out would shift the draws that follow.
        if (a & AFF_DISEASED) random(10);
        a |= AFF_DISEASED;
      }
    }
    want.push_back(a);
  }
  // Seeded again so that the host starts at the same point of the sequence as the calculation
  // above.
  seedrandom(seed);
  // One below the limit, so the first call shows the counter rising and the second shows it
  // stopping.
  l.supplysplit = 98;
  host_starve();
  for (size_t i = 0; i < troops.size(); i++) EXPECT_EQ(unit[troops[i]].aff & (STARVING | AFF_DISEASED), want[i]) << i;
  EXPECT_EQ(unit[captain].aff, 0u) << "commanders never starve";
  EXPECT_EQ(l.supplysplit, 99) << "the siege counter";
  host_starve();
  EXPECT_EQ(l.supplysplit, 99) << "at most 99";
  // The capital is not besieged, so its counter does not move.
  EXPECT_EQ(land[FIXCAPA].supplysplit, 0);
  EXPECT_NE(readlog().find("  land " + std::string(l.name) + " sup0 usage"), std::string::npos);
}

TEST_F(UnitConditions, StarvationMessagesByTheirThresholds) {
  landrec &l = land[FIXBESIEGED];
  l.fort = 0;
  for (int32_t u = firstlandunit(FIXBESIEGED); u >= 0; u = nextlandunit(FIXBESIEGED, u)) setunitlnr(u, FIXCAPC);
  for (int32_t i = 0; i < 10; i++) add(WALKER, FIXBESIEGED);
  mondata[WALKER].fxid[0] = 0;
  mondata[WALKER].fxid[1] = 0;
  seedrandom(1);
  host_starve();
  EXPECT_NE(messagetext(FIXA, "starving badly").find(l.name), std::string::npos) << "most of ten start at 90 %";
  // Six more months. By the draws in the test above a troop already starving falls ill with about
  // 45 in 100 each time, so after six some 3 in 100 would still be healthy.
  for (int32_t i = 0; i <= 5; i++) host_starve();
  // How many are ill decides which of two texts is sent. A missing one adds an empty string, so
  // either will do.
  const std::string ill = messagetext(FIXA, "Diseases are afflicting") + messagetext(FIXA, "diseases are flourishing");
  EXPECT_NE(ill.find(l.name), std::string::npos) << "the starving fall ill";
  // Supplies enough: the starving recover.
  for (int32_t u = firstlandunit(FIXBESIEGED); u >= 0; u = nextlandunit(FIXBESIEGED, u)) setunitlnr(u, FIXCAPA);
  clearlog();
  host_starve();
  EXPECT_NE(readlog().find("troops recovered in " + std::string(land[FIXCAPA].name)), std::string::npos);
}

TEST_F(UnitConditions, ExtraSupplyUsedCountsOnceForTheOwner) {
  landrec &l = land[FIXCAPA];
  for (int32_t i = 0; i < 6; i++) add(PLAINFORM, FIXCAPA);
  // Far more than the province can supply, so the shortage comes from this figure and not from the
  // six added units.
  l.supplyuse[1] = 5000;
  host_starve();
  EXPECT_EQ(l.supplyuse[1], 0u) << "cleared once counted";
  EXPECT_NE(readlog().find("  land " + std::string(l.name) + " sup"), std::string::npos) << "a shortage by the extra usage";
  // Cleared so that the recovery found below was logged by the second call. It can only be logged
  // because the first call left troops starving.
  clearlog();
  host_starve();
  EXPECT_NE(readlog().find("troops recovered in " + std::string(l.name)), std::string::npos) << "enough once it is gone";
}

TEST_F(UnitConditions, MadCommandersTakeOrdersOfTheirOwn) {
  // A commander whose order is frozen keeps it.
  const int32_t c = addcom(WALKER, FIXCAPA);
  com[c].host_order = 7;
  // With this mark set, neither of the two calls below may replace the order.
  addunitfx(com[c].unr, FX_ACTSMAD, 1, 1);
  madorders(c);
  tartarorders(c);
  EXPECT_EQ(com[c].host_order, 7);
  // Insanity clears the marks first, then every commander but the first
  // with his chance goes mad and is marked.
  addunitfx(com[c].unr, FX_INSANE, 100, 1);
  // Commander 0 gets the same certain chance as the other, so only his index can spare him.
  addunitfx(com[0].unr, FX_INSANE, 100, 1);
  const int32_t sane = addcom(WALKER, FIXCAPA);
  addunitfx(com[sane].unr, FX_INSANE, 100, 1);
  unit[com[sane].unr].aff |= AFF_FEEBLEMINDED;
  com[sane].host_order = 7;
  host_insanity();
  // The mark was already 1 from above; it is cleared and set again, not added up to 2.
  EXPECT_EQ(getownfx(com[c].unr, FX_ACTSMAD), 1);
  EXPECT_EQ(getownfx(com[0].unr, FX_ACTSMAD), 0) << "commander 0 is never mad";
  EXPECT_EQ(getownfx(com[sane].unr, FX_ACTSMAD), 0) << "the feeble-minded are not";
  EXPECT_EQ(com[sane].host_order, 7);
}

TEST_F(UnitConditions, VoidHorrorsAndManikins) {
  // Each row is a level, the type it must give and the largest number that may come. The number is
  // drawn, so only its range from 1 upwards is checked. Level -3 gives the same as 5, so low
  // levels share the last row.
  struct {
    int32_t level, mnr, most;
  } rows[] = {{30, 754, 2}, {20, 762, 1}, {18, 754, 1}, {16, 762, 1}, {15, 751, 1}, {14, 754, 4}, {13, 759, 2},
              {12, 750, 3}, {11, 755, 4}, {10, 966, 4}, {9, 752, 5},  {8, 753, 3},  {7, 758, 3},  {6, 757, 4},
              {5, 756, 6},  {-3, 756, 6}};
  for (const auto &r : rows) {
    int32_t n = 0;
    EXPECT_EQ(voidhorror(r.level, &n), r.mnr) << r.level;
    EXPECT_TRUE(n >= 1 && n <= r.most) << r.level << ": " << n;
  }
  // The type is drawn at random, hence twenty rounds. The third argument chooses between two
  // separate sets of types, tried here with 100 and 0.
  for (int32_t i = 0; i < 20; i++) {
    const int32_t m = randmanikin(0, 0, 100), l = randmanikin(0, 0, 0);
    EXPECT_TRUE(m == 314 || m == 718 || m == 1005 || m == 1006 || m == 1093) << m;
    EXPECT_TRUE(l == 313 || (l >= 712 && l <= 717 && l != 714)) << l;
  }
}

TEST_F(UnitConditions, InsanityGrowsMoreSlowlyTheMadderTheUnit) {
  struct {
    // In mode 0 the addition is halved from 50 on and quartered from 75: 8 becomes 4, then 2. Mode
    // -1 does so from 25 and 50 already, where 49 and 24 show the last value before a step. A
    // quarter of 2 would round to 0, but at least 1 is added.
    int32_t have, mode, amount, added;
  } rows[] = {{0, 0, 8, 8},  {49, 0, 8, 8},  {50, 0, 8, 4}, {75, 0, 8, 2}, {75, 0, 2, 1},
              {24, -1, 8, 8}, {25, -1, 8, 4}, {50, -1, 8, 2}, {0, 1, 8, 8}};
  for (const auto &r : rows) {
    const int32_t u = add(WALKER, FIXCAPA);
    if (r.have) addunitfx(u, FX_INSANE, r.have, 1);
    // The return value is the amount asked for, even where less was added; with 75 already there,
    // 8 is returned and the effect grows by 2.
    EXPECT_EQ(addfx309(u, r.amount, r.mode), r.amount);
    EXPECT_EQ(getownfx(u, FX_INSANE), r.have + r.added) << r.have << " mode " << r.mode;
  }
  const int32_t sane = add(WALKER, FIXCAPA);
  addunitfx(sane, 277, 1, 1);  // void sanity
  // A return of 0 tells the caller that the immune unit took nothing.
  EXPECT_EQ(addfx309(sane, 5, 0), 0);
  EXPECT_EQ(addfx309(sane, 5, 1), 5) << "mode 1 ignores immunity";
}

}  // namespace unitconditionstest

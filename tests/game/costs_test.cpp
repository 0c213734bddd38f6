// Prices of monster types, life spans and ages, the calendar, forts, and the
// prices of province defence and empowerment.
#include <gtest/gtest.h>
#include <cstring>
#include "foundation/random.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_ages.h"
#include "game/rules_calendar.h"
#include "game/rules_costs.h"
#include "game/rules_forts.h"
#include "game/rules_montypes.h"
#include "game/rules_prices.h"
#include "gamedata/forts.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/weapons.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace costs_test_file {

namespace {

enum { T = 6900, T2 = 6901, T3 = 6902, T4 = 6903 };
enum { WPN1 = 1990, WPN2 = 1991, ARM = 990 };
enum { FORT = 40, ADD1 = 41, ADD2 = 42 };
enum { NATION = 9 };
constexpr uint32_t GOODLEADER = 0x4000000;

// Magic skill rows of the made-up types, put at the end of the shipped table.
int32_t spellabend;
// Writes over the end row and puts a new one behind it, so the table is closed after every call.
// spellabend must already point at the end row, or shipped rows would be overwritten.
void addskill(int32_t mnr, int32_t key, int32_t value) {
  spellab[spellabend++] = {(int16_t)mnr, key, value};
  spellab[spellabend] = {-1, -1, 65535};
}

class Costs : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(10);
    if (!spellabend)
      while (spellab[spellabend].mnr >= 0) spellabend++;
    // Walks back over the rows that addskill appended for T to T4 and stops at the first row of
    // another type. The end row written next cuts off what an earlier test left.
    for (int32_t i = spellabend - 1; i >= 0 && spellab[i].mnr >= T && spellab[i].mnr <= T4; i--) spellabend = i;
    spellab[spellabend] = {-1, -1, 65535};
    for (int32_t t : {T, T2, T3, T4}) maketype(t, "Test Kind", 10);
  }
  static int32_t price(int32_t gcost, uint64_t flags, uint32_t flags3, fxlist fx, int32_t ascom) {
    maketype(T, "Test Kind", 10);
    mondata[T].gcost = (int16_t)gcost;
    mondata[T].flags = flags;
    mondata[T].flags3 = flags3;
    for (auto &f : fx) addtypefx(T, (uint16_t)f.first, f.second);
    return getgcost(T, ascom);
  }
};

// From 10000 up, gcost holds a base price to which the qualities are added; 4999 is the price
// itself. Spy and seducer give 40 + 60 = 100, plus half of the leadership's 30, so 115. The slow
// recruit gives 100 less a tenth, 90.
TEST_F(Costs, GoldCostFromTheTypesQualities) {
  struct row {
    int32_t gcost;
    uint64_t flags;
    uint32_t flags3;
    fxlist fx;
    int32_t ascom, want;
    const char *why;
  } rows[] = {
      {4999, 0, 0, {}, 1, 4995, "a table price, charged in steps of 5"},
      {25, 0, 0, {}, 0, 25, "a unit up to 30 is charged unchanged"},
      {10030, 0, 0, {}, 0, 30, "no qualities"},
      {10030, 0, 0, {}, 1, 60, "a commander leads ordinarily: 30"},
      {10040, MF_HOLY | MF_MOUNTED, 0, {}, 0, 70, "(40 + 15) * 130 / 100 = 71"},
      {10000, 0, 0, {{213, 1}, {298, 1}}, 1, 115, "spy 40 + seducer 60, leadership half"},
      {10000, 0, GOODLEADER, {}, 1, 60, "a good leader"},
      {10000, 0, 0, {{112, 1}}, 1, 45, "a sailor leads half again as well"},
      {10000, 0, 0, {{368, -5}}, 1, 10, "uninspiring counts at most -2"},
      {10000, MF_STEALTHY, 0, {{354, 1}, {355, 1}}, 1, 105, "healers and stealth"},
      {10000, MF_SLOWREC, 0, {}, 0, 0, "slow to recruit takes a tenth"},
      {10100, MF_SLOWREC, 0, {}, 0, 90, ""},
      {9000, 0, 0, {}, 0, 0, "never below 0"},
  };
  for (const row &r : rows) EXPECT_EQ(price(r.gcost, r.flags, r.flags3, r.fx, r.ascom), r.want) << r.why;
  mondata[T].gcost = 4999;
  // gmc gives the price before getgcost rounds it to steps of 5.
  EXPECT_EQ(gmc(T, 0, 0), 4999);
}

// Of magic, priesthood and leadership the dearest counts in full and the others by half: 90 + 30 /
// 2 + 40 / 2 = 125. The third argument of gmc places a certain random path for the highest price
// (1) or the lowest (0).
TEST_F(Costs, MagicAndPriestsPriceTheirLevels) {
  mondata[T].gcost = 10000;
  addskill(T, 0, 2);  // fire 2: the top path
  EXPECT_EQ(gmc(T, 1, 0), 90 + 15) << "magic 90 with the leadership of 30 halved";
  addskill(T, 8, 2);
  EXPECT_EQ(gmc(T, 1, 0), 90 + 15 + 20) << "priest 40 halved";
  // A certain random path goes where it helps most, or least.
  maketype(T2, "Test Mage", 10);
  mondata[T2].gcost = 10000;
  addskill(T2, 0, 2);
  // With a path mask as key the value is a percent chance and not a level: 100 is one sure level
  // in either path, and 50 adds nothing.
  addskill(T2, 0x80 | 0x100, 100);  // fire or air, certain
  addskill(T2, 0x100, 50);          // a mere chance: not priced
  EXPECT_EQ(gmc(T2, 1, 1), 150 + 15) << "fire 3";
  EXPECT_EQ(gmc(T2, 1, 0), 90 + 20 + 15) << "fire 2, air 1";
  // The dearest outcome weighs three times as much as the cheapest: 125 + 3 * 165 = 620, and a
  // quarter of that is 155.
  EXPECT_EQ(getgcost(T2, 1), (125 + 3 * 165) / 4 / 5 * 5);
  // A random elemental level counts as certain.
  maketype(T3, "Test Adept", 10);
  mondata[T3].gcost = 10000;
  addskill(T3, 51, 1);
  EXPECT_EQ(gmc(T3, 1, 0), 30 + 15);
  addtypefx(T3, 118, 50);   // magic boost: +50 %
  addtypefx(T3, 121, -3);   // a poor researcher costs at most 5 less
  EXPECT_EQ(gmc(T3, 1, 0), 45 - 5 + 15);
}

TEST_F(Costs, ShapesArePricedByTheirFirstForm) {
  mondata[T].gcost = 10030;
  mondata[T2].gcost = 10500;
  // T2 names T as another shape and takes its price: 30 + 30 for leading = 60, where T2's own base
  // is 500.
  addtypefx(T2, 193, T);
  EXPECT_EQ(gmc(T2, 1, 0), 60);
  EXPECT_EQ(gmc(-1, 1, 0), 0);
  EXPECT_EXIT(gmc(MAXMNR + 1, 0, 0), testing::ExitedWithCode(1), "gmc");
}

TEST_F(Costs, ResourcesAndUpkeep) {
  memset(&weapondata[WPN1], 0, sizeof weapondata[WPN1]);
  memset(&weapondata[WPN2], 0, sizeof weapondata[WPN2]);
  memset(&armordata[ARM], 0, sizeof armordata[ARM]);
  weapondata[WPN1].rcost = 3;
  weapondata[WPN2].rcost = 5;
  armordata[ARM].rcost = 4;
  mondata[T].weapons[0] = WPN1;
  mondata[T].weapons[1] = WPN2;
  mondata[T].armors[0] = ARM;
  mondata[T].rcost = 1;
  // The equipment costs 3 + 5 + 4 = 12, scaled by the size of 2: 1 + 2 * 12 * 50 / 100 = 13.
  // Effect 265 puts 3 in place of that 2, which gives 19.
  EXPECT_EQ(getrescost(T), 1 + 2 * 12 * 50 / 100);
  addtypefx(T, 265, 3);
  EXPECT_EQ(getrescost(T), 1 + 3 * 12 * 50 / 100) << "priced as of another size";
  EXPECT_EQ(getrescost(-1), 0);

  mondata[T].gcost = 10040;
  int32_t u = placeunit(T, 5, 1);
  EXPECT_EQ(getupkeep(u), 40);
  mondata[T].flags = MF_HOLY;
  // Holiness raises the price to 40 * 130 / 100 = 52, rounded to 50, but halves the upkeep, which
  // leaves 25.
  EXPECT_EQ(getupkeep(u), 52 / 5 * 5 / 2);
  unit[u].home = -2;
  EXPECT_EQ(getupkeep(u), 0) << "a hired mercenary";
  unit[u].home = 1;
  unit[u].ben |= BEN_PROPHET;
  EXPECT_EQ(getupkeep(u), 0);
  mondata[T].flags = 0;
  int32_t c = placecom(T, 5, 1);
  EXPECT_EQ(getupkeep(com[c].unr), getgcost(T, 1));
  EXPECT_EQ(getupkeep(-1), 0);
}

// The rows fix which quality wins when several hold: undead alone gives 500, with demon or
// ethereal 1000. For animals the mr field decides, 30 years at 6 and 14 at 5.
TEST_F(Costs, LifeSpansOfTheKinds) {
  struct row {
    uint64_t flags;
    int16_t size, mr;
    fxlist fx;
    int32_t want;
  } rows[] = {
      {0, 2, 10, {}, 50},
      {MF_DEMON | MF_UNDEAD, 2, 10, {}, 1000},
      {MF_UNDEAD, 2, 10, {}, 500},
      {MF_UNDEAD | MF_ETHEREAL, 2, 10, {}, 1000},
      {MF_INANIMATE, 3, 10, {}, 1200},
      {MF_ETHEREAL, 2, 10, {}, 150},
      {MF_HEAL, 2, 10, {}, 90},
      {MF_ANIMAL, 2, 6, {}, 30},
      {MF_ANIMAL, 2, 5, {}, 14},
      {MF_COLDBLOOD, 2, 10, {}, 75},
      {0, 2, 10, {{284, 70}}, 70},
      {0, 6, 10, {{242, 1}, {284, 700}}, 1000},
      {0, 6, 10, {{243, 1}, {284, 1200}}, 1200},
      {0, 4, 10, {{242, 1}}, 500},
  };
  for (const row &r : rows) {
    maketype(T, "Test Kind", 10);
    mondata[T].flags = r.flags;
    mondata[T].size = r.size;
    mondata[T].mr = r.mr;
    for (auto &f : r.fx) addtypefx(T, (uint16_t)f.first, f.second);
    EXPECT_EQ(montypeage(T), r.want) << "flags " << r.flags;
  }
  EXPECT_EQ(montypeage(-1), 0);
}

TEST_F(Costs, MagicLengthensACommandersLife) {
  int32_t c = placecom(T, 5, 1);
  int32_t u = com[c].unr;
  com[c].paths[6] = 2;
  com[c].paths[0] = 1;
  EXPECT_EQ(unitlifespan(u), 95) << "v 100, step 5";
  mondata[T].flags = MF_UNDEAD;
  com[c].paths[5] = 2;
  EXPECT_EQ(unitlifespan(u), 500 + 2 * 500 / 2);
  mondata[T].flags = 0;
  addtypefx(T, 189, 10);  // regeneration doubles the span
  com[c].paths[6] = 0;
  com[c].paths[0] = 2;
  // paths[5] is still 2 but no longer counts, since the type is not undead: 50 doubled is 100,
  // less two steps of 5 is 90.
  EXPECT_EQ(unitlifespan(u), 100 - 2 * 5);
  int32_t plain = placeunit(T2, 5, 1);
  com[c].paths[0] = 0;
  EXPECT_EQ(unitlifespan(plain), 50);
}

// For a span of 50 the levels begin at 1, 1.2, 1.4, 1.6, 2 and 3 times the span, and an age
// exactly on a limit has the higher level.
TEST_F(Costs, OldAgeLevels) {
  int32_t u = placeunit(T, 5, 1);
  struct row {
    int16_t age;
    int32_t level;
  } rows[] = {{49, 0}, {50, 1}, {59, 1}, {60, 2}, {69, 2}, {70, 3}, {80, 4}, {99, 4}, {100, 5}, {149, 5}, {150, 6}};
  for (const row &r : rows) {
    unit[u].age = r.age;
    EXPECT_EQ(oldage(u), r.level) << "age " << r.age;
  }
  // 1.2 times a life span that floating point holds inexactly.
  int32_t c = placecom(T2, 5, 1);
  com[c].paths[6] = 2;
  com[c].paths[0] = 1;
  // The paths give this commander a span of 95, and 95 * 12 / 10 is exactly 114, so the limit must
  // count as reached.
  unit[com[c].unr].age = 114;
  EXPECT_EQ(oldage(com[c].unr), 2);
  EXPECT_EQ(oldage(-1), 0);
}

TEST_F(Costs, StartAges) {
  // A third of the span plus 4, in whole numbers: 16 + 4 = 20. Below, fire 2 adds 100 / 7 = 14,
  // good leadership 5 and effect 286 its value 3, which makes 42.
  EXPECT_EQ(startage(T), 50 / 3 + 4);
  addskill(T, 0, 2);
  EXPECT_EQ(startage(T), 20 + 2 * 50 / 7) << "mages are older";
  mondata[T].flags3 = GOODLEADER;
  addtypefx(T, 286, 3);
  EXPECT_EQ(startage(T), 20 + 14 + 5 + 3);
  mondata[T2].flags = MF_UNDEAD;  // 500 years
  addskill(T2, 8, 2);
  EXPECT_EQ(startage(T2), 500 / 3 + 4 + 2 * 500 / 8);
  addtypefx(T3, 317, 6);
  seedrandom(7);
  int32_t want = 20 + drn(6);
  seedrandom(7);
  EXPECT_EQ(startage(T3), want) << "one open-ended die";
  addtypefx(T3, 285, 17);
  seedrandom(7);
  int32_t fresh = peekrandom(1000);
  // Effect 285 sets the age outright, yet startage must still draw its number, or the later rolls
  // from the same seed would shift.
  EXPECT_EQ(startage(T3), 17);
  EXPECT_NE(peekrandom(1000), fresh) << "the die is still rolled";
  EXPECT_EQ(startage(-1), 20);
  EXPECT_EXIT(startage(MAXMNR + 1), testing::ExitedWithCode(1), "startage: bad mnr");
}

TEST_F(Costs, BaseFormsAndRandomTypes) {
  mondata[T].hp = 10;
  mondata[T2].hp = 20;
  addtypefx(T, 193, T2);   // changes into a stronger shape: that one is the base
  EXPECT_EQ(basemontype(T), T2);
  // Links are followed to the end: T3 leads to T and T to T2. Effect 335 counts rows backwards, so
  // 1 on T4 means T3, and the same chain ends at T2.
  addtypefx(T3, 195, T);   // a later shape of T
  EXPECT_EQ(basemontype(T3), T2);
  addtypefx(T4, 335, 1);   // grown from the row before, which is a shape of T
  EXPECT_EQ(basemontype(T4), T2);
  addtypefx(T2, 193, T);   // a circle in damaged data still ends
  basemontype(T);

  for (int32_t t : {T, T2, T3, T4}) maketype(t, "Test Kind", 10);
  addtypefx(T, 4321, 5);
  addtypefx(T2, 4321, 7);
  mondata[T].flags = MF_FLYING;
  mondata[T2].flags = MF_FLYING;
  // The last two arguments are the lowest and highest value of the effect: 5 to 6 fits T alone, 5
  // to 7 both types. All flags asked for must be present, so adding MF_UNDEAD leaves no type and
  // gives -1.
  EXPECT_EQ(randmonflags(MF_FLYING, 0, 4321, 5, 6), T);
  EXPECT_EQ(randmonflags(MF_FLYING | MF_UNDEAD, 0, 4321, 5, 7), -1);
  int32_t seen = 0;
  for (int32_t i = 0; i < 40; i++) seen |= randmonflags(0, 0, 4321, 5, 7) == T ? 1 : 2;
  EXPECT_EQ(seen, 3);
}

// Turn 29 is 2 * 12 + 5, so month 5 of year 3, and 5 / 3 makes it season 1. A turn of -1 counts as
// turn 0.
TEST(Calendar, MonthYearAndSeason) {
  struct row {
    int32_t turn, month, year, season;
  } rows[] = {{-1, 0, 1, 0}, {0, 0, 1, 0}, {2, 2, 1, 0}, {3, 3, 1, 1}, {8, 8, 1, 2},
              {11, 11, 1, 3}, {12, 0, 2, 0}, {29, 5, 3, 1}};
  for (const row &r : rows) {
    gameturn = r.turn;
    EXPECT_EQ(month(), r.month) << r.turn;
    EXPECT_EQ(year(), r.year) << r.turn;
    EXPECT_EQ(season(), r.season) << r.turn;
  }
}

class Forts : public testing::Test {
 protected:
  void SetUp() override {
    emptygame(10);
    fortdata[FORT] = {"Test Keep", 1, 10, 10, 50, 100, 3, 0x1};
    fortdata[ADD1] = {"Test Tower", 1, 2, 5, 0, 50, 1, 0x10000};
    fortdata[ADD2] = {"Test Well", 1, 0, 3, 20, 30, 1, 0x4};
    land[3].fort = FORT;
    land[3].fortopts[0] = ADD1;
    land[3].fortopts[1] = ADD2;
    makenation(NATION, {});
  }
};

TEST_F(Forts, AFortAddsUpWithItsAdditions) {
  EXPECT_EQ(fortdef(FORT, 3), 18);
  EXPECT_EQ(fortdef(FORT, 4), 10);
  EXPECT_EQ(fortadmin(3), 12);
  EXPECT_EQ(fortsupply(3), 70);
  EXPECT_EQ(fortflags(3), 0x10005u);
  addench(69, 3, 5);
  EXPECT_EQ(fortdef(FORT, 3), 1018);
  land[3].fortopts[0] = 0;  // the list ends at the first empty slot
  // ADD2 is still in the second slot but is not reached, so its 20 is missing from the 70.
  EXPECT_EQ(fortsupply(3), 50);
  land[3].fort = 0;
  EXPECT_EQ(fortadmin(3), 0);
  EXPECT_EQ(fortflags(3), 0u);
  EXPECT_EXIT(fortdef(-1, 3), testing::ExitedWithCode(1), "fortdef");
}

TEST_F(Forts, CostsAndStartForts) {
  EXPECT_EQ(fortcost(NATION, FORT), 100);
  makenation(NATION, {{265, 20}});
  EXPECT_EQ(fortcost(NATION, FORT), 120);
  EXPECT_EQ(fortcost(NATION, 49), 0) << "an empty row after the END row";
  EXPECT_EXIT(fortcost(NATION, 50), testing::ExitedWithCode(1), "fortcost");
  EXPECT_EXIT(fortcost(-1, FORT), testing::ExitedWithCode(1), "fortcost");

  // The era picks the fort, effect 264 overrides the era, and a sea province gives an underwater
  // fort. With province -1 there is no terrain to look at, and effect 293 decides for the sea.
  setterrain(5, TER_SEA);
  struct row {
    fxlist feats;
    uint16_t era;
    int32_t lnr, want;
  } rows[] = {
      {{}, 1, 3, FT_FORTRESS},     {{}, 2, 3, FT_CASTLE},
      {{}, 3, 3, FT_CITADEL},      {{{264, 0}}, 3, 3, FT_PALISADES},
      {{{264, 2}}, 1, 3, FT_CASTLE}, {{}, 2, 5, FT_BASALTCASTLE},
      {{{264, 0}}, 2, 5, FT_KELPPALISADES}, {{{293, 1}}, 1, -1, FT_KELPFORTRESS},
      {{}, 1, -1, FT_FORTRESS},
  };
  for (const row &r : rows) {
    makenation(NATION, r.feats);
    gameinfo.era = r.era;
    EXPECT_EQ(startfort(NATION, r.lnr), r.want) << "era " << r.era << " province " << r.lnr;
  }
}

TEST_F(Forts, DefenceAndEmpowermentPrices) {
  land[3].owner = NATION;
  land[3].poptype = 40;
  int32_t plain = 0, friendly = 0;
  for (int32_t d = 1; d <= 3; d++) plain += defencevalue(3, d);
  // The province's type 40 comes second, so the search must not stop at the first 270.
  makenation(NATION, {{270, 41}, {270, 40}});
  for (int32_t d = 1; d <= 3; d++) friendly += defencevalue(3, d);
  EXPECT_EQ(plain, 6);
  EXPECT_EQ(friendly, 3);
  EXPECT_EQ(defencevalue(3, 10), 8);
  EXPECT_EQ(defencevalue(-1, 5), 0);

  int32_t c = placecom(T, NATION, 3);
  // The first level costs 50; after that the prices fit 15 * (level + 1), 30 at level 1 and 60 at
  // level 3.
  for (auto [level, gems] : {std::pair{0, 50}, {1, 30}, {3, 60}}) {
    com[c].paths[4] = (uint8_t)level;
    EXPECT_EQ(empowercost(c, 4), gems) << "level " << level;
  }
}

}  // namespace

}  // namespace costs_test_file

// The checks every ritual shares, the legal targets and their reach, the
// ritual order, and the best province for a site search.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "game/findpath.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/unitfx.h"
#include "game/units.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "magic/ritualchecks.h"
#include "magic/ritualorders.h"
#include "tests/magic/magicfixture.h"
#include "tests/magic/ritualharness.h"

namespace {

// Four scratch rows: RCSPELL is filled again by each SetUp(), RCSPELL2 becomes its ranged twin in
// the cancelled-dialog test, and RCSITE carries the gem discount. RCTYPE is the immobile type, and
// the rows just below it hold the susceptibility subjects.
enum { RCSPELL = 650, RCSPELL2 = 651, RCSITE = 1990, RCTYPE = 6950 };

// The tests share one starting point: a mage of kingdom A standing in A's capital, and the ritual
// RCSPELL that he can just cast. The table tests call SetUp() again before each case, so a case
// may change the spell, the mage or the treasury without undoing it.
class RitualChecks : public MagicTest {
 public:
  void SetUp() override {
    MagicTest::SetUp();
    ritualgame();
    // Level 3 equals the level ritual() asks for. Raising the row to 4 puts it one step out of his
    // reach, and a single bonus level brings it back.
    mage = ritualmage(FIXA, FIXCAPA, P_ASTRAL, 3);
    // A fatigue of 1000 is a cost of 10 gems, the number that the gem and cost checks below count
    // from.
    ritual(RCSPELL, 10081, 1000);
  }
  // A ritual row of the astral path at level 3.
  spellrow &ritual(int32_t row, int32_t effect, int32_t fatigue) {
    // After the name come the school, the research level, the path and the path level: school 4,
    // level 0, astral 3. The effect and the fatigue are written afterwards, over whatever
    // makespell() left there.
    makespell(row, "Test Ritual", 4, 0, P_ASTRAL, 3);
    spellrow &s = spelldata[row];
    s.effect = (int16_t)effect;
    s.fatiguecost = (int16_t)fatigue;
    return s;
  }
  // Looked up at each call because a repeated SetUp() creates a new mage, whose unit number need
  // not be the old one.
  int32_t munr() const { return com[mage].unr; }
  int32_t mage = -1;
};

// ccls() answers 1 for castable or one of the CCLS_ refusals, and it writes the gem cost through
// its pointer in both events. Each case therefore checks the verdict and the cost together.
TEST_F(RitualChecks, CclsRefusalsInTheirOrder) {
  // Made once before the loop. The three immobile cases put the mage into this type, so its row
  // has to outlast the SetUp() calls in between.
  maketype(RCTYPE, "Rooted Seer", 10);
  mondata[RCTYPE].flags |= MF_IMMOBILE;
  struct cclscase {
    const char *what;
    // The fixture comes in as an argument, which lets a lambda without captures reach the current
    // mage's unit.
    std::function<void(RitualChecks &)> set;
    int32_t want, cost;
  } cases[] = {
      {"castable", [](RitualChecks &) {}, 1, 10},
      {"a battle spell reports its ritual cost", [](RitualChecks &t) {
         spelldata[RCSPELL].effect = 2;
         // 2500 / 100 = 25. The cost is filled in although the spell is refused.
         spelldata[RCSPELL].fatiguecost = 2500;
         (void)t;
       }, CCLS_NOTRITUAL, 25},
      {"level too low", [](RitualChecks &) { spelldata[RCSPELL].pathlevel[0] = 4; }, CCLS_LEVEL, 10},
      {"a master ritualist reaches one level more", [](RitualChecks &t) {
         spelldata[RCSPELL].pathlevel[0] = 4;
         // 3 + 1 = 4 meets the raised demand exactly.
         addunitfx(t.munr(), FX_MASTERRIT, 1, 0);
       }, 1, 10},
      {"the bonus counts for the second path", [](RitualChecks &t) {
         spelldata[RCSPELL].path[1] = P_DEATH;
         spelldata[RCSPELL].pathlevel[1] = 1;
         // The mage has no death at all, so 0 + 1 = 1 is just enough for the second path. The next
         // case takes the bonus away and fails on the same row.
         addunitfx(t.munr(), FX_MASTERRIT, 1, 0);
       }, 1, 10},
      {"second path too low", [](RitualChecks &) {
         spelldata[RCSPELL].path[1] = P_DEATH;
         spelldata[RCSPELL].pathlevel[1] = 1;
       }, CCLS_LEVEL, 10},
      {"too few gems", [](RitualChecks &) { kingdom[FIXA].gems[P_ASTRAL] = 9; }, CCLS_GEMS, 10},
      {"only under water", [](RitualChecks &) { spelldata[RCSPELL].spec = 0x2000000; }, CCLS_NEEDWATER, 10},
      {"not under water", [](RitualChecks &t) { setunitlnr(t.munr(), FIXSEA); }, CCLS_NOTWATER, 10},
      {"castable under water", [](RitualChecks &t) {
         setunitlnr(t.munr(), FIXSEA);
         // This bit lifts the ban that the case before runs into: same sea province, same mage,
         // but now castable.
         spelldata[RCSPELL].spec = 0x800000;
       }, 1, 10},
      {"immobile army travel", [](RitualChecks &t) {
         setunitmnr(t.munr(), RCTYPE);
         // Army travel is refused to an immobile caster outright, whereas effect 10019 below needs
         // FX_UNTELEPORTABLE as well before it is refused.
         spelldata[RCSPELL].effect = 10077;
       }, CCLS_IMMOBILE, 10},
      {"immobile and unteleportable", [](RitualChecks &t) {
         setunitmnr(t.munr(), RCTYPE);
         spelldata[RCSPELL].effect = 10019;
         addunitfx(t.munr(), FX_UNTELEPORTABLE, 1, 0);
       }, CCLS_IMMOBILE, 10},
      {"immobile may still teleport himself", [](RitualChecks &t) {
         setunitmnr(t.munr(), RCTYPE);
         spelldata[RCSPELL].effect = 10019;
       }, 1, 10},
      {"wrong terrain at the caster", [](RitualChecks &) { setspellattr(RCSPELL, FX_ONLYGEOSRC, TER_FOREST); }, CCLS_TERRAIN, 10},
      {"right terrain at the caster", [](RitualChecks &) { setspellattr(RCSPELL, FX_ONLYGEOSRC, TER_FARM | TER_FOREST); }, 1, 10},
  };
  for (const cclscase &c : cases) {
    // Starts the case from a fresh mage, row and treasury. Without it the raised path level of one
    // case would spoil the next.
    SetUp();
    c.set(*this);
    // No case expects -99, so a path through ccls() that forgets to write the cost shows up as a
    // failure.
    int32_t cost = -99;
    EXPECT_EQ(ccls(mage, RCSPELL, &cost), c.want) << c.what;
    EXPECT_EQ(cost, c.cost) << c.what;
  }
  // A number from an orders file past the table is no ritual and costs nothing.
  int32_t cost = -99;
  EXPECT_EQ(ccls(mage, 2990, &cost), CCLS_NOTRITUAL);
  EXPECT_EQ(cost, 0);
  EXPECT_EQ(ritualgemcost(mage, 2990), 0);
  // A caster of -1 and a negative spell number are answered with 0 as well, before either could
  // serve as an index.
  EXPECT_EQ(ritualgemcost(-1, RCSPELL), 0);
  EXPECT_EQ(ritualgemcost(mage, -1), 0);
}

// The fatigue is first turned into whole gems, then reduced, with fractions going against the
// caster. 2500 at 30 percent: 25 gems less 7.5 leaves 17.5, charged as 18. 1000 at 79 percent
// leaves 2.1, charged as 3, while 80 and 100 percent both give 2. A fatigue of 50 is already 0
// gems before any discount.
TEST_F(RitualChecks, GemCostDiscountsStopAtEightyPercent) {
  struct costcase {
    int32_t fatigue, discount, want;
  } cases[] = {{2500, 30, 18}, {2500, 0, 25}, {1000, 100, 2}, {1000, 80, 2}, {1000, 79, 3}, {50, 30, 0}};
  for (const costcase &c : cases) {
    SetUp();
    spelldata[RCSPELL].fatiguecost = (int16_t)c.fatigue;
    spelldata[RCSPELL].school = 4;
    // The attribute code is 60 plus the school it cheapens, so 60 + 4 matches the school set on
    // the line above.
    makesite(RCSITE, {{60 + 4, c.discount}});
    land[FIXCAPA].sites[0] = RCSITE;
    land[FIXCAPA].siteknown[0] = 1;
    // Empties the second slot so that the discount comes from the test's own site.
    land[FIXCAPA].sites[1] = 0;
    EXPECT_EQ(ritualgemcost(mage, RCSPELL), c.want) << c.fatigue << " at " << c.discount;
  }
  // A site of another school gives nothing.
  spelldata[RCSPELL].fatiguecost = 1000;
  // The site still offers the 30 percent of the last case, but for school 4. The full 10 gems show
  // that the school has to match.
  spelldata[RCSPELL].school = 3;
  EXPECT_EQ(ritualgemcost(mage, RCSPELL), 10);
}

TEST_F(RitualChecks, Susceptibility) {
  // want is a percentage: 100 for the ordinary effect, 200 or 300 for a strengthened one, 0 for an
  // untouched unit. lo and hi are the spell's condition bits; lo uses the values of a spell's
  // spec, such as 0x4000000 for undead only. Neighbouring rows often differ in a single field to
  // pin a limit, as with fire resistance 19 (100) and 20 (0).
  struct suscase {
    const char *what;
    uint64_t flags;
    uint32_t flags3;
    int32_t fx, fxval, mor, enc, effect;
    uint32_t lo, hi;
    int32_t want;
  } cases[] = {
      {"plain", 0, 0, 0, 0, 10, 3, 2, 0, 0, 100},
      {"undead to holy", MF_UNDEAD, 0, 0, 0, 10, 3, 24, 0, 0, 300},
      {"demon to holy", MF_DEMON, 0, 0, 0, 10, 3, 24, 0, 0, 300},
      {"undead to sacred holy", MF_UNDEAD, 0, 0, 0, 10, 3, 24, 0x8000, 0, 0},
      {"holy type to sacred", MF_HOLY, 0, 0, 0, 10, 3, 2, 0x8000, 0, 100},
      {"demon bane", MF_DEMON, 0, 0, 0, 10, 3, 107, 0, 0, 300},
      {"magic being", 0, MF3_MAGICBEING, 0, 0, 10, 3, 73, 0, 0, 200},
      {"only inanimate", 0, 0, 0, 0, 10, 3, 96, 0, 0, 0},
      {"inanimate", MF_INANIMATE, 0, 0, 0, 10, 3, 96, 0, 0, 100},
      {"only demons", 0, 0, 0, 0, 10, 3, 106, 0, 0, 0},
      {"stone being", 0, 0, 280, 1, 10, 3, 99, 0, 0, 0},
      {"fearless", 0, 0, 0, 0, 20, 3, 4, 0, 0, 0},
      {"fire resistance 20", 0, 0, 198, 20, 10, 3, 2, 0x20, 0, 0},
      {"fire resistance 19", 0, 0, 198, 19, 10, 3, 2, 0x20, 0, 100},
      {"cold resistance", 0, 0, 201, 25, 10, 3, 2, 0x200, 0, 0},
      {"mindless to mind", 0, 0, 0, 0, 50, 3, 2, 0x20000, 0, 0},
      {"animals only", 0, 0, 0, 0, 10, 3, 2, 0, 0x10000, 0},
      {"animals only, an animal", MF_ANIMAL, 0, 0, 0, 10, 3, 2, 0, 0x10000, 100},
      {"undead only", 0, 0, 0, 0, 10, 3, 2, 0x4000000, 0, 0},
      {"undead immune", MF_UNDEAD, 0, 0, 0, 10, 3, 2, 0x80000, 0, 0},
      {"inanimate immune", MF_INANIMATE, 0, 0, 0, 10, 3, 2, 0x20000000, 0, 0},
      {"caves only", 0, 0, 0, 0, 10, 3, 2, 0, 0x20000, 0},
      {"no encumbrance to fatigue", 0, 0, 0, 0, 10, 0, 3, 0, 0, 0},
      {"flying immune", MF_FLYING, 0, 0, 0, 10, 3, 2, 0, 0x4000, 0},
      {"flying immune, walking", 0, 0, 0, 0, 10, 3, 2, 0, 0x4000, 100},
  };
  // Each case gets a type of its own, from 6911 upwards, because addtypefx() adds to a row and one
  // subject's resistance would otherwise stay for the next. The 25 cases end at 6935, short of
  // RCTYPE.
  int32_t row = RCTYPE - 40;
  for (const suscase &c : cases) {
    const int32_t type = ++row;
    maketype(type, "Subject", 10);
    monrow &m = mondata[type];
    m.flags = c.flags;
    m.flags3 = c.flags3;
    m.mor = (int16_t)c.mor;
    m.enc = (int16_t)c.enc;
    // An fx of 0 in the table means that the subject has no extra attribute.
    if (c.fx) addtypefx(type, (uint16_t)c.fx, c.fxval);
    const int32_t u = newunits(type, FIXA, 1, FIXCAPA, -1);
    // A failed creation must stop here: susceptibility() answers 0 for unit -1, which would pass
    // unnoticed in the cases that want 0.
    ASSERT_GE(u, 0);
    EXPECT_EQ(susceptibility(u, c.effect, c.lo, c.hi), c.want) << c.what;
  }
  EXPECT_EQ(susceptibility(-1, 2, 0, 0), 0);
  // A pretender cannot be struck by effect 28, a prophet not by 29.
  unit[munr()].ben2 |= BEN2_PRETENDER;
  // The pretender mark alone is enough to stop both effects; the unit is not made a prophet here.
  EXPECT_EQ(susceptibility(munr(), 28, 0, 0), 0);
  EXPECT_EQ(susceptibility(munr(), 29, 0, 0), 0);
  // The same marked unit takes effect 27 in full, so the two zeros above belong to those effects
  // and not to a general immunity.
  EXPECT_EQ(susceptibility(munr(), 27, 0, 0), 100) << "an astral mage";
}


// Adds the player's side to the shared checks: stc() judges a chosen target, castrit() runs the
// dialogs and writes the order. ritualgame() has set textonly, so the texts of a refusal can be
// read from standard output.
class RitualOrders : public RitualChecks {
 public:
  // stc with the player told, and what he was told.
  int32_t told(int32_t lnr, std::string *text) {
    testing::internal::CaptureStdout();
    // The last argument asks for the text. The capture has to be closed before r is returned, or
    // the next capture would fail.
    const int32_t r = stc(mage, RCSPELL, lnr, 1);
    *text = testing::internal::GetCapturedStdout();
    return r;
  }
};

// stc() returns the province itself when it is a legal target and -1 when it is not. Each case
// asks twice, once with reporting and once without: the verdict must agree, and the second call
// must print nothing.
TEST_F(RitualOrders, StcRefusesWithItsTexts) {
  struct stccase {
    const char *what;
    // No argument is needed here, since these cases change the spell's row and leave the mage
    // alone.
    std::function<void()> set;
    int32_t lnr, want;
    // An empty text beside a want of -1 is a silent refusal, as for a number that is no province
    // or a spell that is no row.
    const char *text;
  } cases[] = {
      {"no province", [] {}, 0, -1, ""},
      {"past the map", [] {}, 21, -1, ""},
      {"a land province", [] {}, 2, 2, ""},
      {"the sea", [] {}, FIXSEA, -1, "You can not choose an underwater province"},
      {"the sea, allowed", [] { spelldata[RCSPELL].spec = 0x10000000; }, FIXSEA, FIXSEA, ""},
      {"only under water", [] { spelldata[RCSPELL].spec = 0x2000000; }, 2, -1,
       "You can not choose a province above the surface"},
      {"not a forest", [] { setspellattr(RCSPELL, FX_ONLYGEODST, 128); }, 2, -1, "That province is not a forest."},
      {"a forest", [] { setspellattr(RCSPELL, FX_ONLYGEODST, 128); }, 4, 4, ""},
      {"not a mountain", [] { setspellattr(RCSPELL, FX_ONLYGEODST, 0x400010); }, 2, -1,
       "That is not a mountain province."},
      {"a mountain", [] { setspellattr(RCSPELL, FX_ONLYGEODST, 0x400010); }, 3, 3, ""},
      {"not a waste", [] { setspellattr(RCSPELL, FX_ONLYGEODST, 64); }, 2, -1, "That is not a waste province."},
      {"other terrain", [] { setspellattr(RCSPELL, FX_ONLYGEODST, TER_SWAMP); }, 2, -1,
       "Wrong terrain in target province."},
      {"an enemy province", [] { setspellattr(RCSPELL, FX_ONLYFRIENDLYDST, 1); }, FIXCAPC, -1,
       "You cannot choose an enemy province."},
      {"not our own", [] { setspellattr(RCSPELL, FX_ONLYOWNDST, 1); }, FIXCAPB, -1,
       "You must choose a province under your control."},
      {"no lab", [] { spelldata[RCSPELL].effect = 10080; }, FIXCAPC, -1,
       "The destination must contain one of your labs."},
      {"travel by forest", [] { spelldata[RCSPELL].effect = 10079; }, 2, -1, "That province is not a forest."},
      {"the spell is no row", [] { spelldata[RCSPELL].researchlevel = RL_FREE; }, 2, -1, ""},
  };
  for (const stccase &c : cases) {
    SetUp();
    c.set();
    std::string text;
    EXPECT_EQ(told(c.lnr, &text), c.want) << c.what;
    // The newline is expected along with a text and not by itself, so a silent refusal must not
    // leave a blank line.
    EXPECT_EQ(text, c.text[0] ? std::string(c.text) + "\n" : "") << c.what;
    testing::internal::CaptureStdout();
    EXPECT_EQ(stc(mage, RCSPELL, c.lnr, 0), c.want) << c.what;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "unreported: " << c.what;
  }
}

// The months to the target come from the distance of the first step toward
// it: d / 100 + 1; an unreachable province is always too far.
TEST_F(RitualOrders, RangeInMonthsAndWhatAddsToIt) {
  const int32_t target = 4;
  int32_t ok = 0, d = 9999;
  // Measures the way with the path search itself instead of a fixed number, so the test keeps step
  // with the fixture's map.
  findpath(FIXA, FIXCAPA, target, 0x30301, &ok, &d);
  // 9999 is the value d started with. A result below it proves that a way was found.
  ASSERT_LT(d, 9999);
  // A first step of 150, for instance, gives 150 / 100 + 1 = 2 months.
  const int32_t months = d / 100 + 1;
  // The loop tries months - 1, which must stay at 1 or more: a range of 0 means no limit and would
  // be accepted instead of refused.
  ASSERT_GE(months, 2);
  for (int32_t r : {months - 1, months, months + 1}) {
    SetUp();
    setspellattr(RCSPELL, FX_PROVRANGE, r);
    EXPECT_EQ(ritualrange(mage, RCSPELL), r);
    std::string text;
    EXPECT_EQ(told(target, &text), r < months ? -1 : target) << "range " << r << " months " << months;
    EXPECT_EQ(text, r < months ? "Target province is out of range\n" : "") << r;
  }
  // A province cut off from every neighbour.
  SetUp();
  // Generous on purpose, so that a refusal can come from the missing way and not from the number
  // of months.
  setspellattr(RCSPELL, FX_PROVRANGE, 50);
  for (int32_t p = 1; p <= landcount; p++) {
    int16_t *nb = landgeo[p].nbr;
    // The lists are packed in place: w marks the next slot to write and stays at or behind i, so
    // no neighbour is overwritten before it is read. With target 4, the list 3, 4, 7 becomes 3, 7,
    // 0. The target's own list ends up empty.
    int32_t w = 0;
    // A list ends at its first entry that is not positive. A hole left in the middle would hide
    // the neighbours behind it, which is why the rest are moved up.
    for (int32_t i = 0; i < MAXNBR && nb[i] > 0; i++)
      if (nb[i] != target && p != target) nb[w++] = nb[i];
    for (int32_t i = w; i < MAXNBR; i++) nb[i] = 0;
  }
  std::string text;
  EXPECT_EQ(told(target, &text), -1);
  EXPECT_EQ(text, "Target province is out of range\n");
  // Without a range no distance counts.
  setspellattr(RCSPELL, FX_PROVRANGE, 0);
  EXPECT_EQ(ritualrange(mage, RCSPELL), 0);
  // The target is still cut off, yet it is accepted: with range 0 the missing way does not matter.
  EXPECT_EQ(told(target, &text), target);
  // Items and the blood beacon reach further.
  SetUp();
  setspellattr(RCSPELL, FX_PROVRANGE, 2);
  addunitfx(munr(), 40 + P_ASTRAL, 1, 0);  // astral range
  addunitfx(munr(), 25, 1, 0);             // every path
  addunitfx(munr(), 24, 1, 0);             // sorcery
  addunitfx(munr(), 23, 5, 0);             // elemental: not for astral
  // 2 from the spell and 1 each from the astral, every-path and sorcery bonuses make 5. The
  // elemental 5 stays out.
  EXPECT_EQ(ritualrange(mage, RCSPELL), 5);
  spelldata[RCSPELL].path[0] = P_BLOOD;
  // As a blood ritual it loses the astral bonus and keeps the other two: 2 + 1 + 1 = 4.
  EXPECT_EQ(ritualrange(mage, RCSPELL), 4);
  // Enchantment 89 is the blood beacon, and it brings the range from 4 to 5.
  newench(89, FIXCAPA, munr(), 1);
  EXPECT_EQ(ritualrange(mage, RCSPELL), 5);
  // An invalid spell or caster gives 0, the same value as a ritual without a range limit, so a
  // caller can't tell the two apart by this number.
  EXPECT_EQ(ritualrange(mage, 0), 0);
  EXPECT_EQ(ritualrange(-1, RCSPELL), 0);
}

// The last argument of castrit() holds the prepared answers to its dialogs, the target first and
// the gems second. A return of 1 means that the order now stands in the commander's record.
TEST_F(RitualOrders, CastritGivesTheOrderWithEveryGemPutIn) {
  const int32_t stock = kingdom[FIXA].gems[P_ASTRAL];
  EXPECT_EQ(castrit(mage, RCSPELL, 0, {0, 14}), 1);
  EXPECT_EQ(com[mage].host_order, ORDER_RITUAL);
  EXPECT_EQ(com[mage]._a1, RCSPELL);
  EXPECT_EQ(com[mage]._a2, 14) << "the cost of 10 and 4 more";
  EXPECT_EQ(com[mage]._a3, 0);
  // The gems leave the treasury when the order is given, not when the ritual is cast.
  EXPECT_EQ(kingdom[FIXA].gems[P_ASTRAL], stock - 14);
  // The gem dialog keeps within the cost and the treasury.
  kingdom[FIXA].gems[P_ASTRAL] = 20;
  // 999 is cut to the 20 in stock. The 14 gems of the order being replaced are not added back
  // first, or the result would be 34.
  EXPECT_EQ(castrit(mage, RCSPELL, 0, {0, 999}), 1);
  EXPECT_EQ(com[mage]._a2, 20);
  EXPECT_EQ(kingdom[FIXA].gems[P_ASTRAL], 0);
  kingdom[FIXA].gems[P_ASTRAL] = 20;
  // An answer below the cost is raised to it: 3 becomes 10.
  EXPECT_EQ(castrit(mage, RCSPELL, 0, {0, 3}), 1);
  EXPECT_EQ(com[mage]._a2, 10);
  // A ritual that cannot be boosted takes exactly its cost.
  spelldata[RCSPELL].effect = 10084;
  kingdom[FIXA].gems[P_ASTRAL] = 20;
  EXPECT_EQ(castrit(mage, RCSPELL, 0, {0, 15}), 1);
  EXPECT_EQ(com[mage]._a2, 10);
  EXPECT_EQ(com[mage]._a3, FIXCAPA) << "a province enchantment without range lies on the caster's province";
}

TEST_F(RitualOrders, ACancelledDialogKeepsTheOrderHeld) {
  // Written straight into the record, past castrit(), so the treasury is untouched and the mage
  // simply holds an order that can be lost.
  orderritual(mage, RCSPELL, 12, 0);
  com[mage]._a3 = 7;
  const comrec before = com[mage];
  const int32_t stock = kingdom[FIXA].gems[P_ASTRAL];
  spelldata[RCSPELL2] = spelldata[RCSPELL];
  // The range makes the copy ask for a province, which RCSPELL does not do. It is set after the
  // copy because the copy replaces the row.
  setspellattr(RCSPELL2, FX_PROVRANGE, 9);
  EXPECT_EQ(castrit(mage, RCSPELL2, 0, {-1, 12}), 0) << "no province picked";
  EXPECT_EQ(castrit(mage, RCSPELL2, 0, {2, -1}), 0) << "the gem dialog cancelled";
  // Compares the whole record, so a cancelled dialog may not leave even one field of the new order
  // behind.
  EXPECT_EQ(memcmp(&before, &com[mage], sizeof before), 0);
  EXPECT_EQ(kingdom[FIXA].gems[P_ASTRAL], stock);
  kingdom[FIXA].gems[P_ASTRAL] = 5;
  // The refusal of ccls() is passed on unchanged, so a caller has to tell 1 from the other results
  // instead of testing for non-zero.
  EXPECT_EQ(castrit(mage, RCSPELL, 0, {0, 12}), CCLS_GEMS) << "too few gems stop the order before the dialogs";
  EXPECT_EQ(kingdom[FIXA].gems[P_ASTRAL], 5);
}

// The third argument of castrit() marks a ritual that comes from an item. Such a ritual is excused
// from the path level, the gems and even from being a ritual, but the place must still suit the
// spell.
TEST_F(RitualOrders, ItemRitualsGoOnForLevelAndGemsButNotForTerrain) {
  struct freecase {
    const char *what;
    std::function<void()> set;
    int32_t paid, free;
  } cases[] = {
      {"level", [] { spelldata[RCSPELL].pathlevel[0] = 9; }, CCLS_LEVEL, 1},
      {"gems", [] { kingdom[FIXA].gems[P_ASTRAL] = 0; }, CCLS_GEMS, 1},
      {"not a ritual", [] { spelldata[RCSPELL].effect = 2; }, CCLS_NOTRITUAL, 1},
      {"terrain", [] { setspellattr(RCSPELL, FX_ONLYGEOSRC, TER_FOREST); }, CCLS_TERRAIN, CCLS_TERRAIN},
      {"water", [] { spelldata[RCSPELL].spec = 0x2000000; }, CCLS_NEEDWATER, CCLS_NEEDWATER},
  };
  for (const freecase &c : cases) {
    SetUp();
    c.set();
    EXPECT_EQ(castrit(mage, RCSPELL, 0, {0, 10}), c.paid) << c.what;
    // Read after the paid attempt, which is refused in each of these cases and so has taken
    // nothing.
    const int32_t stock = kingdom[FIXA].gems[P_ASTRAL];
    EXPECT_EQ(castrit(mage, RCSPELL, 1, {0, 10}), c.free) << c.what;
    if (c.free == 1) {
      // The 10 gems answered to the dialog are ignored: an item ritual carries no gems in its
      // order.
      EXPECT_EQ(com[mage]._a2, 0) << c.what;
      EXPECT_EQ(kingdom[FIXA].gems[P_ASTRAL], stock) << "an item ritual is not paid from the treasury";
    }
  }
}

TEST_F(RitualOrders, CastritTargetsUnitsAndEnchantments) {
  spelldata[RCSPELL].effect = 10030;
  // One enchantment lies on province 5, the other has -1 for its province and is global. Effect
  // 10030 offers the global kind.
  const int32_t land5 = newench(4, 5, -1, 3);
  const int32_t global = newench(29, -1, munr(), 1000);
  // An answer that is not in the offered list counts like a cancelled dialog and gives 0.
  EXPECT_EQ(castrit(mage, RCSPELL, 0, {land5, 10}), 0) << "a province enchantment is not listed";
  EXPECT_EQ(castrit(mage, RCSPELL, 0, {-1, 10}), 0);
  EXPECT_EQ(castrit(mage, RCSPELL, 0, {global, 10}), 1);
  EXPECT_EQ(com[mage]._a3, global);
  spelldata[RCSPELL].effect = 10039;
  const int32_t soldier = newunits(unit[munr()].mnr, FIXA, 1, FIXCAPA, -1);
  // Same type and same province as the soldier, so the owner is the one reason for refusing this
  // unit.
  const int32_t foreign = newunits(unit[munr()].mnr, FIXB, 1, FIXCAPA, -1);
  EXPECT_EQ(castrit(mage, RCSPELL, 0, {munr(), 10}), 0) << "commanders are not listed";
  EXPECT_EQ(castrit(mage, RCSPELL, 0, {foreign, 10}), 0);
  EXPECT_EQ(castrit(mage, RCSPELL, 0, {soldier, 10}), 1);
  EXPECT_EQ(com[mage]._a3, soldier);
  spelldata[RCSPELL].spec = 0x4000000;  // undead only: the living soldier is untouched
  EXPECT_EQ(castrit(mage, RCSPELL, 0, {soldier, 10}), 0);
}

TEST_F(RitualOrders, RitualTargetSkipsTheCapitalAndSearchedProvinces) {
  spellrow &s = ritual(RCSPELL, RIT_SITESEARCH, 500);
  // For a site search the damage field names the path that is searched, and so the column of
  // searched[] that counts.
  s.damage = P_ASTRAL;
  // Clears the map's owners and sites, so that the candidates are exactly the four provinces
  // handed to A below.
  for (int32_t p = 1; p <= landcount; p++) {
    land[p].owner = land[p].fortowner = 0;
    memset(land[p].sites, 0, sizeof land[p].sites);
  }
  for (int32_t p : {1, 2, 3, 6}) land[p].owner = land[p].fortowner = FIXA;
  kingdom[FIXA].capital = 1;
  land[2].searched[FIXA][P_ASTRAL] = 4;
  land[6].searched[FIXA][P_ASTRAL] = 1;
  // Province 1 is the capital and 2 has been searched to level 4. Of the other two, 3 has not been
  // searched at all and goes before 6, which stands at level 1.
  EXPECT_EQ(ritualtarget(FIXA, mage, RCSPELL), 3);
  land[3].searched[FIXA][P_ASTRAL] = 4;
  EXPECT_EQ(ritualtarget(FIXA, mage, RCSPELL), 6);
  // A living mage of the kingdom searches there already.
  const int32_t other = ritualmage(FIXA, 1, P_ASTRAL, 3);
  // The last argument is the target, province 6, the one candidate left.
  orderritual(other, RCSPELL, 5, 6);
  EXPECT_EQ(ritualtarget(FIXA, mage, RCSPELL), -1);
  // Taking the order away opens province 6 again, so the next answer of -1 rests on its search
  // level and not on the other mage.
  com[other].host_order = 0;
  land[6].searched[FIXA][P_ASTRAL] = 4;
  EXPECT_EQ(ritualtarget(FIXA, mage, RCSPELL), -1) << "only the capital is left";
  s.effect = 10081;
  // With province 6 open again a site search would find it, which leaves the changed effect as the
  // reason for -1.
  land[6].searched[FIXA][P_ASTRAL] = 0;
  EXPECT_EQ(ritualtarget(FIXA, mage, RCSPELL), -1) << "only site searches have targets";
  EXPECT_EQ(ritualtarget(FIXA, mage, 0), -1);
  EXPECT_EQ(ritualtarget(-1, mage, RCSPELL), -1);
}

}  // namespace

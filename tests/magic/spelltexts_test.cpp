// What the magic screens show, without a window: the lines of a spell's
// information box, the path and kind filters of the spell lists, which
// spells a mage's choice lists and dims, and the bounds of the gem dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/fatal.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/spells.h"
#include "magic/spells.h"
#include "magic/spelltexts.h"
#include "tests/magic/castfixture.h"
#include "tests/magic/magicfixture.h"

namespace spelltexts_test_file {
namespace {

enum { ROW = 118, NEXT = 119 };  // free rows inside the battle spells

// Each test gets a castgame() world on top of the MagicTest one. The tests edit global tables in
// place, so what they share is spelldata, com, kingdom and landgeo rather than members of this
// class.
class SpellTexts : public MagicTest {
 protected:
  void SetUp() override {
    MagicTest::SetUp();
    castgame();
  }
  // dbglevel is a global that the log test changes. It is put back here so that the change does
  // not leak into later tests, even when an ASSERT ends a test early.
  void TearDown() override {
    dbglevel = savedlevel;
    MagicTest::TearDown();
  }
  // Read while gtest constructs the fixture, which happens anew for each test and before SetUp, so
  // it holds the level from before the test body ran.
  int32_t savedlevel = dbglevel;
  // A battle spell of fire 1, range 5, one square, damage 10, castable under water.
  spellrow &base() {
    // The row is rebuilt in the global spelldata and handed out by reference, so whatever a test
    // changes through it is what the functions under test see at once.
    makespell(ROW, "Tested Bolt", 2, 1, P_FIRE, 1);
    spellrow &r = spelldata[ROW];
    r.range = 5;
    r.aoe = 1;
    r.damage = 10;
    r.fatiguecost = 20;
    r.precision = 5;
    r.spec = 0x800000;
    return r;
  }
  // Returns the index into com, not the unit number; a test that needs the unit reads com[c].unr.
  // Only the fire level is set here, and tests wanting another path set it themselves.
  int32_t mage(int32_t fire) {
    const int32_t c = castcom(CF_MAN, CF_DEF, 30, 10);
    com[c].paths[P_FIRE] = static_cast<uint8_t>(fire);
    return c;
  }
};

// Only the first t.n entries are filled, so the copy stops there.
std::vector<std::string> texts(const spelltext &t) {
  std::vector<std::string> v;
  for (int32_t i = 0; i < t.n; i++) v.push_back(t.line[i].text);
  return v;
}

// The whole text must match, trailing spaces included. The result points into t, so it has to be
// looked up again after the next spellinfotext call refills t.
const spellline *findline(const spelltext &t, const std::string &text) {
  for (int32_t i = 0; i < t.n; i++)
    if (text == t.line[i].text) return &t.line[i];
  return nullptr;
}

// ASSERT_TRUE returns from the function it stands in, so a refused attribute marks the test as
// failed but leaves only this helper; the calling test runs on.
void setattr(int32_t row, uint32_t code, int32_t value) { ASSERT_TRUE(setspellattr(row, code, value)); }

// Values from 1000 up carry growth in the thousands: range 1003 at level 2 is 3 + 1 * 2, shown as
// "5+", and healing 1005 at level 2 is 7. An area of 10002 is a plain 2, and 666 is the whole
// field. Cost turns into gems by the hundred, so 300 asks for 3 and 20 for none. An effect of 3002
// stays for 3 rounds, and effects from 10000 up are rituals.
TEST_F(SpellTexts, TheInformationLinesFollowTheSpellsValues) {
  struct row {
    const char *what;
    // Runs on a freshly built base row, so a case names only the values in which it differs. A
    // case may also set attributes on ROW, which are not reached through the reference.
    std::function<void(spellrow &)> make;
    const char *shown;   // a line that must be there, or null
    const char *absent;  // a line that must not be there, or null
  } rows[] = {
      {"range per level", [](spellrow &r) { r.range = 1003, r.pathlevel[0] = 2; }, "Range: 5+", "Range: 1003 "},
      {"plain range", [](spellrow &r) { r.range = 7; }, "Range: 7 ", nullptr},
      {"area 10002", [](spellrow &r) { r.aoe = 10002; }, "Area of Effect: 2 ", nullptr},
      {"area per level", [](spellrow &r) { r.aoe = 1001, r.pathlevel[0] = 3; }, "Area of Effect: 4+", nullptr},
      {"whole field", [](spellrow &r) { r.aoe = 666; }, "Area of Effect: The entire battlefield", "Precision: 5"},
      {"no area, a range", [](spellrow &r) { r.aoe = 0; }, "Area of Effect: One person", nullptr},
      {"no area, no range", [](spellrow &r) { r.aoe = 0, r.range = 0; }, "Area of Effect: Caster", "Precision: 5"},
      {"effects per level", [](spellrow &r) { r.nreff = 1001, r.pathlevel[0] = 2; }, "Number of Effects: 3+",
       nullptr},
      {"one effect", [](spellrow &) {}, nullptr, "Number of Effects: 1 "},
      {"no damage lines", [](spellrow &r) { r.nreff = 3, r.spec |= 0x40000ull << 32; }, nullptr,
       "Number of Effects: 3 "},
      {"gems", [](spellrow &r) { r.fatiguecost = 300, r.path[0] = P_DEATH; }, "Death Gems Required: 3", nullptr},
      {"no gems", [](spellrow &) {}, "Fatigue Cost: 20-", "Fire Gems Required: 0"},
      {"heal", [](spellrow &r) { r.effect = 13, r.damage = 1005, r.pathlevel[0] = 2; }, "Heal: 7", nullptr},
      {"charm", [](spellrow &r) { r.effect = 29; }, "Damage: Charm", nullptr},
      {"cloud", [](spellrow &r) { r.effect = 3002; }, "Effect remains for 3 battle rounds", nullptr},
      {"battle enchantment", [](spellrow &r) { r.effect = 81; }, "Battle Enchantment", "Range: 5 "},
      {"dry only", [](spellrow &r) { r.spec = 0; }, "Cannot be cast under water", nullptr},
      {"sea only", [](spellrow &r) { r.spec = 0x800000 | 0x2000000; }, "Can only be cast under water",
       "Cannot be cast under water"},
      {"forest caster", [](spellrow &r) { r.spec = 0, setattr(ROW, 702, 128); }, "Can only be cast in forests",
       "Cannot be cast under water"},
      {"own provinces", [](spellrow &) { setattr(ROW, 703, 1), setattr(ROW, 709, 1); },
       "Can only target provinces that you control", "Can only target friendly provinces"},
      {"friendly provinces", [](spellrow &) { setattr(ROW, 703, 1); }, "Can only target friendly provinces",
       nullptr},
      {"extra effect after damage", [](spellrow &r) { r.nextspell = NEXT; }, "Extra effect: Tested Spark", nullptr},
      {"no extra effect without damage", [](spellrow &r) { r.nextspell = NEXT, r.effect = 4; }, nullptr,
       "Extra effect: Tested Spark"},
      {"global enchantment", [](spellrow &r) { r.effect = 10081; }, "Ritual (Global Enchantment)", "Ritual"},
      {"ritual range", [](spellrow &r) { r.effect = 10010, setattr(ROW, 700, 3), setattr(ROW, 705, 1); },
       "Range: 3 provinces (not through seas)", "Range: 5 "},
      {"ritual target", [](spellrow &r) { r.effect = 10010, setattr(ROW, 700, 3); },
       "Cannot target underwater provinces", nullptr},
      {"ritual into the sea", [](spellrow &r) { r.effect = 10010, r.spec |= 0x10000000, setattr(ROW, 700, 3); },
       "Range: 3 provinces", "Cannot target underwater provinces"},
      {"wasteland target", [](spellrow &r) { r.effect = 10010, setattr(ROW, 700, 3), setattr(ROW, 701, 64); },
       "Can only target wastelands", "Cannot target underwater provinces"},
  };
  for (const row &r : rows) {
    // Rebuilding per case matters: "own provinces" sets attribute 709, and "friendly provinces"
    // right after it gets its text only if that attribute is gone again.
    spellrow &s = base();
    // The follow-up spell must exist before make() links to it, since the "Extra effect" line
    // prints its name.
    makespell(NEXT, "Tested Spark", 2, 1, P_FIRE, 1);
    r.make(s);
    spelltext t;
    // The spell is asked for by row, with -1 for the enchantment. A return of 1 means t was
    // filled; without that the checks below would read an empty box.
    ASSERT_EQ(spellinfotext(ROW, -1, &t), 1) << r.what;
    const std::vector<std::string> v = texts(t);
    // Compares contents, spaces included. An absent text has to be spelled exactly as the box
    // would print it, or the check passes without testing anything.
    auto has = [&](const char *x) { return std::find(v.begin(), v.end(), x) != v.end(); };
    // Null means the case makes no claim; comparing a std::string with a null pointer would be
    // undefined.
    if (r.shown) {
      EXPECT_TRUE(has(r.shown)) << r.what << ": " << r.shown;
    }
    if (r.absent) {
      EXPECT_FALSE(has(r.absent)) << r.what << ": " << r.absent;
    }
  }
}

TEST_F(SpellTexts, DamageLinesCarryTheGrowthAndTheFlags) {
  spellrow &s = base();
  // Growth of 2 per level on a base of 3: at level 2 that is 3 + 2 * 2 = 7, the damage expected
  // below.
  s.damage = 2003;
  s.pathlevel[0] = 2;
  s.spec |= 0x80;  // armour negating
  spelltext t;
  ASSERT_EQ(spellinfotext(ROW, -1, &t), 1);
  const spellline *d = findline(t, "Damage:");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->kind, SL_DAMAGE);
  EXPECT_EQ(d->damage, 7);
  EXPECT_EQ(d->perlevel, 2);
  EXPECT_STREQ(d->help, "Damage is increased by 2 for every extra level the caster is");
  // Makes sure that the entry after the damage line is a filled one before d[1] is read.
  ASSERT_LT(d - t.line + 1, t.n);
  EXPECT_EQ(d[1].kind, SL_FLAGS) << "the flag lines follow the damage";
  // The flags line hands on the spell's own bits, so the 0x80 set in spec above must come back in
  // low.
  EXPECT_EQ(d[1].low & 0x80u, 0x80u);
  // A ritual's damage effect counts without its 10000.
  s.effect = 10002;
  ASSERT_EQ(spellinfotext(ROW, -1, &t), 1);
  ASSERT_TRUE(findline(t, "Damage:"));
  // 10002 - 10000 leaves 2, the same damage type as the battle spell. The line is searched for
  // afresh because t has been refilled and d no longer describes it.
  EXPECT_EQ(findline(t, "Damage:")->dmgtype, 2);
  // The global enchantment text rides on its line.
  s.effect = 10081;
  ASSERT_EQ(spellinfotext(ROW, -1, &t), 1);
  const spellline *g = findline(t, "Ritual (Global Enchantment)");
  ASSERT_TRUE(g);
  // rfind with position 0 can match only at the very start, so this is a prefix test; the rest of
  // the long help text is left open.
  EXPECT_EQ(std::string(g->help).rfind("Global enchantments are very powerful rituals", 0), 0u);
  EXPECT_STREQ(t.title, "Tested Bolt");
}

// With effect 21 the damage field holds a monster type, not an amount, and the box prints that
// type's name. Attribute 278 with value 105 stands for nation 5, which is listed only when
// dbglevel is raised.
TEST_F(SpellTexts, SummonsNameTheTypeAndNationsShowOnlyInTheLog) {
  spellrow &s = base();
  s.effect = 21;
  s.damage = CF_MAN;
  setattr(ROW, 278, 105);
  spelltext t;
  // Set outright, because the check for the missing nation line would otherwise depend on the
  // level the test program started with.
  dbglevel = 0;
  ASSERT_EQ(spellinfotext(ROW, -1, &t), 1);
  EXPECT_TRUE(findline(t, std::string("Summons ") + mondata[CF_MAN].name + " commander"));
  EXPECT_FALSE(findline(t, std::string("nation: ") + nationdata[5].name));
  EXPECT_FALSE(findline(t, "Area of Effect: 1 ")) << "a summoning is no battle spell";
  dbglevel = 1;
  ASSERT_EQ(spellinfotext(ROW, -1, &t), 1);
  EXPECT_TRUE(findline(t, std::string("nation: ") + nationdata[5].name));
}

// Here the box is asked for by enchantment index, with -1 for the spell row. The spell is then
// found through the enchantment's own spell field, and its name becomes a line while the title is
// just "Enchantment".
TEST_F(SpellTexts, AnEnchantmentShowsItsCasterAndMonths) {
  base().effect = 10081;
  const int32_t c = mage(2);
  clearenchs();
  const int32_t e = 0;
  ench[e] = {};
  ench[e].kind = 40, ench[e].spell = ROW, ench[e].eowner = CF_DEF, ench[e].elnr = -1;
  // The caster is stored as a unit number, hence com[c].unr and not c.
  ench[e].caster = com[c].unr, ench[e].strength = 3;
  // The entry is written straight into the table, so the highest index in use has to be set by
  // hand to match.
  highestench = 0;
  spelltext t;
  ASSERT_EQ(spellinfotext(-1, e, &t), 1);
  EXPECT_STREQ(t.title, "Enchantment");
  EXPECT_TRUE(findline(t, "Months left: 3"));
  EXPECT_TRUE(findline(t, "Tested Bolt"));
  // A strength of 3 was printed as months left; one as large as 500 is not shown as a number of
  // months.
  ench[e].strength = 500;
  ASSERT_EQ(spellinfotext(-1, e, &t), 1);
  EXPECT_FALSE(findline(t, "Months left: 500"));
  // An enchantment without a spell row gives 0 instead of a box, so callers have to look at the
  // result before they use t.
  ench[e].spell = -1;
  EXPECT_EQ(spellinfotext(-1, e, &t), 0) << "no spell known";
}

// One narrowing holds at a time. A path key shows that path alone, the same key again brings all
// paths back, and another key switches over. A kind key likewise undoes a path choice, and a path
// key undoes a hidden kind: battle spells hidden and then 'n' gives path 6 with both kinds shown.
TEST_F(SpellTexts, TheFilterKeysNarrowAndWidenThePaths) {
  // The position of a letter is its path number: 'f' is 0, 'w' is 2, 'b' is 7. Paths 8 and 9 have
  // no letter here.
  const char *const keys = "fawesdnb";
  // Expects a letter from keys; for another one strchr returns null and the subtraction means
  // nothing.
  auto key = [&](char k) { return SF_FIRSTPATH + static_cast<int32_t>(strchr(keys, k) - keys); };
  // Each row: the actions pressed one after another from everything shown,
  // then the paths shown (digits of the paths 0..9) and the two kind flags.
  struct row {
    std::vector<int32_t> actions;
    const char *paths;
    int32_t rituals, battle;
  } rows[] = {
      {{key('f')}, "0", 1, 1},
      {{key('f'), key('f')}, "0123456789", 1, 1},
      {{key('f'), key('w')}, "2", 1, 1},
      {{key('w'), key('w')}, "0123456789", 1, 1},
      {{key('a'), key('b')}, "7", 1, 1},
      {{key('f'), SF_ALL}, "0123456789", 1, 1},
      {{SF_BATTLE}, "0123456789", 1, 0},
      {{SF_BATTLE, SF_BATTLE}, "0123456789", 1, 1},
      {{key('d'), SF_BATTLE}, "0123456789", 1, 0},
      {{SF_BATTLE, key('n')}, "6", 1, 1},
      {{SF_RITUALS}, "0123456789", 0, 1},
      {{SF_BATTLE, SF_RITUALS}, "0123456789", 0, 1},
  };
  for (const row &r : rows) {
    spellfilter f;
    resetspellfilter(f);
    std::string seq;
    // The actions are also collected as text, so that a failing case shows which presses led to
    // it.
    for (int32_t a : r.actions) spellfilteraction(f, a), seq += std::to_string(a) + " ";
    std::string shown;
    // Each shown path adds one digit, which works because the path numbers stop at 9.
    for (int32_t p = 0; p < 10; p++)
      if (f.path[p]) shown += static_cast<char>('0' + p);
    EXPECT_EQ(shown, r.paths) << seq;
    EXPECT_EQ(f.rituals, r.rituals) << seq;
    EXPECT_EQ(f.battle, r.battle) << seq;
  }
}

TEST_F(SpellTexts, TheSchoolListHoldsWhatTheFilterAllows) {
  spellrow &s = base();
  spellfilter f;
  resetspellfilter(f);
  EXPECT_EQ(schoollisted(ROW, -1, f), 1);
  spellfilteraction(f, SF_FIRSTPATH + static_cast<int32_t>(P_WATER));
  EXPECT_EQ(schoollisted(ROW, -1, f), 0) << "water only";
  // Back to everything shown, so that the next refusal can come only from the hidden battle spells
  // and not from the water filter.
  resetspellfilter(f);
  spellfilteraction(f, SF_BATTLE);
  EXPECT_EQ(schoollisted(ROW, -1, f), 0) << "battle spells hidden";
  // The same row turns into a ritual through its effect alone, and the filter that just refused it
  // now lets it through.
  s.effect = 10010;
  EXPECT_EQ(schoollisted(ROW, -1, f), 1) << "a ritual stays";
  // Hiding rituals brings battle spells back, but the row is a ritual by now and drops out.
  spellfilteraction(f, SF_RITUALS);
  EXPECT_EQ(schoollisted(ROW, -1, f), 0);
}

TEST_F(SpellTexts, AMagesChoiceSortsDimsAndRefuses) {
  // Fire 1 is exactly the level of the base spell, so each refusal below comes from the one value
  // changed just before it.
  const int32_t c = mage(1);
  spellfilter f;
  resetspellfilter(f);
  spellrow &s = base();
  // Schools -1 and -2 go under "Other", after Divine.
  for (int32_t school : {-1, -2}) {
    s.school = static_cast<int8_t>(school);
    EXPECT_EQ(choicesection(ROW), CHOICESECTIONS - 1) << school;
  }
  s.school = SCHOOL_DIVINE;
  EXPECT_EQ(choicesection(ROW), 7);
  EXPECT_LT(choicesection(ROW), CHOICESECTIONS - 1);
  // Back in an ordinary school. The third argument of choicelisted picks the list: 0 for battle
  // spells, 1 for rituals.
  s.school = 2;
  EXPECT_EQ(choicelisted(c, ROW, 0, f), 1);
  EXPECT_EQ(choicelisted(c, ROW, 1, f), 0) << "no battle spell among rituals";
  s.range = -1;
  EXPECT_EQ(choicelisted(c, ROW, 0, f), 0) << "range -1 is never listed";
  s.range = 5;
  s.path[1] = P_WATER, s.pathlevel[1] = 1;
  EXPECT_EQ(choicelisted(c, ROW, 0, f), 0) << "no water at all";
  // A path of -1 means there is no second path; the level of 1 left beside it no longer counts, as
  // the undimmed result below shows.
  s.path[1] = -1;
  spellfilteraction(f, SF_FIRSTPATH + static_cast<int32_t>(P_AIR));
  EXPECT_EQ(choicelisted(c, ROW, 0, f), 0) << "air only";
  // Dimming: too high a level, the sea without the under-water flag.
  EXPECT_EQ(choicedimmed(c, ROW), 0);
  // One level above the mage's fire 1. A spell that is too high is dimmed, while one whose path he
  // lacks altogether is left out of the list.
  s.pathlevel[0] = 2;
  EXPECT_EQ(choicedimmed(c, ROW), 1);
  EXPECT_EQ(ritualwithinreach(c, ROW), 0);
  s.pathlevel[0] = 1;
  // The land's terrain is changed under the mage's feet. The bit is cleared again further down,
  // before the cases on dry land.
  landgeo[CF_LAND].terrain |= TER_SEA;
  EXPECT_EQ(choicedimmed(c, ROW), 0) << "castable under water";
  s.spec = 0;
  EXPECT_EQ(choicedimmed(c, ROW), 1);
  landgeo[CF_LAND].terrain &= ~static_cast<uint32_t>(TER_SEA);
  EXPECT_EQ(choicedimmed(c, ROW), 0);
  s.spec = 0x2000000;
  EXPECT_EQ(choicedimmed(c, ROW), 1) << "only under water, on land";
}

TEST_F(SpellTexts, TheGemDialogStaysBetweenTheCostAndWhatIsThere) {
  spellrow &s = base();
  s.path[0] = P_DEATH;
  s.pathlevel[0] = 1;
  s.effect = 10081;
  // 300 fatigue is three gems, which becomes the cost and the lower bound of the dialog.
  s.fatiguecost = 300;
  s.spec = 0;
  const int32_t c = mage(0);
  com[c].paths[P_DEATH] = 2;
  kingdom[CF_DEF].gems[P_DEATH] = 5;
  visbounds v;
  // The third argument chooses who pays: 0 the kingdom's treasury, 1 the mage's own purse.
  ASSERT_EQ(visdialog(c, ROW, 0, &v), VIS_BOOST);
  EXPECT_EQ(v.cost, 3);
  EXPECT_EQ(v.most, 200);
  EXPECT_EQ(v.available, 5);
  EXPECT_STREQ(v.explain, "Extra magic gems will make the enchantment harder to dispel");
  // The range runs from the cost of 3 to the 5 gems at hand, since that is less than the most of
  // 200. A step past either end stops at the end: 3 by 10 gives 5, and 4 by -10 gives 3.
  struct step {
    int32_t from, by, to;
  } steps[] = {{3, 1, 4}, {4, 1, 5}, {5, 1, 5}, {3, 10, 5}, {5, -1, 4}, {4, -10, 3}, {3, -1, 3}};
  for (const step &st : steps) EXPECT_EQ(visstep(v, st.from, st.by), st.to) << st.from << " by " << st.by;
  EXPECT_STREQ(gemword(P_DEATH, 5 - 3), "death gems");
  EXPECT_STREQ(gemword(P_DEATH, 1), "death gem");
  // From his own purse the most is his level.
  com[c].gems[P_DEATH] = 4;
  ASSERT_EQ(visdialog(c, ROW, 1, &v), VIS_BOOST);
  EXPECT_EQ(v.most, 2);
  // His level caps the gems at 2, below the cost of 3; the lower bound wins, so the value stays at
  // 3.
  EXPECT_EQ(visstep(v, 3, 10), 3) << "never below the cost";
  // Other rituals take the cost; short treasuries and holy spells are told apart.
  s.effect = 10010;
  EXPECT_EQ(visdialog(c, ROW, 0, &v), VIS_EXACT);
  // Two gems against a cost of three.
  kingdom[CF_DEF].gems[P_DEATH] = 2;
  EXPECT_EQ(visdialog(c, ROW, 0, &v), VIS_SHORT);
  s.path[0] = P_HOLY;
  EXPECT_EQ(visdialog(c, ROW, 0, &v), VIS_HOLY);
  // A battle spell costs its gems, one more when the caster is below its level.
  s.path[0] = P_DEATH, s.effect = 2, s.pathlevel[0] = 3;
  // Refilled, because the 2 gems left from the case above would give VIS_SHORT again. The mage has
  // death 2 against level 3, so the cost is 3 + 1 = 4.
  kingdom[CF_DEF].gems[P_DEATH] = 9;
  ASSERT_EQ(visdialog(c, ROW, 0, &v), VIS_EXACT);
  EXPECT_EQ(v.cost, 4);
}

}  // namespace
}  // namespace spelltexts_test_file

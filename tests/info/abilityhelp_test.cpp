// The long help of the ability icons: the table's keys, the headline values
// and the special entries, and the battle wounds of icon 0.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/rules_kingdom.h"
#include "game/fxcodes.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_unit.h"
#include "gamedata/abilityhelp.h"
#include "gamedata/monsters.h"
#include "info/abilityhelp.h"
#include "tests/support/game/fixturegame.h"

namespace abilityhelp_test_file {
namespace {

// Checks the help texts that belong to ability icons, first as a raw table and then as filled in
// for a unit. The table test needs no game: it compares the conversions in each headline format
// with the way its entry says the value is supplied. The other tests build the fixture game, write
// effects, wounds, enchantments or a hero ability into the global records, and let
// abilityhelptexts fill a structure with a headline, a description, a note and extra lines.
// Effects set through typefx belong to the monster type, whereas wounds go on the single unit.
constexpr int32_t SOLDIER = 2;

// The conversions of a format: "d" for each %d, "f" for %.1f, "s" for %s.
std::string conversions(const char *f) {
  std::string out;
  for (const char *p = f; *p; p++) {
    if (*p != '%') continue;
    p++;
    // A doubled percent sign prints one sign and takes no value. The pointer already stands on the
    // second sign, so the loop steps past it and does not take it for the start of a conversion.
    if (*p == '%') continue;
    if (p[0] == '.' && p[1] == '1' && p[2] == 'f') {
      out += 'f';
      // This leaves the pointer on the f, and the loop's own step moves on. A headline with one
      // %.1f thus gives "f", and one with two %d gives "dd".
      p += 2;
    } else {
      out += *p;
    }
  }
  return out;
}

TEST(AbilityHelp, EveryKeyHasAHeadlineADescriptionAndMatchingValues) {
  int32_t keys[ABILITYKEYS];
  const int32_t n = abilityhelpkeys(keys, ABILITYKEYS);
  EXPECT_EQ(n, 194) << "194 keys, 87 and 111 sharing one entry";
  for (int32_t k : {13, 32, 37, 39, 44, 55, 56, 64, 65, 66, 134, 140, 200, 212, -1})
    EXPECT_EQ(abilityhelpentry(k), nullptr) << k;
  // The same pointer is expected, not just equal texts: two icons share a single row.
  EXPECT_EQ(abilityhelpentry(111), abilityhelpentry(87));
  for (int32_t i = 0; i < n; i++) {
    const abilityhelprow *r = abilityhelpentry(keys[i]);
    ASSERT_NE(r, nullptr);
    SCOPED_TRACE(keys[i]);
    ASSERT_NE(r->head, nullptr);
    EXPECT_GT(strlen(r->head), 2u);
    // Special entries are exempt, both from needing a description here and from the check of
    // conversions below.
    if (r->how != AH_SPECIAL) {
      ASSERT_NE(r->descr, nullptr);
      EXPECT_GT(strlen(r->descr), 10u);
      const char last = r->descr[strlen(r->descr) - 1];
      EXPECT_TRUE(last == '.' || last == ')' || last == '1') << r->descr;  // a sentence, or a list of numbers
    }
    // A format that asks for other arguments than its kind supplies would print garbage, so each
    // kind is tied to its exact conversions. AH_TWO needs two whole numbers, for instance, and
    // AH_TENTH one with a decimal.
    const std::string c = conversions(r->head);
    switch (r->how) {
      case AH_NONE: EXPECT_EQ(c, ""); break;
      case AH_TENTH:
      case AH_NEGTENTH: EXPECT_EQ(c, "f"); break;
      case AH_MONTYPE: EXPECT_EQ(c, "s"); break;
      case AH_TWO: EXPECT_EQ(c, "dd"); break;
      case AH_SPECIAL: break;
      case AH_STEALTH: EXPECT_EQ(c, "d"); break;
      // Kinds not named above show one whole number, and their row must give a positive val.
      default: EXPECT_EQ(c, "d") << r->head; EXPECT_GT(r->val, 0);
    }
  }
}

class AbilityHelpUnit : public testing::Test {
 protected:
  void SetUp() override { makefixturegame(); }
  static abilityhelptext texts(int32_t unr, int32_t icon) {
    abilityhelptext t;
    abilityhelptexts(unr, icon, t);
    return t;
  }
  static void typefx(int32_t mnr, uint16_t fx, int32_t v) {
    monrow &m = mondata[mnr];
    // An id of 0 marks a free slot, so repeated calls add effects one after another. When the list
    // is full the search stops at the last slot, which is then overwritten.
    int32_t k = 0;
    while (k < MONFX - 1 && m.fxid[k] != 0) k++;
    m.fxid[k] = fx;
    m.fxval[k] = v;
  }
};

// The number shown is often not the one stored: -3 appears as a susceptibility of 3, 15 tenths as
// 1.5, and 4 as a reversal of +3. Icon and effect numbers are also separate: effect 223 feeds
// icons 183 and 202, the second with the sign turned, while effect 202 feeds icon 68.
TEST_F(AbilityHelpUnit, HeadlinesCarryTheUnitsValues) {
  typefx(FIXTROOPTYPE, 198, 5);
  typefx(FIXTROOPTYPE, 201, -3);
  typefx(FIXTROOPTYPE, 223, 15);
  typefx(FIXTROOPTYPE, 202, 4);
  typefx(FIXTROOPTYPE, 122, -2);
  const struct {
    int32_t icon;
    const char *head;
  } cases[] = {
      {1, "Fire Resistant (5)"},      {76, "Susceptible to Cold (3)"}, {183, "Causes Unrest (1.5)"},
      {68, "Damage Reversal (+3)"},   {111, "Gluttony (2)"},           {87, "Gluttony (2)"},
      {202, "Reduces Unrest (-1.5)"},  {5, "Undead"},
  };
  for (const auto &c : cases) {
    const abilityhelptext t = texts(SOLDIER, c.icon);
    EXPECT_TRUE(t.found) << c.icon;
    EXPECT_EQ(t.head, c.head) << c.icon;
  }
  const std::string stealth = texts(SOLDIER, 30).descr;
  EXPECT_NE(stealth.find("a 50% chance"), std::string::npos) << "%% shows one percent sign";
  EXPECT_EQ(stealth.find("%%"), std::string::npos);
  EXPECT_EQ(texts(SOLDIER, 170).descr,
            "A confused unit has a 30% chance of doing nothing and a 20% chance of striking at anyone including "
            "friends.");
  // 13 is one of the numbers without a row in the table. The caller learns this from found, and
  // the headline stays empty.
  const abilityhelptext none = texts(SOLDIER, 13);
  EXPECT_FALSE(none.found);
  EXPECT_EQ(none.head, "");
}

// Wounds can hide each other: a feeble-minded unit that is also demented gets only the first line.
// Losing one eye and losing all of them have different wording. In the mixed row the limp comes
// before the fright although the flags are written the other way round, so the order is that of
// the text builder.
TEST_F(AbilityHelpUnit, BattleWoundsOfIconZero) {
  const struct {
    const char *what;
    uint64_t aff;
    int32_t eyes, arms;
    std::vector<std::string> lines;
  } cases[] = {
      {"lost head without dementia", AFF_LOSTHEAD, 0, 0,
       {"Lost the head (pity, you cannot use helmets any longer)"}},
      {"feeble minded and demented", AFF_FEEBLEMINDED | AFF_DEMENTIA, 0, 0,
       {"Feeble Minded (Att -1, Def -1, Prec -1, MR -5, Ldr divided by four, magic skill 0)"}},
      {"demented alone", AFF_DEMENTIA, 0, 0,
       {"Dementia (MR -2, halved Ldr, halved magic skills, reduced research capability)"}},
      {"one eye of two", 0, 1, 0, {"Lost an eye (Att -2, Def -2, Prec -3)"}},
      {"both eyes", 0, 2, 0, {"Lost all his 2 eyes (Att 0, Def 0, Prec 0)"}},
      {"in order", AFF_DISEASED | AFF_BLIND | AFF_FRIGHT | AFF_LIMP, 0, 1,
       {"Diseased (never heals, loses about one tenth of its HP each month and gets additional afflictions)",
        "Blind (Att -9, Def -9, Prec -9)", "Limp (AP -4, Att -1, Def -1)", "Battle Fright (Morale -5)",
        "Lost an arm (Str -1, cannot use as many items as before)"}},
      {"nothing", 0, 0, 0, {}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each row removes the lost eyes and arms of the row before, which sit in
    // effect slots that the next row may not overwrite.
    makefixturegame();
    unitrec &u = unit[SOLDIER];
    u.aff = c.aff;
    int32_t k = 0;
    // The comma keeps both assignments under the if, and its left side is finished before k moves
    // on. Id and value therefore share a slot, and arms take slot 0 when no eyes are lost or slot
    // 1 when they are.
    if (c.eyes) u.fxid[k] = AB_LOSTEYES, u.fxval[k++] = static_cast<int16_t>(c.eyes);
    if (c.arms) u.fxid[k] = AB_LOSTARMS, u.fxval[k++] = static_cast<int16_t>(c.arms);
    const abilityhelptext t = texts(SOLDIER, 0);
    EXPECT_EQ(t.head, "Battle Wounds");
    EXPECT_EQ(t.lines, c.lines);
  }
}

TEST_F(AbilityHelpUnit, GlobalEnchantmentsSingularAndPlural) {
  const int32_t god = com[FIXGODA].unr;
  // The texts below count one and then two enchantments, so the god must start with none.
  ASSERT_EQ(nbrench(god), 0) << "the fixture's god maintains nothing";
  const auto place = [god] {
    const int32_t slot = highestench + 1;
    ench[slot] = enchrec{};
    ench[slot].kind = 1;
    ench[slot].spell = 100;
    ench[slot].caster = god;
    ench[slot].elnr = -1;
    // The new record lies just past the end, and raising the mark brings it within the used range.
    // The next call then takes the slot after it.
    highestench = slot;
  };
  place();
  EXPECT_EQ(texts(god, 67).descr,
            "This unit has created a global enchantment. The enchantment will fall if this unit dies.");
  place();
  EXPECT_EQ(texts(god, 67).descr,
            "This unit has created 2 global enchantments. The enchantments will fall if this unit dies.");
}

TEST_F(AbilityHelpUnit, HeroAndSailing) {
  const int32_t scout = com[FIXSCOUTA].unr;
  com[FIXSCOUTA].heroab = 101;
  abilityhelptext t = texts(scout, 22);
  EXPECT_EQ(t.head, "Battle Bellow");
  EXPECT_EQ(t.descr, "Enemies fighting with this hero will soon flee when they hear his fearsome shout.");
  EXPECT_NE(t.note.find("Hall of Fame"), std::string::npos);
  // The lookup of the hero ability may fail without losing the whole help: headline and
  // description are empty, but the general note remains.
  com[FIXSCOUTA].heroab = 55;
  t = texts(scout, 22);
  EXPECT_EQ(t.head, "");
  EXPECT_EQ(t.descr, "");
  EXPECT_NE(t.note, "") << "an unlisted kind shows only the last text";
  // The effect goes on the leader type because that is the scout's type. Its value of 8 becomes
  // the size points, and the maximum size of 6 appears although the test sets no effect for it.
  typefx(FIXLEADERTYPE, 112, 8);
  t = texts(scout, 85);
  EXPECT_EQ(t.head, "Sailing (size points 8, max size 6)");
  ASSERT_FALSE(t.lines.empty());
  EXPECT_EQ(t.lines[0].rfind("Used size points: ", 0), 0u);
}

}  // namespace
}  // namespace abilityhelp_test_file

// Plurals of type names, pronouns by sex, articles.
#include <gtest/gtest.h>
#include <string>
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/plurals.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"

namespace {

// Checks the small text helpers that build plurals, pronouns and articles. comtitle writes into a
// buffer of PLURALLEN characters supplied by the caller, and a form of 1 copies the name
// unchanged. The pronoun functions take a unit number and go through the unit to its type's flags,
// so that test needs a placed game, while the others work on plain arguments.
struct pluralcase {
  const char *name, *plural;
};

TEST(Plurals, TypeNames) {
  // The rows come in pairs that mark where a rule stops. A title changes its first part and needs
  // text after "of"; -man needs something before it, so "Sea Man" gives "Sea Men" but "Man" gives
  // "Mans". A y after a vowel just takes an s, after a consonant it becomes -ies. A final s stays
  // as it is, except for the one-letter name.
  const pluralcase cases[] = {
      {"Knight of the Chalice", "Knights of the Chalice"},
      {"Knight of", "Knight ofs"},  // no rest: not a title
      {"Arch Bishop of Dust", "Arch Bishops of Dust"},
      {"Lord of the Deep", "Lords of the Deep"},
      {"Angel of the Host", "Angel of the Host"},
      {"Crone of Ash", "Crone of Ash"},
      {"Soulless of the Fen", "Soulless of the Fen"},
      {"Man at Arms", "Men at Arms"},
      {"Lifeless", "Lifeless"},
      {"less", "lesses"},        // "less" keeps only a longer name
      {"Priestess", "Priestesses"},
      {"Horseman", "Horsemen"},
      {"Sea Man", "Sea Men"},
      {"Man", "Mans"},           // too short for the -man rule
      {"Wolf", "Wolves"},
      {"Monkey", "Monkeys"},
      {"Jay", "Jays"},
      {"Harpy", "Harpies"},
      {"Witch", "Witches"},
      {"Hydras", "Hydras"},
      {"s", "ss"},
      {"X", "Xs"},
      {"Soldier", "Soldiers"},
  };
  for (const pluralcase &c : cases) {
    char out[PLURALLEN];
    EXPECT_STREQ(comtitle(2, c.name, out), c.plural) << c.name;
    EXPECT_STREQ(comtitle(1, c.name, out), c.name) << "form 1 copies";
  }
}

TEST(Plurals, StaysInItsBuffer) {
  std::string longname(120, 'y');
  // Eight spare bytes behind the real size are filled with a marker, so a write past the end shows
  // up without harming other memory.
  char out[PLURALLEN + 8];
  memset(out, '#', sizeof out);
  comtitle(0, longname.c_str(), out);
  // The text is cut to leave room for its terminator at PLURALLEN - 1; the next byte must still
  // hold the marker.
  EXPECT_EQ(strlen(out), (size_t)PLURALLEN - 1);
  EXPECT_EQ(out[PLURALLEN], '#');
}

TEST(Plurals, PronounsByTheFemaleFlag) {
  emptygame(1);
  maketype(6990, "Test Man", 10);
  maketype(6991, "Test Woman", 10);
  mondata[6991].flags = MF_FEMALE;
  int32_t he = placeunit(6990, 5, 1), she = placeunit(6991, 5, 1);
  int32_t bad = placeunit(6990, 5, 1);
  // Placed first and then stripped of its type, so the unit exists but has no flags to look up.
  setunitmnr(bad, -1);
  struct {
    const char *(*f)(int32_t);
    const char *male, *female;
  } rows[] = {{HeShe, "He", "She"},     {heshe, "he", "she"},     {hishers, "his", "her"},
              {HisHer, "His", "Her"},   {himher, "him", "her"},
              {himselfherself, "himself", "herself"}};
  for (auto &r : rows) {
    EXPECT_STREQ(r.f(he), r.male);
    EXPECT_STREQ(r.f(she), r.female);
    EXPECT_STREQ(r.f(-1), r.male) << "no unit counts as male";
    EXPECT_STREQ(r.f(bad), r.male) << "no type counts as male";
  }
}

TEST(Plurals, ArticlesAndWasWere) {
  EXPECT_STREQ(AAn("Imp"), "An");
  // Letter case does not matter for the vowel test. Y counts as a consonant, and empty or null
  // text falls back to "A".
  EXPECT_STREQ(AAn("ogre"), "An");
  EXPECT_STREQ(AAn("Troll"), "A");
  EXPECT_STREQ(AAn(""), "A");
  EXPECT_STREQ(AAn(nullptr), "A");
  EXPECT_STREQ(aan("Elf"), "an");
  EXPECT_STREQ(aan("Yeti"), "a");
  EXPECT_STREQ(waswere(1), "was");
  // The sign is ignored, so -1 is singular; 0 takes the plural.
  EXPECT_STREQ(waswere(-1), "was");
  EXPECT_STREQ(waswere(0), "were");
  EXPECT_STREQ(waswere(2), "were");
}

}  // namespace

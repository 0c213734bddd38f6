// The shipped description texts of the monster types: every type a player
// can meet has its own, it shows whole in the unit box, and what it says of
// the type agrees with the type's row.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/descriptions.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "tests/content/descriptions_check.h"

namespace descriptions_test_file {
namespace {

using namespace descrcheck;

// The texts are compared twice: as shipped, then with namefree applied, so a copied text whose
// only change is a swapped name still fails. The shared-text check reports each pair through
// ADD_FAILURE, so one run lists all of them.
TEST_F(Descriptions, EveryTypeAPlayerMeetsHasItsOwnText) {
  const std::vector<int32_t> met = metmonsters();
  ASSERT_GT(met.size(), 1000u);
  std::vector<std::pair<std::string, const char *>> owned;
  std::vector<std::string> unnamed;  // kept alive for the pointers below
  unnamed.reserve(met.size());
  for (int32_t m : met) {
    const int32_t d = mondescr(m);
    EXPECT_GT(d, 0) << m << " " << mondata[m].name << " has no description";
    // mondescr must land on the row keyed by the type's own number. A text found only through the
    // type's name would be shared by other types of that name.
    EXPECT_EQ(d, finddescr("mon%d", m)) << m << " " << mondata[m].name << " is described by its name only";
    owned.emplace_back(std::to_string(m) + " " + mondata[m].name, descrtext(d));
    unnamed.push_back(namefree(descrtext(d)));
  }
  for (const std::string &s : sharedtexts(owned)) ADD_FAILURE() << s;
  // Nor one template with the names swapped.
  std::vector<std::pair<std::string, const char *>> templated;
  // The c_str() pointers are taken only now that unnamed has its final size. Taken during the
  // filling, they could dangle if the vector ever moved its strings.
  for (size_t i = 0; i < owned.size(); i++) templated.emplace_back(owned[i].first, unnamed[i].c_str());
  for (const std::string &s : sharedtexts(templated)) ADD_FAILURE() << "but for the names, " << s;
}

// Recruits, commanders and pretender forms of every nation are among them.
TEST_F(Descriptions, EveryNationsTypesAreDescribed) {
  int32_t listed = 0;
  for (int32_t n = 0; n < NATIONROWS && nationdata[n].state != NS_END; n++) {
    const nationrow &r = nationdata[n];
    // Both arrays are read to their end and only positive entries count, so zeros and negative
    // marks are passed over and types listed after such a mark are still checked.
    std::vector<int32_t> types;
    for (int32_t t : r.recruit)
      if (t > 0) types.push_back(t);
    for (int32_t t : r.pretenders)
      if (t > 0) types.push_back(t);
    for (int32_t t : types) {
      listed++;
      EXPECT_GT(mondescr(t), 0) << r.name << " offers " << t << " " << mondata[t].name;
    }
  }
  // This counts listings, not distinct types: a type offered by three nations adds three.
  EXPECT_GT(listed, 500);
}

TEST_F(Descriptions, EveryTextShowsWholeInTheUnitBox) {
  for (int32_t m : metmonsters()) {
    // unitboxcut returns the reason a text fails to show whole, or an empty string when it fits.
    const std::string why = unitboxcut(descrtext(mondescr(m)));
    EXPECT_EQ(why, "") << m << " " << mondata[m].name;
  }
}

TEST_F(Descriptions, WhatTheTextsSayAgreesWithTheRows) {
  // The texts that claim something the check reads: a sample large enough
  // to mean something.
  const std::regex claim("\\b(fly|flies|flying|undead|mounted|(fire|air|water|earth|astral|death|nature|blood)"
                         "\\s+(magic|mage|sorcery|path))\\b");
  // Counts texts, not claims: one that says both "undead" and "flies" adds one. The floor below
  // keeps the test from passing merely because hardly any text says something claimfault can
  // judge.
  int32_t claims = 0;
  for (int32_t m : metmonsters()) {
    const std::string text = descrtext(mondescr(m));
    EXPECT_EQ(claimfault(text, m), "") << m << " " << mondata[m].name << ": " << text;
    if (std::regex_search(lower(text), claim)) claims++;
  }
  EXPECT_GT(claims, 500);
}

// The checks themselves catch what they are for.
TEST_F(Descriptions, TheChecksCatchFaults) {
  const int32_t archer = monnr("Archer"), ghost = monnr("Restless Ghost"), knight = monnr("Knight");
  const int32_t pyro = monnr("Pyromancer"), lich = monnr("Lich");
  // Each row pairs a type with a made-up text and the exact string claimfault must return, empty
  // where text and type agree. The agreeing rows matter as much as the faulty ones: "resists fire"
  // must not be read as fire magic.
  const struct {
    int32_t mnr;
    const char *text, *fault;
  } rows[] = {
      {archer, "A bowman who flies over the walls.", "flying"},
      {archer, "An undead bowman.", "undead"},
      {archer, "A mounted bowman.", "mounted"},
      {archer, "A bowman who knows Fire magic.", "fire magic"},
      {ghost, "It is undead and flies, and knows some Death magic.", ""},
      {knight, "A mounted knight.", ""},
      {pyro, "A fire mage of great skill.", ""},
      {pyro, "A mage who resists fire.", ""},
      {lich, "A master of Death magic who also knows Nature magic.", "nature magic"},
      {lich, "It knows Fire, Death and Astral magic.", "fire magic"},
      {pyro, "He knows Fire and Water magic.", "water magic"},
      {pyro, "A fire-eater who knows Fire magic and rides no horse.", ""},
  };
  for (const auto &r : rows) {
    ASSERT_GT(r.mnr, 0) << r.text;
    EXPECT_EQ(claimfault(r.text, r.mnr), r.fault) << r.text;
  }
  const std::string word(150, 'w');
  // 120 times the 11 characters of "many words " plus "end." makes 1324 characters of short words,
  // so this text fails by its length, while the one built on word fails by a single 150-letter
  // word.
  const std::string many = [] {
    std::string s;
    for (int32_t i = 0; i < 120; i++) s += "many words ";
    return s + "end.";
  }();
  EXPECT_EQ(unitboxcut(""), "empty");
  EXPECT_NE(unitboxcut(("A " + word + " word.").c_str()), "");
  EXPECT_NE(unitboxcut(many.c_str()), "");
  EXPECT_NE(unitboxcut("Two~rows."), "");
  EXPECT_EQ(unitboxcut("A short and plain text."), "");
  EXPECT_EQ(sharedtexts({{"a", "x"}, {"b", "y"}, {"c", "x"}}), std::vector<std::string>{"c has the text of a"});
  // Nation names and the element resisted must both drop out, leaving the two sentences equal. The
  // next check makes sure that the kind of being does not drop out as well.
  EXPECT_EQ(namefree("A spearman of Morvath. He resists Fire."), namefree("A spearman of Cindria's Fen. He resists Cold."));
  EXPECT_NE(namefree("A spearman of Morvath."), namefree("An archer of Morvath."));
}

}  // namespace
}  // namespace descriptions_test_file

// The spell table's attributes and names, the kingdoms' spellbooks, the
// independents' spellbooks, the national restriction and the summoning picks.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/rules_predicates.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/spells.h"
#include "magic/spells.h"
#include "tests/magic/magicfixture.h"

namespace {

enum { K = 120, OTHER = 121 };  // kingdoms whose nation rows lie past the shipped ones
// EVOCATION is a school, while the other three are paths. makespell() takes both as plain numbers
// in different places, so they are easily swapped.
enum { EVOCATION = 2, FIRE = 0, ASTRAL = 4, HOLY = 8 };

// Reads a book as the game does: an entry that is negative as a signed 16-bit number ends it. That
// is true of 0xffff and also of a stray 40000.
std::vector<int32_t> book(int32_t k) {
  std::vector<int32_t> v;
  for (int32_t i = 0; i < SPELLBOOKLEN && (int16_t)spellbook[k][i] >= 0; i++) v.push_back(spellbook[k][i]);
  return v;
}

using Spells = MagicTest;

// First the shipped end row is checked, then the marks are wiped out and set again one at a time.
// Each new mark lies before the previous one (130, 125, 124), so the answer can move only if the
// new mark works by itself.
TEST_F(Spells, TheShippedEndRowEndsEveryScan) {
  int32_t end = spellendrow();
  const spellrow &r = spelldata[end];
  EXPECT_STREQ(r.name, "end");
  EXPECT_EQ(r.school, -1);
  EXPECT_EQ(r.effect, -1);
  EXPECT_EQ(r.researchlevel, RL_END);
  // Without any end mark the scans stop at the last row.
  for (int32_t s = end; s < SPELLROWS; s++) makespell(s, "Filler", 0, 0, FIRE, 1);
  EXPECT_EQ(spellendrow(), SPELLROWS - 1);
  // The last row stands in for the end row when no mark exists, so a name stored there is not
  // found.
  mystrcpy(spelldata[SPELLROWS - 1].name, "Beyond", NAMELEN);
  // Needed after writing to a row directly: the table's derived answers are kept between calls and
  // would otherwise be those of the old rows.
  spellschanged();
  EXPECT_EQ(spellname2nbr("Beyond"), -1);
  // Each of the three marks ends the table alone.
  makespell(130, "end", 0, 0, FIRE, 1);
  EXPECT_EQ(spellendrow(), 130);
  makespell(125, "Marked", 0, 0, FIRE, 1);
  spelldata[125].effect = -1;
  spellschanged();
  EXPECT_EQ(spellendrow(), 125);
  spelldata[124].researchlevel = RL_END;
  spellschanged();
  EXPECT_EQ(spellendrow(), 124);
}

// Rows 60 and 70 differ only in case. Both lookups return 70, so a later row replaces an earlier
// one of the same name.
TEST_F(Spells, NamesMatchWithoutCaseAndTheLastRowWins) {
  makespell(60, "Frost Orb", 2, 2, FIRE, 1);
  makespell(70, "frost orb", 2, 2, FIRE, 1);
  EXPECT_EQ(spellname2nbr("FROST ORB"), 70);
  EXPECT_EQ(name2spell("Frost Orb"), 70);
  EXPECT_EQ(spellname2nbr("Snowball"), -1);
  EXPECT_NE(readlog().find("spellname2nbr Snowball failed\n"), std::string::npos);
  // A missing name is answered like an unknown one.
  EXPECT_EQ(spellname2nbr(nullptr), -1);
}

TEST_F(Spells, ThirteenAttributePairsAndNoMore) {
  int32_t s = makespell(60, "Many", 2, 2, FIRE, 1);
  // Codes 701 to 712 take slots 0 to 11 and leave one slot free.
  for (uint32_t c = 1; c <= 12; c++) ASSERT_EQ(setspellattr(s, 700 + c, (int32_t)c), 1);
  EXPECT_EQ(setspellattr(s, 800, 13), 1) << "the thirteenth pair fits";
  // The pair sits in the last slot, so a full list has no end mark behind it and readers must stop
  // at thirteen.
  EXPECT_EQ(spelldata[s].fxid[12], 800u);
  EXPECT_EQ(getspellattr(s, 800), 13);
  EXPECT_EQ(setspellattr(s, 801, 14), 0) << "a fourteenth code is refused";
  EXPECT_EQ(getspellattr(s, 801), 0);
  // Overwriting needs no free slot, so it works on a full list too.
  EXPECT_EQ(setspellattr(s, 705, 50), 1) << "a known code is still overwritten";
  EXPECT_EQ(getspellattr(s, 705), 50);
  EXPECT_EQ(hasspellattr(s, 705, 50), 1);
  EXPECT_EQ(hasspellattr(s, 705, 5), 0);
  // A short list stays ended after a new pair.
  int32_t t = makespell(61, "Few", 2, 2, FIRE, 1);
  spelldata[t].fxid[1] = 999;  // stale code behind the end
  // The first pair goes into slot 0, and slot 1 must be cleared with it. Otherwise the stale 999
  // would join the list.
  EXPECT_EQ(setspellattr(t, 701, 1), 1);
  EXPECT_EQ(spelldata[t].fxid[1], 0u);
  EXPECT_EQ(getspellattr(t, 999), 0);
  // Row numbers past the table are refused by the three functions alike, without reading a row.
  for (uint32_t bad : {3000u, 40000u}) {
    EXPECT_EQ(getspellattr(bad, 700), 0);
    EXPECT_EQ(setspellattr(bad, 700, 1), 0);
    EXPECT_EQ(hasspellattr(bad, 700, 1), 0);
  }
}

TEST_F(Spells, FreeSlotsStartAtEleventHundred) {
  EXPECT_EQ(freespellslot(), -1) << "the shipped table has no free row there";
  spelldata[1500].researchlevel = RL_FREE;
  spelldata[1200].researchlevel = RL_FREE;
  spelldata[1099].researchlevel = RL_FREE;
  // Row 1099 is free but lies below the start of the search. Of the two that count, the lower row
  // wins whichever was freed first.
  EXPECT_EQ(freespellslot(), 1200);
}

// addtospellbook() returns the spell's position in the book, new or old, so 0 is a success and not
// a failure. The book keeps the order of adding: 97, then 95.
TEST_F(Spells, AddingASpellTwiceKeepsItsPlace) {
  EXPECT_EQ(addtospellbook(97, K), 0);
  EXPECT_EQ(addtospellbook(95, K), 1);
  EXPECT_EQ(addtospellbook(97, K), 0);
  EXPECT_EQ(book(K), (std::vector<int32_t>{97, 95}));
  EXPECT_EQ(addnametospellbook("Cold Bolt", K), 0);
  // An unknown name gives -1 and leaves the book as it was.
  EXPECT_EQ(addnametospellbook("No Such Spell", K), -1);
  EXPECT_EQ(book(K), (std::vector<int32_t>{97, 95}));
  EXPECT_EQ(spellbookpos(K, 95), 1);
  EXPECT_EQ(spellbookpos(K, 96), -1);
  EXPECT_EQ(hasspellname(K, "FIRE DARTS"), 1);
  EXPECT_EQ(hasspellname(K, "Star Fires"), 0);
}

// The calls tested here end the program, so they run through childexit(), which hands back the
// exit status. The log is read afterwards for the reason.
TEST_F(Spells, AFullBookAndABadKingdomStop) {
  EXPECT_NE(childexit([] {
              // Fills slots 0 to 998 and puts the end mark in slot 999. One more spell would push
              // the mark out of the book.
              for (int32_t i = 0; i < 999; i++) spellbook[K][i] = 95;
              spellbook[K][999] = 0xffff;
              addtospellbook(95, K);  // held: fine
              addtospellbook(96, K);
            }),
            0);
  EXPECT_NE(readlog().find("magic overflow"), std::string::npos);
  EXPECT_NE(childexit([] { addtospellbook(95, 200); }), 0);
  EXPECT_NE(readlog().find("addtospellbook: bad player"), std::string::npos);
  EXPECT_NE(childexit([] { cispellbook(200, 1); }), 0);
  EXPECT_NE(readlog().find("cispellbook: bad player"), std::string::npos);
}

// A spellbook from an orders file may hold any numbers.
TEST_F(Spells, BooksWithNumbersThatAreNoSpellsAreWalkedSafely) {
  // The positions matter below: 120 is at 5, 97 at 6, the 0 at 7, 40000 at 9 and 99 at 10. The
  // numbers that are no spells are stepped over and still count as places.
  const uint16_t entries[] = {95, 1, 2999, 3000, 32767, 120, 97, 0, 98, 40000, 99, 0xffff};
  std::copy(std::begin(entries), std::end(entries), spellbook[K]);
  EXPECT_EQ(spellbookpos(K, 97), 6);
  EXPECT_EQ(spellbookpos(K, 99), -1) << "40000 reads as negative and ends the book";
  EXPECT_EQ(spellbookpos(K, 3000), -1);
  EXPECT_EQ(spellbookpos(K, 1), -1) << "a free row is no spell";
  // The book as a set answers alike for every number, and for no kingdom.
  for (int32_t k : {(int32_t)K, -1, (int32_t)MAXKINGDOMS}) {
    // The set is a faster form of spellbookpos() and must agree with it on numbers just outside
    // the table, on a book with bad entries and on kingdoms that do not exist.
    const spellbookset set(k);
    for (int32_t sp = -2; sp <= SPELLROWS + 1; sp++) ASSERT_EQ(set.has(sp), spellbookpos(k, sp) >= 0) << k << " " << sp;
  }
  EXPECT_EQ(hasspellname(K, "Unused Spell"), 0);
  EXPECT_EQ(hasspellname(K, "Cold Bolt"), 1);
  EXPECT_EQ(nbrofspells(K, -1), 3) << "95, 120 and 97, then the 0 entry ends the count";
  // A path of -1 counts every path; astral alone leaves one of the three.
  EXPECT_EQ(nbrofspells(K, ASTRAL), 1);
  EXPECT_EQ(nbrspellskind(K, 0), 3);
  // Kind 1 counts the ritual, 120, which kind 0 has included among its three.
  EXPECT_EQ(nbrspellskind(K, 1), 1);
  for (int32_t i = 0; i < 5; i++) EXPECT_EQ(grbs(K), 120) << "the one ritual";
  // The new spell goes where the book ends, at the 40000 in slot 9, and the end mark follows in
  // slot 10 over the old 99. The 0 in slot 7 ends the count above but not the book.
  EXPECT_EQ(addtospellbook(100, K), 9);
  EXPECT_EQ(spellbook[K][10], 0xffff);
  EXPECT_EQ(spellbook[K][11], 0xffff);
  // No ritual: 0 without a draw.
  spellbook[K][5] = 96;
  // peekrandom() shows the next number without using it up. The same value after the call proves
  // that grbs() drew nothing, so games with the same seed stay in step.
  int32_t next = peekrandom(1000);
  EXPECT_EQ(grbs(K), 0);
  EXPECT_EQ(peekrandom(1000), next);
}

TEST_F(Spells, TheDefaultBookHoldsTheStartersDivineAndNationalSpells) {
  defspellbook(K);
  // The starters, then the shipped prayers.
  std::vector<int32_t> shipped{95, 96, 97, 98, 99, 100, 101, 102};
  for (int32_t s = 103; s < spellendrow(); s++)
    if (isspellrow(s) && spelldata[s].school == 7 && spelldata[s].path[0] == 8) shipped.push_back(s);
  EXPECT_EQ(book(K), shipped);
  for (const char *n : {"Holy Pyre", "Banish Demons", "Smite", "Steadfast Heart", "Divine Blessing"})
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), spellname2nbr(n)), shipped.end()) << n;
  for (int32_t s = 95; s <= 102; s++) {
    EXPECT_EQ(spelldata[s].path[0], s - 95);
    EXPECT_EQ(spelldata[s].researchlevel, 0);
  }
  // Rows 60 to 64 lie before the shipped spells, so a scan in table order meets them first.
  int32_t divine = makespell(60, "Blessing", 7, 0, HOLY, 1);
  int32_t divineother = makespell(61, "Other Blessing", 7, 0, HOLY, 1);
  // Attribute 278 holds a nation as its number plus 100, which makes this prayer OTHER's.
  setspellattr(divineother, 278, OTHER + 100);
  int32_t unresearchable = makespell(62, "Holy Lost", 7, 0, HOLY, 1);
  spelldata[unresearchable].researchlevel = 200;  // signed: negative
  // With school -2 the spell belongs to a nation, and the research level field holds that nation's
  // number instead of a level.
  int32_t national = makespell(63, "Own Secret", -2, K, 3, 2);
  int32_t foreign = makespell(64, "Their Secret", -2, OTHER, 3, 2);
  defspellbook(K);
  std::vector<int32_t> b = book(K);
  EXPECT_EQ(b.front(), 95);
  // Row 63 comes before the shipped earth starter in row 98 and takes its place, since the starter
  // is the first fitting row of its path.
  EXPECT_EQ(b[3], national) << "the first earth spell of level 1 or more is the national one now";
  EXPECT_NE(std::find(b.begin(), b.end(), divine), b.end());
  EXPECT_EQ(std::find(b.begin(), b.end(), divineother), b.end());
  EXPECT_EQ(std::find(b.begin(), b.end(), unresearchable), b.end());
  EXPECT_EQ(std::find(b.begin(), b.end(), foreign), b.end());
  // It qualifies twice, as starter and as national spell, yet stands in the book once.
  EXPECT_EQ(std::count(b.begin(), b.end(), national), 1);
}

TEST_F(Spells, ResearchAddsUpToTheSchoolLevel) {
  int32_t evo3 = makespell(60, "Evocation Three", EVOCATION, 3, FIRE, 2);
  int32_t evo4 = makespell(61, "Evocation Four", EVOCATION, 4, FIRE, 2);
  int32_t theirs = makespell(62, "Their Evocation", EVOCATION, 1, FIRE, 2);
  setspellattr(theirs, 278, OTHER + 100);
  int32_t ours = makespell(63, "Our Evocation", EVOCATION, 1, FIRE, 2);
  setspellattr(ours, 278, K + 100);
  // Research level 9 is far above what the kingdom has, so its presence can't come from research.
  int32_t divine = makespell(64, "Prayer", 7, 9, HOLY, 1);
  // Level 0 would pass the research check; the missing path is what keeps it out.
  int32_t pathless = makespell(65, "Pathless", EVOCATION, 0, -1, 0);
  research[K].level[EVOCATION] = 3;
  makespellbook(K);
  std::vector<int32_t> b = book(K);
  // Holds b by reference, so after the second makespellbook() it looks into the new book.
  auto in = [&](int32_t s) { return std::find(b.begin(), b.end(), s) != b.end(); };
  EXPECT_TRUE(in(evo3));
  EXPECT_FALSE(in(evo4));
  EXPECT_FALSE(in(theirs)) << "a spell restricted to another nation is never added";
  EXPECT_TRUE(in(ours));
  EXPECT_TRUE(in(divine)) << "divine spells come whatever the research";
  EXPECT_FALSE(in(pathless));
  EXPECT_TRUE(in(108)) << "Mind Burn is Evocation 1";
  EXPECT_FALSE(in(113)) << "Enslave Mind is Enchantment 6";
  research[K].level[EVOCATION] = 4;
  makespellbook(K);
  b = book(K);
  EXPECT_TRUE(in(evo4));
}

TEST_F(Spells, ANationOfOnlyRestrictedDivineSpells) {
  // Attribute 156 limits the nation to divine spells that are restricted to it. A prayer open to
  // everyone is then left out.
  makenation(K, {{156, 1}});
  int32_t plain = makespell(60, "Plain Prayer", 7, 0, HOLY, 1);
  int32_t ours = makespell(61, "Our Prayer", 7, 0, HOLY, 1);
  setspellattr(ours, 278, K + 100);
  int32_t theirs = makespell(62, "Their Prayer", 7, 0, HOLY, 1);
  setspellattr(theirs, 278, OTHER + 100);
  defspellbook(K);
  std::vector<int32_t> b = book(K);
  EXPECT_EQ(std::count(b.begin(), b.end(), plain), 0);
  EXPECT_EQ(std::count(b.begin(), b.end(), ours), 1);
  EXPECT_EQ(std::count(b.begin(), b.end(), theirs), 0);
  // The nation row is shared by the tests, so the attribute is taken off again.
  makenation(K, {});
}

TEST_F(Spells, RestrictionsByNationAndHomeRealm) {
  int32_t free = makespell(60, "Free", 2, 0, FIRE, 1);
  int32_t bynation = makespell(61, "By Nation", 2, 0, FIRE, 1);
  setspellattr(bynation, 278, K + 100);
  int32_t byrealm = makespell(62, "By Realm", 2, 0, FIRE, 1);
  // Attribute 426 on a spell is compared with attribute 289 on a nation: realm 4 suits K below,
  // and OTHER has realm 2.
  setspellattr(byrealm, 426, 4);
  int32_t both = makespell(63, "Both", 2, 0, FIRE, 1);
  // Carries both restrictions, and meeting one of them is enough: K gets in by its realm, OTHER by
  // its nation.
  spelldata[both].fxid[0] = 278;
  spelldata[both].fxval[0] = OTHER + 100;
  spelldata[both].fxid[1] = 426;
  spelldata[both].fxval[1] = 4;
  makenation(K, {{289, 4}});
  makenation(OTHER, {{289, 2}});
  // want is 1 for a restricted spell. Kingdom -1 stands for nobody in particular, so any
  // restriction at all applies to it.
  struct row {
    int32_t spell, kingdom, want;
  } rows[] = {{free, -1, 0},     {bynation, -1, 1}, {byrealm, -1, 1}, {both, -1, 1},
              {free, K, 0},      {bynation, K, 0},  {byrealm, K, 0},  {both, K, 0},
              {bynation, OTHER, 1}, {byrealm, OTHER, 1}, {both, OTHER, 0}, {free, OTHER, 0}};
  for (auto &r : rows) EXPECT_EQ(restrictedspell(r.spell, r.kingdom), r.want) << r.spell << " " << r.kingdom;
  makenation(K, {});
  makenation(OTHER, {});
}

TEST_F(Spells, EverySpellUpToALevel) {
  // Every researchable row up to the level, in table order.
  auto upto = [](int32_t level) {
    std::vector<int32_t> want;
    for (int32_t s = 1; s < spellendrow(); s++) {
      const spellrow &r = spelldata[s];
      // The test for school >= 0 keeps out national spells, whose level field holds a nation and
      // could pass for a low level.
      if (r.school >= 0 && r.researchlevel <= level && isspellrow(s)) want.push_back(s);
    }
    return want;
  };
  spellsuptolevel(K, 0);
  std::vector<int32_t> b = book(K);
  // The starters first, then the other researchable rows of level 0.
  std::vector<int32_t> level0{95, 96, 97, 98, 99, 100, 101, 102};
  // Begins behind the starters, which are in the list already and are not added twice.
  for (int32_t s = 103; s < spellendrow(); s++) {
    const spellrow &r = spelldata[s];
    if (isspellrow(s) && r.school >= 0 && r.path[0] >= 0 && r.researchlevel == 0) level0.push_back(s);
  }
  EXPECT_EQ(b, level0);
  spellsuptolevel(K, 1);
  b = book(K);
  // With Mind Burn and Horror Mark: every researchable row up to level 1.
  EXPECT_EQ(b, upto(1));
  EXPECT_NE(std::find(b.begin(), b.end(), spellname2nbr("Mind Burn")), b.end());
  EXPECT_NE(std::find(b.begin(), b.end(), spellname2nbr("Horror Mark")), b.end());
}

// cispellbook() builds the independents' book, kingdom 0, from the living mages in one province.
// Type 156 brings a fixed list of seven names, and other types bring a general list.
TEST_F(Spells, IndependentMagesBringTheirTypesSpells) {
  const char *cyclops[] = {"Hand of Death", "Wither Bones", "Drain Life", "Soul Vortex",
                           "Disintegrate", "Resist Magic", "Ironskin"};
  int32_t row = 60;
  // Path level 0 matters: a starter needs level 1 or more, and these low rows would otherwise
  // displace the shipped starter of path 5.
  for (const char *n : cyclops) makespell(row++, n, 5, 9, 5, 0);  // level 0: no starter
  makespell(row++, "Fire Fend", 2, 9, FIRE, 0);
  // Two mages of the same type, to show that their list goes in once.
  for (int32_t i = 0; i < 2; i++) com[placecom(156, 0, 4)].paths[5] = 2;
  int32_t notmage = placecom(99, 0, 4);
  com[placecom(156, 0, 5)].paths[5] = 2;   // elsewhere
  com[placecom(99, 3, 4)].paths[0] = 2;    // another side
  int32_t dead = placecom(99, 0, 4);
  com[dead].paths[0] = 2;
  // This one has a path but no life left. Were he counted, the general list would come in and the
  // size below would not fit.
  setunithp(com[dead].unr, 0);
  (void)notmage;
  // The second round must give the same book, so the call rebuilds it instead of adding to it.
  for (int32_t again : {0, 1}) {
    cispellbook(0, 4);
    std::vector<int32_t> b = book(0);
    size_t prayers = 0;  // the shipped divine spells of the default book
    for (int32_t s = 103; s < spellendrow(); s++)
      if (isspellrow(s) && spelldata[s].school == 7 && spelldata[s].path[0] == 8) prayers++;
    // 8 starters, the prayers, then the seven names: nothing came from the mage elsewhere, the
    // other side's mage, the dead one or the man without a path.
    ASSERT_EQ(b.size(), 8u + prayers + 7u) << again;
    // Each name is the last row that bears it: the shipped one where there is one.
    for (int32_t k = 0; k < 7; k++) EXPECT_EQ(b[8 + prayers + k], spellname2nbr(cyclops[k])) << cyclops[k];
  }
  // Any other mage type brings the general list, of which the shipped
  // table holds some.
  com[placecom(6950 - 1, 0, 4)].paths[3] = 1;
  mondata[6949].hp = 10;
  cispellbook(0, 4);
  std::vector<int32_t> b = book(0);
  for (const char *n : {"Cold Bolt", "Mind Burn", "Fists of Iron", "Vine Arrow"}) EXPECT_EQ(hasspellname(0, n), 1) << n;
  // A row with this name was made above, so its absence comes from the lists and not from a failed
  // lookup.
  EXPECT_EQ(hasspellname(0, "Fire Fend"), 0);
}

// Kinds 1 to 14 stand for groups of beings, and from 100 on the number is the being itself. What
// lies between or below gives -1.
TEST_F(Spells, UniqueBeingsByKind) {
  for (int32_t kind : {0, 15, 99, -3}) {
    int32_t next = peekrandom(1000);
    EXPECT_EQ(uniquebeing(K, 1, kind), -1) << kind;
    EXPECT_EQ(peekrandom(1000), next) << "no draw for kind " << kind;
  }
  EXPECT_EQ(uniquebeing(K, 1, 2500), 2500);
  EXPECT_EQ(uniquebeing(K, 1, 100), 100);
  // Kinds 5 and 9 give the same beings here, with no seed set, as in the seeded test that follows.
  EXPECT_EQ(uniquebeing(K, 1, 5), 470);
  EXPECT_EQ(uniquebeing(K, 1, 9), 909);
}

// One generator feeds the whole string, so an added or dropped draw shifts the picks after it. A
// difference that starts in the middle points to the first call that changed.
TEST_F(Spells, SummoningPicksFromAFixedSeed) {
  seedrandom(4242);
  std::string got;
  for (int32_t kind = 1; kind <= 14; kind++) got += std::to_string(uniquebeing(K, 1, kind)) + " ";
  got += "| ";
  for (int32_t chance : {0, 1000, 30, 30, 30, 30, 500, 500}) got += std::to_string(foulspawntype(chance)) + " ";
  EXPECT_EQ(got, "822 827 492 906 470 908 911 631 909 810 621 1376 1487 2064 | 461 488 468 455 459 456 659 453 ");
}

TEST_F(Spells, RandomAnimalsFromAFixedSeed) {
  // Leaves out types added behind the built-in ones, which would otherwise widen the pool and
  // change the picks.
  highestmon = lastbuiltinmon();
  seedrandom(77);
  std::string got;
  for (int32_t i = 0; i < 6; i++) got += std::to_string(randanimal(-1, 250)) + " ";
  // In a deep sea province the pick must be able to live under water. With -1 for the province, as
  // in the first loop, no terrain is given.
  setterrain(3, TER_SEA | TER_DEEPSEA);
  for (int32_t i = 0; i < 3; i++) {
    int32_t m = randanimal(3, 250);
    EXPECT_TRUE(canbesea(m)) << m;
    got += std::to_string(m) + " ";
  }
  // With a limit of 0 no animal fits, and the answer is -1.
  got += std::to_string(randanimal(-1, 0));
  EXPECT_EQ(got, "1199 403 511 655 2185 522 1058 1234 655 -1");
}

}  // namespace

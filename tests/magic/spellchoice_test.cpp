// The computer's choice of battle spell: presence tests and their caches,
// the weights of the scores, refusals, and scores too large for 32 bits.
#include <gtest/gtest.h>

#include <climits>

#include "battle/battlestate.h"
#include "battle/grid.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "gamedata/spells.h"
#include "magic/battlecast.h"
#include "magic/spellchoice.h"
#include "tests/magic/castfixture.h"
#include "tests/magic/magicfixture.h"

namespace {

enum { SC_SPELL = 118, SC_OTHER = 119, SC_LAND2 = 2 };  // free rows inside the battle spells

class SpellChoiceTest : public MagicTest {
 protected:
  void SetUp() override {
    MagicTest::SetUp();
    castgame();
  }
  int32_t mage(int32_t owner, int32_t fire, int32_t x, int32_t y) {
    int32_t c = castcom(CF_MAN, owner, x, y);
    com[c].paths[P_FIRE] = static_cast<uint8_t>(fire);
    return c;
  }
};

TEST_F(SpellChoiceTest, PresenceAnswersAreKeptPerKingdomAndProvince) {
  mage(CF_DEF, 2, 30, 10);  // only the defender has a mage and archers
  castunit(CF_ARCHER, CF_DEF, 31, 10);
  castunit(CF_MAN, CF_ATT, 5, 10);
  // Asked first for the attacker, then for the defender, as the set-up's two
  // rounds of automatic spells ask with no forgetting between.
  EXPECT_EQ(enemymages(CF_ATT, CF_LAND), 1);
  EXPECT_EQ(enemymages(CF_DEF, CF_LAND), 0);
  EXPECT_EQ(enemymissiles(CF_ATT, CF_LAND), 1);
  EXPECT_EQ(enemymissiles(CF_DEF, CF_LAND), 0);
  // Another province with nobody in it.
  EXPECT_EQ(enemymages(CF_ATT, SC_LAND2), 0);
  EXPECT_EQ(enemymissiles(CF_ATT, SC_LAND2), 0);
  EXPECT_EQ(enemymages(CF_ATT, CF_LAND), 1);
  // Fire-resistant defenders, plain attackers: the same masks, two answers.
  for (int32_t u = firstlandunit(CF_LAND); u >= 0; u = nextlandunit(CF_LAND, u))
    if (unit[u].owner == CF_DEF) unit[u].ben |= 0x400;
  EXPECT_EQ(friendsresist(CF_DEF, CF_LAND, 0x200, 0, 0x400, 0), 2);
  EXPECT_EQ(friendsresist(CF_ATT, CF_LAND, 0x200, 0, 0x400, 0), 0);
  EXPECT_EQ(friendsresist(CF_DEF, SC_LAND2, 0x200, 0, 0x400, 0), 2);  // nobody fails
  EXPECT_EQ(enemiesresist(CF_ATT, CF_LAND, 0x200, 0, 0x400, 0), 2);
  // The answers last until the caches are forgotten.
  for (int32_t u = firstlandunit(CF_LAND); u >= 0; u = nextlandunit(CF_LAND, u)) unit[u].ben &= ~0x400ull;
  EXPECT_EQ(friendsresist(CF_DEF, CF_LAND, 0x200, 0, 0x400, 0), 2);
  forgetcaches();
  EXPECT_EQ(friendsresist(CF_DEF, CF_LAND, 0x200, 0, 0x400, 0), 0);
}

TEST_F(SpellChoiceTest, ResistanceCountsAndThreats) {
  struct resistcase {
    int32_t resisting, others;
    int32_t want;
  } cases[] = {{0, 0, 2}, {3, 0, 2}, {4, 1, 1}, {3, 1, 0}, {0, 3, 0}};
  for (const resistcase &k : cases) {
    castgame();
    for (int32_t i = 0; i < k.resisting; i++) unit[castunit(CF_MAN, CF_DEF, 20 + i, 5)].ben |= 0x1000;
    for (int32_t i = 0; i < k.others; i++) castunit(CF_MAN, CF_DEF, 20 + i, 8);
    EXPECT_EQ(friendsresist(CF_DEF, CF_LAND, 0x40, 0, 0x1000, 0), k.want) << k.resisting << " " << k.others;
  }
  castgame();
  int32_t enemy = mage(CF_ATT, 0, 5, 5);
  com[enemy].paths[P_AIR] = 2;
  EXPECT_EQ(threatpresent(CF_DEF, CF_LAND, 0, 0, 0, 0, 0, 0, P_AIR), 1);
  EXPECT_EQ(threatpresent(CF_DEF, CF_LAND, 0, 0, 0, 0, 0, 0, P_WATER), 0);
  EXPECT_EQ(threatpresent(CF_ATT, CF_LAND, 0, 0, 0, 0, 0, 0, P_AIR), 0);
  // An attribute counts on any unit, friends too.
  int32_t own = castunit(CF_MAN, CF_DEF, 30, 5);
  unit[own].fxid[0] = 163;
  unit[own].fxval[0] = 5;
  EXPECT_EQ(threatpresent(CF_DEF, CF_LAND, 0x80, 0, 0, 0x8000, 0, 163, P_FIRE), 1);
  EXPECT_EQ(friendsnear(own, 2), 1);
  EXPECT_EQ(enemiesnear(own, 2), 0);
}

TEST_F(SpellChoiceTest, BlessingsWeighMoreEarlyAndOnTheCaster) {
  const int32_t c = mage(CF_DEF, 2, 30, 10);
  const int32_t friendu = castunit(CF_MAN, CF_DEF, 28, 10);
  castspellrow(SC_SPELL, "Test Blessing", P_FIRE, 1, 10);
  spelldata[SC_SPELL].effect = 10;
  spelldata[SC_SPELL].damage = 0x4000;  // h x s x w
  struct weightcase {
    int32_t turn;
    bool self;
    int32_t want;
  } cases[] = {{0, false, 40}, {1, false, 20}, {2, false, 10}, {5, false, 10}, {0, true, 40}};
  for (const weightcase &k : cases) {
    int32_t t = k.self ? com[c].unr : friendu;
    EXPECT_EQ(spellunitscore(c, SC_SPELL, t, k.turn), k.want) << k.turn << (k.self ? " self" : "");
  }
  // The self weight shows where the table multiplies by it.
  spelldata[SC_SPELL].damage = 0x40000;  // 4 x h x s x m x w
  EXPECT_EQ(spellunitscore(c, SC_SPELL, friendu, 0), 160);
  EXPECT_EQ(spellunitscore(c, SC_SPELL, com[c].unr, 0), 320);
  EXPECT_EQ(spellunitscore(c, SC_SPELL, com[c].unr, 2), 40);
  // Held already: nothing to gain.
  unit[friendu].ben |= 0x40000;
  EXPECT_EQ(spellunitscore(c, SC_SPELL, friendu, 0), 0);
}

TEST_F(SpellChoiceTest, HarmfulSpellsSkipFriendsAndSingleTargetsShareTheSquare) {
  const int32_t c = mage(CF_DEF, 2, 30, 10);
  castspellrow(SC_SPELL, "Test Bolt", P_FIRE, 1, 10);
  spelldata[SC_SPELL].precision = 100;  // the aimed square only
  spelldata[SC_SPELL].spec = 0x4000;    // never misses: no two-thirds
  int32_t e1 = castunit(CF_MAN, CF_ATT, 20, 10);
  castunit(CF_MAN, CF_ATT, 20, 10);
  castunit(CF_MAN, CF_ATT, 20, 10);
  castunit(CF_MAN, CF_DEF, 25, 10);  // a friend nearer: never the target
  const int32_t one = spellunitscore(c, SC_SPELL, e1, 2);
  ASSERT_GT(one, 0);
  int32_t x = -1, y = -1;
  EXPECT_GT(spellscore(c, SC_SPELL, 2, &x, &y), 0);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 10);
  // The same spell on an area counts the square's full worth; on a single
  // target a third of it.
  sqscorecache cache;
  clearsqscores(cache);
  EXPECT_FALSE(sqscorecached(cache, 20, 10));
  EXPECT_EQ(sqscoreslot(20, 10), (10 * 16 + 20) % 256);
  EXPECT_EQ(sqscoreslot(4, 0), sqscoreslot(4, 16));
}

TEST_F(SpellChoiceTest, RefusalsOfTheChecks) {
  const int32_t c = mage(CF_DEF, 2, 30, 10);
  com[c].paths[P_AIR] = 1;
  struct refusecase {
    int32_t pathlevel, path2, pathlevel2, effect, cost, gems, usegems;
    uint64_t spec;
    int32_t sea;
    int32_t bsmcwant, evalwant;
  } cases[] = {
      {3, -1, 0, 2, 10, 0, 1, 0, 0, -1, -1},
      {2, P_AIR, 2, 2, 10, 0, 1, 0, 0, -2, -2},
      {2, -1, 0, 10001, 10, 0, 1, 0, 0, -4, -4},
      {2, -1, 0, 2, 10, 0, 1, 0, 1, -5, -5},
      {2, -1, 0, 2, 10, 0, 1, 0x2000000 | 0x800000, 0, -6, -6},
      {2, -1, 0, 2, 100, 1, 0, 0, 0, 1, -3},  // a gem spell when gems may not be used
      {2, -1, 0, 2, 200, 1, 1, 0, 0, 1, -3},  // two gems, one carried
  };
  for (const refusecase &k : cases) {
    castspellrow(SC_SPELL, "Test Refused", P_FIRE, k.pathlevel, k.cost);
    spelldata[SC_SPELL].path[1] = static_cast<int8_t>(k.path2);
    spelldata[SC_SPELL].pathlevel[1] = static_cast<int8_t>(k.pathlevel2);
    spelldata[SC_SPELL].effect = static_cast<int16_t>(k.effect);
    spelldata[SC_SPELL].spec = k.spec;
    com[c].gems[P_FIRE] = static_cast<int8_t>(k.gems);
    if (k.sea) landgeo[CF_LAND].terrain |= TER_SEA;
    else landgeo[CF_LAND].terrain &= ~TER_SEA;
    int32_t x = 0, y = 0;
    EXPECT_EQ(bsmc(c, SC_SPELL), k.bsmcwant) << k.effect << " " << k.cost;
    EXPECT_EQ(evalspell(c, SC_SPELL, 0, 2, k.usegems, &x, &y), k.evalwant) << k.effect << " " << k.cost;
  }
  landgeo[CF_LAND].terrain &= ~TER_SEA;
  // Numbers from orders files past the table are no spells anywhere.
  int32_t x = 0, y = 0;
  EXPECT_EQ(bsmc(c, SPELLROWS + 5), -4);
  EXPECT_EQ(evalspell(c, SPELLROWS + 5, 0, 2, 1, &x, &y), -4);
  EXPECT_EQ(evalspell(c, -3, 0, 2, 1, &x, &y), -4);
}

TEST_F(SpellChoiceTest, BooksAndScriptsFromOrdersFilesNeverReadPastTheTable) {
  const int32_t c = mage(CF_DEF, 2, 30, 10);
  castunit(CF_MAN, CF_ATT, 20, 10);
  castspellrow(SC_SPELL, "Test Bolt", P_FIRE, 1, 10);
  spellbook[CF_DEF][0] = SC_SPELL;
  spellbook[CF_DEF][1] = 40000;          // no row at all
  spellbook[CF_DEF][2] = SPELLROWS - 1;  // past the end row
  spellbook[CF_DEF][3] = NONE16;
  EXPECT_EQ(esc(c), 1);
  // A script entry that is no spell: the commander casts as if it asked for
  // none, and his choice is the one spell of his book.
  EXPECT_EQ(com_castspl(c, 32000, 0, 2, 1), SC_SPELL);
  EXPECT_EQ(com[c].castround, 1);
  EXPECT_EQ(com_castspl(c, 0, 0, 2, 1), CC_CANNOT);  // his one spell this turn is cast
}

TEST_F(SpellChoiceTest, HugeBattlesSaturateInsteadOfWrapping) {
  const int32_t c = mage(CF_DEF, 2, 30, 10);
  // A summoning worth 999 x 80060: its weights pass 32 bits on the way.
  castspellrow(SC_SPELL, "Test Giant Summon", P_FIRE, 1, 10);
  spelldata[SC_SPELL].effect = 1;
  spelldata[SC_SPELL].damage = CF_BIG;
  spelldata[SC_SPELL].nreff = 999;
  int32_t x = 0, y = 0;
  EXPECT_GT(evalspell(c, SC_SPELL, 0, 2, 1, &x, &y), 50000000);
  // A whole-field bane over 240 strong giants: about 77 million in the sum,
  // past 32 bits only in the x100 of the score.
  castspellrow(SC_OTHER, "Test Giant Bane", P_FIRE, 1, 10);
  spelldata[SC_OTHER].aoe = 666;
  spelldata[SC_OTHER].damage = 1000000;
  spelldata[SC_OTHER].spec = 0x4000 | 0x80;
  mondata[CF_BIG].str = 30000;
  for (int32_t i = 0; i < 40; i++)
    for (int32_t j = 0; j < 6; j++) castunit(CF_BIG, CF_ATT, 2 + i % 10, 2 + i / 10);
  EXPECT_GT(evalspell(c, SC_OTHER, 0, 2, 1, &x, &y), 50000000);
}

}  // namespace

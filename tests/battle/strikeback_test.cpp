// Strike-backs between units that both strike back, and effects that age.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "battle/melee.h"
#include "gamedata/weapons.h"
#include "magic/hitunit.h"
#include "tests/battle/battlefixture.h"
#include "tests/game/unitfixture.h"

namespace {

enum { FX_REVERSAL = 202 };

// Both reverse every strike; the nesting ends.
TEST(StrikeBack, TwoReversersEndTheirExchange) {
  // No seed may go past 8 reversals, and at least one must reach 8. The second check shows that
  // the limit really ends the exchange, not a lucky early stop.
  int32_t deepest = 0;
  for (uint32_t seed = 1; seed <= 8; seed++) {
    battlegame();
    mondata[T_MAN].hp = 500;
    int32_t a = fieldunit(T_MAN, ATT, 10, 10);
    int32_t b = fieldunit(T_MAN, DEF, 11, 10);
    // With 500 hit points both outlive the exchange; a death would cut it short.
    setunithp(a, 500);
    setunithp(b, 500);
    giveownfx(a, {{FX_REVERSAL, 30000}});
    giveownfx(b, {{FX_REVERSAL, 30000}});
    seedrandom(seed);
    // Reading the log here drops the lines of the setup, so the count below covers this strike
    // alone.
    readlog();
    hitunit(a, b, 10, 2, 0x80, 0, 0, -1, 2);
    std::string log = readlog();
    int32_t n = 0;
    for (size_t at = log.find("damage reversal"); at != std::string::npos; at = log.find("damage reversal", at + 1)) n++;
    EXPECT_LE(n, 8) << seed;
    deepest = std::max(deepest, n);
    EXPECT_GT(unit[a].hp, 0) << seed;
    EXPECT_GT(unit[b].hp, 0) << seed;
  }
  EXPECT_EQ(deepest, 8);
}

TEST(StrikeBack, AgingEffectAddsOrTakesYears) {
  struct row {
    int16_t age;
    // Years are added to the age and the result stops at zero: 30 - 100 gives 0, 30 - 4 gives 26.
    int32_t years, want;
  } rows[] = {{20, 5, 25}, {30, -100, 0}, {30, -4, 26}, {0, 0, 0}};
  for (const row &r : rows) {
    battlegame();
    int32_t v = fieldunit(T_MAN, DEF, 10, 10);
    unit[v].age = r.age;
    seedrandom(9);
    EXPECT_EQ(hitunit(-1, v, r.years, 101, 0, 0, 0, -1, 2), 1) << r.years;
    EXPECT_EQ(unit[v].age, r.want) << r.years;
    // The amount must be taken as years and not as damage, so the hit points stay at 10.
    EXPECT_EQ(unit[v].hp, 10) << r.years;
  }
}

}  // namespace

namespace {

enum { W_RING1 = 1993, W_RING2 = 1994 };

void ringweapon(int32_t w, int16_t next) {
  weaponrow &r = weapondata[w];
  // Clearing the whole row first keeps flags or effects of an earlier row from adding hits of
  // their own.
  r = weaponrow{};
  snprintf(r.name, sizeof r.name, "Ring Weapon %d", w);
  r.dmg = 30;
  r.att = 60;
  r.len = 1;
  r.nratt = 1;
  r.dt = 2;
  // The follow-up weapon of a hit; 0 ends the chain.
  r.secondary = next;
  r.flyspr[0] = r.explspr[0] = -1;
}

int32_t count(const std::string &log, const char *what) {
  int32_t n = 0;
  for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) n++;
  return n;
}

// Follow-ups that lead back into the chain end there: each weapon hits once.
TEST(StrikeChain, AChainEndsAtAWeaponItUsed) {
  // Traced from ring 1: the pair (2, 1) goes 1, 2 and stops on returning to 1, two hits. A weapon
  // naming itself hits once, and (2, 2) stops at the second use of ring 2.
  struct row {
    int16_t first, second;
    int32_t hits;
  } rows[] = {{W_RING2, W_RING1, 2}, {W_RING1, 0, 1}, {W_RING2, W_RING2, 2}, {0, 0, 1}};
  for (const row &r : rows) {
    battlegame();
    ringweapon(W_RING1, r.first);
    ringweapon(W_RING2, r.second);
    mondata[T_MAN].weapons[0] = W_RING1;
    mondata[T_MAN].weapons[1] = 0;
    mondata[T_MAN].att = 60;
    // The victim must survive the chain, and without protection a hit leaves its damage line for
    // the count.
    mondata[T_IMP].hp = 5000;
    mondata[T_IMP].prot = 0;
    int32_t a = fieldunit(T_MAN, ATT, 10, 10);
    int32_t v = fieldunit(T_IMP, DEF, 11, 10);
    setunithp(v, 5000);
    seedrandom(4);
    readlog();
    atkman(a, 11, 10);
    EXPECT_EQ(count(readlog(), ": dmg"), r.hits) << r.first << " " << r.second;
  }
}

}  // namespace

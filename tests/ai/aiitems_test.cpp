// The computer player's magic items: what goes back to the laboratory, who
// takes first, and what its mages forge.
#include <gtest/gtest.h>

#include <set>

#include "ai/items.h"
#include "ai/phases_pending.h"
#include "game/records_gameinfo.h"
#include "game/rules_slots.h"
#include "tests/ai/aiorders.h"
#include "turn/forging.h"
#include "turn/orders.h"

namespace aiitems_test_file {

namespace {

// Checks what the computer player's commanders hand back to the laboratory pool, take from it and
// forge. The fixture makes four items without effects, and the tests lay them into the pool or
// straight into a man's slots. Then ai_distr or ai_forge runs for the kingdom, and the result is
// read from the shared records: pool, carried items, orders and their goods. Forging hangs on
// chance, so it is counted over fixed seeds. The last test asks itemuseful directly.
enum { TRINKET = 990, CHARM = 991, AMULET = 992, TALISMAN = 993 };

class AiItems : public AiOrders {
 protected:
  void SetUp() override {
    AiOrders::SetUp();
    // The base setup must come first: it saves the item table that TearDown writes back, so rows
    // changed before it would stay changed for later tests.
    for (int32_t it : {TRINKET, CHARM, AMULET, TALISMAN}) makeitem(it, {});
  }
  static int32_t pooled(int32_t item) {
    int32_t n = 0;
    for (int16_t it : kingdom[K].labitems) n += it == item;
    return n;
  }
  // The item slots of the man's misc kind.
  static std::vector<int32_t> miscslots(int32_t cnr) {
    std::vector<int32_t> v;
    for (int32_t n = 0; n < COMITEMS; n++)
      if (slotfor(com[cnr].unr, MAN, n) == SK_MISC) v.push_back(n);
    return v;
  }
  // A set folds copies into one: a size of 2 means two different items, not just two full slots.
  static std::set<int32_t> carried(int32_t cnr) {
    std::set<int32_t> s;
    for (int16_t it : com[cnr].items)
      if (it > 0) s.insert(it);
    return s;
  }
};

TEST_F(AiItems, CopiesGoBackUnlessThePoolIsFull) {
  const int32_t c = man(LAB);
  const std::vector<int32_t> misc = miscslots(c);
  ASSERT_EQ(misc.size(), 2u);
  com[c].items[misc[0]] = com[c].items[misc[1]] = TRINKET;
  ai_distr(K);
  EXPECT_EQ(nbritems(c), 0) << "both went back";
  EXPECT_EQ(pooled(TRINKET), 2);

  // 128 items in the pool: nothing is returned, taking goes on.
  for (int32_t i = 0; i < LABITEMS; i++) kingdom[K].labitems[i] = 0;
  // The pool is cleared first, so it holds exactly these 128 and no trinket of the step before.
  for (int32_t i = 0; i < 128; i++) kingdom[K].labitems[i] = CHARM;
  for (int16_t &it : com[c].items) it = 0;
  com[c].items[misc[0]] = com[c].items[misc[1]] = TRINKET;
  ai_distr(K);
  EXPECT_EQ(pooled(TRINKET), 0);
  EXPECT_EQ(nbritems(c), 2);

  // Pool slots from a file naming no item are nothing.
  for (int32_t i = 0; i < LABITEMS; i++) kingdom[K].labitems[i] = 0;
  kingdom[K].labitems[0] = 5000;
  kingdom[K].labitems[1] = -3;
  kingdom[K].labitems[2] = AMULET;
  for (int16_t &it : com[c].items) it = 0;
  kingdom[K].god = static_cast<int16_t>(c);
  ai_distr(K);
  // The amulet in slot 2 is still found behind the two bad numbers, and 5000 would show here as a
  // second member.
  EXPECT_EQ(carried(c), std::set<int32_t>{AMULET});
}

// Four items meet two men with two misc slots each, so whoever takes first gets the first two of
// the pool. With fire 0 the sturdy man does and the frail one is left with the amulet and the
// talisman; with fire 10 it is the other way round.
TEST_F(AiItems, TheFrailTakeInTheThirdRoundOnlyAsStrongMages) {
  struct row {
    uint8_t fire;
    std::set<int32_t> frailgets;  // with two misc slots, the first two pool items or the last two
  } rows[] = {{0, {AMULET, TALISMAN}}, {10, {TRINKET, CHARM}}};
  for (const row &r : rows) {
    // Kills the men of the row before, who would otherwise compete for the same four items.
    for (int32_t u = 0; u <= highestunit; u++) unit[u].hp = 0;
    const int32_t frail = man(LAB, K, 10), sturdy = man(LAB, K, 40);
    com[frail].paths[P_FIRE] = r.fire;
    for (int32_t i = 0; i < LABITEMS; i++) kingdom[K].labitems[i] = 0;
    int32_t slot = 0;
    for (int32_t it : {TRINKET, CHARM, AMULET, TALISMAN}) kingdom[K].labitems[slot++] = static_cast<int16_t>(it);
    ai_distr(K);
    EXPECT_EQ(carried(frail), r.frailgets) << int(r.fire);
    EXPECT_EQ(carried(sturdy).size(), 2u) << int(r.fire);
  }
}

TEST_F(AiItems, ForgingLimits) {
  research[K].level[SCHOOL_CONSTRUCTION] = 9;
  std::vector<int32_t> smiths;
  for (int32_t i = 0; i < 12; i++) {
    const int32_t s = man(LAB);
    for (int32_t p = 0; p < 8; p++) com[s].paths[p] = 6;
    smiths.push_back(s);
  }
  // Plays one forging turn from a fresh start and returns the number of forge orders and how many
  // of them make an item of construction level 4 or more. Orders, goods and gems are reset on each
  // call, so a turn depends only on its seed and on the research, pool and flags set outside.
  auto forge = [&](int32_t seed) {
    noorders();
    for (int32_t p = 0; p < 8; p++) kingdom[K].gems[p] = 2000;
    seedrandom(seed);
    ai_forge(K);
    int32_t n = 0, artifacts = 0;
    for (int32_t s : smiths)
      if (com[s].host_order == ORD_FORGE) {
        n++;
        // The order's first argument is the number of the item to forge.
        artifacts += itemdata[com[s]._a1].constlevel >= 4;
        EXPECT_GT(aigood[s], 0);
      }
    // All smiths pay from one treasury, so their orders together must not overdraw it.
    for (int32_t p = 0; p < 8; p++) EXPECT_GE(kingdom[K].gems[p], 0);
    return std::make_pair(n, artifacts);
  };
  int32_t forged = 0, most = 0;
  for (int32_t seed = 1; seed <= 10; seed++) {
    auto [n, a] = forge(seed);
    forged += n;
    most = std::max(most, a);
  }
  EXPECT_GT(forged, 10);
  EXPECT_GT(most, 1) << "without the limit several artifacts come in one turn";
  gameinfo.gflags |= GF_ARTRESTRICT;
  for (int32_t seed = 1; seed <= 10; seed++) EXPECT_LE(forge(seed).second, 1) << seed;
  // The flag has to go again, or the rows below would run under the artifact limit too.
  gameinfo.gflags &= ~GF_ARTRESTRICT;

  struct row {
    const char *what;
    int16_t construction;
    int32_t pool;
    bool endrowfirst;
    bool forges;
  } rows[] = {
      {"construction 2, four items", 2, 4, false, true},
      {"construction 1", 1, 0, false, false},
      {"five items in the laboratory", 9, 5, false, false},
      {"a mod's item table without a forgeable row", 9, 0, true, false},
  };
  for (const row &r : rows) {
    research[K].level[SCHOOL_CONSTRUCTION] = r.construction;
    for (int32_t i = 0; i < LABITEMS; i++) kingdom[K].labitems[i] = i < r.pool ? TRINKET : 0;
    const int8_t first = itemdata[1].constlevel;
    // Level 99 in row 1 makes the table end before its first item. Research 9 and an empty pool
    // leave this as the only reason not to forge.
    if (r.endrowfirst) itemdata[1].constlevel = 99;
    int32_t n = 0;
    for (int32_t seed = 1; seed <= 5; seed++) n += forge(seed).first;
    itemdata[1].constlevel = first;
    EXPECT_EQ(n > 0, r.forges) << r.what;
  }
}

TEST_F(AiItems, UsefulnessOfItems) {
  const int32_t plain = man(LAB), m = mage(LAB, P_FIRE, 2);
  struct row {
    const char *what;
    fxlist fx;
    int32_t forplain, formage;
  } rows[] = {
      {"nothing", {}, 1, 1},
      {"fire boost", {{10, 1}}, 0, 1},
      {"research bonus", {{121, 2}}, 0, 1},
      {"nature boost", {{16, 1}}, 0, 0},
  };
  for (const row &r : rows) {
    // The same row is rewritten for each case, so only the effects differ between the answers.
    makeitem(CHARM, r.fx);
    EXPECT_EQ(itemuseful(plain, CHARM), r.forplain) << r.what;
    EXPECT_EQ(itemuseful(m, CHARM), r.formage) << r.what;
  }
  // An item number outside the table and a commander of -1 count as useless.
  EXPECT_EQ(itemuseful(m, 5000), 0);
  EXPECT_EQ(itemuseful(-1, CHARM), 0);
}

}  // namespace

}  // namespace aiitems_test_file

// Rituals resolved by a small stand-in for the host's ritual phase: global
// enchantments and their announcements, contests, dispels, province
// enchantments, follow-up chains, the remote battle and the spell event queue.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/random.h"
#include "game/armies.h"
#include "game/enchantments.h"
#include "game/landunits.h"
#include "game/names.h"
#include "host/planes.h"
#include "magic/enchantments.h"
#include "magic/domes.h"
#include "magic/enchrituals.h"
#include "magic/ritualchecks.h"
#include "magic/remotebattle.h"
#include "tests/magic/magicfixture.h"
#include "tests/support/randdraws.h"
#include "tests/magic/ritualharness.h"

namespace {

// Rows of the spell table that tests overwrite through makespell. The chain test expects the log
// to name spell 652 in plain digits, so changing RCAST1 means changing that text too.
enum { RCAST1 = 652, RCAST2 = 653, RCAST3 = 654 };

bool has(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Shared world for the ritual tests. Several tests call SetUp() again midway to get a fresh world,
// so record indexes taken before such a call must not be used after it; mage and wrath are
// refreshed by it.
class RitualCast : public MagicTest {
 public:
  // The base set-up and ritualgame() come first because ritualmage places the caster in that
  // world. His air level of 5 is the base of the might figures expected below, such as 5 + 3.
  void SetUp() override {
    MagicTest::SetUp();
    ritualgame();
    mage = ritualmage(FIXA, FIXCAPA, P_AIR, 5);
    wrath = name2spell("Wrath of God");
  }
  // The mage casts the spell with extra gems beyond its cost.
  void cast(int32_t spell, int32_t extra, int32_t target = 0, int32_t who = -1) {
    // A negative who stands for the fixture's mage. The order carries the spell's own cost plus
    // extra, so extra alone is what adds to might, and hostrituals() resolves it before cast
    // returns.
    if (who < 0) who = mage;
    orderritual(who, spell, ritualgemcost(who, spell) + extra, target);
    hostrituals();
  }
  // Reports to the kingdom about the commander.
  int32_t reports(int32_t k, int32_t cnr) {
    int32_t n = 0;
    // highestmsg is the index of the last message, not a count, hence the inclusive bound.
    for (int32_t m = 0; m <= highestmsg; m++)
      if (msg[m].kind == MSG_COMMANDER && msg[m].receiver == k && msg[m].subject == cnr) n++;
    return n;
  }
  // A global enchantment of C's god with the might.
  int32_t rival(int32_t kind, int32_t might, int32_t owner = FIXC) {
    // The record is tied to the god of the owning kingdom and to no province (-1), which is what
    // makes it global. Might is stored in 16 bits, so callers must stay at or below 32767; the
    // tests use up to 30000.
    const int32_t e = newench(kind, -1, com[kingdom[owner].god].unr, 1000);
    ench[e].eaux1 = (int16_t)might;
    ench[e].spell = (int16_t)wrath;
    return e;
  }
  // A ritual row of the air path at level 1 making the enchantment kind.
  void enchrow(int32_t row, int32_t effect, int32_t kind, int32_t next) {
    // The next argument links to the follow-up row, and 0 ends the chain. Level 1 keeps the row
    // within reach of the fixture's mage.
    makespell(row, "Chain Link", 4, 0, P_AIR, 1);
    spelldata[row].effect = (int16_t)effect;
    spelldata[row].damage = kind;
    spelldata[row].fatiguecost = 300;
    spelldata[row].nextspell = (int16_t)next;
  }
  int32_t mage = -1, wrath = -1;
};

TEST_F(RitualCast, AGlobalEnchantmentIsMadeAndAnnouncedToEveryNationInPlay) {
  cast(wrath, 3);
  const int32_t e = findench(14, -1, -1);
  ASSERT_GE(e, 0);
  EXPECT_EQ(ench[e].spell, wrath);
  // Air level 5 plus 3 extra gems gives 8, the same figure the log line at the end of the test
  // must show.
  EXPECT_EQ(ench[e].eaux1, 5 + 3) << "might: the air level and the extra gems";
  EXPECT_EQ(ench[e].strength, GLOBALSTRENGTH);
  EXPECT_EQ(ench[e].eowner, FIXA);
  EXPECT_EQ(reports(FIXA, mage), 1);
  const std::string a = ritualmsgs(FIXA), b = ritualmsgs(FIXB), c = ritualmsgs(FIXC);
  EXPECT_TRUE(has(a, std::string(comnamestr(mage)) + " has cast Wrath of God.\n\nThe global enchantment was cast successfully"));
  EXPECT_FALSE(has(a, "A dire portent"));
  EXPECT_TRUE(has(b, std::string("A global enchantment for ") + kingdom[FIXA].name + ".\n\nThere is no fury"));
  EXPECT_FALSE(has(b, "This insult is unacceptable")) << "an ally gets no advice";
  EXPECT_TRUE(has(c, "A dire portent.\n\nThere is no fury like that of a divinity scorned."));
  EXPECT_TRUE(has(c, "This insult is unacceptable"));
  EXPECT_EQ(ritualmsgs(8), "") << "a kingdom not in play";
  EXPECT_TRUE(has(readlog(), "  created global ench " + std::to_string(e) + " Wrath of God (might 8)\n"));
}

TEST_F(RitualCast, ARivalIsContestedAndASixthDisplacesOneDrawnOrFails) {
  const int32_t kinds[] = {10, 15, 16, 17, 19};
  std::vector<int32_t> five;
  for (int32_t k : kinds) five.push_back(rival(k, 0));
  // The draw is foretold before the cast, once all five rivals exist. It matches only while
  // picking the displaced enchantment uses the draw foretold here, so a new random call earlier in
  // the ritual would break this test.
  const int32_t r = peekrandom(MAXGLOBALENCH);
  // Might 5 + 300 against rivals of 0, so the newcomer wins its contests and the table limit alone
  // decides who goes.
  cast(wrath, 300);
  for (int32_t i = 0; i < 5; i++)
    EXPECT_EQ(findench(kinds[i], -1, -1) >= 0, i != r) << "only the drawn one is gone: " << kinds[i];
  EXPECT_GE(findench(14, -1, -1), 0);
  // Five rivals, less the drawn one, plus the new one: the total stays at the limit.
  EXPECT_EQ(nbrofench(-1, -1, -1), MAXGLOBALENCH);
  EXPECT_TRUE(has(ritualmsgs(FIXC), "Your global enchantment was dispelled when another global enchantment was created."));

  SetUp();
  five.clear();
  // Now the odds are turned: might 5 with no extra gems against 30000, so nothing is displaced and
  // the caster gets the failure text.
  for (int32_t k : kinds) five.push_back(rival(k, 30000));
  cast(wrath, 0);
  for (int32_t i = 0; i < 5; i++) EXPECT_EQ(ench[five[i]].kind, kinds[i]);
  EXPECT_LT(findench(14, -1, -1), 0);
  EXPECT_TRUE(has(ritualmsgs(FIXA), "has cast Wrath of God.\n\nYour global enchantment was overpowered by the existing "
                                    "global enchantment and failed to take effect."));
  EXPECT_FALSE(has(ritualmsgs(FIXC), "dispelled"));

  // Recasting the kingdom's own contests it.
  SetUp();
  // Same kind as Wrath of God makes, and the same owner. FIXA is both loser and winner here, so
  // both messages are looked for in his reports.
  rival(14, 0, FIXA);
  cast(wrath, 300);
  EXPECT_EQ(nbrofench(14, -1, -1), 1) << "the old record made way for the new";
  EXPECT_EQ(ench[findench(14, -1, FIXA)].eaux1, 5 + 300);
  EXPECT_TRUE(has(ritualmsgs(FIXA), "Your global enchantment was dispelled when another global enchantment was created."));
  EXPECT_TRUE(has(ritualmsgs(FIXA), "The global enchantment was cast successfully"));
}

TEST_F(RitualCast, ADispelBreaksOnlyAGlobalEnchantment) {
  const int32_t dispel = name2spell("Dispel");
  // An enchantment bound to province 3, so it is a live record but not a global one.
  const int32_t onland = newench(72, 3, com[kingdom[FIXC].god].unr, 5);
  const int32_t freed = rival(10, 0);
  // Only the kind is cleared, which marks the record as free while its other fields still look
  // like a global enchantment.
  ench[freed].kind = 0;
  for (int32_t target : {onland, freed, 299, -1, 100000}) {
    // The whole table is copied and compared byte by byte, so a change to any record is caught,
    // not just to the target. sizeof ench covers it all only while ench is a true array.
    const std::vector<enchrec> before(ench, ench + MAXENCH);
    const int32_t m = highestmsg;
    cast(dispel, 300, target);
    EXPECT_EQ(memcmp(before.data(), ench, sizeof ench), 0) << target;
    ASSERT_GT(highestmsg, m);
    // An exact match: the report stops after its heading, with neither the success nor the
    // overpowered text.
    EXPECT_STREQ(msg[highestmsg].text, (std::string(comnamestr(mage)) + " has cast Dispel.\n\n").c_str()) << target;
  }
  const int32_t weak = rival(10, 0), strong = rival(15, 30000);
  cast(dispel, 300, weak);
  EXPECT_EQ(ench[weak].kind, 0);
  EXPECT_EQ(ench[weak].eaux1, 0);
  EXPECT_TRUE(has(ritualmsgs(FIXA), "The dispel was successful."));
  EXPECT_TRUE(has(ritualmsgs(FIXC), "Your global enchantment has been dispelled."));
  cast(dispel, 0, strong);
  EXPECT_EQ(ench[strong].kind, 15);
  EXPECT_TRUE(has(ritualmsgs(FIXA), "The dispel was overpowered by the global enchantment. A more powerful dispel will "
                                    "be necessary to remove the global enchantment."));
}

TEST_F(RitualCast, ProvinceEnchantmentsLastByTheirKind) {
  // One row per cast. The might column holds only the share from extra gems; the caster's path
  // level is added in the check, except in the saturated row.
  struct durcase {
    const char *spell;
    int32_t extra, target, kind, strength, might;
  } cases[] = {
      {"Melancholia", 3, 3, 72, 5, 3},    // extra gems + 2 months
      {"Melancholia", 0, 3, 72, 2, 0},
      {"Far Sight", 0, 3, 36, 1, 0},
      {"Frost Dome", 0, FIXCAPA, 62, PERMANENTSTRENGTH, 0},
      {"Melancholia", 100000, 3, 72, 32767, 32767},  // saturated, never wrapped
  };
  for (const durcase &c : cases) {
    SetUp();
    const int32_t s = name2spell(c.spell);
    // Whatever path the spell needs first is set to 4, so one mage can cast them all. Melancholia
    // with 3 extra gems then gives might 4 + 3 = 7 and strength 3 + 2 = 5.
    com[mage].paths[spelldata[s].path[0]] = 4;
    cast(s, c.extra, c.target);
    const int32_t e = findench(c.kind, c.target, FIXA);
    ASSERT_GE(e, 0) << c.spell;
    EXPECT_EQ(ench[e].strength, c.strength) << c.spell << " +" << c.extra;
    // In the saturated row 32767 is already the full value of the field, so the path level is not
    // added on top.
    EXPECT_EQ(ench[e].eaux1, c.extra > 1000 ? c.might : 4 + c.might) << c.spell;
    EXPECT_EQ(ench[e].spell, s);
    EXPECT_STREQ(msg[highestmsg].text, (std::string(comnamestr(mage)) + " has cast " + c.spell + ".\n\n").c_str());
  }
  SetUp();
  cast(name2spell("Melancholia"), 0, 0);
  // With no such record the count is 0 and the search gives -1, so the sum is -1 only when both
  // find nothing.
  EXPECT_EQ(nbrofench(72, -1, -1) + findench(72, 0, -1), -1);
  EXPECT_TRUE(has(readlog(), "  trying to cast landench in bad lnr (0)\n"));
  // A site search from an orders file aimed at no province does nothing.
  makespell(RCAST1, "Search", 4, 0, P_AIR, 1);
  spelldata[RCAST1].effect = RIT_SITESEARCH;
  cast(RCAST1, 0, -4);
  EXPECT_TRUE(has(readlog(), "  ritual target -4 is no province\n"));
  // An item ritual from an orders file may carry negative gems: they count
  // as none, and the report is still made.
  SetUp();
  const int32_t mel = name2spell("Melancholia");
  // Ordered directly, since cast() would add the spell's cost to the gems. Strength 2 below is the
  // same as with 0 extra gems.
  orderritual(mage, mel, -7, 3);
  hostrituals();
  EXPECT_EQ(reports(FIXA, mage), 1);
  const int32_t e = findench(72, 3, FIXA);
  ASSERT_GE(e, 0);
  EXPECT_EQ(ench[e].strength, 2);
}

TEST_F(RitualCast, AFollowUpChainWritesOneReportAndStopsAtARepeat) {
  // Three links, 652 to 653 to 654, each leaving a different enchantment kind so that each step
  // can be found on its own.
  enchrow(RCAST1, 10082, 89, RCAST2);
  enchrow(RCAST2, 10083, 36, RCAST3);
  enchrow(RCAST3, 10086, 37, 0);
  cast(RCAST1, 4, 2);
  EXPECT_EQ(reports(FIXA, mage), 1);
  EXPECT_GE(findench(89, 2, FIXA), 0);
  const int32_t second = findench(36, 2, FIXA);
  ASSERT_GE(second, 0);
  // The 4 extra gems count for the first link only; here might is the bare air level of 5.
  EXPECT_EQ(ench[second].eaux1, 5) << "a follow-up has no extra gems";
  EXPECT_GE(findench(37, 2, FIXA), 0);
  const std::string a = ritualmsgs(FIXA);
  // The first and last place of the phrase coincide, so the heading was written once for the whole
  // chain.
  EXPECT_EQ(a.find("has cast"), a.rfind("has cast")) << a;

  // A modded chain that leads back stops at the repeat.
  SetUp();
  enchrow(RCAST1, 10082, 89, RCAST2);
  // The second row points back to the first. Each enchantment is made once, and the log names the
  // spell that was refused, 652, not the one that led to it.
  enchrow(RCAST2, 10083, 36, RCAST1);
  cast(RCAST1, 0, 2);
  EXPECT_EQ(nbrofench(89, 2, -1), 1);
  EXPECT_EQ(nbrofench(36, 2, -1), 1);
  EXPECT_TRUE(has(readlog(), "  follow-up spell 652 stops the chain\n"));
  // And one that leads out of the table.
  SetUp();
  enchrow(RCAST1, 10082, 89, 2990);
  // The bad link ends the chain only after the first row has taken effect.
  cast(RCAST1, 0, 2);
  EXPECT_EQ(nbrofench(89, 2, -1), 1);
  EXPECT_TRUE(has(readlog(), "  follow-up spell 2990 stops the chain\n"));
  // A battle spell first makes no report, but its follow-up is cast.
  SetUp();
  enchrow(RCAST1, 2, 0, RCAST2);
  enchrow(RCAST2, 10083, 36, 0);
  const int32_t m = highestmsg;
  // castlabspell is called directly, without an order, so the target province 2 is set on the
  // commander by hand.
  com[mage]._a3 = 2;
  castlabspell(mage, RCAST1, 5);
  EXPECT_EQ(highestmsg, m);
  EXPECT_GE(findench(36, 2, FIXA), 0);
}

TEST_F(RitualCast, ARemoteBattleBringsTheVictimBackOrReportsHisDeath) {
  // Monster types are taken before the loop, as SetUp() inside it rebuilds the units they are read
  // from.
  const int32_t troop = unit[2].mnr, leader = unit[1].mnr;
  // With 0 a single leaderless soldier meets the god; with 25 a led band meets a plain leader. The
  // two passes cover the victim's survival and his death.
  for (int32_t n : {0, 25}) {
    SetUp();
    const int32_t target = 12;
    // A lone troop against C's god, or a band against a plain leader.
    const int32_t victim = n ? popgang(0, leader, 0, FIXC, target) : kingdom[FIXC].god;
    if (!n) movetoland(victim, unit[com[victim].unr].lnr, target, 0);
    ritcast c{};
    c.cnr = mage;
    c.unr = com[mage].unr;
    c.owner = FIXA;
    c.spell = wrath;
    // Both reports must exist before the battle, which turns the caster's from a commander message
    // into a battle one and points both at the battle's number.
    c.report = newmsg(-1, FIXA, MSG_COMMANDER, mage);
    const int32_t vicreport = newmsg(-1, FIXC, MSG_BATTLE, 0);
    // Province 0 serves as the battlefield. It is handed to the victim's kingdom, fort included,
    // before the attackers are placed there.
    ritbattleground(target, FIXC);
    EXPECT_EQ(land[0].owner, FIXC);
    EXPECT_EQ(land[0].fortowner, FIXC);
    popgang(troop, n ? leader : 0, n ? n : 1, FIXA, 0);
    const int32_t battle = ritremotebattle(c, target, victim, 0, 1, vicreport);
    // Read again after the battle, because a dead commander may no longer have a unit; a negative
    // value counts as death below.
    const int32_t vu = com[victim].unr;
    EXPECT_GT(battle, 0);
    if (!n) {
      ASSERT_GE(vu, 0);
      EXPECT_GT(unit[vu].hp, 0) << "the god outlives one soldier";
      EXPECT_EQ(unit[vu].lnr, target) << "and goes home";
    } else {
      EXPECT_TRUE(vu < 0 || unit[vu].hp <= 0) << "the leader falls to the band";
    }
    EXPECT_LT(firstlandunit(0), 0) << "province 0 is emptied";
    EXPECT_EQ(msg[vicreport].kind, MSG_BATTLE);
    EXPECT_EQ(msg[vicreport].subject, battle);
    EXPECT_EQ(msg[c.report].kind, MSG_BATTLE);
    EXPECT_EQ(msg[c.report].subject, battle);
    checkgame(1);
  }
}

// Runs without the fixture on the global queue, so it relies on the queue being empty at the start
// and clears it at the end.
TEST(RitualEvents, TheSpellEventQueueHoldsAHundred) {
  for (int32_t i = 0; i < SPELLEVENTS; i++) EXPECT_EQ(addspellevent(100 + i, 1 + i % 20), 1);
  // The count is the index of the last entry, so -1 means empty and a full queue shows SPELLEVENTS
  // - 1. The last entry added is id 100 + 99 = 199 in province 1 + 99 % 20 = 20.
  EXPECT_EQ(spelleventcount, SPELLEVENTS - 1);
  EXPECT_EQ(addspellevent(7, 1), 0) << "a full queue takes nothing";
  EXPECT_EQ(spelleventid[SPELLEVENTS - 1], 199);
  EXPECT_EQ(spelleventland[SPELLEVENTS - 1], 20);
  clearspellevents();
  EXPECT_EQ(spelleventcount, -1);
  spelleventcount = -5;  // a damaged count starts the queue over
  EXPECT_EQ(addspellevent(8, 2), 1);
  EXPECT_EQ(spelleventcount, 0);
  EXPECT_EQ(spelleventid[0], 8);
  clearspellevents();
}

// The same files and seed give the same world.
TEST_F(RitualCast, TwoRunsAreTheSame) {
  // Each run rebuilds the world, casts from three kingdoms in one ritual phase and returns copies
  // of the outcome, since the next run overwrites the global tables. SetUp() must also restore the
  // random state, or the runs would drift apart.
  auto run = [this]() {
    SetUp();
    rival(10, 3);
    rival(15, 2);
    const int32_t b = ritualmage(FIXB, FIXCAPB, P_ASTRAL, 4), c = ritualmage(FIXC, FIXCAPC, P_DEATH, 4);
    orderritual(mage, wrath, 90, 0);
    orderritual(b, name2spell("Dispel"), 30, 0);
    orderritual(c, name2spell("Melancholia"), 19, 2);
    // The dome stands in province 2, the target of the Melancholia order, so that order meets an
    // enchantment already in place.
    newench(ENCH_FROSTDOME, 2, com[kingdom[FIXA].god].unr, 900);
    hostrituals();
    std::string all;
    for (int32_t m = 0; m <= highestmsg; m++) all += std::to_string(msg[m].kind) + msg[m].text;
    // Records are compared as raw bytes, so a field left unset would show up as a difference as
    // well.
    std::vector<uint8_t> state((const uint8_t *)ench, (const uint8_t *)ench + sizeof ench);
    state.insert(state.end(), (const uint8_t *)unit, (const uint8_t *)(unit + highestunit + 1));
    // The random state is part of the result: a run that made one draw more would be caught even
    // if messages and records agreed.
    return std::make_pair(all, std::make_pair(state, nowrand()));
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first.first, second.first);
  EXPECT_TRUE(first.second.first == second.second.first);
  EXPECT_TRUE(first.second.second == second.second.second);
}

}  // namespace

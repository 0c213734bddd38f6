// Remote battle and remote strike rituals cast by the small ritual phase on
// the economy test game: who is chosen, what strikes, the battles fought in
// province 0 and their replays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "battle/battlestate.h"
#include "battle/driver.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/armies.h"
#include "game/enchantments.h"
#include "game/files_header.h"
#include "game/files_replay.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_links.h"
#include "game/rules_size.h"
#include "game/rules_unitstats.h"
#include "game/runpaths.h"
#include "game/unitfx.h"
#include "gamedata/forts.h"
#include "gamedata/monsters.h"
#include "host/battlesupport.h"
#include "host/horrors.h"
#include "host/provbattle.h"
#include "magic/battlerituals.h"
#include "magic/ritualchecks.h"
#include "magic/strikerituals.h"
#include "tests/game/unitfixture.h"
#include "tests/magic/magicfixture.h"
#include "tests/magic/ritualharness.h"
#include "tests/support/randdraws.h"

namespace {

enum { EMPTYLAND = 12, FORESTLAND = 4 };
// The 0x8 bit of the upper half of the 64-bit flags, that is bit 35.
constexpr uint64_t FLOATING = 0x8ull << 32;

bool remhas(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

// Stands in for the random clock, so no seed taken from the time can differ between runs.
uint32_t remclock() { return 4242; }

// The world of the remote rituals: a mage of FIXA at home, an emptied target province and helpers
// to put enemies there. cast() gives the order, runs the whole ritual phase and returns FIXA's
// messages, from which most checks are made.
class RemoteRitual : public MagicTest {
 public:
  void SetUp() override {
    MagicTest::SetUp();
    ritualgame();
    highestmon = lastbuiltinmon();
    randomclock = remclock;
    beginhostbattles();
    mage = ritualmage(FIXA, FIXCAPA, P_ASTRAL, 5);
    // Level 5 in each path lets the one mage cast rituals of different paths. Tests raise a path
    // to 40 where he must win a contest.
    for (int32_t p = 0; p < NPATHS; p++) com[mage].paths[p] = 5;
    // Types already present in the game serve as the default victim and the default soldier.
    leader = unit[com[FIXLEADERC].unr].mnr;
    troop = unit[17].mnr;
    // Emptied, so that a victim placed here later is the only one a ritual can choose.
    killand(EMPTYLAND);
  }
  void TearDown() override {
    randomclock = savedclock;
    std::copy(shippedmons.begin(), shippedmons.end(), mondata);
    MagicTest::TearDown();
  }
  // A new commander of the kingdom standing in the province.
  int32_t victim(int32_t k, int32_t lnr, int32_t type = -1) {
    const int32_t v = popgang(0, type < 0 ? leader : type, 0, k, lnr);
    // Without paths he does not count as a mage, which some rituals refuse to take.
    memset(com[v].paths, 0, sizeof com[v].paths);
    com[v].host_order = 0;
    return v;
  }
  int32_t soldiers(int32_t k, int32_t lnr, int32_t n, int32_t type = -1) {
    return newunits(type < 0 ? troop : type, k, n, lnr, -1);
  }
  // The shipped row of the spell, to be given another damage, count or
  // flags; the table is put back after the test.
  int32_t scratch(const char *name) { return name2spell(name); }
  std::string cast(int32_t spell, int32_t target) {
    orderritual(mage, spell, ritualgemcost(mage, spell), target);
    hostrituals();
    return ritualmsgs(FIXA);
  }
  std::string cast(const char *name, int32_t target) { return cast(name2spell(name), target); }
  // -99 means the commander has no unit; it cannot be mistaken for a province.
  int32_t where(int32_t cnr) { return com[cnr].unr >= 0 ? unit[com[cnr].unr].lnr : -99; }
  bool alive(int32_t cnr) { return com[cnr].unr >= 0 && unit[com[cnr].unr].hp > 0; }
  // The caster's report of the last cast.
  int32_t report() {
    // Runs from the newest message down, so the first match belongs to the last cast.
    for (int32_t m = highestmsg; m >= 0; m--)
      if (msg[m].receiver == FIXA && msg[m].kind != MSG_FREE && remhas(msg[m].text, "has cast")) return m;
    return -1;
  }
  // One copy for all the suites, taken before the first test can change a row.
  static inline std::vector<monrow> shippedmons{mondata, mondata + MONROWS};
  // Read when the test object is built, before SetUp installs remclock. Saving it in SetUp would
  // fail for tests that call SetUp twice, as the second call would save remclock itself.
  uint32_t (*savedclock)() = randomclock;
  int32_t mage = -1, leader = 0, troop = 0;
};

// The battles, their victims, the strikes and the flights run as four suites.
class RemoteBattle : public RemoteRitual {};
class RemoteVictim : public RemoteRitual {};
class RemoteStrike : public RemoteRitual {};
class RemoteFlight : public RemoteRitual {};

}  // namespace

// The only candidate floats and the spell refuses floating victims, so each draw picks him and
// rejects him again: 1 + 25 = 26 draws, and then no battle.
TEST_F(RemoteBattle, TheBehemothCannotReachFloatingVictimsAndGivesUpAfterTwentyFiveRedraws) {
  const int32_t v = victim(FIXC, EMPTYLAND);
  unit[com[v].unr].ben |= FLOATING;
  const randstate before = nowrand();
  const std::string r = cast("Unleash the Behemoth", EMPTYLAND);
  EXPECT_TRUE(remhas(r, "The Behemoth did not find anyone to kill.")) << r;
  EXPECT_EQ(drawssince(before), 26) << "the first draw and 25 redraws";
  EXPECT_EQ(where(v), EMPTYLAND);

  // Without the spell's attribute the floating commander is found.
  SetUp();
  const int32_t w = victim(FIXC, EMPTYLAND);
  unit[com[w].unr].ben |= FLOATING;
  const int32_t s = scratch("Unleash the Behemoth");
  // Removing the attribute from the spell, with the victim floating as before, shows that it is
  // the spell that made the difference.
  for (int32_t i = 0; i < SPELLFX; i++)
    if (spelldata[s].fxid[i] == SA_NOFLOATING) spelldata[s].fxid[i] = 700;  // a second range, never read
  const std::string q = cast(s, EMPTYLAND);
  EXPECT_FALSE(remhas(q, "did not find anyone")) << q;
  EXPECT_EQ(msg[report()].kind, MSG_BATTLE);
}

// With the caster's own commander as the only candidate, a roll below 50 rejects him. He then
// counts as already seen, so drawing him again gives nobody new and the angel turns on its
// summoner.
TEST_F(RemoteVictim, TheAshenAngelMayTakeTheCastersOwnManButNeverTheSameManTwice) {
  int32_t taken = 0, summoner = 0;
  for (uint32_t seed = 1; seed <= 8; seed++) {
    SetUp();
    const int32_t own = victim(FIXA, EMPTYLAND);
    seedrandom(seed);
    // The first draw picks him (one candidate), the second rolls his rejection.
    const int32_t reject = (random(1), random(100) < 50);
    seedrandom(seed);
    const std::string r = cast("Call the Ashen Angel", EMPTYLAND);
    if (remhas(r, "found a suitable victim in " + std::string(land[EMPTYLAND].name))) {
      taken++;
      EXPECT_FALSE(reject) << seed;
    } else {
      summoner++;
      EXPECT_TRUE(reject) << seed;
      EXPECT_TRUE(remhas(r, "decided to attack its summoner")) << r;
      EXPECT_EQ(where(own), EMPTYLAND) << "drawn again, he is not new";
    }
  }
  // Both outcomes must turn up among the eight seeds, or one branch above would have checked
  // nothing.
  EXPECT_GT(taken, 0);
  EXPECT_GT(summoner, 0);
}

// With no candidate at all the angel goes straight for the mage. The message names his home
// province, not the target, and he either dies or is still at home.
TEST_F(RemoteBattle, TheAshenAngelInAnEmptyProvinceAttacksItsSummonerAtHome) {
  const std::string r = cast("Call the Ashen Angel", EMPTYLAND);
  EXPECT_TRUE(remhas(r, "The Ashen Angel manifestation didn't find any suitable victim in " +
                            std::string(land[FIXCAPA].name) + " and decided to attack its summoner."))
      << r;
  const int32_t m = report();
  ASSERT_GE(m, 0);
  EXPECT_EQ(msg[m].kind, MSG_BATTLE) << "the caster's report is the battle report";
  EXPECT_NE(msg[m].subject, 0);
  EXPECT_TRUE(!alive(mage) || where(mage) == FIXCAPA);
  // The battle is fought in province 0, which must be empty again afterwards.
  EXPECT_LT(firstlandunit(0), 0);
}

TEST_F(RemoteVictim, TheSnatchersTakeNoMageAndCannotLiftTheLarge) {
  // A mage alone: nobody to snatch.
  const int32_t m = victim(FIXC, EMPTYLAND);
  // A single level in one path is enough to make him a mage.
  com[m].paths[P_FIRE] = 1;
  EXPECT_TRUE(remhas(cast("Call the Winged Snatchers", EMPTYLAND),
                     "The Snow Leopard did not find anyone to snatch away."));
  EXPECT_EQ(where(m), EMPTYLAND);

  // A large victim is fought with exhausted units present and never carried off.
  for (uint32_t seed = 1; seed <= 3; seed++) {
    SetUp();
    const int32_t big = victim(FIXC, EMPTYLAND, 518);
    // The case needs a victim of size 4 or more, so the type's size is checked before anything is
    // concluded from it.
    ASSERT_GE(getsize(com[big].unr), 4);
    // He starts out exhausted, so only his size can be what keeps him from being carried off.
    unit[com[big].unr].fatigue = 100;
    seedrandom(seed);
    // The log keeps growing through the test; the mark cuts out the part written by this cast.
    const size_t mark = readlog().size();
    cast("Call the Winged Snatchers", EMPTYLAND);
    const std::string log = readlog().substr(mark);
    EXPECT_TRUE(remhas(log, "endcondition 0")) << log;
    EXPECT_TRUE(remhas(log, "abductable 0)"));
    EXPECT_TRUE(!alive(big) || where(big) == EMPTYLAND) << seed;
    // endcondition is global. It has to be 0 again after the cast, or the next battle would end by
    // the snatchers' rule.
    EXPECT_EQ(endcondition, 0);
  }
  // A man-sized one is fought to exhaustion, and an encumbered sturdy one
  // tires at once: taken when the beasts hold the field.
  int32_t abducted = 0;
  for (uint32_t seed = 1; seed <= 4; seed++) {
    SetUp();
    const int32_t man = victim(FIXC, EMPTYLAND);
    monrow &t = mondata[leader];
    // Many hit points and strong armour keep him alive while the high encumbrance wears him out,
    // so exhaustion is likely to come before death.
    t.hp = 200;
    t.prot = 25;
    t.enc = 50;
    setunithp(com[man].unr, 200);
    seedrandom(seed);
    const size_t mark = readlog().size();
    cast("Call the Winged Snatchers", EMPTYLAND);
    const std::string log = readlog().substr(mark);
    EXPECT_TRUE(remhas(log, "endcondition 1")) << log;
    EXPECT_EQ(endcondition, 0);
    // Alive and in the caster's capital is what a successful abduction looks like. He may also
    // die, or survive and stay where he was.
    if (alive(man) && where(man) == FIXCAPA) {
      abducted++;
      EXPECT_EQ(battlewinner, 1);
      EXPECT_EQ(com[man].host_order, 0);
      EXPECT_TRUE(remhas(ritualmsgs(FIXA), "The monkies were successful in abducting an enemy commander."));
    } else if (alive(man)) {
      EXPECT_EQ(where(man), EMPTYLAND);
    }
  }
  // At least one of the four seeds must succeed, or the checks on an abducted man would never have
  // run.
  EXPECT_GT(abducted, 0);
}

// The spell looks for the commander with the most kills and sends one soul for each. A province
// whose only commander has none gives no target and no battle.
TEST_F(RemoteBattle, VengeanceIgnoresTheGuiltlessAndSendsOneSoulPerKill) {
  const int32_t innocent = victim(FIXC, EMPTYLAND);
  com[innocent].kills = 0;
  EXPECT_TRUE(remhas(cast("Vengeance of the Slain", EMPTYLAND), "No suitable target was found for this spell."));

  SetUp();
  victim(FIXC, EMPTYLAND);
  const int32_t killer = victim(FIXC, EMPTYLAND), rival = victim(FIXC, EMPTYLAND);
  com[killer].kills = 12;
  com[rival].kills = 12;  // a tie keeps the lower number
  com[mage].paths[P_DEATH] = 40;  // the contest is the spell's
  // Cleared so that the souls counted below come from this battle alone.
  memset(&battlecounts, 0, sizeof battlecounts);
  const std::string r = cast("Vengeance of the Slain", EMPTYLAND);
  EXPECT_TRUE(remhas(r, std::string(com[killer].name) + " was successfully targeted by the spell.")) << r;
  // Souls may be booked as units or as commanders, so both counts are added: 12 kills, 12 souls.
  EXPECT_EQ(battlecounts.units[0][MON_SLAINSOUL] + battlecounts.coms[0][MON_SLAINSOUL], 12);
  EXPECT_EQ(msg[report()].kind, MSG_BATTLE);
  EXPECT_EQ(where(rival), EMPTYLAND);
}

// A horror sent to the sea must be aquatic or amphibian. The first part reads its name from the
// report for six seeds; the second takes both flags from every type, so that no horror fits.
TEST_F(RemoteVictim, ANightmareAtSeaComesFromTheDeepAndAListWithoutOneGivesUp) {
  for (uint32_t seed = 1; seed <= 6; seed++) {
    SetUp();
    victim(FIXC, FIXSEA);
    com[mage].paths[P_DEATH] = 40;
    seedrandom(seed);
    const std::string r = cast("Send Nightmare", FIXSEA);
    const size_t at = r.find("one of his dream horrors, a ");
    ASSERT_NE(at, std::string::npos) << r;
    // The phrase searched for is 28 characters long, so the name starts there and runs to the next
    // full stop.
    const std::string name = r.substr(at + 28, r.find('.', at + 28) - at - 28);
    bool fits = false;
    // Several types may share a name, so one of them with a fitting flag is enough.
    for (int32_t t = 1; t <= MAXMNR; t++)
      if (name == mondata[t].name) fits = fits || (mondata[t].flags & (MF_AQUATIC | MF_AMPHIBIAN));
    EXPECT_TRUE(fits) << name;
  }
  // No horror of the list can live at sea: after 1000 draws no battle at all.
  SetUp();
  for (int32_t t = 1; t <= MAXMNR; t++) mondata[t].flags &= ~(uint64_t)(MF_AQUATIC | MF_AMPHIBIAN);
  const int32_t v = victim(FIXC, FIXSEA);
  com[mage].paths[P_DEATH] = 40;
  EXPECT_EQ(nightmarehorror(FIXSEA), -1);
  const std::string r = cast("Send Nightmare", FIXSEA);
  EXPECT_TRUE(remhas(r, "The nightmare was projected at a mind, but there was no effect at all.")) << r;
  // Without a battle the report stays a commander message and does not become a battle report.
  EXPECT_EQ(msg[report()].kind, MSG_COMMANDER);
  EXPECT_EQ(where(v), FIXSEA);
}

// Casts one remote battle, follows its number from the caster's report to the victim's, then reads
// the replay file and fights the battle again. Equal checksums in each round show that file and
// seed hold all the fight depends on.
TEST_F(RemoteBattle, EveryRemoteBattleIsFoughtInProvinceZeroAndReplaysTheSame) {
  // Old replays go first, so that replay 0 read below is the one from this cast.
  delvcrs();
  const int32_t v = victim(FIXC, EMPTYLAND);
  cast("Unleash the Behemoth", EMPTYLAND);
  EXPECT_TRUE(!alive(v) || where(v) == EMPTYLAND) << "the victim comes back or dies";
  EXPECT_LT(firstlandunit(0), 0) << "province 0 is empty afterwards";
  const int32_t m = report();
  ASSERT_GE(m, 0);
  EXPECT_EQ(msg[m].kind, MSG_BATTLE);
  // The battle report's subject is the battle's number, which is also its random seed.
  const int32_t battle = msg[m].subject;
  EXPECT_GT(battle, 0);
  int32_t vr = -1;
  for (int32_t i = 0; i <= highestmsg; i++)
    if (msg[i].receiver == FIXC && msg[i].kind == MSG_BATTLE && remhas(msg[i].text, "Suddenly a huge Behemoth")) vr = i;
  ASSERT_GE(vr, 0);
  EXPECT_EQ(msg[vr].subject, battle);

  // The caster's kingdom, the battle's viewer, has the replay: shown in the
  // target, fought again from its seed with the same checksums.
  char path[PATHSIZE];
  vcrpath(path, sizeof path, FIXA, 0);
  FILE *f = fopen(path, "rb");
  ASSERT_TRUE(f) << path;
  // The world is wiped before reading, so the second fight can use only what the replay brings
  // along.
  cleargame(1);
  setfileversion(FILEVERSION);
  int32_t lnr, def, att, castle, seed, lsatt, lsdef, provarg;
  // The order matters: findvcr moves to the replay, readvcr loads it and readchecksums takes what
  // follows. && stops at the first that fails.
  const bool ok = findvcr(f, 0) && readvcr(&lnr, &def, &att, &castle, &seed, &lsatt, &lsdef, &provarg, 1, f) &&
                  readchecksums(f) > 0;
  fclose(f);
  ASSERT_TRUE(ok);
  // The fight takes place in province 0, while provarg carries the target the viewer is shown.
  EXPECT_EQ(lnr, 0);
  EXPECT_EQ(provarg, EMPTYLAND);
  EXPECT_EQ(seed, battle);
  EXPECT_EQ(att, 1);
  EXPECT_EQ(def, FIXC);
  // Seeded right before the battle is set up, since a draw in between would change the whole
  // fight.
  seedrandom((uint32_t)seed);
  // readvcr gives the attacker's values before the defender's, but initbattle takes the defender's
  // first; swapping them would fight another battle.
  initbattle(lnr, def, att, castle, (int16_t)lsdef, (int16_t)lsatt);
  dobatl(def, att, 1, 1, 1, provarg);
  // Some rounds must have been compared, or the zero differences below would prove nothing.
  EXPECT_GT(roundsequal, 0);
  EXPECT_EQ(roundsdiffer, 0);
}

TEST_F(RemoteBattle, TheDreamPlaneFightsInTheVoidAndBothComeBack) {
  const int32_t v = victim(FIXC, EMPTYLAND);
  // The high path is there to win the contest, and the 500 hit points to help the mage through the
  // fight he joins himself.
  com[mage].paths[P_ASTRAL] = 40;
  unit[com[mage].unr].hp = 500;
  const std::string r = cast("Dream Plane", EMPTYLAND);
  EXPECT_TRUE(remhas(r, "A victim called " + std::string(com[v].name) + " was successfully attacked.")) << r;
  EXPECT_EQ(msg[report()].kind, MSG_BATTLE);
  // Each fighter may die; a survivor must be back where he came from, the victim in the target
  // province and the mage at home.
  EXPECT_TRUE(!alive(v) || where(v) == EMPTYLAND);
  EXPECT_TRUE(!alive(mage) || where(mage) == FIXCAPA);
  EXPECT_LT(firstlandunit(0), 0);
  if (alive(v)) {
    EXPECT_GT(getunitfx(com[v].unr, 309, 1), 0) << "the dream leaves insanity";
  }
}

// The ritual draws its victim first and the storm's 75 percent second. For each seed the test
// works out the storm's result under both orders and expects the cast to follow the right one.
TEST_F(RemoteStrike, ASeekingArrowDrawsItsVictimBeforeTheStorm) {
  const int32_t v = victim(FIXC, EMPTYLAND);
  newench(ENCH_STORMS, -1, com[FIXGODC].unr, 100);
  const int32_t s = scratch("Seeking Arrow");
  spelldata[s].nreff = 3;
  int32_t differ = 0;
  for (uint32_t seed = 1; seed <= 20; seed++) {
    seedrandom(seed);
    const bool stormfirst = random(100) < 75;
    seedrandom(seed);
    random(1);  // the victim
    const bool storm = random(100) < 75;
    differ += stormfirst != storm;
    seedrandom(seed);
    // Leaves only this cast's messages in the text searched below.
    clearmsgs();
    unit[com[v].unr].hp = 1000;  // every arrow finds him alive
    const std::string r = cast(s, EMPTYLAND);
    // The storm must follow the heading directly, so only the first of the three arrows is judged,
    // the one whose draws were worked out above.
    EXPECT_EQ(remhas(r, "has cast Seeking Arrow.\n\nMighty storms blew the arrow off course"), storm) << seed << r;
  }
  // A seed on which both orders agree tells nothing, so at least one must differ.
  EXPECT_GT(differ, 0) << "the seeds tell the two orders apart";
}

// Ten bolts on three soldiers may hit three at most, since nobody is struck twice; one bolt on
// eight soldiers must hit exactly one.
TEST_F(RemoteStrike, BoltsStrikeAtMostTheArmyAndOneBoltAgainstEightAlwaysHits) {
  int32_t total = 0;
  for (uint32_t seed = 1; seed <= 6; seed++) {
    for (int32_t army : {3, 8}) {
      SetUp();
      soldiers(FIXC, EMPTYLAND, army);
      land[EMPTYLAND].owner = land[EMPTYLAND].fortowner = FIXC;
      const int32_t s = scratch("Rain of Bolts");
      spelldata[s].nreff = army == 3 ? 10 : 1;
      spelldata[s].damage = 0;  // counted, not killed
      spelldata[s].spec = 0;
      seedrandom(seed);
      const size_t mark = readlog().size();
      cast(s, EMPTYLAND);
      // The log has one such line for each soldier struck, so counting the lines counts the hits.
      const std::string log = readlog().substr(mark), what = "hit " + std::string(mondata[troop].name) + ": dmg";
      int32_t hits = 0;
      for (size_t at = log.find(what); at != std::string::npos; at = log.find(what, at + 1)) hits++;
      const std::string c = ritualmsgs(FIXC);
      if (army == 8) {
        EXPECT_EQ(hits, 1) << seed;
        EXPECT_TRUE(remhas(c, "1 units were hit but no one was killed.")) << c;
      } else {
        EXPECT_LE(hits, 3) << seed;
        total += hits;
      }
    }
  }
  // The limit of three would also hold if no bolt ever hit, so some hits are demanded over the six
  // seeds.
  EXPECT_GT(total, 0);
}

TEST_F(RemoteStrike, TheWoodsLureNobodyWhoLivesInThem) {
  land[FORESTLAND].owner = land[FORESTLAND].fortowner = FIXC;
  killand(FORESTLAND);
  const int32_t type = 549;  // the boar
  // The flag is set on the type, so all six boars have it and nobody in the forest can be lured.
  mondata[type].flags |= MF_FORESTSURVIVAL;
  soldiers(FIXC, FORESTLAND, 6, type);
  const std::string r = cast("Lure of the Woods", FORESTLAND);
  EXPECT_TRUE(remhas(r, "has cast Lure of the Woods.\n\nNo one was hit by the spell.")) << r;
  EXPECT_EQ(countunits(FORESTLAND, FIXC), 6);
  // Province 13 is no forest, which gives a message of its own and not "no one was hit".
  EXPECT_TRUE(remhas(cast("Lure of the Woods", 13), "The spell wasn't targeted at a forest and had no effect."));
}

TEST_F(RemoteStrike, ANegativeShatteringBreachesTheFort) {
  ASSERT_GT(land[FIXBESIEGED].fort, 0);
  land[FIXBESIEGED].defleft = 20;
  const std::string r = cast("Shatter Fortress", FIXBESIEGED);
  // The spell's damage is negative and larger than the 20 points left, so the defence stops at 0,
  // and at 0 the fort is breached.
  EXPECT_EQ(land[FIXBESIEGED].defleft, 0);
  EXPECT_TRUE(remhas(r, "The fortification in this province was temporarily breached by the spell.")) << r;
  EXPECT_TRUE(remhas(ritualmsgs(FIXA), "Suddenly the fortress in ")) << "the fort's holder is told";
  // A rise stops at the fort type's defence.
  SetUp();
  const int32_t s = scratch("Shatter Fortress");
  // A positive damage raises the defence. 5000 goes far past any fort's value, so the limit must
  // show.
  spelldata[s].damage = 5000;
  cast(s, FIXBESIEGED);
  EXPECT_EQ(land[FIXBESIEGED].defleft, fortdata[land[FIXBESIEGED].fort].defence);
  EXPECT_TRUE(remhas(cast("Shatter Fortress", EMPTYLAND), "did not find a suitable target fortification"));
}

// Works out both sides of the contest from the seed, casting only where they are equal. On such a
// tie the victim must not resist.
TEST_F(RemoteFlight, TheSilverCordStrikesOnATie) {
  int32_t ties = 0;
  // Ties are rare, so up to 400 seeds are tried, and two ties are enough.
  for (uint32_t seed = 1; seed <= 400 && ties < 2; seed++) {
    SetUp();
    const int32_t v = victim(FIXC, EMPTYLAND);
    const int32_t vu = com[v].unr;
    seedrandom(seed);
    // Uses up the draw that picks the victim, so the dice below are the ones the ritual will roll.
    random(1);
    // The caster's dice are rolled before the victim's; the other order would give each side the
    // other's roll.
    const int32_t side = ndrn(6, 2) + 0 + 11, theirs = getmr(vu) + ndrn(6, 2);
    if (side != theirs) continue;
    ties++;
    // The forecast has used up the draws, so the same seed is set again for the cast.
    seedrandom(seed);
    const std::string r = cast("Silver Cord", EMPTYLAND);
    EXPECT_FALSE(remhas(r, "The target managed to resist the magic attack.")) << seed << r;
  }
  EXPECT_GT(ties, 0);
}

// flightland is asked first, with the same seed and after the same victim draw, so it names the
// province the whirlwind must carry him to.
TEST_F(RemoteFlight, TheWhirlwindFliesAsFlightlandSaysAndAFlierTakesNoFall) {
  for (uint32_t seed = 1; seed <= 6; seed++) {
    for (bool flier : {false, true}) {
      SetUp();
      const int32_t v = victim(FIXC, EMPTYLAND, 17);
      com[v].paths[P_AIR] = 2;
      const int32_t vu = com[v].unr;
      ASSERT_EQ(getsize(vu), 2);
      if (flier) unit[vu].ben |= 0x20000;  // flying
      // Enough hit points to survive the fall, so the loss can be read off afterwards.
      unit[vu].hp = 200;
      seedrandom(seed);
      random(1);
      const int32_t expect = flightland(EMPTYLAND, FIXCAPA, 25, 0x10300);
      seedrandom(seed);
      cast("Whirlwind", EMPTYLAND);
      EXPECT_EQ(where(v), expect) << seed;
      // No harm is done to one who flies or who is carried all the way to the caster's capital;
      // anyone else loses hit points.
      if (flier || expect == FIXCAPA) EXPECT_EQ(unit[vu].hp, 200) << seed;
      else EXPECT_LT(unit[vu].hp, 200) << seed;
    }
  }
}

// The third argument is the chance in percent to come down at each step. 100 ends the flight with
// the first draw, 0 carries it all the way home, and a start in province 0 goes nowhere.
TEST_F(RemoteFlight, FlightlandStopsAtOnceWithCertaintyAndReachesHomeWithoutChance) {
  const randstate before = nowrand();
  EXPECT_EQ(flightland(EMPTYLAND, FIXCAPA, 100, 0x10300), EMPTYLAND);
  EXPECT_EQ(drawssince(before), 1);
  EXPECT_EQ(flightland(EMPTYLAND, FIXCAPA, 0, 0x10300), FIXCAPA);
  EXPECT_EQ(flightland(0, FIXCAPA, 0, 0x10300), 0);
  // An island has no way home.
  for (int16_t &n : landgeo[EMPTYLAND].nbr) n = 0;
  for (int32_t p = 1; p <= landcount; p++)
    for (int16_t &n : landgeo[p].nbr)
      if (n == EMPTYLAND) n = p == EMPTYLAND ? 0 : landgeo[p].nbr[0] == EMPTYLAND ? 0 : n;
  EXPECT_EQ(flightland(EMPTYLAND, FIXCAPA, 0, 0x10300), EMPTYLAND);
}

// Breaking the enchantment blinds the unit that holds it. The stored caster may be no valid unit
// number, and then the enchantment must still end, but nobody is blinded or reported.
TEST_F(RemoteFlight, BreakingTheEyesChecksTheStoredCasterFirst) {
  const int32_t god = com[FIXGODC].unr;
  int32_t e = newench(ENCH_ALLSEEING, -1, god, 100);
  ench[e].eowner = FIXC;
  cast("Blind the Watchers", 0);
  EXPECT_TRUE(unit[god].aff & AFF_BLIND);
  EXPECT_EQ(ench[e].kind, 0);
  EXPECT_TRUE(remhas(ritualmsgs(FIXC), "Suddenly blood burst from the eyes of " + std::string(com[FIXGODC].name)));
  // MAXUNITS is the first number past the table, the second lies far beyond it, and -3 is below
  // its start.
  for (int32_t bad : {(int32_t)MAXUNITS, (int32_t)MAXUNITS + 5000, -3}) {
    SetUp();
    e = newench(ENCH_ALLSEEING, -1, god, 100);
    ench[e].caster = bad;
    ench[e].eowner = FIXC;
    const std::string r = cast("Blind the Watchers", 0);
    EXPECT_EQ(ench[e].kind, 0) << bad;
    EXPECT_EQ(ench[e].eowner, -1);
    EXPECT_FALSE(remhas(r, "Blood burst")) << bad;
  }
}

// Runs the remaining strikes one after another, each in a fresh world and each checked by its
// message and, for the seed and the plague, by the marks left on the units.
TEST_F(RemoteStrike, TheOtherStrikesDoWhatTheyTell) {
  com[mage].paths[P_ASTRAL] = 40;
  com[mage].paths[P_DEATH] = 40;
  // A horror seed in an enemy soldier.
  soldiers(FIXC, EMPTYLAND, 1);
  const int32_t u = firstlandunit(EMPTYLAND);
  EXPECT_TRUE(remhas(cast("Horror Seed", EMPTYLAND), "The horror seed was planted in an unsuspecting enemy unit."));
  EXPECT_EQ(getunitfx(u, FX_HSEED, 1), 2);
  // A plague on the province's army.
  SetUp();
  land[EMPTYLAND].owner = FIXC;
  soldiers(FIXC, EMPTYLAND, 10);
  const std::string p = cast("Wasting Plague", EMPTYLAND);
  EXPECT_TRUE(remhas(p, "units were diseased.")) << p;
  int32_t sick = 0;
  // The message gives a number, but the units are counted too, to show that the disease really
  // reached them.
  for (int32_t k = firstlandunit(EMPTYLAND); k >= 0; k = nextlandunit(EMPTYLAND, k))
    sick += unit[k].aff & AFF_DISEASED ? 1 : 0;
  EXPECT_GT(sick, 0);
  // A storm of fireballs on the besieged's army; none where nobody stands.
  SetUp();
  // Just after SetUp the target province is empty, so the storm finds no army there.
  EXPECT_TRUE(remhas(cast("Fire Storm", EMPTYLAND), "The was no suitable target for the Fire Storm."));
  const std::string s = cast("Fire Storm", FIXBESIEGED);
  EXPECT_TRUE(remhas(s, "The Fire Storm hit an army in ")) << s;
  // A mind hunt needs a mental attack spell in the nation's book.
  SetUp();
  // SetUp made a new mage with level 5, so the path has to be raised again.
  com[mage].paths[P_ASTRAL] = 40;
  const int32_t v = victim(FIXC, EMPTYLAND);
  // The first cast fails for want of a spell. Once Mind Burn is in FIXA's book, the same order at
  // the same victim succeeds.
  EXPECT_TRUE(remhas(cast("Mind Hunt", EMPTYLAND), "has no mental attack spell"));
  addnametospellbook("Mind Burn", FIXA);
  const std::string h = cast("Mind Hunt", EMPTYLAND);
  EXPECT_TRUE(remhas(h, "The mental attack on " + std::string(com[v].name) + " was successful.")) << h;
}

// The same files and seed give the same world.
TEST_F(RemoteBattle, TwoRunsOnCopiesAreTheSame) {
  // Plays two ritual phases with mages of two kingdoms and returns the messages, the raw bytes of
  // the units and the state of the random generator. SetUp and the fixed seed come first, so that
  // both runs start from the same point.
  auto run = [this]() {
    SetUp();
    seedrandom(99);
    victim(FIXC, EMPTYLAND);
    com[victim(FIXC, FIXSEA)].kills = 3;
    soldiers(FIXC, EMPTYLAND, 5);
    const int32_t b = ritualmage(FIXB, FIXCAPB, P_DEATH, 6);
    orderritual(mage, name2spell("Unleash the Behemoth"), 40, EMPTYLAND);
    orderritual(b, name2spell("Send Nightmare"), 15, FIXSEA);
    hostrituals();
    const int32_t w = ritualmage(FIXA, FIXCAPA, P_AIR, 5);
    orderritual(w, name2spell("Whirlwind"), 15, EMPTYLAND);
    orderritual(mage, name2spell("Rain of Bolts"), 15, FIXBESIEGED);
    hostrituals();
    std::string all;
    for (int32_t m = 0; m <= highestmsg; m++) all += std::to_string(msg[m].kind) + msg[m].text;
    // Copies whole unit records, so a difference in a field no message mentions is found as well.
    std::vector<uint8_t> state((const uint8_t *)unit, (const uint8_t *)(unit + highestunit + 1));
    return std::make_pair(all, std::make_pair(state, nowrand()));
  };
  const auto a = run(), b = run();
  EXPECT_EQ(a.first, b.first);
  EXPECT_TRUE(a.second.first == b.second.first);
  // Equal generator states show that both runs ended at the same point in the random sequence,
  // even if everything visible agrees.
  EXPECT_TRUE(a.second.second == b.second.second);
}

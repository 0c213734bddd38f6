// Squad lookups and counts, squad morale with its cache and text, battle
// orders from the leader and the army sums.
#include <gtest/gtest.h>
#include <string>
#include "game/commanders.h"
#include "game/landunits.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/rules_leadership.h"
#include "game/rules_morale.h"
#include "game/rules_squads.h"
#include "game/squads.h"
#include "game/unitstr.h"
#include "gamedata/monsters.h"
#include "gamedata/weapons.h"
#include "tests/game/rulesfixture.h"
#include "tests/game/unitfixture.h"
#include "game/squadunits.h"

namespace {

enum { SOLDIER = 6920, ZOMBIE = 6921, DEMON = 6922, LORD = 6923, ARCHER = 6924, GOLEM = 6925 };
enum { ME = 7, THEM = 8, LAND = 3 };
// Squad numbers here are the owner times 5000 plus a small number, so this one is 35010.
enum { SQ = ME * 5000 + 10 };

class Squadrules : public testing::Test {
 protected:
  // The types differ in just what the squad counts look at: morale 50 and the undead flag, the
  // demon flag, a weapon with a range, and size 4 against the usual 2. The morale cache is
  // switched off, as it would outlive a test.
  void SetUp() override {
    emptygame(10);
    maketype(SOLDIER, "Test Soldier", 10);
    maketype(ZOMBIE, "Test Zombie", 10);
    mondata[ZOMBIE].flags = MF_UNDEAD;
    mondata[ZOMBIE].mor = 50;
    maketype(DEMON, "Test Imp", 10);
    mondata[DEMON].flags = MF_DEMON;
    maketype(LORD, "Test Lord", 20);
    maketype(ARCHER, "Test Archer", 10);
    weapondata[1600] = weaponrow{};
    weapondata[1600].range = 10;
    mondata[ARCHER].weapons[0] = 1600;
    maketype(GOLEM, "Test Golem", 10);
    mondata[GOLEM].size = 4;
    setsqcache(0);
  }
  // A leader in LAND with his squads in the given slots.
  static int32_t leader(std::initializer_list<std::pair<int32_t, int32_t>> slots, uint32_t flags3 = 0) {
    // The flags go into the type row shared by all lords, so placing a leader also changes the
    // quality of those placed before. Several tests below depend on this.
    mondata[LORD].flags3 = flags3;
    int32_t c = placecom(LORD, ME, LAND);
    for (auto &s : slots) com[c].snr[s.first] = s.second;
    return c;
  }
  // Sets only the unit's side of the membership; without a leader holding the number the squad has
  // no commander.
  static int32_t member(int32_t mnr, int32_t snr, int32_t lnr = LAND) {
    int32_t u = placeunit(mnr, ME, lnr);
    setunitsnr(u, snr);
    return u;
  }
  static std::string text(int32_t snr) {
    char buf[300];
    moralebonustext(snr, buf, sizeof buf);
    return buf;
  }
};

// findsquadcom also leaves the slot it found in lastsquadslot, and -1 there when it finds nothing.
// A caller who wants the slot must read it before the next lookup.
TEST_F(Squadrules, FindTheLeaderAndTheSlot) {
  int32_t a = leader({{0, SQ + 1}});
  int32_t b = leader({{3, SQ}});
  EXPECT_EQ(findsquadcom(SQ), b);
  EXPECT_EQ(lastsquadslot, 3);
  EXPECT_EQ(squadidx(b, SQ), 3);
  EXPECT_EQ(squadidx(a, SQ), -1);
  EXPECT_EQ(findsquadcom(-1), -1) << "empty slots hold -1 too";
  EXPECT_EQ(lastsquadslot, -1);
  EXPECT_EQ(findsquadcom(SQ + 2), -1);
  // The memo is checked against the table on every use.
  EXPECT_EQ(findsquadcom(SQ), b);
  // The squad moves from slot 3 of one leader to slot 4 of another right after a lookup, so an
  // unchecked memo would still name the old leader.
  com[b].snr[3] = -1;
  com[a].snr[4] = SQ;
  EXPECT_EQ(findsquadcom(SQ), a);
  EXPECT_EQ(lastsquadslot, 4);
  killcom(a);
  EXPECT_EQ(findsquadcom(SQ), -1) << "a freed record leads nothing";
  EXPECT_EQ(findsquadcom2(SQ + 1), -1);
  int32_t c = leader({{1, SQ + 1}});
  EXPECT_EQ(findsquadcom2(SQ + 1), c);
}

// The index has to agree with the scan in the awkward cases as well: number -1, a squad with two
// leaders, a squad whose leader's record was freed, and a number nobody holds.
TEST_F(Squadrules, TheIndexOfLeadersAnswersAsTheScan) {
  int32_t a = leader({{0, SQ + 1}, {2, SQ}});
  leader({{3, SQ}, {4, SQ + 3}});  // a second leader of SQ: the scan finds the lower record
  int32_t gone = leader({{1, SQ + 2}});
  killcom(gone);
  // Makes sure records lie above the expected leader, so that taking the last match would give a
  // different answer from taking the first.
  ASSERT_LT(a, highestcom);
  squadleaderindex index;
  index.build();
  for (int32_t s : {-1, int32_t{SQ}, SQ + 1, SQ + 2, SQ + 3, SQ + 4}) EXPECT_EQ(index.of(s), findsquadcom2(s)) << s;
  EXPECT_EQ(index.of(SQ), a);
  EXPECT_EQ(index.of(SQ + 2), -1) << "a freed record leads nothing";
}

TEST_F(Squadrules, UnitsAndTheirLeader) {
  int32_t c = leader({{2, SQ}});
  int32_t u = member(SOLDIER, SQ), loose = placeunit(SOLDIER, ME, LAND);
  EXPECT_EQ(squadid(u), SQ);
  EXPECT_EQ(squadid(-1), -1);
  EXPECT_EQ(unitsquadcom(u), c);
  EXPECT_EQ(unitsquadcom(loose), -1);
  // The dead unit keeps its squad number but has no commander any more. nbrsquads still says 1,
  // since it counts the leader's filled slots and not their members.
  setunithp(u, 0);
  EXPECT_EQ(unitsquadcom(u), -1) << "dead";
  EXPECT_EQ(nbrsquads(c), 1);
  com[c].snr[4] = SQ + 4;
  EXPECT_EQ(nbrsquads(c), 2);
}

// Four living members count: soldier, zombie, imp and the archer two provinces away. The dead
// zombie and the one in the next squad do not. Four units of size 2 make the squad size 8.
TEST_F(Squadrules, CountsOverLivingMembers) {
  member(SOLDIER, SQ);
  member(ZOMBIE, SQ);
  member(DEMON, SQ);
  member(ARCHER, SQ, 5);  // anywhere
  int32_t dead = member(ZOMBIE, SQ);
  setunithp(dead, 0);
  member(ZOMBIE, SQ + 1);
  EXPECT_EQ(squadcount(SQ), 4);
  // Only this count answers -1 for squad -1; the others give 0 there.
  EXPECT_EQ(squadcount(-1), -1);
  EXPECT_EQ(squadcount(SQ + 2), 0);
  EXPECT_EQ(squadmor50(SQ), 1);
  EXPECT_EQ(squadundead(SQ), 1);
  EXPECT_EQ(squadundeaddemon(SQ), 2);
  EXPECT_EQ(squadmissile(SQ), 1);
  EXPECT_EQ(squadundisc(SQ), 0);
  // The ability is put on the type and not on the unit, so the count has to look at both the unit
  // and its type.
  addtypefx(DEMON, 367, 1);
  EXPECT_EQ(squadundisc(SQ), 1);
  for (auto f : {squadmor50, squadundead, squadundeaddemon, squadundisc, squadmissile}) EXPECT_EQ(f(-1), 0);
  EXPECT_EQ(squadsize(SQ), 8);
  EXPECT_EQ(squadsize(-1), 0);
}

TEST_F(Squadrules, AbilitySumsOverASquad) {
  int32_t a = member(SOLDIER, SQ), b = member(SOLDIER, SQ), d = member(SOLDIER, SQ);
  giveownfx(a, {{103, 2}});
  giveownfx(b, {{103, 5}});
  giveownfx(d, {{103, -1}});
  // The last argument chooses between the sum, 2 + 5 - 1 = 6, and the largest single value, 5.
  // squadminattr gives the least, which may be negative, and 0 when nobody is there to ask.
  EXPECT_EQ(squadattr(SQ, 103, 1), 6);
  EXPECT_EQ(squadattr(SQ, 103, 0), 5);
  EXPECT_EQ(squadminattr(SQ, 103), -1);
  EXPECT_EQ(squadattr(SQ, 0, 1), 0);
  EXPECT_EQ(squadminattr(SQ + 1, 103), 0) << "no living unit";
}

TEST_F(Squadrules, LeadershipQuality) {
  // The plain level is 2, and commorbonus is the distance from it. A poor flag takes 1 off
  // whatever the other flag gives, so poor and superior together make 5 - 1 = 4.
  struct {
    uint32_t flags3;
    int32_t want;
  } cases[] = {
      {0, 2},
      {LEAD_POOR, 1},
      {LEAD_GOOD, 3},
      {LEAD_EXPERT, 4},
      {LEAD_SUPERIOR, 5},
      {LEAD_POOR | LEAD_SUPERIOR, 4},
      {LEAD_NONE, 2},
  };
  for (auto &t : cases) {
    int32_t c = leader({}, t.flags3);
    EXPECT_EQ(iss(c), t.want) << std::hex << t.flags3;
    EXPECT_EQ(commorbonus(c), t.want - 2);
  }
  EXPECT_EXIT(iss(MAXCOMS), testing::ExitedWithCode(1), "iss: bad cnr");
  EXPECT_EXIT(iss(highestcom + 1), testing::ExitedWithCode(1), "iss: bad unr");
}

// Three squads are one too many for a leader of plain quality and cost 1; the next test gives such
// a leader two squads without a loss.
TEST_F(Squadrules, TooManySquads) {
  leader({{0, SQ}, {1, SQ + 1}, {2, SQ + 2}});
  member(SOLDIER, SQ);
  EXPECT_EQ(getmorale(SQ), -1);
  EXPECT_EQ(text(SQ), "Too many squads -1");
}

// Undead and demons get along with each other, so the second squad keeps 0 and its text reads
// "None". The penalty is for either of them beside the living.
TEST_F(Squadrules, MixingUndeadWithTheLiving) {
  leader({{0, SQ}, {1, SQ + 1}});
  member(SOLDIER, SQ);
  member(SOLDIER, SQ);
  member(ZOMBIE, SQ);
  member(ZOMBIE, SQ + 1);
  member(DEMON, SQ + 1);
  EXPECT_EQ(getmorale(SQ), -1);
  EXPECT_EQ(text(SQ), "Undead/demons and living in the same squad -1");
  EXPECT_EQ(getmorale(SQ + 1), 0) << "undead and demons only";
  EXPECT_EQ(text(SQ + 1), "None");
}

// The standards give 2, the best of 2 and 1, and are not added up to 3. With 2 from the expert
// leader and 1 from his own ability 368 that makes 5.
TEST_F(Squadrules, StandardInspirationAndFormations) {
  int32_t c = leader({{0, SQ}}, LEAD_EXPERT);
  int32_t a = member(SOLDIER, SQ), b = member(SOLDIER, SQ);
  giveownfx(a, {{103, 2}, {366, 1}});
  giveownfx(b, {{103, 1}});
  giveownfx(com[c].unr, {{368, 1}});
  EXPECT_EQ(getmorale(SQ), 2 + 2 + 1);
  EXPECT_EQ(text(SQ), "Commander morale bonus +2, Standard +2, Inspirational commander +1");
  struct {
    uint8_t formation;
    int32_t term;
  } cases[] = {{0, 0}, {1, -1}, {2, -2}, {3, -1}, {4, -1}, {9, 0}};
  // The formation is kept per slot of the leader, here slot 0, where the squad stands. An unknown
  // formation such as 9 costs nothing.
  for (auto &t : cases) {
    com[c].sqstate[0] = t.formation;
    EXPECT_EQ(getmorale(SQ), 5 + t.term) << (int)t.formation;
  }
  com[c].sqstate[0] = 2;
  EXPECT_EQ(text(SQ), "Commander morale bonus +2, Standard +2, Inspirational commander +1, Formation modifier -2");
  // Ability 366 offsets the formation penalty by the lowest value in the squad. Until now b had
  // none, so a's 1 didn't help; with 1 and 2 the least is 1 and the penalty of 2 shrinks to 1.
  // Ability 103 is repeated because the slots are written from the start.
  giveownfx(b, {{103, 1}, {366, 2}});
  EXPECT_EQ(getmorale(SQ), 5 - 1) << "the least formation fighter counts";
  EXPECT_EQ(squadformation(a), 2);
  EXPECT_EQ(squadformation(placeunit(SOLDIER, ME, LAND)), 0);
}

TEST_F(Squadrules, PoorLeaderTextShowsTheMinusAlone) {
  leader({{0, SQ}}, LEAD_POOR);
  member(SOLDIER, SQ);
  EXPECT_EQ(getmorale(SQ), -1);
  EXPECT_EQ(text(SQ), "Commander morale bonus -1");
  // Seven letters and the closing zero fill the buffer exactly.
  char small[8] = "xxxxxxx";
  moralebonustext(SQ, small, sizeof small);
  EXPECT_EQ(std::string(small), "Command") << "bounded by the buffer";
  moralebonustext(-1, small, sizeof small);
  EXPECT_EQ(std::string(small), "Command") << "nothing is done for squad -1";
  // The buffer in text() is not initialised, so the empty result shows that the function closes
  // the string even without a leader.
  EXPECT_EQ(text(SQ + 1), "") << "without a leader the text stays empty";
}

// Each step changes the leader behind the cache's back and then checks whether the old or the new
// morale comes out. Code that kills or replaces a leader while the cache is on must call
// clearsqcache to see the change.
TEST_F(Squadrules, MoraleCache) {
  int32_t c = leader({{0, SQ}}, LEAD_GOOD);
  member(SOLDIER, SQ);
  setsqcache(1);
  EXPECT_EQ(getmorale(SQ), 1);
  killcom(c);
  EXPECT_EQ(getmorale(SQ), 1) << "cached";
  clearsqcache();
  EXPECT_EQ(getmorale(SQ), 0) << "a squad whose leader died";
  leader({{0, SQ}}, LEAD_SUPERIOR);
  EXPECT_EQ(getmorale(SQ), 0) << "the 0 stays cached";
  clearsqcache();
  EXPECT_EQ(getmorale(SQ), 3);
  setsqcache(0);
  mondata[LORD].flags3 = LEAD_POOR;
  EXPECT_EQ(getmorale(SQ), -1) << "not read while off";
  mondata[LORD].flags3 = LEAD_SUPERIOR;
  // This 3 is left in the cache. The -1 after switching on shows that it was thrown away and not
  // read back.
  EXPECT_EQ(getmorale(SQ), 3) << "but written";
  mondata[LORD].flags3 = LEAD_POOR;
  setsqcache(1);
  EXPECT_EQ(getmorale(SQ), -1) << "switching it on empties it";
  // Squads 128 apart share one cache entry, which remembers whose value it holds. The new leader
  // makes the shared type superior, yet the first squad answers its old -1 until the second squad
  // takes the entry; computed again it gives 3.
  leader({{0, SQ + 128}}, LEAD_SUPERIOR);  // the type of both leaders
  member(SOLDIER, SQ + 128);
  EXPECT_EQ(getmorale(SQ), -1) << "still cached";
  EXPECT_EQ(getmorale(SQ + 128), 3) << "the same entry, another squad";
  EXPECT_EQ(getmorale(SQ), 3) << "its entry was taken, so it is computed again";
  EXPECT_EQ(getmorale(-1), 0);
  setsqcache(0);
}

// A commander's body uses his own order and target; a squad member uses those of the slot that
// holds its squad, here slot 3. The values are read as signed bytes, so 200 becomes 200 - 256 =
// -56 and 250 becomes -6.
TEST_F(Squadrules, BattleOrdersFromTheLeader) {
  int32_t c = leader({{3, SQ}});
  com[c].cord = 5;
  com[c].ctarg = 200;
  com[c].sord[3] = 250;
  com[c].starg[3] = 7;
  int32_t u = member(SOLDIER, SQ), loose = placeunit(SOLDIER, ME, LAND);
  EXPECT_EQ(ubp(com[c].unr), 5);
  EXPECT_EQ(ubp2(com[c].unr), -56) << "a signed byte";
  EXPECT_EQ(ubp(u), -6);
  EXPECT_EQ(ubp2(u), 7);
  EXPECT_EQ(ubp(loose), 0);
  // A squad number that no commander holds is treated like no squad at all.
  setunitsnr(loose, SQ + 1);
  EXPECT_EQ(ubp2(loose), 0) << "no leader";
  EXPECT_EXIT(ubp(-1), testing::ExitedWithCode(1), "ubp: bad unr");
}

// comarmycount adds sizes and includes the commander: lord 2, soldier 2 and golem 4 make 8.
// Distance doesn't matter, death does.
TEST_F(Squadrules, ArmySizeSailingAndPillage) {
  int32_t c = leader({{0, SQ}, {1, SQ + 1}});
  int32_t cu = com[c].unr;
  member(SOLDIER, SQ);
  member(GOLEM, SQ + 1, 5);  // far away, still his
  int32_t dead = member(GOLEM, SQ);
  setunithp(dead, 0);
  EXPECT_EQ(comarmycount(c), 2 + 2 + 4);
  EXPECT_EQ(cansail(c), 0) << "no ship";
  // Ability 112 gives the room on the ship and 410 the largest size allowed aboard. Total 8 fits
  // into 10, and the golem's 4 is just allowed. Both limits have to hold, and the next two checks
  // break one each.
  giveownfx(cu, {{112, 10}, {410, 4}});
  EXPECT_EQ(cansail(c), 1);
  mondata[ARCHER].size = 3;
  member(ARCHER, SQ);
  EXPECT_EQ(cansail(c), 0) << "total size 11 over capacity 10";
  giveownfx(cu, {{112, 20}, {410, 3}});
  EXPECT_EQ(cansail(c), 0) << "the golem is too large";
  EXPECT_EQ(getpillagebonus(c), 0);
  // Takes the place of 112 in the first slot. The bonus is the commander's own 3 plus the 2 of a
  // squad member.
  giveownfx(cu, {{131, 3}});
  int32_t p = member(SOLDIER, SQ + 1);
  giveownfx(p, {{131, 2}});
  EXPECT_EQ(getpillagebonus(c), 5);
}

// The imps and soldiers tie at 5, and the imps lead because they were placed first. The zombies,
// placed earlier still, have only 2 and drop out. The return value counts the whole army, 2 + 5 +
// 5 = 12.
TEST_F(Squadrules, ArmyCompositionKeepsFirstSeenOrderOnTies) {
  for (int i = 0; i < 2; i++) placeunit(ZOMBIE, ME, LAND);
  for (int i = 0; i < 5; i++) placeunit(DEMON, ME, LAND);
  for (int i = 0; i < 5; i++) placeunit(SOLDIER, ME, LAND);
  placeunit(SOLDIER, THEM, LAND);
  placeunit(ARCHER, ME, 5);
  int32_t t1, c1, t2, c2;
  EXPECT_EQ(armycomp(ME, LAND, &t1, &c1, &t2, &c2), 12);
  EXPECT_EQ(t1, DEMON);
  EXPECT_EQ(c1, 5);
  EXPECT_EQ(t2, SOLDIER);
  EXPECT_EQ(c2, 5);
  // Province -1 takes in the archer elsewhere as well, and null is accepted for the second type
  // and its count.
  EXPECT_EQ(armycomp(ME, -1, &t1, &c1, nullptr, nullptr), 13);
  EXPECT_EQ(armycomp(THEM, 5, &t1, &c1, &t2, &c2), 0);
  // With no units found the outputs are still written, as type -1 and count 0.
  EXPECT_EQ(t1, -1);
  EXPECT_EQ(c1, 0);
  EXPECT_EQ(t2, -1);
  EXPECT_EQ(c2, 0);
}

// The total of 51 + 3 + 2 = 56 includes every unit, but only the first 50 types seen get a tally.
// Type 6850 has four units and would lead, yet 6849 is reported with its three. Second place is a
// tie at 1 and goes to the first type seen.
TEST_F(Squadrules, ArmyCompositionCountsFiftyTypes) {
  for (int32_t t = 0; t < 51; t++) maketype(6800 + t, "Test Type", 5);
  for (int32_t t = 0; t < 51; t++) placeunit(6800 + t, ME, LAND);
  for (int i = 0; i < 3; i++) placeunit(6850, ME, LAND);  // the 51st type is not counted by type
  for (int i = 0; i < 2; i++) placeunit(6849, ME, LAND);
  int32_t t1, c1, t2, c2;
  EXPECT_EQ(armycomp(ME, LAND, &t1, &c1, &t2, &c2), 56);
  EXPECT_EQ(t1, 6849);
  EXPECT_EQ(c1, 3);
  EXPECT_EQ(t2, 6800);
  EXPECT_EQ(c2, 1);
}

// The status words of the living are joined with OR, and -1 again means any province or owner.
// Each unit has a bit of its own, so the result shows who was included: 0x5 is the two units of
// one owner in different provinces, and the dead unit's 0x8 never appears.
TEST_F(Squadrules, StatusWordsOfAProvince) {
  int32_t a = placeunit(SOLDIER, ME, LAND), b = placeunit(SOLDIER, THEM, LAND), d = placeunit(SOLDIER, ME, 5);
  int32_t dead = placeunit(SOLDIER, ME, LAND);
  unit[a].ben2 = 0x1;
  unit[b].ben2 = 0x2;
  unit[d].ben2 = 0x4;
  unit[dead].ben2 = 0x8;
  setunithp(dead, 0);
  EXPECT_EQ(landben2(LAND, -1), 0x3u);
  EXPECT_EQ(landben2(LAND, ME), 0x1u);
  EXPECT_EQ(landben2(-1, ME), 0x5u);
  EXPECT_EQ(landben2(-1, -1), 0x7u);
}

TEST_F(Squadrules, StrengthEstimates) {
  int32_t weak = placeunit(SOLDIER, ME, LAND, 1);
  EXPECT_EQ(unitstr(weak), 5) << "at least 5";
  EXPECT_EQ(unitstr(-1), 0);
  // With the other values fixed at 10 the estimate equals the protection up to 17. From 18 it is
  // 10 higher, so 24 gives 34, and at 25 it jumps to 70, twice 25 + 10.
  struct {
    int16_t prot;
    int32_t want;
  } cases[] = {{10, 10}, {17, 17}, {18, 28}, {24, 34}, {25, 70}};
  int32_t row = 6930;
  for (auto &t : cases) {
    maketype(row, "Test Golem", 10);
    mondata[row].att = 10;
    mondata[row].def = 10;
    mondata[row].prot = t.prot;
    // Each case has its own type row, because the units stay on the map and the sum below needs
    // them all at their own strength.
    int32_t u = placeunit(row++, ME, LAND, 10);
    EXPECT_EQ(unitstr(u), t.want) << t.prot;
  }
  EXPECT_EQ(landunitsum(ME, LAND), 5 + 10 + 17 + 28 + 34 + 70);
  EXPECT_EQ(landunitsum(THEM, LAND), 0);
  EXPECT_EQ(landunitsum(-1, 11), 0) << "beyond the provinces";
}

TEST_F(Squadrules, MeanMoraleOfASquad) {
  mondata[SOLDIER].mor = 10;
  mondata[LORD].mor = 40;
  member(SOLDIER, SQ);
  member(SOLDIER, SQ);
  member(LORD, SQ);
  // The lord's 40 is cut to 30, so the sum is 50. Adding 1, half the number of units, before
  // dividing rounds to the nearest: 51 / 3 = 17, where 50 / 3 would be cut to 16.
  EXPECT_EQ(squadmorale(SQ), (1 + 10 + 10 + 30) / 3) << "each at most 30, rounded";
  EXPECT_EQ(squadmorale(-1), -1);
}

}  // namespace

/*
 * Exercises the units that live for one battle: newtempunit, ntc and nt2c make them, ratu sweeps
 * them off a province, and soullessform tells which soulless type a body becomes. The random
 * pickers are tested here too, with the number of random draws they use counted as part of the
 * result. The tests share the global unit, com, land and mondata tables, so each starts with
 * battlegame before placing its own units.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battle/pickers.h"
#include "battle/soulless.h"
#include "battle/tempunits.h"
#include "foundation/random.h"
#include "game/monflags.h"
#include "game/records_com.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_actionpoints.h"
#include "game/records_kingdom.h"
#include "gamedata/monsters.h"
#include "tests/battle/battlefixture.h"
#include "game/squadunits.h"

TEST(BattleTempUnits, RatuTurnsSoullessIntoCorpsesAndLeavesOthersAlone) {
  battlegame();
  land[BLAND].corpses[0] = land[2].corpses[0] = 0;
  int32_t soulless = fieldunit(197, ATT, 10, 10);
  unit[soulless].tmp = 1;
  int32_t plain = fieldunit(T_MAN, ATT, 11, 10);
  unit[plain].tmp = 1;
  int32_t c = fieldcom(T_MAN, ATT, 12, 10);
  unit[com[c].unr].tmp = 1;
  int32_t elsewhere = placeunit(197, ATT, 2);
  unit[elsewhere].tmp = 1;
  // Its tmp is not set here, yet ratu takes it: the third side is reason enough, while keeper,
  // just as unmarked, stays.
  int32_t third = fieldunit(315, THIRDSIDE, 13, 10);
  int32_t keeper = fieldunit(T_MAN, ATT, 14, 10);
  // Saved before the sweep, because ratu sets com[c].unr to -1 and the body could not be found
  // through it afterwards.
  int32_t body = com[c].unr;
  ratu(BLAND, 0);
  // Four units go but two corpses come, for types 197 and 315; the T_MAN bodies leave none.
  EXPECT_EQ(land[BLAND].corpses[0], 2);
  for (int32_t u : {soulless, plain, body, third}) {
    EXPECT_EQ(unit[u].hp, -1) << u;
    EXPECT_EQ(unit[u].lnr, -1) << u;
    EXPECT_EQ(unit[u].x, -1) << u;
    EXPECT_EQ(unit[u].tmp, 0) << u;
  }
  EXPECT_EQ(com[c].unr, -1);
  EXPECT_EQ(bgsq[10][10].u[0], -1);
  EXPECT_EQ(unit[elsewhere].hp, 10);
  EXPECT_EQ(unit[elsewhere].lnr, 2);
  EXPECT_EQ(unit[keeper].hp, 10);
  // The third side's body is gone already: later calls add no corpse again.
  ratu(BLAND, 1);
  ratu(2, 0);
  EXPECT_EQ(land[BLAND].corpses[0], 2);
  EXPECT_EQ(land[2].corpses[0], 1);
}

TEST(BattleTempUnits, RatuWithAllTakesTheOneBattleUnits) {
  battlegame();
  int32_t here = fieldunit(T_MAN, DEF, 5, 5);
  // Province -9 is not BLAND, but a sweep of BLAND with the second argument 1 takes this unit as
  // well, while the one in province 3 stays.
  int32_t dispersed = placeunit(T_MAN, DEF, -9);
  int32_t away = placeunit(T_MAN, DEF, 3);
  for (int32_t u : {here, dispersed, away}) giveownfx(u, {{409, 1}});
  ratu(BLAND, 0);
  EXPECT_EQ(unit[here].hp, 10);
  ratu(BLAND, 1);
  EXPECT_EQ(unit[here].hp, -1);
  EXPECT_EQ(unit[dispersed].hp, -1);
  EXPECT_EQ(unit[away].hp, 10);
}

TEST(BattleTempUnits, NoTypeMakesNothing) {
  battlegame();
  // Made before highestunit is noted, so the commander's own body does not count as a new unit.
  int32_t c = fieldcom(T_MAN, DEF, 40, 15);
  int32_t before = highestunit;
  EXPECT_EQ(newtempunit(-1, 10, 10, ATT, -1), -1);  // reanimation without corpses
  EXPECT_EQ(newtempunit(-77, 10, 10, ATT, -1), -1);  // a tag without a type: row 0
  EXPECT_EQ(ntc(-1, 10, 10, ATT), -1);
  EXPECT_EQ(nt2c(c, -1, 3), -1);
  EXPECT_EQ(highestunit, before);
  EXPECT_EQ(highestcom, c);
}

TEST(BattleTempUnits, TempUnitStandsOnTheFieldForOneBattle) {
  battlegame();
  int32_t u = newtempunit(T_MAN, 10, 10, ATT, -1);
  ASSERT_GE(u, 0);
  EXPECT_EQ(unit[u].tmp, 1);
  EXPECT_EQ(unit[u].lnr, BLAND);
  EXPECT_EQ(unit[u].x, 10);
  EXPECT_EQ(unit[u].y, 10);
  EXPECT_EQ(unit[u].ap, getmaxap(u, 1) / 2);
  // With squad -1 newtempunit picks a number itself, at least 1000000; a given one such as 4321 is
  // kept.
  EXPECT_GE(unit[u].snr, 200 * 5000);
  // The type's flags must be set before the unit is made: MF_ILLUSION shows up as a bit in the new
  // unit's ben2, and MF_AQUATIC below prevents the unit altogether.
  mondata[T_IMP].flags = MF_ILLUSION;
  int32_t i = newtempunit(T_IMP, 10, 10, ATT, 4321);
  EXPECT_EQ(unit[i].snr, 4321);
  EXPECT_EQ(unit[i].y, 10);
  EXPECT_NE(unit[i].ben2 & 0x1000000, 0u);
  mondata[T_IMP].flags = MF_AQUATIC;
  EXPECT_EQ(newtempunit(T_IMP, 10, 10, ATT, -1), -1);  // cannot stand on land
  // Without a position the defender's commander goes to the right edge, halfway down the field.
  int32_t c = ntc(T_MAN, -1, -1, DEF);
  ASSERT_GE(c, 0);
  EXPECT_EQ(unit[com[c].unr].x, bgrightcol);
  EXPECT_EQ(unit[com[c].unr].y, bg.h / 2);
  EXPECT_EQ(unit[com[c].unr].tmp, 1);
}

TEST(BattleTempUnits, Nt2cFillsAFreeSlotOrTheFirst) {
  battlegame();
  int32_t c = fieldcom(T_MAN, DEF, 40, 15);
  // Slot 0 is taken, so the new squad has to land in slot 1.
  com[c].snr[0] = 111;
  int32_t s = nt2c(c, T_MAN, 3);
  EXPECT_EQ(com[c].snr[1], s);
  int32_t n = 0;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].snr == s) {
      n++;
      EXPECT_EQ(unit[u].tmp, 1);
      EXPECT_EQ(unit[u].lnr, BLAND);
      // The squad's units belong to the province but have no square yet.
      EXPECT_EQ(unit[u].x, -1);
    }
  EXPECT_EQ(n, 3);
  // Now slots 0 to 4 are all in use, and the next squad replaces the number in slot 0.
  for (int32_t k = 2; k < 5; k++) com[c].snr[k] = 200 + k;
  int32_t s2 = nt2c(c, T_MAN, 1);
  EXPECT_EQ(com[c].snr[0], s2);
}

TEST(BattleTempUnits, ComlimitPutsTheUnitsIntoTheSquad) {
  battlegame();
  int32_t c = fieldcom(T_MAN, DEF);
  com[c].snr[0] = DEF * 5000 + 3;
  int32_t last = newunits_comlimit(T_MAN, DEF, 3, BLAND, DEF * 5000 + 3);
  ASSERT_GE(last, 0);
  EXPECT_EQ(unit[last].snr, DEF * 5000 + 3);
  EXPECT_EQ(unit[last].home, BLAND);
  EXPECT_EQ(newunits_comlimit(T_MAN, DEF, 0, BLAND, DEF * 5000 + 3), -1);
  com[c].host_order = 2;  // sneaking: only stealthy types join
  EXPECT_EQ(newunits_comlimit(T_MAN, DEF, 2, BLAND, DEF * 5000 + 3), -1);
  EXPECT_EQ(newunits_comlimit(-3, DEF, 2, BLAND, DEF * 5000 + 3), -1);
}

TEST(BattlePickers, OneDrawWithCandidatesNoneWithout) {
  battlegame();
  for (int32_t k : {DEF, ATT}) kingdom[k].controller = 1;
  kingdom[DEF].teamleader = DEF;
  // Each kingdom leads its own team, which makes the two enemies for the enemy and ally picks.
  kingdom[ATT].teamleader = ATT;
  int64_t s = randposition();
  EXPECT_EQ(randcom(BLAND, -1, 1), -1);
  EXPECT_EQ(randenmunit(BLAND, DEF), -1);
  EXPECT_EQ(randomunit(BLAND, -1, -1), -1);
  EXPECT_EQ(randinsquad(77), -1);
  EXPECT_EQ(randposition() - s, 1);  // randinsquad draws its starting parity
  int32_t c = fieldcom(T_MAN, DEF);
  int32_t e = fieldcom(T_MAN, ATT);
  int32_t u = fieldunit(T_MAN, ATT);
  s = randposition();
  EXPECT_EQ(randcom(BLAND, DEF, 1), c);
  EXPECT_EQ(randenmcom(BLAND, DEF, 1), e);
  EXPECT_EQ(randallycom(BLAND, ATT, -1, 1), e);
  // The third argument leaves out a kingdom; without ATT itself no ally remains.
  EXPECT_EQ(randallycom(BLAND, ATT, ATT, 1), -1);
  int32_t r = randomunit(BLAND, ATT, T_MAN);
  EXPECT_TRUE(r == u || r == com[e].unr);
  EXPECT_EQ(randomunit(BLAND, DEF, T_GIANT), -1);
  // Six picks but four draws: the ally pick without ATT and the search for T_GIANT find no
  // candidate and draw nothing.
  EXPECT_EQ(randposition() - s, 4);
  com[c].host_order = 2;  // sneaking
  // The last argument 0 passes over a sneaking commander, 1 accepts him.
  EXPECT_EQ(randcom(BLAND, DEF, 0), -1);
  EXPECT_EQ(randcom(BLAND, DEF, 1), c);
  com[e].paths[0] = 2;
  EXPECT_EQ(randcom(BLAND, ATT, 0), e);
  EXPECT_EQ(randcom(BLAND, ATT, -1), -1);
  EXPECT_EQ(randcom(-1, ATT, 0), e);  // any province of the map
  setunitsnr(u, 42);
  EXPECT_EQ(randinsquad(42), u);
}

// A squad's pick takes its living members on the field, those of the drawn
// parity first in unit order: the same as a walk of the field's units, for
// a squad with a list and for a number without one.
TEST(BattlePickers, SquadPicksTakeTheFieldsLivingMembersByParity) {
  battlegame();
  // S is carried by i = 0, 1, 3, 4 and 6, UNLISTED by i = 7 alone. One member of S dies and one
  // leaves the province, so three remain to be picked.
  const int32_t S = DEF * 5000 + 7, UNLISTED = 2000000000;
  std::vector<int32_t> members;
  for (int32_t i = 0; i < 9; i++) {
    const int32_t u = fieldunit(T_MAN, DEF);
    if (i % 3 == 2) continue;  // another squad's unit between them
    setunitsnr(u, i == 7 ? UNLISTED : S);
    if (i != 7) members.push_back(u);
  }
  setunithp(members[1], 0);
  setunitlnr(members[2], 2);
  for (int32_t snr : {S, UNLISTED}) {
    for (uint32_t seed = 1; seed <= 40; seed++) {
      seedrandom(seed);
      // The expected pick repeats randinsquad's draws in order: parity first, then one index if
      // there are candidates. Reseeding below lets the real call start from the same point.
      const int32_t parity = random(2);
      std::vector<int32_t> cand;
      // The first pass collects units of the drawn parity, the second the others. The index is
      // drawn into this list, so its order decides the pick.
      for (int32_t pass = 0; pass < 2; pass++)
        for (int32_t u = firstlandunit(BLAND); u >= 0; u = nextlandunit(BLAND, u))
          if ((u & 1) == (pass ? 1 - parity : parity) && unit[u].snr == snr) cand.push_back(u);
      const int32_t want = cand.empty() ? -1 : cand[random((int32_t)cand.size())];
      const int64_t after = randposition();
      seedrandom(seed);
      EXPECT_EQ(randinsquad(snr), want) << snr << " seed " << seed;
      EXPECT_EQ(randposition(), after);
      // The walk above checks no hit points itself, so this makes sure that the dead member was
      // not expected by mistake.
      EXPECT_NE(want, members[1]);
      EXPECT_NE(want, members[2]);
    }
  }
}

namespace {

// Row mnr of mondata is overwritten with these values; form is the type soullessform must then
// return, or -1 for none.
struct soullesscase {
  int32_t mnr;
  int16_t size, rcost;
  uint64_t flags;
  int32_t form;
};

}  // namespace

TEST(BattleSoulless, FormsByType) {
  battlegame();
  // Some types have a form of their own, the rest go by their values: at size 2 and rcost 15, type
  // 6973 gives 915, but 6971 with MF_COLDBLOOD gives 922. Type 156 gives 771 at size 2 and nothing
  // at size 1.
  const soullesscase cases[] = {
      {156, 2, 0, 0, 771},   {160, 2, 15, 0, 922},        {173, 2, 14, 0, 921},     {108, 2, 20, 0, 920},
      {111, 2, 1, 0, 919},   {203, 2, 0, 0, 918},         {300, 2, 25, 0, 917},     {277, 2, 24, 0, 916},
      {27, 4, 0, 0, -1},     {700, 2, 0, 0, -1},          {6970, 4, 0, 0, 315},     {6971, 2, 15, MF_COLDBLOOD, 922},
      {6972, 3, 0, MF_FLYING, 918}, {6973, 2, 15, 0, 915}, {6974, 2, 3, 0, 914},    {6975, 2, 2, 0, 197},
      {6976, 1, 20, 0, -1},  {6977, 3, 20, MF_UNDEAD, -1}, {6978, 3, 20, MF_ANIMAL, -1}, {156, 1, 0, 0, -1},
  };
  for (const soullesscase &c : cases) {
    // The whole row is put back after each case, since later tests share the table and type 156
    // comes twice.
    monrow saved = mondata[c.mnr];
    maketype(c.mnr, "Test Body", 10);
    mondata[c.mnr].size = c.size;
    mondata[c.mnr].rcost = c.rcost;
    mondata[c.mnr].flags = c.flags;
    int32_t u = placeunit(c.mnr, DEF, BLAND);
    EXPECT_EQ(soullessform(u), c.form) << c.mnr;
    mondata[c.mnr] = saved;
  }
  EXPECT_EQ(soullessform(-1), -1);
  int32_t god = placeunit(T_MAN, DEF, BLAND);
  unit[god].ben2 = 0x400;
  EXPECT_EQ(soullessform(god), -1);
}

// Reset values of every record kind and table.
#include <gtest/gtest.h>
#include <cstring>
#include "game/halloffame.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_merc.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"

namespace {

// Checks the values that the clearing functions leave in units, commanders, kingdoms, game
// settings and the smaller tables. The usual pattern is to fill a record with a byte that differs
// from its reset value, clear it and compare, so a field that was passed over shows up. For units
// and commanders, clearing also has to keep the lists by province and type in step, which the test
// with living, dead and already blank units follows. The last test covers how many entries of the
// score list are counted.
TEST(ClearUnit, EmptySlotHasMinusOneLinksAndZeroElsewhere) {
  memset(&unit[7], 0x5a, sizeof unit[7]);
  clearunit(7);
  const unitrec &u = unit[7];
  EXPECT_EQ(u.snr, -1);
  EXPECT_EQ(u.lnr, -1);
  EXPECT_EQ(u.home, -1);
  EXPECT_EQ(u.owner, -1);
  EXPECT_EQ(u.cnr, -1);
  EXPECT_EQ(u.x, -1);
  EXPECT_EQ(u.y, -1);
  unitrec expect;
  memset(&expect, 0, sizeof expect);
  expect.snr = expect.cnr = expect.x = expect.y = -1;
  expect.lnr = expect.home = expect.owner = -1;
  EXPECT_EQ(memcmp(&u, &expect, sizeof u), 0);
}

TEST(ClearUnit, NegativeNumberDoesNothingAndTooHighIsFatal) {
  // Slot 0 serves as the marker: a negative number treated as 0 would wipe these hit points.
  setunithp(0, 5);
  clearunit(-1);
  EXPECT_EQ(unit[0].hp, 5);
  EXPECT_EXIT(clearunit(MAXUNITS), testing::ExitedWithCode(1), "clearunit: bad unr");
}

TEST(ClearUnit, AllUnitsEmptyTheCounter) {
  setunithp(3, 4);
  highestunit = 3;
  clearunits();
  EXPECT_EQ(highestunit, -1);
  EXPECT_EQ(unit[3].hp, 0);
  // The last slot lies far above highestunit, so the clearing must cover the whole table and not
  // stop at the counter.
  EXPECT_EQ(unit[MAXUNITS - 1].cnr, -1);
}

// A whole clearing passes the records already blank: those the lists still
// hold (blanked whole without telling them) must be unlisted all the same,
// and nothing of the living, the dead with data and the commanders stays.
TEST(ClearUnit, AllUnitsLeaveNothingListed) {
  enum { PROV = 5, TYPE = 7 };
  clearunits();
  const int32_t living = 10, deadfilled = 11, blankedlisted = 12, body = 13;
  for (int32_t u : {living, deadfilled, blankedlisted, body}) {
    setunitmnr(u, TYPE);
    setunitlnr(u, PROV);
    setunithp(u, 8);
  }
  setunithp(deadfilled, 0);
  // Dead, yet not blank: this slot has left the living lists but still holds data that must go.
  unit[deadfilled].fxid[0] = 9;
  highestunit = body;
  const int32_t coms = highestcom;
  // Raised so that commander 3 lies within the range in use; the old value is put back at the end.
  highestcom = 3;
  // The link between body and commander is stored on both sides. setcomunr sets the commander's
  // side, which also puts him in the province's list.
  unit[body].cnr = 3;
  setcomunr(3, body);
  // Four units were set up and one has died. The count stays at 3 after the blanking below,
  // because blankrecord does not touch the lists.
  ASSERT_EQ(livingunits(TYPE), 3);
  ASSERT_EQ(firstlandcom(PROV), 3);
  blankrecord(unit[blankedlisted]);  // the lists still hold it living in PROV
  ASSERT_EQ(listedprovince(blankedlisted), PROV);
  ASSERT_EQ(livingunits(TYPE), 3);
  clearunits();
  EXPECT_EQ(firstlandunit(PROV), -1);
  EXPECT_EQ(firstlandunit(-1), -1) << "no living unit anywhere";
  EXPECT_EQ(livingunits(TYPE), 0);
  EXPECT_EQ(nextlivingunit(0), -1);
  // Every slot is now dead, so a search for the next dead unit stops at the number it starts from.
  EXPECT_EQ(nextdeadunit(0), 0);
  EXPECT_EQ(nextdeadunit(blankedlisted), blankedlisted);
  EXPECT_EQ(listedprovince(blankedlisted), -1);
  EXPECT_EQ(firstlandcom(PROV), -1) << "the commander lost his body";
  unitrec blank;
  blankrecord(blank);
  for (int32_t u : {living, deadfilled, blankedlisted, body}) EXPECT_EQ(memcmp(&unit[u], &blank, sizeof blank), 0) << u;
  // Written directly, so relistcom has to be called for the commander lists to follow.
  com[3].unr = -1;
  relistcom(3);
  highestcom = coms;
}

TEST(ClearCom, ResetsEverythingButTheSquadSetUp) {
  comrec &c = com[4];
  // The byte 0x11 is neither 0 nor -1, so it shows both that the cleared fields were written and
  // that the set-up columns were left alone.
  memset(&c, 0x11, sizeof c);
  clearcom(4);
  EXPECT_STREQ(c.name, "");
  EXPECT_EQ(c.unr, -1);
  for (int i = 0; i < COMSQUADS; i++) {
    EXPECT_EQ(c.snr[i], -1);
    EXPECT_EQ(c.sqstate[i], 0);
    EXPECT_EQ(c.sxpos[i], 0x11) << "set-up column kept";
    EXPECT_EQ(c.sypos[i], 0x11);
    EXPECT_EQ(c.sord[i], 0x11);
    EXPECT_EQ(c.starg[i], 0x11);
  }
  for (int i = 0; i < SCRIPTLEN; i++) EXPECT_EQ(c.script[i], -1);
  for (int i = 0; i < COMITEMS; i++) EXPECT_EQ(c.items[i], 0);
  for (int i = 0; i < NPATHS; i++) {
    EXPECT_EQ(c.paths[i], 0);
    EXPECT_EQ(c.gems[i], 0);
    EXPECT_EQ(c.battlefx[i], 0);
  }
  const int32_t zeros[] = {c._a1, c._a2, c._a3, c._a4, c.kills, c.heroab, c.herolvl, c.follow,
                           c.meleekills, c.spare, c.orvanestr, c.host_order, c.cxpos, c.cypos,
                           c.cord, c.ctarg, c.deaths, c.spellpos, c.viewmark, c.castround};
  for (int32_t v : zeros) EXPECT_EQ(v, 0);
}

TEST(ClearCom, NegativeNumberDoesNothing) {
  // A marker in slot 0, as for units: clearcom(-1) must not reach it.
  setcomunr(0, 12);
  clearcom(-1);
  EXPECT_EQ(com[0].unr, 12);
  EXPECT_EXIT(clearcom(MAXCOMS), testing::ExitedWithCode(1), "clearcom: bad cnr");
}

TEST(ClearKingdom, ResetValuesAndSpecialSides) {
  memset(kingdom, 0x33, sizeof kingdom);
  clearkingdoms();
  // Kingdoms 4 and 5 lie on either side of the border: numbers below 5 are special sides and get
  // their own controller and nation.
  for (int32_t k : {0, 4, 5, 199}) {
    const kingdomrec &r = kingdom[k];
    EXPECT_EQ(r.gold, 0);
    EXPECT_EQ(r.god, -1);
    EXPECT_EQ(r.prophet, -1);
    EXPECT_EQ(r.capital, -1);
    EXPECT_EQ(r.teamleader, k) << "every kingdom its own team";
    EXPECT_STREQ(r.name, "unknown");
    EXPECT_EQ(r.mapfilter, 893);
    EXPECT_EQ(r.canwin, 1);
    EXPECT_EQ(r.labitems[0], -1);
    EXPECT_EQ(r.labitems[LABITEMS - 1], -1);
    EXPECT_EQ(r.mercland[4], -1);
    EXPECT_EQ(r.natinfo[2][199], 65535);
    EXPECT_EQ(r.aibonus, 0);
    EXPECT_EQ(r.flags, 0u);
    if (k < 5) {
      EXPECT_EQ(r.controller, CTRL_SPECIAL);
      EXPECT_EQ(r.designnation, 10);
    } else {
      EXPECT_EQ(r.controller, CTRL_NONE);
      EXPECT_EQ(r.designnation, -1);
    }
  }
}

TEST(ClearGameInfo, Defaults) {
  memset(&gameinfo, 0x44, sizeof gameinfo);
  cleargameinfo();
  EXPECT_EQ(gameinfo.gametype, 2);
  EXPECT_EQ(gameinfo.replays, 1);
  EXPECT_EQ(gameinfo.indepstr, 5);
  EXPECT_EQ(gameinfo.magicsites, 40);
  EXPECT_EQ(gameinfo.eventrarity, 1);
  EXPECT_EQ(gameinfo.researchspeed, 1);
  EXPECT_EQ(gameinfo.winner, -1);
  EXPECT_EQ(gameinfo.startprov, 1);
  EXPECT_EQ(gameinfo.selast, -1);
  EXPECT_EQ(gameinfo.lastmod, -1);
  EXPECT_EQ(gameinfo.saildist, 2);
  EXPECT_EQ(gameinfo.richness, 100);
  EXPECT_EQ(gameinfo.resources, 100);
  EXPECT_EQ(gameinfo.supplies, 100);
  const int32_t zeros[] = {gameinfo.hofsize, gameinfo.wrapmap, gameinfo.gamemode, gameinfo.era,
                           gameinfo.victory, gameinfo.victoryvalue, (int32_t)gameinfo.gflags,
                           gameinfo.awaketurn, gameinfo.modmajor[0], gameinfo.setext[99][0]};
  for (int32_t v : zeros) EXPECT_EQ(v, 0);
}

TEST(ClearSmallTables, ResetValues) {
  // Tables that reset to 0 are filled with ones, and those that reset to -1 or 65535 with zeros,
  // so no table holds its wanted value beforehand.
  memset(orvanes, 1, sizeof orvanes);
  memset(ench, 1, sizeof ench);
  memset(merc, 1, sizeof merc);
  memset(usedbands, 1, sizeof usedbands);
  memset(spellbook, 0, sizeof spellbook);
  memset(scorelist, 0, sizeof scorelist);
  memset(research, 1, sizeof research);
  eventcal.event[10] = 7;
  eventcal.lnr[10] = 33;
  natpassword[9][0] = 'x';
  masterpassword[0] = 'y';
  highestench = 5;
  clearorvanes();
  clearenchs();
  clearmercs();
  clearspellbooks();
  clearscorelist();
  clearresearch();
  cleareventcal();
  clearpasswords();
  EXPECT_EQ(orvanes[199].godscales[5], 0);
  EXPECT_EQ(orvanes[0].effid[63], 0u);
  EXPECT_EQ(ench[299].kind, 0);
  // The counter is the highest index in use, so -1 stands for no enchantment at all; 0 would mean
  // one.
  EXPECT_EQ(highestench, -1);
  for (const mercrec &m : merc) {
    EXPECT_EQ(m.leader, -1);
    EXPECT_EQ(m.employer, 0);
    EXPECT_EQ(m.name[0], 0);
  }
  EXPECT_EQ(usedbands[99], 0);
  EXPECT_EQ(spellbook[0][0], 65535);
  EXPECT_EQ(spellbook[199][999], 65535);
  EXPECT_EQ(scorelist[14], -1);
  EXPECT_EQ(research[3].alloc[7], 0);
  EXPECT_EQ(eventcal.event[10], 0);
  EXPECT_EQ(eventcal.lnr[10], 33) << "the calendar's provinces keep their values";
  EXPECT_STREQ(natpassword[9], "");
  EXPECT_STREQ(masterpassword, "");
}

TEST(HallOfFame, OnlyTheFirstHofsizeEntriesCount) {
  clearscorelist();
  // Indexes 4 and 5 lie on either side of a length of five: commander 9 is the last one counted,
  // and 10 needs a length of six.
  scorelist[0] = 8;
  scorelist[4] = 9;
  scorelist[5] = 10;
  struct {
    uint8_t hofsize;
    int32_t cnr, expect;
  } cases[] = {
      {5, 8, 1},  {5, 9, 1}, {5, 10, 0},    // the sixth entry is not counted with five
      {0, 8, 0},  {6, 10, 1}, {5, -1, 0},  // -1 marks empty entries, never a commander
      {100, 10, 1},                        // a length past the list reads no further than 15
      {200, 8, 0},                         // the length is a signed byte: 200 counts as none
  };
  for (auto &c : cases) {
    gameinfo.hofsize = c.hofsize;
    EXPECT_EQ(isinhof(c.cnr), c.expect) << int(c.hofsize) << " " << c.cnr;
  }
}

}  // namespace

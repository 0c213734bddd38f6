// The game reset: one defined empty state, whatever came before it.
#include <gtest/gtest.h>

#include <cstring>

#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/records_orvanes.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "resetstate.h"

// A byte that the reset forgets would keep the pattern and change the hash, so three different
// patterns must all lead to the first hash. The second call in a row shows that resetting a fresh
// state changes nothing.
TEST(Cleargame, ResetTwiceAndAfterAnyStateGivesTheSameTables) {
  dirtystate(0x5a);
  cleargame(1);
  uint32_t first = statehash();
  cleargame(1);
  EXPECT_EQ(statehash(), first);
  dirtystate(0xa7);
  cleargame(1);
  EXPECT_EQ(statehash(), first);
  dirtystate(0x00);
  cleargame(1);
  EXPECT_EQ(statehash(), first);
}

TEST(Cleargame, EmptyState) {
  // The pattern matches none of the values expected below, so a field that the reset skips shows
  // up.
  dirtystate(0x3c);
  cleargame(1);
  // The list is built after the reset and holds copies of the values. Using int64_t lets signed
  // fields with -1 and unsigned ones with 65535 share one column. High indexes such as unit 159999
  // show that the loops reach far into the tables.
  struct {
    const char *what;
    int64_t got, want;
  } cases[] = {
      {"highestunit", highestunit, -1},
      {"highestcom", highestcom, -1},
      {"highestench", highestench, -1},
      {"landcount", landcount, -1},
      {"usedheroes.last", usedheroes.last, -1},
      {"endcondition", endcondition, 0},
      {"gameturn", gameturn, -1},
      {"highestmsg", highestmsg, -1},
      {"unit snr", unit[159999].snr, -1},
      {"unit hp", unit[159999].hp, 0},
      {"unit cnr", unit[7].cnr, -1},
      {"com unr", com[9899].unr, -1},
      {"com script", com[4].script[4], -1},
      {"com items", com[4].items[15], 0},
      {"research", research[199].level[7], 0},
      {"ench", ench[299].kind, 0},
      {"spellbook", spellbook[199][999], 65535},
      {"kingdom 0 controller", kingdom[0].controller, 3},
      {"kingdom 4 designnation", kingdom[4].designnation, 10},
      {"kingdom 5 controller", kingdom[5].controller, 0},
      {"kingdom 5 designnation", kingdom[5].designnation, -1},
      {"kingdom teamleader", kingdom[77].teamleader, 77},
      {"kingdom name", strcmp(kingdom[150].name, "unknown"), 0},
      {"orvanes", orvanes[12].godscales[0], 0},
      {"merc leader", merc[4].leader, -1},
      {"usedbands", usedbands[99], 0},
      {"scorelist", scorelist[14], -1},
      {"gametype", gameinfo.gametype, 2},
      {"lastmod", gameinfo.lastmod, -1},
      {"winner", gameinfo.winner, -1},
      {"message receiver", msg[3999].receiver, -1},
      {"letter receiver", (uint16_t)pmess[0].receiver, 65535},
      {"nation password", natpassword[7][0], 0},
      {"master password", masterpassword[0], 0},
      {"evthappen", evthappen[1999], 0},
      {"eventcal event", eventcal.event[999], 0},
  };
  for (auto &c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Cleargame, ProvincesLoseTheirGamePartOnly) {
  dirtystate(0x77);
  // dirtystate leaves landgeo alone, so the test marks a row itself and keeps a copy to compare
  // with after the reset.
  memset(&landgeo[3], 0x11, sizeof landgeo[3]);
  landgeorec geo = landgeo[3];
  cleargame(1);
  for (int32_t l : {0, 1, 1504}) {
    const landrec &p = land[l];
    EXPECT_EQ(p.name[0], 0) << l;
    EXPECT_EQ(p.owner, 0) << l;
    EXPECT_EQ(p.fortowner, 0) << l;
    EXPECT_EQ(p.population, -1) << l;
    EXPECT_EQ(p.corpses[0], -1) << l;
    EXPECT_EQ(p.corpses[1], -1) << l;
    EXPECT_EQ(p.tax, 100) << l;
    EXPECT_EQ(p.orvowner, -1) << l;
    EXPECT_EQ(p.poptype, 0xff) << l;
    EXPECT_EQ(p.sites[7], 0) << l;
    EXPECT_EQ(p.searched[199][8], 0) << l;
    EXPECT_EQ(p.scouted[199], 0) << l;
    EXPECT_EQ(p.defleft, 0) << l;  // no value of a previous game survives
  }
  EXPECT_EQ(memcmp(&landgeo[3], &geo, sizeof geo), 0);
}

// The argument decides about messages: 0 keeps the counter and both kinds of receivers, 1 sets all
// of them to -1.
TEST(Cleargame, KeepsMessagesUnlessAskedToClearThem) {
  cleargame(1);
  highestmsg = 3;
  msg[2].receiver = 7;
  pmess[5].receiver = 9;
  cleargame(0);
  EXPECT_EQ(highestmsg, 3);
  EXPECT_EQ(msg[2].receiver, 7);
  EXPECT_EQ(pmess[5].receiver, 9);
  cleargame(1);
  EXPECT_EQ(highestmsg, -1);
  EXPECT_EQ(msg[2].receiver, -1);
  EXPECT_EQ(pmess[5].receiver, -1);
}

// The hooks of the higher layers run among the counters of the first step:
// the counters before them are already reset, the tables not yet.
static int32_t calls;
// Starts true in the test and is combined with each check, so one failing hook call leaves it
// false to the end.
static bool orderok;
// The value 0x5a5a5a5a is the dirt pattern of the test below, still found in unit[0] because the
// tables are cleared after the hooks. gameturn must not be -1 yet, which places its reset after
// the hooks as well.
static void hookcheck() {
  calls++;
  orderok = orderok && highestunit == -1 && landcount == -1 && usedheroes.last == -1 && unit[0].snr == 0x5a5a5a5a &&
            kingdom[0].controller != 3 && gameturn != -1;
}

TEST(Cleargame, HigherLayerListsAreEmptiedInTheFirstStep) {
  // The pattern has to be 0x5a, since hookcheck looks for it in unit[0].snr.
  dirtystate(0x5a);
  calls = 0;
  orderok = true;
  // The same function fills the three hooks, so a count of 3 means that each ran once.
  reset_hooks = {hookcheck, hookcheck, hookcheck};
  cleargame(1);
  // Emptied before the checks, so that later resets in this program do not call hookcheck.
  reset_hooks = {};
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(orderok);
  cleargame(1);  // unset hooks are skipped
  EXPECT_EQ(calls, 3);
}

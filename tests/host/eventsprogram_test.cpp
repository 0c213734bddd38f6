// The program hosting the fixture game with a world event due this month and
// a scripted world event ready to be scheduled: what the new files say, and
// that a second hosting of the same files gives the same files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_turn.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/landunits.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/events.h"
#include "gamedata/monsters.h"
#include "magic/spells.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace eventsprogramtest {

const char *const GAME = "omens";
constexpr int32_t CHAINEVENT = 237;  // the world event the omens of a province lead to
constexpr int32_t DUEEVENT = 52;     // a wave of piety, due this month
constexpr int32_t OMENS = 2;         // the province whose omens were read
constexpr int32_t CALLED = 4;        // B's province a ritual calls a pestilence on
constexpr int32_t DEATH = 5;

TEST(EventsProgram, AWorldEventReachesEveryHumanARitualsEventItsProvinceAndTheCalendarFillsAhead) {
  hostsetup();
  makefixturegame();
  // The program knows only the shipped monster types.
  int32_t shipped = 1;
  while (shipped < lastbuiltinmon() && (mondata[shipped].hp < 1 || mondata[shipped].ap < 1)) shipped++;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].mnr >= FIXGODTYPE) setunitmnr(u, shipped);
  eventcal.event[FIXTURETURN] = DUEEVENT;
  eventcal.lnr[FIXTURETURN] = OMENS;
  land[OMENS].evtcode = 13;
  // A's mage calls a pestilence on B's province: the ritual queues its
  // event, which the month's land events then play.
  for (int16_t &l : research[FIXA].level) l = 9;
  kingdom[FIXA].gems[DEATH] = 100;
  comrec &mage = com[FIXSCOUTA];
  setunitlnr(mage.unr, FIXCAPA);  // rituals are cast in a laboratory
  mage.paths[DEATH] = 3;
  mage.host_order = 9;
  mage._a1 = name2spell("Call Misfortune");
  mage._a2 = 15;
  mage._a3 = CALLED;
  writefixturegame(GAME);
  const std::map<std::string, std::string> before = gamedirfiles(GAME);

  ASSERT_EQ(runprogramhost(GAME, "777000"), 0) << slurp(testdir() + "/program.out");
  const std::map<std::string, std::string> first = gamedirfiles(GAME);
  for (int32_t k : {FIXA, FIXB}) {
    const std::string all = hostedmessages(GAME, k);
    EXPECT_NE(all.find("A worldwide event has occured."), std::string::npos) << k << all;
    EXPECT_NE(all.find("##EFF"), std::string::npos) << k;
    EXPECT_NE(all.find("Worldwide: Orvane +1"), std::string::npos) << k;
    EXPECT_EQ(all.find("##landname##"), std::string::npos) << k << all;
  }
  const std::string called = hostedmessages(GAME, FIXB);
  const std::string pestilence = std::string("A pestilence has been called down upon ") + land[CALLED].name;
  const size_t at = called.find(pestilence);
  ASSERT_NE(at, std::string::npos) << called;
  EXPECT_NE(called.find("##EFF", at), std::string::npos);
  int32_t turn = -1;
  FILE *f = readfileheader(GAME, FIXTUREGAMENBR, FIXTURETURN + 1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(f);
  cleargame(1);
  ASSERT_TRUE(getfatherland(f));
  fclose(f);
  // Scheduled for the month seven ahead of the hosted one, lingering two.
  EXPECT_EQ(eventcal.event[FIXTURETURN + 7], CHAINEVENT);
  EXPECT_EQ(eventcal.event[FIXTURETURN + 8], CHAINEVENT);
  EXPECT_EQ(eventcal.lnr[FIXTURETURN + 7], OMENS);
  EXPECT_EQ(land[OMENS].evtcode, 0) << "the chain fires once";
  EXPECT_EQ(evthappen[CHAINEVENT], 2);

  // The same files and clock again: the same new files.
  for (const auto &[name, bytes] : first) remove((gamedirof(GAME) + "/" + name).c_str());
  for (const auto &[name, bytes] : before) spit(gamedirof(GAME) + "/" + name, bytes);
  ASSERT_EQ(runprogramhost(GAME, "777000"), 0);
  const std::map<std::string, std::string> second = gamedirfiles(GAME);
  ASSERT_EQ(first.size(), second.size());
  for (const auto &[name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name;
}

}  // namespace eventsprogramtest

// Ten hosted months of the fixture game with preachers, a temple, a claimed
// throne with feats and orvane over the map: capitals keep their orvane and
// scales their bounds after every phase, and the program hosting the last
// month twice from the same files writes the same files.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/random.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "gamedata/monsters.h"
#include "gamedata/sites.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/fixturegame.h"

namespace orvaneturns_test_file {

namespace {

const char *const GAME = "sway";
constexpr int32_t OTTHRONE = 3;  // province of the throne

uint32_t orvclock() { return 515151; }

std::vector<std::string> orvfaults;

void orvwatch(int32_t i, bool after) {
  if (!after) return;
  for (int32_t k : {FIXA, FIXB, FIXC}) {
    const int32_t cap = kingdom[k].capital;
    if (land[cap].orvane < 1)
      orvfaults.push_back(std::string("capital of ") + std::to_string(k) + " lost its orvane at " + hostphases[i].name +
                          " turn " + std::to_string(gameturn) + " fort " + std::to_string(land[cap].fortowner) +
                          " owner " + std::to_string(land[cap].orvowner) + " god hp " +
                          std::to_string(unit[com[kingdom[k].god].unr].hp) + " at " + std::to_string(unit[com[kingdom[k].god].unr].lnr) + " ctl " + std::to_string(kingdom[k].controller));
  }
  for (int32_t p = 1; p <= landcount; p++)
    for (int8_t s : land[p].scales)
      if (s < -3 || s > 3) orvfaults.push_back("scale out of bounds at " + std::string(hostphases[i].name));
}

// A found throne in the province that lowers unrest once claimed.
void orvthrone() {
  for (int32_t s = 1; s < SITEROWS; s++) {
    const siterow &r = sitedata[s];
    bool throne = false;
    for (int32_t i = 0; i < SITEFEATS && r.featid[i]; i++) throne |= r.featid[i] == 276;
    if (!throne) continue;
    land[OTTHRONE].sites[1] = static_cast<int16_t>(s);
    land[OTTHRONE].siteknown[1] = 1;
    return;
  }
}

TEST(OrvaneTurns, TenMonthsKeepCapitalsAndScalesAndTheProgramRepeatsItself) {
  hostsetup();
  makefixturegame();
  int32_t shipped = 1;
  while (shipped < lastbuiltinmon() && (mondata[shipped].hp < 1 || mondata[shipped].ap < 1)) shipped++;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].mnr >= FIXGODTYPE) setunitmnr(u, shipped);
  for (int32_t k : {FIXA, FIXB, FIXC}) land[kingdom[k].capital].orvane = 3, land[kingdom[k].capital].orvowner = kingdom[k].teamleader;
  for (int32_t g : {FIXGODA, FIXGODB, FIXGODC}) com[g].orvanestr = 5;
  // Preachers on both sides, and a throne next to A's capital.
  com[FIXSCOUTA].paths[P_HOLY] = 2;
  com[FIXSCOUTA].host_order = 6;
  com[FIXLEADERC].paths[P_HOLY] = 1;
  com[FIXLEADERC].host_order = 43;
  orvthrone();
  land[OTTHRONE].sitevalue = FIXA;
  land[OTTHRONE].owner = land[OTTHRONE].fortowner = FIXA;
  for (int32_t p = 1; p <= landcount; p++) {
    land[p].orvane = std::max<int16_t>(land[p].orvane, static_cast<int16_t>(p % 3));
    if (land[p].orvowner < 0 && land[p].orvane > 0) land[p].orvowner = static_cast<int16_t>(p % 2 ? FIXA : FIXC);
  }
  writefixturegame(GAME);
  hostphasewatch = orvwatch;
  randomclock = orvclock;
  for (int32_t turn = FIXTURETURN; turn < FIXTURETURN + 9; turn++) {
    seedrandomtime();
    csrandtime();
    ASSERT_EQ(hostturn(GAME, turn), 0) << turn;
  }
  hostphasewatch = nullptr;
  for (const std::string &f : orvfaults) ADD_FAILURE() << f;

  // The tenth month through the program, twice from the same files.
  const std::map<std::string, std::string> before = gamedirfiles(GAME);
  ASSERT_EQ(runprogramhost(GAME, "515151", true), 0) << slurp(testdir() + "/program.out");
  const std::map<std::string, std::string> first = gamedirfiles(GAME);
  for (const auto &[name, bytes] : first) remove((gamedirof(GAME) + "/" + name).c_str());
  for (const auto &[name, bytes] : before) spit(gamedirof(GAME) + "/" + name, bytes);
  ASSERT_EQ(runprogramhost(GAME, "515151", true), 0);
  const std::map<std::string, std::string> second = gamedirfiles(GAME);
  ASSERT_EQ(first.size(), second.size());
  for (const auto &[name, bytes] : first) EXPECT_TRUE(second.at(name) == bytes) << name;
  EXPECT_EQ(slurp(testdir() + "/program.out").find("bad"), std::string::npos);
}

}  // namespace

}  // namespace orvaneturns_test_file

// Three hosted turns of the test game "hunger", with the tables checked
// after every phase: the starving troops and their messages, the drowned,
// and the ages of the tenth month.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "foundation/paths.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_abilities.h"
#include "host/hostturn.h"
#include "host/phases.h"
#include "tests/host/hostfixture.h"
#include "tests/support/game/testgame_hunger.h"
#include "tests/support/game/testgames.h"

namespace hungerturntest {

const char *const GAME = "hunger";
enum { FX_ACTSMAD = 310 };

uint32_t fixedclock() { return 777000; }

// What the watch saw of one hosting.
struct watched {
  std::vector<std::string> drowned;  // message texts to A
  std::vector<std::string> starvation, expected;  // A's message on the barren province, and the one its counts call for
  int32_t eaters = 0;
  bool already = false;
  int32_t agebefore = -1, ageafter = -1, ages = 0, aged = 0;
  int32_t seaunits = -1, shoreunits = -1, skippertroops = -1;
  bool skipperlives = false, madmarked = false, tartarmarked = false;
  std::vector<int32_t> agesbefore;
};
watched seen;

std::vector<std::string> messagesto(int32_t k, const char *part, int32_t from) {
  std::vector<std::string> out;
  for (int32_t i = from; i <= highestmsg; i++)
    if (msg[i].receiver == k && strstr(msg[i].text, part)) out.push_back(msg[i].text);
  return out;
}

int32_t living(int32_t lnr) {
  int32_t n = 0;
  for (int32_t u = firstlandunit(lnr); u >= 0; u = nextlandunit(lnr, u)) n++;
  return n;
}

int32_t msgmark = 0;

// The message the counts of the supply line in the log call for.
std::string starvationtext(int32_t n, bool already) {
  const std::string log = readlog(), head = std::string("  land ") + land[HUNGERBARREN].name + " sup";
  const size_t at = log.rfind(head);
  if (at == std::string::npos) return "<no supply line>";
  int32_t sup = 0, usage = 0, c = 0, starv = 0, affs = 0;
  if (sscanf(log.c_str() + at + head.size(), "%d usage%d c%d starv%d affs%d", &sup, &usage, &c, &starv, &affs) != 5)
    return "<bad supply line>";
  const char *const name = land[HUNGERBARREN].name;
  char text[400] = "";
  if (starv >= 5 && starv >= n - 2 && !affs)
    snprintf(text, sizeof text, "Your troops in %s are starving badly due to lack of supplies. The troops must get "
             "more supplies or they will surely die.", name);
  else if (starv && !affs)
    snprintf(text, sizeof text, already ? "Your troops in %s are starving due to lack of supplies."
                                        : "Your troops in %s are starting to starve due to lack of supplies.", name);
  else if (affs >= 5 && affs >= n - 2)
    snprintf(text, sizeof text, "There is a severe lack of supplies in %s. All kind of diseases are flourishing among "
             "the troops and it is probably too late to save them from dying.", name);
  else if (affs)
    snprintf(text, sizeof text, "There is a lack of supplies in %s. Diseases are afflicting the troops.", name);
  return text;
}

void watch(int32_t i, bool after) {
  const std::string name = hostphases[i].name;
  if (!after) {
    msgmark = highestmsg + 1;
    if (name == "host_starve") {
      seen.eaters = 0;
      seen.already = false;
      for (int32_t u = firstlandunit(HUNGERBARREN); u >= 0; u = nextlandunit(HUNGERBARREN, u))
        if (unit[u].owner == FIXA && unit[u].cnr < 0) {
          seen.eaters++;
          seen.already = seen.already || (unit[u].aff & 0x4);
        }
    }
    if (name == "host_age") {
      seen.agesbefore.clear();
      for (int32_t u = 0; u <= highestunit; u++) seen.agesbefore.push_back(unit[u].hp > 0 ? unit[u].age : -1);
    }
    return;
  }
  if (name == "host_starve") {
    for (int32_t m = msgmark; m <= highestmsg; m++)
      if (msg[m].receiver == FIXA && msg[m].kind == MSG_PROVINCE && msg[m].subject == HUNGERBARREN)
        seen.starvation.push_back(msg[m].text);
    seen.expected.push_back(starvationtext(seen.eaters, seen.already));
  } else if (name == "host_drown" && hostphases[i].step == 37) {
    seen.drowned = messagesto(FIXA, "drowned in", msgmark);
    seen.seaunits = living(FIXSEA);
    seen.shoreunits = living(HUNGERSHORE);
    const int32_t s = com[HUNGERSKIPPER].unr;
    seen.skipperlives = s >= 0 && unit[s].hp > 0;
    seen.skippertroops = 0;
    for (int32_t u = firstlandunit(FIXSEA); u >= 0; u = nextlandunit(FIXSEA, u))
      seen.skippertroops += unit[u].snr >= 0 && unit[u].snr == com[HUNGERSKIPPER].snr[0];
  } else if (name == "host_age") {
    const int32_t f = hungerfastager();
    seen.agebefore = seen.agesbefore[static_cast<size_t>(f)];
    seen.ageafter = unit[f].hp > 0 ? unit[f].age : -1;
    for (int32_t u = 0; u < static_cast<int32_t>(seen.agesbefore.size()); u++)
      if (seen.agesbefore[static_cast<size_t>(u)] >= 0 && unit[u].hp > 0) {
        seen.ages++;
        seen.aged += unit[u].age > seen.agesbefore[static_cast<size_t>(u)];
      }
  } else if (name == "host_tartarianunits") {
    seen.madmarked = getownfx(com[HUNGERMADCOM].unr, FX_ACTSMAD) > 0;
    seen.tartarmarked = getownfx(com[HUNGERTARTARCOM].unr, FX_ACTSMAD) > 0;
  }
}

class TestGameHunger : public testing::Test {
 protected:
  void SetUp() override {
    hostsetup();
    ASSERT_TRUE(maketestgame(GAME));
    writetestgame(GAME);
    hostphasewatch = watch;
  }
  void TearDown() override {
    hostphasewatch = nullptr;
    randomclock = savedclock;
  }
  uint32_t (*savedclock)() = randomclock;
  quietevents quiet;  // no event may bring beings to the shore
};

TEST_F(TestGameHunger, ThreeHostingsStarveDrownAndAge) {
  std::vector<std::string> starvation, expected;
  for (int32_t turn = HUNGERTURN; turn < HUNGERTURN + 3; turn++) {
    SCOPED_TRACE("hosting turn " + std::to_string(turn));
    seen = watched{};
    randomclock = fixedclock;
    seedrandomtime();
    csrandtime();
    ASSERT_EQ(hostturn(GAME, turn), 0);
    starvation.insert(starvation.end(), seen.starvation.begin(), seen.starvation.end());
    expected.insert(expected.end(), seen.expected.begin(), seen.expected.end());
    EXPECT_TRUE(seen.madmarked) << "the mad commander acts mad every month";
    EXPECT_TRUE(seen.tartarmarked);
    if (turn == HUNGERTURN) {
      // The landsmen at sea drown but for those the skipper carries; the
      // sea creatures ashore drown; the commander of the land drowns with
      // his message.
      ASSERT_EQ(seen.drowned.size(), 1u);
      EXPECT_EQ(seen.drowned[0].rfind("Landlubber Lew the ", 0), 0u) << seen.drowned[0];
      EXPECT_NE(seen.drowned[0].find(std::string(" drowned in ") + land[FIXSEA].name + "."), std::string::npos);
      EXPECT_TRUE(seen.skipperlives);
      EXPECT_EQ(seen.skippertroops, 2) << "he keeps those he can carry";
      EXPECT_EQ(seen.shoreunits, 0);
      // Month 10: everyone a year older, the quick one three.
      EXPECT_EQ(seen.ageafter, seen.agebefore + 1 + HUNGERFASTAGE);
      EXPECT_EQ(seen.aged, seen.ages);
      EXPECT_GT(seen.ages, 40);
    } else {
      EXPECT_TRUE(seen.drowned.empty());
      EXPECT_EQ(seen.ageafter, seen.agebefore) << "no aging outside month 10";
    }
    // The humans answer their new turn files as they stand.
    for (int32_t k : {FIXA, FIXB}) {
      int32_t got = -1, key = 0;
      char pw[100] = "";
      FILE *f = readfileheader(GAME, FIXTUREGAMENBR, turn + 1, 1, k, &got, pw, nullptr, nullptr, 1, nullptr, &key);
      ASSERT_TRUE(f) << k;
      cleargame(1);
      ASSERT_TRUE(getturndata(k, f)) << gamefileerror;
      fclose(f);
      mystrcpy(natpassword[k], pw, PASSWORDLEN);
      save2h(k, GAME, turn + 1, FIXTUREGAMENBR, 0, key);
    }
  }
  // One message a month on the barren province, the one its counts call for;
  // diseases follow the hunger.
  EXPECT_EQ(starvation, expected);
  ASSERT_EQ(starvation.size(), 3u);
  bool ill = false;
  for (const std::string &t : starvation) ill = ill || t.find("iseases") != std::string::npos;
  EXPECT_TRUE(ill);
  const std::string log = readlog();
  EXPECT_NE(log.find(std::string("  land ") + land[HUNGERBARREN].name + " sup"), std::string::npos);
  EXPECT_NE(log.find(" drowned\n"), std::string::npos);
}

std::map<std::string, std::string> gamefiles() {
  std::map<std::string, std::string> out;
  const std::string dir = gamedirof(GAME);
  int32_t h = myopendir(dir.c_str());
  while (const char *n = myreaddir(h))
    if (strcmp(n, ".") && strcmp(n, "..")) out[n] = slurp(dir + "/" + n);
  myclosedir(h);
  return out;
}

TEST_F(TestGameHunger, SameFilesAndClockGiveTheSameNewFiles) {
  std::map<std::string, std::string> hosted[2];
  for (auto &files : hosted) {
    hostsetup();
    ASSERT_TRUE(maketestgame(GAME));
    writetestgame(GAME);
    randomclock = fixedclock;
    seedrandomtime();
    csrandtime();
    ASSERT_EQ(hostturn(GAME, HUNGERTURN), 0);
    files = gamefiles();
  }
  ASSERT_EQ(hosted[0].size(), hosted[1].size());
  for (const auto &[name, bytes] : hosted[0]) EXPECT_TRUE(bytes == hosted[1][name]) << name << " differs";
}

}  // namespace hungerturntest

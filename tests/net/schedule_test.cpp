// The host schedule, the statistics, the status line and page, the names a
// server serves, and the previous connections.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/paths.h"
#include "foundation/strings.h"
#include "game/records_kingdom.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "net/netstart.h"
#include "net/schedule.h"
#include "tests/net/netgame.h"
#include "tests/support/game/fixturegame.h"

namespace {

// The time the schedule sees: the fixture points sched_localtime at sched_fixed, so a test sets
// the clock by assigning this.
schedclock schednow;
schedclock sched_fixed() { return schednow; }

enum { SUN = 0, MON, TUE, WED, THU, FRI, SAT };

class Schedule : public testing::Test {
 protected:
  // Also called inside tests to start a case afresh. It clears the log, removes all host hours and
  // pauses, and leaves no day to skip, with -1 standing for none.
  void SetUp() override {
    resetsettings();
    dbglevel = 1;
    dbgreset();
    sched_localtime = sched_fixed;
    for (int32_t d = 0; d < 7; d++) {
      hosthour[d] = -1;
      pauseday[d] = 0;
    }
    hostskipday = -1;
  }
  void TearDown() override { sched_localtime = sched_systemtime; }
};

std::string sch_log() { return netfile("log.txt"); }

}  // namespace

// An interval counts in minutes and a paused day adds its 24 hours: Saturday 23:30 plus 60 minutes
// falls on the paused Sunday, so 60 + 1440 = 1500 minutes are left. Without an interval the next
// host hour counts: on Tuesday at 21:15 the 20:00 hosting is a week less 75 minutes away. Thirty
// days are 2592000000 ms, more than a signed 32-bit number holds, and give 0.
TEST_F(Schedule, TimeLeftFollowsIntervalPausesAndHostHours) {
  struct {
    const char *what;
    // Weekday, hour, minute, second, and whether the local time is known. With a last 0 the clock
    // counts as Sunday midnight, so Monday 01:00 is 25 hours away.
    schedclock now;
    int32_t interval;
    int32_t pausedday;   // -1 none
    int32_t hostday, hour;  // -1 none
    int32_t skip;
    int64_t want;
  } cases[] = {
      {"an hour from Saturday 23:30, Sundays paused", {SAT, 23, 30, 0, 1}, 60, SUN, -1, 0, -1, 1500LL * 60000},
      {"an hour, nothing paused", {WED, 10, 0, 0, 1}, 60, -1, -1, 0, -1, 3600000},
      {"30 days", {WED, 10, 0, 0, 1}, 30 * 1440, -1, -1, 0, -1, 0},
      {"the largest interval asked for", {WED, 10, 0, 0, 1}, 90000, -1, -1, 0, -1, 0},
      {"every day paused", {WED, 10, 0, 0, 1}, 60, 7, -1, 0, -1, 0},
      {"Tuesday 20:00, now Tuesday 21:15", {TUE, 21, 15, 0, 1}, 0, -1, TUE, 20, -1, 7LL * 86400000 - 75 * 60000},
      {"Tuesday 20:00, now Tuesday 19:00", {TUE, 19, 0, 0, 1}, 0, -1, TUE, 20, -1, 3600000},
      {"Tuesday 20:00 skipped today", {TUE, 19, 0, 0, 1}, 0, -1, TUE, 20, TUE, 7LL * 86400000 + 3600000},
      {"no host hour at all", {TUE, 19, 0, 0, 1}, 0, -1, -1, 0, -1, 0},
      {"no local time: Sunday midnight", {TUE, 19, 0, 0, 0}, 0, -1, MON, 1, -1, 86400000LL + 3600000},
  };
  for (const auto &c : cases) {
    SetUp();
    schednow = c.now;
    hostinterval = c.interval;
    // A pausedday of 7 pauses the whole week, which leaves no day to host on.
    for (int32_t d = 0; d < 7; d++) pauseday[d] = c.pausedday == d || c.pausedday == 7;
    if (c.hostday >= 0) hosthour[c.hostday] = c.hour;
    hostskipday = c.skip;
    msleft();
    EXPECT_EQ(timeleft, c.want) << c.what;
    // Zero alone would look like a game without a timer, so an interval that ends in zero must
    // also leave a line in the log.
    if (c.want == 0 && c.interval > 0) {
      EXPECT_NE(sch_log().find("msleft overflow"), std::string::npos) << c.what;
    }
  }
  SetUp();
  EXPECT_EQ(nextday(SAT), SUN);
  hosthour[THU] = 5;
  EXPECT_EQ(quickhostskipday(MON), THU);
  // The search does not run on into the next week: from Friday, Thursday's hour is not found.
  EXPECT_EQ(quickhostskipday(FRI), -1);
}

TEST_F(Schedule, NamesStatusLineAndStatisticsRows) {
  struct {
    const char *name, *ext;
    int32_t want;
    const char *log;
  } names[] = {
      {"ab.om", ".om", 1, nullptr},       {"a.om", ".om", 0, "localfile: too short"},
      {"ab.omx", ".om", 0, "localfile: bad ext"}, {"ab.OM", ".om", 0, "localfile: bad ext"},
      {"a/b.om", ".om", 0, nullptr},      {"x\\yz.om", ".om", 0, nullptr},
      {"c:abc.om", ".om", 0, nullptr},    {"~home.om", ".om", 0, nullptr},
  };
  for (const auto &n : names) {
    dbgreset();
    // A name passes only with the exact extension, in the same case, and enough characters before
    // it. Slashes, backslashes, a drive colon and a leading tilde are refused, which keeps a
    // served name inside its directory.
    EXPECT_EQ(localfile(n.name, n.ext), n.want) << n.name;
    if (n.log) {
      EXPECT_NE(sch_log().find(n.log), std::string::npos) << n.name;
    }
  }
  struct {
    int32_t ms;
    const char *want;
  } times[] = {{61 * 60000, "Time 2h "}, {60 * 60000 + 30000, "Time 1h "}, {59 * 60000 + 30000, "Time 60m "},
               {30000, "Time 1m "},          {1, "No timer "},              {-1, "No timer "}};
  for (const auto &t : times) {
    char out[40];
    // Hours are rounded up from whole minutes: 60 minutes and 30 seconds still show 1h, 61 minutes
    // show 2h. Below that the minutes are rounded up, so 59 minutes and 30 seconds show 60m.
    statustime(out, sizeof out, t.ms);
    EXPECT_STREQ(out, t.want) << t.ms;
  }

  // Twenty-one hostings keep the last twenty rows.
  char here[4096];
  // The game goes under the current directory, and update_stats looks for its orders files there.
  mystrcpy(savepath, getcwd(here, sizeof here), PATHSIZE);
  makefixturegame();
  writefixturegame("stats");
  // -1 is the empty table; the first update then fills row 0.
  stathighest = -1;
  for (int32_t i = 0; i < 21; i++) {
    kingdom[FIXA].controller = i == 0 ? CTRL_AI : CTRL_HUMAN;  // the oldest row alone saw A as a computer
    update_stats("stats");
  }
  // The 21st update finds the table full, so the oldest row falls out and the others move down by
  // one. Row 0 now comes from the second update, the first with A as a human.
  EXPECT_EQ(stathighest, STATROWS - 1);
  for (int32_t r = 0; r < STATROWS; r++) {
    EXPECT_EQ(statrow[r][FIXA], 1) << r;  // its orders file answers the turn
    EXPECT_EQ(statrow[r][FIXC], -1) << r;
    EXPECT_EQ(statrow[r][FIXTUREGAMENBR % 200], -2) << r;
  }
  remove((std::string(savepath) + "/stats/" + nationdata[FIXB].stem + ".2h").c_str());
  update_stats("stats");
  // With B's orders file gone, the newest row marks its turn as not answered.
  EXPECT_EQ(statrow[STATROWS - 1][FIXB], 0);
}

TEST_F(Schedule, StatusPageEscapesNames) {
  makefixturegame();
  char keep[sizeof nationdata[FIXA].name];
  // The name lies in a table that all tests of the process share, so it is kept and put back once
  // the page is written.
  mystrcpy(keep, nationdata[FIXA].name, sizeof keep);
  mystrcpy(nationdata[FIXA].name, "<b>&Co", sizeof nationdata[FIXA].name);
  kingdom[FIXB].controller = CTRL_OUT;
  uint8_t states[200] = {};
  states[FIXA] = 1;
  timeleft = 7200000;
  makestatuspage("status.html", "game<1>", 12, states);
  mystrcpy(nationdata[FIXA].name, keep, sizeof keep);
  std::string page = netfile("status.html");
  EXPECT_NE(page.find("game&lt;1&gt;, turn 12 (time left: "), std::string::npos) << page;
  EXPECT_NE(page.find("&lt;b&gt;&amp;Co, "), std::string::npos) << page;
  EXPECT_EQ(page.find("<b>&Co"), std::string::npos);
  for (const char *cell : {"Turn played but unfinished", "Eliminated", "AI"})
    EXPECT_NE(page.find(cell), std::string::npos) << cell;
  // With no time left to show, the turn number is followed directly by the next tag.
  timeleft = 0;
  makestatuspage("status.html", "g", 3, states);
  EXPECT_NE(netfile("status.html").find("g, turn 3<"), std::string::npos);
  makestatuspage("nodir/x/status.html", "g", 3, states);
  EXPECT_NE(sch_log().find("Failed to create nodir/x/status.html"), std::string::npos);
}

TEST_F(Schedule, PreviousConnectionsKeepSixAndRefuseDamagedFiles) {
  char here[4096];
  mystrcpy(confpath, getcwd(here, sizeof here), PATHSIZE);
  lastprevcon = -1;
  for (int32_t i = 0; i < 7; i++) apc(("host" + std::to_string(i)).c_str(), 2000 + i, "g");
  EXPECT_EQ(lastprevcon, 5);
  // Six entries fit, at indices 0 to 5. The seventh host pushes out host0 and moves the rest down,
  // which puts host3 at index 2.
  EXPECT_STREQ(prevcons[0].host, "host1");  // the first was dropped
  // A known host and port keep their place and only take the new label.
  EXPECT_EQ(apc("host3", 2003, "newname"), 2);
  EXPECT_STREQ(prevcons[2].label, "newname");
  EXPECT_EQ(apc("Host3", 2003, "x"), 5);  // host texts are case-sensitive
  saveprevcons();
  const std::string good = netfile("prevcons");
  // Emptied first, so that what is checked next can only come from the file.
  lastprevcon = -1;
  loadprevcons();
  EXPECT_EQ(lastprevcon, 5);
  EXPECT_STREQ(prevcons[5].host, "Host3");
  EXPECT_EQ(prevcons[5].port, 2003);

  // Copies the good file with one little-endian int replaced. The header holds the magic at 0, the
  // version at 4 and the last index at 8.
  auto withint = [&](size_t at, int32_t v) {
    std::string s = good;
    uint8_t b[4];
    setle32(b, static_cast<uint32_t>(v));
    s.replace(at, 4, reinterpret_cast<char *>(b), 4);
    return s;
  };
  struct {
    const char *what;
    std::string file;
    const char *log;
  } bad[] = {
      {"a foreign magic", withint(0, 1234), "*** loadprevcons, bad magic"},
      {"another version", withint(4, 2), "loadprevcons, unknown ver 2"},
      {"a last index past the table", withint(8, 6), "bad last index 6"},
      {"a file cut short", good.substr(0, good.size() - 3), "file ends early"},
  };
  for (const auto &b : bad) {
    dbgreset();
    FILE *f = fopen("prevcons", "wb");
    fwrite(b.file.data(), 1, b.file.size(), f);
    fclose(f);
    // Marks in memory: a refused file must leave the list as it was, not half loaded or emptied.
    lastprevcon = 2;
    prevcons[0].port = 77;
    loadprevcons();
    EXPECT_EQ(lastprevcon, 2) << b.what;
    EXPECT_EQ(prevcons[0].port, 77) << b.what;
    EXPECT_NE(sch_log().find(b.log), std::string::npos) << b.what;
  }
  // A list that cannot be written is only logged.
  mystrcpy(confpath, "nodir/x", PATHSIZE);
  saveprevcons();
  EXPECT_NE(sch_log().find("*** failed to save prevcons"), std::string::npos);
}

namespace {
std::string askedaddress;
// Answers every other question with "tester". For the address it records the text already standing
// in the answer field, then cancels, so netstart returns 0.
int32_t sch_asktext(const char *q, char *out, int32_t size) {
  if (strcmp(q, "Enter IP address of the Server") != 0) return mystrcpy(out, "tester", size), 1;
  askedaddress = out;
  return 0;  // cancelled
}
}  // namespace

TEST_F(Schedule, TheAddressQuestionOffersTheChosenOrTheRememberedAddress) {
  char here[4096];
  mystrcpy(confpath, getcwd(here, sizeof here), PATHSIZE);
  struct {
    const char *what;
    std::string remembered, entered, offered;
  } cases[] = {
      {"a long remembered address, cut to the question", std::string(600, '7'), "", std::string(100, '7')},
      {"a previous connection's host", "10.0.0.1", "10.0.0.2", "10.0.0.2"},
  };
  for (const auto &c : cases) {
    FILE *f = fopen("ipadr.old", "wb");
    fputs(c.remembered.c_str(), f);
    fclose(f);
    // Both addresses are emptied so that the offer must come from enteredadr or, when that is
    // empty too, from ipadr.old.
    serveradr[0] = ipadr[0] = 0;
    mystrcpy(enteredadr, c.entered.c_str(), sizeof enteredadr);
    port = 0;
    textonly = 0;
    netstart_hooks.inputtext = sch_asktext;
    askedaddress.clear();
    EXPECT_EQ(netstart(0), 0) << c.what;
    // The hooks are global; clearing them keeps this canned answer out of later tests.
    netstart_hooks = {};
    EXPECT_EQ(askedaddress, c.offered) << c.what;
  }
  enteredadr[0] = 0;
}

// Loading a nation's turn: the checks of its files, the password asked once
// per run, the saved orders, and which nations have played.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "game/dialogs.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/passwords.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/nations.h"
#include "tests/turn/turnfixture.h"
#include "turn/turnload.h"

namespace turnload_test_file {
namespace {

const char *const GAME = "pn";

std::vector<std::string> shown;
std::string answer;
int32_t asked, choice, playedasks;

int32_t capturemsg(const char *text) {
  shown.push_back(text);
  return 0;
}
int32_t typed(const char *, char *buf, int32_t n) {
  asked++;
  snprintf(buf, n, "%s", answer.c_str());
  return 1;
}
std::function<void()> whileasked;  // what happens while "already played" is asked
int32_t played() {
  playedasks++;
  if (whileasked) whileasked();
  return choice;
}

std::string path(int32_t nation, int32_t trnflag) {
  char p[GAMEPATHLEN];
  gamefilename(p, sizeof p, GAME, trnflag, nation, 0);
  return p;
}

std::vector<uint8_t> filebytes(const std::string &p) {
  std::vector<uint8_t> b;
  if (FILE *f = fopen(p.c_str(), "rb")) {
    for (int c; (c = fgetc(f)) != EOF;) b.push_back(static_cast<uint8_t>(c));
    fclose(f);
  }
  return b;
}

void writebytes(const std::string &p, const std::vector<uint8_t> &b) {
  FILE *f = fopen(p.c_str(), "wb");
  ASSERT_TRUE(f);
  fwrite(b.data(), 1, b.size(), f);
  fclose(f);
}

bool wasshown(const std::string &text) {
  for (const auto &s : shown)
    if (s.find(text) != std::string::npos) return true;
  return false;
}

class TurnLoad : public testing::Test {
 protected:
  dialoghooks saved = dialog_hooks;
  void SetUp() override {
    mystrcpy(savepath, ".", sizeof savepath);
    textonly = 0;
    askifplayed = 0;
    dialog_hooks.msgbox = capturemsg;
    turnload_hooks = {played, typed};
    shown.clear();
    asked = 0;
    playedasks = 0;
    whileasked = nullptr;
    choice = 1;
    answer = "";
    maketurngame();
    hashpassword("overlord", masterpassword, sizeof masterpassword);
    writefixturegame(GAME);
    clearacceptedpasswords();
    clearturnlog();
  }
  void TearDown() override {
    dialog_hooks = saved;
    turnload_hooks = {};
    whileasked = nullptr;
    textonly = 1;
  }
  int32_t load(int32_t nation, const std::string &typedpw, loadedturn *lt) {
    answer = typedpw;
    return loadturn(nation, GAME, lt);
  }
};

// Orders files that belong elsewhere, passwords, and a turn already played.
TEST_F(TurnLoad, PasswordsAndSavedOrders) {
  struct row {
    const char *what;
    int32_t nation;
    const char *typed;
    int32_t ordersgame, orderskey, ask, result, withorders, asks;
    const char *log;
  } rows[] = {
      {"A, its password", FIXA, "alpha", FIXTUREGAMENBR, FIXTUREKEY, 0, LOAD_PLAYED, 1, 1,
       "ppt: gameturn 12, turn 12"},
      {"A, the master password", FIXA, "overlord", FIXTUREGAMENBR, FIXTUREKEY, 0, LOAD_PLAYED, 1, 1, ""},
      {"A, a wrong password", FIXA, "beta", FIXTUREGAMENBR, FIXTUREKEY, 0, LOAD_WRONGPW, 1, 1, ""},
      {"B, no password", FIXB, "", FIXTUREGAMENBR, FIXTUREKEY, 0, LOAD_PLAYED, 1, 0, ""},
      {"orders of another turn key", FIXB, "", FIXTUREGAMENBR, FIXTUREKEY + 1, 0, LOAD_PLAYED, 0, 0,
       "2h file from an alternate universe"},
      {"orders of another game", FIXB, "", FIXTUREGAMENBR + 1, FIXTUREKEY, 0, LOAD_PLAYED, 0, 0,
       "2h file from another game"},
      {"asked: continue", FIXB, "", FIXTUREGAMENBR, FIXTUREKEY, 1, LOAD_PLAYED, 1, 0, ""},
      {"asked: redo", FIXB, "", FIXTUREGAMENBR, FIXTUREKEY, 2, LOAD_PLAYED, 0, 0, ""},
      {"asked: cancel", FIXB, "", FIXTUREGAMENBR, FIXTUREKEY, 3, LOAD_CANCEL, 0, 0, ""},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    SetUp();
    if (r.ordersgame != FIXTUREGAMENBR || r.orderskey != FIXTUREKEY)
      save2h(r.nation, GAME, FIXTURETURN, r.ordersgame, 0, r.orderskey);
    askifplayed = r.ask != 0;
    choice = r.ask;
    loadedturn lt;
    EXPECT_EQ(load(r.nation, r.typed, &lt), r.result);
    EXPECT_EQ(asked, r.asks);
    if (r.result == LOAD_PLAYED) {
      EXPECT_EQ(lt.withorders, r.withorders);
      EXPECT_EQ(lt.turn, FIXTURETURN);
    }
    EXPECT_EQ(wasshown("Wrong Password!"), r.result == LOAD_WRONGPW);
    EXPECT_NE(turnlog().find(r.log), std::string::npos) << turnlog();
    // Redoing keeps the orders file until new orders overwrite it.
    if (r.ask == 2) {
      EXPECT_EQ(access(path(r.nation, 0).c_str(), F_OK), 0);
    }
    // The list compares turns only: every one of these is listed as played.
    readiness rd;
    readreadiness(GAME, &rd);
    EXPECT_EQ(rd.state[r.nation], 2);
  }
}

TEST_F(TurnLoad, APasswordIsAskedOncePerRun) {
  loadedturn lt;
  ASSERT_EQ(load(FIXA, "alpha", &lt), LOAD_PLAYED);
  ASSERT_EQ(load(FIXB, "", &lt), LOAD_PLAYED);
  EXPECT_EQ(load(FIXA, "wrong", &lt), LOAD_PLAYED);
  EXPECT_EQ(asked, 1);
  // The accepted flag survives the resets of loading; the typed text is not kept.
  EXPECT_EQ(acceptedpassword[FIXA], 1);
}

// A password accepted for one game opens the nation of that game only: the
// same nation of another game played in the run asks again.
TEST_F(TurnLoad, AnAcceptedPasswordOpensOnlyItsGame) {
  loadedturn lt;
  ASSERT_EQ(load(FIXA, "alpha", &lt), LOAD_PLAYED);
  EXPECT_EQ(asked, 1);
  maketurngame();
  hashpassword("other", natpassword[FIXA], PASSWORDLEN);
  writefixturegame("othergame");
  answer = "";
  EXPECT_EQ(loadturn(FIXA, "othergame", &lt), LOAD_WRONGPW);
  EXPECT_EQ(asked, 2);
  answer = "other";
  EXPECT_EQ(loadturn(FIXA, "othergame", &lt), LOAD_PLAYED);
  EXPECT_EQ(asked, 3);
  // The same password text in a new game is another stored password.
  maketurngame();
  writefixturegame("thirdgame");
  answer = "";
  EXPECT_EQ(loadturn(FIXA, "thirdgame", &lt), LOAD_WRONGPW);
  EXPECT_EQ(asked, 4);
  EXPECT_EQ(loadturn(FIXA, "othergame", &lt), LOAD_PLAYED);
  EXPECT_EQ(asked, 4);
}

// B's first commander on the map; his order tells which orders the tables hold.
int32_t firstcomof(int32_t nation) {
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u >= 0 && u <= highestunit && unit[u].owner == nation && unit[u].hp > 0 && unit[u].lnr >= 0) return c;
  }
  return -1;
}

// A turn already played: without --askifplayed the saved orders come back
// unasked; with it 1 takes them up, 2 starts from the turn file and keeps the
// orders file until the new orders overwrite it, 3 cancels.
TEST_F(TurnLoad, AskIfPlayedChoices) {
  struct row {
    int32_t ask;  // 0: the option is off
    int32_t result, asks, order;  // order of the commander afterwards: 1 the turn file's, 2 the saved one
  } rows[] = {{0, LOAD_PLAYED, 0, 2}, {1, LOAD_PLAYED, 1, 2}, {2, LOAD_PLAYED, 1, 1}, {3, LOAD_CANCEL, 1, 0}};
  for (const row &r : rows) {
    SCOPED_TRACE(r.ask);
    SetUp();
    loadedturn lt;
    ASSERT_EQ(load(FIXB, "", &lt), LOAD_PLAYED);
    const int32_t c = firstcomof(FIXB);
    ASSERT_GE(c, 0);
    const int32_t fileorder = com[c].host_order, savedorder = (fileorder + 1) % 3, neworder = (fileorder + 2) % 3;
    com[c].host_order = savedorder;
    save2h(FIXB, GAME, FIXTURETURN, FIXTUREGAMENBR, 0, FIXTUREKEY);
    const std::vector<uint8_t> saved = filebytes(path(FIXB, 0));
    askifplayed = r.ask != 0;
    choice = r.ask;
    EXPECT_EQ(load(FIXB, "", &lt), r.result);
    EXPECT_EQ(playedasks, r.asks);
    EXPECT_EQ(filebytes(path(FIXB, 0)), saved) << "loading never changes the orders file";
    if (r.result != LOAD_PLAYED) continue;
    EXPECT_EQ(com[c].host_order, r.order == 2 ? savedorder : fileorder);
    EXPECT_EQ(lt.withorders, r.order == 2 ? 1 : 0);
    // The end of the turn writes the orders given since, over the old file.
    com[c].host_order = neworder;
    save2h(FIXB, GAME, lt.turn, lt.gamenbr, lt.reserved, lt.turnkey);
    askifplayed = 0;
    ASSERT_EQ(load(FIXB, "", &lt), LOAD_PLAYED);
    EXPECT_EQ(com[c].host_order, neworder);
  }
}

// The master password opens every nation that has a password; a nation's
// own password opens no other; each is asked once per run.
TEST_F(TurnLoad, TheMasterPasswordOpensEveryNation) {
  const auto rewrite = [](const char *master) {
    maketurngame();
    hashpassword(master, masterpassword, sizeof masterpassword);
    hashpassword("bravo", natpassword[FIXB], PASSWORDLEN);
    writefixturegame(GAME);
  };
  rewrite("overlord");
  loadedturn lt;
  EXPECT_EQ(load(FIXB, "alpha", &lt), LOAD_WRONGPW);
  EXPECT_EQ(load(FIXA, "overlord", &lt), LOAD_PLAYED);
  EXPECT_EQ(load(FIXB, "overlord", &lt), LOAD_PLAYED);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(load(FIXA, "", &lt), LOAD_PLAYED);
  EXPECT_EQ(load(FIXB, "", &lt), LOAD_PLAYED);
  EXPECT_EQ(asked, 3);
  // An empty master password opens nothing.
  clearacceptedpasswords();
  rewrite("");
  EXPECT_EQ(load(FIXB, "", &lt), LOAD_WRONGPW);
  EXPECT_EQ(load(FIXB, "bravo", &lt), LOAD_PLAYED);
}

// Damaged files: a message each, no exit, and the other nations play on.
TEST_F(TurnLoad, DamagedFilesAreNotLoaded) {
  struct row {
    const char *what;
    int32_t trnflag;
    int32_t cut;   // bytes kept, -1 all
    int32_t flip;  // byte changed, -1 none
    const char *text;  // as the whole file, when set
    int32_t result;
    const char *shown;
    bool meanwhile;    // the damage comes while "already played" is asked
  } rows[] = {
      {"a foreign turn file", 1, -1, -1, "not one of ours at all", LOAD_NOTLOADED, "Turn file is corrupted", false},
      {"a truncated turn file", 1, 300, -1, nullptr, LOAD_NOTLOADED, "Turn file is corrupted", false},
      {"a bad checksum", 1, -1, 400, nullptr, LOAD_NOTLOADED, "Turn file is corrupted", false},
      {"no turn file", 1, 0, -1, nullptr, LOAD_NOTLOADED, "No turn file present", false},
      {"a damaged orders file", 0, -1, 300, nullptr, LOAD_PLAYED, "'t turn file is corrupted and will not be used",
       false},
      {"an orders file removed between the two opens", 0, 0, -1, nullptr, LOAD_PLAYED,
       "'t turn file is corrupted and will not be used", true},
      {"an orders file damaged between the two opens", 0, -1, 300, nullptr, LOAD_PLAYED,
       "'t turn file is corrupted and will not be used", true},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    SetUp();
    const std::string p = path(FIXB, r.trnflag);
    const auto damage = [&r, p] {
      std::vector<uint8_t> b = filebytes(p);
      if (r.text) b.assign(r.text, r.text + strlen(r.text));
      if (r.cut >= 0) b.resize(r.cut);
      if (r.flip >= 0) b[r.flip] ^= 0x5a;
      if (r.cut == 0) unlink(p.c_str());
      else writebytes(p, b);
    };
    if (r.meanwhile) {
      askifplayed = 1;
      whileasked = damage;
    } else {
      damage();
    }
    loadedturn lt;
    EXPECT_EQ(load(FIXB, "", &lt), r.result);
    std::string all;
    for (const auto &s : shown) all += s + "|";
    EXPECT_TRUE(wasshown(r.shown)) << all;
    if (r.result == LOAD_PLAYED) {
      EXPECT_EQ(lt.withorders, 0);
    }
    EXPECT_EQ(playedasks, r.meanwhile ? 1 : 0);
    // The list goes on past the damaged nation.
    readiness rd;
    readreadiness(GAME, &rd);
    EXPECT_EQ(rd.state[FIXA], 2);
  }
}

// Files whose checksums hold but whose provinces the check of the game
// would stop on: refused as damaged, and the program goes on.
TEST_F(TurnLoad, ProvincesTheCheckWouldStopOnAreNotLoaded) {
  const std::function<void()> faults[] = {
      [] { landgeo[2].nbr[0] = static_cast<int16_t>(landcount + 1); },
      [] { land[3].tax = 101; },
  };
  for (const auto &fault : faults) {
    SetUp();
    fault();
    writefixturegame(GAME);
    loadedturn lt;
    EXPECT_EQ(load(FIXB, "", &lt), LOAD_NOTLOADED);
    EXPECT_TRUE(wasshown("Turn file is corrupted"));
  }
}

TEST_F(TurnLoad, ReadinessCountsTheHumansThatPlayed) {
  readiness r;
  readreadiness(GAME, &r);
  EXPECT_EQ(r.master, 1);
  EXPECT_EQ(r.humanpl, 2);
  EXPECT_EQ(r.readypl, 2);
  EXPECT_EQ(r.state[FIXC], 0);
  unlink(path(FIXA, 0).c_str());
  readreadiness(GAME, &r);
  EXPECT_EQ(r.readypl, 1);
  EXPECT_EQ(r.lastunready, FIXA);
  EXPECT_EQ(r.lastready, FIXB);
  // Orders of an older turn do not count.
  save2h(FIXB, GAME, FIXTURETURN - 1, FIXTUREGAMENBR, 0, FIXTUREKEY);
  readreadiness(GAME, &r);
  EXPECT_EQ(r.readypl, 0);
  // A foreign turn file leaves its nation out, with one message per run.
  writebytes(path(FIXA, 1), {'x', 'y', 'z', 'z', 'y'});
  readreadiness(GAME, &r);
  readreadiness(GAME, &r);
  EXPECT_EQ(r.humanpl, 1);
  EXPECT_EQ(shown.size(), 1u);
}

TEST_F(TurnLoad, IdleCommandersAtTheEndOfTheTurn) {
  loadedturn lt;
  ASSERT_EQ(load(FIXA, "alpha", &lt), LOAD_PLAYED);
  std::vector<int32_t> mine;
  for (int32_t c = 0; c <= highestcom; c++) {
    const int32_t u = com[c].unr;
    if (u < 0 || unit[u].owner != FIXA || unit[u].hp <= 0 || unit[u].lnr < 0) continue;
    com[c].host_order = 1;  // busy
    mine.push_back(c);
  }
  ASSERT_GE(mine.size(), 2u);
  int32_t first = -2;
  EXPECT_EQ(idlecommanders(FIXA, &first), 0);
  EXPECT_EQ(first, -1);
  com[mine[1]].host_order = 2;  // going nowhere
  com[mine[1]]._a1 = 0;
  EXPECT_EQ(idlecommanders(FIXA, &first), 1);
  EXPECT_EQ(first, mine[1]);
  com[mine[0]].host_order = 2;
  com[mine[0]]._a1 = 0;
  EXPECT_EQ(idlecommanders(FIXA, &first), 2);
  giveunitfx(com[mine[0]].unr, 310, 1);
  EXPECT_EQ(idlecommanders(FIXA, &first), 1);
}

TEST_F(TurnLoad, ReservedWordOfTheTurnFile) {
  EXPECT_EQ(getcompnbr(GAME, FIXTURETURN, FIXA), 0);  // the fixture writes 0
  EXPECT_EQ(getcompnbr(GAME, FIXTURETURN + 1, FIXA), 0);
  FILE *f = createfileheader(GAME, FIXTUREGAMENBR, FIXTURETURN, 1, FIXC, "", 77, FIXTUREKEY);
  ASSERT_TRUE(closegamefile(f));
  EXPECT_EQ(getcompnbr(GAME, FIXTURETURN, FIXC), 77);
}

}  // namespace
}  // namespace turnload_test_file

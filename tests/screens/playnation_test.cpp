// Playing a game by e-mail through its nation list: a password typed behind
// stars, the turn ended, the orders file written and read back, and the
// host asking while a nation has not played.
#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "foundation/tga.h"
#include "game/records_gameinfo.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/records_com.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gamedata/nations.h"
#include "gfx/sky.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/progmainrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "info/screens/msglist.h"
#include "turn/screens/playnation.h"
#include "game/settings.h"
#include "foundation/files.h"
#include <sys/stat.h>
#include "tests/support/game/testgames.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "gamedata/general.h"
#include "turn/playturn.h"

namespace playnation_test_file {
namespace {

const char *const CLOCK = "1700000000";

int32_t checkmarks() {
  int32_t n = 0;
  for (int32_t i = 0; i <= highestitem; i++) n += boxitems[i].sprfile == 27 && boxitems[i].sprnr == 245;
  return n;
}

bool hasaction(int32_t a) {
  for (int32_t i = 0; i <= highestitem; i++)
    if (boxitems[i].action == a) return true;
  return false;
}

// A's commanders as the turn ends, and as the orders file brings them back.
struct comstate {
  int32_t c, order, a1;
  std::string name;
  bool operator==(const comstate &) const = default;
};
std::vector<comstate> atend;

std::vector<comstate> comsof(int32_t nation) {
  std::vector<comstate> v;
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].owner == nation)
      v.push_back({c, com[c].host_order, com[c]._a1, com[c].name});
  return v;
}

// The game's own map picture in its directory: a plain green field.
void mappicture(const std::string &dir) {
  std::vector<uint8_t> pix(256 * 128 * 4);
  for (size_t i = 0; i < pix.size(); i += 4) pix[i] = 40, pix[i + 1] = 120, pix[i + 2] = 40, pix[i + 3] = 255;
  ASSERT_EQ(savetga32(pix.data(), 256, 128, (dir + global_mappic).c_str()), 1);
}

uistep with(uistep s, std::function<void()> check) {
  s.check = std::move(check);
  return s;
}

TEST(PlayNation, TwoNationsPlayTheirTurnsAndTheGameIsHosted) {
  runtree t = freshtree("playnation");
  mystrcpy(savepath, t.save().c_str(), PATHSIZE);
  ASSERT_TRUE(maketestgame("economy"));
  writetestgame("g");
  mappicture(t.save() + "/g/");
  // Neither has played yet.
  for (int32_t k : {FIXA, FIXB}) {
    char p[GAMEPATHLEN];
    gamefilename(p, sizeof p, "g", 0, k, 0);
    unlink(p);
  }
  const std::string prompt = std::string("Enter password for ") + nationdata[FIXA].name;
  uiscript s;
  s.name = "playnation";
  // The list's backdrop: its pictures come from the loader thread, waited
  // for here in real time, and its drift and colours from the effects'
  // generator, which the game's never follows.
  int32_t gamegen[3] = {0, 0, 0};
  const uistep backdrop = uicheck("Play a Nation", [&gamegen] {
    for (int32_t i = 0; i < 2000 && !nebulaready(); i++) usleep(10000);
    if (!nebulaready()) uifail("the backdrop's pictures did not load");
    gamegen[0] = randpos, gamegen[1] = randshift, gamegen[2] = randmix;
  });
  uistep list = with(uiclick("Play a Nation", 100 + FIXA), [&gamegen] {
    if (!hasaction(100 + FIXA) || !hasaction(100 + FIXB)) uifail("rows of A and B: " + uiboxesseen());
    if (checkmarks()) uifail("a check mark before anyone played");
    if (gamegen[0] != randpos || gamegen[1] != randshift || gamegen[2] != randmix)
      uifail("the list's frames moved the game's generator");
    const std::string why = matchpicture(lastframe, storedpictures() + "/playnation.tga");
    if (!why.empty()) uifail(why);
  });
  list.frames = 20;
  s.steps = {
      backdrop,
      list,
      uitype(prompt, "alpha"),
      with(uikey(prompt, SDLK_RETURN),
           [] {
             // The masked box draws one star a character; the text itself is never shown.
             if (uihastext("alpha")) uifail("the password shows in the clear");
           }),
      uikey("Messages", SDLK_ESCAPE),  // the turn's messages open on its first frame
      with(uikey("End turn", 'e'), [] { atend = comsof(FIXA); }),
      with(uikey("Play a Nation", 'h'),
           [] {
             if (checkmarks() != 1) uifail("A should be checked");
             // The orders file holds what the turn ended with.
             cleargame(1);
             int32_t turn = -1;
             FILE *f = readfileheader("g", 0, -1, 0, FIXA, &turn, nullptr, nullptr, nullptr, 1);
             if (!f) uifail("no orders file of A");
             const bool ok = get2hdata(FIXA, f, 0);
             fclose(f);
             if (!ok || comsof(FIXA) != atend) uifail("A's commanders differ in A.2h");
           }),
      uikey("Not everyone has played their turns", SDLK_ESCAPE),
      uiclick("Play a Nation", 100 + FIXB),
      uikey("Messages", SDLK_ESCAPE),
      uikey("End turn", 'e'),
      with(uikey("Play a Nation", 'h'),
           [] {
             if (checkmarks() != 2) uifail("both should be checked");
           }),
      with(uikey("Play a Nation", SDLK_ESCAPE),
           [] {
             if (uiboxup("Not everyone has played their turns")) uifail("asked with everyone ready");
             if (checkmarks() != 0) uifail("the new turn is not played yet");
           }),
  };
  const mainrun r = runmain(t, {"--window", "--nocredits", "-d", "g"}, CLOCK, &s);
  EXPECT_EQ(r.failure, "");
  ASSERT_EQ(r.code, 0) << r.err << r.out;
  EXPECT_NE(r.log.find("ppt: gameturn"), std::string::npos);
  for (const char *bad : {"has an invalid host_order", "2h file was not found", "2h file is too old",
                          "2h file was from another saved game", "is corrupted"})
    EXPECT_EQ(r.log.find(bad), std::string::npos) << bad;
  for (int32_t k : {FIXA, FIXB}) {
    int32_t turn = -1;
    FILE *f = readfileheader("g", 0, -1, 1, k, &turn, nullptr, nullptr, nullptr, 1);
    ASSERT_TRUE(f) << k;
    fclose(f);
    EXPECT_EQ(turn, FIXTURETURN + 1) << k;
  }
}

class PlayNationBoxes : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    resetgeneral();  // the province view's totals need the general table as the program starts it
    mystrcpy(savepath, "saves", PATHSIZE);
    mkdir("saves", 0755);
    makefixturegame();
    writefixturegame("g");
  }
  void TearDown() override {
    warnendturn = 0;
    ScreenTest::TearDown();
  }
};

TEST_F(PlayNationBoxes, ConfirmboxAnswers) {
  const struct {
    int32_t key, answer;
  } rows[] = {{SDLK_RETURN, 1}, {SDLK_ESCAPE, 0}, {'y', 1}, {'n', 0}};
  for (const auto &r : rows) {
    uiscript s;
    s.name = "confirmbox";
    s.shots = false;
    s.steps = {uikey("Confirmation", r.key)};
    int32_t got = -1;
    EXPECT_EQ(uirun(s, [&] { got = confirmbox("End it %d?", 1); }), "");
    EXPECT_EQ(got, r.answer) << r.key;
  }
}

// With --askifplayed a turn already played asks first: Enter goes on where
// the player left, 'r' starts again from the turn file, Esc cancels.
TEST_F(PlayNationBoxes, AlreadyPlayedAsksWithItsThreeChoices) {
  const struct {
    int32_t key, result;
  } rows[] = {{SDLK_RETURN, 1}, {'r', 1}, {SDLK_ESCAPE, -1}};
  mappicture("saves/g/");
  for (const auto &r : rows) {
    SCOPED_TRACE(r.key);
    askifplayed = 1;
    uiscript s;
    s.name = "alreadyplayed";
    s.shots = false;
    s.steps = {uikey("You have already played this turn", r.key)};
    if (r.result == 1) {
      s.steps.push_back(uikey("Messages", SDLK_ESCAPE));
      s.steps.push_back(uikey("End turn", 'e'));
    }
    int32_t got = 0;
    EXPECT_EQ(uirun(s, [&got] { got = ppt(FIXB, "g"); }), "");
    askifplayed = 0;
    EXPECT_EQ(got, r.result);
  }
}

// The list reads the game again after five seconds without input.
TEST_F(PlayNationBoxes, TheListShowsOrdersThatArriveWhileItIsUp) {
  char p[GAMEPATHLEN];
  gamefilename(p, sizeof p, "g", 0, FIXB, 0);
  const std::string orders = slurpfile(p);
  unlink(p);
  uiscript s;
  s.name = "playnationpoll";
  s.shots = false;
  uistep later = uicheck("Play a Nation", [] {
    if (checkmarks() != 2) uifail("B's new orders file should show its check mark");
  });
  later.frames = 400;
  later.key = SDLK_ESCAPE;
  s.steps = {uicheck("Play a Nation",
                     [&] {
                       if (checkmarks() != 1) uifail("only A has played");
                       writefile(p, orders);
                       fakeclock_add(6000);
                     }),
             later};
  EXPECT_EQ(uirun(s, [] { playnationscreen("g"); }), "");
}

// "Warn on end turn": the idle commander is named, Cancel keeps the view.
TEST_F(PlayNationBoxes, EndTurnWarnsOfIdleCommanders) {
  std::vector<int32_t> mine;
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].owner == FIXA && unit[com[c].unr].hp > 0 && unit[com[c].unr].lnr >= 0) {
      com[c].host_order = 1;
      mine.push_back(c);
    }
  ASSERT_GE(mine.size(), 2u);
  com[mine[0]].host_order = 2;
  com[mine[0]]._a1 = 0;
  warnendturn = 1;
  const std::string one =
      std::string("Are you sure you want to end turn. One commander (") + com[mine[0]].name + ") is doing nothing.";
  uiscript s;
  s.name = "endturnwarn";
  s.shots = false;
  s.steps = {uikey("End turn", 'e'),
             with(uikey("Confirmation", SDLK_ESCAPE),
                  [one] {
                    if (!uihastext(one) && !uiboxup(one)) uifail("the idle commander is not named: " + uiboxesseen());
                  }),
             uikey("End turn", 'e'), uikey("Confirmation", SDLK_RETURN)};
  EXPECT_EQ(uirun(s, [] { viewland(FIXCAPA, FIXA, 0, "g", FIXTURETURN, FIXTUREGAMENBR, 0, 0, FIXTUREKEY); }), "");

  com[mine[1]].host_order = 2;
  com[mine[1]]._a1 = 0;
  s.steps = {uikey("End turn", 'e'),
             with(uikey("Confirmation", SDLK_RETURN), [] {
               if (!uiboxup("Are you sure you want to end turn. 2 commanders are doing nothing."))
                 uifail("two are counted: " + uiboxesseen());
             })};
  EXPECT_EQ(uirun(s, [] { viewland(FIXCAPA, FIXA, 0, "g", FIXTURETURN, FIXTUREGAMENBR, 0, 0, FIXTUREKEY); }), "");
}

// Games that play themselves: a hot seat game hosts once every human has
// played and lists only those who have not; a single human against the
// computer is played without the list.
TEST_F(PlayNationBoxes, HotSeatAndASingleHumanPlayAutomatically) {
  struct row {
    const char *what;
    bool hotseat;
    std::vector<uistep> steps;
  };
  const std::string prompt = std::string("Enter password for ") + nationdata[FIXA].name;
  const auto endall = [] { quitflag = 2; };
  const row rows[] = {
      {"hot seat",
       true,
       {with(uiclick("Play a Nation", 100 + FIXA),
             [] {
               if (hasaction(100 + FIXB)) uifail("B has played and should not be listed");
             }),
        uitype(prompt, "alpha"), uikey(prompt, SDLK_RETURN), uikey("Messages", SDLK_ESCAPE), uikey("End turn", 'e'),
        with(uikey("Play a Nation", SDLK_ESCAPE),
             [] {
               if (!hasaction(100 + FIXA) || !hasaction(100 + FIXB)) uifail("the new turn lists both");
             })}},
      {"a single human",
       false,
       {uitype(prompt, "alpha"), uikey(prompt, SDLK_RETURN), uikey("Messages", SDLK_ESCAPE), uikey("End turn", 'e'),
        uikey("Messages", SDLK_ESCAPE), with(uikey("End turn", 'e'), endall)}},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    resetgeneral();  // the host's rules need the general table as the program starts it
    ASSERT_TRUE(maketestgame("economy"));
    gameinfo.gamemode = r.hotseat ? 1 : 0;
    if (!r.hotseat) kingdom[FIXB].controller = CTRL_AI;
    mkdir("saves/h", 0755);
    writetestgame("h");
    mappicture("saves/h/");
    char p[GAMEPATHLEN];
    gamefilename(p, sizeof p, "h", 0, FIXA, 0);
    unlink(p);
    if (!r.hotseat) {
      gamefilename(p, sizeof p, "h", 1, FIXB, 0);
      unlink(p);
    }
    clearacceptedpasswords();
    uiscript s;
    s.name = "playnationauto";
    s.shots = false;
    s.steps = r.steps;
    quitflag = 0;
    EXPECT_EQ(uirun(s, [] { playnationscreen("h"); }), "");
    int32_t turn = -1;
    FILE *f = readfileheader("h", 0, -1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
    ASSERT_TRUE(f);
    fclose(f);
    EXPECT_EQ(turn, FIXTURETURN + 1) << "hosted once";
    quitflag = 0;
  }
}

}  // namespace
}  // namespace playnation_test_file

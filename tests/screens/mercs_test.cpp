// The mercenary companies of the month as two players bid for one of them,
// the host's award, and what the list and the bid box show of a company.
#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_turn.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_merc.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gui/guidata.h"
#include "host/hostturn.h"
#include "info/screens/mercbox.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/game/quietevents.h"
#include "tests/support/game/testgames.h"
#include "turn/screens/recruit.h"
#include "turn/turnload.h"
#include "worldmap/bigmap.h"

namespace mercs_test_file {
namespace {

constexpr int32_t CO = 0;
// Action numbers count within one box: HIRE belongs to the company box, PLUS and MINUS to the bid
// panel, so the shared 1 doesn't clash while one box is asked at a time.
constexpr int32_t HIRE = 1, PLUS = 1, MINUS = 2, BOXEXIT = 9;
const char *const COMPANY = "The Grey Company";
const char *const PANEL = "Bid for mercenary";


// Takes the step by value and returns it, so a check can be hung on a click or key inside an
// initialiser list.
uistep with(uistep s, std::function<void()> check) {
  s.check = std::move(check);
  return s;
}

bool hasaction(int32_t action) {
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && guiareas[i].action == action) return true;
  return false;
}

int32_t withtext(const std::string &t) {
  int32_t n = 0;
  for (int32_t i = 0; i <= highestarea; i++) n += guiareas[i].h > 0 && t == guiareas[i].text;
  return n;
}

// The company on offer at the base price for A and B alike.
void offer() {
  mercrec &m = merc[CO];
  m.employer = -1;
  m.monthsleft = 0;
  m.minpay = 40;
  // The whole table is cleared first, so no price of the game's own stays behind the two pairs of
  // nation and price.
  memset(m.prices, 0, sizeof m.prices);
  const int16_t list[] = {FIXA, 100, FIXB, 100};
  memcpy(m.prices, list, sizeof list);
  for (int32_t k : {FIXA, FIXB}) {
    kingdom[k].mercbid[CO] = 0;
    kingdom[k].mercland[CO] = -1;
    kingdom[k].gold = 600;
  }
}

class Mercenaries : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    resetgeneral();
    mystrcpy(savepath, "saves", PATHSIZE);
    mkdir("saves", 0755);
    global_mappic[0] = bigmap.name[0] = 0;
    // Answers the password question without a box, with the same password whichever player's turn
    // is loaded.
    turnload_hooks.password = [](const char *, char *buf, int32_t n) {
      mystrcpy(buf, FIXAPASSWORD, n);
      return 1;
    };
    ASSERT_TRUE(maketestgame("economy"));
    offer();
  }
  void TearDown() override {
    turnload_hooks = {};
    ScreenTest::TearDown();
  }

  // The player's turn loaded, the list worked under the script, the orders saved.
  std::string play(int32_t player, int32_t lnr, const std::vector<uistep> &steps) {
    loadedturn lt;
    // An empty result means the turn was loaded and the script ran through; otherwise the text
    // tells what went wrong.
    if (loadturn(player, "g", &lt) != LOAD_PLAYED) return "no turn";
    uiscript s;
    s.name = "mercs_bids";
    s.shots = false;
    s.steps = steps;
    // The list is left with Esc here, so the caller's steps must end with the list on top again.
    s.steps.push_back(uikey("Hire Mercenaries", SDLK_ESCAPE));
    const std::string why = uirun(s, [player, lnr] { hiremercs(player, lnr); });
    // Saved whether or not the script succeeded, with the turn, game number and key that loadturn
    // gave.
    save2h(player, "g", lt.turn, lt.gamenbr, lt.reserved, lt.turnkey);
    return why;
  }

  // Hosts the turn; the company's employer and A's gold in the new master
  // file. No random event: one of the gold A's bid moves would blur it.
  void host(int32_t *employer, int32_t *gold) {
    const quietevents quiet;
    // ASSERT needs a void function, hence the results through pointers. They are read from the
    // records as they stand after hosting.
    ASSERT_EQ(hostandload("g", FIXTURETURN), FIXTURETURN + 1);
    *employer = merc[CO].employer;
    *gold = kingdom[FIXA].gold;
  }
};

// B outbids A for the company; A's gold is back after the host, as if A
// had never bid.
TEST_F(Mercenaries, TheHigherBidWinsAndTheLoserIsPaidBack) {
  // Makes a check from the expected gold; nation, amount and text are captured by value because
  // the check runs long after this call returns.
  auto gold = [](int32_t k, int32_t g, const char *why) {
    return [k, g, why] {
      if (kingdom[k].gold != g) uifail(std::string(why) + ": gold " + std::to_string(kingdom[k].gold));
    };
  };
  // A's gold goes from 600 to 560 with the opening bid of 40, is 560 again when the panel is
  // reopened (40 back, 40 out), then 559 after one plus.
  const std::vector<uistep> bida = {
      uiclick("Hire Mercenaries", 100 + CO),
      uiclick(COMPANY, HIRE),
      with(uikey(PANEL, SDLK_RETURN), gold(FIXA, 560, "the first bid leaves the treasury at once")),
      with(uiclick(COMPANY, HIRE),
           [] {
             if (kingdom[FIXA].mercbid[CO] != 40 || kingdom[FIXA].mercland[CO] != FIXCAPA) uifail("the bid is stored");
           }),
      with(uiclick(PANEL, PLUS), gold(FIXA, 560, "the first bid came back before the second")),
      uikey(PANEL, SDLK_RETURN),
      with(uiclick(COMPANY, BOXEXIT),
           [] {
             if (!uihastext("Your current bid is 41 pounds of gold.")) uifail("the box tells the bid");
             if (kingdom[FIXA].gold != 559) uifail("the raised bid is paid");
           }),
      uicheck("Hire Mercenaries",
              [] {
                if (!uihastext("41") || !uihastext(std::to_string(FIXCAPA))) uifail("the list shows the bid and land");
              })};
  std::vector<uistep> bidb = {uiclick("Hire Mercenaries", 100 + CO), uiclick(COMPANY, HIRE)};
  // Ten steps of 1 raise the opening 40 to 50, above A's 41.
  for (int32_t i = 0; i < 10; i++) bidb.push_back(uiclick(PANEL, PLUS));
  bidb.push_back(with(uikey(PANEL, SDLK_RETURN), gold(FIXB, 550, "B's bid leaves B's treasury")));
  bidb.push_back(uiclick(COMPANY, BOXEXIT));

  int32_t withbid[2], without[2];
  writetestgame("g");
  ASSERT_EQ(play(FIXA, FIXCAPA, bida), "");
  ASSERT_EQ(play(FIXB, FIXCAPB, bidb), "");
  host(&withbid[0], &withbid[1]);
  // The same turn without A's bid.
  ASSERT_TRUE(maketestgame("economy"));
  // Hosting has changed the records, so the offer is laid again over a new game before the second
  // run.
  offer();
  writetestgame("g");
  ASSERT_EQ(play(FIXB, FIXCAPB, bidb), "");
  host(&without[0], &without[1]);
  EXPECT_EQ(withbid[0], FIXB) << "the company serves B";
  EXPECT_EQ(without[0], FIXB);
  // Compared with the run without A's bid, not with 600, because whatever else the host does to
  // A's gold is then in both numbers.
  EXPECT_EQ(withbid[1], without[1]) << "A's losing bid came back whole";
}

TEST_F(Mercenaries, WhatTheListAndTheBoxOffer) {
  struct row {
    const char *what;
    std::function<void()> before;
    int32_t lnr;
    std::vector<uistep> steps;
  };
  const std::vector<row> rows = {
      {"a company employed by A shows A's flag and the months left",
       [] { merc[CO].employer = FIXA, merc[CO].monthsleft = 2; }, FIXCAPA,
       {uicheck("Hire Mercenaries",
                [] {
                  bool flag = false;
                  for (int32_t i = 0; i <= highestarea; i++)
                    flag = flag || (guiareas[i].h > 0 && guiareas[i].sprfile == 8 && guiareas[i].sprnr == FIXA + 1);
                  if (!flag) uifail("A's flag");
                  if (!uihastext("2")) uifail("the months left");
                }),
        uiclick("Hire Mercenaries", 100 + CO),
        uicheck(COMPANY,
                [] {
                  // Asked by action and by text, so a button drawn without its action is noticed
                  // too.
                  if (hasaction(HIRE) || withtext("Hire") || withtext("Reset")) uifail("2 months left: no Hire");
                  if (!uihastext("Exit")) uifail("only Exit");
                }),
        uiclick(COMPANY, BOXEXIT)}},
      {"with 30 gold and a price of 100 the bid starts at 30 with no plus",
       [] { merc[CO].minpay = 100, kingdom[FIXA].gold = 30; }, FIXCAPA,
       {uiclick("Hire Mercenaries", 100 + CO), uiclick(COMPANY, HIRE),
        with(uikey(PANEL, SDLK_RETURN),
             [] {
               // The opening bid is cut to the treasury: 100 is asked, 30 is there, so 30 is taken
               // and 0 left for a plus.
               if (kingdom[FIXA].gold != 0) uifail("the treasury gave all it had");
               if (hasaction(PLUS)) uifail("no plus without gold");
               if (!hasaction(MINUS)) uifail("the minus is offered");
               if (!uihastext("30 ") && !uihastext("30")) uifail("the bid shows 30");
             }),
        with(uiclick(COMPANY, BOXEXIT),
             [] {
               if (kingdom[FIXA].mercbid[CO] != 30) uifail("a bid of 30 is stored");
             })}},
      {"a besieged province lists every company with none clickable", [] {}, FIXBESIEGED,
       {uicheck("Hire Mercenaries", [] {
         if (!uihastext(COMPANY)) uifail("the company is listed");
         // Company i in the list carries the action 100 + i; here the name must be listed while
         // none of these actions exists.
         for (int32_t i = 0; i < MAXMERCS; i++)
           if (hasaction(100 + i)) uifail("no company can be clicked");
       })}},
      {"a month without companies", [] {
         // A leader of -1 marks a slot without a company, so this empties the month.
         for (mercrec &m : merc) m.leader = -1;
       },
       FIXCAPA,
       {uicheck("Hire Mercenaries", [] {
         if (!uihastext("No mercenaries are available this month")) uifail("the empty month is told");
         if (uihastext(COMPANY)) uifail("no company row");
       })}},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    // A new game for each row keeps one row's changes from the next, and before must come after
    // offer, which would overwrite its values.
    ASSERT_TRUE(maketestgame("economy"));
    offer();
    r.before();
    uiscript s;
    s.name = "mercs_look";
    s.shots = false;
    s.steps = r.steps;
    s.steps.push_back(uikey("Hire Mercenaries", SDLK_ESCAPE));
    const int32_t lnr = r.lnr;
    // EXPECT lets the remaining rows run when one script fails.
    EXPECT_EQ(uirun(s, [lnr] { hiremercs(FIXA, lnr); }), "");
  }
}

}  // namespace
}  // namespace mercs_test_file

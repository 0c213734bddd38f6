// The two treasuries worked by clicks: lab slots moved, swapped and given
// to a commander (and his item after the host), the lab's message where
// there is no lab, and the gems pooled and shown with their income.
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
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_income.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "game/sitelists.h"
#include "gamedata/general.h"
#include "gamedata/items.h"
#include "gamedata/sites.h"
#include "gfx/input.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "host/hostturn.h"
#include "magic/items.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/testgames.h"
#include "turn/screens/recruit.h"
#include "turn/turnload.h"
#include "worldmap/bigmap.h"

namespace treasury_test_file {
namespace {

// Opens the item treasury with viewmit and the gem treasury with viewrt over a small test game,
// and works them with scripted clicks and keys. uirun plays a script's steps while the opening
// call runs, and a step's check comes before its own input, so it sees what the step before it
// did. The checks read the kingdom, commander and pointer globals directly; an empty string from
// uirun means that no step failed. SLOT + n is the click action of lab slot n, POOL + n that of
// gem path n.
constexpr int32_t SLOT = 100, POOL = 20, DEATH = 5, NOLAB = 2;
const char *const ITEMS = "Magic Item Treasury";
const char *const GEMS = "Magic Resource Treasury";
const char *const LABMSG = "You must be in a province with a lab in order to retrieve a magic item";


uistep with(uistep s, std::function<void()> check) {
  s.check = std::move(check);
  return s;
}

// The step with Shift held, after its own check.
uistep shifted(uistep s) {
  // Copied before the step is moved away, and held by value because the lambda runs after this
  // function has returned.
  std::function<void()> check = s.check;
  return with(std::move(s), [check] {
    if (check) check();
    // The entry stays down until a later check or TearDown clears it, so a plain click that
    // follows must release it first.
    keydowntab[SDLK_LSHIFT] = 1;
  });
}

// A box over the screen that is not the screen's own is left.
int32_t boxesleft = 0;  // boxes over the screen that leavebox closed

uistep leavebox(const char *screen) {
  uistep s = uicheck("", [screen] {
    keydowntab[SDLK_LSHIFT] = 0;
    // With the treasury itself up, an Escape would close it under the next step.
    if (uiboxup(screen)) return;
    boxesleft++;
    pushkey(SDLK_ESCAPE, 27, 0, true), pushkey(SDLK_ESCAPE, 27, 0, false);
  });
  // Gives the click before it a few frames to bring its box up.
  s.frames = 3;
  return s;
}

// An item the commander can take up, tried on a copy of his record.
int32_t itemfor(int32_t c) {
  for (int32_t i = 1; i < ITEMROWS && itemdata[i].constlevel != CL_END; i++) {
    if (itemdata[i].type != 8 || itemdata[i].aff) continue;
    // getitem changes the record, so the whole of it is put back after the trial. A negative slot
    // means that he could not take the item.
    const comrec keep = com[c];
    const int32_t slot = getitem(c, i);
    com[c] = keep;
    getiba(c);
    if (slot >= 0) return i;
  }
  return -1;
}

// Gives A's lab two items, in slots 3 and 7, and leaves the rest empty, so that slot 50 is free to
// move to.
class Treasuries : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    resetgeneral();
    mystrcpy(savepath, "saves", PATHSIZE);
    mkdir("saves", 0755);
    global_mappic[0] = bigmap.name[0] = 0;
    ASSERT_TRUE(maketestgame("economy"));
    land[NOLAB].lab = 0;
    int16_t *lab = kingdom[FIXA].labitems;
    for (int32_t s = 0; s < LABITEMS; s++) lab[s] = 0;
    lab[3] = static_cast<int16_t>(first = firstitems(0));
    lab[7] = static_cast<int16_t>(second = firstitems(1));
  }
  // Shift and the load hooks are globals and would otherwise carry over into the next test.
  void TearDown() override {
    keydowntab[SDLK_LSHIFT] = 0;
    setguisound2(-1, -1);
    turnload_hooks = {};
    ScreenTest::TearDown();
  }
  // Finds item n, counted from 0, among those with a sprite, which the pointer check compares. n
  // goes down on such items alone: with n = 1 the first brings it to 0 and the second is returned.
  static int32_t firstitems(int32_t n) {
    for (int32_t i = 1; i < ITEMROWS && itemdata[i].constlevel != CL_END; i++)
      if (itemdata[i].spr > 0 && n-- == 0) return i;
    return 1;
  }
  int32_t first = 0, second = 0;
};

// Item a goes from slot 3 to 50 and then to 7, where b lies; b ends in 50. Shift picks an item up
// and a plain click puts it down.
TEST_F(Treasuries, ShiftClickMovesAndSwapsTheLabSlots) {
  const int32_t a = first, b = second;
  const int16_t *lab = kingdom[FIXA].labitems;
  uiscript s;
  s.name = "treasury_move";
  s.shots = false;
  s.steps = {shifted(uiclick(ITEMS, SLOT + 3)),
             with(uiclick(ITEMS, SLOT + 50),
                  [a] {
                    keydowntab[SDLK_LSHIFT] = 0;
                    if (pointersheet != 2 || pointerframe != itemdata[a].spr) uifail("the item follows the pointer");
                  }),
             shifted(with(uiclick(ITEMS, SLOT + 50),
                          [lab, a] {
                            if (lab[50] != a || lab[3] > 0) uifail("moved to the empty slot");
                            if (pointersheet >= 0) uifail("the pointer is cleared");
                          })),
             with(uiclick(ITEMS, SLOT + 7), [] { keydowntab[SDLK_LSHIFT] = 0; }),
             with(uikey(ITEMS, SDLK_ESCAPE), [lab, a, b] {
               if (lab[7] != a || lab[50] != b) uifail("an occupied slot swaps");
             })};
  EXPECT_EQ(uirun(s, [] { viewmit(FIXA, FIXCAPA, -1); }), "");
  EXPECT_EQ(pointersheet, -1);
}

TEST_F(Treasuries, WithoutALabOnlyTheMessageButTheInfoStill) {
  const int32_t a = first;
  boxesleft = 0;
  uiscript s;
  s.name = "treasury_nolab";
  s.shots = false;
  // A plain click and a Shift click both end at the message, while button 3 opens the item's box.
  // The message's check releases Shift before the right click.
  s.steps = {uiclick(ITEMS, SLOT + 3), uikey(LABMSG, SDLK_RETURN), shifted(uiclick(ITEMS, SLOT + 3)),
             with(uikey(LABMSG, SDLK_RETURN), [] { keydowntab[SDLK_LSHIFT] = 0; }), uiclick(ITEMS, SLOT + 3, 3),
             leavebox(ITEMS),
             with(uikey(ITEMS, SDLK_ESCAPE), [a] {
               if (kingdom[FIXA].labitems[3] != a || pointersheet >= 0) uifail("nothing moved");
             })};
  EXPECT_EQ(uirun(s, [] { viewmit(FIXA, NOLAB, FIXPROPHETA); }), "");
  EXPECT_EQ(boxesleft, 1) << "the right click shows the item's box";
}

TEST_F(Treasuries, AnItemGivenToACommanderIsHisAfterTheHost) {
  turnload_hooks.password = [](const char *, char *buf, int32_t n) {
    mystrcpy(buf, FIXAPASSWORD, n);
    return 1;
  };
  const int32_t item = itemfor(FIXPROPHETA);
  ASSERT_GT(item, 0);
  // Has to come before writetestgame, so that the host's copy of the game has the item in the lab
  // too.
  kingdom[FIXA].labitems[3] = static_cast<int16_t>(item);
  writetestgame("g");
  loadedturn lt;
  ASSERT_EQ(loadturn(FIXA, "g", &lt), LOAD_PLAYED);
  const std::string name = com[FIXPROPHETA].name;
  // Reads com when called, so it serves both before the host and after the new turn is loaded.
  auto carries = [](int32_t c, int32_t it) {
    for (int16_t i : com[c].items)
      if (i == it) return true;
    return false;
  };
  uiscript s;
  s.name = "treasury_give";
  s.shots = false;
  s.steps = {with(uiclick(ITEMS, SLOT + 3),
                  [name] {
                    if (!uihastext("Exit")) uifail("the treasury is up");
                  }),
             with(uikey(ITEMS, SDLK_ESCAPE), [&] {
               if (kingdom[FIXA].labitems[3] > 0 || !carries(FIXPROPHETA, item)) uifail("the item went to him");
             })};
  ASSERT_EQ(uirun(s, [] { viewmit(FIXA, FIXCAPA, FIXPROPHETA); }), "");
  // The orders carry the turn, game number and key that loadturn returned, and hostandload then
  // works from the written files.
  save2h(FIXA, "g", lt.turn, lt.gamenbr, lt.reserved, lt.turnkey);
  ASSERT_EQ(hostandload("g", FIXTURETURN), FIXTURETURN + 1);
  EXPECT_TRUE(carries(FIXPROPHETA, item)) << name << " carries it after the host";
  for (int16_t i : kingdom[FIXA].labitems) EXPECT_NE(i, item) << "and the lab does not";
}

TEST_F(Treasuries, PoolTakesTheDeathGemsOfTheOwnLabProvincesOnly) {
  // With all other gems gone the sum is exact: 10 in stock and 3 from the prophet make 13.
  for (int32_t c = 0; c < MAXCOMS; c++) memset(com[c].gems, 0, sizeof com[c].gems);
  kingdom[FIXA].gems[DEATH] = 10;
  com[FIXPROPHETA].gems[DEATH] = 3;  // in A's capital, which has a lab
  com[FIXSCOUTA].gems[DEATH] = 4;    // in a province without one
  setunitlnr(com[FIXSCOUTA].unr, NOLAB);
  // A named mercenary serving A in the capital keeps his.
  const int32_t mu = com[FIXMERCLEADER].unr;
  // Owner and province are made to fit, so that neither of them can be what keeps his gems out of
  // the pool.
  unit[mu].owner = FIXA;
  setunitlnr(mu, FIXCAPA);
  com[FIXMERCLEADER].gems[DEATH] = 5;
  uiscript s;
  s.name = "treasury_pool";
  s.shots = false;
  s.steps = {with(uiclick(GEMS, POOL + DEATH),
                  [] {
                    if (!uihastext("10")) uifail("the stock before");
                  }),
             with(uikey(GEMS, SDLK_ESCAPE), [] {
               if (!uihastext("13")) uifail("the stock after");
             })};
  EXPECT_EQ(uirun(s, [] { viewrt(FIXA, FIXCAPA); }), "");
  EXPECT_EQ(kingdom[FIXA].gems[DEATH], 13);
  EXPECT_EQ(com[FIXPROPHETA].gems[DEATH], 0);
  EXPECT_EQ(com[FIXSCOUTA].gems[DEATH], 4);
  EXPECT_EQ(com[FIXMERCLEADER].gems[DEATH], 5);
}

TEST_F(Treasuries, APathWithoutIncomeShowsTheStockAlone) {
  // A site of A's capital that brings gems of some path.
  int32_t withincome = -1, slot = 0;
  while (slot < LANDSITES - 1 && land[FIXCAPA].sites[slot] > 0) slot++;
  // Tries one site after another in the same slot until visinc leaves a positive gemincome. The
  // last one tried stays there for the screen to show.
  for (int32_t r = 1; r < SITEROWS && sitedata[r].path != SITE_ENDPATH && withincome < 0; r++) {
    setlandsite(FIXCAPA, slot, r);
    land[FIXCAPA].siteknown[slot] = 1;
    visinc(FIXA);
    for (int32_t p = 0; p < NGEMS && withincome < 0; p++)
      if (gemincome[p] > 0) withincome = p;
  }
  ASSERT_GE(withincome, 0);
  uiscript s;
  s.name = "treasury_income";
  s.shots = false;
  s.steps = {uikey(GEMS, SDLK_ESCAPE)};
  s.steps[0].check = [] {
    int32_t shown = 0;
    for (int32_t p = 0; p < NGEMS; p++) {
      const std::string plus = "+" + std::to_string(gemincome[p]);
      if (gemincome[p] != 0 && !uihastext(plus)) uifail("path " + std::to_string(p) + " shows its income");
      shown += gemincome[p] != 0;
    }
    int32_t pluses = 0;
    // Two paths with equal income would both be satisfied by a single figure, so the figures are
    // counted too. Equal counts also rule out a figure on a path without income.
    for (int32_t i = 0; i <= highestarea; i++) pluses += guiareas[i].h > 0 && guiareas[i].text[0] == '+';
    if (pluses != shown) uifail("only the paths with income show a figure beside the stock");
  };
  EXPECT_EQ(uirun(s, [] { viewrt(FIXA, FIXCAPA); }), "");
}

}  // namespace
}  // namespace treasury_test_file

// The recruitment screen worked by clicks: what each click takes from the
// treasury and puts into the queues, how the icons show what cannot be
// done, and what the host makes of the queues.
#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "foundation/files.h"
#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_turn.h"
#include "game/fxcodes.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_costs.h"
#include "game/rules_recruit.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gfx/input.h"
#include "gui/guidata.h"
#include "host/hostturn.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/testgames.h"
#include "turn/screens/playnation.h"
#include "turn/turnload.h"
#include "turn/screens/recruit.h"
#include "worldmap/bigmap.h"

namespace recruit_test_file {
namespace {

// Each test sets up the "economy" game in the global tables, works buildarmy under a script and
// then reads the results back from land, kingdom and unit. Some stay in memory; others go on
// through the files, where the game is written, loaded as a player's turn, worked, saved as orders
// and, in one test, hosted. As all of this state is global, the fixture and the loop over the rows
// set queues, gold and type data afresh before they are used.
constexpr int32_t L = FIXCAPA;



// The first type of a recruitment list of A's capital.
int32_t firstof(int32_t mode, int32_t skip = 0) {
  // Rebuilds the global slist, so an earlier list is lost. slist.last is the highest index, so
  // skip 1 needs at least two entries; -1 says there are too few.
  createslist(L, mode);
  return slist.last >= skip ? slist.mon[skip] : -1;
}

// Only the lengths are set to 0; the old entries stay in the arrays but no longer count. The cast
// brings the complement back to 16 bits, and the other bits of lflags are kept.
void emptyqueues(landrec &l) {
  l.cqlen = l.uqlen = 0;
  l.cpaid = l.upaid = 0;
  l.crepeat = l.urepeat = 0;
  l.lflags &= static_cast<uint16_t>(~(LF_CSLOW | LF_USLOW));
}

// The area of an action in the current frame, null without one.
const guiarea *areaof(int32_t action) {
  // Areas without height are passed over. The result points into the global table, so it holds
  // only for the frame in which it was asked for.
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && guiareas[i].action == action) return &guiareas[i];
  return nullptr;
}

bool helpsays(int32_t action, const std::string &text) {
  const guiarea *a = areaof(action);
  // False also when the action has no area or the area has no help, so helptexts is not read at a
  // negative index.
  return a && a->help >= 0 && std::string(helptexts[a->help]).find(text) != std::string::npos;
}

// Puts a check onto a step that already exists, replacing the one it had, so that one step can
// both look and click. The shift row relies on the check running before its click takes effect.
uistep with(uistep s, std::function<void()> check) {
  s.check = std::move(check);
  return s;
}

void setlimit(int32_t mnr, int32_t limit) {
  monrow &m = mondata[mnr];
  // Uses the first slot that either holds a limit already or is free, so a limit met first is
  // overwritten. When all MONFX slots hold other effects, nothing changes.
  for (int32_t i = 0; i < MONFX; i++)
    if (m.fxid[i] == AB_RECLIMIT || m.fxid[i] == 0) {
      m.fxid[i] = AB_RECLIMIT;
      m.fxval[i] = static_cast<int16_t>(limit);
      return;
    }
}

// The types and costs are taken from the lists of the loaded game, not written down, so the tests
// follow the game data. mondata is not restored by loading a game here; the type changed by
// setlimit is put back from savedmon.
class Recruitment : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    resetgeneral();
    // A relative path, which playedorders uses again when it reads the orders file back.
    mystrcpy(savepath, "saves", PATHSIZE);
    mkdir("saves", 0755);
    global_mappic[0] = bigmap.name[0] = 0;
    ASSERT_TRUE(maketestgame("economy"));
    emptyqueues(land[L]);
    land[L].unrest = 0;
    land[L].respool = 0;
    // The starting gold that the rows compare with; the loop sets it again for each of them.
    kingdom[FIXA].gold = 1000;
    unittype = firstof(SL_UNITS);
    comtype = firstof(SL_COMS);
    ASSERT_GE(unittype, 0);
    ASSERT_GE(comtype, 0);
    ucost = getgcost(unittype, 0);
    ccost = getgcost(comtype, 1);
    // A free type would let the gold checks pass without anything having been paid.
    ASSERT_GT(ucost, 0);
    ASSERT_GT(ccost, 0);
    savedmon = mondata[unittype];
  }
  void TearDown() override {
    mondata[unittype] = savedmon;
    // A script that stops between pressing and releasing shift would otherwise leave the key down
    // for the next test.
    keydowntab[SDLK_LSHIFT] = 0;
    turnload_hooks = {};
    ScreenTest::TearDown();
  }
  int32_t unittype = -1, comtype = -1, ucost = 0, ccost = 0;
  monrow savedmon{};
};

// Each row: the table as the row sets it, the clicks (and keys) on the
// screen of a province, and the gold, queues and icons afterwards.
TEST_F(Recruitment, ClicksTakeGoldAndFillTheQueues) {
  // steps is a function and not a finished list because some rows need the province lists of the
  // game as it stands after before has run.
  struct row {
    const char *what;
    int32_t lnr;
    std::function<void()> before;
    std::function<std::vector<uistep>()> steps;
    std::function<std::string()> after;  // empty when right
  };
  // Short copies for the lambdas below, which hold them by reference; the rows are worked within
  // this function, so they stay valid.
  const int32_t u = unittype, c = comtype, uc = ucost, cc = ccost;
  // The action is 10000 plus the type for a unit and 20000 plus the type for a commander. Entries
  // already in the unit queue have 200 plus their place.
  auto click = [](int32_t action) { return uiclick("Recruitment", action); };
  const std::vector<row> rows = {
      {"a unit takes its gold at once", L, [] {},
       [&] { return std::vector<uistep>{click(10000 + u)}; },
       [&] {
         const landrec &l = land[L];
         if (l.uqlen != 1 || l.uqueue[0] != u || l.upaid != 1) return std::string("not queued and paid");
         return kingdom[FIXA].gold == 1000 - uc ? std::string() : "gold " + std::to_string(kingdom[FIXA].gold);
       }},
      {"shift with gold for four queues four", L, [&] { kingdom[FIXA].gold = 4 * uc + uc - 1; },
       [&] {
         // Shift is released in a step of its own, so that it is still down while the click is
         // handled.
         return std::vector<uistep>{with(click(10000 + u), [] { keydowntab[SDLK_LSHIFT] = 1; }),
                                    with(uicheck("Recruitment", [] {}), [] { keydowntab[SDLK_LSHIFT] = 0; })};
       },
       [&] {
         if (land[L].uqlen != 4) return "queued " + std::to_string(land[L].uqlen);
         return kingdom[FIXA].gold == uc - 1 ? std::string() : "gold " + std::to_string(kingdom[FIXA].gold);
       }},
      {"a commander takes its gold; the eleventh does nothing", L,
       [&] {
         // Nine commanders are queued and paid beforehand, so the first click fills the tenth
         // place and the second finds none. The gold must drop by one commander's cost, not by
         // two.
         landrec &l = land[L];
         for (int32_t i = 0; i < 9; i++) l.cqueue[i] = static_cast<int16_t>(c);
         l.cqlen = 9, l.cpaid = 9;
       },
       [&] { return std::vector<uistep>{click(20000 + c), click(20000 + c)}; },
       [&] {
         if (land[L].cqlen != 10 || land[L].cpaid != 10) return "queued " + std::to_string(land[L].cqlen);
         return kingdom[FIXA].gold == 1000 - cc ? std::string() : "gold " + std::to_string(kingdom[FIXA].gold);
       }},
      {"the 101st unit does nothing", L,
       [&] {
         // The queue starts full, so the click must change neither its length nor the gold.
         landrec &l = land[L];
         for (int32_t i = 0; i < UQUEUELEN; i++) l.uqueue[i] = static_cast<int16_t>(u);
         l.uqlen = UQUEUELEN, l.upaid = UQUEUELEN;
       },
       [&] { return std::vector<uistep>{click(10000 + u)}; },
       [&] {
         if (land[L].uqlen != UQUEUELEN) return "queued " + std::to_string(land[L].uqlen);
         return kingdom[FIXA].gold == 1000 ? std::string() : "gold " + std::to_string(kingdom[FIXA].gold);
       }},
      {"unrest 100 allows nothing", L, [] { land[L].unrest = 100; },
       [&] {
         return std::vector<uistep>{
             with(click(10000 + u),
                  [&] {
                    // The check sits on the unit click but looks at the commander's icon, so one
                    // step covers both kinds.
                    const guiarea *a = areaof(20000 + c);
                    if (!a || a->alpha > 0.41f) uifail("the commanders are drawn faded");
                    if (!helpsays(10000 + u, "(unrest too high)")) uifail("the units say why");
                  }),
             click(20000 + c)};
       },
       [&] {
         if (land[L].uqlen || land[L].cqlen) return std::string("something was queued");
         return kingdom[FIXA].gold == 1000 ? std::string() : "gold " + std::to_string(kingdom[FIXA].gold);
       }},
      {"a besieged province allows nothing", FIXBESIEGED,
       [] {
         // The loop resets only the capital, so this province is prepared here. Unrest 0 makes
         // sure that the siege is the reason for the refusal.
         emptyqueues(land[FIXBESIEGED]);
         land[FIXBESIEGED].unrest = 0;
       },
       [&] {
         // Both lists go through the same global slist, so the first type must be copied out
         // before the second call replaces it.
         createslist(FIXBESIEGED, SL_UNITS);
         const int32_t bu = slist.last >= 0 ? slist.mon[0] : 0;
         createslist(FIXBESIEGED, SL_COMS);
         const int32_t bc = slist.last >= 0 ? slist.mon[0] : 0;
         return std::vector<uistep>{
             with(click(10000 + bu),
                  [] {
                    // The same lists as in an own province, every icon refused.
                    int32_t n = 0;
                    // The range 10000 to 29999 takes in units and commanders and leaves out the
                    // queue entries and the other buttons.
                    for (int32_t i = 0; i <= highestarea; i++) {
                      const guiarea &g = guiareas[i];
                      if (g.h <= 0 || g.action < 10000 || g.action >= 30000) continue;
                      n++;
                      if (g.help < 0 || !strstr(helptexts[g.help], "(cannot recruit while besieged)"))
                        uifail("every icon says why");
                    }
                    // Without this count a screen that lists no icons at all would pass the loop
                    // above.
                    if (!n) uifail("no icon listed");
                  }),
             click(20000 + bc)};
       },
       [] {
         if (land[FIXBESIEGED].uqlen || land[FIXBESIEGED].cqlen) return std::string("something was queued");
         return kingdom[FIXA].gold == 1000 ? std::string() : "gold " + std::to_string(kingdom[FIXA].gold);
       }},
      {"a type with limit 2 queued three times draws the third faded", L,
       [&] {
         // The change to mondata lasts beyond this row; the loop puts the saved entry back before
         // the next.
         setlimit(u, 2);
         // Plenty in the pool, so that the limit and not a lack of resources is what fades the
         // third entry.
         land[L].respool = 5000;
       },
       [&] {
         return std::vector<uistep>{click(10000 + u), click(10000 + u), click(10000 + u),
                                    uicheck("Recruitment", [] {
                                      // The three entries of the unit queue. The third is drawn
                                      // faded but stays queued: the limit does not refuse the
                                      // click.
                                      const guiarea *a0 = areaof(200), *a1 = areaof(201), *a2 = areaof(202);
                                      if (!a0 || !a1 || !a2) uifail("three entries");
                                      if (a0->alpha < 1 || a1->alpha < 1) uifail("the first two are drawn normally");
                                      if (a2->alpha > 0.51f) uifail("the third is faded");
                                    })};
       },
       [] { return land[L].uqlen == 3 ? std::string() : "queued " + std::to_string(land[L].uqlen); }},
      {"t from (1, 0) sets both marks, then clears both", L, [] { land[L].crepeat = 1; },
       [&] {
         // From (1, 0) a key that toggled each mark by itself would give (0, 1). The first press
         // must therefore set both, and only the second, finding both set, clears them.
         auto bothset = [] {
           if (land[L].crepeat != 1 || land[L].urepeat != 1) uifail("both marks set");
         };
         return std::vector<uistep>{uikey("Recruitment", 't'), uicheck("Recruitment", bothset),
                                    uikey("Recruitment", 't')};
       },
       [] {
         return land[L].crepeat == 0 && land[L].urepeat == 0 ? std::string() : std::string("both marks cleared");
       }},
      {"Reset recruitment gives all the gold back and empties the pool", L,
       [] {
         // A rest in the pool and a slow mark are there beforehand, so the check can tell that the
         // reset clears them as well as the queues.
         land[L].respool = 77;
         land[L].lflags |= LF_USLOW;
       },
       [&] {
         return std::vector<uistep>{click(10000 + u), click(10000 + u), click(20000 + c),
                                    uiclicktext("Recruitment", "Reset recruitment")};
       },
       [] {
         // Two units and a commander were paid, so 2 * uc + cc must come back to reach 1000 again.
         const landrec &l = land[L];
         if (l.uqlen || l.cqlen || l.upaid || l.cpaid) return std::string("the queues are emptied");
         if (l.respool != 0 || (l.lflags & LF_USLOW)) return std::string("the pool is emptied");
         return kingdom[FIXA].gold == 1000 ? std::string() : "gold " + std::to_string(kingdom[FIXA].gold);
       }},
  };
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    // The clicks of a row change the global game, so each row starts from a new one. The saved
    // monster entry is put back separately, and before runs last so that its settings are not
    // overwritten.
    ASSERT_TRUE(maketestgame("economy"));
    emptyqueues(land[L]);
    land[L].unrest = 0;
    land[L].respool = 0;
    kingdom[FIXA].gold = 1000;
    mondata[unittype] = savedmon;
    r.before();
    uiscript s;
    s.name = "recruitment_clicks";
    s.shots = false;
    s.steps = r.steps();
    // Leaves the screen so that buildarmy returns and the tables can be checked.
    s.steps.push_back(uikey("Recruitment", SDLK_ESCAPE));
    const int32_t lnr = r.lnr;
    EXPECT_EQ(uirun(s, [lnr] { buildarmy(lnr, FIXA); }), "");
    EXPECT_EQ(r.after(), "");
  }
}

// The turn loaded from the game's files as the player gets it, with the
// screen worked under the script, and the orders file saved: its bytes.
std::string playedorders(const std::vector<uistep> &steps) {
  // A failure comes back as a short text in place of the file's bytes, which is why the callers
  // first demand more than 100 characters.
  loadedturn lt;
  if (loadturn(FIXA, "g", &lt) != LOAD_PLAYED) return "no turn";
  // Without steps the screen is not opened at all, which gives the orders file of an untouched
  // turn to compare with.
  if (!steps.empty()) {
    uiscript s;
    s.name = "recruitment_orders";
    s.shots = false;
    s.steps = steps;
    s.steps.push_back(uikey("Recruitment", SDLK_ESCAPE));
    const std::string why = uirun(s, [] { buildarmy(L, FIXA); });
    if (!why.empty()) return why;
  }
  // Turn, game number and key are those of the loaded turn, passed on unchanged, so that two runs
  // over the same turn can differ only through what was done on the screen.
  save2h(FIXA, "g", lt.turn, lt.gamenbr, lt.reserved, lt.turnkey);
  return slurpfile("saves/g/" + std::string(nationdata[FIXA].stem) + ".2h");
}

// The unit box of a type shows over the screen; when it is a box of its own
// it is left again.
int32_t unitboxes = 0;  // unit boxes that leaveunitbox closed

uistep leaveunitbox() {
  // With the recruitment box still up there is nothing to leave and nothing is counted. Otherwise
  // Escape is pressed and released, and the counter tells the test how many separate boxes came
  // up.
  uistep s = uicheck("", [] {
    if (uiboxup("Recruitment")) return;
    unitboxes++;
    pushkey(SDLK_ESCAPE, 27, 0, true), pushkey(SDLK_ESCAPE, 27, 0, false);
  });
  s.frames = 3;
  return s;
}

TEST_F(Recruitment, RightClicksShowTheBoxAndLeaveTheOrdersAlone) {
  // Queued before the game is written, so that the entries are in the turn that playedorders loads
  // and the queued commander can be clicked.
  land[L].uqlen = 1, land[L].uqueue[0] = static_cast<int16_t>(unittype), land[L].upaid = 1;
  land[L].cqlen = 1, land[L].cqueue[0] = static_cast<int16_t>(comtype), land[L].cpaid = 1;
  writetestgame("g");
  // Answers the password question of the loading turn, as no one is there to type; TearDown clears
  // the hook.
  turnload_hooks.password = [](const char *, char *buf, int32_t n) {
    mystrcpy(buf, FIXAPASSWORD, n);
    return 1;
  };
  const std::string plain = playedorders({});
  ASSERT_GT(plain.size(), 100u) << plain;
  unitboxes = 0;
  // The last argument, 3, is the right mouse button. Each look is followed by the step that closes
  // its box, and the final check waits for the recruitment box to be back.
  const std::string looked = playedorders({uiclick("Recruitment", 20000 + comtype, 3), leaveunitbox(),
                                           uiclick("Recruitment", 100, 3), leaveunitbox(),
                                           uiclick("Recruitment", 10000 + unittype, 3), leaveunitbox(),
                                           uicheck("Recruitment", [] {})});
  EXPECT_EQ(unitboxes, 3) << "a box for the commander type, the queued commander and the unit type";
  // Compared inside EXPECT_TRUE so that a failure prints the two sizes and not the raw bytes of
  // the files.
  EXPECT_TRUE(looked == plain) << "the orders file changed: " << looked.size() << " bytes against " << plain.size();
}

TEST_F(Recruitment, TheHostRecruitsTheQueuesAsTheResourcesAllow) {
  // Must be set before the game is written, since the host works from the files and not from these
  // tables.
  land[L].respool = 2000;  // enough for every recruit of the month
  writetestgame("g");
  turnload_hooks.password = [](const char *, char *buf, int32_t n) {
    mystrcpy(buf, FIXAPASSWORD, n);
    return 1;
  };
  int32_t before = 0;
  // Counted before the turn is played and hosted, because loading replaces the unit table. Each
  // comparison adds 0 or 1.
  for (int32_t x = firstlandunit(L); x >= 0; x = nextlandunit(L, x)) before += unit[x].mnr == unittype;
  const std::string orders = playedorders({uiclick("Recruitment", 10000 + unittype),
                                           uiclick("Recruitment", 10000 + unittype),
                                           uiclick("Recruitment", 20000 + comtype)});
  ASSERT_GT(orders.size(), 100u) << orders;
  // Hosts one turn from the saved orders and loads the result, so the tables read below are those
  // of the following turn.
  ASSERT_EQ(hostandload("g", FIXTURETURN), FIXTURETURN + 1);
  int32_t units = 0, coms = 0;
  for (int32_t x = firstlandunit(L); x >= 0; x = nextlandunit(L, x)) {
    if (unit[x].owner != FIXA) continue;
    // Units and commanders share one table: cnr is negative for a unit and 0 or more for a
    // commander.
    units += unit[x].mnr == unittype && unit[x].cnr < 0;
    coms += unit[x].mnr == comtype && unit[x].cnr >= 0;
  }
  // Exactly the two ordered units are added. For commanders one or more is enough, as those who
  // stood in the province before are not subtracted.
  EXPECT_EQ(units, before + 2);
  EXPECT_GE(coms, 1);
  // The host takes what it recruited out of the queues, so nothing of the three orders may be left
  // waiting.
  EXPECT_EQ(land[L].uqlen, 0);
  EXPECT_EQ(land[L].cqlen, 0);
}

TEST_F(Recruitment, TheScreenLooksAsStored) {
  landrec &l = land[L];
  // With only one type in the list the second falls back to the first. Otherwise the queue
  // alternates, the first type at places 0, 2 and 4 and the second at 1, 3 and 5.
  const int32_t second = firstof(SL_UNITS, 1) >= 0 ? firstof(SL_UNITS, 1) : unittype;
  for (int32_t i = 0; i < 6; i++) l.uqueue[i] = static_cast<int16_t>(i % 2 ? second : unittype);
  l.uqlen = 6, l.upaid = 6;
  l.cqueue[0] = l.cqueue[1] = static_cast<int16_t>(comtype);
  l.cqlen = 2, l.cpaid = 2;
  // Only the commanders' repeat mark is set, so the picture shows one mark on and one off.
  l.crepeat = 1;
  uiscript s;
  s.name = "recruitment_picture";
  s.steps = {uicheck("Recruitment",
                     [] {
                       // matchpicture returns the reason for a mismatch and an empty string when
                       // the frame agrees with the stored one.
                       const std::string why = matchpicture(lastframe, storedpictures() + "/recruitment.tga");
                       if (!why.empty()) uifail(why);
                     }),
             uikey("Recruitment", SDLK_ESCAPE)};
  s.steps[0].frames = 5;
  EXPECT_EQ(uirun(s,
                  [] {
                    // Parks the pointer in the corner before the screen opens, so that its place
                    // is the same in each run and it does not rest on an icon.
                    SDL_WarpMouse(5, 5);
                    buildarmy(L, FIXA);
                  }),
            "");
}

}  // namespace
}  // namespace recruit_test_file

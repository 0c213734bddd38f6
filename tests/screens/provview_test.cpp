// The province view worked as a player works it: tokens clicked, the map
// clicked for move orders that the host then carries out, the panels read
// off the built GUI areas, and every key that opens a side screen.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/strings.h"
#include "foundation/tga.h"
#include "turn/infolevel.h"
#include "game/files_header.h"
#include "game/files_master.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/provlinks.h"
#include "worldmap/nbors.h"
#include "game/records_land.h"
#include "game/enchantments.h"
#include "game/records_ench.h"
#include "game/records_tables.h"
#include "magic/spells.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/forts.h"
#include "gamedata/general.h"
#include "gamedata/nations.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/programrun.h"
#include "game/records_gameinfo.h"
#include "game/msgs.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/fixturegame.h"
#include "tests/support/game/testgames.h"
#include "turn/playturn.h"
#include "turn/provview.h"
#include "game/rules_income.h"
#include "turn/screens/playnation.h"
#include "turn/selection.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/mapview.h"
#include "worldmap/screens/overlay.h"

namespace provview_test_file {
namespace {

const int32_t SCOUTBODY = 8;

std::string logtext() { return slurpfile("log.txt"); }

int32_t count(const std::string &s, const std::string &what) {
  int32_t n = 0;
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
  return n;
}

void giveability(int32_t u, int32_t fx, int32_t value) {
  for (int32_t i = 0; i < 4; i++)
    if (unit[u].fxid[i] == 0) {
      unit[u].fxid[i] = static_cast<uint16_t>(fx), unit[u].fxval[i] = static_cast<int16_t>(value);
      return;
    }
}

uistep with(uistep s, std::function<void()> check) {
  s.check = std::move(check);
  return s;
}

const guiarea *areashowing(const std::string &text) {
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && text == guiareas[i].text) return &guiareas[i];
  return nullptr;
}

// The viewed province as the panel names it.
bool viewing(int32_t p) {
  const std::string tail = " (" + std::to_string(p) + ")";
  for (int32_t i = 0; i <= highestarea; i++) {
    const std::string t = guiareas[i].text;
    if (guiareas[i].h > 0 && guiareas[i].x == 20 && guiareas[i].y == 570 && t.size() > tail.size() &&
        t.compare(t.size() - tail.size(), tail.size(), tail) == 0)
      return true;
  }
  return false;
}

// The next click on the map lands on the province: the camera centres it.
uistep clickmapon(int32_t p, bool shift = false) {
  return with(uiclick("End turn", 15), [p, shift] {
    mapcamx = landgeo[p].x, mapcamy = landgeo[p].y;
    keydowntab[SDLK_LSHIFT] = shift ? 1 : 0;
  });
}

// The game's own map picture in its directory: a plain green field that
// holds every province, so that no wrapped copy lies nearer a click.
void mappicture(const std::string &dir) {
  std::vector<uint8_t> pix(512 * 512 * 4);
  for (size_t i = 0; i < pix.size(); i += 4) pix[i] = 40, pix[i + 1] = 120, pix[i + 2] = 40, pix[i + 3] = 255;
  ASSERT_EQ(savetga32(pix.data(), 512, 512, (dir + global_mappic).c_str()), 1);
}

void openview() { viewland(FIXCAPA, FIXA, 0, "g", FIXTURETURN, FIXTUREGAMENBR, 0, 0, FIXTUREKEY); }

class ProvinceScreen : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    registerprovviewscreens();
    resetgeneral();
    mystrcpy(savepath, "saves", PATHSIZE);
    mkdir("saves", 0755);
    makefixturegame();
    writefixturegame("g");
    flushmap("");  // the map background without a picture, also after a game that had one
    global_mappic[0] = bigmap.name[0] = 0;
    bigmap.w = bigmap.h = 512;  // the camera keeps inside a map that holds every province
    mapzoom = 1;
    zoomlevel = -1;
  }
  void TearDown() override {
    keydowntab[SDLK_LSHIFT] = 0;
    dbglevel = 1;
    showbuttons = 1;
    ScreenTest::TearDown();
  }
};

// Each row: the scout, standing in A's province 6, is sent by a map click;
// the orders file then goes to the host, and the new master file has him
// where he was sent.
TEST_F(ProvinceScreen, ProvinceMoves) {
  struct row {
    const char *what;
    int32_t target, sneak, pillage, shift, order;
  } rows[] = {
      {"own province", FIXCAPA, 0, 0, 0, 1},
      {"sneaking into an enemy's", 11, 1, 0, 0, 2},
      {"raiding an enemy's", 11, 0, 1, 1, 65},
  };
  const std::string prompt = std::string("Enter password for ") + nationdata[FIXA].name;
  for (const row &r : rows) {
    SCOPED_TRACE(r.what);
    ASSERT_TRUE(maketestgame("economy"));
    setunitlnr(SCOUTBODY, 6);
    com[FIXSCOUTA].host_order = 0;
    const std::string scoutname = com[FIXSCOUTA].name;
    if (r.sneak) giveability(SCOUTBODY, 109, 100);
    if (r.pillage) giveability(SCOUTBODY, 131, 5);
    writetestgame("g");
    mappicture("saves/g/");
    clearacceptedpasswords();
    const std::string before = logtext();
    uiscript s;
    s.name = "provincemoves";
    s.shots = false;
    s.steps = {uitype(prompt, FIXAPASSWORD), uikey(prompt, SDLK_RETURN),
               uikey("Messages", SDLK_ESCAPE),  // the turn's messages open on its first frame
               uicheck("End turn", [] { gotoland = 6; }),
               uiclick("End turn", 1000 + FIXSCOUTA), clickmapon(r.target, r.shift != 0),
               with(uikey("End turn", 'e'), [&r] {
                 keydowntab[SDLK_LSHIFT] = 0;
                 if (com[FIXSCOUTA].host_order != r.order || com[FIXSCOUTA]._a1 != r.target)
                   uifail("order " + std::to_string(com[FIXSCOUTA].host_order) + " to " +
                          std::to_string(com[FIXSCOUTA]._a1));
               })};
    quitflag = 0;
    int32_t played = 0;
    ASSERT_EQ(uirun(s, [&] { played = ppt(FIXA, "g"); }), "");
    ASSERT_EQ(played, 1);
    ASSERT_EQ(hostfixed("g", FIXTURETURN), 0);  // a fixed clock: the turn hosts alike every run
    int32_t turn = -1;
    FILE *f = readfileheader("g", 0, -1, 1, -1, &turn, nullptr, nullptr, nullptr, 1);
    ASSERT_TRUE(f);
    cleargame(1);
    ASSERT_TRUE(getfatherland(f));
    fclose(f);
    EXPECT_EQ(turn, FIXTURETURN + 1);
    const int32_t at = unit[SCOUTBODY].lnr, hp = unit[SCOUTBODY].hp;
    // Or he fought for it, or raided it: A's new turn tells of him there.
    f = readfileheader("g", 0, -1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
    ASSERT_TRUE(f);
    cleargame(1);
    ASSERT_TRUE(getturndata(FIXA, f));
    fclose(f);
    bool reported = false;
    for (int32_t m = 0; m <= highestmsg; m++) {
      const std::string t = msg[m].text;
      reported |= msg[m].receiver == FIXA && t.find(scoutname) != std::string::npos && t.find(land[r.target].name) != std::string::npos;
    }
    // Starting from a quiet province of his own, a fallen scout fell fighting for the target.
    EXPECT_TRUE(at == r.target || reported || hp <= 0) << "stands in " << at << " hp " << hp;
    const std::string log = logtext().substr(before.size());
    EXPECT_EQ(log.find("has an invalid host_order"), std::string::npos) << log;
  }
}

// An army held back by an immobile soldier asks; "stay put" leaves it defending.
TEST_F(ProvinceScreen, AnImmobileArmyAsksAndStaysPut) {
  unit[2].fxid[0] = 425, unit[2].fxval[0] = -50;  // a soldier of the prophet's squad cannot move
  uiscript s;
  s.name = "immobile";
  s.shots = false;
  s.steps = {uiclick("End turn", 1000 + FIXPROPHETA), clickmapon(2),
             with(uiclick("This army is immobile", 2),
                  [] {
                    if (!uiboxup("remove immobile units")) uifail("no choice to remove them: " + uiboxesseen());
                  }),
             with(uikey("End turn", 'e'), [] {
               if (com[FIXPROPHETA].host_order != 0 || com[FIXPROPHETA]._a1 != -1)
                 uifail("the prophet has order " + std::to_string(com[FIXPROPHETA].host_order));
             })};
  EXPECT_EQ(uirun(s, openview), "");
}

// The neighbours' arrows by border kind as the map file gives them: a river
// (2) draws a river arrow, a mountain pass (1) a pass arrow.
TEST_F(ProvinceScreen, NeighbourArrowsByBorderKind) {
  const int32_t nb = landgeo[FIXCAPA].nbr[0];
  ASSERT_GT(nb, 0);
  kingdom[FIXA].mapfilter = static_cast<int16_t>(kingdom[FIXA].mapfilter | 0x20);
  for (const int32_t kind : {BORDER_RIVER, BORDER_PASS}) {
    clrnborspec(FIXCAPA, nb, BORDER_RIVER | BORDER_PASS);
    setnborspec(FIXCAPA, nb, kind);
    int32_t rivers = 0, passes = 0;
    uiscript s;
    s.name = "provarrows";
    s.shots = false;
    s.steps = {with(uikey("End turn", 'e'), [&] {
      for (int32_t i = 0; i <= highestarea; i++) {
        const guiarea &g = guiareas[i];
        if (g.h == 0 || g.sprfile != 28) continue;
        rivers += g.sprnr == 49 || g.sprnr == 27;
        passes += g.sprnr == 48 || g.sprnr == 47;
      }
    })};
    EXPECT_EQ(uirun(s, openview), "");
    EXPECT_EQ(rivers > 0, kind == BORDER_RIVER) << kind;
    EXPECT_EQ(passes > 0, kind == BORDER_PASS) << kind;
  }
}

TEST_F(ProvinceScreen, PanelTexts) {
  land[FIXCAPA].unrest = 50;
  const int32_t cutoff = 13;  // A's, with no way to a fort of A
  land[cutoff].owner = land[cutoff].fortowner = FIXA;
  uiscript s;
  s.name = "provpanel";
  s.shots = false;
  auto colour = [](const std::string &text, bool red) {
    const guiarea *a = areashowing(text);
    if (!a) uifail("no \"" + text + "\"");
    if ((a->green < 0.5f) != red) uifail("\"" + text + "\" should " + (red ? "" : "not ") + "be red");
  };
  auto income = [colour](int32_t p, bool red) {
    colour("Income " + std::to_string(gi(p, red ? FIXA : land[p].fortowner)), red);
  };
  s.steps = {
      uicheck("End turn",
              [colour, income] {
                colour("Unrest 50", true);
                income(FIXCAPA, false);
                land[FIXCAPA].unrest = 49;
              }),
      with(uikey("End turn", '#'),
           [colour] {
             colour("Unrest 49", false);
             // The scales: no gap where a scale is 0.
             int32_t candles = 0;
             float first = -1;
             for (int32_t i = 0; i <= highestarea; i++) {
               if (guiareas[i].h <= 0) continue;
               if (guiareas[i].action == 79) candles++;
               if (guiareas[i].action >= 80 && guiareas[i].action <= 85 && first < 0) first = guiareas[i].x;
             }
             if (first != 20 + 8 * candles + 12) uifail("the first scale at " + std::to_string(first));
           }),
      uitype("Goto province number", "15"),
      uikey("Goto province number", SDLK_RETURN),
      uicheck("End turn", [] { land[15].viewinfo &= static_cast<uint16_t>(~IL_NAME); }),
      with(uikey("End turn", '#'),
           [] {
             if (!areashowing("??? (15)")) uifail("an unknown name should show as ??? (15)");
           }),
      uitype("Goto province number", std::to_string(cutoff)),
      uikey("Goto province number", SDLK_RETURN),
      with(uikey("End turn", '#'), [income] { income(13, true); }),
      uitype("Goto province number", std::to_string(FIXCAPB)),
      uikey("Goto province number", SDLK_RETURN),
      with(uikey("End turn", 'e'), [income] { income(FIXCAPB, false); }),
  };
  EXPECT_EQ(uirun(s, openview), "");
}

// 'h' hides the side panel; the column of buildings moves up to 475 and the
// keys of the hidden buttons still act. Every side screen's key reaches it once.
TEST_F(ProvinceScreen, KeysReachTheirScreens) {
  // A stand-in logs its line; a built screen shows its box, which Esc leaves.
  const std::string fort = fortdata[land[FIXCAPA].fort].name;
  const struct {
    int32_t key;
    const char *callee;
    std::string box;
  } keys[] = {{'r', "buildarmy", "Recruitment"},
              {'b', "hiremercs", "Hire Mercenaries"},
              {SDLK_F1, "nationoverview", "Nation Overview"},
              {SDLK_F2, "graphscreen", "Provinces"},
              {SDLK_F3, "halloffame", "Hall of Fame"},
              {SDLK_F4, "pretenders", "Pretenders of the World"},
              {SDLK_F7, "viewrt", "Magic Resource Treasury"},
              {SDLK_F8, "viewmit", "Magic Item Treasury"},
              {SDLK_F9, "thronescreen", "Thrones of Quellaris"},
              {'o', "vt", "Temple"},
              {'f', "castlebox", fort},
              {SDLK_ESCAPE, "settingsmenu", "Settings"}};
  uiscript s;
  s.name = "provkeys";
  s.shots = false;
  s.steps.push_back(uikey("End turn", 'h'));
  s.steps.push_back(uicheck("Fortification", [] {
    if (areashowing("Army setup")) uifail("the side panel should be hidden");
    const guiarea *f = areashowing("Fortification");
    if (!f || f->y != 475 + 3) uifail("the buildings should start at 475");
  }));
  for (const auto &k : keys) {
    s.steps.push_back(uikey("Fortification", k.key));
    if (!k.box.empty()) s.steps.push_back(uikey(k.box, SDLK_ESCAPE));
  }
  // The screens already built: research, the global enchantments, an
  // enchantment of the province, letters, the key help, the battle lists (none here).
  const int32_t e = newench(40, FIXCAPA, com[FIXGODA].unr, 3);
  ASSERT_GE(e, 0);
  ench[e].spell = static_cast<int16_t>(spellname2nbr("Raise Fortress"));
  s.steps.push_back(uikey("Fortification", SDLK_F5));
  s.steps.push_back(uikey("Magic Research", SDLK_ESCAPE));
  s.steps.push_back(uikey("Fortification", SDLK_F6));
  s.steps.push_back(uikey("Global Enchantments", SDLK_ESCAPE));
  s.steps.push_back(uiclick("Fortification", 30000 + e));
  s.steps.push_back(uikey("Enchantment", SDLK_ESCAPE));
  // The army set-up of the province and of the armies heading for it,
  // province defence and its description.
  s.steps.push_back(uikey("Fortification", 't'));
  s.steps.push_back(uikey(std::string(land[FIXCAPA].name) + ", 0 units in garrison", SDLK_ESCAPE));
  s.steps.push_back(uikey("Fortification", 'y'));
  s.steps.push_back(uikey(std::string("Units moving to ") + land[FIXCAPA].name, SDLK_ESCAPE));
  s.steps.push_back(uikey("Fortification", 'd'));
  s.steps.push_back(uikey("Province Defence", SDLK_ESCAPE));
  s.steps.push_back(uiclick("Fortification", 19, 3));
  s.steps.push_back(uicheck("", [] {
    if (uiboxup("Fortification")) uifail("the description should be up");
    pushkey(SDLK_ESCAPE, 27, 0, true);
    pushkey(SDLK_ESCAPE, 27, 0, false);
  }));
  s.steps.push_back(uikey("Fortification", 's'));
  s.steps.push_back(uikey("Messages", SDLK_ESCAPE));
  s.steps.push_back(uikey("Fortification", '?'));
  s.steps.push_back(uikey("Main Screen Shortcuts", SDLK_ESCAPE));
  s.steps.push_back(uikey("Fortification", 'c'));
  s.steps.push_back(uikey("Fortification", 'v'));
  s.steps.push_back(uikey("Fortification", 'h'));
  s.steps.push_back(uikey("End turn", 'e'));
  const std::string before = logtext();
  EXPECT_EQ(uirun(s, openview), "");
  const std::string log = logtext().substr(before.size());
  for (const auto &k : keys) {
    const std::string line = std::string(k.callee) + ": not built yet";
    EXPECT_EQ(count(log, line), k.box.empty() ? 1 : 0) << line;
  }
}

TEST_F(ProvinceScreen, SelectionFiltersAndIdleCommanders) {
  setunitlnr(SCOUTBODY, 2);
  unit[1].fxid[0] = 310, unit[1].fxval[0] = 1;  // the prophet's order is frozen
  const int32_t one = filterkey(kingdom[FIXA].mapfilter, '1');
  uiscript s;
  s.name = "provactions";
  s.shots = false;
  s.steps = {
      uikey("End turn", 'a'),
      with(uikey("End turn", 'a'),
           [] {
             if (selcomlast != 0 || selcoms[0] != FIXGODA) uifail("'a' selects the god alone");
           }),
      with(uikey("End turn", '1'),
           [] {
             if (selcomlast != -1) uifail("a second 'a' deselects");
           }),
      with(uicheck("End turn", [] { pushkey(SDLK_TAB, 9, 0, true); }),
           [one] {
             if (kingdom[FIXA].mapfilter != one) uifail("'1' is written back");
             pushkey(SDLK_TAB, 9, 0, true);
           }),
      uikey("End turn", '2'),
      with(uicheck("End turn", [] {}),
           [one] {
             if ((mapfilter & 0x7dd) != 0x7dd) uifail("TAB shows every filter");
             if (kingdom[FIXA].mapfilter != one) uifail("with TAB held nothing is written back");
             pushkey(SDLK_TAB, 9, 0, false);
           }),
      uikey("End turn", 'n'),
      with(uikey("End turn", 'n'),
           [] {
             if (!viewing(FIXCAPA) || firstselcom() != FIXGODA) uifail("'n' finds the god first");
           }),
      with(uikey("End turn", 'n'),
           [] {
             if (!viewing(2) || firstselcom() != FIXSCOUTA) uifail("then the scout in 2");
           }),
      with(uikey("End turn", 'j'),
           [] {
             if (!viewing(FIXCAPA)) uifail("and wraps from the last province to 1");
           }),
      with(uikey("End turn", '#'),
           [] {
             if (!viewing(2)) uifail("'j' goes back to the scout");
           }),
      uitype("Goto province number", "3"),
      uikey("Goto province number", SDLK_RETURN),
      with(uikey("End turn", 'e'), [] {
        if (!viewing(3)) uifail("'#' 3 views province 3");
      }),
  };
  EXPECT_EQ(uirun(s, openview), "");
}

// An order key with nothing selected gives the order to the commander under
// the mouse, and over the map to nobody.
TEST_F(ProvinceScreen, AnOrderKeyActsOnTheTokenUnderTheMouse) {
  com[FIXPROPHETA].host_order = 4;
  uiscript s;
  s.name = "provorderkey";
  s.shots = false;
  s.steps = {
      uiclick("End turn", 1000 + FIXPROPHETA),
      uiclick("End turn", 1000 + FIXPROPHETA),  // a selected one clicked: nothing selected, the mouse stays
      with(uikey("End turn", 'D'),
           [] {
             if (selcomlast != -1) uifail("nothing should be selected");
           }),
      with(clickmapon(2),
           [] {
             if (com[FIXPROPHETA].host_order != 0) uifail("the prophet under the mouse should defend");
             com[FIXPROPHETA].host_order = 4;
             mapcamx = landgeo[2].x, mapcamy = landgeo[2].y;
           }),
      uikey("End turn", 'D'),
      with(uikey("End turn", 'e'), [] {
        if (com[FIXPROPHETA].host_order != 4 || com[FIXGODA].host_order != 0) uifail("over the map a key gives nothing");
      }),
  };
  EXPECT_EQ(uirun(s, openview), "");
}

// The province dump opens only for a developer's log level; Ctrl+HOME on a
// god whose record lost its body does nothing but log; '>' and '<' store
// the size in use as the preference.
TEST_F(ProvinceScreen, DumpGodAndTokenSizeKeys) {
  kingdom[FIXA].god = FIXFREECOM1;  // a commander record without a unit
  dbglevel = 0;
  auto dumpshown = [] {
    for (int32_t i = 0; i <= highestitem; i++)
      if (std::string(boxitems[i].text).rfind("poptype", 0) == 0) return true;
    return false;
  };
  uiscript s;
  s.name = "provdump";
  s.shots = false;
  s.steps = {
      uikey("End turn", 'i', KMOD_LCTRL),
      with(uikey("End turn", 'i', KMOD_LCTRL),
           [dumpshown] {
             if (dumpshown()) uifail("the dump at log level 0");
             dbglevel = 1;
           }),
      with(uikey("", SDLK_ESCAPE),
           [dumpshown] {
             if (!dumpshown()) uifail("no dump at log level 1: " + uiboxesseen());
           }),
      uikey("End turn", SDLK_HOME, KMOD_LCTRL),
      with(uikey("End turn", '>'),
           [] {
             if (logtext().find("bad god uu") == std::string::npos) uifail("no log line for the god without a body");
             if (tokensize != 12) uifail("three commanders get the automatic size 12");
           }),
      with(uikey("End turn", '<'),
           [] {
             if (tokensize != 13 || zoomlevel != 13) uifail("'>' stores 13");
           }),
      uikey("End turn", '<'),
      with(uikey("End turn", 'e'), [] {
        if (tokensize != 11 || zoomlevel != 11) uifail("'<' twice stores 11");
      }),
  };
  EXPECT_EQ(uirun(s, openview), "");
}

// One stored picture of the fixture's province view.
TEST_F(ProvinceScreen, Picture) {
  uiscript s;
  s.name = "provview";
  s.steps = {with(uikey("End turn", 'e'), [] {
    const std::string why = matchpicture(lastframe, storedpictures() + "/provview.tga");
    if (!why.empty()) uifail(why);
  })};
  s.steps[0].frames = 3;
  EXPECT_EQ(uirun(s, openview), "");
}

}  // namespace
}  // namespace provview_test_file

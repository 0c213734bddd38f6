// Equipping commanders before a battle: items go to another commander, swap
// with what fills his slots, go to the laboratory or away after a question;
// gems move one a click between two commanders and the treasury. After the
// orders are saved and the turn is hosted, everything is where it was put.
#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/files_turn.h"
#include "game/guardwords.h"
#include "game/records_gameinfo.h"
#include "game/records_com.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/runpaths.h"
#include "game/rules_slots.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gamedata/items.h"
#include "gamedata/weapons.h"
#include "gui/guidata.h"
#include "host/hostturn.h"
#include "info/screens/gemtransfer.h"
#include "info/screens/itembox.h"
#include "info/screens/weapons.h"
#include "magic/screens/giveitem.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/game/testgames.h"
#include "turn/screens/playnation.h"
#include "turn/turnload.h"
#include "worldmap/bigmap.h"

namespace itemsgems_test_file {
namespace {

const char *const GAME = "g";
constexpr int32_t UNITROW = 100000, CHOOSELAB = 2, CHOOSETHROW = 3;
constexpr int32_t RING = 23, PENDANT = 24;

uistep with(uistep s, std::function<void()> check) {
  s.check = std::move(check);
  return s;
}

bool action(int32_t a) {
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && guiareas[i].action == a) return true;
  return false;
}

int32_t slotof(int32_t c, int32_t item) {
  for (int32_t n = 0; n < COMITEMS; n++)
    if (com[c].items[n] == item) return n;
  return -1;
}

int32_t firstslot(int32_t c, int32_t kind) {
  for (int32_t n = 0; n < COMITEMS; n++)
    if (slotfor(com[c].unr, -1, n) == kind) return n;
  return -1;
}

int32_t inlab(int32_t item) {
  int32_t n = 0;
  for (int16_t i : kingdom[FIXA].labitems) n += i == item;
  return n;
}

std::string slurp(const std::string &p) {
  std::string s;
  if (FILE *f = fopen(p.c_str(), "rb")) {
    for (int c; (c = fgetc(f)) != EOF;) s.push_back(static_cast<char>(c));
    fclose(f);
  }
  return s;
}

class ItemsGems : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    initgeneral();
    setguardwords();
    freshgamedirs();
    global_mappic[0] = bigmap.name[0] = 0;
    ASSERT_TRUE(maketestgame("economy"));
    writetestgame(GAME);
    ASSERT_EQ(loadturn(FIXA, GAME, &lt), LOAD_PLAYED);
  }
  void TearDown() override {
    turnload_hooks = {};
    ScreenTest::TearDown();
  }
  void host() { ASSERT_EQ(hostfixed(GAME, lt.turn), 0); }
  loadedturn lt;
};

// One copy of the item out of A's laboratory, where the master file has the
// items the test hands round: an orders file holds no item the nation had not.
int32_t fromlab(int32_t item) {
  for (int16_t &i : kingdom[FIXA].labitems)
    if (i == item) {
      i = -1;
      return item;
    }
  ADD_FAILURE() << "no " << item << " in the laboratory";
  return 0;
}

TEST_F(ItemsGems, ItemsAndGemsGoWhereTheyArePutAndStayThereThroughTheHost) {
  ASSERT_TRUE(maketestgame("economy"));
  for (int32_t i = 0; i < 8; i++) kingdom[FIXA].labitems[i] = PENDANT;
  kingdom[FIXA].labitems[8] = RING;
  writetestgame(GAME);
  ASSERT_EQ(loadturn(FIXA, GAME, &lt), LOAD_PLAYED);
  comrec &god = com[FIXGODA], &prophet = com[FIXPROPHETA];
  const int32_t prophetunit = prophet.unr;
  const int32_t gmisc = firstslot(FIXGODA, SK_MISC), pmisc = firstslot(FIXPROPHETA, SK_MISC);
  ASSERT_GE(gmisc, 0);
  ASSERT_GE(pmisc, 0);
  memset(god.items, 0, sizeof god.items);
  memset(prophet.items, 0, sizeof prophet.items);
  god.items[gmisc] = static_cast<int16_t>(fromlab(PENDANT));

  // The chooser lists the other commander; choosing him moves the item.
  uiscript give;
  give.name = "giveitem";
  give.shots = false;
  give.steps = {with(uiclick("Transfer item to", UNITROW + prophetunit), [&] {
    if (action(UNITROW + god.unr)) uifail("the giver is listed");
    if (!action(CHOOSELAB) || !action(CHOOSETHROW)) uifail("no laboratory or throwing away");
  })};
  int32_t done = -1;
  EXPECT_EQ(uirun(give, [&] { done = giveitem(FIXGODA, FIXCAPA, gmisc, 0); }), "");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(god.items[gmisc], 0);
  EXPECT_EQ(prophet.items[pmisc], PENDANT);

  // A ring to a commander whose miscellaneous slots are full: the two swap.
  god.items[gmisc] = static_cast<int16_t>(fromlab(RING));
  for (int32_t n = 0; n < COMITEMS; n++)
    if (slotfor(prophetunit, -1, n) == SK_MISC && prophet.items[n] != PENDANT)
      prophet.items[n] = static_cast<int16_t>(fromlab(PENDANT));
  EXPECT_EQ(uirun(give, [&] { done = giveitem(FIXGODA, FIXCAPA, gmisc, 0); }), "");
  EXPECT_EQ(prophet.items[pmisc], RING);
  EXPECT_EQ(god.items[gmisc], PENDANT);

  // Throwing away asks first; No shows the list again, and Cancel keeps the item.
  uiscript ask;
  ask.name = "throwaway";
  ask.shots = false;
  ask.steps = {uiclick("Transfer item to", CHOOSETHROW), uikey("Confirmation", 'n'),
               uikey("Transfer item to", SDLK_ESCAPE)};
  EXPECT_EQ(uirun(ask, [&] { done = giveitem(FIXGODA, FIXCAPA, gmisc, 0); }), "");
  EXPECT_EQ(done, 0);
  EXPECT_EQ(god.items[gmisc], PENDANT);
  ask.steps = {uiclick("Transfer item to", CHOOSETHROW), uikey("Confirmation", 'y')};
  EXPECT_EQ(uirun(ask, [&] { done = giveitem(FIXGODA, FIXCAPA, gmisc, 0); }), "");
  EXPECT_EQ(done, 1);
  EXPECT_EQ(god.items[gmisc], 0);

  // 'l' in the chooser puts the item in the laboratory.
  const int32_t before = inlab(RING);
  uiscript lab;
  lab.name = "tolab";
  lab.shots = false;
  lab.steps = {uikey("Transfer item to", 'l')};
  EXPECT_EQ(uirun(lab, [&] { done = giveitem(FIXPROPHETA, FIXCAPA, slotof(FIXPROPHETA, RING), 0); }), "");
  EXPECT_EQ(inlab(RING), before + 1);
  EXPECT_EQ(slotof(FIXPROPHETA, RING), -1);

  // Gems where the laboratory is: a left click draws from the treasury first.
  memset(god.gems, 0, sizeof god.gems);
  memset(prophet.gems, 0, sizeof prophet.gems);
  kingdom[FIXA].gems[0] = 2;
  prophet.gems[0] = 1;
  uiscript gems;
  gems.name = "tgems";
  gems.shots = false;
  const std::string title = "Transfer Magic Resources";
  gems.steps = {
      uiclick(title, 100),
      with(uiclick(title, 100),
           [&] {
             if (god.gems[0] != 1 || kingdom[FIXA].gems[0] != 1 || prophet.gems[0] != 1) uifail("not from the treasury");
           }),
      with(uiclick(title, 100),
           [&] {
             if (god.gems[0] != 2 || kingdom[FIXA].gems[0] != 0) uifail("the second gem");
           }),
      with(uiclick(title, 200, 3),
           [&] {
             if (god.gems[0] != 3 || prophet.gems[0] != 0) uifail("the other commander's gem");
           }),
      uiclick(title, 1),
      with(uikey("Select Commander", SDLK_ESCAPE),
           [&] {
             if (action(UNITROW + prophetunit)) uifail("the chooser offers the other place");
             if (!action(UNITROW + god.unr)) uifail("the chooser does not list the first place");
           }),
      uikey(title, SDLK_ESCAPE),
  };
  EXPECT_EQ(uirun(gems, [] { tgems(FIXGODA, -1); }), "");
  EXPECT_EQ(god.gems[0], 3);
  EXPECT_EQ(prophet.gems[0], 0);
  EXPECT_EQ(kingdom[FIXA].gems[0], 0);

  // Without a laboratory the treasury column is inert and a right click
  // gives the gem to the other commander.
  land[FIXCAPA].lab = 0;
  gems.steps = {with(uiclick(title, 100, 3),
                     [&] {
                       if (action(300)) uifail("the treasury takes clicks");
                     }),
                uikey(title, SDLK_ESCAPE)};
  EXPECT_EQ(uirun(gems, [] { tgems(FIXGODA, -1); }), "");
  EXPECT_EQ(god.gems[0], 2);
  EXPECT_EQ(prophet.gems[0], 1);
  land[FIXCAPA].lab = 1;

  // Saved and hosted: everything is where it was put, and no order was refused.
  save2h(FIXA, GAME, lt.turn, lt.gamenbr, lt.reserved, lt.turnkey);
  host();
  const std::string log = slurp("log.txt");
  EXPECT_EQ(log.find("Solace has an invalid host_order"), std::string::npos);
  EXPECT_EQ(log.find("Aldous has an invalid host_order"), std::string::npos);
  ASSERT_EQ(loadturn(FIXA, GAME, &lt), LOAD_PLAYED);
  EXPECT_EQ(slotof(FIXGODA, PENDANT), -1);
  EXPECT_GE(slotof(FIXPROPHETA, PENDANT), 0);
  EXPECT_EQ(slotof(FIXPROPHETA, RING), -1);
  EXPECT_EQ(inlab(RING), before + 1);
  EXPECT_EQ(com[FIXGODA].gems[0], 2);
  EXPECT_EQ(com[FIXPROPHETA].gems[0], 1);
}

// The weapon box of a blade whose hit unleashes a blast: two panels, as stored.
TEST_F(ItemsGems, WeaponBoxShowsTheChainOfEffects) {
  const weaponrow blade = weapondata[1990], blast = weapondata[1991];
  weapondata[1991] = weapondata[12];
  mystrcpy(weapondata[1991].name, "Blast of Sparks", NAMELEN);
  weapondata[1991].aoe = 2;
  weapondata[1991].secondary = -1990;  // back to the blade: the box stops
  weapondata[1990] = weapondata[4];
  mystrcpy(weapondata[1990].name, "Sparking Blade", NAMELEN);
  weapondata[1990].secondary = -1991;
  uiscript s;
  s.name = "weaponbox";
  s.steps = {with(uikey("Weapon Stats", SDLK_ESCAPE), [] {
    int32_t panels = 0;
    for (int32_t i = 0; i <= highestitem; i++)
      panels += !strcmp(boxitems[i].text, "Sparking Blade") + !strcmp(boxitems[i].text, "Blast of Sparks");
    if (panels != 2) uifail("panels: " + std::to_string(panels));
    const std::string why = matchpicture(lastframe, storedpictures() + "/weaponbox.tga");
    if (!why.empty()) uifail(why);
  })};
  EXPECT_EQ(uirun(s, [] { weaponbox(1990); }), "");
  weapondata[1990] = blade, weapondata[1991] = blast;
}

// Item numbers 0 and below open no box.
TEST_F(ItemsGems, NoItemOpensNothing) {
  for (int32_t mi : {0, -1, -500}) {
    const int32_t items = highestitem;
    mibox(mi);
    EXPECT_EQ(highestitem, items) << mi;
  }
}

}  // namespace
}  // namespace itemsgems_test_file

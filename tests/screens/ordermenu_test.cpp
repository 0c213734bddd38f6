// The order menu and its sub-menus, worked the way a player works them over
// a loaded turn: every order by key or entry, the treasury it takes, the
// orders hosted into the next turn; then the menus' own choices, the forge's
// tiers, alchemy, and the key help pages.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "gamedata/general.h"
#include "game/commanders.h"
#include "game/files_header.h"
#include "game/files_turn.h"
#include "game/landunits.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_alliance.h"
#include "game/rules_costs.h"
#include "game/rules_forts.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "game/monflags.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "info/screens/keyhelp.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/picture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/testgames.h"
#include "turn/alchemy.h"
#include "turn/buildmenus.h"
#include "turn/forging.h"
#include "turn/ordermenu.h"
#include "turn/orders.h"
#include "turn/playturn.h"
#include "turn/screens/alchemy.h"
#include "turn/screens/buildmenus.h"
#include "turn/screens/forge.h"
#include "turn/screens/ordermenu.h"
#include "turn/screens/playnation.h"
#include "turn/selection.h"
#include "turn/turnload.h"
#include "worldmap/bigmap.h"

namespace ordermenu_test_file {
namespace {

constexpr int32_t OWNPROV = 2;  // A's, without fort, lab or temple

// Takes the items as they stand in boxitems now, so it is called from a script's check while the
// box is still open. highestitem is the last used index, hence the inclusive bound; at -1 the list
// comes back empty.
std::vector<std::string> texts() {
  std::vector<std::string> v;
  for (int32_t i = 0; i <= highestitem; i++)
    if (boxitems[i].type == IT_TEXT) v.push_back(boxitems[i].text);
  return v;
}

// Anchored at the start: rfind with position 0 can match there only. Entries whose label goes on
// with a price or a count can thus be found by their fixed part.
bool showsprefix(const std::string &t) {
  for (const std::string &s : texts())
    if (s.rfind(t, 0) == 0) return true;
  return false;
}

// Looks at every item, whatever its type, so a button is found by its action number even where its
// label is unknown.
bool hasaction(int32_t a) {
  for (int32_t i = 0; i <= highestitem; i++)
    if (boxitems[i].action == a) return true;
  return false;
}

// Gives a nation an attribute, or a new value if it already has the code. The walk stops at the
// code, at the first free slot (featid 0) or at the last slot, so it stays inside the row; in a
// full row the last attribute is overwritten.
void setnatattr(int32_t n, int32_t code, int32_t value) {
  nationrow &r = nationdata[n];
  int32_t i = 0;
  while (i < NATIONATTRS - 1 && r.featid[i] > 0 && r.featid[i] != code) i++;
  r.featid[i] = static_cast<uint16_t>(code);
  r.featval[i] = value;
}

// A new commander of A of the shipped mage type at the province.
int32_t newmage(int32_t lnr, const char *name, int32_t fire, int32_t holy) {
  // The monster type is taken from the commander ECOMAGEA, so the maketestgame game must be loaded
  // first. A negative result of newcom is handed on for the caller to assert.
  const int32_t c = newcom(unit[com[ECOMAGEA].unr].mnr, FIXA);
  if (c < 0) return c;
  setunitlnr(com[c].unr, lnr);
  // The paths the type brings are wiped, so that the mage has just the levels asked for: index 0
  // is fire, 8 is holy.
  memset(com[c].paths, 0, sizeof com[c].paths);
  com[c].paths[0] = static_cast<uint8_t>(fire);
  com[c].paths[8] = static_cast<uint8_t>(holy);
  com[c].host_order = 0;
  mystrcpy(com[c].name, name, sizeof com[c].name);
  return c;
}

// The first one-handed earth item of the trinkets, for an earth mage of level 1.
int32_t earthitem() {
  // Row 0 is skipped and CL_END closes the table. A secondary path of 255 stands for none, so the
  // mage needs no second path; -1 means no such item.
  for (int32_t i = 1; i < ITEMROWS && itemdata[i].constlevel != CL_END; i++) {
    const itemrow &it = itemdata[i];
    if (it.type == 1 && it.constlevel == 0 && it.mainpath == 3 && it.mainlevel == 1 && it.secondarypath == 255)
      return i;
  }
  return -1;
}

// A site that scries, with a path.
int32_t scryingsite() {
  // Only paths 0 to 7 are accepted, because the caller uses the site's path as an index into a
  // commander's paths.
  for (int32_t s = 1; s < SITEROWS && sitedata[s].path != SITE_ENDPATH; s++)
    if (siteattr(s, 72) != 0 && sitedata[s].path >= 0 && sitedata[s].path < 8) return s;
  return -1;
}

// A copy of a nation's gold and gems, taken to measure later changes against; it does not follow
// the kingdom once taken.
struct treasury {
  int32_t gold;
  int16_t gems[NGEMS];
};
treasury treasuryof(int32_t k) {
  treasury t{kingdom[k].gold, {}};
  memcpy(t.gems, kingdom[k].gems, sizeof t.gems);
  return t;
}

// Puts the tests on a local saves directory and answers the turn loader's questions from code, so
// that no box waits for a player. What it changes outside the game records is put back in
// TearDown.
class OrderMenu : public ScreenTest {
 protected:
  nationrow savednation{};
  void SetUp() override {
    ScreenTest::SetUp();
    resetgeneral();  // the province view's totals need the general table as the program starts it
    // setnatattr writes into this row during the tests; TearDown puts the copy back so that no
    // attribute leaks into the next test. Only FIXA's row is covered.
    savednation = nationdata[FIXA];
    mystrcpy(savepath, "saves", PATHSIZE);
    mkdir("saves", 0755);
    global_mappic[0] = bigmap.name[0] = 0;  // the map background without a picture
    // The password is filled in and accepted at once, where a player would have to type it.
    turnload_hooks.password = [](const char *, char *buf, int32_t n) {
      mystrcpy(buf, FIXAPASSWORD, n);
      return 1;
    };
    turnload_hooks.played = [] { return 2; };
    registerturnscreens();
  }
  void TearDown() override {
    nationdata[FIXA] = savednation;
    // An old selection would spread the next test's order to commanders it never picked, so it is
    // emptied here, and the hooks are cleared with it.
    selcomlast = -1;
    turnload_hooks = {};
    ordermenu_hooks = {};
    ScreenTest::TearDown();
  }
};

// Each row a commander, what opens his entry and the sub-menu steps, and
// what his order and the treasury are afterwards.
struct orderrow {
  // Also the title of the commander's order box, which is how the script steps address it.
  const char *name;
  std::vector<uistep> steps;
  int32_t order, a1;  // a1 -1: not checked
  // Signed: a price of 400 would stand here as -400. The gem change below is signed the same way.
  int32_t gold;       // change of gold
  int32_t gempath, gems;  // change of that gem kind (-1 none)
};

// Runs in one pass: a game is prepared and written, loaded as a player's turn, ordered row by row,
// saved, refunded in memory, hosted by the real program and read back. Later stages depend on what
// the rows left behind, so a new row can shift the totals checked after them.
TEST_F(OrderMenu, EveryOrderByKeyOrEntryIsGivenHostedAndRefunded) {
  const runtree tree = freshtree("ordermenu");
  // The test and the hosting program must work on the same files, so savepath is moved from the
  // fixture's directory into the fresh tree.
  mystrcpy(savepath, tree.save().c_str(), PATHSIZE);
  ASSERT_TRUE(maketestgame("economy"));
  const int32_t cap = FIXCAPA;
  land[cap].lab = 1;
  land[cap].temple = 0;
  land[cap].orvane = 0;
  // The province starts empty so that laboratory, temple and fort are all on offer there, each to
  // a different commander.
  land[OWNPROV].lab = land[OWNPROV].temple = 0;
  land[OWNPROV].fort = 0;
  land[OWNPROV].fortinconstr = 0;
  kingdom[FIXA].gold = 5000;
  // Two hundred of each kind covers all the gem orders together; the pearls are then cut to three,
  // just enough for the Alchemist's one exchange and a remainder.
  for (int16_t &g : kingdom[FIXA].gems) g = 200;
  kingdom[FIXA].gems[GEM_ASTRAL] = 3;
  research[FIXA].level[SCHOOL_CONSTRUCTION] = 0;
  // The god is dead: his priests may call him back.
  setunithp(com[kingdom[FIXA].god].unr, 0);
  const int32_t site = scryingsite();
  ASSERT_GE(site, 1);
  // The site must be known as well as present for the Scryer's entry to lead to the choice of a
  // target province.
  land[cap].sites[0] = static_cast<int16_t>(site);
  land[cap].siteknown[0] = 1;
  struct made {
    const char *name;
    int32_t lnr, fire, holy, sitepath;
  } mages[] = {{"Researcher", cap, 1, 0, 0}, {"Searcher", cap, 1, 0, 0},   {"Preacher", cap, 0, 1, 0},
               {"Labbuilder", OWNPROV, 1, 0, 0}, {"Fortbuilder", OWNPROV, 1, 0, 0}, {"Empower0", cap, 0, 0, 0},
               {"Empower1", cap, 1, 0, 0}, {"Empower3", cap, 3, 0, 0},  {"Forger", cap, 1, 0, 0},
               {"Alchemist", cap, 1, 0, 0}, {"Caller", cap, 0, 1, 0},   {"Raiser", cap, 0, 2, 0},
               {"Scryer", cap, 1, 0, 1},        {"Leaver", cap, 1, 0, 0},     {"Reforger", cap, 1, 0, 0}};
  for (const made &m : mages) {
    const int32_t c = newmage(m.lnr, m.name, m.fire, m.holy);
    ASSERT_GE(c, 0) << m.name;
    // sitepath is a yes or no, not a path number: the path itself comes from the site found above,
    // and the mage gets level 1 in it.
    if (m.sitepath) com[c].paths[sitedata[site].path] = 1;
    // Empower0 has magic outside fire, so that he may go to the lab.
    if (!m.fire && !m.holy) com[c].paths[3] = 1;
    // The item chosen by earthitem needs earth 1, which newmage does not give.
    if (!strcmp(m.name, "Forger")) com[c].paths[3] = 1;
  }
  // Two came into the turn with orders: research, and a forge order paid for.
  const int32_t item = earthitem();
  ASSERT_GE(item, 1);
  int32_t reforgegems = 0;
  // The mages' numbers were not kept, so they are found again by name. Slots with a negative unr
  // hold no commander and are passed over.
  for (int32_t c = 0; c <= highestcom; c++) {
    if (com[c].unr < 0) continue;
    if (!strcmp(com[c].name, "Leaver")) com[c].host_order = ORD_RESEARCH;
    if (strcmp(com[c].name, "Reforger") != 0) continue;
    com[c].paths[3] = 1;
    ASSERT_EQ(giveforgeorder(c, item, 0), 1);
    // forgecost holds the result of the latest forge calculation and is overwritten by the next
    // one, so the price is copied at once. It is needed for the refund check near the end.
    reforgegems = forgecost[0];
  }
  // The prophet builds the temple.
  setunitlnr(com[FIXPROPHETA].unr, OWNPROV);
  // The prophet is found by name like the made mages, and the script looks for his box under this
  // title.
  mystrcpy(com[FIXPROPHETA].name, "Templebuilder", sizeof com[FIXPROPHETA].name);
  // All preparation above has to be done before this line, since the turn is loaded from the
  // written file.
  writetestgame("g");

  loadedturn lt;
  ASSERT_EQ(loadturn(FIXA, "g", &lt), LOAD_PLAYED);
  setnatattr(FIXA, 122, 1);  // its priests raise the dead
  // Searches again at each call, so it also serves after the hosted game has been read back, when
  // numbers may differ. Gives -1 if nobody has the name.
  auto named = [](const char *name) {
    for (int32_t c = 0; c <= highestcom; c++)
      if (com[c].unr >= 0 && !strcmp(com[c].name, name)) return c;
    return -1;
  };
  // Taken after loading, so the Reforger's gems are already gone from it: his order was paid
  // before the game was written.
  const treasury before = treasuryof(FIXA);
  int32_t fortid = 0;
  {
    menuoption o[MAXCONSTRUCTOPTIONS];
    const int32_t n = constructoptions(named("Fortbuilder"), o, MAXCONSTRUCTOPTIONS);
    // A fort option's id is CM_FORT plus the fort type, so id CM_FORT + 3 would give ft 3 below.
    // fortid 0 doubles as not found yet, and the assertion demands a type of at least 1.
    for (int32_t i = 0; i < n && !fortid; i++)
      if (o[i].id >= CM_FORT) fortid = o[i].id;
    ASSERT_GE(fortid, CM_FORT + 1);
  }
  const int32_t ft = fortid - CM_FORT;
  // Called for its side effect too: it leaves the price in forgecost, which the Forger's row
  // expects to be taken.
  ASSERT_EQ(canforge(named("Forger"), item), 1);
  const int32_t forgegems = forgecost[0];
  auto construct = [](const char *who) { return std::string("Construct Building (") + who + ")"; };
  // Prices are worked out here, before any order is given. Empowering in fire costs 50 gems from
  // level 0, 30 from level 1 and 60 from level 3. The Alchemist gains one fire gem and then spends
  // two, 1 - 2 = -1. The Reforger's change is 0 because the gems returned on opening the forge are
  // taken again on leaving it.
  const std::vector<orderrow> rows = {
      {"Researcher", {uikey("Researcher", 'R')}, ORD_RESEARCH, -1, 0, -1, 0},
      {"Searcher", {uikey("Searcher", 'S')}, ORD_SEARCH, -1, 0, -1, 0},
      {"Preacher", {uikey("Preacher", 'P')}, ORD_PREACH, 0, 0, -1, 0},
      {"Labbuilder", {uiclick("Labbuilder", MID_CONSTRUCT), uiclick(construct("Labbuilder"), ORD_BUILDLAB)},
       ORD_BUILDLAB, -1, -getlabcost(FIXA), -1, 0},
      {"Templebuilder",
       {uiclick("Templebuilder", MID_CONSTRUCT), uiclick(construct("Templebuilder"), ORD_BUILDTEMPLE)},
       ORD_BUILDTEMPLE, -1, -gettemplecost(FIXA), -1, 0},
      {"Fortbuilder", {uiclick("Fortbuilder", MID_CONSTRUCT), uiclick(construct("Fortbuilder"), fortid)},
       ORD_BUILDFORT, ft, -fortcost(FIXA, ft), -1, 0},
      {"Empower0", {uiclick("Empower0", 100 + ORD_EMPOWER), uiclick("Empowerment", 10)}, ORD_EMPOWER, 0, 0, 0, -50},
      {"Empower1", {uiclick("Empower1", 100 + ORD_EMPOWER), uiclick("Empowerment", 10)}, ORD_EMPOWER, 0, 0, 0, -30},
      {"Empower3", {uiclick("Empower3", 100 + ORD_EMPOWER), uiclick("Empowerment", 10)}, ORD_EMPOWER, 0, 0, 0, -60},
      {"Forger", {uikey("Forger", 'F'), uiclick("Forge Magic Item (Forger)", 1000 + item)}, ORD_FORGE, item, 0, 3, -forgegems},
      {"Alchemist",
       {uiclick("Alchemist", MID_ALCHEMY), uikey("Alchemy", 'f'), uikey("Alchemy", 'F'), uikey("Alchemy", 27)},
       ORD_DEFEND, -1, 0, 0, 1 - 2},
      {"Caller", {uikey("Caller", 'G')}, ORD_CALLGOD, FIXA, 0, -1, 0},
      {"Raiser", {uikey("Raiser", 'A'), uiclick("Reanimate (Raiser)", 100 + 23)}, 23, -1, 0, -1, 0},
      {"Scryer", {uiclick("Scryer", MID_SITE), uikey("Select target province", 27)}, ORD_DEFEND, -1, 0, -1, 0},
      // Leaving the Empowerment menu leaves the old order withdrawn; a forge
      // left without a choice brings the old one back, paid again.
      {"Leaver", {uiclick("Leaver", 100 + ORD_EMPOWER), uikey("Empowerment", 27)}, ORD_DEFEND, -1, 0, -1, 0},
      {"Reforger", {uikey("Reforger", 'F'), uikey("Forge Magic Item (Reforger)", 27)}, ORD_FORGE, item, 0, 3, 0},
  };
  for (const orderrow &r : rows) {
    const int32_t c = named(r.name);
    ASSERT_GE(c, 0) << r.name;
    // Orders pile up on one treasury, so each row is measured against its own starting point and
    // not against before.
    const treasury t0 = treasuryof(FIXA);
    uiscript s;
    s.name = std::string("ordermenu_") + r.name;
    s.shots = false;
    s.steps = r.steps;
    // changeorder runs the menus to their end while the script feeds them; an empty string means
    // every step found its box.
    EXPECT_EQ(uirun(s, [c] { changeorder(c); }), "") << r.name;
    EXPECT_EQ(com[c].host_order, r.order) << r.name;
    if (r.a1 >= 0) {
      EXPECT_EQ(com[c]._a1, r.a1) << r.name;
    }
    EXPECT_EQ(kingdom[FIXA].gold - t0.gold, r.gold) << r.name;
    if (r.gempath >= 0) {
      EXPECT_EQ(kingdom[FIXA].gems[r.gempath] - t0.gems[r.gempath], r.gems) << r.name;
    }
  }
  // Two pearls became a fire gem, and two fire gems a pearl.
  EXPECT_EQ(kingdom[FIXA].gems[GEM_ASTRAL], 3 - 2 + 1);

  // The orders must be saved before the loop below takes them back, otherwise the host would
  // receive commanders without orders. Turn, game number and key are those the load returned.
  save2h(FIXA, "g", lt.turn, lt.gamenbr, lt.reserved, lt.turnkey);
  const treasury ordered = treasuryof(FIXA);
  // Withdraws each own commander's order in turn; whatever was paid for it should come back,
  // leaving the treasury as it was at loading.
  for (int32_t c = 0; c <= highestcom; c++)
    if (com[c].unr >= 0 && unit[com[c].unr].owner == FIXA) rho(c);
  const treasury back = treasuryof(FIXA);
  EXPECT_EQ(back.gold, before.gold);
  // Fire, earth and pearls are left out because alchemy and the Reforger's earlier payment move
  // them; they are checked one by one below.
  for (int32_t p = 0; p < NGEMS; p++)
    if (p != 0 && p != 3 && p != GEM_ASTRAL) {
      EXPECT_EQ(back.gems[p], before.gems[p]) << p;
    }
  EXPECT_EQ(back.gems[3], before.gems[3] + reforgegems) << "the forge order the turn came with is refunded too";
  // Fire was 200 at loading: alchemy added 1 and took 2, so 199 remain once the three empowerments
  // are refunded.
  EXPECT_EQ(back.gems[0], before.gems[0] - 1) << "alchemy is done at once and stays";
  EXPECT_EQ(back.gems[GEM_ASTRAL], before.gems[GEM_ASTRAL] - 1);

  // The host takes the orders as given.
  const programrun host = runorv4(tree, {"-d", "--textonly", "--host", "g"}, "1700000000");
  ASSERT_EQ(host.code, 0) << host.err;
  const std::string log = slurpfile(tree.root + "/run/log.txt");
  EXPECT_NE(log.find("Host it"), std::string::npos);
  EXPECT_EQ(log.find("has an invalid host_order"), std::string::npos);
  // The orders and refunds still in memory are wiped, so that the checks below can only see what
  // the host wrote.
  cleargame(1);
  int32_t turn = -1;
  FILE *f = readfileheader("g", 0, -1, 1, FIXA, &turn, nullptr, nullptr, nullptr, 1);
  ASSERT_TRUE(f);
  ASSERT_TRUE(getturndata(FIXA, f));
  fclose(f);
  EXPECT_EQ(turn, lt.turn + 1);
  EXPECT_GE(land[OWNPROV].lab, 1);
  EXPECT_GE(land[OWNPROV].temple, 1);
  // One turn only starts the fort, so it is looked for as the one in construction and not as the
  // finished one.
  EXPECT_EQ(land[OWNPROV].fortinconstr, ft);
  EXPECT_EQ(com[named("Empower0")].paths[0], 1);
  EXPECT_EQ(com[named("Empower3")].paths[0], 4);
  bool forged = false;
  // The finished item may lie in the laboratory or be carried by the smith; either place counts.
  for (int16_t it : kingdom[FIXA].labitems) forged = forged || it == item;
  for (int32_t i = 0; i < COMITEMS; i++) forged = forged || com[named("Forger")].items[i] == item;
  EXPECT_TRUE(forged);
  EXPECT_EQ(ordered.gems[GEM_ASTRAL], kingdom[FIXA].gems[GEM_ASTRAL]) << "nothing more of the alchemy at the turn";
}


// The screen under a script that looks at its items once and leaves.
std::string looked(const std::string &box, const std::function<void()> &check, const std::function<void()> &screen,
                   int32_t leavekey = 27) {
  uiscript s;
  s.name = "ordermenu_look";
  s.shots = false;
  // Check and leaving key share one step: the check sees the box while it is open, then the key
  // closes it.
  uistep look = uicheck(box, check);
  look.key = leavekey;
  s.steps = {look};
  return uirun(s, screen);
}

int32_t mageof(int32_t k, int32_t lnr, const char *name) {
  // Like newmage, but for either nation and with fire 1 fixed. Each nation's mage type is taken
  // from its own commander in the economy game.
  const int32_t c = newcom(unit[com[k == FIXA ? ECOMAGEA : ECOMAGEB].unr].mnr, k);
  if (c < 0) return c;
  setunitlnr(com[c].unr, lnr);
  memset(com[c].paths, 0, sizeof com[c].paths);
  com[c].paths[0] = 1;
  com[c].host_order = 0;
  mystrcpy(com[c].name, name, sizeof com[c].name);
  return c;
}

TEST_F(OrderMenu, AChoiceReachesEverySelectedCommanderOfTheNationOnly) {
  ASSERT_TRUE(maketestgame("economy"));
  const int32_t a1 = mageof(FIXA, FIXCAPA, "First"), a2 = mageof(FIXA, FIXCAPA, "Second");
  const int32_t b = mageof(FIXB, FIXCAPA, "Ally"), other = mageof(FIXA, FIXCAPA, "Unselected");
  ASSERT_GE(other, 0);
  selcomlast = -1;
  // The foreign commander stands between the two own ones, so a loop that stopped at him instead
  // of passing him over would leave Second without the order.
  for (int32_t c : {a1, b, a2}) selectcom(c);
  uiscript s;
  s.name = "ordermenu_selected";
  s.shots = false;
  s.steps = {uikey("First", 'S')};
  ASSERT_EQ(uirun(s, [a1] { changeorder(a1); }), "");
  EXPECT_EQ(com[a1].host_order, ORD_SEARCH);
  EXPECT_EQ(com[a2].host_order, ORD_SEARCH);
  EXPECT_EQ(com[b].host_order, 0) << "another nation's commander";
  EXPECT_EQ(com[other].host_order, 0) << "not selected";
}

TEST_F(OrderMenu, TheConstructionMenuOffersWhatTheFortRulesAllow) {
  ASSERT_TRUE(maketestgame("economy"));
  const int32_t c = mageof(FIXA, OWNPROV, "Builder"), busy = mageof(FIXA, OWNPROV, "Busy");
  landrec &l = land[OWNPROV];
  const std::string title = "Construct Building (Builder)";
  // Opens the menu afresh on every call, so each change of the province made in between is seen;
  // prefix is matched because prices follow the names.
  auto offers = [&](const std::string &prefix) {
    bool got = false;
    EXPECT_EQ(looked(title, [&] { got = showsprefix(prefix); }, [c] { constructmenu(c); }), "");
    return got;
  };
  // A fort under construction: continued at no cost unless a commander is on it.
  l.fort = 0;
  l.fortinconstr = 3;
  l.constrturns = 1;
  // With another commander already at work on the fort the entry must vanish; once his order is
  // cleared it returns, at no gold.
  com[busy].host_order = ORD_BUILDFORT;
  EXPECT_FALSE(offers("Continue fort construction"));
  com[busy].host_order = 0;
  EXPECT_TRUE(offers("Continue fort construction (0 gold, "));
  // Cleared so that the rows below meet a finished fort and no unfinished one.
  l.fortinconstr = 0;

  struct {
    int32_t line, fort, built, terrain;
    const char *entry;
    bool offered;
  } rows[] = {
      {0, 1, 0, 0, "Build Wooden Towers", false},
      {0, 1, 1, 0, "Build Wooden Towers", true},
      {1, 3, 0, 0, "Build Roads", true},
      {1, 3, 0, TER_WASTE, "Build Roads", false},
      {1, 3, 0, TER_MOUNTAIN, "Build Roads", false},
      {1, 3, 0, TER_SWAMP, "Build Roads", false},
  };
  const uint32_t terrain = landgeo[OWNPROV].terrain;
  for (const auto &r : rows) {
    setnatattr(FIXA, 264, r.line);
    l.fort = static_cast<uint8_t>(r.fort);
    for (int16_t &f : l.fortopts) f = 0;
    l.fortopts[0] = static_cast<int16_t>(r.built);
    // The three barring terrains are cleared before the row's own is added, so a swamp row has
    // swamp alone of the three and the province's other terrain bits stay.
    landgeo[OWNPROV].terrain = (terrain & ~static_cast<uint32_t>(TER_WASTE | TER_MOUNTAIN | TER_SWAMP)) | r.terrain;
    EXPECT_EQ(offers(r.entry), r.offered) << r.entry << " fort " << r.fort << " terrain " << r.terrain;
  }
  landgeo[OWNPROV].terrain = terrain;
}

TEST_F(OrderMenu, TheForgeListsTheTiersOfTheConstructionResearch) {
  ASSERT_TRUE(maketestgame("economy"));
  const int32_t c = mageof(FIXA, FIXCAPA, "Smith");
  com[c].paths[3] = 4;
  land[FIXCAPA].lab = 1;
  // Level 3 opens the second tier but not the third, which places the expected cut between Lesser
  // and Greater.
  research[FIXA].level[SCHOOL_CONSTRUCTION] = 3;
  const std::string title = "Forge Magic Item (Smith)";
  std::vector<std::string> shown;
  // The labels are copied while the box is open, as they cannot be read from it afterwards. The
  // helper has refers to shown, so it sees the second look as well.
  EXPECT_EQ(looked(title, [&] { shown = texts(); }, [c] { forge(FIXCAPA, c, 0); }), "");
  auto has = [&](const char *t) { return std::find(shown.begin(), shown.end(), t) != shown.end(); };
  EXPECT_TRUE(has("Trinkets"));
  EXPECT_TRUE(has("Lesser Magic Items"));
  EXPECT_FALSE(has("Greater Magic Items"));
  EXPECT_FALSE(has("Unique Magic Artifacts"));
  // Without any path he forges nothing of the class.
  memset(com[c].paths, 0, sizeof com[c].paths);
  EXPECT_EQ(looked(title, [&] { shown = texts(); }, [c] { forge(FIXCAPA, c, 0); }), "");
  EXPECT_TRUE(has("Smith cannot forge any Single handed weapons"));
}

TEST_F(OrderMenu, AlchemyNeedsTwoOfAKindAndHasNoRowForPearlsOrSlaves) {
  ASSERT_TRUE(maketestgame("economy"));
  const int32_t c = mageof(FIXA, FIXCAPA, "Alchemist");
  // The gems are reached through the owner of the province's fort, and the pointer stays valid for
  // the checks after the script.
  int16_t *g = kingdom[land[FIXCAPA].fortowner].gems;
  for (int32_t p = 0; p < NGEMS; p++) g[p] = 0;
  // One pearl is one short of an exchange, and there is nothing at all to turn into pearls.
  g[GEM_ASTRAL] = 1;
  uiscript s;
  s.name = "ordermenu_alchemy";
  s.shots = false;
  // Action numbers are 100 or 200 plus the gem kind, so 100 belongs to fire and 206 to nature.
  // After the look at the rows, a click and a key try exchanges that must change nothing.
  s.steps = {uicheck("Alchemy",
                     [] {
                       for (int32_t a : {100 + GEM_ASTRAL, 100 + GEM_BLOOD, 200 + GEM_ASTRAL, 200 + GEM_BLOOD})
                         if (hasaction(a)) uifail("a row for pearls or blood slaves: " + std::to_string(a));
                       if (showsprefix("blood slaves: ") || showsprefix("astral pearls: ")) uifail("their count row");
                       if (!hasaction(100) || !hasaction(206)) uifail("no fire or nature row");
                     }),
             uiclick("Alchemy", 100), uikey("Alchemy", 'n'), uikey("Alchemy", 27)};
  ASSERT_EQ(uirun(s, [c] { alch(FIXCAPA, c); }), "");
  EXPECT_EQ(g[GEM_ASTRAL], 1);
  EXPECT_EQ(g[0], 0);
  EXPECT_EQ(g[6], 0);
}

TEST_F(OrderMenu, AManikinPriestGetsHisOrderWithoutABox) {
  ASSERT_TRUE(maketestgame("economy"));
  const int32_t c = mageof(FIXA, FIXCAPA, "Animator");
  com[c].paths[8] = 1;
  const int32_t mnr = unit[com[c].unr].mnr;
  const uint64_t flags = mondata[mnr].flags;
  // The flag is set on the monster type, which every unit of that type shares and TearDown does
  // not restore; hence the copy taken before and put back right after the call.
  mondata[mnr].flags |= MF_UNDEAD;
  setnatattr(FIXA, 124, 1);  // the nation animates manikins
  int32_t got = -1;
  uiscript s;
  s.name = "ordermenu_manikins";
  s.shots = false;
  // The script has no steps, so the call has to return without waiting for a choice.
  EXPECT_EQ(uirun(s, [&] { got = reanimatemenu(c); }), "");
  mondata[mnr].flags = flags;
  // Here 27 is the order returned, not the Escape key that the scripts send under the same number.
  EXPECT_EQ(got, 27);
}

TEST_F(OrderMenu, TheMenuOverTheProvinceLooksAsStored) {
  ASSERT_TRUE(maketestgame("economy"));
  land[FIXCAPA].lab = 1;
  const int32_t c = mageof(FIXA, FIXCAPA, "Pictured");
  uiscript s;
  s.name = "ordermenu_picture";
  // Compares the drawn frame with the stored picture; matchpicture gives the reason for a
  // difference, or nothing if they agree.
  s.steps = {uicheck("Pictured",
                     [] {
                       const std::string why = matchpicture(lastframe, storedpictures() + "/ordermenu.tga");
                       if (!why.empty()) uifail(why);
                     }),
             uikey("Pictured", 27)};
  s.steps[0].frames = 5;
  ASSERT_EQ(uirun(s,
                  [c] {
                    // The pointer is put in a fixed place and the background drawn anew, so the
                    // picture does not depend on what ran before.
                    SDL_WarpMouse(320, 240);
                    cleargui();
                    drawframe(0, BG_MAP);
                    changeorder(c);
                  }),
            "");
}

// The virtual x of the area that shows the text (blanks around it ignored), -1 none.
float areax(const std::string &t) {
  // Areas without height are passed over, and the first match wins if a text is shown twice.
  for (int32_t i = 0; i <= highestarea; i++) {
    std::string s = guiareas[i].text;
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(0, 1);
    if (guiareas[i].h > 0 && s == t) return guiareas[i].x;
  }
  return -1;
}

using KeyHelp = OrderMenu;

TEST_F(KeyHelp, TheProvinceViewShowsPageTwoWholeInOneBox) {
  ASSERT_EQ(keyhelplines(2), 80);
  makefixturegame();
  writefixturegame("g");
  uiscript s;
  s.name = "keyhelp_provinceview";
  s.shots = false;
  s.steps = {uikey("End turn", '?'),
             uicheck("Main Screen Shortcuts",
                     [] {
                       // highestbox is an index, so 0 means exactly one box: the 80 lines must not
                       // spill into a second.
                       if (highestbox != 0) uifail("more than one box");
                       for (int32_t i = 0; i < keyhelplines(2); i++) {
                         char key[100], what[100];
                         // Only the part before the bar is looked for. Trailing blanks are cut on
                         // both sides, since padding may differ between the help line and the
                         // item.
                         splitat(keyhelpline(2, i), "|", key, sizeof key, what, sizeof what);
                         std::string k = key;
                         while (!k.empty() && k.back() == ' ') k.pop_back();
                         bool found = false;
                         for (int32_t j = 0; j <= highestitem && !found; j++) {
                           std::string t = boxitems[j].text;
                           while (!t.empty() && t.back() == ' ') t.pop_back();
                           found = t == k;
                         }
                         if (!found) uifail(std::string("line not shown: ") + keyhelpline(2, i));
                       }
                     }),
             uikey("Main Screen Shortcuts", 27), uikey("End turn", 'e')};
  // The view runs until the script's last step presses e at the End turn button; the help is
  // opened and closed within it.
  ASSERT_EQ(uirun(s, [] { viewland(FIXCAPA, FIXA, 0, "g", FIXTURETURN, FIXTUREGAMENBR, 0, 0, FIXTUREKEY); }), "");
}

TEST_F(KeyHelp, PagesOutsideTheTenOpenNothingAndEmptyPartsKeepTheColumns) {
  // The pages run from 0 to 9, so these are the nearest numbers on either side. An empty script
  // proves that no box waits.
  for (int32_t page : {-1, 10}) {
    uiscript s;
    s.name = "keyhelp_none";
    s.shots = false;
    EXPECT_EQ(uirun(s, [page] { keyhelp(page); }), "") << page;
    EXPECT_EQ(keyhelplines(page), 0);
  }
  // The line count of each page, to be changed together with the help texts; page 2 is also pinned
  // at 80 in the test above.
  const int32_t counts[10] = {15, 10, 80, 36, 8, 11, 26, 12, 11, 4};
  for (int32_t p = 0; p < 10; p++) EXPECT_EQ(keyhelplines(p), counts[p]) << p;
  float keyx = 0, emptywhat = 0, emptykey = 0, whatx = 0, headx = 0;
  EXPECT_EQ(looked("Army Setup Shortcuts",
                   [&] {
                     keyx = areax("a"), whatx = areax("select all units in squad");
                     emptywhat = areax("(hold mouse over a squad)"), emptykey = areax("double click");
                     headx = areax("Unit Selection");
                   },
                   [] { keyhelp(3); }),
            "");
  // areax gives -1 for a text that is not shown, so this keeps the two comparisons with keyx from
  // passing on texts that are all absent.
  EXPECT_GE(keyx, 0);
  EXPECT_EQ(emptywhat, keyx) << "a line without description keeps its key in the key column";
  EXPECT_EQ(emptykey, keyx);
  EXPECT_EQ(headx, whatx) << "headings stand in the description column";
}

}  // namespace
}  // namespace ordermenu_test_file

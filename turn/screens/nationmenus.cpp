// The nation's information screens of the turn: the Nation Overview, the
// Orvane Info box, the Map Filters, the Statistics menu, the Temple, the
// Hall of Fame and the Pretenders of the World.
#include "turn/screens/nationmenus.h"

#include <cstdio>
#include <cstdlib>

#include "foundation/fatal.h"
#include "frontend/screens/nationscreens.h"
#include "game/enchantments.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/records_land.h"
#include "game/records_tables.h"
#include "game/records_unit.h"
#include "game/landunits.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_income.h"
#include "game/rules_kingdom.h"
#include "game/rules_leadership.h"
#include "game/rules_links.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/rules_recruit.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "gamedata/vocabulary.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/font.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "host/halloffame.h"
#include "info/nationinfo.h"
#include "info/screens/gemtransfer.h"
#include "info/screens/infoboxes.h"
#include "info/screens/itembox.h"
#include "info/screens/keyhelp.h"
#include "info/screens/unitbox.h"
#include "turn/infolevel.h"
#include "turn/orders.h"
#include "turn/screens/armysetup.h"
#include "turn/screens/ordermenu.h"
#include "turn/screens/terrainicons.h"
#include "worldmap/screens/overlay.h"
#include "worldmap/screens/thrones.h"

namespace nationmenus_file {
namespace {

constexpr int32_t NM_EXIT = ACTION_EXIT, NM_SHEET = 27, NM_ICONS = 10, NM_FLAGS = 8, NM_UNITS = 33, NM_ITEMS = 2;
constexpr float NM_BARR = 0.7f, NM_BARG = 0.3f, NM_BARB = 0.2f;

// The path colours of the search marks and the mage levels.
const float NM_PATHCOLOURS[NPATHS][3] = {{1, 0.2f, 0.1f}, {0.9f, 0.9f, 1},   {0, 0, 1},    {1, 0.8f, 0.2f}, {0.5f, 1, 1},
                                      {0.5f, 0, 0.6f}, {0.1f, 0.7f, 0.1f}, {0.6f, 0, 0}, {1, 1, 0.5f}};

// An index outside the kingdoms gives "?", so a help text can pass an owner or team leader without
// checking it first.
const char *nmkingdomname(int32_t k) { return k >= 0 && k < MAXKINGDOMS ? kingdom[k].name : "?"; }
const char *nmnationname(int32_t k) { return k >= 0 && k < MAXKINGDOMS ? nationdata[k].name : "?"; }

// The player's team leader, whose orvane his provinces share.
int32_t nmleaderof(int32_t nation) {
  const int32_t tl = teamleader(nation);
  failif(tl > 199, "vl: bad tl");
  return tl;
}

// key adds a way out besides Escape and Return. Screens with a key in the Statistics menu pass
// that key, so it both opens and closes them; 0 adds none. The alignment is left centred.
void nmexitline(int32_t key) {
  boxmarker(IT_CENTRE);
  boxtext(NM_EXIT, "Exit");
  addshortcut(NM_EXIT, 27);
  addshortcut(NM_EXIT, 13);
  if (key) addshortcut(NM_EXIT, key);
}

// ---- Nation Overview -------------------------------------------------------

constexpr int32_t NO_COMS = 1, NO_DETAILS = 2, NO_KEYS = 3, NO_SEARCH = 100, NO_PATH = 120, NO_SITE = 2000, NO_DEFENCE = 6000, NO_PROVINCE = 8000, NO_COMMANDER = 10000, NO_ORDER = 20000, NO_ITEM = 30000, NO_GEMS = 40000, NO_WIDTH = 635;

// One icon for every 25 units begun, four at the most: 0 units draw none, 25 draw one, 26 draw two
// and 100 or more draw four.
void armyicons(float x, int32_t n) {
  if (n > 100) n = 100;
  for (int32_t i = 0; i * 25 < n; i++) {
    boxtab(x + 7.0f * static_cast<float>(i));
    boxspritescale(0, NM_ICONS, 65, 4, 0.75f);
  }
}

// The commander's status icons: hero, experience stars, the units he leads.
void acs(int32_t c, float x) {
  failif(c < 0, "acs: bad cnr");
  const int32_t u = com[c].unr;
  failif(u < 0, "acs: bad unr");
  if (com[c].heroab > 0) {
    boxtab(x);
    boxspritescale(0, NM_ICONS, 22, 4, 0.75f);
    x += 7;
  }
  // A star for each threshold reached, so 120 experience draws three. x moves on only for icons
  // drawn, which packs them from the left.
  static const int32_t stars[] = {15, 50, 100, 200, 400};
  for (const int32_t s : stars)
    if (unit[u].xp >= s) {
      boxtab(x);
      boxspritescale(0, NM_ICONS, 18, 4, 0.75f);
      x += 7;
    }
  armyicons(x, leadership(c));
}

void searchmarks(int32_t player, int32_t p, float x) {
  // x moves in the loop header, so an unsearched path skipped by continue still keeps its column
  // and a path stands at the same place in every row.
  for (int32_t path = 0; path < NPATHS; path++, x += 10) {
    const int32_t lvl = land[p].searched[player][path];
    if (lvl == 0) continue;
    boxtab(x);
    boxbar(0, 8, NM_PATHCOLOURS[path][0], NM_PATHCOLOURS[path][1], NM_PATHCOLOURS[path][2], 0.5f);
    boxoverlay1();
    // Levels of 10 and up show as 9 to fit one digit; the help text gives the true level.
    boxtext(NO_SEARCH + path, "%d", lvl >= 10 ? 9 : lvl);
    boxhelp("A level %d %s has searched for magic sites in this province", lvl, magenames[path]);
  }
}

void provincename(int32_t p) {
  boxtab(0);
  boxtext(NO_PROVINCE + p, "%s (%d)", CutText(land[p].name, 6.75f), p);
}

// The tab stops must match the headings in overviewframe. The cached army sizes must be this
// player's before the call, which nationoverview sees to.
void provincerow(int32_t player, int32_t p) {
  const landrec &l = land[p];
  boxbar(0, NO_WIDTH, NM_BARR, NM_BARG, NM_BARB, 0.4f);
  boxoverlay1();
  setnewline(0);
  provincename(p);
  if (cachedarmysize(p) > 0) armyicons(140, countunitsf(p, player, -1));
  // In heading order from Inc. to S.U.: entry i lands at 180 + 40 * i, so unrest, entry 1, stands
  // at 220.
  const int32_t cols[] = {gi(p, player), l.unrest, gr(p, player), getsupply(p, player, 1), supplyusage(p, player)};
  for (int32_t i = 0; i < 5; i++) {
    boxtab(180.0f + 40.0f * static_cast<float>(i));
    boxtext(0, "%d", cols[i]);
  }
  boxtab(380);
  boxtext(NO_DEFENCE + p, "%d", l.defence);
  float x = 420;
  for (int32_t s = 0; s < LANDSITES; s++) {
    const int32_t site = l.sites[s];
    // Empty slots, sites not yet known and numbers past the table are passed over without moving
    // x, so no gap hints at a hidden site.
    if (site <= 0 || !l.siteknown[s] || site >= SITEROWS) continue;
    boxtab(x);
    boxspritescale(NO_SITE + site, NM_SHEET, sitepic(site), 4, 0.85f);
    boxhelp("%s", sitedata[site].name);
    const int32_t cls = siteclass(site);
    // Sites of class 1 or higher get a second picture at the same spot, yellow up to class 2 and
    // magenta above. It repeats the action and help text so that the site answers the same with or
    // without it.
    if (cls >= 1) {
      boxtab(x);
      if (cls <= 2)
        boxspritescalec(NO_SITE + site, NM_SHEET, 246, 14, 0.8f, 0.8f, 0.1f, 0.9f, 0.85f);
      else
        boxspritescalec(NO_SITE + site, NM_SHEET, 246, 14, 1, 0.2f, 1, 0.9f, 0.85f);
      boxhelp("%s", sitedata[site].name);
    }
    x += 14;
  }
  searchmarks(player, p, 535);
  setnewline(1);
}

void detailsrow(int32_t player, int32_t p) {
  boxbar(0, NO_WIDTH, 1, 1, 1, 0.05f);
  boxoverlay1();
  setnewline(0);
  // Strength can be negative, so the number of icons comes from its absolute value: -3 draws
  // three.
  const int32_t s = land[p].orvane;
  float x = 20;
  for (int32_t i = 0; i < std::abs(s); i++, x += 12) {
    boxtab(x);
    if (friendlyorv(player, p) < 0) {
      boxspritescale(0, NM_SHEET, 192, 4, 0.75f);
      boxhelp("The province is under the influence of enemy Orvane. Orvane strength: -%d", std::abs(s));
    } else {
      boxspritescale(0, NM_SHEET, 193, 4, 0.75f);
      boxhelp("The province is under the influence of %s's Orvane. Orvane strength: %d", nmkingdomname(nmleaderof(player)),
              s);
    }
  }
  terrainicon icons[MAXTERRAINICONS];
  const int32_t n = terrainicons(landgeo[p].terrain, icons);
  x = 110;
  for (int32_t i = 0; i < n; i++, x += 20) {
    boxtab(x);
    boxspritesize(0, NM_SHEET, icons[i].spr, 4, 20);
    boxhelp("%s", icons[i].help);
  }
  if (n == 0) boxtext(0, " ");
  setnewline(1);
}

// nth is the commander's place among those shown for the province, and odd ones get the stripe.
// The smaller font must go back to overviewframe's 0.95 at the end, or the province rows that
// follow would shrink.
void commanderrow(int32_t c, int32_t nth) {
  const int32_t u = com[c].unr;
  failif(u < 0, "bad unr");
  setfontscale(0.85f);
  if (nth % 2 == 1) {
    boxtab(25);
    boxbar(0, 610, NM_BARR, NM_BARG, NM_BARB, 0.1f);
    boxoverlay1();
  }
  setnewline(0);
  boxtab(5);
  const int32_t mnr = unit[u].mnr;
  boxsprite80(NO_COMMANDER + c, NM_UNITS, mnr >= 0 && mnr <= MAXMNR ? mondata[mnr].spr : 0, 4);
  boxtab(30);
  boxtext(NO_COMMANDER + c, "~%s~", com[c].name);
  acs(c, 120);
  char order[300];
  hostordertext(c, order);
  boxtab(180);
  boxtext(NO_ORDER + c, "%s", CutText(order, 8.5f));
  const int32_t led = leadership(c);
  if (led > 0) {
    boxtab(320);
    boxtext(0, "commanding %d %s", led, led == 1 ? "unit" : "units");
  }
  // Items and gems share one strip from 460. Items take 8 each, and gems start where they end, one
  // picture per gem 3 apart, until x reaches 520: a commander without items shows at most 20 gems.
  // The stop keeps gems clear of the path levels from 535.
  float x = 460;
  for (int32_t i = 0; i < COMITEMS; i++) {
    const int32_t it = com[c].items[i];
    if (it <= 0 || it >= ITEMROWS) continue;
    boxtab(x);
    boxspritecent(NO_ITEM + it, NM_ITEMS, itemdata[it].spr, 4, 40);
    boxhelp("%s", itemdata[it].name);
    x += 8;
  }
  for (int32_t g = 0; g < NGEMS && x < 520; g++)
    for (int32_t n = 0; n < com[c].gems[g] && x < 520; n++, x += 3) {
      boxtab(x);
      // The action names the commander, not the kind of gem, since a click opens the gem transfer
      // for him as a whole.
      boxspritescale(NO_GEMS + c, NM_SHEET, 85 + g, 4, 0.5f);
    }
  for (int32_t p = 0; p < NPATHS; p++) {
    const int32_t lvl = getpath(c, p);
    // Same columns as the search marks in provincerow, so a level lines up with the marks of its
    // path; level 0 is printed too.
    boxtab(535.0f + 10.0f * static_cast<float>(p));
    boxtextc(NO_PATH + p, NM_PATHCOLOURS[p][0], NM_PATHCOLOURS[p][1], NM_PATHCOLOURS[p][2], 1, "%d", lvl);
    boxhelp("%s is a level %d %s", com[c].name, lvl, magenames[p]);
  }
  setnewline(1);
  setfontscale(0.95f);
}

// Lays out the box for one pass; the caller then runs drawframe and acts on the click. coms and
// details are the switches that nationoverview keeps.
void overviewframe(int32_t player, int32_t coms, int32_t details) {
  cleargui();
  boxtitle("Nation Overview");
  setboxw(NO_WIDTH);
  boxmarker(IT_LEFT);
  setfontscale(0.95f);
  setnewline(0);
  static const struct {
    const char *head;
    float x;
  } heads[] = {{"Province", 0}, {"Inc.", 180}, {"Unr.", 220}, {"Res.", 260},   {"Sup.", 300},
               {"S.U.", 340},   {"Def.", 380}, {"Sites", 420}, {"Searches", 535}};
  for (const auto &h : heads) {
    boxtab(h.x);
    boxtext(0, "%s", h.head);
  }
  setnewline(1);
  boxrule();
  boxvspace(2);
  for (int32_t p = 1; p <= landcount && p < MAXLANDS; p++) {
    // Holding either the land or its fort is enough for a full row.
    const bool own = land[p].owner == player || land[p].fortowner == player;
    if (own) {
      provincerow(player, p);
      if (details) detailsrow(player, p);
    }
    if (!coms || cachedcomcount(p) <= 0) continue;
    int32_t nth = 0;
    for (int32_t c = firstlandcom(p); c >= 0; c = nextlandcom(p, c)) {
      const int32_t u = com[c].unr;
      if (u < 0 || unit[u].owner != player) continue;
      // The province is not the player's, so it has no row yet; a bare name row goes in before the
      // first of his commanders found there.
      if (nth == 0 && !own) {
        boxbar(0, NO_WIDTH, NM_BARR, NM_BARG, NM_BARB, 0.4f);
        boxoverlay1();
        setnewline(0);
        provincename(p);
        setnewline(1);
      }
      commanderrow(c, nth++);
    }
  }
  boxmarker(IT_CENTRE);
  setfontscale(1);
  boxvspace(2);
  addshortcut(NO_COMS, k_tab);
  addshortcut(NO_DETAILS, 'd');
  addshortcut(NO_KEYS, '?');
  nmexitline(k_f1);
  setscrollbox(0);
  showbox(-1, -1);
}

// ---- Orvane Info -----------------------------------------------------------

void orvanerows(int32_t nation, int32_t lnr) {
  const int32_t s = land[lnr].orvane;
  if (s != 0) {
    if (friendlyorv(nation, lnr) >= 1)
      boxtext(0, "This province is under the influence of %s's Orvane.", nmkingdomname(nmleaderof(nation)));
    else
      boxtext(0, "This province is under the influence of an enemy Pretender God's Orvane");
  } else {
    // Keeps the strength line at the same height when there is no orvane.
    boxtext(0, " ");
  }
  boxtext(0, "Orvane strength: %d", s);
  boxvspace(2);
  char effect[1000];
  for (int32_t i = 0; i < NSCALES; i++) {
    const int32_t v = getlandscale(lnr, i);
    scaleeffecttext(nation, i, v, effect, sizeof effect);
    // Two lines, the scale and its effect, on one band for the even scales.
    if (i % 2 == 0) boxbar(0, 325, NM_BARR, NM_BARG, NM_BARB, 0.4f), boxoverlay1();
    setnewline(0);
    boxtab(10);
    // Seven picture numbers a scale, centred on value 0: scale 2 at -1 uses 33 + 14 - 1 = 46.
    // Values outside -3 to 3 would run into a neighbouring scale's pictures.
    boxspritesize(0, NM_SHEET, 33 + 7 * i + v, 4, 40);
    boxtab(60);
    // Zero and negative values take their name from scalenames2 with the sign dropped, so -2 shows
    // as 2.
    if (v < 1)
      boxtext(0, "%s: %d", scalenames2[i], -v);
    else
      boxtext(0, "%s: %d", scalenames[i], v);
    setnewline(1);
    if (i % 2 == 0) boxbar(0, 325, NM_BARR, NM_BARG, NM_BARB, 0.4f), boxoverlay1();
    setnewline(0);
    boxtab(60);
    boxtext(0, "%s", effect[0] ? effect : " ");
    setnewline(1);
  }
  boxvspace(4);
}

// ---- Hall of Fame and Pretenders -------------------------------------------

constexpr int32_t HF_NAME = 100000, PR_NATION = 100;

// Row r finds its commander through scorelist. An entry without a unit or with a negative score
// still takes up its row as "None", so the ranks below do not move up.
void hofrow(int32_t r) {
  const int32_t c = scorelist[r];
  if (c < 0 || c >= MAXCOMS || com[c].unr < 0 || hofscore(c) < 0) {
    boxtext(0, "None");
    return;
  }
  const int32_t u = com[c].unr;
  failif(u > 159999, "halloffame: bad u");
  const int32_t owner = unit[u].owner;
  setnewline(0);
  boxtab(0);
  boxtext(HF_NAME + u, "%s", com[c].name);
  // Without a real owner the help gives just the name, and the flag column below uses frame 0,
  // since the flag of owner k is frame k + 1.
  if (owner >= 200 || owner < 0)
    boxhelp("%s", com[c].name);
  else if (unit[u].ben2 & BEN2_PRETENDER)
    boxhelp("%s. God of %s", com[c].name, nmnationname(owner));
  else if (unit[u].ben & BEN_PROPHET)
    boxhelp("%s. Prophet of %s", com[c].name, nmkingdomname(owner));
  else
    boxhelp("%s of %s", com[c].name, nmnationname(owner));
  const int32_t deaths = com[c].deaths;
  if (deaths > 0) {
    // Marks run left from 200, 15 apart, and closer from seven deaths on so that the run stays
    // within 100: 10 deaths stand 10 apart. Past 100 deaths the step is 0 and they share one spot.
    const float step = static_cast<float>(100 / deaths < 15 ? 100 / deaths : 15);
    for (int32_t d = 0; d < deaths; d++) {
      boxtab(200 - step * static_cast<float>(d));
      boxspritescale(0, NM_SHEET, 113, 4, 0.5f);
    }
  }
  boxtab(250);
  boxspritesize(0, NM_FLAGS, owner >= 0 && owner < 200 ? owner + 1 : 0, 4, 40);
  boxtab(300);
  boxtext(0, "%d", com[c].kills);
  boxtab(350);
  boxtext(0, "%d", unit[u].xp);
  setnewline(1);
}

const char *controllerword(uint16_t c) {
  if (c == CTRL_HUMAN) return "Human";
  if (c == CTRL_AI) return "AI";
  if (c == CTRL_OUT || c == CTRL_ELIMINATED) return "Defeated";
  return "???";
}

// ---- Temple ----------------------------------------------------------------

constexpr int32_t NA_GODSPREADS = 131, NA_TEMPLEPIC = 138, SA_SPREAD = 277, UA_SPREAD = 156;

// True for a commander whose unit has hit points left and stands in a province of the map. Bad
// numbers such as -1 give false, so vt can pass a god or prophet field unchecked.
bool livingplaced(int32_t c) {
  if (c < 0 || c >= MAXCOMS) return false;
  const int32_t u = com[c].unr;
  return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].lnr >= 1 && unit[u].lnr <= landcount;
}

}  // namespace
}  // namespace nationmenus_file

using namespace nationmenus_file;

// Returns 0 when the player leaves, a province number, or -1 - c for commander c, so that
// commander 0 comes back as -1 and is not taken for leaving. statsmenu hands a non-zero result on
// to its own caller.
int32_t nationoverview(int32_t pl) {
  if (pl < 0 || pl >= MAXKINGDOMS) return 0;
  // The rows read cached army and commander counts, which must belong to this player.
  if (armycacheplayer != pl) cachearmysizes(pl);
  int32_t coms = 1, details = 0;
  resetboxscroll(0);
  guifadein();
  for (;;) {
    overviewframe(pl, coms, details);
    // Actions are a base plus an index, and the blocks must not overlap: 2005 is site 5, 20005 the
    // order of commander 5. Negative numbers name the same things but open an information box.
    // Numbers without a branch, such as the search marks and path levels, just lead to a redraw.
    const int32_t a = drawframe(1, BG_MAPDIM);
    setboxscroll(0);
    if (a == NM_EXIT) return 0;
    if (a == NO_COMS) {
      coms = !coms;
      resetboxscroll(0);
    } else if (a == NO_DETAILS) {
      details = !details;
    } else if (a == NO_KEYS) {
      keyhelp(9);
    } else if ((a >= NO_SITE && a < NO_SITE + SITEROWS) || (a <= -NO_SITE && a > -NO_SITE - SITEROWS)) {
      featbox(std::abs(a) - NO_SITE, -1);
    } else if (a >= NO_DEFENCE && a < NO_PROVINCE) {
      failif(a - NO_DEFENCE >= MAXLANDS, "cd6000");
      provdefence(pl, a - NO_DEFENCE);
    } else if (a >= NO_PROVINCE && a < NO_COMMANDER) {
      const int32_t p = a - NO_PROVINCE;
      if (p >= 1 && p <= landcount) return p;
    } else if (a >= NO_COMMANDER && a < NO_ORDER) {
      const int32_t c = a - NO_COMMANDER;
      failif(c >= MAXCOMS, "visprsh10000");
      failif(com[c].unr < 0, "bad unr");
      return -1 - c;
    } else if (a <= -NO_COMMANDER && a > -NO_ORDER) {
      const int32_t c = -a - NO_COMMANDER;
      failif(c >= MAXCOMS, "visprsh-10000");
      if (com[c].unr >= 0) ustatbox(com[c].unr, 0, 0, 0);
    } else if (a >= NO_ORDER && a < NO_ITEM) {
      const int32_t c = a - NO_ORDER;
      failif(c >= MAXCOMS, "visprsh20000");
      changeorder(c);
    } else if (a <= -NO_ORDER && a > -NO_ITEM) {
      const int32_t c = -a - NO_ORDER;
      failif(c >= MAXCOMS, "visprsh-20000");
      if (com[c].unr >= 0) ustatbox(com[c].unr, 0, 0, 0);
    } else if (a <= -NO_ITEM && a > -NO_GEMS) {
      mibox(-a - NO_ITEM);
    } else if (a >= NO_GEMS && a < NO_GEMS + MAXCOMS + 100) {
      const int32_t c = a - NO_GEMS;
      failif(c >= MAXCOMS, "visprsh50000");
      tgems(c, -1);
    }
  }
}

void orvaneinfo(int32_t nation, int32_t lnr) {
  if (nation < 0 || lnr < 0 || lnr >= MAXLANDS) return;
  for (;;) {
    const int32_t level = infolevel(lnr, nation, 0);
    cleargui();
    setboxw(325);
    boxtitle("Orvane Info");
    boxmarker(IT_LEFT);
    // Without this bit the scales are withheld along with the strength, since orvanerows lays out
    // both.
    if (level & IL_ORVANE)
      orvanerows(nation, lnr);
    else
      boxtext(0, "Nothing is known about the Orvane in this province");
    setfontscale(1);
    boxvspace(4);
    nmexitline(0);
    showbox(-1, -1);
    if (drawframe(1, BG_MAPDIM) == NM_EXIT) return;
  }
}

void mapfilters(int32_t nation) {
  if (nation < 0 || nation >= MAXKINGDOMS) return;
  // The toggles work on 0 or 1 copies of the mask bits, and mapfilter itself does not change here
  // until the player leaves.
  const int32_t m = mapfilter;
  int32_t flags = (m & 0x4) != 0, armies = (m & 0x8) != 0, orv = (m & 0x1) != 0, income = (m & 0x80) != 0;
  int32_t misc = (m & 0x40) != 0, mine = (m & 0x1000) != 0, theirs = (m & 0x2000) != 0;
  int32_t nbrs = (m & 0x20) != 0, names = (m & 0x400) != 0;
  for (;;) {
    cleargui();
    boxtitle("Map Filters");
    setfontscale(0.9f);
    boxmarker(IT_LEFT);
    boxtoggle(1, &flags, "Flags and forts");
    boxtoggle(2, &armies, "Armies and arrows");
    boxtoggle(3, &orv, "Orvane");
    boxtoggle(4, &income, "Income box");
    boxtoggle(5, &misc, "Misc");
    // Toggles not offered, here or for the names below, keep the value read at the start, so their
    // bits survive the rebuild of the mask.
    if (gameinfo.gflags & GF_TEAMGAME) {
      boxtoggle(6, &mine, "Show my troops in allied provinces");
      boxtoggle(7, &theirs, "Show allied troops in my provinces");
    }
    boxtoggle(8, &nbrs, "Neighbors");
    if (!(gameinfo.gflags & GF_NONAMEFILTER)) boxtoggle(9, &names, "Names");
    boxvspace(5);
    setfontscale(1);
    nmexitline(0);
    showbox(-1, -1);
    if (drawframe(1, BG_MAPDIM) == NM_EXIT) break;
  }
  // Bits the box does not show come out cleared, as the mask is rebuilt from the toggles.
  const int32_t n = (flags ? 0x104 : 0) | (armies ? 0x18 : 0) | (income ? 0x80 : 0) | (orv ? 0x1 : 0) |
                    (misc ? 0x240 : 0) | (nbrs ? 0x20 : 0) | (names ? 0x400 : 0) | (mine ? 0x1000 : 0) |
                    (theirs ? 0x2000 : 0);
  mapfilter = n;
  kingdom[nation].mapfilter = static_cast<int16_t>(n);
  // Comes after both copies of the mask are stored, so that a look at the filter from there finds
  // the new value.
  cachearmysizes(nation);
}

// Stays open while the chosen screens come and go. A province or commander picked in the nation
// overview ends it with that result, and the exit ends it with 0.
int32_t statsmenu(int32_t nation) {
  guifadein();
  for (;;) {
    cleargui();
    boxtitle("Statistics");
    setfontscale(0.9f);
    boxmarker(IT_LEFT);
    boxtext(1, "Nation overview");
    boxhelp("(F1) Your nation at a glance");
    addshortcut(1, k_f1);
    boxtext(2, "Score graphs");
    boxhelp("(F2) A comparison of nations");
    addshortcut(2, k_f2);
    boxtext(3, "Hall of Fame");
    boxhelp("(F3) The most famous heroes of this era");
    addshortcut(3, k_f3);
    boxtext(4, "Pretenders of the world");
    boxhelp("(F4) The competing Pretender Gods");
    addshortcut(4, k_f4);
    if (gameinfo.victory == VIC_THRONES) {
      boxtext(5, "Thrones of Quellaris");
      boxhelp("(F9) Which thrones are still available");
    }
    addshortcut(5, k_f9);
    setfontscale(1);
    boxvspace(5);
    boxmarker(IT_CENTRE);
    boxtext(9, "Exit");
    addshortcut(9, 27);
    addshortcut(9, 13);
    showbox(-1, -1);
    switch (drawframe(1, BG_MAPDIM)) {
      case 1: {
        const int32_t r = nationoverview(nation);
        if (r != 0) return r;
        break;
      }
      case 2: graphscreen(nation); break;
      case 3: halloffame(nation); break;
      case 4: pretenders(); break;
      case 5: thronescreen(nation); break;
      case 9: return 0;
      default: break;
    }
  }
}

void halloffame(int32_t pl) {
  // With this enchantment found, a name opens the unit box whoever owns the unit; otherwise that
  // works for the player's own units only.
  const bool eyes = findench(15, -1, pl) >= 0;
  guifadein();
  for (;;) {
    cleargui();
    setboxminw(400);
    boxtitle("Hall of Fame");
    boxmarker(IT_LEFT);
    setnewline(0);
    boxtab(0);
    boxtext(0, "Name");
    boxtab(240);
    boxtext(0, "Nation");
    boxtab(300);
    boxtext(0, "Kills");
    boxtab(350);
    boxtext(0, "Exp.");
    setnewline(1);
    boxrule();
    for (int32_t r = 0; r < gameinfo.hofsize && r < HOFLEN; r++) {
      if (r % 2 == 1) boxbar(0, 400, NM_BARR, NM_BARG, NM_BARB, 0.4f), boxoverlay1();
      hofrow(r);
    }
    boxvspace(3);
    nmexitline(k_f3);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_MAPDIM);
    if (a == NM_EXIT) return;
    // The names carry unit numbers, not commander numbers, so 100042 is unit 42. Positive and
    // negative actions both open the box.
    const int32_t u = std::abs(a) - HF_NAME;
    if (std::abs(a) >= HF_NAME && u < MAXUNITS && (unit[u].owner == pl || eyes)) ustatbox(u, 0, 0, 0);
  }
}

void pretenders() {
  guifadein();
  for (;;) {
    cleargui();
    setboxminw(370);
    boxtitle("Pretenders of the World");
    if (gameinfo.gflags & GF_NONATIONINFO) {
      boxtext(0, "No info on other nations is available");
    } else {
      boxmarker(IT_LEFT);
      setnewline(0);
      boxtab(0);
      boxtext(0, "Name");
      boxtab(240);
      boxtext(0, "Nation");
      boxtab(300);
      boxtext(0, "Controller");
      setnewline(1);
      boxrule();
      int32_t row = 0;
      for (int32_t k = 0; k < MAXKINGDOMS; k++) {
        const uint16_t c = kingdom[k].controller;
        if (c == CTRL_NONE || c == CTRL_SPECIAL) continue;
        if (row++ % 2 == 1) boxbar(0, 370, NM_BARR, NM_BARG, NM_BARB, 0.4f), boxoverlay1();
        setnewline(0);
        boxtab(0);
        const int32_t tl = kingdom[k].teamleader;
        // A kingdom that leads itself or has no valid leader goes by its own name; the rest are
        // shown as disciples. These tests also keep kingdom[tl] in range.
        if (tl == k || tl == -1 || tl < 0 || tl >= MAXKINGDOMS)
          boxtext(PR_NATION + k, "%s", kingdom[k].name);
        else
          boxtext(PR_NATION + k, "%s, disciple of %s", kingdom[k].name, kingdom[tl].name);
        boxhelp("Nation info for %s", nationdata[k].name);
        boxtab(250);
        boxspritesize(0, NM_FLAGS, k + 1, 4, 40);
        boxtab(300);
        boxtext(0, "%s", controllerword(c));
        setnewline(1);
      }
    }
    boxvspace(3);
    nmexitline(k_f4);
    showbox(-1, -1);
    const int32_t a = std::abs(drawframe(1, BG_MAPDIM));
    if (a == NM_EXIT) return;
    if (a >= PR_NATION && a < PR_NATION + MAXKINGDOMS) nationsummary(a - PR_NATION, 1, 0);
  }
}

// Works out the monthly spread chances source by source, then shows them. The box offers nothing
// to choose but the exit, so there is no loop and the result of drawframe is ignored.
void vt(int32_t pl) {
  failif(pl > 199, "vt: bad p");
  if (pl < 0) return;
  int32_t converted = 0;
  for (int32_t p = 1; p <= landcount && p < MAXLANDS; p++)
    if (land[p].orvowner >= 0 && allied(land[p].orvowner, pl) && land[p].orvane > 0) converted++;
  const int32_t strength = gds(pl);
  const bool godspreads = natattr(pl, NA_GODSPREADS) != 0;
  const bool disc = isdisciple(pl) != 0;
  int32_t god = 0, disciple = 0, prophet = 0, home = 0, temples = 0, vp = 0, thrones = 0, units = 0;
  const int32_t tl = teamleader(pl);
  // A living god gives 3, or 1 for a nation with NA_GODSPREADS. A disciple nation gets nothing
  // here; the next line gives it 1 while its team leader's god lives.
  if (!disc && livingplaced(kingdom[pl].god)) god = godspreads ? 1 : 3;
  if (disc && tl >= 0 && tl < MAXKINGDOMS && livingplaced(kingdom[tl].god)) disciple = 1;
  if (livingplaced(kingdom[pl].prophet)) prophet = 1;
  const int32_t cap = kingdom[pl].capital;
  // The capital counts by its fort, so losing the fort loses the chance whoever owns the land.
  if (cap >= 1 && cap < MAXLANDS && land[cap].fortowner == pl) home = 1;
  temples = countlands(pl);
  if (gameinfo.victory != VIC_THRONES) vp = nbrthrones(pl);
  thrones = natsiteattr(pl, SA_SPREAD, 1, 0);
  // The walk is started with -1 instead of a province number, so owner and place are checked here;
  // units with no province add nothing.
  for (int32_t u = firstlandunit(-1); u >= 0; u = nextlandunit(-1, u))
    if (unit[u].owner == pl && unit[u].lnr >= 1) units += getunitfx(u, UA_SPREAD, 1);
  // Must follow the sums above, as it wipes sources already worked out. God, units, victory points
  // and thrones stay.
  if (godspreads) prophet = home = temples = disciple = 0;
  const int32_t pic = natattr(pl, NA_TEMPLEPIC);
  failif(pic > 1000, "bad templepic");
  cleargui();
  setboxw(250);
  boxtitle("Temple");
  boxmarker(IT_CENTRE);
  setfontscale(3.5f);
  boxsprite(0, 5, pic, 4);
  setfontscale(1);
  boxvspace(2);
  boxstripe(0, 250);
  boxtext(0, "Stats");
  boxmarker(IT_LEFT);
  // Counted afresh because temples may have been set to 0 above; that variable holds spread
  // chances, not buildings.
  boxtext(0, "Number of temples %d", countlands(pl));
  boxtext(0, "Converted provinces %d", converted);
  boxhelp("The number of provinces with your orvane in it.");
  boxtext(0, "Orvane strength %d", strength);
  boxhelp("This indicates the maximum orvane value a province can get by normal spreading of orvane. A high "
          "orvane strength also helps when two orvanes fight each other and enables you to recruit more sacred "
          "troops per month.");
  // Ten percent a point, capped: strength 7 gives 70, 12 gives 100.
  boxtext(0, "Chance of successful orvane spread %d%%", 10 * strength < 100 ? 10 * strength : 100);
  boxhelp("Each orvanes spread chance has this rate of success for spreading one orvane point each month.");
  boxvspace(5);
  boxmarker(IT_CENTRE);
  boxstripe(0, 250);
  boxtext(0, "Orvane spread chances per month");
  boxmarker(IT_LEFT);
  if (god != 0) boxtext(0, "God %d (one with 100%% success rate)", god);
  if (disciple != 0) boxtext(0, "Disciple %d", disciple);
  if (prophet != 0) boxtext(0, "Prophet %d", prophet);
  if (units > 0) boxtext(0, "Units/Items %d", units);
  boxtext(0, "Home province %d", home);
  boxtext(0, "Temples %d", temples);
  if (vp > 0) boxtext(0, "Victory points %d", vp);
  if (thrones > 0) boxtext(0, "Thrones/Sites %d", thrones);
  boxvspace(2);
  // Adds up the sources shown above: god 3, prophet 1, home 1 and 4 temples make 9.
  boxtext(0, "Total %d", god + disciple + prophet + units + home + temples + vp + thrones);
  boxvspace(5);
  nmexitline(0);
  showbox(-1, -1);
  drawframe(1, BG_KEEP);
}

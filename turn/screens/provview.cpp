/*
 * Runs the province view in which a nation gives its orders. Each pass of the loop in viewland()
 * first carries out a pending jump from gotoland and gotocom, then buildframe() lays out map,
 * panels and tokens from vs, drawframe() returns an action code, and act() turns that code into an
 * order, another screen or a change of vs. A right click on the map jumps at once; the other jumps
 * are left in the two globals for the next pass. The builders and act() share vs, so viewland()
 * sets its player and view before any of them runs.
 */
#include "turn/screens/provview.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "game/dialogs.h"
#include "game/enchantments.h"
#include "game/files_master.h"
#include "game/landunits.h"
#include "game/msgs.h"
#include "game/records_com.h"
#include "game/records_ench.h"
#include "game/records_gameinfo.h"
#include "game/records_kingdom.h"
#include "game/provlinks.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/reset.h"
#include "game/rules_abilities.h"
#include "game/rules_alliance.h"
#include "game/rules_calendar.h"
#include "game/rules_comquery.h"
#include "game/rules_income.h"
#include "game/rules_kingdom.h"
#include "game/rules_kingdomvalue.h"
#include "game/rules_linkrepair.h"
#include "game/rules_links.h"
#include "game/rules_move.h"
#include "game/rules_orvane.h"
#include "game/rules_paths.h"
#include "game/rules_predicates.h"
#include "game/settings.h"
#include "game/statsvisibility.h"
#include "gamedata/descriptions.h"
#include "gamedata/forts.h"
#include "gamedata/items.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "gamedata/sites.h"
#include "gamedata/spells.h"
#include "gamedata/vocabulary.h"
#include "gfx/frame.h"
#include "gfx/glsetup.h"
#include "gfx/input.h"
#include "gfx/particles.h"
#include "gfx/sky.h"
#include "gfx/sprites.h"
#include "gui/dialogs.h"
#include "gui/font.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "gui/boxitems.h"
#include "frontend/screens/settingsmenu.h"
#include "host/recruit.h"
#include "host/upkeep.h"
#include "info/msgstore.h"
#include "info/screens/infoboxes.h"
#include "info/screens/keyhelp.h"
#include "info/screens/letters.h"
#include "info/screens/msglist.h"
#include "info/screens/unitbox.h"
#include "magic/enchantments.h"
#include "magic/screens/spellinfo.h"
#include "mods/modexec.h"
#include "sound/soundstart.h"
#include "turn/infolevel.h"
#include "turn/movecheck.h"
#include "turn/orders.h"
#include "turn/playturn.h"
#include "turn/provview.h"
#include "turn/screens/armysetup.h"
#include "turn/screens/battlelist.h"
#include "turn/screens/nationmenus.h"
#include "turn/screens/ordermenu.h"
#include "turn/screens/recruit.h"
#include "turn/screens/replays.h"
#include "turn/screens/research.h"
#include "turn/screens/terrainicons.h"
#include "turn/selection.h"
#include "turn/transfer.h"
#include "turn/turnload.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/mapview.h"
#include "worldmap/screens/overlay.h"
#include "worldmap/screens/provmark.h"
#include "worldmap/screens/thrones.h"

// gotoland and gotocom are requests for the next pass of the loop and are set back to -1 there.
// Commander 0 is valid, so gotocom counts from 0 up, while gotoland counts from 1 up.
int32_t gotoland = -1, gotocom = -1, showbuttons = 1, tokensize = 12;

namespace {

// A right click returns the negative of an area's code. The ranges must not overlap, as act()
// tests them one after another: 1005 is the token of commander 5, -1005 opens his unit's box,
// 10005 opens his order menu, and 100 to 299 are left for the order keys.
enum {
  PV_RECRUIT = 1,
  PV_ARMYSETUP = 2,
  PV_LETTERS = 4,
  PV_OVERVIEW = 5,
  PV_GRAPHS = 6,
  PV_HALLOFFAME = 7,
  PV_PRETENDERS = 8,
  PV_HOME = 9,
  PV_END = 10,
  PV_DELETE = 11,
  PV_INSERT = 12,
  PV_MOVINGTO = 13,
  PV_MAP = 15,
  PV_TEMPLE = 17,
  PV_DEFENCE = 19,
  PV_KEYHELP = 26,
  PV_NATION = 27,
  PV_SITE = 30,
  PV_SELECTALL = 41,
  PV_PAGEUP = 42,
  PV_PAGEDOWN = 43,
  PV_RESEARCH = 44,
  PV_RESOURCES = 45,
  PV_GLOBALS = 46,
  PV_ITEMS = 47,
  PV_FILTER = 50,  // 51..59 the keys '1'..'9'
  PV_NEXTIDLE = 70,
  PV_REPLAYS = 71,
  PV_GOTONUMBER = 72,
  PV_BIGGER = 73,
  PV_SMALLER = 74,
  PV_BUTTONS = 75,
  PV_TABDOWN = 76,
  PV_TABUP = 77,
  PV_PREVIDLE = 78,
  PV_ORVANE = 79,  // 79..85 candles and scales
  PV_STATISTICS = 90,
  PV_MAPFILTERS = 91,
  PV_MERCS = 92,
  PV_GOD = 93,
  PV_THRONES = 94,
  PV_CASUALTIES = 95,
  PV_ORDERMENU = 99,
  PV_DEFENCEVALUE = 989,
  PV_DESELECT = 990,
  PV_FORT = 991,
  PV_MESSAGES = 993,
  PV_OPTIONS = 994,
  PV_NOTHING = 995,
  PV_DUMP = 996,
  PV_ENDTURN = 999,
  PV_NOACTION = 901,
  PV_TOKEN = 1000,
  PV_ORDERTEXT = 10000,
  PV_ENCH = 30000,
};

// The loop's state that the frame builders read.
struct viewstate {
  // view is a province number from 1 up, and offset is the number of commanders skipped before the
  // first token shown.
  int32_t player = 0, view = 1, offset = 0, anchor = -1;
  // totals asks the next pass to work out the sums again and starts at 1 so that the first frame
  // has them. hint shows its help text on one pass and is then cleared.
  int32_t tabheld = 0, hint = 0, totals = 1;
  int32_t supplyuse = 0, owns = 0, kinc = 0, upkeep = 0;
  int32_t gems[NGEMS] = {};
  int32_t coms[MAXCOMS] = {};
  int32_t n = 0;
  // Kept from the last frame, so that the page keys move by the grid the player is looking at.
  tokengrid grid{};
};
viewstate vs;

// Takes the two codes of a left and right key; a code of 0 or below is skipped instead of being
// used as an index.
bool held(int16_t a, int16_t b) { return (a > 0 && keydowntab[a]) || (b > 0 && keydowntab[b]); }

// Outlines use the outline sprite while the sprite tint is opaque, else a
// faint plain frame.
void outlined(int32_t sprite, int32_t faint, float x, float y, float w, float h) {
  const float a = spritecolor.a;
  if (a >= 1) SetOutlineTex(27, sprite, 2, 1);
  else SetOutlineTex(2, faint, 8, a + 0.15f);
  guioutline(0, x, y, w, h);
}

// Widths are measured in multiples of the font size, so a column of 70 at size 14 leaves room for
// 5 units of text.
void fittext(const char *text, float size, float width, char *out, size_t n) {
  snprintf(out, n, "%s", CutText(text, width / size));
}

// A name shortened, last characters first, until it fits the column.
void shortname(const char *name, char *out, size_t n) {
  snprintf(out, n, "%s", name);
  // The limit is 83 / 14: a panel row is 110 wide, its text starts 27 in and has size 14. A name
  // of no length ends the loop too.
  for (size_t len = strlen(out); len > 0 && textwidth(out) > 5.928571; len--) out[len - 1] = 0;
}

// One row of the building column or of the side panel.
void panelrow(float x, float y, const char *text, int32_t action, const char *help, int32_t sheet, int32_t icon,
              int32_t mode, float r = 1, float g = 1, float b = 1, float a = 1) {
  outlined(251, 2, x, y, 110, 23);
  guitextc(action, x + 27, y + 3, 14, r, g, b, a, "%s", text);
  if (help && help[0]) guihelp("%s", help);
  if (action) {
    guiclick(action, x, y, 110, 23);
    // Text and click area are separate items, so the help is given to both and shows wherever the
    // mouse is on the row.
    if (help && help[0]) guihelp("%s", help);
  }
  if (icon >= 0) guisprite(0, sheet, icon, mode, x + 1, y + 1, 21, 21);
}

void maplayer() {
  const int32_t view = vs.view, player = vs.player;
  if (mapfilter & 0x20) {
    for (int32_t i = 0; i < MAXNBR; i++) {
      const int32_t nb = landgeo[view].nbr[i];
      // The neighbour list ends at the first 0; negative or too large entries are passed over
      // without ending it.
      if (nb == 0) break;
      if (nb < 0 || nb > landcount) continue;
      const uint16_t kind = landgeo[view].nbrspec[i];
      // Stays 29 for a plain border. Rivers and passes have one picture when the nation may cross
      // now and another when it may not. The river is tested first, so a border with both bits is
      // drawn as a river.
      int32_t spr = 29;
      // The border kinds as the map and the movement rules give them (a
      // pass 1, a river 2), not the reverse, which drew each as the other.
      if (kind & BORDER_RIVER) spr = maycrossriver(player, view, nb) ? 49 : 27;
      else if (kind & BORDER_PASS) spr = maycrosspass(player, view, nb) ? 48 : 47;
      drawmovearrow(view, nb, spr, 0, 1, 1, 1, 1, 10);
    }
  }
  markprovince(view);
  for (int32_t p = 1; p <= landcount && p < MAXLANDS; p++) drawlandsymbols(player, p, OVERLAY_GAME, p == view);
}

// Indexed by path, in the same order as searched and magenames.
const float PATHCOLOURS[NPATHS][3] = {{1, 0.2f, 0.1f}, {0.9f, 0.9f, 1},   {0, 0, 1},       {1, 0.8f, 0.2f}, {0.5f, 1, 1},
                                      {0.5f, 0, 0.6f}, {0.1f, 0.7f, 0.1f}, {0.6f, 0, 0},    {1, 1, 0.5f}};

// Most figures hang on their own bit of viewinfo, so the panel shows what the nation has learned
// of the province; defence and supply usage also appear for the owner of its fort without such a
// bit. The rows have fixed places, so a hidden figure leaves a gap.
void provincepanel() {
  const int32_t view = vs.view, player = vs.player;
  const landrec &l = land[view];
  const int32_t info = l.viewinfo;
  boxframe(15, 489, 350, 96);
  if (info & IL_NAME) guitext(0, 20, 570, 18, "%s (%d)", l.name, view);
  else guitext(0, 20, 570, 18, "??? (%d)", view);
  if (info & IL_ECONOMY) {
    // Population is stored in tens: a stored 1234 is shown as 12340.
    guitext(0, 20, 555, 15, "Population %d", l.population * 10);
    guihelp("A high population gives a high income and a high resource value.");
  }
  if (info & 0x10) {
    if (l.unrest >= 50) guitextc(0, 120, 555, 15, 1, 0.2f, 0.2f, 1, "Unrest %d", l.unrest);
    else guitext(0, 120, 555, 15, "Unrest %d", l.unrest);
    guihelp("Unrest will reduce tax income from the province and a value of 100 or more makes it impossible to "
            "recruit troops here.");
  }
  if ((info & 0x800) || l.fortowner == player) {
    guitext(PV_DEFENCE, 220, 555, 15, "Defence %d+/-", l.defence);
    guihelp("(d) Buy local defence for this province.");
  }
  // Holding either the land or the fort is enough. Income and resources are then worked out for
  // the player, otherwise for the nation that holds the fort.
  const bool mine = l.owner == player || l.fortowner == player;
  if (info & IL_ECONOMY) {
    if (mine && vs.owns) {
      guitext(0, 20, 540, 15, "Income %d", gi(view, player));
      guihelp("The income for this province.");
    } else if (mine) {
      guitextc(0, 20, 540, 15, 1, 0.2f, 0.2f, 1, "Income %d", gi(view, player));
      guihelp("This province can not trace a path to a friendly fort, so no tax will be collected.");
    } else {
      guitext(0, 20, 540, 15, "Income %d", gi(view, l.fortowner));
      guihelp("The income for this province.");
    }
    guitext(0, 120, 540, 15, "Resources %d", gr(view, mine ? player : l.fortowner));
    guihelp("A high resource value means that troops can be produced quickly here.");
  }
  if (info & 0x10) {
    guitext(0, 20, 525, 15, "Supplies %d", getsupply(view, player, 1));
    guihelp("One human sized unit requires one supply point in order to be well fed.");
  }
  if (allied(l.owner, player) || l.fortowner == player) {
    // Taken from the stored totals, so it is as fresh as the last recomputetotals().
    guitext(0, 120, 525, 15, "Supply usage %d", vs.supplyuse);
    guihelp("The supply usage for all troops located here. Starvation may take place if this value exceeds the "
            "available number of supplies.");
  }
  if (info & IL_CORPSES) {
    guitext(0, 220, 525, 15, "Corpses %d", l.corpses[0] + l.corpses[1]);
    guihelp("Unburied corpses can be used by necromancers and certain priests in order to create undead soldiers. "
            "The amount of unburied corpses decrease every month.");
  }
  terrainicon icons[MAXTERRAINICONS];
  const int32_t n = terrainicons(landgeo[view].terrain, icons);
  for (int32_t i = 0; i < n; i++) {
    guisprite(0, 27, icons[i].spr, 2, 20 + 20.0f * i, 509, 20, 20);
    guihelp("%s", icons[i].help);
  }
  for (int32_t p = 0; p < NPATHS; p++) {
    const float sx = 265 + 10 * p;
    // searched has one row for each nation, so a player outside the table counts as not having
    // searched.
    const int32_t lvl = player >= 0 && player < MAXKINGDOMS ? l.searched[player][p] : 0;
    if (lvl <= 0) continue;
    AGR(0, sx, 509, 8, 12, PATHCOLOURS[p][0], PATHCOLOURS[p][1], PATHCOLOURS[p][2], 0.5f);
    // The bar is 8 wide and holds one digit, so levels from 10 up show as 9; the help text gives
    // the true level.
    guitext(0, sx + 1, 509, 12, "%d", lvl >= 10 ? 9 : lvl);
    guihelp("A level %d %s has searched for magic sites in this province", lvl, magenames[p]);
  }
  if (info & IL_ORVANE) {
    float x = 20;
    const int32_t strength = l.orvane;
    // The sign is dropped for counting, and friendlyorv() decides which candle is drawn. A
    // strength of -3 draws three candles and moves x on by 24, from where the scales follow.
    const int32_t count = strength < 0 ? -strength : strength;
    if (friendlyorv(player, view) < 0) {
      for (int32_t i = 0; i < count; i++, x += 8) {
        guisprite(PV_ORVANE, 27, 192, 2, x, 489, 16, 16);
        guihelp("The province is under the influence of enemy Orvane. Orvane strength: -%d", count);
      }
    } else {
      const int32_t tl = kingdom[player].teamleader;
      // A negative team leader passes this check and is printed as an empty name below.
      quitif(tl > 199, "vl: bad tl");
      for (int32_t i = 0; i < count; i++, x += 8) {
        guisprite(PV_ORVANE, 27, 193, 2, x, 489, 16, 16);
        guihelp("The province is under the influence of %s's Orvane. Orvane strength: %d",
                tl >= 0 ? nationdata[tl].name : "", count);
      }
    }
    x += 12;
    for (int32_t i = 0; i < NSCALES; i++) {
      // A scale at 0 takes no room. The sign picks the picture and the name: scale 2 at -3 draws
      // picture 140 three times, at 3 picture 141. The codes run on from PV_ORVANE, so act() opens
      // the same box for candles and scales.
      const int32_t v = getlandscale(view, i);
      if (v == 0) continue;
      const int32_t icons = v < 0 ? -v : v;
      for (int32_t k = 0; k < icons; k++, x += 8) {
        guisprite(PV_ORVANE + 1 + i, 27, v > 0 ? 137 + 2 * i : 136 + 2 * i, 2, x, 489, 16, 16);
        guihelp("%s: %d", v > 0 ? scalenames[i] : scalenames2[i], icons);
      }
      x += 12;
    }
  }
}

void nationpanel() {
  const int32_t player = vs.player;
  const kingdomrec &k = kingdom[player];
  boxframe(393, 520, 265, 65);
  guitext(PV_NATION, 398, 570, 18, "%s", nationdata[player].name);
  guitext(0, 398, 555, 15, "Treasury %d", k.gold);
  guihelp("The total amount of gold available.");
  guitext(0, 498, 555, 15, "Total inc. %d", vs.kinc);
  guihelp("The income per month for the entire nation.");
  guitext(0, 398, 540, 15, "Upkeep %d", vs.upkeep);
  guihelp("The upkeep cost per month for all military units of the nation.");
  guisprite(0, 27, 5 + season(), 2, 633, 560, 20, 20);
  guihelp("%s", wardate());
  float x = 396;
  for (int32_t g = 0; g < NGEMS; g++) {
    // A kind with none in stock is left out even if it has a monthly income, and the later ones
    // close up.
    if (k.gems[g] == 0) continue;
    guisprite(PV_RESOURCES, 27, 85 + g, 2, x, 522, 16, 16);
    guihelp("%s: %d (+%d per month)", gemnames[g], k.gems[g], vs.gems[g]);
    guitext(PV_RESOURCES, x + 16, 522, 12, "%d", k.gems[g]);
    guihelp("%s: %d (+%d per month)", gemnames[g], k.gems[g], vs.gems[g]);
    x += 34;
  }
}

void buildingcolumn() {
  const int32_t view = vs.view, player = vs.player;
  const landrec &l = land[view];
  const int32_t info = l.viewinfo;
  const float x = static_cast<float>(vscrw - 120);
  // The column starts under the side panel, or higher up when that is hidden. y grows upwards, so
  // each row drawn takes 24 off and a skipped one leaves no gap.
  float y = showbuttons ? 240 : 475;
  char name[100];
  if ((info & IL_HOLDINGS) && l.fort > 0) {
    // A fort number beyond the table gives -1, for which panelrow() draws no picture.
    const int32_t icon = l.fort < FORTROWS ? fortdata[l.fort].picture : -1;
    panelrow(x, y, "Fortification", PV_FORT, "(f) Fort statistics", 27, icon, 2);
    y -= 24;
  }
  if (l.fortowner == player && l.lab) {
    panelrow(x, y, "Laboratory", 0, "", 27, 94, 2);
    y -= 24;
  }
  if ((info & IL_HOLDINGS) && l.temple) {
    int32_t pic = -1;
    if (l.fortowner >= 0 && l.fortowner < MAXKINGDOMS) {
      pic = natattr(l.fortowner, 138);
      quitif(pic > 1000, "bad templepic");
    }
    // A temple in another nation's fort is drawn at half strength and has no action.
    if (l.fortowner == player) panelrow(x, y, "Temple", PV_TEMPLE, "(o) Temple and orvane statistics", 5, pic, 2);
    else panelrow(x, y, "Temple", 0, "", 5, pic, 2, 1, 1, 1, 0.5f);
    y -= 24;
  }
  if (info & 0x20)
    for (int32_t s = 0; s < LANDSITES; s++) {
      const int32_t f = l.sites[s];
      // Empty slots, unknown site numbers and sites not yet found are passed over. The code keeps
      // the slot and not the row, so a site in slot 1 gives 31 even when slot 0 is not shown.
      if (f <= 0 || f >= SITEROWS || !l.siteknown[s]) continue;
      shortname(sitedata[f].name, name, sizeof name);
      char help[200];
      snprintf(help, sizeof help, "View magic site: %s", sitedata[f].name);
      // Levels from 2 up share a picture, as each path has three: path 2 at level 4 gives 157 + 6
      // + 2 = 165.
      const int32_t lvl = sitedata[f].level < 2 ? sitedata[f].level : 2;
      panelrow(x, y, name, PV_SITE + s, help, 27, 157 + 3 * sitedata[f].path + lvl, 2);
      y -= 24;
    }
  // The table can have holes, so it is searched up to highestench. Only the player's own
  // enchantments on this province get a row.
  for (int32_t e = 0; e <= highestench && e < MAXENCH; e++) {
    const enchrec &r = ench[e];
    if (r.kind <= 0 || r.spell <= 0 || r.elnr != view || r.eowner != player) continue;
    shortname(spelldata[r.spell].name, name, sizeof name);
    char help[200];
    snprintf(help, sizeof help, "View enchantment: %s", spelldata[r.spell].name);
    panelrow(x, y, name, PV_ENCH + e, help, 27, 110, 2);
    y -= 24;
  }
}

// Each nation has a block of LETTERSPERKDM slots in pmess, and a receiver of -1 marks a free one.
bool wroteletters(int32_t player) {
  for (int32_t s = 0; s < LETTERSPERKDM; s++)
    if (pmess[player * LETTERSPERKDM + s].receiver != -1) return true;
  return false;
}

void sidepanel() {
  const int32_t player = vs.player, view = vs.view;
  const float x = static_cast<float>(vscrw - 120);
  float y = static_cast<float>(vscrh - 30);
  // Draws one row and moves y down for the next, so the order of the calls below is the order on
  // the screen. A hot row changes to its lit icon and drawing mode 4.
  auto row = [&](const char *text, int32_t action, const char *help, int32_t icon, int32_t lit, bool hot) {
    panelrow(x, y, text, action, help, 28, hot ? lit : icon, hot ? 4 : 2);
    y -= 24;
  };
  row("End turn", PV_ENDTURN, "(e) Generate next turn or save moves for multiplayer games.", 16, 16, false);
  row("Options", PV_OPTIONS, "(esc) Options", 17, 17, false);
  row("Map filters", PV_MAPFILTERS, "(1-9) Switch map filters on and off.", 18, 18, false);
  row("Statistics", PV_STATISTICS,
      "(F1) Nation overview, (F2) Score graphs, (F3) Hall of Fame, (F4) Pretenders of the World", 19, 45,
      knowsany(player) != 0);
  row("Read Messages", PV_MESSAGES, "(m) Read messages", 20, 44, nbrofmsg(player) > 0);
  row("Send Messages", PV_LETTERS, "(s) Send messages", 20, 44, wroteletters(player));
  y -= 5;
  row("Research", PV_RESEARCH, "(F5) Research", 21, 21, false);
  row("Global enchant..", PV_GLOBALS, "(F6) Global enchantments", 21, 43, nbrglobalench() > 0);
  row("Magic resource..", PV_RESOURCES, "(F7) Magic resource treasury", 21, 21, false);
  row("Magic item tre..", PV_ITEMS, "(F8) Magic item treasury", 21, 21, false);
  y -= 6;  // 30 below the row above instead of 24
  const landrec &l = land[view];
  // Lit while the player's fort here has commanders or units waiting in either queue.
  const bool queued = l.fortowner == player && (l.cqlen > 0 || l.uqlen > 0);
  row("Army setup", PV_ARMYSETUP, "(t) Assign military units to commanders and give orders for forthcoming battles.",
      23, 37, vs.n > 0);
  row("Mercenaries", PV_MERCS, "(b) Bid for mercenaries.", 24, 39, recmercs(player, view) > 0);
  row("Recruit units", PV_RECRUIT, "(r) Recruit military units and commanders.", 25, 38, queued);
}

// The report boxes; the y under which the tokens start.
float reports(int32_t *rows8, int32_t *rows5) {
  *rows8 = *rows5 = 0;
  // This report stands on the right, under the nation panel, and grows downwards from 498: 3 rows
  // give a box 45 high with its foot at 451. The split width is 262 / 15, the text's width over
  // its size.
  const int32_t m8 = sctmsg8(vs.player, vs.view);
  if (m8 >= 0) {
    const int32_t r = SplitText(msg[m8].text, 17.4667f);
    *rows8 = r;
    boxframe(393, 498 - (15 * r + 2), 265, 15 * r);
    guitextw(0, 395, 498 - (15 * r + 2), 15, 262, 15 * r, 1, 1, 1, 1, "%s", msg[m8].text);
  }
  const int32_t m5 = sctmsg(vs.player, vs.view);
  if (m5 < 0) return 468;
  // Starting at 15, a box of 350 ends at 365 and so stays clear of the right-hand report at 393;
  // without that report it may grow to 500.
  const float cap = m8 >= 0 ? 350 : 500;
  float w = 250;
  int32_t r = SplitText(msg[m5].text, (w - 3) / 15);
  // Widens in steps of 50 until the text fits in 4 rows or the cap is reached, so a long text can
  // still take more. The rows must be counted again after each step.
  while (r > 4 && w < cap) {
    w = w + 50 > cap ? cap : w + 50;
    r = SplitText(msg[m5].text, (w - 3) / 15);
  }
  *rows5 = r;
  // With 4 rows the foot is at 468 - 62 = 406, and the tokens start under 404.
  const float bottom = 468 - (15 * r + 2);
  boxframe(15, bottom, w, 15 * r);
  guitextw(0, 17, bottom, 15, w - 3, 15 * r, 1, 1, 1, 1, "%s", msg[m5].text);
  return bottom - 2;
}

void drawtoken(int32_t c, float x, float y, const tokengrid &g) {
  const float s = g.s, w = static_cast<float>(g.w), h = static_cast<float>(g.h);
  const int32_t u = com[c].unr;
  // A selected token is white with black text, and this goes before the red of a frozen order.
  const bool sel = selcomindex(c) >= 0;
  if (sel) AGR(0, x, y, w, h, 1, 1, 1, 1);
  else if (getunitfx(u, FX_ORDERFROZEN, 1) >= 1) AGR(0, x, y, w, h, 1, 0.2f, 0.2f, 0.3f);
  else outlined(252, 1, x, y, w, h);
  const float ink = sel ? 0 : 1;
  char text[ORDERTEXTLEN];
  fittext(com[c].name, 14 * s, w, text, sizeof text);
  // textwidth() gives multiples of the font size, so it is scaled up before the name is centred.
  const float tw = static_cast<float>(textwidth(text)) * 14 * s;
  guitextc(0, x + (w - tw) / 2, y + h - 15 * s, 14 * s, ink, ink, ink, 1, "%s", text);
  // The left edge: wounds, stars, the hero.
  float ey = y + 15 * s;
  // The number of wound marks. They climb the left edge together with the stars and the hero mark,
  // and each is drawn only while it starts less than 50 above the foot.
  const int32_t wounds = shapekind(u);
  for (int32_t i = 0; i < wounds && ey < y + 50; i++, ey += 3 * s) guisprite(0, 10, 0, 2, x + 2, ey, 8 * s, 8 * s);
  if (wounds > 0) ey += 5 * s;
  // One star for each threshold passed: 60 experience is above 14 and 49 and gives two.
  for (int32_t t : {14, 49, 99, 199, 399})
    if (unit[u].xp > t && ey < y + 50) guisprite(0, 10, 18, 2, x + 2, ey, 8 * s, 8 * s), ey += 3 * s;
  ey += 5 * s;
  if (com[c].heroab > 0 && ey < y + 50) guisprite(0, 10, 22, 2, x + 2, ey, 8 * s, 8 * s);
  // Items and gems.
  const float row = y + h - 19 * s;
  int32_t count = 0;
  for (int32_t i = 0; i < COMITEMS; i++) count += com[c].items[i] > 0;
  const int32_t gems = pathboostsum(c);
  // Saved before the gems join the count, where all of them together add one.
  const int32_t items = count;
  count += gems > 0;
  if (count > 0 && !sel) outlined(252, 1, x + 5 * s, row - 5 * s, w - 10 * s, 10 * s);
  float ix = x + 10 * s;
  if (count > 0) {
    // The icons move closer together when there are many: with a width of 70, a scale of 1 and a
    // count of 10, the step is 55 / 10 = 5 instead of 8. The enclosing test keeps the count from
    // being 0 in the division.
    const float step = std::fmin(static_cast<float>((g.w - 15) / count), 8 * s);
    for (int32_t i = 0; i < COMITEMS && ix <= x + w - 9 * s; i++) {
      const int32_t it = com[c].items[i];
      // An empty slot draws nothing and takes no step, so the items stand side by side.
      if (it <= 0 || it >= ITEMROWS) continue;
      guisprite(0, 2, itemdata[it].spr, 2, ix, row - 6 * s, 12 * s, 12 * s);
      ix += step;
    }
    const float gstep = std::fmin(static_cast<float>((g.w - 15) / count), 4 * s);
    for (int32_t k = 0; k < NGEMS; k++)
      for (int32_t j = 0; j < com[c].gems[k] && ix <= x + w - 9 * s; j++, ix += gstep)
        guisprite(0, 27, 85 + k, 2, ix, row - 9 * s, 18 * s, 18 * s);
  }
  if (pathtokens) {
    float px = x + 10 * s;
    // The paths move up by 9 when there is a row of items or gems beneath them.
    const float py = y + h - (items > 0 || gems > 0 ? 32 : 23) * s;
    for (int32_t p = 0; p < NPATHS; p++) {
      const int32_t v = getpath(c, p);
      if (v <= 0) continue;
      // A level is shown as that many overlapping icons, with a gap before the next path. Icons
      // that would cross the right edge are left out, though px still moves on.
      for (int32_t k = 0; k < v; k++, px += 3 * s)
        if (px + 7 * s <= x + w) guisprite(0, 27, 98 + p, 2, px, py, 7 * s, 7 * s);
      px += 3 * s;
    }
  }
  int32_t undead = 0, magic = 0;
  const int32_t troops = comunits(c, &undead, &magic) + undead + magic;
  float uy = y + 13 * s;
  // One mark for each 25 troops begun, so 25 give one and 26 give two, until the column reaches 50
  // above the foot.
  for (int32_t i = 0; i < (troops + 24) / 25 && uy <= y + h - 50 + 50; i++, uy += 7) {
    if (uy > y + 50) break;
    guisprite(0, 10, 65, 2, x + w - 12 * s - 1, uy, 12 * s, 12 * s);
  }
  // From here on text holds the order and no longer the name.
  hostordertext(c, text);
  const int32_t mnr = unit[u].mnr;
  const int32_t spr = mnr >= 0 && mnr < MONROWS ? mondata[mnr].spr : -1;
  if (spr >= 0) {
    int32_t pw = 0, ph = 0;
    RSD(33, spr, &pw, &ph);
    // A picture without a size counts as a square of 64, which also keeps the division below
    // valid.
    if (pw <= 0 || ph <= 0) pw = ph = 64;
    // The pictures come in many sizes: every token is as high as the others.
    float sh = std::max(std::min(28 * s, h - 27 * s), 8 * s), sw = sh * pw / ph;
    // A picture too wide for the token is shrunk with its proportions kept: 56 by 28 in a width of
    // 50 becomes 50 by 25.
    if (sw > w) sh = sh * w / sw, sw = w;
    const int32_t a = guisprite(PV_TOKEN + c, 33, spr, 2, x + (w - sw) / 2, y + 12 * s, sw, sh);
    if (a >= 0) guiareas[a].prio = 100;
  }
  if (selcomlast >= 0) guihelp("%s. %s.  (space) Change order for selected commanders", com[c].name, text);
  else guihelp("%s. %s.  (space) Change order", com[c].name, text);
  // Starts 14 above the foot and so leaves the lowest strip to the order text, which has a code of
  // its own and opens the order menu.
  guiclick(PV_TOKEN + c, x, y + 14 * s, w, h - 14 * s);
  if (selcomlast >= 0) guihelp("%s. %s.  (space) Change order for selected commanders", com[c].name, text);
  else guihelp("%s. %s.  (space) Change order", com[c].name, text);
  char line[ORDERTEXTLEN];
  fittext(text, 14 * s, w - 2, line, sizeof line);
  const int32_t o = guitextca(PV_ORDERTEXT + c, x + 2, y, 14 * s, ink, ink, ink, 1, line);
  // A negative result is no area, so it is tested before being used as an index.
  if (o >= 0) guiareas[o].prio = 500;
  if (sel) guihelp("(space) Change order for selected commanders");
  else guihelp("Change order for %s", com[c].name);
}

void tokens(float top) {
  const tokengrid &g = vs.grid;
  float x = 16, y = top - g.h;
  int32_t inline_ = 0;
  for (int32_t k = 0; k < vs.n; k++) {
    const int32_t ordinal = k + 1;
    // Shows one page: with an offset of 10 and 2 lines of 5, these are the commanders 11 to 20.
    if (ordinal <= vs.offset || ordinal > vs.offset + g.lines * g.perline) continue;
    drawtoken(vs.coms[k], x, y, g);
    x += g.w + 2;
    // Lines fill from left to right, and the next one goes below.
    if (++inline_ >= g.useline) inline_ = 0, x = 16, y -= g.h + 2;
  }
  const float ax = static_cast<float>((g.w + 2) * g.useline + 24);
  if (vs.offset > 0) {
    // A dark copy moved by one serves as the arrow's shadow and has no action.
    guispritec(0, 27, 76, 2, ax + 1, top - 20 - 1, 20, 20, 0, 0, 0, 0.5f);
    guispritec(PV_PAGEUP, 27, 76, 2, ax, top - 20, 20, 20, 1, 1, 1, 0.75f);
    guihelp("(-)");
  }
  // The down arrow shows only while commanders are left after this page.
  if (g.useline * g.uselines + vs.offset < vs.n) {
    const float dy = top - 20 - g.uselines * (g.h + 2) + 25;
    guispritec(0, 27, 77, 2, ax + 1, dy - 1, 20, 20, 0, 0, 0, 0.5f);
    guispritec(PV_PAGEDOWN, 27, 77, 2, ax, dy, 20, 20, 1, 1, 1, 0.75f);
    guihelp("(+)");
  }
}

void shortcuts_() {
  const int32_t view = vs.view, player = vs.player;
  struct key {
    int32_t action, code;
  };
  // An action may have more than one key, as Escape and Q both open the options. drawframe()
  // returns the same codes for these keys as for the matching buttons, so act() needs no separate
  // handling.
  const key keys[] = {{PV_RECRUIT, 'r'},     {PV_ARMYSETUP, 't'},  {PV_LETTERS, 's'},    {PV_OVERVIEW, k_f1},
                      {PV_GRAPHS, k_f2},     {PV_HALLOFFAME, k_f3}, {PV_PRETENDERS, k_f4}, {PV_HOME, k_home},
                      {PV_END, k_end},       {PV_DELETE, k_del},   {PV_INSERT, k_ins},   {PV_MOVINGTO, 'y'},
                      {PV_TEMPLE, 'o'},      {PV_DEFENCE, 'd'},    {PV_KEYHELP, '?'},    {PV_SELECTALL, 'a'},
                      {PV_PAGEUP, '-'},      {PV_PAGEDOWN, '+'},   {PV_RESEARCH, k_f5},  {PV_RESOURCES, k_f7},
                      {PV_GLOBALS, k_f6},    {PV_ITEMS, k_f8},     {PV_NEXTIDLE, 'n'},   {PV_PREVIDLE, 'j'},
                      {PV_REPLAYS, 'v'},     {PV_GOTONUMBER, '#'}, {PV_BIGGER, '>'},     {PV_SMALLER, '<'},
                      {PV_BUTTONS, 'h'},     {PV_TABDOWN, k_tab},  {PV_MERCS, 'b'},      {PV_THRONES, k_f9},
                      {PV_CASUALTIES, 'c'},  {PV_ORDERMENU, ' '},  {PV_DEFENCEVALUE, '$'}, {PV_DESELECT, 13},
                      {PV_FORT, 'f'},        {PV_MESSAGES, 'm'},   {PV_OPTIONS, 27},     {PV_OPTIONS, 'Q'},
                      {PV_NOTHING, '!'},     {PV_ENDTURN, 'e'}};
  for (const key &k : keys) addshortcut(k.action, k.code);
  for (int32_t i = 1; i <= 9; i++) addshortcut(PV_FILTER + i, '0' + i);
  addshortcutctrl(PV_GOD, k_home);
  addshortcutctrl(PV_DUMP, 'i');
  // Added only while Tab counts as held; its code makes act() clear tabheld again.
  if (vs.tabheld) addshortcutheld(PV_TABUP, k_tab);
  // Bound again for each frame, since orderkeyid() is asked with the nation and the province now
  // in view.
  for (const char *c = "DXRSBCFGHUALTEIWZMOP"; *c; c++) addshortcut(orderkeyid(*c, player, view), *c);
}

// These sums are kept between frames. An action that can change them has to set vs.totals, or the
// panels go on showing the old figures.
void recomputetotals() {
  vs.supplyuse = supplyusage(vs.view, vs.player);
  vs.owns = ownsland(vs.player, vs.view);
  vs.kinc = getkinc(vs.player);
  vs.totals = 0;
}

// Moves the view and drops what belonged to the old province: selection, page, anchor and arrow
// marks. Callers check that lnr is above 0. As the selection is lost, a commander has to be
// selected after the jump and not before.
void jumpto(int32_t lnr) {
  vs.view = lnr;
  if (lnr <= landcount) mapcamx = landgeo[lnr].x, mapcamy = landgeo[lnr].y, covercam();
  selcomlast = -1;
  vs.offset = 0;
  vs.anchor = -1;
  vs.totals = 1;
  for (int32_t c = 0; c <= highestcom && c < MAXCOMS; c++) com[c].viewmark = 0, arrowtime[c] = 0;
}

void buildframe() {
  const int32_t player = vs.player, view = vs.view;
  // Comes first, because the side panel, the grid and the tokens all read vs.n or vs.coms.
  vs.n = provcoms(player, view, vs.coms, MAXCOMS);
  // The markers decide which of the province's arrows the map draws as fresh.
  updateviewmarks(player, view);
  // The map reads arrowtime, so the marks are copied after updateviewmarks() and before
  // maplayer().
  for (int32_t k = 0; k < vs.n; k++) arrowtime[vs.coms[k]] = static_cast<uint32_t>(com[vs.coms[k]].viewmark);
  maplayer();
  provincepanel();
  nationpanel();
  buildingcolumn();
  if (showbuttons) sidepanel();
  int32_t rows8 = 0, rows5 = 0;
  // The reports are laid out before the grid, since their number of rows decides how much room the
  // tokens have.
  const float top = reports(&rows8, &rows5);
  vs.grid = tokengridfor(zoomlevel, vs.n, rows8, rows5);
  // The grid can settle on another size than zoomlevel asks for; storing the size in use makes the
  // bigger and smaller keys step from what is on the screen.
  tokensize = vs.grid.size;
  tokencolumns = vs.grid.perline;
  tokenrows = vs.grid.lines;
  tokens(top);
  shortcuts_();
  // Covers the whole screen, so that a click which hits no other item becomes a click on the map.
  guiclick(PV_MAP, 0, 0, static_cast<float>(vscrw), static_cast<float>(vscrh));
}

// The commander an order key or the space bar acts on without a selection.
int32_t hoveredcom() {
  // Prefers the area under the mouse and falls back to hoveraction when the index is out of range.
  const int32_t a = guiframe.hoverarea >= 0 && guiframe.hoverarea <= highestarea
                        ? guiareas[guiframe.hoverarea].action
                        : guiframe.hoveraction;
  dbgprintf("ordershortcut %d b%d butt%d\n", a, guiframe.hoverarea, mousebuttons());
  // Token and order text lead to the same commander: 1005 and 10005 both give 5. With anything
  // else under the mouse the result is -1.
  if (a >= PV_TOKEN && a <= 9999) return a - PV_TOKEN;
  if (a >= PV_ORDERTEXT && a <= 19999) return a - PV_ORDERTEXT;
  return -1;
}

void zoomwhole(bool fill) {
  // A map without a size would divide by zero below.
  if (bigmap.w <= 0 || bigmap.h <= 0) return;
  mapcamx = bigmap.w / 2.0f, mapcamy = bigmap.h / 2.0f;
  const float rw = static_cast<float>(mapscreenw) / bigmap.w, rh = static_cast<float>(mapscreenh) / bigmap.h;
  // The smaller ratio shows the whole map, the larger leaves no empty edge: a map of 2000 by 1000
  // on a screen of 1000 by 800 gives 0.5 or 0.8.
  mapzoom = fill ? std::fmax(rw, rh) : std::fmin(rw, rh);
}

// Acts on one code of the frame; false ends the loop.
bool act(int32_t a, const char *gname, int32_t replays, int32_t turn, int32_t gamenbr, int32_t reserved,
         int32_t turnkey) {
  const int32_t player = vs.player, view = vs.view;
  const landrec &l = land[view];
  // Read when the code is handled, because a code doesn't tell which modifier keys were down.
  const int32_t ctrl = held(k_lctrl, k_rctrl), shift = held(k_lshift, k_rshift), alt = held(k_alt, k_altgr);
  if (a >= 100 && a <= 299) {
    // With a selection, -1 is passed instead of the commander under the mouse.
    orderkeyapply(a, player, selcomlast >= 0 ? -1 : hoveredcom());
    return true;
  }
  if (a >= PV_TOKEN && a < PV_ORDERTEXT) {
    tokengesture(a - PV_TOKEN, player, view, ctrl, shift, alt, &vs.anchor);
    return true;
  }
  if (a <= -PV_TOKEN && a > -PV_ORDERTEXT) {
    // Turns a right click back into a commander: -1007 gives 7. The number can lie beyond the
    // table or belong to an empty record, so both are tested before the unit's box opens.
    const int32_t c = -a - PV_TOKEN;
    if (c < MAXCOMS && com[c].unr >= 0) ustatbox(com[c].unr, 0, unit[com[c].unr].owner == player, 0);
    vs.totals = 1;
    return true;
  }
  if (a >= PV_ORDERTEXT && a < PV_ORDERTEXT + static_cast<int32_t>(MAXCOMS)) {
    changeorder(a - PV_ORDERTEXT);
    return true;
  }
  if (a >= PV_ENCH && a < PV_ENCH + static_cast<int32_t>(MAXENCH)) {
    spellinfo(-1, a - PV_ENCH);
    return true;
  }
  if (a <= -PV_ENCH && a > -PV_ENCH - static_cast<int32_t>(MAXENCH)) {
    spellinfo(-1, -a - PV_ENCH);
    return true;
  }
  if ((a >= PV_SITE && a <= PV_SITE + 9) || (a <= -PV_SITE && a >= -PV_SITE - 9)) {
    const int32_t slot = (a > 0 ? a : -a) - PV_SITE;
    // The range holds ten codes whatever the size of the site list, so the slot is tested before
    // it is used.
    if (slot < LANDSITES && l.sites[slot] > 0) featbox(l.sites[slot], view);
    return true;
  }
  if (a > PV_FILTER && a <= PV_FILTER + 9) {
    // Rebuilds the digit from the code: 56 gives '6'.
    const int32_t key = '0' + a - PV_FILTER;
    mapfilter = filterkey(kingdom[player].mapfilter, key);
    if (key == '6' || key == '7') cachearmysizes(player);
    // While Tab is held the nation's own filter is not changed, and the next pass builds mapfilter
    // from that again.
    if (!vs.tabheld) kingdom[player].mapfilter = static_cast<int16_t>(mapfilter);
    return true;
  }
  if (a >= PV_ORVANE && a <= PV_ORVANE + 6) {
    orvaneinfo(player, view);
    return true;
  }
  switch (a) {
    case PV_RECRUIT:
      if (l.fortowner == player) buildarmy(view, player);
      break;
    case PV_ARMYSETUP: tu(player, view, firstselcom(), -1); break;
    case PV_LETTERS: msgscreen(player); break;
    case PV_OVERVIEW: {
      const int32_t r = nationoverview(player);
      // Above 0 is a province, below 0 a commander: 12 goes to province 12 and -4 to commander 3.
      // With 0 the view stays.
      if (r > 0) gotoland = r;
      else if (r < 0) gotocom = -1 - r;
      break;
    }
    case PV_GRAPHS: graphscreen(player); break;
    case PV_HALLOFFAME: halloffame(player); break;
    case PV_PRETENDERS: pretenders(); break;
    case PV_HOME: gotoland = kingdom[player].capital; break;
    case PV_END:
      mapzoom = autozoom > 0 ? autozoom : 1.0f;
      mapcamx = landgeo[view].x, mapcamy = landgeo[view].y;
      covercam();
      break;
    case PV_DELETE: zoomwhole(false); break;
    case PV_INSERT:
      zoomwhole(true);
      dbgprintf("zoom %f, %d %d\n", mapzoom, bigmap.w, bigmap.h);
      break;
    case PV_MOVINGTO: tu(player, -1, firstselcom(), view); break;
    case PV_MAP:
      // With a selection the click gives orders towards the province under the mouse. Without one
      // it does nothing but set the hint, and that only in turns 0 to 2.
      if (selcomlast >= 0) {
        const int32_t target = landatpos(vmousex, vmousey, gameinfo.wrapmap);
        if (target > 0) mapclickorders(player, view, target, shift, ctrl);
      } else if (turn >= 0 && turn <= 2) {
        vs.hint = 1;
      }
      break;
    case -PV_MAP: {
      const int32_t p = landatpos(vmousex, vmousey, gameinfo.wrapmap);
      if (p > 0) {
        // jumpto() centres the map on the new province; putting the camera back keeps the map
        // still under the mouse.
        const float cx = mapcamx, cy = mapcamy;
        jumpto(p);
        mapcamx = cx, mapcamy = cy;
      }
      break;
    }
    case PV_TEMPLE:
    case -PV_TEMPLE: vt(player); break;
    case PV_DEFENCE: provdefence(player, view); break;
    case -PV_DEFENCE: {
      const int32_t d = finddescr("Province Defence");
      // A text that is not found, or an empty entry in the table, gives an empty box.
      msgbox("%s", d >= 0 && d < DESCRROWS && descrdata[d] ? descrdata[d] : "");
      break;
    }
    case PV_KEYHELP: keyhelp(2); break;
    case PV_SELECTALL: selectall(player, view); break;
    case PV_PAGEUP: vs.offset = tokenpage(vs.offset, -1, vs.n, vs.grid); break;
    case PV_PAGEDOWN: vs.offset = tokenpage(vs.offset, 1, vs.n, vs.grid); break;
    case PV_RESEARCH:
    case PV_RESOURCES:
    case PV_GLOBALS:
    case PV_ITEMS:
      // The four magic screens share the colours set by -1, and the nation's own are put back
      // afterwards. The item screen alone also asks for new totals.
      nebulacolors(-1);
      if (a == PV_RESEARCH) viewresearch(player);
      else if (a == PV_RESOURCES) viewrt(player, view);
      else if (a == PV_GLOBALS) viewench(player);
      else viewmit(player, view, firstselcom()), vs.totals = 1;
      nebulacolors(player);
      break;
    case PV_NEXTIDLE:
    case PV_PREVIDLE: {
      int32_t lnr = -1;
      const int32_t c = nextidle(player, view, a == PV_NEXTIDLE ? 1 : -1, &lnr);
      // Both are set, so that the view goes to the province and the commander is selected there.
      if (c >= 0) gotocom = c, gotoland = lnr;
      break;
    }
    case PV_REPLAYS: viewvcrs(player, view, replays, gname); break;
    case PV_GOTONUMBER: {
      const int32_t p = inputnumber(1, landcount, "Goto province number");
      if (p >= 1 && p <= landcount) gotoland = p;
      break;
    }
    case PV_BIGGER:
    case PV_SMALLER:
      // The size stays within 6 to 14. zoomlevel has to be set as well, because the next frame
      // works out its grid from that and overwrites tokensize.
      tokensize = a == PV_BIGGER ? (tokensize + 1 > 14 ? 14 : tokensize + 1) : (tokensize - 1 < 6 ? 6 : tokensize - 1);
      zoomlevel = tokensize;
      break;
    case PV_BUTTONS: showbuttons = 1 - showbuttons; break;
    case PV_TABDOWN: vs.tabheld = 1; break;
    case PV_TABUP: vs.tabheld = 0; break;
    case PV_STATISTICS: {
      const int32_t r = statsmenu(player);
      if (r > 0) gotoland = r;
      else if (r < 0) gotocom = -1 - r;
      break;
    }
    case PV_MAPFILTERS: mapfilters(player); break;
    case PV_MERCS: hiremercs(player, view); break;
    case PV_GOD: {
      const int32_t g = kingdom[player].god;
      if (g < 0 || g >= MAXCOMS) break;
      const int32_t u = com[g].unr;
      // A god's record without a body is left alone: stopping here would lose the turn's orders.
      if (u < 0 || u >= MAXUNITS) {
        dbgprintf("bad god uu: commander %d has no unit\n", g);
        break;
      }
      // Only a living god who stands in a real province is gone to.
      if (unit[u].hp > 0 && unit[u].lnr >= 1 && unit[u].lnr <= landcount) gotocom = g;
      break;
    }
    case PV_THRONES: thronescreen(player); break;
    case PV_CASUALTIES: viewvcrsums(player, view, replays, gname); break;
    case PV_ORDERMENU: {
      // The first of the selected commanders, or the one under the mouse when none is selected.
      const int32_t c = selcomlast >= 0 ? firstselcom() : hoveredcom();
      if (c >= 0) changeorder(c);
      break;
    }
    case PV_DEFENCEVALUE:
      if (dbglevel > 0) msgbox("%d", kdv(player));
      break;
    case PV_DESELECT:
      selcomlast = -1;
      vs.anchor = -1;
      break;
    case PV_FORT:
    case -PV_FORT:
      if (l.fort > 0 && (l.viewinfo & IL_HOLDINGS)) castlebox(player, view, l.fort);
      break;
    case PV_MESSAGES: viewmsgs(player, gname); break;
    case PV_OPTIONS: settingsmenu(player, gname, turn, gamenbr, reserved, turnkey); break;
    case PV_DUMP:
      // The dump tells what the information level hides: for developers only.
      if (dbglevel > 0) {
        static char text[DIALOGTEXT];
        provincedump(view, player, text, sizeof text);
        msgbox("%s", text);
      }
      break;
    case PV_ENDTURN: {
      // False ends the loop in viewland() and with it the turn. This happens at once when the
      // warning is off or nobody is idle; otherwise the answer is turned round, so that a yes
      // gives false.
      if (!warnendturn) return false;
      int32_t first = -1;
      const int32_t n = idlecommanders(player, &first);
      if (n == 0) return false;
      if (n == 1)
        return !confirmbox("Are you sure you want to end turn. One commander (%s) is doing nothing.",
                           com[first].name);
      return !confirmbox("Are you sure you want to end turn. %d commanders are doing nothing.", n);
    }
    default: break;
  }
  return true;
}

}  // namespace

// Gives 1 to remove units or 2 to stay put, and asks again after any other code. A 1 counts only
// if canremove is set, since the row is missing otherwise.
int32_t movedialog(const char *line, int32_t canremove) {
  // The wording of the remove row hangs on this exact text, so a change to the message where it is
  // made has to be made here too.
  const bool immobile = strcmp(line, "This army is immobile") == 0;
  for (;;) {
    cleargui();
    boxmarker(IT_CENTRE);
    boxtext(0, "%s", line);
    boxtext(0, " ");
    if (canremove) boxtext(1, immobile ? "remove immobile units" : "remove unable units");
    boxtext(2, "stay put");
    addshortcut(2, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if ((a == 1 && canremove) || a == 2) return a;
  }
}

void registerprovviewscreens() {
  if (!mapmove_dialog) mapmove_dialog = movedialog;
}

// Runs one nation's turn from the loaded state until the turn is ended or quitflag is set; it
// saves nothing itself. What comes before the loop has to be ready for the first frame, above all
// the information levels that decide what the panels show.
void viewland(int32_t lnr, int32_t player, int32_t replays, const char *gname, int32_t turn, int32_t gamenbr,
              int32_t first, int32_t reserved, int32_t turnkey) {
  // The network client comes here through ppt() without passing the nation list, so the mods are
  // set up here as well.
  ConfirmGameInfoMods();
  EnableGameInfoMods();
  updatemods();
  quitif(player < 0 || player >= MAXKINGDOMS, "viewland: bad player");
  kingdom[player].flags &= ~1u;
  gameturn = turn;
  dropfollows();
  fixcomslots();
  clearsqlookup();
  updinfolevels(player, 0);
  visinc(player);
  // Clears the whole state, so that nothing of an earlier turn is carried over; player and view
  // must be set after this.
  vs = viewstate{};
  vs.player = player;
  // A capital outside the map falls back to province 1, so the builders have a valid province to
  // read.
  vs.view = lnr >= 1 && lnr <= landcount ? lnr : 1;
  // The frames read this copy, so later changes to gemincome don't show in the panel.
  for (int32_t g = 0; g < NGEMS; g++) vs.gems[g] = gemincome[g];
  mapfilter = kingdom[player].mapfilter;
  cachearmysizes(player);
  selcomlast = -1;
  // Makes the first pass jump to the capital and centre the map there. A number outside the map is
  // ignored by the test in the loop.
  gotoland = lnr;
  // Set back to 0 after the loop. The loop is left only by break, so each way out passes that
  // line.
  setscoutflag(1);
  // The era's music, unless one of its tracks already plays.
  if (!musicplaying()) {
    smpfade(-1, -1, 0, -0.33f);
    if (sounddev != 0 && musicvol > 0) {
      const int32_t track = mainmusic(gameinfo.era);
      playsmp(track, musicvol, 128, 0);
      smpfade(track, 1, musicvol, 0.1f);
    }
  }
  if (fastgrx >= 2) showbuttons = 0;
  // Worked out once for the whole visit; recomputetotals() doesn't renew it.
  vs.upkeep = upkeepcost(player);
  autoorders(player);
  int32_t fade = 1;
  for (;;) {
    clearparticles();
    cleargui();
    syncmapscreen();
    setmapview(0, 0, static_cast<float>(mapscreenw), static_cast<float>(mapscreenh));
    // A request can name a commander who doesn't exist, so the record and its unit are checked
    // before use. Only a living unit of this player in a province is accepted.
    const int32_t gu = gotocom >= 0 && gotocom <= highestcom && gotocom < MAXCOMS ? com[gotocom].unr : -1;
    const bool hisown =
        gu >= 0 && gu <= highestunit && unit[gu].owner == player && unit[gu].hp > 0 && unit[gu].lnr >= 1;
    // The commander's own province goes before one asked for in gotoland.
    if (hisown && unit[gu].lnr != vs.view) gotoland = unit[gu].lnr;
    if (gotoland > 0 && gotoland <= landcount) jumpto(gotoland);
    // Cleared even when the number was not valid, so a bad request isn't tried again on each pass.
    gotoland = -1;
    if (hisown) {
      // After the jump, because jumpto() drops the selection.
      selectonly(gotocom);
      vs.offset = 0;
      vs.anchor = -1;
      vs.n = provcoms(player, vs.view, vs.coms, MAXCOMS);
      const tokengrid g = tokengridfor(zoomlevel, vs.n, 0, 0);
      // comonpage() is given only the commander and the offset, so columns and rows have to be set
      // first. The offset then moves up one at a time until his token is on the page, and never
      // beyond vs.n.
      tokencolumns = g.perline, tokenrows = g.lines;
      while (comonpage(gotocom, vs.offset) == 0 && vs.offset < vs.n) vs.offset++;
    }
    gotocom = -1;
    // Holding Tab adds these filters for the frame and leaves the nation's own setting as it is.
    mapfilter = kingdom[player].mapfilter | (vs.tabheld ? 0x7dd : 0);
    if (vs.totals) recomputetotals();
    buildframe();
    if (vs.hint) {
      pophelp("To select another province, right click on its flag");
      vs.hint = 0;
    }
    int32_t a;
    if (first && nbrofmsg(player) > 0) {
      first = 0;
      // Over this game's dimmed map: the screen before (the title menu, the
      // progress screen) left its own background, which the list would keep.
      setbackground(BG_MAPDIM);
      viewmsgs(player, gname);
      // The messages took the place of drawframe(), so act() gets a code that does nothing and the
      // next pass draws the map.
      a = PV_NOACTION;
    } else {
      first = 0;
      // The fade is started once, on the first frame that is drawn here.
      if (fade && fadefx) mapalpha = 0.5f;
      fade = 0;
      a = drawframe(0, BG_MAP);
    }
    setborders();
    undolevel = -1;
    // 0 means that nothing was chosen. Any other code may open a screen, which then has the dimmed
    // map behind it.
    if (a != 0) setbackground(BG_MAPDIM);
    if (!act(a, gname, replays, turn, gamenbr, reserved, turnkey)) break;
    // Tested after act(), since a screen opened there can ask to quit; ppt() then leaves the
    // orders unsaved.
    if (quitflag) break;
  }
  setscoutflag(0);
}

/*
 * Shows one page of keyboard help from a fixed table and waits until the player leaves it. The
 * page number picks a title and a list of lines; keyhelplines finds where the list ends, and
 * pageline sets each line either as a row of two columns or as a heading, depending on whether it
 * holds a bar. Nothing is kept between calls, and the table is never changed, so keyhelplines and
 * keyhelpline can be called at any time without opening the screen.
 */
#include "info/screens/keyhelp.h"

#include <cstring>

#include "foundation/strings.h"
#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"

namespace keyhelpscreen_file {
namespace {

// KEYHELPLINES is the most lines a page may have, not counting its end mark. PARTLEN is the buffer
// size for each half of a split line, closing zero included. KEYCOLUMN is the tab where the
// explanations start; headings use it too, so they stand above the explanations and not above the
// keys.
enum { KEYHELPPAGES = 10, KEYHELPLINES = 84, PARTLEN = 100, KEYCOLUMN = 70, EXITACTION = 1 };

// One page of help. A new page needs a row in the table and a higher KEYHELPPAGES, and since
// callers choose pages by number, putting it anywhere but last would shift the pages after it.
struct keyhelppage {
  const char *title;
  // The extra slot leaves room for the end mark on a page with the full number of lines. Slots
  // without a text are null, which keyhelplines also takes as the end.
  const char *lines[KEYHELPLINES + 1];  // closed by "end"
};

// A line with a '|' names a key before it and what it does after it; a line
// without one is a heading.
const keyhelppage pages[KEYHELPPAGES] = {
    {"Battle Shortcuts",
     {"Camera Movement", "arrow keys | move camera", "page up | camera up", "page down | camera down",
      "Replay Control", "n | next turn", "f | fast forward", "q | exit battle replay", "Misc", "g | show grid",
      "w | hide world", "c | team colored squares", "1-3 | battle log detail level", "+,- | scroll battle log",
      "5-9 | battle graphics quality", "end"}},
    {"View Spells Shortcuts",
     {"Filters", "f | view fire magic only", "a | view air magic only", "w | view water magic only",
      "e | view earth magic only", "s | view astral magic only", "d | view death magic only",
      "n | view nature magic only", "b | view blood magic only", "* | clear filter", "end"}},
    {"Main Screen Shortcuts",
     {"Misc Shortcuts",
      "b | bid for mercenaries",
      "c | view casualty reports from current province",
      "d | recruit defence",
      "e | end turn",
      "f | fort info",
      "h | hide/show right side menu",
      "m | read messages",
      "o | temple and orvane",
      "r | recruit units",
      "s | send messages",
      "t | transfer units",
      "v | view battles in current province",
      "y | view units going to current province",
      "Commanders",
      "a | select/deselect all commanders",
      "n | next commander without orders",
      "j | previous commander without orders",
      "+,- | scroll commanders",
      "ret | deselect all commanders",
      ">,< | grow or shrink commander tokens",
      "shift click | select a range of commanders",
      "ctrl click | add a commander to selection",
      "alt click | add all commanders of the same type",
      "alt+shift click | add all commanders of the same magic skills",
      "ctrl + home | select pretender",
      "Statistics screens",
      "F1 | nation overview",
      "F2 | score graphs",
      "F3 | hall of fame",
      "F4 | pretenders of the world",
      "Magic",
      "F5 | research",
      "F6 | global enchantments",
      "F7 | magic resource treasury",
      "F8 | magic item treasury",
      "Map View",
      "right click | select province",
      "arrows | scroll map",
      "home | goto capital",
      "end | zoom x0.5",
      "ins | zoom to cover the whole screen",
      "del | zoom to view entire map",
      "page up, |",
      "ctrl + up | zoom in",
      "page down, |",
      "ctrl + down | zoom out",
      "# | goto province nbr",
      "Map Filters",
      "1 | flags and forts",
      "2 | armies",
      "3 | orvane",
      "4 | income and resources",
      "5 | temples and misc symbols",
      "6 | my troops in allied provinces",
      "7 | allied troops in my provinces",
      "8 | neighbors",
      "9 | province names",
      "Unit Orders",
      "space | choose order from menu",
      "A | reanimate, call spirits",
      "B | blood hunt",
      "C | cast ritual spell",
      "D | defend",
      "E | break siege",
      "F | forge magic item",
      "G | call god",
      "H | heal",
      "I | assassinate",
      "L | pillage",
      "M | monthly ritual spell",
      "O | monthly forge item",
      "P | preach",
      "R | research",
      "S | search for magic sites",
      "T | storm castle",
      "U | summon allies",
      "W | capture slaves",
      "X | patrol",
      "Z | put all blood slaves in the lab",
      "end"}},
    {"Army Setup Shortcuts",
     {"Unit Selection", "(hold mouse over a squad)|", "a | select all units in squad",
      "e | select all experienced units in squad", "i | invert selection", "s | select all starving units in squad",
      "w | select all wounded units in squad", "alt + click | ", "double click | select all of same type",
      "shift + click | select range of units", "ret | deselect all units", "Battle Orders",
      "(hold mouse over a battle order)|", "a | attack", "c | cast", "e | fire and flee", "f | fire",
      "g | guard commander", "h | hold and attack", "r | retreat", "s | stay behind troops",
      "ctrl + 1-9 | copy order", "1-9 | paste order", "Battle Order Targets", "(hold mouse over a battle order)|",
      "A | archers", "C | closest", "M | large monsters", "N | no special target", "R | rear", "Misc",
      "p | put selected units in garrison", "tab | hide researchers", "< | zoom down", "> | zoom up",
      "esc | exit screen", "end"}},
    {"Recruitment Shortcuts",
     {"Recruitment", "backspace | remove last unit from recruitment queue", "delete | reset recruitment",
      "shift | hold down to add 10 units at a time", "t | toggle repeat", "Misc", "esc | exit screen",
      "r | exit screen", "end"}},
    {"Start Menu Shortcuts",
     {"Menu Choices", "c | create new game", "e | preferences", "g | game tools", "m | mods", "n | network",
      "p | play an existing game", "q | quit game", "Misc", "r | new random background world", "t | show a tip",
      "end"}},
    {"Map Editor Controls",
     {"Borders", "right click | select province", "click | add border", "ctrl + click | remove border",
      "shift + click | toggle river/mountain pass", "Province Attributes", "a | farm", "b | border mountain",
      "c | cave", "d | deep sea", "f | forest", "m | mountain", "n | no start", "r | fresh water",
      "u | underwater", "s | swamp", "w | waste", "x | set battleground look", "M | many sites", "S | start",
      "T | throne site", "1 | small", "2 | large", "Misc", "# | goto province number", "ctrl + s | save map",
      "end"}},
    {"Position Squads",
     {"Positions", "click | set position", "arrow keys | move position",
      "c | center position on commander or first squad", "Formations", "b | box formation", "l | line formation",
      "i | sparse line formation", "d | double line formation", "s | skirmish formation", "Misc",
      "esc/ret | exit screen", "end"}},
    {"Choose Participants",
     {"Players", "n | add new player", "backspace | remove last player", "H | turn all players into humans",
      "A | turn all players into AI", "R | remove all players", "L | restrict all random to land",
      "W | restrict all random to water", "Misc", "esc | back", "ret | done", "end"}},
    {"Nation Overview",
     {"Misc", "tab | hide/show commanders", "d | hide/show province details", "esc | exit screen", "end"}},
};

// Sets one line of a page. "f | fast forward" has a bar, so its two halves go to tabs 0 and 70.
// "(hold mouse over a squad)|" has one too, so it becomes a row with an empty second column and
// not a heading. "Misc" has no bar and becomes a heading with a gap above it. Both branches set
// their own font scale, because the line before may have been of the other sort.
void pageline(const char *line) {
  char key[PARTLEN], what[PARTLEN];
  // The heading branch prints key as well, so it relies on splitat putting the text there even
  // when it finds no bar.
  if (splitat(line, "|", key, sizeof key, what, sizeof what)) {
    // Both columns get their place even when a part is empty, so the rows
    // below stay aligned.
    setfontscale(0.9f);
    // With line breaks off, both halves stay on one row; setnewline(1) then ends the row. Leaving
    // that out would run the next line into this one.
    setnewline(0);
    boxtab(0);
    boxtext(0, "%s", key);
    boxtab(KEYCOLUMN);
    boxtext(0, "%s", what);
    setnewline(1);
  } else {
    setfontscale(1);
    boxvspace(6);
    setnewline(0);
    boxtab(KEYCOLUMN);
    // Headings take three quarters of the current opacity, so 1 becomes 0.75 and they look fainter
    // than the rows.
    boxtextc(0, -1, -1, -1, guicolor.a * 0.75f, "%s", key);
    setnewline(1);
  }
}

}  // namespace
}  // namespace keyhelpscreen_file

using namespace keyhelpscreen_file;

// Counts the lines of a page without its end mark; a page number outside the table has 0 lines.
int32_t keyhelplines(int32_t page) {
  if (page < 0 || page >= KEYHELPPAGES) return 0;
  // Stops at the line limit, a null slot or "end", whichever comes first. The limit is tested
  // before the slot is read, and the null test must come before strcmp, which cannot take a null
  // pointer. Page 9 holds four lines before its "end", so it gives 4.
  int32_t n = 0;
  while (n < KEYHELPLINES && pages[page].lines[n] && strcmp(pages[page].lines[n], "end") != 0) n++;
  return n;
}

const char *keyhelpline(int32_t page, int32_t line) {
  if (line < 0 || line >= keyhelplines(page)) return nullptr;
  return pages[page].lines[line];
}

void keyhelp(int32_t page) {
  // A page outside the table returns at once, before the fade starts or anything is drawn.
  if (page < 0 || page >= KEYHELPPAGES) return;
  const keyhelppage &p = pages[page];
  // Counted once before the loop, since the table cannot change while the page is open.
  const int32_t n = keyhelplines(page);
  guifadein();
  for (;;) {
    cleargui();
    boxtitle("%s", p.title);
    boxmarker(IT_LEFT);
    for (int32_t i = 0; i < n; i++) pageline(p.lines[i]);
    // The last line is usually a key row and leaves the scale at 0.9; without this the Exit button
    // would shrink with it.
    setfontscale(1);
    boxmarker(IT_CENTRE);
    boxvspace(5);
    boxtext(EXITACTION, "Exit");
    // Escape, Enter and '?' all give the same action as the button.
    addshortcut(EXITACTION, 27);
    addshortcut(EXITACTION, 13);
    addshortcut(EXITACTION, '?');
    showbox(-1, -1);
    // Any other action just builds and draws the page again.
    if (drawframe(1, BG_KEEP) == EXITACTION) return;
  }
}

/*
 * Lets a developer page through nations, flags, heroes, pretender forms and monster types, and
 * look at the current wars. The nation and flag browsers run their own loops, while the hero,
 * pretender and monster lists hand a builder to listbrowser, which calls it again for each frame.
 * Actions carry a type number above a fixed base, and choosing such an item opens its type box.
 * The war box is laid out once and has no loop.
 */
#include "info/screens/browsers.h"

#include <cstdlib>
#include <vector>

#include "ai/diplo.h"
#include "frontend/pretender.h"
#include "game/rules_abilities.h"
#include "game/rules_ages.h"
#include "game/rules_alliance.h"
#include "game/rules_costs.h"
#include "game/records_kingdom.h"
#include "game/records_tables.h"
#include "gamedata/monsters.h"
#include "gamedata/nations.h"
#include "foundation/strings.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/screens/unitbox.h"

namespace browsers_file {
namespace {

// Bases are added to table indexes, so the ranges must stay apart: BR_NATION plus the highest
// nation has to remain below BR_PRETENDER, or choosing a name would open a type box.
enum {
  BR_CLOSE = 1,
  BR_NATION = 1000,    // + nation: the tag and name, no effect
  BR_PRETENDER = 10000,  // + type
  BR_LISTCLOSE = 9,
  BR_ENTRY = 100,        // + type
  FLAGSHEET = 8,
  MONSHEET = 33,
  AB_SWAY = 242,
  AB_PATHCOST = 243,
  LASTTYPE = 7000,
};

bool shownnation(int32_t n) { return nationdata[n].state != NS_FREE; }

template <typename F>
void eachnation(F f) {
  // A row in state NS_END closes the table early, while NS_FREE rows are gaps that are passed over
  // without ending the scan.
  for (int32_t n = 0; n < NATIONROWS && nationdata[n].state != NS_END; n++)
    if (shownnation(n)) f(n);
}

// The pretender forms each nation may take, by sway strength 4 down to 1.
struct nationforms {
  int32_t nation;
  std::vector<int32_t> bysway[4];
};

// Tests each shown nation against each monster type, so browsenations calls it once, before its
// loop, and not per frame.
std::vector<nationforms> formsofnations() {
  std::vector<nationforms> v;
  eachnation([&](int32_t n) {
    nationforms f;
    f.nation = n;
    for (int32_t m = 0; m <= highestmon && m < MONROWS; m++) {
      if (!godallowed(n, m, 0)) continue;
      int32_t s = getmonfx(m, AB_SWAY);
      // A missing or negative strength counts as 1, and strengths above 4 are left out. The index
      // runs backwards: strength 4 goes to bysway[0] and strength 1 to bysway[3].
      if (s < 1) s = 1;
      if (s <= 4) f.bysway[4 - s].push_back(m);
    }
    v.push_back(f);
  });
  return v;
}

void pretenderrow(const std::vector<int32_t> &a, const std::vector<int32_t> &b) {
  setnewline(0);
  // x runs on from the first group into the second, 18 per icon, so the two form one unbroken row:
  // the third icon stands at 86 whichever group it is from.
  float x = 50;
  for (const auto *g : {&a, &b})
    for (int32_t m : *g) {
      boxtab(x);
      boxsprite(BR_PRETENDER + m, MONSHEET, mondata[m].spr, 0);
      x += 18;
    }
  setnewline(1);
}

// One entry of the hero, pretender and monster lists.
void listentry(int32_t m, bool bar, const char *text) {
  setnewline(0);
  if (bar) {
    boxbar(0, 500, 0.7f, 0.3f, 0.2f, 0.4f);
    boxoverlay1();
  }
  boxtab(15);
  // Picture and text share one action, so choosing either opens the type.
  boxsprite80(BR_ENTRY + m, MONSHEET, mondata[m].spr, 0);
  boxtab(65);
  boxtext(BR_ENTRY + m, "%s", text);
  setnewline(1);
}

// The shared loop of the three lists; build adds the entries.
template <typename F>
void listbrowser(F build) {
  // Called before the loop and not inside it, so that redrawing, or coming back from a type box,
  // does not reset the scroll position.
  resetboxscroll(1);
  for (;;) {
    cleargui();
    setboxminw(500);
    boxmarker(IT_LEFT);
    build();
    addshortcut(BR_LISTCLOSE, k_esc);
    addshortcut(BR_LISTCLOSE, k_enter);
    setscrollbox(1);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_NEBULA);
    setboxscroll(1);
    if (a == BR_LISTCLOSE) return;
    // Both signs of an action lead to the same type: 350 and -350 open type 250. BR_LISTCLOSE is
    // below BR_ENTRY and cannot be taken for an entry.
    if (a >= BR_ENTRY || a <= -BR_ENTRY) mnrstatbox(std::abs(a) - BR_ENTRY, 3);
  }
}

}  // namespace
}  // namespace browsers_file
using namespace browsers_file;

void browsenations() {
  const std::vector<nationforms> forms = formsofnations();
  for (;;) {
    cleargui();
    boxmarker(IT_LEFT);
    for (const nationforms &f : forms) {
      const nationrow &n = nationdata[f.nation];
      boxvspace(8);
      setfontscale(0.9f);
      setnewline(0);
      boxtab(50);
      boxtext(BR_NATION + f.nation, "%s", n.tag);
      boxtab(80);
      boxtext(BR_NATION + f.nation, "%s, %s", n.name, n.epithet);
      boxtab(650);
      boxsprite(0, FLAGSHEET, f.nation + 1, 0);
      setnewline(1);
      setfontscale(1.5f);
      // Strengths 4 and 3 share the first row of icons, 2 and 1 the second.
      pretenderrow(f.bysway[0], f.bysway[1]);
      pretenderrow(f.bysway[2], f.bysway[3]);
    }
    setfontscale(1);
    addshortcut(BR_CLOSE, k_esc);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == BR_CLOSE) return;
    if (a >= BR_PRETENDER || a <= -BR_PRETENDER) mnrstatbox(std::abs(a) - BR_PRETENDER, 1);
  }
}

void browseflags() {
  for (;;) {
    cleargui();
    setfontscale(2.5f);
    boxmarker(IT_LEFT);
    int32_t inrow = 0;
    setnewline(0);
    eachnation([&](int32_t n) {
      // A row ends after 15 flags or where one of the four listed nations starts a new group with
      // a gap above it. eachnation skips free rows, so a group break appears only if that very
      // nation is in use.
      if (inrow == 15 || n == 4 || n == 32 || n == 59 || n == 82) {
        setnewline(1);
        if (n == 4 || n == 32 || n == 59 || n == 82) boxvspace(16);
        setnewline(0);
        inrow = 0;
      }
      boxsprite(0, FLAGSHEET, n + 1, 0);
      inrow++;
    });
    setnewline(1);
    setfontscale(1);
    boxvspace(5);
    boxmarker(IT_CENTRE);
    boxtext(BR_CLOSE, "Exit");
    addshortcut(BR_CLOSE, k_esc);
    showbox(-1, -1);
    if (drawframe(1, BG_KEEP) == BR_CLOSE) return;
  }
}

void browseheroes() {
  listbrowser([] {
    char t[200];
    for (int32_t n = 5; n < NATIONROWS && nationdata[n].state != NS_END; n++) {
      if (!shownnation(n)) continue;
      // The entries of the nation before leave the scale at 2, so each heading has to set it back
      // to 1.
      setfontscale(1);
      setnewline(0);
      boxbar(0, 500, 0.7f, 0.3f, 0.2f, 0.4f);
      boxoverlay1();
      boxtab(100);
      boxtext(0, "%s (era %d)", nationdata[n].name, nationdata[n].era);
      setnewline(1);
      setfontscale(2);
      // Each of the attributes 139 to 146 may name one hero type; 0 and numbers outside the
      // monster table are skipped. Heroes from 145 and 146 are marked as multi.
      for (int32_t code = 139; code <= 146; code++) {
        const int32_t m = natattr(n, code);
        if (m <= 0 || m >= MONROWS) continue;
        snprintf(t, sizeof t, "%s\nStartAge: %d, MaxAge: %d%s", mondata[m].name, startage(m), montypeage(m),
                 code >= 145 ? ", (multi)" : "");
        listentry(m, false, t);
      }
    }
    setfontscale(1);
  });
}

void browsegods() {
  listbrowser([] {
    setfontscale(2);
    char t[200];
    int32_t shown = 0;
    // The list stops at the first type whose sprite is -1, not just at the end of the table.
    for (int32_t m = 0; m < MONROWS && mondata[m].spr != -1; m++) {
      const int32_t cost = getmonfx(m, AB_PATHCOST);
      // Types whose path cost and sway add up to 0 are not listed. One with sway but a path cost
      // of 0 is listed and shown with a cost of 10.
      if (cost + getmonfx(m, AB_SWAY) == 0) continue;
      mystrcpy(t, mondata[m].name, sizeof t);
      catf(t, sizeof t, "\nPathcost: %d, Godcost %d", cost == 0 ? 10 : cost, mondata[m].gcost);
      // The bar alternates by entries listed, not by type number, since skipped types would break
      // the pattern.
      listentry(m, ++shown % 2 == 0, t);
    }
    setfontscale(1);
  });
}

void browsemonsters(int32_t first, int32_t last) {
  listbrowser([first, last] {
    setfontscale(2);
    char t[200];
    // A negative first starts at 0. The list ends at last, at LASTTYPE or before the first type
    // with sprite -1, whichever comes first, so a request for 0 to 9999 never goes past 7000.
    for (int32_t m = first < 0 ? 0 : first; m <= last && m <= LASTTYPE && mondata[m].spr != -1; m++) {
      snprintf(t, sizeof t, "%s\nStartAge %d, MaxAge %d, Cost %d/%d (%d)", mondata[m].name, startage(m), montypeage(m),
               getgcost(m, 0), getgcost(m, 1), mondata[m].gcost);
      listentry(m, m % 2 == 0, t);
    }
    setfontscale(1);
  });
}

void warmatrixbox() {
  cleargui();
  for (int32_t k = 0; k < MAXKINGDOMS; k++)
    if (kingdom[k].controller == CTRL_AI) boxtext(0, "%s at war with %d nations", nationdata[k].name, nbrwars(k));
  // Each ordered pair is listed, so two players appear twice, once per direction of the matrix,
  // and a player also appears against itself.
  for (int32_t a = 0; a < MAXKINGDOMS; a++) {
    if (!isplayer(a)) continue;
    for (int32_t b = 0; b < MAXKINGDOMS; b++)
      if (isplayer(b)) boxtext(0, "%s vs %s %d", nationdata[a].name, nationdata[b].name, warmatrix[a][b]);
  }
  boxtext(BR_CLOSE, "Exit");
  addshortcut(BR_CLOSE, k_esc);
  addshortcut(BR_CLOSE, k_enter);
  showbox(-1, -1);
  // The result is not needed, as closing is the one action the box offers.
  drawframe(1, BG_NEBULA);
}

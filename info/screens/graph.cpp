// The score graphs: one line per nation over the recorded turns, with the
// series buttons and the nation flags that switch single lines on and off.
#include "info/screens/infoboxes.h"

#include "game/records_kingdom.h"
#include "game/rules_alliance.h"
#include "game/records_gameinfo.h"
#include "game/statsvisibility.h"
#include "gamedata/nations.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gui/boxitems.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "info/nationinfo.h"

namespace graph_file {
namespace {

// The action numbers share one range: single commands come first, the series start at 10 and the
// nation flags at 100. With eight series, 10 to 17 are taken, well below the flags. GR_FLAGS is
// the sprite sheet of the flags, not an action.
constexpr int32_t GR_NEXT = 1, GR_PANEL = 3, GR_GRAPH = 10, GR_FLAG = 100, GR_EXIT = ACTION_EXIT, GR_FLAGS = 8;
// Most segments a screen can need: every nation over every recorded turn.
constexpr int32_t MAXSEGS = MAXKINGDOMS * 250;

// The order is the series number: it must agree with the letters in graphscreen's keys string,
// where 'p' is entry 0 and 'v' entry 7.
const char *const graphseriesnames[GRAPHS] = {"Provinces", "Forts",     "Income",     "Gem Income",
                                          "Research",  "Orvane",    "Army Size",  "Victory Points"};

// Kept for the whole run of the program.
int32_t graphselected = 0;
// One switch per nation, nonzero while its line is drawn. The zeros it starts with would hide
// every line, so the first graphscreen call sets them all to 1.
int32_t graphshown[MAXKINGDOMS];
bool graphvisited = false;
// Refilled on every frame that draws graphs; only the first n entries, as returned by graphlines,
// are current.
graphseg graphsegs[MAXSEGS];

void graphbands() {
  const float w = static_cast<float>(vscrw);
  // Twelve pairs of stripes, 25 high each, reach from 0 to 600.
  for (int32_t y = 0; y <= 550; y += 50) {
    AGR(0, 0, static_cast<float>(y), w, 25, 0.05f, 0.05f, 0.05f, 1);
    AGR(0, 0, static_cast<float>(y + 25), w, 25, 0, 0, 0, 1);
  }
}

void graphdraw(int32_t viewer) {
  const float w = static_cast<float>(vscrw);
  const int32_t n = graphlines(viewer, graphselected, graphshown, w, graphsegs, MAXSEGS);
  for (int32_t i = 0; i < n; i++) {
    const graphseg &g = graphsegs[i];
    float c[3];
    // A segment marked own takes the colour from the nation table; the others ask graphcolour.
    if (g.own) {
      for (int32_t j = 0; j < 3; j++) c[j] = nationdata[g.k].color[j];
    } else {
      graphcolour(g.k, c);
    }
    guiline(g.x0, g.y0, g.x1, g.y1, c[0], c[1], c[2], 1, g.width, 0);
  }
  const int32_t goal = graphgoal(graphselected), m = graphmax(viewer, graphselected);
  if (goal >= 0) {
    // The goal is scaled by the series maximum: goal 10 with maximum 40 lies at a quarter of
    // GRAPHHEIGHT. A maximum of 0 puts the line at 0 instead of dividing by it.
    const float y = m > 0 ? static_cast<float>(goal) * static_cast<float>(GRAPHHEIGHT) / static_cast<float>(m) : 0.0f;
    guiline(0, y, w, y, 1, 1, 1, 0.5f, 4.0f, 0);
  }
}

void graphflags(int32_t viewer) {
  boxvspace(2);
  setfontscale(1.5f);
  boxmarker(IT_LEFT);
  int32_t col = 0;
  setnewline(0);
  for (int32_t k = 0; k < MAXKINGDOMS; k++) {
    if (!isplayer2(k)) continue;
    // Under GF_NONATIONINFO only nations allied to the viewer get a flag.
    if ((gameinfo.gflags & GF_NONATIONINFO) && !allied(k, viewer)) continue;
    // Nine flags fill a row, at tabs 0 to 120; the tenth ends the row and starts again at tab 0.
    if (col == 9) {
      setnewline(1);
      setnewline(0);
      col = 0;
    }
    boxtab(15.0f * static_cast<float>(col++));
    if (graphshown[k]) boxspritec(GR_FLAG + k, GR_FLAGS, k + 1, 4, 1.25f, 1.25f, 1.25f, 1);
    else boxspritec(GR_FLAG + k, GR_FLAGS, k + 1, 4, 1, 1, 1, 0.25f);
    boxhelp("%s, show/hide graph", nationdata[k].name);
  }
  setnewline(1);
  setfontscale(1);
}

}  // namespace
}  // namespace graph_file

using namespace graph_file;

void graphscreen(int32_t viewer) {
  // Only the first visit turns all lines on; later visits keep the player's switches and series.
  if (!graphvisited) {
    for (int32_t &s : graphshown) s = 1;
    graphvisited = true;
  }
  graphselected = graphaction(graphselected, 0);
  guifadein();
  bool panel = true;
  for (;;) {
    cleargui();
    const int32_t count = graphcount();
    // A negative viewer skips this test and always gets the graphs.
    if (viewer >= 0 && anyinfo(viewer, -1) == 0) {
      boxtext(0, "No statistics available yet");
    } else {
      graphbands();
      graphdraw(viewer);
      boxmarker(IT_LEFT);
      for (int32_t i = 0; i < count; i++) {
        boxradio(GR_GRAPH + i, i == graphselected, 0, "%s", graphseriesnames[i]);
        boxhelp("Show next graph (tab), goto graph (p,f,i,g,r,d,a,v)");
      }
      graphflags(viewer);
    }
    boxmarker(IT_CENTRE);
    boxvspace(10);
    boxtext(GR_EXIT, "Exit");
    addshortcut(GR_NEXT, k_tab);
    addshortcut(GR_NEXT, 'n');
    addshortcut(GR_PANEL, ' ');
    const char *keys = "pfigrdav";
    for (int32_t i = 0; keys[i]; i++) addshortcut(GR_GRAPH + i, keys[i]);
    addshortcut(GR_EXIT, 27);
    addshortcut(GR_EXIT, k_f2);
    addshortcut(GR_EXIT, 13);
    // Only the panel is hidden. The bands and lines are drawn directly, and the shortcuts are
    // added either way, so Space can bring the panel back.
    if (panel) showbox(50, 540);
    const int32_t a = drawframe(0, BG_BLACK);
    if (a == GR_EXIT) return;
    if (a == GR_PANEL) panel = !panel;
    else if (a >= GR_FLAG && a < GR_FLAG + MAXKINGDOMS) graphshown[a - GR_FLAG] = !graphshown[a - GR_FLAG];
    else graphselected = graphaction(graphselected, a);
  }
}

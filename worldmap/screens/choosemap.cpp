/*
 * Shows the Choose Map list and the information box of a chosen map, and puts both into
 * choosemap_hooks. Each box is a loop that rebuilds its items from nothing, calls showbox and
 * drawframe, and goes round again until the code drawframe returns ends it. The list passes that
 * code on to its caller. The information box takes the chosen map from global map data and answers
 * 1 or 0.
 */
#include "worldmap/screens/choosemap.h"

#include <algorithm>

#include "gfx/frame.h"
#include "gui/boxitems.h"
#include "gui/dialogs.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "mapgen/rmglog.h"
#include "mapgen/screens/randommapscreen.h"
#include "worldmap/mapfile.h"
#include "worldmap/maplist.h"
#include "worldmap/screens/mapview.h"

namespace {

enum {
  CM_CANCEL = 1,
  CM_SMALL = 5,
  CM_MEDIUM = 6,
  CM_LARGE = 7,
  // Map rows start above the fixed codes; with at most 200 entries they end at 1199.
  CM_MAP = 1000,
  ICONSHEET = 27,
  SCENARIOICON = 11,
  WRAPICON = 186,
  IB_DELETE = 997,
  IB_CANCEL = 998,
  IB_OK = 999,
  KEY_DELETE = 127,
};

const char *wraphelp(int32_t wrap) {
  switch (wrap) {
    case 1: return "This map wraps around horizontally.";
    case 2: return "This map wraps around vertically.";
    // Reached for 3; the caller does not ask for 0.
    default: return "This map wraps around in both directions, almost like a globe does.";
  }
}

void thumbnail(float x, float y, float w, float h, float) { drawmapfit(x, y, w, h); }

int32_t confirmdelete() {
  enum { CONFIRM = 1, CANCEL = 2 };
  for (;;) {
    cleargui();
    boxtitle("Delete Map?");
    boxtext(CONFIRM, "Confirm");
    boxtext(CANCEL, "Cancel");
    addshortcut(CANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == CONFIRM) return 1;
    if (a == CANCEL) return 0;
  }
}

float itemw(int32_t item) { return item >= 0 ? boxitems[item].w : 0; }

void progressbox(const char *title, int32_t value, const char *text) { guishowprogress(title, value, text); }

}  // namespace

int32_t choosemapscreen(int32_t offerrandom) {
  static const struct {
    int32_t code, key;
    const char *name, *help;
  } randoms[3] = {
      {CM_SMALL, 's', "<Small random map>", "Generate a random map for this game with about 10 provinces per player"},
      {CM_MEDIUM, 'm', "<Medium random map>", "Generate a random map for this game with about 15 provinces per player"},
      {CM_LARGE, 'l', "<Large random map>", "Generate a random map for this game with about 20 provinces per player"},
  };
  for (;;) {
    cleargui();
    boxtitle("Choose Map");
    boxtextwidth = 450;
    boxmarker(IT_LEFT);
    // boxnewline goes back to 1 just before the last item of a row, so that icons, name and
    // province count share one line.
    boxnewline = 0;
    boxtext(0, "Map name");
    boxtab(320);
    boxnewline = 1;
    // The box reaches past the widest text of the provinces column.
    float column = itemw(boxtext(0, "Provinces"));
    boxrule();
    int32_t line = 0;
    if (offerrandom)
      for (const auto &r : randoms) {
        // line counts random and map rows together, so the stripes keep alternating across both
        // groups.
        if (line++ % 2) boxstripe(2, 0);
        boxnewline = 0;
        boxtab(40);
        boxtext(r.code, "%s", r.name);
        boxhelp("%s", r.help);
        addshortcut(r.code, r.key);
        boxtab(320);
        boxnewline = 1;
        column = std::max(column, itemw(boxtext(0, "--")));
      }
    for (int32_t i = 0; i <= highmapentry; i++) {
      const mapentry &e = mapentries[i];
      if (line++ % 2) boxstripe(2, 0);
      boxnewline = 0;
      if (e.scenario) {
        boxspritesize(0, ICONSHEET, SCENARIOICON, 0, 18);
        boxhelp("This map is a scenario and it most likely has fixed opponents and victory conditions.");
      }
      if (e.wrap) {
        boxtab(20);
        boxspritesize(0, ICONSHEET, WRAPICON, 0, 18);
        boxhelp("%s", wraphelp(e.wrap));
      }
      boxtab(40);
      boxtext(CM_MAP + i, "%s", e.title);
      boxtab(320);
      boxnewline = 1;
      // e.provinces includes the seas: 50 with 12 seas reads "38 land + 12 sea".
      column = std::max(column, itemw(boxtext(0, "%d land + %d sea", e.provinces - e.seas, e.seas)));
    }
    boxvspace(1);
    boxtext(CM_CANCEL, "Cancel");
    addshortcut(CM_CANCEL, 27);
    // The provinces column begins at 320, so its widest text is added to that. boxtextwidth is
    // then raised if it is below the minimum width.
    setboxminw(320 + column + 2);
    if (boxtextwidth < boxminw) boxtextwidth = boxminw;
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    // Headings and province counts carry code 0, which does not end the loop.
    if (a > 0) return a;
  }
}

int32_t mapinfobox() {
  // Asked once, before the loop, so the answer is not worked out again for each frame.
  const bool deletable = mapdeletable(mapfilename);
  for (;;) {
    cleargui();
    setboxmaxh(550);
    boxtitle("%s", maptitle);
    setfontscale(15);
    boxcustomf(0, 0, thumbnail);
    setfontscale(0.9f);
    boxmarker(IT_LEFT);
    boxtext(0, "%s", mapdescr[0] ? mapdescr : "No description available.");
    setfontscale(1);
    boxmarker(IT_CENTRE);
    boxvspace(1);
    boxtext(IB_OK, "Ok");
    addshortcut(IB_OK, 13);
    // Only the user's own maps can go: a shipped map is part of the data.
    if (deletable) {
      boxtext(IB_DELETE, "Delete map");
      addshortcut(IB_DELETE, KEY_DELETE);
    }
    boxtext(IB_CANCEL, "Cancel");
    addshortcut(IB_CANCEL, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(1, BG_KEEP);
    if (a == IB_OK) return 1;
    if (a == IB_CANCEL) return 0;
    // Declining the confirmation falls through to the next round, which has to build this box
    // again because confirmdelete cleared it. After a deletion, 0 leads back to the choice.
    if (a == IB_DELETE && deletable && confirmdelete()) {
      deletemap(mapfilename, mapimagename);
      return 0;
    }
  }
}

// Has to run before a map is chosen for choosemap to find these screens in its hooks.
void registermapscreens() {
  choosemap_hooks.screen = choosemapscreen;
  choosemap_hooks.infobox = mapinfobox;
  rmgprogress_hook = progressbox;
  registerbunchscreens();
}

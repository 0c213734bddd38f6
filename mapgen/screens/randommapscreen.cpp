/*
 * Lets the player set the generator's values, make a map, look at it and save it under a name.
 * Each round of randommapscreen builds the box from one rmvalues, draws a frame and acts on the
 * number that comes back. create writes a temporary map and shows it, and save copies that picture
 * and writes the map file beside it. The wrap flags and impassable are globals shared with the
 * generator. The bunch boxes are called through rmb_hooks, so registerbunchscreens must run before
 * they can appear.
 */
#include "mapgen/screens/randommapscreen.h"

#include <cstdio>
#include <cstring>

#include "foundation/files.h"
#include "foundation/strings.h"
#include "game/dialogs.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/sky.h"
#include "gui/boxitems.h"
#include "gui/guidata.h"
#include "gui/layout.h"
#include "mapgen/mapbunch.h"
#include "mapgen/randommap.h"
#include "mapgen/workmap.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapedit.h"
#include "worldmap/screens/mapview.h"

namespace {

// The RM_ numbers up to RM_EXIT identify box lines and shortcuts and come back from drawframe to
// the switch in randommapscreen, so they must stay distinct from 0, which plain text uses. The
// last three entries are limits.
enum {
  RM_RUGGED = 1,
  RM_WIDTH = 2,
  RM_HEIGHT = 3,
  RM_PROVINCES = 4,
  RM_SEA = 5,
  RM_MOUNTAIN = 6,
  RM_SAVE = 7,
  RM_AA = 8,
  RM_CREATE = 9,
  RM_RIVER = 10,
  RM_HIDE = 11,
  RM_IMPASSABLE = 12,
  RM_NSWRAP = 13,
  RM_HILLS = 14,
  RM_CAVE = 15,
  RM_SEASIZE = 16,
  RM_BUNCH = 17,
  RM_EXIT = 999,
  RM_MAXPROV = 1500,
  RM_NAMELEN = 100,
  AAMAXPIXELS = 30250000,
};

// Each new map reuses this name and replaces the one before, until save copies it to a name of its
// own.
const char *const TMPMAP = "tmp_randommap";

// The screen's values for one visit.
struct rmvalues {
  // The values are whole numbers as shown in the box; create divides provinces' sea size and the
  // sea, mountain and ruggedness percentages by 100, while cave, hills and river go on unchanged.
  int32_t w, h, provinces, sea, mount, cave, rugged, hills, river, seasize;
  int32_t impass, aa, made, hidden;
};

// A number input over a value: kept unless the answer is in lo..hi.
void asknumber(int32_t *value, int32_t lo, int32_t hi, const char *prompt) {
  const int32_t v = inputnumber(lo, hi, prompt);
  if (v >= lo && v <= hi) *value = v;
}

void wholescreen() {
  syncmapscreen();
  setmapview(0, 0, static_cast<float>(mapscreenw), static_cast<float>(mapscreenh));
}

void rmbox(rmvalues &v) {
  boxtitle("Random Map Creator");
  setboxtextw(300);
  setfontscale(0.9f);
  beginsubbox(0);
  boxmarker(IT_CENTRE);
  boxtext(0, "Map Size");
  boxmarker(IT_LEFT);
  boxtext(RM_WIDTH, "Set map width (%d pixels)", v.w);
  boxtext(RM_HEIGHT, "Set map height (%d pixels)", v.h);
  boxtext(RM_PROVINCES, "Set number of provinces (%d)", v.provinces);
  boxtext(RM_SEA, "Set sea area percentage (%d%%)", v.sea);
  boxhelp("The area of the map that should be covered by water. Note that sea provinces are usually larger than "
          "land provinces, so make sure you set this higher than the percentage of sea provinces you want.");
  endsubbox();
  beginsubbox(0);
  boxmarker(IT_CENTRE);
  boxtext(0, "Advanced Settings");
  boxmarker(IT_LEFT);
  boxtext(RM_MOUNTAIN, "Set mountain percentage (%d)", v.mount);
  boxtext(RM_CAVE, "Set cave percentage (%d)", v.cave);
  boxtext(RM_RUGGED, "Set ruggedness (%d)", v.rugged);
  boxtext(RM_HILLS, "Set number of hills/craters (%d)", v.hills);
  boxtext(RM_RIVER, "Set river occurrence (%d)", v.river);
  boxhelp("A value between 0 and 1000, zero means no rivers");
  boxtext(RM_SEASIZE, "Set size of sea provinces (%d)", v.seasize);
  boxhelp("100 means same size as land provinces");
  boxtoggle(RM_IMPASSABLE, &v.impass, "Impassable mountains");
  boxhelp("If this is set there will only be mountains on provinces borders and they will be impassable. "
          "Otherwise mountains can be placed inside provinces and will never be impassable.");
  // The toggle gets the value's address and the switch has no case for its number, so the change
  // is made through the pointer.
  boxtoggle(RM_AA, &v.aa, "Antialiasing");
  boxhelp("Smooths the graphics to give a slightly higher quality map, but it also takes much longer time to "
          "generate.");
  // The wrap toggles are the generator's own flags.
  boxtoggle(RM_IMPASSABLE, &wrapew, "East/West Wraparound");
  boxhelp("With this option there will be no border to the east or west");
  boxtoggle(RM_NSWRAP, &wrapns, "North/South Wraparound");
  boxhelp("With this option there will be no border to the north or south");
  endsubbox();
  boxmarker(IT_CENTRE);
  setfontscale(1);
  boxtext(RM_CREATE, "Create a random map");
  boxhelp("Creates a single random map.");
  addshortcut(RM_CREATE, 13);
  addshortcut(RM_CREATE, 'c');
  if (rmmapbunch > 0) {
    boxtext(RM_BUNCH, "Create a bunch of random maps");
    // A setting of 1 is shown as 2, the smallest bunch.
    boxhelp("Creates %d maps at once and lets you choose one of them.", rmmapbunch < 2 ? 2 : rmmapbunch);
    addshortcut(RM_BUNCH, 'b');
  }
  // Offered only after create has finished once, since save needs the temporary picture.
  if (v.made) boxtext(RM_SAVE, "Save map");
  boxvspace(5);
  boxtext(RM_EXIT, "Exit");
  setfontscale(0.7f);
  boxtext(0, "Press space to hide/show this window");
  setfontscale(1);
  showbox(-1, -1);
}

void create(rmvalues &v) {
  cleargui();
  // One frame without the box is drawn first, so the settings are off the screen while the
  // generator works.
  drawframe(0, v.made ? BG_MAPDIM : BG_BLACK);
  // CreateRandomMap has no parameter for this, so the global must be set before the call.
  impassable = v.impass;
  // 6000 x 5000 is 30,000,000 pixels and keeps antialiasing; 6000 x 5100 is 30,600,000 and loses
  // it. The value itself is cleared, so the toggle also stays off for later maps until it is set
  // again.
  if (static_cast<int64_t>(v.w) * v.h > AAMAXPIXELS) v.aa = 0;
  CreateRandomMap(TMPMAP, localmappath, v.w, v.h, v.provinces, v.rugged / 100.0f, v.sea / 100.0f, v.mount / 100.0f,
                  1, v.aa, v.river, wrapew, wrapns, v.hills, v.cave, v.seasize / 100.0f);
  // The picture has the same name every time, so the old map is flushed before textures are made
  // from the new file.
  flushmap("");
  char pic[40];
  snprintf(pic, sizeof pic, "%s.rgb", TMPMAP);
  CreateMapTextures("", pic);
  // The camera goes to the middle of the new map, so bigmap's size is read after the textures are
  // made.
  mapcamx = bigmap.w / 2.0f, mapcamy = bigmap.h / 2.0f;
  cleargui();
  wholescreen();
  drawframe(0, BG_MAP);
  v.made = 1;
}

void save() {
  char answer[INPUTFIELD] = "";
  inputbox("Save map as (e.g. my_pretty_world)", answer, RM_NAMELEN, 1, 1);
  if (!answer[0]) return;
  char name[RM_NAMELEN];
  // name is used for file paths only after this check accepts the answer; a refused one is
  // reported and nothing is written.
  if (!plainmapname(answer, name, sizeof name)) {
    refusedmapname(answer);
    return;
  }
  char from[PATHSIZE + 40], rgb[PATHSIZE + 110], map[PATHSIZE + 110];
  snprintf(from, sizeof from, "%s/%s.rgb", localmappath, TMPMAP);
  snprintf(rgb, sizeof rgb, "%s/%s.rgb", localmappath, name);
  snprintf(map, sizeof map, "%s/%s.map", localmappath, name);
  char pic[RM_NAMELEN + 8];
  snprintf(pic, sizeof pic, "%s.rgb", name);
  // Both files or neither: an older map of the name keeps its picture.
  const int32_t failed = savepair(
      rgb, [&](const char *part) { return copyfile(from, part) > 0; }, map,
      [&](const char *part) {
        flushmap(pic);
        // The variant that returns 0 is needed here: writemapfile would end the program, while
        // this failure goes back to savepair and the player gets a message.
        return trywritemapfile(part, name, !textonly) != 0;
      });
  if (failed) msgbox("Map not saved: %s cannot be written", failed == 1 ? rgb : map);
}

// The bunch's box: thumbnails of the finished maps, four a row.
int32_t bunchframe(const rmbframe *f) {
  cleargui();
  boxtitle("%s", f->title);
  boxmarker(IT_LEFT);
  if (f->completed == 0) {
    boxtext(0, "Please wait, this can take a long time.");
    boxvspace(5);
  } else {
    setfontscale(8);
    for (int32_t k = 0; k < f->thumbcount; k++) {
      // A row ends after every fourth picture and after the last one, so six maps make rows of
      // four and two.
      boxnewline = k % 4 == 3 || k == f->thumbcount - 1;
      // The 1000 keeps map numbers apart from Cancel's 1: picking map 5 returns 1005.
      boximage(1000 + f->thumbs[k], -1, 0, "%s/__rmb%d_%d.rgb", f->dir, f->bunch, f->thumbs[k]);
    }
    boxnewline = 1;
    setfontscale(1);
    boxvspace(5);
  }
  boxmarker(IT_CENTRE);
  boxtext(1, "Cancel");
  addshortcut(1, 27);
  setboxscroll(0);
  showbox(-1, -1);
  return drawframe(0, BG_NEBULA);
}

// Only 1 for saving or 2 for cancelling leaves the loop; after another answer the box is built
// again.
int32_t bunchpick(int32_t, const char *picture) {
  for (;;) {
    cleargui();
    setfontscale(25);
    boximage(0, -1, 0, "%s", picture);
    setfontscale(1);
    boxtext(1, "Save Map");
    addshortcut(1, 13);
    boxtext(2, "Cancel");
    addshortcut(2, 27);
    showbox(-1, -1);
    const int32_t a = drawframe(0, BG_NEBULA);
    if (a == 1 || a == 2) return a;
  }
}

}  // namespace

void registerbunchscreens() {
  rmb_hooks.frame = bunchframe;
  rmb_hooks.pick = bunchpick;
}

void randommapscreen() {
  rmvalues v{};
  // Both sizes must be set, or both defaults apply: 3000 and -1 give 2000 x 1500.
  const bool sized = rmmapsize[0] >= 0 && rmmapsize[1] >= 0;
  v.w = sized ? rmmapsize[0] : 2000;
  v.h = sized ? rmmapsize[1] : 1500;
  v.provinces = 150;
  v.sea = rmseapart, v.mount = rmmountpart, v.cave = rmcavepart, v.rugged = 30;
  // Held as a percentage, so a setting of 4.0 becomes 400 and create turns it back into 4.0.
  v.hills = rmhills, v.river = rmriverpart, v.seasize = static_cast<int32_t>(rmseasize * 100.0f);
  // The setting says that mountains can be passed, the toggle that they cannot, hence the
  // negation.
  v.impass = !rmpassmount, v.aa = rmmapaa;
  wrapew = rmhwrap ? 1 : 0, wrapns = rmvwrap ? 1 : 0;
  for (;;) {
    cleargui();
    wholescreen();
    if (!v.hidden) rmbox(v);
    // These two shortcuts are added outside rmbox, so space and Escape still work while the box is
    // hidden.
    addshortcut(RM_HIDE, ' ');
    addshortcut(RM_EXIT, 27);
    const int32_t a = drawframe(1, v.made ? BG_MAP : BG_BLACK);
    switch (a) {
      case RM_RUGGED: asknumber(&v.rugged, 0, 100, "Enter new value for ruggedness (0-100)"); break;
      case RM_WIDTH: asknumber(&v.w, 100, 10000, "Enter new image width in pixels (100-10000)"); break;
      case RM_HEIGHT: asknumber(&v.h, 100, 10000, "Enter new image height in pixels (100-10000)"); break;
      case RM_PROVINCES: asknumber(&v.provinces, 10, RM_MAXPROV, "Number of Provinces (10-1500)"); break;
      case RM_SEA: asknumber(&v.sea, 0, 100, "Enter sea percentage (0-100)"); break;
      case RM_MOUNTAIN: asknumber(&v.mount, 0, 100, "Enter mountain percentage (0-100)"); break;
      case RM_RIVER: asknumber(&v.river, 0, 1000, "Enter river occurrence (0-1000) 100=normal amount"); break;
      case RM_HILLS: asknumber(&v.hills, 0, 1000, "Enter number of hills/craters (0-1000)"); break;
      case RM_CAVE: asknumber(&v.cave, 0, 100, "Enter cave percentage (0-100)"); break;
      case RM_SEASIZE: asknumber(&v.seasize, 1, 1000, "Enter sea size (10-1000) 400=default"); break;
      case RM_SAVE:
        if (v.made) save();
        break;
      case RM_CREATE: create(v); break;
      case RM_HIDE: v.hidden = !v.hidden; break;
      case RM_BUNCH:
        if (rmmapbunch > 0) {
          nebulacolors(-1);
          CreateRandomMapBunch(v.w, v.h, v.provinces, v.rugged / 100.0f, v.sea / 100.0f, v.mount / 100.0f, 1, v.aa,
                               v.river, wrapew, wrapns, v.hills, v.cave, v.seasize / 100.0f);
        }
        break;
      case RM_EXIT: return;
      default: break;
    }
  }
}

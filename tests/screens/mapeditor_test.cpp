// The map editor scripted on a copy of the small map: terrain keys, links
// made and cut with the mouse, border kinds, the goto, the battle look and
// the save, read back from the file written; and the names it refuses.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/stat.h>

#include <cmath>
#include <string>
#include <vector>

#include "foundation/strings.h"
#include "game/files_master.h"
#include "game/provlinks.h"
#include "game/records_land.h"
#include "game/reset.h"
#include "game/runpaths.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "tests/screens/mapscreens.h"
#include "tests/screens/screenfixture.h"
#include "tests/support/display/programrun.h"
#include "tests/support/display/uiscript.h"
#include "tests/support/display/vdisplay.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapfile.h"
#include "worldmap/picture.h"
#include "worldmap/screens/choosemap.h"
#include "worldmap/screens/mapeditor.h"
#include "worldmap/screens/mapview.h"
#include "worldmap/screens/overlay.h"
#include "worldmap/screens/provmark.h"

namespace mapeditor_test {

// The small map copied into the user's map directory, the only one listed.
void mapcopy() {
  mkdir("maps", 0755);
  for (const char *f : {"small.map", "small.tga"})
    writefile(std::string("maps/") + f, slurpfile(std::string(ORV4_SOURCE_DIR "/maps/") + f));
  mystrcpy(localmappath, "maps", PATHSIZE);
  mystrcpy(mappath, "nomaps", PATHSIZE);
  registermapscreens();
}

// The small map loaded as the editor's Load map loads it.
void loadcopy() {
  mapcopy();
  cleargame(1);
  ASSERT_EQ(readmapfile("", "small.map", 1), 1);
  ASSERT_EQ(FindCapitals("", mapimagename), 1);
  CalcAutozoom();
  CreateMapTextures("", mapimagename);
  ASSERT_EQ(readmapfile("", "small.map", 3), 1);
}

int32_t px(int32_t p) { return winx(L2Sx(p)); }
int32_t py(int32_t p) { return winy(L2Sy(p)); }

// Pointer steps on the editor, whose box always shows "Advanced commands".
const char *const EDITOR = "Advanced commands";
uistep at(std::function<void()> events) { return uicheck(EDITOR, std::move(events)); }
uistep click(int32_t p, int32_t button, int32_t modsym = 0) {
  return at([=] {
    if (modsym) pushkey(modsym, 0, 0, true);
    pushmotion(px(p), py(p));
    pushbutton(button, true, px(p), py(p));
    pushbutton(button, false, px(p), py(p));
  });
}
uistep release(int32_t modsym) {
  return at([=] { pushkey(modsym, 0, 0, false); });
}

bool linked(int32_t a, int32_t b) { return getnborspec(a, b) != 0 || [&] {
  for (int16_t n : landgeo[a].nbr) {
    if (n < 1) return false;
    if (n == b) return true;
  }
  return false;
}(); }

std::string itemtexts() {
  std::string all;
  for (int32_t i = 0; i <= highestitem; i++) all += std::string(boxitems[i].text) + " ";
  return all;
}

// A message box whose text holds the words, closed again.
std::vector<uistep> message(const std::string &words) {
  uistep s = uicheck("Ok", [words] {
    if (itemtexts().find(words) == std::string::npos) uifail("no message \"" + words + "\" in " + itemtexts());
  });
  return {s, uikey("Ok", SDLK_RETURN)};
}

using MapEditor = ScreenTest;

TEST_F(MapEditor, EditsTheSmallMapAndSavesIt) {
  mapcopy();
  markterrain = 1;
  // Provinces the drag links and the Ctrl+click cuts: not linked to 6.
  const int32_t drag[3] = {8, 16, 15}, cut = 16;
  // Shift+clicks on linked provinces: 9 once, 10 twice, 3 three times.
  float camx = 0, camy = 0;
  uiscript s;
  s.name = "mapeditor";
  s.shots = false;
  s.steps = {uiclicktext("Map Editor", "Load map"), uiclicktext("Choose Map", "Four Shores"),
             click(2, SDL_BUTTON_RIGHT), click(6, SDL_BUTTON_RIGHT),
             uikey(EDITOR, 'd'), uikey(EDITOR, 'm'),
             at([&] {
               for (int32_t p : drag) ASSERT_FALSE(linked(6, p)) << p;
               ASSERT_TRUE((landgeo[6].terrain & (TER_SEA | TER_DEEPSEA)) == (TER_SEA | TER_DEEPSEA));
               ASSERT_FALSE(landgeo[6].terrain & TER_MOUNTAIN);
               savescreen("mapeditor"), matchesstored("mapeditor");
               // The selected province marked, every flag still and of the symbol size.
               float mx, my, mw, mh;
               EXPECT_EQ(markedprovince(&mx, &my, &mw, &mh), 6);
               const float side = MAPFLAG * std::fmax(36 * mapzoom, 10.0f);
               EXPECT_EQ(areasof(8).size(), static_cast<size_t>(landcount));
               for (const guiarea *g : areasof(8)) {
                 EXPECT_NEAR(g->w, side, 0.01f);
                 EXPECT_NE(g->type, GA_BLINK);
               }
               pushmotion(px(drag[0]), py(drag[0]));
               pushbutton(SDL_BUTTON_LEFT, true, px(drag[0]), py(drag[0]));
             }),
             at([&] { pushmotion(px(drag[1]), py(drag[1])); }), at([&] { pushmotion(px(drag[2]), py(drag[2])); }),
             at([&] { pushbutton(SDL_BUTTON_LEFT, false, px(drag[2]), py(drag[2])); }),
             click(cut, SDL_BUTTON_LEFT, SDLK_LCTRL), release(SDLK_LCTRL), click(9, SDL_BUTTON_LEFT, SDLK_LSHIFT),
             click(10, SDL_BUTTON_LEFT), click(10, SDL_BUTTON_LEFT), click(3, SDL_BUTTON_LEFT),
             click(3, SDL_BUTTON_LEFT), click(3, SDL_BUTTON_LEFT), release(SDLK_LSHIFT),
             at([&] {
               EXPECT_EQ(getnborspec(6, 9), BORDER_PASS);
               EXPECT_EQ(getnborspec(6, 10), BORDER_RIVER);
               EXPECT_EQ(getnborspec(6, 3), 0);
               EXPECT_TRUE(linked(6, 3));
             }),
             uikey(EDITOR, '#'), uitype("Goto province number", "5"), uikey("Goto province number", SDLK_RETURN),
             at([&] {
               EXPECT_EQ(mapcamx, landgeo[5].x);
               EXPECT_EQ(mapcamy, landgeo[5].y);
               camx = mapcamx, camy = mapcamy;
             }),
             uikey(EDITOR, '#'), uitype("Goto province number", "0"), uikey("Goto province number", SDLK_RETURN),
             at([&] { EXPECT_TRUE(mapcamx == camx && mapcamy == camy); }), uikey(EDITOR, 'x'),
             uiclick("Battle Ground Look", 4),
             uicheck("Battle Ground Look",
                     [] { EXPECT_NE(landgeo[5].groundcol[0], 0xffff) << "a random colour"; }),
             uiclick("Battle Ground Look", 4, SDL_BUTTON_RIGHT),
             uicheck("Battle Ground Look",
                     [] {
                       if (!uihastext("groundcol is unaltered")) uifail("the colour is not reset: " + itemtexts());
                     }),
             uikey("Battle Ground Look", SDLK_RETURN), uikey(EDITOR, '?'), uikey("Map Editor Controls", SDLK_ESCAPE),
             uikey(EDITOR, 's', KMOD_LCTRL),
             uitype("Save map as", "edited"), uikey("Save map as", SDLK_RETURN), uiclicktext(EDITOR, "Exit")};
  ASSERT_EQ(uirun(s, [] { mapeditormenu(); }), "");
  markterrain = 0;

  // Read back as the editor loads a map.
  cleargame(1);
  ASSERT_EQ(readmapfile("", "edited.map", 1), 1);
  ASSERT_EQ(FindCapitals("", mapimagename), 1);
  ASSERT_EQ(readmapfile("", "edited.map", 3), 1);
  EXPECT_EQ(landgeo[6].terrain & (TER_SEA | TER_DEEPSEA | TER_MOUNTAIN), TER_SEA | TER_DEEPSEA);
  for (int32_t p : drag) EXPECT_EQ(linked(6, p) && linked(p, 6), p != cut) << p;
  EXPECT_EQ(getnborspec(9, 6), BORDER_PASS);
  EXPECT_EQ(getnborspec(10, 6), BORDER_RIVER);
  EXPECT_TRUE(linked(3, 6));
  EXPECT_EQ(getnborspec(3, 6), 0);
  EXPECT_EQ(landgeo[5].groundcol[0], 0xffff);
}

// Each answer to "Save map as": the file it writes, or none and the message;
// the editor stays up and leaves on Exit.
TEST_F(MapEditor, SaveNamesInAPathAreRefused) {
  struct row {
    const char *answer, *file, *message;  // file null: nothing written
  } rows[] = {
      {"edited", "edited.map", nullptr},       {"edited.map", "edited.map", nullptr},
      {"../x", nullptr, "is no map name"},     {"a/b", nullptr, "is no map name"},
      {"", nullptr, "Map not saved"},          {"locked", nullptr, "cannot be written"},
  };
  for (const row &r : rows) {
    loadcopy();
    // A map directory nothing can be written into, even for root: a file.
    if (std::string(r.answer) == "locked") mystrcpy(localmappath, "maps/small.tga", PATHSIZE);
    uiscript s;
    s.name = "mapeditor_save";
    s.shots = false;
    s.steps = {uikey(EDITOR, 's', KMOD_LCTRL), uitype("Save map as", r.answer),
               uikey("Save map as", SDLK_RETURN)};
    if (r.message)
      for (const uistep &m : message(r.message)) s.steps.push_back(m);
    s.steps.push_back(uiclicktext(EDITOR, "Exit"));
    EXPECT_EQ(uirun(s, [] { mapeditor(); }), "") << r.answer;
    const auto files = filetree("maps");
    EXPECT_EQ(files.size(), r.file ? 3u : 2u) << r.answer;
    EXPECT_TRUE(!r.file || files.count(std::string("/") + r.file)) << r.answer;
    for (const char *f : {"edited.map", "locked.map"}) remove((std::string("maps/") + f).c_str());
  }
  EXPECT_TRUE(filetree(".").count("/x.map") == 0 && filetree(".").count("/a/b.map") == 0);
}

// New map from a picture by its name without extension; a picture that is
// not there, and a map file emptied after it was listed, leave the menu.
TEST_F(MapEditor, NewMapFromAPictureAndFilesThatAreGone) {
  mapcopy();
  int32_t provinces = 0, links = 0;
  uiscript s;
  s.name = "mapeditor_new";
  s.shots = false;
  s.steps = {uiclicktext("Map Editor", "New map"), uitype("Enter name of RGB or TGA file", "small"),
             uikey("Enter name of RGB or TGA file", SDLK_RETURN),
             at([&] {
               provinces = landcount;
               for (int32_t p = 1; p <= landcount; p++) links += landgeo[p].nbr[0] > 0;
             }),
             uiclicktext(EDITOR, "Exit")};
  ASSERT_EQ(uirun(s, [] { mapeditormenu(); }), "");
  EXPECT_EQ(provinces, 24);
  EXPECT_EQ(links, 24) << "every province linked from the picture";

  s.steps = {uiclicktext("Map Editor", "New map"), uitype("Enter name of RGB or TGA file", "nosuch"),
             uikey("Enter name of RGB or TGA file", SDLK_RETURN)};
  for (const uistep &m : message("Cannot open file")) s.steps.push_back(m);
  ASSERT_EQ(uirun(s, [] { mapeditormenu(); }), "");

  s.steps = {uiclicktext("Map Editor", "Load map"),
             uicheck("Choose Map", [] { writefile("maps/small.map", ""); }), uiclicktext("Choose Map", "Four Shores")};
  for (const uistep &m : message("Bad map file")) s.steps.push_back(m);
  ASSERT_EQ(uirun(s, [] { mapeditormenu(); }), "");
}

}  // namespace mapeditor_test

/*
 * Puts the program's globals into a known state, feeds the window queued input and reads back the
 * areas and pixels of its frames. beforeswap hangs in the frame driver's hook and runs the
 * function stored by everyframe, so a test can look and act while a loop such as mapframe is still
 * running. The fixtures stack: midsizegame calls shippedmap, which calls makefixturegame, so a
 * test changes the records after calling them.
 */
#include "tests/screens/mapscreens.h"

#include <cstdlib>
#include <cstring>

#include "foundation/heap.h"
#include "foundation/image.h"
#include "foundation/sprfiles.h"
#include "foundation/strings.h"
#include "foundation/tga.h"
#include "game/files_master.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/landunits.h"
#include "game/records_unit.h"
#include "game/rules_links.h"
#include "game/runpaths.h"
#include "game/settings.h"
#include "gamedata/general.h"
#include "gfx/bgload.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gfx/window.h"
#include "gui/boxitems.h"
#include "gui/font.h"
#include "gui/guiareas.h"
#include "startup/spritelabels.h"
#include "tests/support/display/vdisplay.h"
#include "tests/support/game/fixturegame.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapfile.h"
#include "worldmap/picture.h"
#include "worldmap/screens/mapview.h"
#include "worldmap/screens/overlay.h"

namespace {
std::function<void(int32_t)> scripted;
int32_t scriptframe;
void (*capturehook)() = nullptr;

void beforeswap() {
  if (capturehook) capturehook();
  if (scripted) scripted(++scriptframe);
}
}  // namespace

void resizewindow(int32_t w, int32_t h) {
  if (scrw != w || scrh != h) {
    pushresize(w, h);
    pollevents();
  }
  vdisplay_settle();
}

void MapWindowTest::SetUp() {
  resetsettings();
  const std::string why = vdisplay_window();
  ASSERT_EQ(why, "") << "the screen tests need Xvfb and Mesa's software renderer";
  // The hook found here is kept and still called by beforeswap. Without the test the second SetUp
  // would keep beforeswap itself, which would then call itself without end.
  if (beforeswap_hook != beforeswap) capturehook = beforeswap_hook, beforeswap_hook = beforeswap;
  resizewindow(1024, 768);
  // A static local is initialised on the first pass only, so the data is loaded once per process,
  // however many tests run.
  static const bool once = [] {
    initsprites(ORV4_DATADIR);
    PrintLoadWidths(ORV4_DATADIR "/smallfont.trs");
    spritelabels();
    startbgload();  // the frame driver polls its jobs
    return true;
  }();
  (void)once;
  resetgeneral();
  clearkeys();
  clearkeydowntab();
  clearmousebuttons();
}

void MapWindowTest::TearDown() {
  // The script may hold references to a finished test's locals and would otherwise run in the next
  // test's frames.
  scripted = nullptr;
  fakeclock_off();
  gameinfo.wrapmap = 0;
  mapfilter = 0x7ff;
}

void fixturemap(int32_t w, int32_t h) {
  makefixturegame();
  flushmap("");
  bigmap.name[0] = 0;
  bigmap.w = w, bigmap.h = h;
  gameinfo.wrapmap = 0;
  mapzoom = 1;
  mapcamx = w / 2.0f, mapcamy = h / 2.0f;
  for (int32_t p = 1; p <= landcount; p++) land[p].viewinfo = 0xffff;
  for (float &f : maptextcol) f = -1;
}

void shippedmap(const char *map) {
  makefixturegame();
  flushmap("");
  bigmap.name[0] = 0;
  mystrcpy(localmappath, "nowhere", PATHSIZE);
  // Beside the data, as the program finds them: their painted pictures.
  mystrcpy(mappath, ORV4_DATADIR "/maps", PATHSIZE);
  // ASSERT returns from this function only, with maperror in the message, and gtest allows it just
  // in functions that return void.
  ASSERT_EQ(readmapfile("", map, 1), 1) << maperror;
  ASSERT_EQ(FindCapitals("", mapimagename), 1) << maperror;
  CalcAutozoom();
  ASSERT_EQ(readmapfile("", map, 3), 1) << maperror;
  ASSERT_EQ(readmapfile("", map, 2), 1) << maperror;
  CreateMapTextures("", mapimagename);
  gameinfo.wrapmap = 0;
  for (int32_t p = 1; p <= landcount; p++) land[p].viewinfo = 0xffff;
}

void smallmap() { shippedmap("small.map"); }

void picturecolour(int32_t w, int32_t x, int32_t y, uint8_t out[3]) {
  (void)w;
  // At (590, 210) red is 40 + 4130 % 200 = 170, green 40 + 1050 % 200 = 90 and blue 180. Red
  // repeats after 200 columns; blue tells the left part from the right.
  out[0] = static_cast<uint8_t>(40 + (x * 7) % 200);
  out[1] = static_cast<uint8_t>(40 + (y * 5) % 200);
  out[2] = static_cast<uint8_t>(x < 300 ? 60 : 180);
}

void testpicture(const char *name, int32_t w, int32_t h, int32_t ax, int32_t ay, uint8_t alpha) {
  std::vector<uint8_t> pix(static_cast<size_t>(w) * h * 4);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      uint8_t *p = &pix[(static_cast<size_t>(y) * w + x) * 4];
      picturecolour(w, x, y, p);
      // The default ax and ay of -1 match no pixel, so the picture is then opaque throughout.
      p[3] = x == ax && y == ay ? alpha : 255;
    }
  ASSERT_EQ(savetga32(pix.data(), w, h, name), 1);
  mystrcpy(localmappath, ".", PATHSIZE);
  mystrcpy(mappath, "nowhere", PATHSIZE);
}

std::vector<const guiarea *> areasof(int32_t file, int32_t nr) {
  std::vector<const guiarea *> out;
  for (int32_t i = 0; i <= highestarea; i++) {
    const guiarea &g = guiareas[i];
    // Slots of height 0 are skipped as empty. A negative nr means any frame, which leaves frame 0
    // free to be asked for by number.
    if (g.h == 0 || g.sprfile != file || (nr >= 0 && g.sprnr != nr)) continue;
    if (g.type == IT_SPRITE || g.type == GA_BLINK || g.type == GA_SHEETSPRITE) out.push_back(&g);
  }
  return out;
}

std::vector<std::string> boxtexts() {
  std::vector<std::string> out;
  for (int32_t i = 0; i <= highestitem; i++) out.emplace_back(boxitems[i].text);
  return out;
}

void everyframe(std::function<void(int32_t)> fn) {
  scriptframe = 0;
  scripted = std::move(fn);
}

int32_t winx(float vx) { return static_cast<int32_t>(vx * scrw / vscrw); }
// Virtual y runs up and window y down: with scrh 768, a vy of 0 gives row 767.
int32_t winy(float vy) { return scrh - 1 - static_cast<int32_t>(vy * scrh / vscrh); }

void clickat(float vx, float vy, int32_t button) {
  pushmotion(winx(vx), winy(vy));
  pushbutton(button, true, winx(vx), winy(vy));
  pushbutton(button, false, winx(vx), winy(vy));
}

void typekey(int32_t sym) {
  pushkey(sym, sym, 0, true);
  pushkey(sym, sym, 0, false);
}

int32_t mapframe(int32_t viewer) {
  int32_t frames = 0;
  for (;;) {
    cleargui();
    syncmapscreen();
    setmapview(0, 0, static_cast<float>(mapscreenw), static_cast<float>(mapscreenh));
    for (int32_t p = 1; p <= landcount; p++) drawlandsymbols(viewer, p, OVERLAY_GAME, 0);
    addshortcut(1, 27);
    const int32_t code = drawframe(0, BG_MAP);
    frames++;
    // Esc is tied to code 1. The limit ends a test whose Esc never comes, with 201 frames instead
    // of a hang.
    if (code == 1 || frames > 200) return frames;
  }
}

void matchesstored(const std::string &name) {
  const int32_t sw = lastframe.w / 8, sh = lastframe.h / 8;
  ASSERT_GT(sw, 0);
  std::vector<uint8_t> now(static_cast<size_t>(sw) * sh * 4);
  for (int32_t y = 0; y < sh; y++)
    for (int32_t x = 0; x < sw; x++)
      for (int32_t c = 0; c < 4; c++) {
        int32_t s = 0;
        for (int32_t dy = 0; dy < 8; dy++)
          for (int32_t dx = 0; dx < 8; dx++) s += c == 3 ? 255 : lastframe.at(x * 8 + dx, y * 8 + dy, c);
        // 64 samples are averaged. The frame's row 0 is the bottom one, so with sh at 96 it goes
        // to row 95 and the saved picture is top first.
        now[(static_cast<size_t>(sh - 1 - y) * sw + x) * 4 + c] = static_cast<uint8_t>(s / 64);
      }
  const std::string file = __FILE__, ref = file.substr(0, file.rfind('/')) + "/" + name + "_ref.tga";
  int32_t rw = 0, rh = 0;
  uint8_t *stored = tryloadimage(ref.c_str(), &rw, &rh, 0);
  // A first run writes the picture and still fails, so a new reference doesn't pass unseen; the
  // next run compares with it.
  if (!stored) {
    ASSERT_EQ(savetga32(now.data(), sw, sh, ref.c_str()), 1);
    ADD_FAILURE() << "no stored picture: wrote " << ref;
    return;
  }
  EXPECT_EQ(rw, sw);
  EXPECT_EQ(rh, sh);
  if (rw == sw && rh == sh) {
    double diff = 0;
    int32_t far = 0;
    for (int32_t y = 0; y < sh; y++)
      for (int32_t x = 0; x < sw; x++)
        for (int32_t c = 0; c < 3; c++) {
          // The loader gives the bottom row first; ours is top first.
          const int32_t d = std::abs(now[(static_cast<size_t>(y) * sw + x) * 4 + c] -
                                     stored[(static_cast<size_t>(sh - 1 - y) * sw + x) * 4 + c]);
          diff += d;
          far += d > 48;
        }
    // At 128 x 96 there are 36864 channel values: their mean difference must stay below 2, and
    // fewer than 368 may differ by more than 48. The mean catches a slight change all over, the
    // count a strong one in a small place.
    EXPECT_LT(diff / (sw * sh * 3), 2.0);
    EXPECT_LT(far, sw * sh * 3 / 100);
  }
  myfree(stored);
}

int32_t midsizegame() {
  shippedmap("midsize.map");
  const int16_t owners[3] = {FIXA, FIXB, FIXC};
  int32_t centre = 1;
  const auto offcentre = [](int32_t p) {
    const float dx = landgeo[p].x - bigmap.w / 2.0f, dy = landgeo[p].y - bigmap.h / 2.0f;
    return dx * dx + dy * dy;
  };
  for (int32_t p = 1; p <= landcount; p++) {
    land[p].owner = land[p].fortowner = owners[p % 3];
    land[p].fort = p % 5 == 0 ? 1 : 0;
    land[p].temple = p % 4 == 0;
    armysizecache[p] = {1, 30 + p % 50, FIXTROOPTYPE, 20, FIXLEADERTYPE, 10};
    if (offcentre(p) < offcentre(centre)) centre = p;
  }
  // The loop dealt out owners by number, so the centre may belong to B or C until this line.
  land[centre].owner = land[centre].fortowner = FIXA;
  for (int32_t u = 0; u <= highestunit; u++)
    if (unit[u].lnr == FIXCAPA) setunitlnr(u, centre);
  return centre;
}

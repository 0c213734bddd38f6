/*
 * Turns the loaded map picture into a grid of textures and draws it, along with the army figures
 * and arrows that stand on it. CreateMapTextures cuts the picture into tiles at several sizes, and
 * drawmap picks a size by zoom and places the tiles, calling CreateMapTextures first so that a
 * changed picture is picked up. The texture name, size and grid form one shared state, which
 * freemaptex clears together. Drawing works in screen coordinates with y counting up, while
 * picture rows count down.
 */
#include "worldmap/screens/mapview.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/pixels.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "game/dialogs.h"
#include "game/files_master.h"
#include "game/records_gameinfo.h"
#include "game/rules_links.h"
#include "game/settings.h"
#include "gamedata/monsters.h"
#include "gfx/frame.h"
#include "gfx/renderstate.h"
#include "gfx/textures.h"
#include "gui/guiareas.h"
#include "worldmap/bigmap.h"
#include "worldmap/mapfile.h"

// Indexed by column, row and level, where each level is half the size of the one before; 0 means
// no texture.
uint32_t maptex[MAPTILES][MAPTILES][MAPLEVELS];
// The picture the textures were last asked for. It is set even when loading fails, in which case
// maptexw and maptexh stay 0.
char maptexname[2500];
int32_t maptexw, maptexh;
// The used width and height of the last column and row of tiles, which may be only partly filled.
int32_t lasttilew, lasttileh;
int32_t maptransparent;

namespace {
char failedpic[2500];  // the picture whose failure was told, so it is told once
// The picture's border pixels, one byte each, kept with the textures: the
// picture's own pixels are freed once the textures are made.
std::vector<uint8_t> borders;

// Red must stand out from the average while green and blue stay below it. Pure red averages 85 and
// passes; a brown of 150, 100, 50 averages 100 and fails, as its green is not below 90.
bool reddish(const uint8_t *p) {
  const float avg = (p[0] + p[1] + p[2]) * 0.33333334f;
  return p[0] > 1.2f * avg && p[1] < 0.9f * avg && p[2] < 0.9f * avg;
}
}  // namespace

// One byte for each pixel, row by row in the picture's size. The pointer holds only until the
// textures are freed or made again, so callers should not keep it.
const uint8_t *mapbordermask() { return borders.empty() ? nullptr : borders.data(); }

void syncmapscreen() {
  if (vscrw <= 0 || vscrh <= 0) return;
  if (mapscreenw == vscrw && mapscreenh == vscrh) return;
  // Compared with the old screen size, before it is replaced: only a view that filled the old
  // screen grows or shrinks with the new one, and a smaller view stays as it was set.
  const bool whole = mapviewx == 0 && mapviewy == 0 && mapvieww == mapscreenw && mapviewh == mapscreenh;
  mapscreenw = vscrw, mapscreenh = vscrh;
  if (whole) setmapview(0, 0, static_cast<float>(vscrw), static_cast<float>(vscrh));
}

void freemaptex() {
  if (maptexw > 0 || maptexname[0]) dbgprintf("freeing old texobjs\n");
  for (auto &col : maptex)
    for (auto &tile : col)
      for (uint32_t &t : tile)
        if (t) {
          GLuint name = t;
          glDeleteTextures(1, &name);
          t = 0;
        }
  maptexw = maptexh = 0;
  // With the name empty, the next CreateMapTextures for any named picture does the work again
  // instead of returning early.
  maptexname[0] = 0;
  borders.clear();
}

// A null or empty name flushes both the picture and the textures. Otherwise each is dropped only
// if it belongs to that name, as the two can come from different pictures.
void flushmap(const char *name) {
  const bool all = !name || !name[0];
  if (all || strcmp(name, bigmap.name) == 0) {
    dbgprintf("Flushing %s pic\n", bigmap.name);
    freemappic();
  }
  if (all || strcmp(name, maptexname) == 0) {
    dbgprintf("Flushing %s tex\n", maptexname);
    freemaptex();
  }
}

namespace {

// Province markers are pure white; they take the colour met before them.
void hidemarkers(uint8_t *buf, int32_t tw, int32_t th, uint8_t carry[3]) {
  for (int32_t y = 0; y < th; y++)
    for (int32_t x = 0; x < tw; x++) {
      uint8_t *p = buf + (static_cast<size_t>(y) * MAPTILE + x) * 4;
      // The carried colour runs on across rows and tiles, starting as black, so a marker at the
      // left edge takes the last colour of the row above. Alpha is left alone.
      if (p[0] == 255 && p[1] == 255 && p[2] == 255) memcpy(p, carry, 3);
      else memcpy(carry, p, 3);
    }
}

// The tile's last column and row repeated up to 8 pixels out, so that
// filtering at the tile's edge meets its own colours.
void repeatedges(uint8_t *buf, int32_t tw, int32_t th) {
  for (int32_t y = 0; y < th && tw < MAPTILE; y++) {
    uint8_t *row = buf + static_cast<size_t>(y) * MAPTILE * 4;
    for (int32_t x = tw; x < tw + 8 && x < MAPTILE; x++) memcpy(row + x * 4, row + (tw - 1) * 4, 4);
  }
  // Rows are copied after the columns were widened, and at that width, so the corner beyond both
  // edges is filled as well.
  const int32_t wide = tw + 8 < MAPTILE ? tw + 8 : MAPTILE;
  for (int32_t y = th; y < th + 8 && y < MAPTILE; y++)
    memcpy(buf + static_cast<size_t>(y) * MAPTILE * 4, buf + static_cast<size_t>(th - 1) * MAPTILE * 4, wide * 4);
}

// Told once per picture: the map stays the plain background, play goes on.
void tellfailure(const char *picname) {
  if (strcmp(failedpic, picname) == 0) return;
  mystrcpy(failedpic, picname, sizeof failedpic);
  msgbox("%s", maperror[0] ? maperror : "Can't find map image");
}

}  // namespace

// Makes the textures for a picture unless they are already there, so it can be called on each
// draw. An empty game name falls back on the one in bigmap. On failure it tells the player and
// leaves the size at 0, which makes drawmap return without drawing.
void CreateMapTextures(const char *gname, const char *picname) {
  if (!picname) picname = "";
  if (strcmp(maptexname, picname) == 0) return;
  const bool game = gname && gname[0];
  if (game) dbgprintf("CreateMapTextures for %s (%s)\n", picname, gname);
  else dbgprintf("CreateMapTextures (%s)\n", picname);
  // The texture settings are global and changed only for the map's tiles, so both ways out below
  // must put them back.
  const int32_t keepmip = texmipmaps, keepreduced = texreduced;
  texmipmaps = 0;
  texreduced = maptexreduced;
  freemaptex();
  char gamename[2500];
  mystrcpy(gamename, game ? gname : bigmap.game, sizeof gamename);
  maperror[0] = 0;
  LoadBigMap(gamename, picname);
  // Recorded before the check, so that a picture that fails is not loaded again on each frame.
  mystrcpy(maptexname, picname, sizeof maptexname);
  if (!bigmap.pix || strcmp(bigmap.name, picname) != 0 || bigmap.w <= 0 || bigmap.h <= 0) {
    texmipmaps = keepmip, texreduced = keepreduced;
    tellfailure(picname);
    return;
  }
  failedpic[0] = 0;
  maptransparent = 0;
  const int32_t w = bigmap.w, h = bigmap.h;
  borders.assign(static_cast<size_t>(w) * h, 0);
  // Taken from the picture itself, before the tiles' markers are painted over.
  for (size_t i = 0; i < borders.size(); i++) borders[i] = reddish(bigmap.pix + i * 4);
  uint8_t *buf = static_cast<uint8_t *>(mymalloc(MAPTILE * MAPTILE * 4));
  memset(buf, 0x80, MAPTILE * MAPTILE * 4);
  uint8_t carry[3] = {0, 0, 0};
  // Tiles are cut row by row, and whatever lies beyond MAPTILES columns or rows is left out.
  for (int32_t y = 0, r = 0; y < h && r < MAPTILES; y += MAPTILE, r++)
    for (int32_t x = 0, c = 0; x < w && c < MAPTILES; x += MAPTILE, c++) {
      const int32_t tw = w - x < MAPTILE ? w - x : MAPTILE, th = h - y < MAPTILE ? h - y : MAPTILE;
      dbgprintf2("Map Texture %d %d (%dx%d)\n", c, r, tw, th);
      for (int32_t row = 0; row < th; row++)
        memcpy(buf + static_cast<size_t>(row) * MAPTILE * 4, bigmap.pix + (static_cast<size_t>(y + row) * w + x) * 4,
               static_cast<size_t>(tw) * 4);
      hidemarkers(buf, tw, th, carry);
      repeatedges(buf, tw, th);
      if (fastgrx <= 0 && !maptransparent) {
        // Only the tile's own pixels: the fill beyond a short tile is not the map's.
        int32_t lo = 255;
        for (int32_t row = 0; row < th; row++)
          for (int32_t col = 0; col < tw; col++) {
            const int32_t a = buf[(static_cast<size_t>(row) * MAPTILE + col) * 4 + 3];
            if (a < lo) lo = a;
          }
        // Alpha from 245 up still counts as solid. One lower value anywhere marks the whole map as
        // transparent, and the search then stops for the remaining tiles.
        if (lo < 245) {
          dbgprintf("Bigmap is transparent (minalpha %d)\n", lo);
          maptransparent = 1;
        }
      }
      int32_t size = MAPTILE;
      for (int32_t k = 0; k < MAPLEVELS; k++) {
        const uint32_t t = rgba2t(size, size, buf, maptransparent, 0);
        quitif(t == 0, "cmt: failed to chop up txtr");
        maptex[c][r][k] = t;
        // Each level is made in place from the one before, so the buffer no longer holds the full
        // tile after the first round.
        halve32(buf, size, size, buf);
        size /= 2;
      }
      // Halving packed the buffer's start: the next tile is copied over it whole.
      memset(buf, 0x80, MAPTILE * MAPTILE * 4);
    }
  myfree(buf);
  // A size that divides evenly has a full last tile, not one of 0. With tiles of 256, a width of
  // 600 leaves 88 and a width of 512 leaves 256.
  lasttilew = w % MAPTILE ? w % MAPTILE : MAPTILE;
  lasttileh = h % MAPTILE ? h % MAPTILE : MAPTILE;
  maptexw = w, maptexh = h;
  texmipmaps = keepmip, texreduced = keepreduced;
  dbgprintf("CMT: done\n");
}

// Draws the map with picture point cx, cy in the middle of the given rectangle, cut to both that
// rectangle and the current view. Nothing is drawn without textures, at zero alpha or when the two
// do not overlap.
void drawmap(int32_t wrap, float cx, float cy, float zoom, float vx, float vy, float vw, float vh, float bright,
             float alpha) {
  if (alpha <= 0) return;
  syncmapscreen();
  if (bigmap.name[0]) CreateMapTextures("", bigmap.name);
  if (maptexw <= 0 || maptexh <= 0 || zoom <= 0) return;
  // The requested rectangle inside the view.
  const float x0 = std::fmax(vx, mapviewx), y0 = std::fmax(vy, mapviewy);
  const float x1 = std::fmin(vx + vw, mapviewx + mapvieww), y1 = std::fmin(vy + vh, mapviewy + mapviewh);
  if (x1 <= x0 || y1 <= y0) return;
  // When the area covers the whole screen the quads need no clipping, as what lies outside is not
  // visible anyway.
  const bool whole = x0 <= 0 && y0 <= 0 && x1 >= mapscreenw && y1 >= mapscreenh;
  // Picks the first level no larger than the tile appears on the screen. For a tile shown 64
  // pixels wide, 256 and 128 are passed over and level 2 is taken, if MAPLEVELS reaches that far.
  int32_t level = 0;
  while (level < MAPLEVELS - 1 && (256 >> level) > static_cast<float>(MAPTILE) * zoom) level++;
  glColor4f(bright, bright, bright, alpha);
  const int32_t cols = (maptexw + MAPTILE - 1) / MAPTILE, rows = (maptexh + MAPTILE - 1) / MAPTILE;
  const float midx = vx + vw / 2, midy = vy + vh / 2;
  const float pw = maptexw * zoom, ph = maptexh * zoom;
  // A wrapping axis repeats the map up to five times on either side; copies outside the area are
  // skipped below.
  const int32_t kx = wrap & 1 ? 5 : 0, ky = wrap & 2 ? 5 : 0;
  for (int32_t r = rows - 1; r >= 0; r--)
    for (int32_t c = cols - 1; c >= 0; c--) {
      const int32_t tw = c == cols - 1 ? lasttilew : MAPTILE, th = r == rows - 1 ? lasttileh : MAPTILE;
      const float w = tw * zoom, h = th * zoom;
      // At zoom 2 with cx 100 and the middle at 400, the first column starts at 200.
      const float left = (MAPTILE * c - cx) * zoom + midx;
      const float top = midy - (MAPTILE * r - cy) * zoom;  // picture rows run down the screen
      // Short tiles show only their filled part, so the padding is not drawn as map.
      const float umax = tw / static_cast<float>(MAPTILE), vmax = th / static_cast<float>(MAPTILE);
      const uint32_t tex = maptex[c][r][level];
      if (!tex) continue;
      settexmode(static_cast<int32_t>(tex), RM_OVERLAY);
      glColor4f(bright, bright, bright, alpha);
      for (int32_t i = -kx; i <= kx; i++)
        for (int32_t j = -ky; j <= ky; j++) {
          const float x = left + i * pw, y = top - h - j * ph;
          if (x + w <= x0 || x >= x1 || y + h <= y0 || y >= y1) continue;
          // The quad's bottom edge shows the tile's last row.
          if (whole) drawtexquad(x, y, w, h, 0, vmax, umax, 0);
          else drawtexquadclip(x, y, w, h, 0, vmax, umax, 0, x0, y0, x1 - x0, y1 - y0);
        }
    }
  glColor4f(1, 1, 1, 1);
}

void drawmapcur(float cx, float cy, float zoom, float bright, float alpha) {
  syncmapscreen();
  drawmap(gameinfo.wrapmap, cx, cy, zoom, mapviewx, mapviewy, mapvieww, mapviewh, bright, alpha);
}

// Shows the whole picture centred in a rectangle, without wrapping. The view is set to that
// rectangle first because drawmap clips to it, and it stays set afterwards. A picture of 1000 by
// 500 in a space of 500 by 500 gets the smaller ratio, 0.5.
void drawmapfit(float x, float y, float w, float h) {
  syncmapscreen();
  setmapview(x, y, w, h);
  if (bigmap.name[0]) CreateMapTextures("", bigmap.name);
  if (maptexw <= 0 || maptexh <= 0) return;
  const float zoom = std::fmin(w / maptexw, h / maptexh);
  drawmap(0, maptexw / 2.0f, maptexh / 2.0f, zoom, x, y, w, h, 1, 1);
}

// Tells whether the map hides everything behind it, for a camera in the middle of the screen.
// Wrapping counts only when both axes wrap; with one, the plain edges are tested as if there were
// none. A transparent map does not cover.
int32_t mapcoversscreen(float cx, float cy, float zoom) {
  syncmapscreen();
  if (maptransparent || maptexw <= 0 || maptexh <= 0) return 0;
  if (gameinfo.wrapmap == 3) return 1;
  const float left = mapscreenw / 2.0f - cx * zoom, top = mapscreenh / 2.0f - cy * zoom;
  return left <= 0 && top <= 0 && left + maptexw * zoom >= mapscreenw && top + maptexh * zoom >= mapscreenh;
}

// Draws an army as rows of small figures, one for each five units, from 1 to 120. Positions more
// than 100 pixels beyond the sides, or 50 beyond the top or bottom, are skipped before the army is
// looked up.
void dnab(float x, float y, int32_t, int32_t lnr, float size, int32_t count) {
  if (x < -100 || x > mapscreenw + 100 || y < -50 || y > mapscreenh + 50 || lnr < 1 || count < 1) return;
  int32_t t1, n1, t2, n2;
  cachedarmies(lnr, &t1, &n1, &t2, &n2);
  if (t1 <= 0) return;
  // The cache's types come from reports read out of the turn file: a type
  // outside the unit table is drawn as nothing rather than ending the turn.
  if (t1 > MAXMNR) {
    dbgprintf("dnab: bad mnr %d in lnr %d\n", t1, lnr);
    return;
  }
  // A missing or unusable second type is replaced by the first, so mondata is indexed only within
  // its range.
  if (t2 <= 0 || t2 > MAXMNR) t2 = t1;
  int32_t n = count / 5;
  n = n < 1 ? 1 : n > 120 ? 120 : n;
  int32_t per = n / 10 + 5;
  // Thirteen figures at six to a row would leave one alone in front; at seven the rows hold 6 and
  // 7.
  if (n % per == 1) per++;
  if (per > n) per = n;
  if (per > 10) per = 10;
  const int32_t rows = (n + per - 1) / per;
  const int32_t missing = rows * per - n;  // places the first row lacks
  int32_t second = 0;
  if (rows > 1 && n2 >= 5) {
    second = static_cast<int32_t>(static_cast<float>(n2) / (n1 + n2) * n);
    // The second type gets its share of the figures but never the front row. With n1 10, n2 30 and
    // 12 figures in rows of 6, its share of 9 is cut to 6.
    if (second > n - per) second = n - per;
  }
  const float dx = 0.125f * size, dy = 0.1f * size;
  // Back rows first, so that the front rows stand before them; the second
  // type fills the back.
  int32_t index = n - 1;
  for (int32_t row = rows - 1; row >= 0; row--) {
    const int32_t places = row == 0 ? per - missing : per;
    // Odd rows stand half a place to the side, so their figures show between those in front.
    const float shift = row % 2 ? dx / 2 : 0;
    const float first = x - (places - 1) * dx / 2 + shift;
    for (int32_t i = places - 1; i >= 0; i--, index--) {
      const int32_t type = index >= n - second ? t2 : t1;
      const int32_t spr = mondata[type].spr;
      // The loop still counts index down here, so a skipped figure keeps its place and does not
      // shift the types of the rest.
      if (spr < 0) continue;
      guisprite100h(0, 33, spr, 4, first + i * dx, y + row * dy, size, size);
    }
  }
}

// Draws an arrow from the first point towards the second. A start of 0 or 1 gives it at full
// length, while a later start time makes it grow from there.
void drawarrow(int32_t kind, uint32_t start, float x0, float y0, float x1, float y1, float size) {
  float angle, len;
  anglelen(x0, y0, x1, y1, &angle, &len);
  const float screenangle = 90 - angle * 180 / static_cast<float>(M_PI);
  float t = 1;
  const uint32_t now = timems();
  // Growth runs at ten times size in pixels per second: with size 20 and length 400, half a second
  // gives a quarter. After five seconds it is drawn full. The test now >= start keeps the unsigned
  // difference from wrapping, and len > 0 avoids a division by zero.
  if (start > 1 && now >= start && now - start <= 5000 && len > 0) {
    t = (now - start) * 10 * size / (len * 1000);
    if (t > 1) t = 1;
  }
  // Taken off the length so that these kinds stop short of the target; the negative value for 29
  // makes it reach beyond.
  float head = 0;
  if (kind == 28) head = 0.75f * size;
  else if (kind == 29) head = -0.5f * size;
  else if (kind == 41 || kind == 42) head = 1.5f * size;
  int32_t spr = kind;
  if (start > 0 && (kind == 15 || kind == 28)) spr = 30;
  // A tenth of size is the least length, so a very short or just started arrow still has some. Its
  // alpha rises from 0.2 to 0.8 as it grows.
  const float drawn = std::fmax((len - head) * t, 0.1f * size);
  // Already grown here: the area starts at its full length.
  const float a = 0.6f * t + 0.2f;
  guisheetsprite(0, 28, spr, x0, y0, 0.8f * size, drawn, screenangle, drawn, a, a);
}

/*
 * Turns one province's record into sprites, boxes and text for the current frame, and its
 * commanders' orders into arrows. drawlandsymbols works out position, sizes and visibility once in
 * a view, and the drawing steps hand a lambda to copies, which repeats it for each wrapped copy of
 * the map. The editor's view ends after a flag and a row of icons. In the game view a layer
 * usually needs both its mapfilter bit and a bit of the province's viewinfo. Arrows go their own
 * way through arrows and drawmovearrow, and share the stamps in arrowtime, which arrows also ages.
 */
#include "worldmap/screens/overlay.h"

#include <cmath>
#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/timers.h"
#include "game/enchantments.h"
#include "game/files_master.h"
#include "game/records_com.h"
#include "game/records_gameinfo.h"
#include "game/records_land.h"
#include "game/records_unit.h"
#include "game/rules_income.h"
#include "game/rules_links.h"
#include "game/rules_orvane.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gui/font.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"
#include "worldmap/bigmap.h"
#include "worldmap/screens/mapview.h"

// Starts with every MF_ bit set. As that includes MF_INCOMEBOX, orvane first shows inside the
// income box and not as the separate stack of icons.
int32_t mapfilter = 0x7ff;
int32_t markterrain = 0, markthrone = 1, markstart = 1, markmanysites = 0;
uint32_t arrowtime[MAXCOMS];

namespace {

enum { ICONS = 27, FLAGS = 8 };
enum : uint8_t { MO_MOVE = 1, MO_SNEAK = 2, MO_RAID = 65, MO_PATROL = 46, MO_SNEAKATTACK = 68 };

// Filled once per province by drawlandsymbols. z is the map zoom, s0 the symbol size at that zoom,
// s the same but at least 10, and f the flag's side. Sprite sizes follow s, while several offsets
// follow s0 and keep shrinking with the map.
struct view {
  float x, y;       // centre of the unshifted copy
  float z, s0, s, f;
  float w, h;       // picture size on screen
  int32_t kx, ky;   // copies either side
  bool visible;
};

// Every copy of the symbol at (dx, dy) from the centre.
template <typename F>
void copies(const view &v, F draw) {
  // The range is symmetric, so the sign of m does not matter: no wrap gives one copy, one wrapping
  // axis three, both nine.
  for (int32_t k = -v.kx; k <= v.kx; k++)
    for (int32_t m = -v.ky; m <= v.ky; m++) draw(v.x + k * v.w, v.y - m * v.h);
}

// The neutral flag with the icons that are on in one centred row. A cave hides both mountain
// icons.
void editorview(const view &v, int32_t lnr, float speed) {
  const uint32_t t = landgeo[lnr].terrain;
  struct icon {
    bool on;
    int32_t spr;
  } icons[] = {
      {markterrain && (t & TER_FOREST), 184},
      {markterrain && (t & TER_SWAMP), 185},
      {markterrain && (t & TER_CAVE), 228},
      {markterrain && !(t & TER_CAVE) && (t & TER_MOUNTAIN), 186},
      {markterrain && !(t & TER_CAVE) && (t & TER_BORDERMOUNT), 186},
      {markterrain && (t & TER_WASTE), 187},
      {markterrain && (t & TER_FARM), 188},
      {markthrone && (t & TER_THRONE), 11},
      {markmanysites && (t & TER_MANYSITES), 110},
      {markstart && (t & TER_START), 215},
  };
  // The count must be known before drawing, as it sets where the row starts. At zoom 1 size and d
  // are both 27, so three icons start at x - 27 - 13.5 = x - 40.5 and the last ends at x + 40.5.
  int32_t n = 0;
  for (const icon &i : icons) n += i.on;
  const float size = 0.75f * v.s, d = 0.75f * v.s0;
  copies(v, [&](float x, float y) {
    guispriteanim(0, FLAGS, 0, 4, x - v.f / 2, y, v.f, v.f, speed);
    float left = x - d * (n - 1) / 2 - size / 2;
    for (const icon &i : icons) {
      if (!i.on) continue;
      guisprite50(0, ICONS, i.spr, 4, left, y - 0.25f * v.s, size, size);
      left += d;
    }
  });
}

// Draws up to three rows of overlapping icons on a dark panel left of the province. The sign of c
// picks the sprite and its size the number. u and r share the bottom row, u first, so the caller
// must already have taken u out of r. At s = 36 the panel unit b is 46.8 and the step d is 3.
void incomebox(const view &v, int32_t c, int32_t g, int32_t r, int32_t u) {
  const float b = 1.3f * v.s, d = std::floor(0.075f * b), l = -1.1f * b, top = 0.05f * v.s0;
  copies(v, [&](float x, float y) {
    const float left = x + l;
    AGR(0, left - 0.1f * b, y + top, 0.87f * b, 0.57f * b, 0, 0, 0, 0.3f);
    guirectframe(left - 0.1f * b, y + top, 0.87f * b, 0.57f * b, std::floor(0.02f * b), 0.6f, 0.6f, 0.6f, 0.6f);
    for (int32_t i = 0; i < std::abs(c); i++)
      guisprite40m(0, ICONS, c > 0 ? 194 : 191, 4, left + i * d, y + 0.57f * v.s0, 0.4f * b, 0.4f * b);
    for (int32_t i = 0; i < g; i++) guisprite40m(0, ICONS, 224, 4, left + i * d, y + 0.35f * v.s0, 0.2f * b, 0.2f * b);
    for (int32_t i = 0; i < u + r; i++)
      guisprite40m(0, ICONS, i < u ? 225 : 138, 4, left + i * d, y + 0.15f * v.s0, 0.2f * b, 0.2f * b);
  });
}

// Tells whether commander c gets an arrow from lnr: its unit must be the viewer's and stand there,
// its order one of the five that travel, and _a1 a valid province number. The caller keeps c below
// MAXCOMS, and arrows relies on this check before it uses _a1 as a target.
bool movesto(int32_t c, int32_t viewer, int32_t lnr) {
  const comrec &cm = com[c];
  if (cm.unr < 0 || cm.unr >= MAXUNITS) return false;
  const unitrec &u = unit[cm.unr];
  if (u.owner != viewer || u.lnr != lnr) return false;
  const uint8_t o = cm.host_order;
  if (o != MO_MOVE && o != MO_SNEAK && o != MO_PATROL && o != MO_SNEAKATTACK && o != MO_RAID) return false;
  return cm._a1 >= 1 && cm._a1 <= landcount;
}

// Arrows of the viewer's commanders standing in the province: raids, sneaks,
// the rest, then the fresh orders that still grow.
void arrows(int32_t viewer, int32_t lnr, float s) {
  const uint32_t now = timems();
  const float size = std::fmax(0.75f * s, 1.0f);
  // An empty range. The first pass scans all commanders and narrows it to the first and last that
  // movesto accepts, whatever their order, so the later passes can reuse it: matches at 12, 40 and
  // 95 leave them 12 to 95.
  int32_t lo = -1, hi = -2;
  auto pass = [&](int32_t kind, auto wants, int32_t keep, bool fresh) {
    // A ring of the last keep targets drawn, so commanders bound for the same province share an
    // arrow. keep may not exceed the array's four; a target pushed out of the ring can be drawn
    // again.
    int32_t drawn[4] = {-1, -1, -1, -1}, next = 0;
    const bool first = lo < 0;
    const int32_t from = first ? 0 : lo, to = first ? highestcom : hi;
    for (int32_t c = from; c <= to && c < MAXCOMS; c++) {
      if (!movesto(c, viewer, lnr)) continue;
      if (first) {
        if (lo < 0) lo = c;
        hi = c;
      }
      uint32_t &t = arrowtime[c];
      // Ages a stamp to 1 after 5 s: given at 4000, it lasts through 9000 and becomes 1 at 9001.
      // The test now < t comes first because the unsigned difference would wrap. 0 stays 0.
      if (t > 1 && (now < t || now - t > 5000)) t = 1;
      // A commander with any stamp, even one aged to 1, is left to the last pass; the first three
      // draw those without.
      if (fresh != (t != 0) || !wants(com[c].host_order)) continue;
      const int32_t target = com[c]._a1;
      bool seen = false;
      for (int32_t i = 0; i < keep; i++) seen |= drawn[i] == target;
      if (seen) continue;
      drawn[next] = target;
      next = (next + 1) % keep;
      int32_t k = kind;
      // The last pass takes every order, so the kind comes from the order here and the 0 passed in
      // is never drawn.
      if (fresh) k = com[c].host_order == MO_RAID ? 41 : com[c].host_order == MO_SNEAK ? 28 : 15;
      drawmovearrow(lnr, target, k, fresh ? t : 0, 0, 0, 0, 0, size);
    }
  };
  pass(42, [](uint8_t o) { return o == MO_RAID; }, 4, false);
  // No commander qualified for any kind of arrow, so the other passes would only repeat the full
  // scan.
  if (lo < 0) return;
  pass(28, [](uint8_t o) { return o == MO_SNEAK; }, 4, false);
  pass(15, [](uint8_t o) { return o == MO_MOVE || o == MO_PATROL || o == MO_SNEAKATTACK; }, 4, false);
  pass(0, [](uint8_t) { return true; }, 2, true);
}

}  // namespace

void drawmovearrow(int32_t from, int32_t to, int32_t kind, uint32_t start, float, float, float, float, float size) {
  const float w = bigmap.w * mapzoom, h = bigmap.h * mapzoom;
  const int32_t kx = gameinfo.wrapmap & 1 ? 1 : 0, ky = gameinfo.wrapmap & 2 ? 1 : 0;
  for (int32_t k = -kx; k <= kx; k++)
    for (int32_t m = -ky; m <= ky; m++) {
      // Each copy of the start aims at the copy of the target nearest to it, so a move over the
      // wrapped edge gives a short arrow and not one across the whole map.
      const float x0 = L2Sx(from) + k * w, y0 = L2Sy(from) + m * h;
      drawarrow(kind, start, x0, y0, nearestcopyx(to, x0, y0), nearestcopyy(to, x0, y0), size);
    }
}

void drawlandsymbols(int32_t viewer, int32_t lnr, int32_t mode, int32_t selected) {
  quitif(lnr < 0, "flag: bad lnr");
  // A negative number is fatal, but a number past the table or a province without a position is
  // skipped quietly.
  if (lnr >= MAXLANDS || landgeo[lnr].x < 0) return;
  // Must come before mapscreenw and mapscreenh are read below for the visibility tests.
  syncmapscreen();
  view v;
  v.z = mapzoom;
  v.s0 = 36 * v.z;
  // Below a zoom of about 0.28 symbols stop shrinking: at 0.2, s0 is 7.2 but s stays 10.
  v.s = std::fmax(v.s0, 10.0f);
  // A flag of the symbol size stands in its own province: at the larger
  // size it covered the neighbours.
  v.f = MAPFLAG * v.s;
  v.w = bigmap.w * v.z, v.h = bigmap.h * v.z;
  v.kx = gameinfo.wrapmap & 1 ? 1 : 0, v.ky = gameinfo.wrapmap & 2 ? 1 : 0;
  v.x = L2Sx(lnr), v.y = L2Sy(lnr);
  const float sw = static_cast<float>(mapscreenw), sh = static_cast<float>(mapscreenh);
  // On a map that does not wrap, a province more than 300 picture pixels outside the screen is
  // dropped altogether, arrows included. A nearer one goes on even when its symbols are out of
  // sight, as its arrows may reach into view.
  if (!gameinfo.wrapmap && (v.x < -300 * v.z || v.y < -300 * v.z || v.x > sw + 300 * v.z || v.y > sh + 300 * v.z))
    return;
  const bool wraps = gameinfo.wrapmap != 0;
  const int32_t cx = wraps ? 1 : 0;
  // One flag for all copies: as soon as one is on screen, copies draws them all.
  v.visible = false;
  for (int32_t k = -cx; k <= cx && !v.visible; k++)
    for (int32_t m = -cx; m <= cx && !v.visible; m++) {
      const float x = v.x + k * v.w, y = v.y + m * v.h;
      v.visible = x > -1.1f * v.s && x < sw + 1.1f * v.s && y > -1.2f * v.s && y < sh + 1.2f * v.s;
    }
  // The viewed province is marked on the map (markprovince): its flag stays
  // on, where a blinking one was off half the time.
  (void)selected;
  const float speed = 0.0f;
  if (mode == OVERLAY_EDITOR) {
    if (v.visible) editorview(v, lnr, speed);
    return;
  }
  const landrec &l = land[lnr];
  const int32_t info = l.viewinfo;
  const int32_t owner = l.owner;
  const bool besieged = l.fortowner != l.owner && l.fort > 0;
  const bool holdsfort = l.fortowner == viewer;
  int32_t c = 0, r = 0, u = 0, g = 0;
  if (v.visible) {
    if ((info & 0x80) && (mapfilter & (MF_ORVANE | MF_INCOMEBOX))) {
      c = l.orvane;
      // From here the sign of c means friendly or not to the viewer, and its absolute value is the
      // number of icons.
      if (friendlyorv(viewer, lnr) < 0) c = -c;
    }
    if ((info & 0x8) && (mapfilter & MF_INCOMEBOX)) {
      r = holdsfort ? gr(lnr, viewer) : gbr(lnr, viewer);
      r = r / 20;
      if (r > 10) r = 10;
      if (holdsfort) {
        // Rounded up and then cut to r, so u and r together still make the capped total: a value
        // of 130 gives r = 6, rq of 45 gives u = 3, and 3 are left in r.
        u = (rq(lnr) + 19) / 20;
        if (u > r) u = r;
        r -= u;
      }
      // One icon per full 25, at most ten: 24 shows none, 130 shows five.
      g = gbi(lnr) / 25;
      if (g > 10) g = 10;
    }
  }
  if (v.visible && (mapfilter & MF_INCOMEBOX) && (g > 0 || c != 0 || r > 0)) incomebox(v, c, g, r, u);
  if (v.visible && !(mapfilter & MF_INCOMEBOX) && c != 0) {
    const int32_t spr = c > 0 ? 194 : 191, n = std::abs(c);
    copies(v, [&](float x, float y) {
      // Icons stand in pairs, the second of each a little higher and to the left. For n = 5 there
      // are three steps, and the last draws a single icon because 2 * 2 + 1 is not below 5.
      for (int32_t j = 0; j < (n + 1) / 2; j++) {
        const float px = x - 0.6f * v.s0 - j * 0.12f * v.s;
        guisprite50h(0, ICONS, spr, 4, px, y, 1.08f * v.s, 1.08f * v.s);
        if (2 * j + 1 < n) guisprite50h(0, ICONS, spr, 4, px - 0.048f * v.s, y + 0.12f * v.s, 1.08f * v.s, 1.08f * v.s);
      }
    });
  }
  const bool known = info & 0x1;
  if (v.visible && known && (mapfilter & MF_TEMPLES) && l.temple)
    copies(v, [&](float x, float y) { guisprite50h(0, ICONS, 14, 4, x + 0.85f * v.s, y - 0.055f * v.s, 0.55f * v.s, 0.55f * v.s); });
  const int32_t vp = l.lflags & LF_VPMASK;
  if (v.visible && (mapfilter & MF_MISC) && vp > 0)
    copies(v, [&](float x, float y) {
      // A throne game shows one icon however large vp is; otherwise there is one per point,
      // stepping left.
      if (gameinfo.victory == VIC_THRONES) {
        guisprite50h(0, ICONS, 11, 4, x - 0.45f * v.s, y + std::floor(0.75f * v.s), 0.8f * v.s, 0.8f * v.s);
      } else {
        for (int32_t i = 0; i < vp; i++)
          guisprite50h(0, ICONS, 249, 4, x - 0.5f * v.s - i * 0.2f * v.s, y + v.s, 0.8f * v.s, 0.8f * v.s);
      }
    });
  const bool flags = v.visible && known && (mapfilter & MF_FLAGS);
  if (flags) {
    // Under siege the main flag is the fort holder's, and the owner's is added after the fort,
    // shifted left and down. Sprite numbers are one above the nation's, so -1 gives the neutral
    // flag.
    const int32_t holder = besieged ? l.fortowner : owner;
    copies(v, [&](float x, float y) { guispriteanim(0, FLAGS, holder + 1, 4, x - v.f / 2, y + 0.05f * v.s, v.f, v.f, speed); });
  }
  if (v.visible && known && (mapfilter & MF_FORTS) && l.fort > 0)
    copies(v, [&](float x, float y) { guisprite50h(0, ICONS, 15, 4, x, y, 1.15f * v.s, 1.15f * v.s); });
  if (flags && besieged)
    copies(v, [&](float x, float y) {
      guispriteanim(0, FLAGS, owner + 1, 4, x - v.f / 2 - 0.25f * v.s, y - 0.1f * v.s, v.f, v.f, speed);
    });
  if (v.visible && (mapfilter & MF_MISC)) {
    // Looked up once outside the lambda, not per copy, and not at all for an unknown province. The
    // two battle marks below do not need known.
    const bool ench = known && findench(-1, lnr, viewer) >= 0;
    copies(v, [&](float x, float y) {
      if (ench) guisprite50h(0, ICONS, 109, 4, x, y, 0.6f * v.s, 0.6f * v.s);
      if (known && (l.lflags & LF_PILLAGED)) guisprite50h(0, ICONS, 247, 4, x, y, v.s, v.s);
      if (l.lflags & LF_BATTLE) guisprite50h(0, ICONS, 13, 4, x, y, 1.2f * v.s, 1.2f * v.s);
      if (l.lflags & LF_BATTLE2) guisprite50h(0, ICONS, 248, 4, x, y, 1.2f * v.s, 1.2f * v.s);
    });
    // With showscouts the province's own info bit decides, otherwise the cached commander count.
    // The mark is left out where the viewer owns the land or the fort.
    const bool sees = showscouts ? (info & 0x2000) != 0 : cachedcomcount(lnr) > 0;
    if (sees && owner != viewer && l.fortowner != viewer)
      copies(v, [&](float x, float y) {
        guispritec(0, ICONS, 226, 4, x - 0.2f * v.s, y + 0.1f * v.s, 0.4f * v.s, 0.4f * v.s, 1, 1, 1, 1);
      });
  }
  if (v.visible && (info & 0x4000) && (mapfilter & MF_NAMES)) {
    float t = 0.5f * v.s;
    if (landgeo[lnr].terrain & TER_LARGE) t *= 1.15f;
    else if (landgeo[lnr].terrain & TER_SMALL) t *= 0.85f;
    char name[100];
    snprintf(name, sizeof name, "%s", l.name);
    const float half = static_cast<float>(textwidth(name)) * t / 2;
    // All four values at -1 mean the default text colour; one other value is enough to use them.
    const bool coloured = maptextcol[0] != -1 || maptextcol[1] != -1 || maptextcol[2] != -1 || maptextcol[3] != -1;
    copies(v, [&](float x, float y) {
      // v.visible speaks for the copies as a group, so each name is tested again by itself, with
      // wide side margins because text reaches further than a symbol.
      if (!(x > -15 * t && x < sw + 15 * t && y > -(0.8f * v.s0 + t) && y < sh)) return;
      if (coloured) guitextc(0, x - half, y + 0.8f * v.s0, t, maptextcol[0], maptextcol[1], maptextcol[2], maptextcol[3], "%s", name);
      else guitext(0, x - half, y + 0.8f * v.s0, t, "%s", name);
    });
  }
  if (mapfilter & MF_ARMIES) {
    const int32_t n = cachedarmysize(lnr);
    if (v.visible && n > 0)
      copies(v, [&](float x, float y) {
        if (fastgrx > 0) {
          // The fast view's box grows with the square root of the army: n = 50 gives q = 7, a box
          // 0.49 by 0.35 of the symbol size, centred on the province.
          const float q = std::floor(std::sqrt(static_cast<float>(n)));
          AGR(0, x - 0.035f * q * v.s, y - 0.025f * q * v.s, 0.07f * q * v.s, 0.05f * q * v.s, 0.2f, 0, 0.6f, 1);
        } else {
          dnab(x, y, viewer, lnr, 1.25f * v.s, n);
        }
      });
    // Not tied to v.visible, since an arrow can enter the view from a province outside it. The
    // cached count saves the scan of commanders for empty provinces.
    if ((mapfilter & MF_ARROWS) && cachedcomcount(lnr) > 0) arrows(viewer, lnr, v.s);
  }
}

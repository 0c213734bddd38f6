// The help popup, centred at the bottom of the virtual screen, and the GUI
// sparks that areas with an effect level emit.
#include <GL/gl.h>

#include <cstring>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/sprfiles.h"
#include "foundation/timers.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/particles.h"
#include "gfx/renderstate.h"
#include "gfx/sprites.h"
#include "gfx/window.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "gui/guitex.h"

// Left, bottom, width and height of the popup in virtual-screen units. With no popup only the
// height is set to 0, so test that before using the other three, which keep their old values.
float popuprect[4];

namespace {

// Index of the help text drawn last, -1 for none. A change of index restarts the fade, and so does
// a frame without a popup.
int32_t lastshown = -1;
uint32_t shownsince;
// Milliseconds left before the next spark pass; guisparks runs passes while this is below 1.
float sparktick;
// 0 or 1: whether the even or the odd areas emit in the next pass.
int32_t sparkparity;

void quad(float x, float y, float w, float h, float u0, float v0, float u1, float v1) {
  drawtexquad(x, y, w, h, u0, v0, u1, v1);
}

}  // namespace

// The border texture is cut into nine by borderuv2 (left, bottom, right, top). The middle piece
// stretches over the given rectangle and the other eight lie outside it, their thickness being the
// cut times 512: a left cut of 0.125 gives a strip 64 wide. The caller selects the border texture
// beforehand.
void drawborder2(float r, float g, float b, float a, float x, float y, float w, float h) {
  LoadActiveBorderTex();
  settexmode(static_cast<int32_t>(activebordertex), RM_OVERLAY);
  glColor4f(r, g, b, a);
  const float l = borderuv2[0], bo = borderuv2[1], ri = borderuv2[2], t = borderuv2[3], s = 512;
  quad(x, y, w, h, l, bo, ri, t);
  quad(x, y + h, w, (1 - t) * s, l, t, ri, 1);
  quad(x, y - bo * s, w, bo * s, l, 0, ri, bo);
  quad(x - l * s, y, l * s, h, 0, bo, l, t);
  quad(x + w, y, l * s, h, ri, bo, 1, t);
  quad(x - l * s, y - bo * s, l * s, bo * s, 0, 0, l, bo);
  quad(x + w, y - bo * s, l * s, bo * s, ri, 0, 1, bo);
  quad(x - l * s, y + h, l * s, (1 - t) * s, 0, t, l, 1);
  quad(x + w, y + h, l * s, (1 - t) * s, ri, t, 1, 1);
}

void drawapop() {
  const int32_t k = guiframe.helpshown;
  if (k < 0) {
    lastshown = -1;
    popuprect[3] = 0;
    return;
  }
  // k indexes helptexts below, so the bound has to be checked first.
  quitif(k >= MAXHELPTEXTS, "gui: bad apop");
  if (k != lastshown) lastshown = k, shownsince = timems();
  // Widths here count in units of the 14-high text: rows wrap at 600 / 14, about 42.9, and the
  // widest row times 14 gives the box width. The draw loop at the end fetches these same rows.
  const int32_t rows = SplitText(helptexts[k], 600.0f / 14);
  float widest = 0;
  for (int32_t r = 0; r < rows; r++)
    if (strowwidth[r] > widest) widest = strowwidth[r];
  const float w = widest * 14, h = static_cast<float>(rows) * 14;
  // Each further row lowers the bottom edge by 2: one row puts it at 14, three rows at 10.
  const float x = (vscrw - w) * 0.5f, y = 16 - 2.0f * rows;
  popuprect[0] = x, popuprect[1] = y, popuprect[2] = w, popuprect[3] = h;
  // With spritecolor.a at 1 this gives 0.95, which the cap brings to 0.75. The fade takes 0.25 off
  // at first and nothing after 500 ms, so the popup goes from 0.5 to 0.75 in half a second.
  float a = spritecolor.a - 0.05f;
  if (a > 0.75f) a = 0.75f;
  if (fadefx) {
    const float fade = 0.25f - 0.0005f * static_cast<float>(timems() - shownsince);
    if (fade > 0) a -= fade;
  }
  // A low spritecolor.a less 0.05 and the fade can fall below zero.
  if (a < 0) a = 0;
  if (a > 1) a = 1;
  if (!guiborderfile2[0]) {
    drawrectc(x, y, w + 4, h, spritecolor.r, spritecolor.g, spritecolor.b, a);
    drawrectframe(x, y, w + 4, h, 1.5f);
  } else {
    SetActiveGUIBorderTexture(guiborderfile2);
    // Left and bottom cuts both 0 mean the texture has no border to slice, so the whole of it is
    // stretched over the box, 22 wider on either side and 5 above and below.
    if (borderuv2[0] == 0 && borderuv2[1] == 0) {
      LoadActiveBorderTex();
      settexmode(static_cast<int32_t>(activebordertex), RM_OVERLAY);
      glColor4f(1, 1, 1, a);
      quad(x - 22, y - 5, w + 44, h + 10, 0, 0, 1, 1);
    } else {
      drawborder2(1, 1, 1, a, x, y, w, h);
    }
  }
  // y grows upwards, so the first row gets the highest line: three rows start at y + 28 and end at
  // y.
  float ly = y + 14.0f * (rows - 1);
  for (int32_t r = 0; r < rows; r++, ly -= 14) {
    char line[200];
    splitrow(r, line, sizeof line);
    drawtext(x + 2, ly, 14, line, guicolor.r, guicolor.g, guicolor.b, guicolor.a);
  }
}

// Spark colours, motions and kinds by level; u is a fresh 0..1 per use.
// Graphics only: every draw is from the runtime generator, so sparks shown
// during a replay leave the game's generator alone.
void emitsparks(int32_t area, int32_t level) {
  if (level <= 0) return;
  // Levels below 10 let about one call in four through; the higher ones go on every time, but for
  // level 40's own draw further down.
  if (level < 10 && fxrandom(100) < 75) return;
  const guiarea &g = guiareas[area];
  if (g.sprfile >= SPRFILES) return;
  gettex(g.sprfile, g.sprnr, 4);
  const int32_t sw = spritewidth(g.sprfile, g.sprnr), sh = spriteheight(g.sprfile, g.sprnr);
  // The size is the range of the random draws and a divisor below, so it has to be positive.
  if (sw <= 0 || sh <= 0) return;
  int32_t u = 0, v = 0;
  bool found = false;
  // Random pixels are tried until one is not 0, so that a spark starts on the drawn shape and not
  // in its empty surroundings. The limit of 250 ends the search on a blank or nearly blank sprite,
  // which then emits nothing this time.
  for (int32_t t = 0; t < 250 && !found; t++) {
    u = fxrandom(sw), v = fxrandom(sh);
    found = GetSpritePix(g.sprfile, g.sprnr, u, v) != 0;
  }
  if (!found) return;
  // Areas are in virtual units and sparks in window pixels: a window 1600 wide over a virtual 800
  // gives 2. A virtual size of 0 divides by 1 instead.
  const float sx = static_cast<float>(scrw) / (vscrw > 0 ? vscrw : 1);
  const float sy = static_cast<float>(scrh) / (vscrh > 0 ? vscrh : 1);
  const float px = (g.x + static_cast<float>(u) / sw * g.w) * sx, py = (g.y + static_cast<float>(v) / sh * g.h) * sy;
  // Spark sizes follow the area's width: 100 wide at scale 2 makes 200, and sz 0.1 then gives a
  // spark of 20.
  const float size = g.w * sx;
  auto U = [] { return fxrandf(); };
  float r, gr, b, spread, grav, sz, rate;
  int32_t kind = 0;
  switch (level) {
    case 1: r = U(), gr = U(), b = U(), spread = 1, grav = 0, sz = 0.1f, rate = 3; break;
    case 2: r = 0.9f + 0.1f * U(), gr = 0.9f + 0.1f * U(), b = 0.9f + 0.1f * U(), spread = 1, grav = 0, sz = 0.1f, rate = 3; break;
    case 3: r = 0.8f + 0.2f * U(), gr = 0.7f + 0.2f * U(), b = 0.4f + 0.1f * U(), spread = 1, grav = 0, sz = 0.1f, rate = 3; break;
    case 4: r = 0.8f + 0.1f * U(), gr = 0.3f + 0.3f * U(), b = 0.3f + 0.1f * U(), spread = 1, grav = 0, sz = 0.1f, rate = 3; break;
    case 5: r = 0.9f + 0.1f * U(), gr = 0.9f + 0.1f * U(), b = 0.9f + 0.1f * U(), spread = 10, grav = 0, sz = 0.2f, rate = 1; break;
    case 6: r = U(), gr = U(), b = U(), spread = 10, grav = 0, sz = 0.2f, rate = 1; break;
    case 7: r = 0.8f + 0.2f * U(), gr = 0.7f + 0.2f * U(), b = 0.4f + 0.1f * U(), spread = 10, grav = 0, sz = 0.2f, rate = 1; break;
    case 10: r = 1, gr = 0.3f, b = 0.2f, spread = 2, grav = -10, sz = 0.1f, rate = 0.5f; break;
    case 11: r = 0.1f * U(), gr = 0.1f * U(), b = 0.1f * U(), spread = 2, grav = -10, sz = 0.1f, rate = 0.5f, kind = 1; break;
    case 12: r = 0.4f, gr = 0.1f, b = 0.1f, spread = 2, grav = -10, sz = 0.1f, rate = 0.5f; break;
    case 13: r = 0.4f, gr = 1, b = 0.6f, spread = 2, grav = -10, sz = 0.1f, rate = 0.5f; break;
    case 14: r = 0.4f, gr = 0.1f, b = 0.4f, spread = 2, grav = -10, sz = 0.1f, rate = 0.5f; break;
    case 15: r = 0.7f, gr = 0.8f, b = 1, spread = 2, grav = -15, sz = 0.1f, rate = 0.5f, kind = 1; break;
    case 16: r = 0.2f, gr = 0.5f, b = 0.3f, spread = 2, grav = -15, sz = 0.1f, rate = 0.5f, kind = 1; break;
    case 17: r = 0.8f, gr = 0.5f, b = 0.2f, spread = 2, grav = -15, sz = 0.1f, rate = 0.5f, kind = 1; break;
    case 20: r = 1, gr = 0.5f, b = 0.2f, spread = 2, grav = -10, sz = 0.15f, rate = 0.5f; break;
    case 30: r = 0.9f + 0.1f * U(), gr = 0.9f + 0.1f * U(), b = 0.9f + 0.1f * U(), spread = 25, grav = 0, sz = 0.2f, rate = 0.5f; break;
    case 31: r = U(), gr = U(), b = U(), spread = 25, grav = 0, sz = 0.2f, rate = 0.5f; break;
    case 32: r = 0.8f + 0.2f * U(), gr = 0.7f + 0.2f * U(), b = 0.4f + 0.1f * U(), spread = 25, grav = 0, sz = 0.2f, rate = 0.5f; break;
    case 40:
      if (fxrandom(10) != 0) return;
      r = 0.5f + 0.2f * U(), gr = 0.6f + 0.2f * U(), b = 0.8f + 0.2f * U(), spread = 1, grav = 0, sz = 0.3f, rate = 10;
      break;
    // Levels without a case, such as 8 or 18, emit nothing; this return also keeps the unset
    // values from being used.
    default: return;
  }
  addpart2drand(px, py, spread, grav, sz * size, rate, kind, r, gr, b);
  // These levels add a second, nearly black spark 3 higher up, of kind 1 and with a pull of -15.
  if (level == 10 || level == 12 || level == 13 || level == 14 || level == 20)
    addpart2drand(px, py + 3, 2, -15, 0.1f * size, 0.5f, 1, 0.1f * U(), 0.1f * U(), 0.1f * U());
}

// Passes come every 20 ms on average whatever the frame rate, and each serves every other area, so
// an area has its turn about every 40 ms. From 0, a frame of 16 ms leaves -16, runs one pass and
// ends at 4; a frame of 100 ms catches up with six passes.
void guisparks(int32_t ms) {
  sparktick -= static_cast<float>(ms);
  while (sparktick < 1) {
    for (int32_t i = sparkparity; i <= highestarea; i += 2)
      if (guiareas[i].h > 0 && guiareas[i].effect > 0) emitsparks(i, guiareas[i].effect);
    sparkparity ^= 1;
    sparktick += 20;
  }
}

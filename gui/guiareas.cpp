/*
 * Fills and draws the table of screen areas that a GUI is made of. Builders take a slot from NGA
 * and write a type, a rectangle in virtual units, a colour and the values the type needs.
 * animateareas then moves fades, blinking and growth on by time, and guiinput draws the taken
 * slots in index order through drawarea. A height of 0 marks a slot as free, and the current
 * areabox and areapart are stamped on every new area, so callers set them before building. The
 * draw functions at the end paint at once and store nothing.
 */
#include "gui/guiareas.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "foundation/timers.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/renderstate.h"
#include "gfx/sprites.h"
#include "gfx/window.h"
#include "gui/boxitems.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/guiformat.h"
#include "gui/guitex.h"

int32_t guifadeon;
uint32_t guifadestart;
int32_t pointersheet = -1, pointerframe = -1;
int32_t areabox = -1, areapart = GP_ITEM;

namespace {

// Green of exactly 1 means untinted; any other tint keeps it just below.
float greenrule(float r, float g, float b, float a) {
  // White at half alpha gets green 0.99, so drawsprite uses the area's colour; at green 1 it would
  // draw with plain white and lose the alpha.
  return g == 1 && !(r == 1 && b == 1 && a == 1) ? 0.99f : g;
}

void paint(guiarea &g, float r, float gr, float b, float a) { g.red = r, g.green = gr, g.blue = b, g.alpha = a; }

// The rectangle lies wholly off the virtual screen.
bool offscreen(float x, float y, float w, float h) {
  const float x0 = w < 0 ? x + w : x, x1 = w < 0 ? x : x + w;
  return x1 < 0 || x0 > vscrw || y + h < 0 || y > vscrh;
}

int32_t spritearea(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h) {
  const int32_t i = NGA();
  if (i < 0) return -1;
  guiarea &g = guiareas[i];
  g.type = IT_SPRITE;
  g.action = action;
  g.sprfile = static_cast<uint16_t>(file), g.sprnr = static_cast<uint16_t>(nr);
  g.drawmode = static_cast<uint16_t>(mode);
  g.x = x, g.y = y, g.w = w, g.h = h;
  return i;
}

// A sprite sized by its pixels over a divisor; where puts it by its size.
template <typename F>
int32_t sizedsprite(int32_t action, int32_t file, int32_t nr, int32_t mode, float div, F where) {
  gettex(file, nr, mode);
  const float sw = static_cast<float>(spritewidth(file, nr)), sh = static_cast<float>(spriteheight(file, nr));
  float x, y, w, h;
  where(sw / div, sh / div, &x, &y, &w, &h);
  // An off-screen sprite takes no slot and gives 0, while a full table gives -1.
  if (offscreen(x, y, w, h)) return 0;
  return spritearea(action, file, nr, mode, x, y, w, h);
}

// Moves the origin to the text and scales by its size, because glyphs are one unit high. A
// negative limit uses printtext's limit of 500 steps.
void textquad(float x, float y, float size, const char *text, int32_t limit) {
  glPushMatrix();
  glTranslatef(toscreenx(x), toscreeny(y), 0);
  glScalef(toscreenx(size), toscreeny(size), 1);
  if (limit >= 0) printn(text, limit);
  else printtext(text);
  glPopMatrix();
}

void colour(const guiarea &g) { glColor4f(g.red, g.green, g.blue, g.alpha); }

// A texture as a frame of border units around the rectangle.
void barpatch(uint32_t tex, float x, float y, float w, float h, float border) {
  settexmode(static_cast<int32_t>(tex), RM_OVERLAY);
  drawninepatch(x, y, w, h, border);
}

void drawbar(const guiarea &g, bool hovered) {
  const uint32_t bar = guibartex(g.sprnr == 2 ? GUIDARKBAR : GUIBAR);
  if (!hovered) glColor4f(1, 1, 1, g.alpha);
  // The patch adds its border outside the rectangle it gets, so the insets of 5 and 7.5 with a
  // border of 5 fill the full width and leave 2.5 units above and below.
  barpatch(bar, g.x + 5, g.y + 7.5f, g.w - 10, g.h - 15, 5);
  if (!hovered) colour(g);
  settexmode(static_cast<int32_t>(guibartex(GUIFILL)), RM_OVERLAY);
  // u is the filled share: with w 208 and u 0.25 the fill is (208 - 8) * 0.25 = 50 units wide.
  float f = g.u;
  if (!(f >= 0)) f = 0;  // NaN too
  if (f > 1) f = 1;
  drawtexquad(g.x + 4, g.y + 6, (g.w - 8) * f, g.h - 12, 0, 0, 1, 1);
  if (g.type == IT_SLIDER && (g.sprnr == 1 || g.sprnr == 2) && g.ptr) {
    char num[32];
    snprintf(num, sizeof num, "%d", static_cast<int32_t>(*static_cast<int32_t *>(g.ptr) * g.v));
    const float c = g.sprnr == 1 ? 1.0f : 0.0f;
    glColor4f(c, c, c, 1);
    textquad(g.x + g.w + g.h * 0.5f, g.y, g.h * 0.8f, num, -1);
  }
}

// The cursor after the characters before it; it does not blink, so that
// frames that change nothing look the same.
void drawcursor(const guiarea &g, float lw, const char *shown) {
  const int32_t n = static_cast<int32_t>(strlen(shown));
  const int32_t at = guiframe.cursorpos < 0 ? 0 : guiframe.cursorpos > n ? n : guiframe.cursorpos;
  const float cx = g.x + lw + 2 + printnwidth(shown, at) * g.h;
  drawrectc(cx, g.y + g.h * 0.1f, 1.5f, g.h * 0.8f, 1, 1, 1, 0.9f);
}

void drawinput(const guiarea &g, bool hovered, int32_t index) {
  quitif(!g.ptr, "guiinput: bad value");
  // When no input has the focus, the first one drawn takes it, with the cursor behind its text.
  if (guiframe.focusinput < 0) guiframe.focusinput = index, guiframe.cursorpos = static_cast<int32_t>(strlen(static_cast<char *>(g.ptr)));
  // The label lies in the first v units and ends 5 units before the field, which is du wide.
  // Widths from textwidth are in glyph heights and so are multiplied by h.
  const float lw = g.v, fw = g.du;
  const bool focused = guiframe.focusinput == index;
  // The field shows with or without a label, so that an empty one is seen
  // before anything is typed.
  if (fw > 0) drawrectc(g.x + lw, g.y, fw, g.h, focused ? 0.4f : 0, focused ? 0.4f : 0, focused ? 0.4f : 0, 0.5f);
  if (hovered) glColor4f(1, 0.2f, 0.2f, 1);
  else colour(g);
  if (g.text[0]) textquad(g.x + lw - 5 - static_cast<float>(textwidth(g.text)) * g.h, g.y, g.h, g.text, -1);
  const char *text = static_cast<char *>(g.ptr);
  if (g.lo == 1) {
    // A password: only its length shows.
    char stars[ITEMTEXTSIZE];
    // Longer text is cut to the local buffer less one byte for the end. The stars also go to
    // drawcursor, so the cursor is placed by star widths and not by those of the hidden text.
    size_t n = strlen(text);
    if (n >= sizeof stars) n = sizeof stars - 1;
    memset(stars, '*', n);
    stars[n] = 0;
    textquad(g.x + lw + 2, g.y, g.h, stars, -1);
    if (focused) drawcursor(g, lw, stars);
    return;
  }
  textquad(g.x + lw + 2, g.y, g.h, text, -1);
  if (focused) drawcursor(g, lw, text);
}

void drawsprite(const guiarea &g, bool hovered) {
  if (g.green == 1 && !hovered) {
    glColor4f(1, 1, 1, 1);
    drawspr(g.sprfile, g.sprnr, g.drawmode, g.x, g.y, g.w, g.h);
    return;
  }
  if (hovered) glColor4f(1, 0.2f, 0.2f, 1);
  else colour(g);
  drawspr(g.sprfile, g.sprnr, hovered ? 14 : g.drawmode, g.x, g.y, g.w, g.h);
  // The part of green above 1 is extra brightness: 1.3 draws the sprite a second time, additively,
  // at alpha 0.3.
  if (g.green > 1) {
    glColor4f(1, 1, 1, g.green - 1);
    drawspr(g.sprfile, g.sprnr, 24, g.x, g.y, g.w, g.h);
  }
}

void drawscrollbar(const guiarea &g, bool hovered) {
  // The track comes from boxes[0], the handle from the area itself; y grows upwards, so the track
  // runs down from top.
  const box &b = boxes[0];
  if (!hovered) colour(g);
  const float bottom = b.top - b.track;
  barpatch(guibartex(GUITRACK), g.x + 5, bottom, g.w - 10, b.top - bottom, 5);
  settexmode(static_cast<int32_t>(guibartex(GUIBAR)), RM_OVERLAY);
  drawtexquad(g.x + 1, g.y + 5, 0.75f * g.w, 0.75f * g.w, 0, 0, 1, 1);
}

void drawarea(int32_t i) {
  const guiarea &g = guiareas[i];
  const bool hovered = i == guiframe.hoverarea && g.action != ACTION_INERT;
  // Colour and font state are set afresh for each area, so nothing carries over from the one
  // before. For a hovered area fontcolor turns red as well, which keeps text red after a "##def".
  glColor4f(1, 1, 1, 1);
  fonthilite = 0;
  fontcolor[0] = fontcolor[1] = fontcolor[2] = 1;
  if (hovered) {
    glColor4f(1, 0.2f, 0.2f, 1);
    fonthilite = 1;
    fontcolor[1] = fontcolor[2] = 0.2f;
  }
  switch (g.type) {
    case IT_TEXT:
      if (!hovered) colour(g);
      textquad(g.x, g.y, g.h, g.text, -1);
      break;
    case IT_TOGGLE:
      if (!hovered) colour(g);
      textquad(g.x + 20, g.y, g.h, g.text, -1);
      {
        const char glyph[2] = {static_cast<char>(g.ptr && *static_cast<int32_t *>(g.ptr) ? 254 : 255), 0};
        textquad(g.x, g.y, g.h, glyph, -1);
      }
      break;
    case GA_SCROLLBAR:
      drawscrollbar(g, hovered);
      break;
    case IT_RULE:
    case IT_RULEC:
      if (!hovered) colour(g);
      settexmode(0, RM_OVERLAY);
      drawrect(g.x, g.type == IT_RULE ? g.y + g.h * 0.5f : g.y + g.u * g.h, g.w, 2);
      break;
    case IT_RADIO: {
      if (!(hovered && g.action > 0)) colour(g);
      textquad(g.x + 20, g.y, g.h, g.text, -1);
      const char glyph[2] = {static_cast<char>(g.u == 0 ? 253 : 251), 0};
      textquad(g.x, g.y, g.h, glyph, -1);
      break;
    }
    case IT_SPRITE:
      drawsprite(g, hovered);
      break;
    case GA_BLINK:
      // v runs down from u to 0 and starts over, so with u 2 the sprite shows from 2 to 1 and is
      // hidden from 1 to 0.
      if (g.v > g.u * 0.5f) {
        glColor4f(1, 1, 1, 1);
        drawspr(g.sprfile, g.sprnr, g.drawmode, g.x, g.y, g.w, g.h);
      }
      break;
    case GA_SHEETSPRITE: {
      if (!hovered) colour(g);
      float cut = g.h > 0 ? (g.h - g.w) / g.h : 0;
      if (cut < 0) cut = 0;
      dcsp(g.sprfile, g.sprnr, 14, g.x, g.y, g.w, 2 * g.h, g.u, 0, 1, 0.5f, 1, 0, 1, cut, 1);
      break;
    }
    case GA_ROTSPRITE:
      if (!hovered) colour(g);
      drawrotspr(g.sprfile, g.sprnr, 14, g.x, g.y, g.w, g.h, g.u);
      break;
    case IT_INPUT:
      drawinput(g, hovered, i);
      break;
    case IT_BAR:
      if (!hovered) colour(g);
      settexmode(0, RM_OVERLAY);
      drawrect(g.x, g.y, g.w, g.h);
      break;
    case IT_TEX:
      if (!hovered) colour(g);
      settexmode(static_cast<int32_t>(g.tex), screenmodeof(g.drawmode));
      drawtexquad(g.x, g.y, g.w, g.h, 0, 0, 1, 1);
      if (hovered) drawrectc(g.x, g.y, g.w, g.h, 1, g.green * 0.5f, g.blue * 0.5f, 0.25f);
      break;
    case GA_TEXTURED:
      if (!hovered) colour(g);
      settexmode(static_cast<int32_t>(g.tex), RM_OVERLAY);
      drawtexquad(g.x, g.y, g.w, g.h, g.u, g.v, g.du, g.dv);
      break;
    case IT_GAUGE:
    case IT_SLIDER:
    case IT_SLIDERF:
      drawbar(g, hovered);
      break;
    case GA_LINE:
      if (!hovered) colour(g);
      settexmode(0, RM_OVERLAY);
      // A width of 0 or less counts as 1. GL keeps the line width, so it is set back to 1 for
      // later lines.
      glLineWidth(g.du > 0 ? g.du : 1);
      drawline(g.x, g.y, g.u, g.v);
      glLineWidth(1);
      break;
    case IT_CUSTOM:
      if (g.draw) g.draw(g.x, g.y, g.w, g.h, static_cast<float>(static_cast<int32_t>(g.u)));
      break;
    case IT_METER: {
      settexmode(0, RM_OVERLAY);
      // Light strips on top and left and dark ones below and right make a raised edge; the fill
      // stays inside them, so w 104 with u 0.5 fills 50 units.
      drawrectc(g.x, g.y + g.h - 2, g.w, 2, 1, 1, 1, g.alpha);
      drawrectc(g.x, g.y, 2, g.h, 1, 1, 1, g.alpha);
      drawrectc(g.x, g.y, g.w, 2, 0, 0, 0, g.alpha);
      drawrectc(g.x + g.w - 2, g.y, 2, g.h, 0, 0, 0, g.alpha);
      drawrectc(g.x + 2, g.y + 2, (g.w - 4) * g.u, g.h - 4, g.red, g.green, g.blue, g.alpha);
      break;
    }
    default:
      break;  // layout items and click zones draw nothing
  }
}

}  // namespace

int32_t screenmodeof(int32_t drawmode) {
  if (drawmode == 0) return RM_SOLID;
  if (drawmode == 8 || drawmode == 14 || drawmode == 15) return RM_MODBLEND;
  if (drawmode == 24) return RM_ADDITIVE;
  return RM_BLEND;
}

// Looks for a free slot among the last eleven, so from 15 when highestarea is 25, and otherwise
// extends the table by one. A reused slot lies below later ones and is drawn before them. With a
// full table it logs a warning and returns -1, which builders have to check.
int32_t NGA() {
  quitif(highestarea >= MAXGUIAREAS || highestarea < -1, "NGA: bad high");
  int32_t slot = -1;
  for (int32_t i = highestarea - 10 < 0 ? 0 : highestarea - 10; i <= highestarea; i++)
    if (guiareas[i].h == 0) {
      slot = i;
      break;
    }
  if (slot < 0) {
    if (highestarea >= MAXGUIAREAS - 1) {
      dbgprintf("Warning: out of guiareas\n");
      return -1;
    }
    slot = ++highestarea;
  }
  guiarea &g = guiareas[slot];
  g = guiarea{};
  paint(g, 1, 1, 1, 1);
  // Height 1 marks the slot as taken until the builder sets its own; a builder that leaves height
  // 0 gives the slot away to a later call.
  g.h = 1;
  g.help = -1;
  g.lo = -1;
  g.sprfile = g.sprnr = 65535;
  g.drawmode = 4;
  g.boxnr = static_cast<int16_t>(areabox);
  g.part = static_cast<uint16_t>(areapart);
  return slot;
}

int32_t AGR(int32_t action, float x, float y, float w, float h, float r, float g, float b, float a) {
  const int32_t i = NGA();
  if (i < 0) return -1;
  guiarea &ar = guiareas[i];
  ar.type = IT_BAR;
  ar.action = action;
  ar.x = x, ar.y = y, ar.w = w, ar.h = h;
  paint(ar, r, greenrule(r, g, b, a), b, a);
  // Equal to the present alpha, so animateareas leaves the bar alone; a caller that lowers alpha
  // afterwards gets a fade up to this value.
  ar.alpha1 = a;
  return i;
}

// The side strips include the corners and the other two span just the width, so nothing overlaps
// and translucent corners are not painted twice.
void guirectframe(float x, float y, float w, float h, float t, float r, float g, float b, float a) {
  AGR(0, x - t, y - t, t, h + 2 * t, r, g, b, a);
  AGR(0, x + w, y - t, t, h + 2 * t, r, g, b, a);
  AGR(0, x, y - t, w, t, r, g, b, a);
  AGR(0, x, y + h, w, t, r, g, b, a);
}

// The texture values are two corners, not a size. alpha0 is where the area starts and alpha1 where
// animateareas takes it; red, green and blue come from spritecolor.
int32_t AGS(uint32_t tex, float alpha0, float alpha1, float x, float y, float w, float h, float tx0, float ty0,
            float tx1, float ty1) {
  const int32_t i = NGA();
  if (i < 0) return -1;
  guiarea &g = guiareas[i];
  g.type = GA_TEXTURED;
  g.tex = tex;
  g.x = x, g.y = y, g.w = w, g.h = h;
  g.u = tx0, g.v = ty0, g.du = tx1, g.dv = ty1;
  paint(g, spritecolor.r, greenrule(spritecolor.r, spritecolor.g, spritecolor.b, alpha1), spritecolor.b, alpha0);
  g.alpha0 = alpha0, g.alpha1 = alpha1;
  return i;
}

int32_t guitexrect(int32_t action, uint32_t tex, float x, float y, float w, float h, float u, float v, float du,
                   float dv) {
  const int32_t i = AGS(tex, 1, 1, x, y, w, h, u, v, du, dv);
  if (i >= 0) guiareas[i].action = action, paint(guiareas[i], 1, 1, 1, 1);
  return i;
}

int32_t guiimage(int32_t action, float x, float y, float w, float h, float r, float g, float b, float a,
                 const char *fmt, ...) {
  if (y > vscrh || y + h < 0) return -1;
  FORMAT(name, GUINAMESIZE, fmt);
  const int32_t t = mtt(name, 1);
  if (t < 0) return -1;
  const int32_t i = guitexrect(action, mtttex(t), x, y, w, h, 0, 0, 1, 1);
  if (i >= 0) paint(guiareas[i], r, greenrule(r, g, b, a), b, a), guiareas[i].alpha0 = a;
  return i;
}

int32_t guisprite(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h) {
  gettex(file, nr, mode);
  return spritearea(action, file, nr, mode, x, y, w, h);
}

int32_t guispritec(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h,
                   float r, float g, float b, float a) {
  if (a < 0) a = 0;
  if (a > 1) a = 1;
  // Translucent sprites go from mode 4 to 14, which screenmodeof maps to RM_MODBLEND. Green of
  // exactly 1 is always lowered below, even for opaque white, so drawsprite takes its tinted path.
  if (mode == 4 && a != 1) mode = 14;
  const int32_t i = guisprite(action, file, nr, mode, x, y, w, h);
  if (i >= 0) paint(guiareas[i], r, g == 1 ? 0.99f : g, b, a);
  return i;
}

int32_t guisprite50(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h) {
  // w and h are scales and w also places the sprite: 100 pixels at w 40 become 100 / 50 * 40 = 80
  // units, and with x 200 the right edge stays at 240, so x becomes 160.
  return sizedsprite(action, file, nr, mode, 50, [&](float fw, float fh, float *ox, float *oy, float *ow, float *oh) {
    *ow = fw * w, *oh = fh * h, *ox = x + w - *ow, *oy = y;
  });
}

int32_t guisprite40m(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h) {
  return sizedsprite(action, file, nr, mode, 40, [&](float fw, float fh, float *ox, float *oy, float *ow, float *oh) {
    *ow = fw * w, *oh = fh * h, *ox = x - *ow * 0.5f, *oy = y - *oh * 0.5f;
  });
}

// Centres the sprite on x and stands it on y. Mirroring moves x to the right edge and makes w
// negative, so 60 with width 40 becomes 100 with -40 and covers the same span.
static int32_t spriteh(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h,
                       float div, bool mirror) {
  const int32_t i =
      sizedsprite(action, file, nr, mode, div, [&](float fw, float fh, float *ox, float *oy, float *ow, float *oh) {
        *ow = fw * w, *oh = fh * h, *ox = x - *ow * 0.5f, *oy = y;
      });
  if (i > 0 && mirror) guiareas[i].x += guiareas[i].w, guiareas[i].w = -guiareas[i].w;
  return i;
}

int32_t guisprite50h(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h) {
  return spriteh(action, file, nr, mode, x, y, w, h, 50, false);
}
int32_t guisprite50hf(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h) {
  return spriteh(action, file, nr, mode, x, y, w, h, 50, true);
}
int32_t guisprite100h(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h) {
  return spriteh(action, file, nr, mode, x, y, w, h, 100, false);
}

int32_t guispriteanim(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h,
                      float period) {
  const int32_t i = guisprite(action, file, nr, mode, x, y, w, h);
  // A period of 0 or less leaves a plain sprite. The phase comes from the clock: 256 ms into a
  // 1024 ms cycle with period 2 gives v 0.5.
  if (i >= 0 && period > 0) {
    guiareas[i].type = GA_BLINK;
    guiareas[i].u = period;
    guiareas[i].v = static_cast<float>(timems() % 1024) * period / 1024;
  }
  return i;
}

int32_t guisheetsprite(int32_t action, int32_t file, int32_t nr, float x, float y, float w, float targeth,
                       float angle, float h, float targetalpha, float alpha) {
  // A height of 0 would mark the slot as free, so growth starts from a tiny one; animateareas
  // raises it to v.
  const int32_t i = guisprite(action, file, nr, 14, x, y, w, h > 0 ? h : 0.001f);
  if (i < 0) return -1;
  guiarea &g = guiareas[i];
  g.type = GA_SHEETSPRITE;
  g.u = angle, g.v = targeth;
  g.alpha = alpha, g.alpha1 = targetalpha;
  g.green = 0.99f;
  return i;
}

namespace {
int32_t outlinefile = -1, outlinenr, outlinemode = 4;
float outlinealpha = 1;
}  // namespace

void SetOutlineTex(int32_t file, int32_t nr, int32_t mode, float alpha) {
  outlinefile = file, outlinenr = nr, outlinemode = mode, outlinealpha = alpha;
}

int32_t guioutline(int32_t, float x, float y, float w, float h) {
  if (outlinefile < 0) return -1;
  const int32_t i = guisprite(0, outlinefile, outlinenr, outlinemode, x, y, w, h);
  if (i >= 0) {
    guiareas[i].alpha = outlinealpha < 0 ? 0 : outlinealpha > 1 ? 1 : outlinealpha;
    guiareas[i].green = 0.99f;
  }
  return i;
}

int32_t guitextca(int32_t action, float x, float y, float size, float r, float g, float b, float a,
                  const char *text) {
  const int32_t i = NGA();
  if (i < 0) return -1;
  guiarea &ar = guiareas[i];
  ar.type = IT_TEXT;
  ar.action = action;
  mystrcpy(ar.text, text, 249);
  // -1 in a channel stands for that of guicolor; this is settled before greenrule, which has to
  // see the final colour.
  if (r == -1) r = guicolor.r;
  if (g == -1) g = guicolor.g;
  if (b == -1) b = guicolor.b;
  if (a == -1) a = guicolor.a;
  paint(ar, r, greenrule(r, g, b, a), b, a);
  ar.x = x, ar.y = y;
  ar.w = static_cast<float>(textwidth(ar.text)) * size;
  ar.h = size;
  return i;
}

void guitextc(int32_t action, float x, float y, float size, float r, float g, float b, float a, const char *fmt,
              ...) {
  FORMAT(text, 2500, fmt);
  guitextca(action, x, y, size, r, g, b, a, text);
}

int32_t guitext(int32_t action, float x, float y, float size, const char *fmt, ...) {
  FORMAT(text, 2500, fmt);
  return guitextca(action, x, y, size, guicolor.r, guicolor.g, guicolor.b, guicolor.a, text);
}

int32_t guitextp(int32_t action, float x, float y, float size, const char *fmt, ...) {
  FORMAT(text, 2500, fmt);
  const int32_t i = guitextca(action, x, y, size, guicolor.r, guicolor.g, guicolor.b, guicolor.a, text);
  if (i >= 0) guiareas[i].prio = 250;
  return i;
}

int32_t guitextw(int32_t action, float x, float y, float size, float width, float height, float r, float g,
                 float b, float a, const char *fmt, ...) {
  FORMAT(text, 25000, fmt);
  // SplitText measures in glyph heights: a width of 300 at size 20 becomes 15.
  const int32_t rows = SplitText(text, size > 0 ? width / size : width);
  int32_t last = -1;
  float ly = y + height - size;
  // Rows go down from the top edge and stop when one would reach below y: height 50 at size 20
  // gives rows at y + 30 and y + 10.
  for (int32_t k = 0; k < rows && ly >= y; k++, ly -= size) {
    char line[ITEMTEXTSIZE - 1];
    splitrow(k, line, sizeof line);
    const int32_t i = guitextca(action, x, ly, size, r, g, b, a, line);
    if (i >= 0) last = i;
  }
  return last;
}

int32_t guiclick(int32_t action, float x, float y, float w, float h) {
  const int32_t i = NGA();
  if (i < 0) return -1;
  guiarea &g = guiareas[i];
  g.type = GA_CLICK;
  g.action = action;
  g.x = x, g.y = y, g.w = w, g.h = h;
  return i;
}

int32_t guicustom(int32_t action, float value, itemdrawfn fn, float x, float y, float w, float h) {
  const int32_t i = guiclick(action, x, y, w, h);
  if (i >= 0) guiareas[i].type = IT_CUSTOM, guiareas[i].draw = fn, guiareas[i].u = value;
  return i;
}

int32_t guiline(float x1, float y1, float x2, float y2, float r, float g, float b, float a, float width,
                int32_t number) {
  const int32_t i = NGA();
  if (i < 0) return -1;
  guiarea &ar = guiareas[i];
  ar.type = GA_LINE;
  // u and v are the far end here, not texture values. w and h are the spans, with a small least
  // height because 0 would free the slot of a level line.
  ar.x = x1, ar.y = y1, ar.u = x2, ar.v = y2, ar.du = width, ar.dv = static_cast<float>(number);
  ar.w = std::fabs(x2 - x1), ar.h = std::fabs(y2 - y1) > 0 ? std::fabs(y2 - y1) : 0.001f;
  paint(ar, r, greenrule(r, g, b, a), b, a);
  return i;
}

int32_t guilinepolar(float x, float y, float angle, float length, float r, float g, float b, float a,
                     float width) {
  return guiline(x, y, x + length * std::cos(angle), y + length * std::sin(angle), r, g, b, a, width, 0);
}

// Gives the angle in radians, as guilinepolar takes it. A vertical line avoids the division; atan
// covers the right half, and pi is added for the left: (0, 0) to (-3, 3) gives -pi/4 + pi = 3pi/4.
void anglelen(float x1, float y1, float x2, float y2, float *angle, float *length) {
  const float dx = x2 - x1, dy = y2 - y1;
  *length = std::sqrt(dx * dx + dy * dy);
  if (dx == 0) *angle = dy >= 0 ? static_cast<float>(M_PI / 2) : static_cast<float>(-M_PI / 2);
  else *angle = std::atan(dy / dx) + (x2 < x1 ? static_cast<float>(M_PI) : 0);
}

void guininepatch(uint32_t tex, float x, float y, float w, float h, float cu, float cv, float bw, float bh,
                  float a0c, float a1c, float a0e, float a1e) {
  const int32_t centre = AGS(tex, a0c, a1c, x, y, w, h, cu, cv, 1 - cu, 1 - cv);
  // A frame's fill is told from its edges.
  if (centre >= 0 && (areapart == GP_FRAME || areapart == GP_SUBFRAME)) guiareas[centre].part++;
  const float xs[3] = {x - bw, x, x + w}, ws[3] = {bw, w, bw};
  const float ys[3] = {y - bh, y, y + h}, hs[3] = {bh, h, bh};
  // The border is cut from the texture's edges: with cu 0.25 the columns are 0 to 0.25, 0.25 to
  // 0.75 and 0.75 to 1.
  const float us[4] = {0, cu, 1 - cu, 1}, vs[4] = {0, cv, 1 - cv, 1};
  for (int32_t r = 0; r < 3; r++)
    for (int32_t c = 0; c < 3; c++) {
      if (r == 1 && c == 1) continue;
      AGS(tex, a0e, a1e, xs[c], ys[r], ws[c], hs[r], us[c], vs[r], us[c + 1], vs[r + 1]);
    }
}

void boxframe(float x, float y, float w, float h) {
  LoadActiveBorderTex();
  const float f = guifadeon && fadefx ? 0.3f : 0;
  const float alpha = spritecolor.a;
  float a0 = alpha - f;
  if (guifadestart) {
    const uint32_t now = timems();
    // The start alpha follows a running fade, which takes about 1333 ms at 0.00075 per ms. With
    // alpha 0.9, f 0.3 and 400 ms gone, t is 0.3 and a0 is 0.7 * 0.6 + 0.3 * 0.9 = 0.69.
    float t = static_cast<int32_t>(now - guifadestart) < 0 ? 1 : (now - guifadestart) * 0.00075f;
    if (t > 1) t = 1;
    a0 = (1 - t) * (alpha - f) + t * alpha;
  }
  if (a0 < 0) a0 = 0;
  const uint32_t tex = activebordertex;
  // Without border cuts the texture is stretched whole, 20 units beyond each side and 10 above and
  // below; otherwise the border is its share of 512 units, so 0.0625 gives 32.
  if (borderuv[0] == 0 && borderuv[1] == 0) {
    AGS(tex, a0, alpha, x - 20, y - 10, w + 40, h + 20, 0, 0, 1, 1);
  } else {
    guininepatch(tex, x, y, w, h, borderuv[0], borderuv[1], borderuv[0] * 512, borderuv[1] * 512, a0, alpha, a0,
                 alpha);
  }
  if (closeaction) {
    const int32_t part = areapart;
    // The close sprites get their own part; the old value is put back since later areas still
    // belong to the caller's part.
    areapart = GP_CLOSE;
    guisprite(0, 28, 40, 4, x + w - 26, y + h + 2, 30, 15);
    guisprite(closeaction, 28, 35, 4, x + w - 26, y + h + 2, 30, 15);
    guihelp("Exit this window");
    areapart = part;
  }
}

int32_t guihelp(const char *fmt, ...) {
  if (highestarea < 0) return -1;
  FORMAT(text, 2000, fmt);
  const int32_t k = addhelptext(text);
  if (k < 0) return -1;
  // The text goes to the area in the highest slot. An area without an action becomes inert, so
  // that drawarea does not highlight it.
  guiarea &g = guiareas[highestarea];
  g.help = k;
  if (g.action == 0) g.action = ACTION_INERT;
  return k;
}

int32_t findarea(int32_t action) {
  // Freed slots still hold their old action, so the height has to be tested too; the lowest
  // matching slot wins.
  for (int32_t i = 0; i <= highestarea; i++)
    if (guiareas[i].h > 0 && guiareas[i].action == action) return i;
  return -1;
}

void guifadein() {
  guifadestart = timems();
  if (!guifadestart) guifadestart = 1;
  guifadeon = 1;
}

void clearguiareas() {
  for (int32_t i = 0; i <= highestarea; i++) guiareas[i].h = 0;
  highestarea = -1;
}

void animateareas(float dt) {
  const uint32_t now = timems();
  for (int32_t i = 0; i <= highestarea; i++) {
    guiarea &g = guiareas[i];
    if (g.h <= 0) continue;
    switch (g.type) {
      case GA_BLINK:
        g.v -= dt;
        // Without a positive period the loop would not end.
        if (g.u > 0)
          while (g.v < 0) g.v += g.u;
        break;
      case GA_TEXTURED:
        if (g.alpha >= g.alpha1) break;
        if (g.guilayer == 1) {
          // Layer 1 fades in from the moment the pointer came onto its area.
          if (hoverstart && static_cast<int32_t>(now - hoverstart) >= 0)
            g.alpha = std::fmin(1.0f, (now - hoverstart) * 0.00075f) * (g.alpha1 - g.alpha0) + g.alpha0;
        } else if (guifadestart) {
          // The signed difference treats a start later than now as no progress. At 400 ms t is
          // 0.3, so a fade from 0.2 to 1 stands at 0.3 * 1 + 0.7 * 0.2 = 0.44.
          float t = static_cast<int32_t>(now - guifadestart) < 0 ? 0 : (now - guifadestart) * 0.00075f;
          if (t > 1) t = 1;
          g.alpha = t * g.alpha1 + (1 - t) * g.alpha0;
        } else {
          g.alpha += 0.35f * dt;
        }
        if (g.alpha > g.alpha1) g.alpha = g.alpha1;
        break;
      case GA_SHEETSPRITE:
        // Grows by ten times its width a second: w 20 with dt 0.02 adds 4 units, stopping at the
        // target height in v.
        if (g.h < g.v) g.h = std::fmin(g.v, g.h + g.w * dt * 10);
        if (g.alpha < g.alpha1) g.alpha = std::fmin(g.alpha1, g.alpha + dt);
        break;
      case IT_BAR:
        if (g.alpha < g.alpha1) {
          g.alpha += 0.35f * dt;
          if (g.alpha > g.alpha1) g.alpha = g.alpha1;
        }
        break;
      default:
        break;
    }
  }
}

void guiinput(int32_t layer, int32_t skiplayer) {
  glDisable(GL_DEPTH_TEST);
  for (int32_t i = 0; i <= highestarea; i++) {
    const guiarea &g = guiareas[i];
    if (g.h <= 0) continue;
    if (layer != -1 && g.guilayer != layer) continue;
    if (g.guilayer == skiplayer) continue;
    drawarea(i);
  }
  // Drawn after the areas and whatever the layer, so the pointer sprite lies on top of them,
  // centred on the mouse.
  if (pointersheet >= 0 && pointerframe >= 0) {
    gettex(pointersheet, pointerframe, 4);
    const float w = static_cast<float>(spritewidth(pointersheet, pointerframe));
    const float h = static_cast<float>(spriteheight(pointersheet, pointerframe));
    glColor4f(1, 1, 1, 1);
    drawspr(pointersheet, pointerframe, 4, vmousex - w * 0.5f, vmousey - h * 0.5f, w, h);
  }
  // Text drawn after this call must not inherit the highlight of a hovered area.
  fonthilite = 0;
  fontcolor[0] = fontcolor[1] = fontcolor[2] = 1;
  glColor4f(1, 1, 1, 1);
}

// Sets the sprite guiinput draws at the pointer; an index out of range in either value switches it
// off altogether.
void setguisound2(int32_t sheet, int32_t frame) {
  const bool none = sheet < 0 || frame < 0 || sheet >= SPRFILES || frame >= SPRMAX;
  pointersheet = none ? -1 : sheet;
  pointerframe = none ? -1 : frame;
}

void splitrow(int32_t row, char *out, int32_t size) {
  int32_t n = strowlen[row];
  const char *t = strowstart[row];
  // strchr also finds the terminating zero, so the end of the text is dropped like a space,
  // newline or '^'; another character that did not fit stays in the row.
  if (n > 0 && strchr(" \n^", t[n - 1])) n--;
  if (n > size - 1) n = size - 1;
  memcpy(out, t, static_cast<size_t>(n));
  out[n] = 0;
}

float toscreenx(float v) { return v * scrw / static_cast<float>(vscrw > 0 ? vscrw : 1); }
float toscreeny(float v) { return v * scrh / static_cast<float>(vscrh > 0 ? vscrh : 1); }

void drawrect(float x, float y, float w, float h) {
  const float x0 = toscreenx(x), y0 = toscreeny(y), x1 = toscreenx(x + w), y1 = toscreeny(y + h);
  glBegin(GL_QUADS);
  glVertex2f(x0, y0);
  glVertex2f(x1, y0);
  glVertex2f(x1, y1);
  glVertex2f(x0, y1);
  glEnd();
}

void drawrectc(float x, float y, float w, float h, float r, float g, float b, float a) {
  settexmode(0, RM_OVERLAY);
  glColor4f(r, g, b, a);
  drawrect(x, y, w, h);
}

void drawrectframe(float x, float y, float w, float h, float t) {
  drawrect(x - t, y - t, t, h + 2 * t);
  drawrect(x + w, y - t, t, h + 2 * t);
  drawrect(x, y - t, w, t);
  drawrect(x, y + h, w, t);
}

void drawline(float x1, float y1, float x2, float y2) {
  glBegin(GL_LINES);
  glVertex2f(toscreenx(x1), toscreeny(y1));
  glVertex2f(toscreenx(x2), toscreeny(y2));
  glEnd();
}

void drawtexquadclip(float x, float y, float w, float h, float u, float v, float du, float dv, float cx, float cy,
                     float cw, float ch) {
  float x0 = std::fmax(cx, 0.0f), y0 = std::fmax(cy, 0.0f);
  const float x1c = std::fmin(cx + cw, static_cast<float>(vscrw)), y1c = std::fmin(cy + ch, static_cast<float>(vscrh));
  const float ax0 = std::fmax(x, x0), ay0 = std::fmax(y, y0), ax1 = std::fmin(x + w, x1c), ay1 = std::fmin(y + h, y1c);
  if (ax1 <= ax0 || ay1 <= ay0 || w == 0 || h == 0) return;
  // Texture steps per unit: for x 0, w 100 and u 0 to 1, a clip starting at 25 gives u 0.25, so
  // the visible part keeps its scale.
  const float su = (du - u) / w, sv = (dv - v) / h;
  drawtexquad(ax0, ay0, ax1 - ax0, ay1 - ay0, u + (ax0 - x) * su, v + (ay0 - y) * sv, u + (ax1 - x) * su,
              v + (ay1 - y) * sv);
}

void drawimage(const char *name, float u, float v, float wl, float hl, float x, float y, float w, float h, float r,
               float g, float b, float a) {
  if (offscreen(x, y, w, h)) return;
  const int32_t t = mtt(name, 1);
  if (t < 0) return;
  const float tw = static_cast<float>(mttwidth(t)), th = static_cast<float>(mttheight(t));
  if (tw <= 0 || th <= 0) return;
  // The source piece is in pixels and ends at the image's edge: with tw 256, u 200 and wl 100 just
  // 56 columns are left, stretched over the full target.
  if (u + wl > tw) wl = tw - u;
  if (v + hl > th) hl = th - v;
  settexmode(static_cast<int32_t>(mtttex(t)), RM_OVERLAY);
  glColor4f(r, g, b, a);
  drawtexquad(x, y, w, h, u / tw, v / th, (u + wl) / tw, (v + hl) / th);
}

void drawtexquad(float x, float y, float w, float h, float u, float v, float du, float dv) {
  const float x0 = toscreenx(x), y0 = toscreeny(y), x1 = toscreenx(x + w), y1 = toscreeny(y + h);
  glBegin(GL_QUADS);
  glTexCoord2f(u, v);
  glVertex2f(x0, y0);
  glTexCoord2f(du, v);
  glVertex2f(x1, y0);
  glTexCoord2f(du, dv);
  glVertex2f(x1, y1);
  glTexCoord2f(u, dv);
  glVertex2f(x0, y1);
  glEnd();
}

void drawninepatch(float x, float y, float w, float h, float b) {
  const float xs[4] = {x - b, x, x + w, x + w + b}, ys[4] = {y - b, y, y + h, y + h + b};
  // The middle cut lies twice at 0.5, so edges and centre stretch the texture's middle line while
  // each corner keeps its quarter.
  const float uv[4] = {0, 0.5f, 0.5f, 1};
  for (int32_t r = 0; r < 3; r++)
    for (int32_t c = 0; c < 3; c++)
      drawtexquad(xs[c], ys[r], xs[c + 1] - xs[c], ys[r + 1] - ys[r], uv[c], uv[r], uv[c + 1], uv[r + 1]);
}

void drawtext(float x, float y, float size, const char *text, float r, float g, float b, float a) {
  // The colour stays set afterwards, and a "##def" in the text returns to fontcolor, not to this
  // colour.
  glColor4f(r, g, b, a);
  textquad(x, y, size, text, -1);
}

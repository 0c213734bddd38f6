/*
 * Turns the queued items into boxes of positioned areas, with frame, title and scrollbar. makebox
 * does the work: it settles size and place, draws the frame, then walks the items downwards,
 * copying each into an area with copyitem and adjusting it with shape. Coordinates grow upwards,
 * so each row subtracts from rowtop. Boxes and their styles share one index, which lets showboxes
 * lay out existing boxes again. Only box 0 scrolls; its position outlives a rebuild if
 * setboxscroll saves it and setscrollbox selects the slot before the new box is made.
 */
#include "gui/layout.h"

#include <algorithm>
#include <cstring>

#include "foundation/strings.h"
#include "foundation/timers.h"
#include "game/settings.h"
#include "gfx/frame.h"
#include "gfx/sprites.h"
#include "gui/boxitems.h"
#include "gui/font.h"
#include "gui/gui.h"
#include "gui/guiareas.h"
#include "gui/guitex.h"

namespace {

// What a re-layout needs of a box's style, kept when it was made.
struct boxstyle {
  int32_t header, headerrow;  // last header item, the header row mark (-1 none)
  float maxh, radiow;
};
boxstyle styles[MAXBOXES];

// A scroll position kept for a later box; KNOBNEVER as the knob means it starts at the top.
struct scrollslot {
  float knob;
  int32_t scroll;
};
scrollslot slots[SCROLLSLOTS] = {{KNOBNEVER, 0}, {KNOBNEVER, 0}, {KNOBNEVER, 0}};
// The slot the next overflowing new box takes over; makebox clears it on use, -1 is none.
int32_t scrollselect = -1;
float keptmousex, keptmousey;

// Numbers out of range fall on the nearest slot instead of outside the array.
int32_t slotof(int32_t n) { return n < 0 ? 0 : n >= SCROLLSLOTS ? SCROLLSLOTS - 1 : n; }

float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// Leaves x and y to makebox, which knows the row; shape may then change size, type and place.
void copyitem(guiarea &g, const boxitem &it) {
  g.w = it.w, g.h = it.h;
  g.action = it.action;
  g.type = it.type;
  g.help = it.help;
  // The hover test skips areas with action 0, so an item that has only help needs an inert action
  // to be found.
  if (g.help >= 0 && g.action == 0) g.action = ACTION_INERT;
  g.red = it.red, g.green = it.green, g.blue = it.blue, g.alpha = it.alpha;
  g.sprfile = it.sprfile, g.sprnr = it.sprnr, g.drawmode = it.drawmode;
  g.effect = it.effect;
  g.hi = it.hi;
  g.u = it.val1, g.v = it.val2;
  g.tex = it.tex;
  g.ptr = it.ptr;
  g.draw = it.draw;
  memcpy(g.text, it.text, ITEMTEXTSIZE);
}

// The title plate and text over a border texture.
void titleplate(const box &b) {
  // Letters are 15 wide here, so tw * 15 is the title's width and tw * 7.5 half of it.
  const float tw = static_cast<float>(textwidth(b.title));
  float a = spritecolor.a;
  // Opacity above 0.7 is stretched towards solid: 0.8 becomes 0.95 and 0.9 reaches the limit of 1.
  if (a > 0.7f) a = (a - 0.7f) * 2.5f + 0.7f;
  if (a > 1) a = 1;
  // Never more than a, so a - f cannot fall below 0. During a fade the 0.3 is used up after 400
  // ms.
  float f = a < 0.3f ? a : 0.3f;
  if (guifadestart) {
    f -= 0.00075f * static_cast<float>(static_cast<int32_t>(timems() - guifadestart));
    if (f < 0) f = 0;
  }
  const uint32_t tex = mtttex(mtt(guititlefile, 0));
  // The plate's middle part reaches 10 beyond the text on each side.
  const float px = b.x + b.w * 0.5f - tw * 7.5f - 10, py = b.y + b.h + titleheight, pw = 20 + 15 * tw;
  // The plate stands behind the whole of the title's letters, its rounded
  // ends as wide as it is high.
  const float ph = 16, pb = py - 4.5f;
  areapart = GP_TITLEPLATE;
  AGS(tex, a - f, a, px - ph, pb, ph, ph, 0, 0, 0.25f, 1);
  AGS(tex, a - f, a, px, pb, pw, ph, 0.25f, 0, 0.75f, 1);
  AGS(tex, a - f, a, px + pw, pb, ph, ph, 0.75f, 0, 1, 1);
  areapart = GP_TITLE;
  guitextca(0, b.x + b.w * 0.5f - tw * 7.5f, b.y + b.h + titleheight - 3, 15, b.tr, b.tg, b.tb, b.ta, b.title);
}

void plainframe(const box &b, float x, float top, float widest, float vh) {
  const guicolour &s = spritecolor;
  if (b.title[0]) {
    const float tw = static_cast<float>(textwidth(b.title));
    areapart = GP_TITLEPLATE;
    AGR(0, x - 2, top + 1.5f, tw * 15 + 4, 15, s.r * 0.5f, s.g * 0.5f, s.b * 0.5f, s.a * 2);
    guirectframe(x - 2, top + 1.5f, tw * 15 + 4, 15, 1.5f, 0, 0, 0, 1);
    areapart = GP_TITLE;
    guitextca(0, x - 1, top + 2, 15, b.tr, b.tg, b.tb, b.ta, b.title);
  }
  areapart = GP_FRAMEFILL;
  AGR(0, x - 2, top - vh, widest + 4, vh, s.r, s.g, s.b, s.a);
  areapart = GP_FRAME;
  guirectframe(x - 2, top - vh, widest + 4, vh, 1.5f, 0, 0, 0, 1);
}

// Type-specific shaping of an area made from an item.
void shape(int32_t ai, const boxitem &it, const box &b, float widest, float boxwidth0, int32_t align,
           float *widestp) {
  guiarea &g = guiareas[ai];
  switch (it.type) {
    case IT_SLIDER:
    case IT_SLIDERF: {
      g.lo = it.lo, g.hi = it.hi;
      // The fraction shown is the value's place in the range: 15 between 10 and 30 gives 0.25. A
      // null pointer counts as value 0.
      const float range = static_cast<float>(it.hi - it.lo);
      float v = 0;
      if (it.ptr) v = it.type == IT_SLIDER ? static_cast<float>(*static_cast<int32_t *>(it.ptr))
                                           : *static_cast<float *>(it.ptr);
      // An empty range has no fraction: the fill stays at the start.
      g.u = range > 0 ? clampf((v - it.lo) / range, 0, 1) : 0;
      g.text[0] = static_cast<char>(250), g.text[1] = 0;
      break;
    }
    case IT_TEXTC2:
      g.type = IT_TEXT;
      // Uses the full height, so it must come before the next line shrinks it: at h 20, val2 0.5
      // and val1 0.25 raise the text by 10 and make it 5 high.
      g.y += it.val2 * g.h;
      g.h = it.val1 * g.h;
      break;
    case IT_ROWS: {
      // One item becomes two text areas. This one keeps the first line and the action in the upper
      // half; the new one below takes the second line and action2. Without a newline only the
      // upper half is made.
      g.h *= 0.5f;
      g.type = IT_TEXT;
      g.y += g.h;
      // areaat subtracts the priority from the distance, so these lines win over a larger area
      // they lie on.
      g.prio = 500;
      char *nl = strchr(g.text, '\n');
      if (!nl) break;
      *nl = 0;
      const guiarea first = g;
      const int32_t k = NGA();
      if (k < 0) break;
      guiarea &s = guiareas[k];
      s = first;
      s.y = first.y - first.h;
      s.action = it.action2;
      // Read from the item, because the area's copy was just cut at the newline.
      mystrcpy(s.text, strchr(it.text, '\n') + 1, ITEMTEXTSIZE);
      break;
    }
    case IT_ROWS3: {
      // At height 30 the lines stand 20, 10 and 0 above the item's foot, each 10 high with its own
      // action.
      g.h /= 3;
      g.type = IT_TEXT;
      g.y += 2 * g.h;
      // The text is split in place, so it works on a copy and leaves the item intact for the next
      // layout.
      char lines[ITEMTEXTSIZE];
      mystrcpy(lines, it.text, sizeof lines);
      char *second = strchr(lines, '\n');
      if (!second) break;
      *second++ = 0;
      char *third = strchr(second, '\n');
      if (third) *third++ = 0;
      mystrcpy(g.text, lines, ITEMTEXTSIZE);
      const guiarea first = g;
      const char *rest[2] = {second, third};
      const int32_t acts[2] = {it.action2, it.action3};
      // Stops at the first line that is absent, or when no area is left.
      for (int32_t r = 0; r < 2 && rest[r]; r++) {
        const int32_t k = NGA();
        if (k < 0) break;
        guiareas[k] = first;
        guiareas[k].y = first.y - first.h * (r + 1);
        guiareas[k].action = acts[r];
        mystrcpy(guiareas[k].text, rest[r], ITEMTEXTSIZE);
      }
      break;
    }
    case IT_RULE:
      g.x = b.x;
      g.w = widest;
      break;
    case IT_RADIO:
      // Centred by the widest radio rather than its own width, so all the buttons stand in one
      // column.
      if (align != IT_LEFT) g.x = b.x + widest * 0.5f - styles[&b - boxes].radiow * 0.5f;
      break;
    case IT_INPUT:
      g.du = b.x + widest - g.x - it.val2;  // the field reaches the box's right edge, wherever the input stands
      g.hi = it.hi;
      g.lo = it.lo;  // 1: masked
      break;
    case IT_SPRITESIZE:
    case IT_SPRITECENT: {
      g.type = IT_SPRITE;
      // Kept at 1 or more, as it is divided by below.
      const float s = it.val1 < 1 ? 1 : it.val1;
      const float sw = static_cast<float>(spritewidth(it.sprfile, it.sprnr));
      const float sh = static_cast<float>(spriteheight(it.sprfile, it.sprnr));
      if (it.type == IT_SPRITESIZE && it.val2 > 0) {
        // Centred in the row's unit square, or filling the room it was given.
        const float u = it.val2;
        // With s 64, a sprite 32 wide and u 40, the width is 20 and x moves by 10, leaving equal
        // room on both sides.
        g.w = sw / s * u;
        g.h = sh / s * u;
        if (sw < s) g.x += (s - sw) * u / (2 * s);
        if (sh < s) g.y += (it.h - g.h) * 0.5f;
        break;
      }
      g.w = sw / s * it.w;
      g.h = sh / s * it.h;
      if (it.type == IT_SPRITESIZE) {
        g.x += (s - sw) * it.w / (2 * s);
      } else {
        g.x += (40 - sw) * it.w / (2 * s);
        g.y += (40 - sh) * it.h / (2 * s);
      }
      break;
    }
    case IT_SPRITESCALE:
      g.type = IT_SPRITE;
      // Only the height is scaled; the next line centres it on the item's height.
      g.h = it.val1 * (it.val2 > 0 ? it.val2 : it.h);
      g.y += (it.h - g.h) * 0.5f;
      break;
    case IT_BAR:
      // A bar without opacity is not drawn as one but becomes a click area.
      if (it.alpha > 0) g.alpha1 = it.alpha;
      else g.type = GA_CLICK;
      // Going through int32_t keeps a negative val2 defined; converting it straight from float to
      // uint16_t would not be.
      g.prio = static_cast<uint16_t>(static_cast<int32_t>(it.val2));
      break;
    case IT_SUBBOX: {
      const float f = fadefx ? 0.5f : 0;
      // sub counts from 1; deeper levels are drawn 4 narrower on each side and slightly fainter.
      const int32_t level = it.sub > 0 ? it.sub - 1 : 0;
      const float top = g.y + it.h * 0.1f;
      g.h = 0;  // the frame's patches take its place
      areapart = GP_SUBFRAME;
      // The edges lie in the margins the sub-box's rows begin and end with.
      if (level == 0)
        guininepatch(it.tex, g.x, top + 2, widest, it.h - 4, 0.05f, 0.05f, 4, 4, 1 - f, 1, 1 - f, 1);
      else
        guininepatch(it.tex, g.x + 4, top + 2, widest - 8, it.h - 4, 0.05f, 0.05f, 4, 4, 0.9f - f, 0.9f,
                     0.9f - f, 0.9f);
      areapart = GP_ITEM;
      break;
    }
    // Changes makebox's own running width, so later rows are centred in the new one: 0.25 to 0.75
    // of 400 gives 200. Based on the starting width, so spacers do not multiply.
    case IT_SPACER:
      *widestp = (it.val2 - it.val1) * boxwidth0;
      break;
    case IT_INPUTML: {
      const char *buf = static_cast<const char *>(it.ptr);
      if (!buf) break;
      const float lh = it.val2 > 0 ? it.val2 : fontsize;
      const int32_t rows = SplitText(buf, it.w / lh);
      const float top = g.y + g.h;
      for (int32_t r = 0; r < rows && r < 12; r++) {
        char line[ITEMTEXTSIZE];
        splitrow(r, line, sizeof line);
        guitextca(0, g.x, top - lh * (r + 1), lh, it.red, it.green, it.blue, it.alpha, line);
      }
      // Takes a free focus without calling focus, which would empty the text.
      if (guiframe.focusinput < 0) guiframe.focusinput = ai;
      break;
    }
    default:
      break;
  }
}

// The width of the row that item i starts, up to its last item or to a tab
// (which places what follows by itself): a centred row is centred whole, not
// by its first item.
float rowspan(int32_t i, int32_t last) {
  // Adds each width plus a gap of a tenth of the item's height; the last gap is taken off again.
  // Widths 50 and 30 at height 10 give 81.
  float w = 0;
  for (int32_t j = i; j <= last; j++) {
    const boxitem &it = boxitems[j];
    if (it.type == IT_TAB || it.type == IT_OVERLAY) return j == i ? it.w : w - (j > i ? 0.1f * boxitems[j - 1].h : 0);
    if (it.type < IT_COLORROW && it.type != IT_LEFT && it.type != IT_CENTRE) w += it.w + 0.1f * it.h;
    if (it.newrow) return w - 0.1f * it.h;
  }
  return w;
}

}  // namespace

// The nearest alignment mark at or before the item decides; without one the row is centred.
int32_t boxalign(int32_t first, int32_t item) {
  for (int32_t i = item; i >= first && i >= 0; i--)
    if (boxitems[i].type == IT_LEFT || boxitems[i].type == IT_CENTRE) return boxitems[i].type;
  return IT_CENTRE;
}

// Counts from item 0, which is where box 0 begins.
static float headerh(int32_t b) { return styles[b].header < 0 ? 0 : itemsheight(0, styles[b].header); }

float boxheaderh() { return highestbox < 0 ? 0 : headerh(0); }

static int32_t scrollmax(int32_t bi) {
  const box &b = boxes[bi];
  const float H = headerh(bi), maxh = styles[bi].maxh;
  // Searches up from the end for the first k whose items k to last, with the header, reach maxh.
  // Item k + 1 is then the top one at full scroll, since makebox shows an item once the running
  // height reaches scroll.
  for (int32_t k = b.last - 1; k >= b.first; k--)
    if (itemsheight(k, b.last) + H >= maxh) return static_cast<int32_t>(itemsheight(0, k + 1));
  return 0;
}

int32_t boxscrollmax() { return highestbox < 0 ? 0 : scrollmax(0); }

void placeknob() {
  if (highestbox < 0) return;
  box &b = boxes[0];
  const int32_t sa = guiframe.scrollarea;
  // Scroll maps evenly onto the track: 50 of 0 to 200 on a track of 100 puts the knob 25 below the
  // top. Without a bar both limits are 0.
  const int32_t lo = sa >= 0 ? guiareas[sa].lo : 0, hi = sa >= 0 ? guiareas[sa].hi : 0;
  // An empty range keeps the knob at the top.
  b.knoby = hi > lo ? b.top - (b.scroll - lo) * b.track / (hi - lo) : b.top;
  if (sa >= 0) guiareas[sa].y = b.knoby - guiareas[sa].h * 0.5f;
}

// makebox uses this position when x or y is -2.
void savemousepos() { keptmousex = vmousex, keptmousey = vmousey; }

void resetboxscroll(int32_t n) {
  n = slotof(n);
  slots[n] = {KNOBNEVER, 0};
  // Any pending selection is dropped too, so the next box does not take over a saved position.
  scrollselect = -1;
}

void setboxscroll(int32_t n) {
  if (highestbox < 0) return;
  slots[slotof(n)] = {boxes[0].knoby, boxes[0].scroll};
}

void setscrollbox(int32_t n) { scrollselect = n < 0 ? -1 : slotof(n); }

int32_t showbox(float x, float y) { return makebox(-1, x, y); }

int32_t showboxsteady(float *top) {
  // Keeps the top edge in place while the content changes: a negative *top centres the box and
  // records its top for later calls.
  if (*top < 0) {
    const int32_t b = showbox(-1, -1);
    if (b >= 0) *top = boxes[b].y + boxes[b].h;
    return b;
  }
  // Down to the screen's foot at the most: then it rises as little as it must.
  const float content = itemsheight(highestbox < 0 ? 0 : boxes[highestbox].last + 1, -1);
  const float vh = content < boxmaxh ? content : boxmaxh;
  // The box's foot stays at least 10 above the screen's: a top of 300 with a height of 350 becomes
  // 360.
  return showbox(-1, *top < vh + 10 ? vh + 10 : *top);
}

void showboxes() {
  // Passes the position as first requested, so codes such as -1 for centred are worked out again
  // for the current screen.
  for (int32_t b = 0; b <= highestbox; b++) makebox(b, boxes[b].reqx, boxes[b].reqy);
}

int32_t makebox(int32_t bi, float x, float y) {
  if (sublevel >= 2) boxvspace(4);
  float widest;
  if (bi < 0) {
    if (highestbox >= MAXBOXES - 1) return -1;
    bi = ++highestbox;
    box &nb = boxes[bi];
    nb = box{};
    mystrcpy(nb.title, pendingtitle, sizeof nb.title);
    nb.tr = titlecolor.r, nb.tg = titlecolor.g, nb.tb = titlecolor.b, nb.ta = titlecolor.a;
    nb.knoby = KNOBNEVER;
    nb.reqx = x, nb.reqy = y;
    // Boxes own consecutive runs of items, each beginning behind the last item of the one before.
    nb.first = bi == 0 ? 0 : boxes[bi - 1].last + 1;
    nb.last = highestitem;
    widest = widestrow > rowwidth ? widestrow : rowwidth;
    boxstyle &st = styles[bi];
    st.header = headermark;
    st.headerrow = -1;
    if (headermark >= 0) {
      for (int32_t i = 0; i <= headermark; i++) st.headerrow += boxitems[i].newrow ? 1 : 0;
    }
    st.maxh = boxmaxh;
    st.radiow = widestradio;
  } else {
    widest = boxes[bi].w;
  }
  box &b = boxes[bi];
  const boxstyle &st = styles[bi];
  // Measured once; 0 marks a height not yet known.
  if (b.contenth == 0) b.contenth = itemsheight(b.first, b.last);
  const float vh = b.contenth < st.maxh ? b.contenth : st.maxh;
  if (b.knoby == KNOBNEVER) {
    if (widest < boxminw) widest = boxminw;
    if (widest > boxtextwidth) widest = boxtextwidth;
    // Only a box that really scrolls takes the saved position, and only once.
    if (b.contenth > st.maxh && scrollselect >= 0) {
      b.knoby = slots[scrollselect].knob;
      b.scroll = slots[scrollselect].scroll;
      scrollselect = -1;
    }
  }
  const float vw = static_cast<float>(vscrw), vhh = static_cast<float>(vscrh);
  // -1 centres, -2 centres on the kept mouse position with 25 to spare at the edges, and anything
  // lower counts from the right: -20 leaves 20 free there.
  if (x == -1) {
    x = vw * 0.5f - widest * 0.5f;
  } else if (x == -2) {
    x = keptmousex - widest * 0.5f;
    if (x > vw - widest - 25) x = vw - widest - 25;
    if (x < 25) x = 25;
  } else if (x < -2) {
    x = vw - widest + x;
  }
  float top;
  // -1 centres a little high, -2 goes by the kept mouse position, and lower values place the foot:
  // -50 puts it 50 above the screen's. Other values are the top edge.
  if (y == -1) {
    top = vhh * 0.5f + vh * 0.5f + 40;
    if (top > vhh - 32) top = vhh - 32;
  } else if (y == -2) {
    top = keptmousey + vh * 0.5f;
    if (top > vhh - 25) top = vhh - 25;
    // Comes last, so a box too high for the screen keeps its foot in view.
    if (top < vh + 25) top = vh + 25;
  } else if (y < -2) {
    top = vh - y;
  } else {
    top = y;
  }
  b.x = x, b.y = top - vh, b.w = widest, b.h = vh, b.top = top;
  // Ties the areas made from here on to this box, until it is reset at the end.
  areabox = bi;
  if (boxframemode) {
    if (activeborder >= 0) {
      SetActiveGUIBorderTexture(guiborderfile);
      areapart = GP_FRAME;
      boxframe(x - 2, top - vh, widest + 4, vh);
      if (b.title[0]) titleplate(b);
    } else {
      plainframe(b, x, top, widest, vh);
    }
  }
  areapart = GP_ITEM;

  const float boxwidth0 = static_cast<float>(static_cast<int32_t>(widest));
  // A cursor of -1 marks the start of a row; cumulative is the content height passed so far,
  // compared with scroll.
  float cursor = -1, rowtop = top, cumulative = 0, counted = 0;
  float prevx = x, prevrowtop = top, savedcursor = -1, savedrowtop = top;
  int32_t band = -1, bandarea = -1;
  float bandtop = 0;
  float rowhigh = 0;      // the highest item of the row so far
  bool over = false;      // the row's items from here are laid over the one before
  bool overnext = false;  // the next item is: a negative gap or a tab back into the last item put it there
  for (int32_t i = b.first; i <= b.last; i++) {
    const boxitem &it = boxitems[i];
    const bool header = i <= st.header;
    // Items that would fall below the visible part are left out. Header items skip this test and
    // the scroll test, so they stay put.
    if (!header && !(rowtop - it.h > top - vh)) continue;
    cumulative += itemrowh(i, &counted);
    // The height is added before this test, so hidden rows count: with scroll 30 and rows of 11,
    // the first two are hidden and the third, at 33, shows.
    if (!header && !(b.scroll <= cumulative)) continue;
    const int32_t align = boxalign(b.first, i);
    switch (it.type) {
      case IT_LEFT:
      case IT_CENTRE:
      case IT_VSPACE:
        if (it.newrow) {
          rowtop -= std::max(rowhigh, 1.1f * it.h);
          rowhigh = 0;
          if (i == st.headerrow) b.top = rowtop;
          cursor = -1;
          over = false;
        }
        continue;
      case IT_OVERLAY:
        over = true;
        savedcursor = cursor, savedrowtop = rowtop;
        // Steps back over the last item by a share of its width: from 200 to 175 if it began at
        // 100 and val1 is 0.25. IT_OVERLAYEND restores the cursor and row.
        cursor = cursor - (cursor - prevx) * it.val1;
        rowtop = prevrowtop;
        continue;
      case IT_OVERLAYEND:
        over = false;
        cursor = savedcursor, rowtop = savedrowtop;
        continue;
      case IT_COLORROW:
        if (band < 0 || it.alpha != 0) {
          band = i, bandtop = rowtop;
          // The area is reserved before those of its rows, and gets its size only when the closing
          // mark shows where the band ends.
          bandarea = NGA();
          if (bandarea >= 0) guiareas[bandarea].type = IT_COLORROW;
        } else {
          if (bandarea >= 0) {
            const boxitem &o = boxitems[band];
            guiarea &g = guiareas[bandarea];
            g.type = IT_BAR;
            g.x = b.x, g.y = rowtop, g.w = widest, g.h = bandtop - rowtop;
            // Areas of height 0 count as unused, so an empty band keeps a trace of height.
            if (g.h <= 0) g.h = 0.001f;
            g.red = o.red, g.green = o.green, g.blue = o.blue, g.alpha = g.alpha1 = o.alpha;
          }
          band = bandarea = -1;
        }
        continue;
      default:
        break;
    }
    areapart = over || overnext ? GP_OVERITEM : GP_ITEM;
    overnext = (it.type == IT_HGAP && it.w < 0) ||
               (it.type == IT_TAB && !it.newrow && cursor >= 0 && b.x + it.w < cursor - 0.1f * it.h - 0.5f);
    const int32_t ai = NGA();
    areapart = GP_ITEM;
    if (ai < 0) continue;
    guiarea &g = guiareas[ai];
    copyitem(g, it);
    // y is the lower edge; the extra tenth is the gap between rows, so an item 20 high below 200
    // stands at 178.
    g.y = rowtop - 1.1f * it.h;
    if (cursor >= 0) g.x = cursor;
    else g.x = align == IT_LEFT ? b.x : b.x + widest * 0.5f - rowspan(i, b.last) * 0.5f;
    if (i == st.headerrow) b.top = g.y;
    shape(ai, it, b, widest, boxwidth0, align, &widest);
    // Taken after shape, which may have moved the area, so an overlay starts from its final place.
    prevx = g.x, prevrowtop = rowtop;
    if (it.type == IT_TAB && !it.newrow) cursor = b.x + it.w;
    else if (it.type >= IT_COLORROW) continue;
    else if (it.newrow) rowtop -= std::max(rowhigh, 1.1f * it.h), cursor = -1, over = false, rowhigh = 0;
    else cursor = g.x + g.w + 0.1f * it.h, rowhigh = std::max(rowhigh, 1.1f * it.h);
  }

  if (bi == 0) {
    // The index belongs to the previous layout, so it is dropped before a new bar is made.
    guiframe.scrollarea = -1;
    if (b.contenth <= st.maxh) {
      // Without a bar a running drag must end, since guievent stops the program on a drag with no
      // scroll area.
      guiframe.dragarea = -1;
    } else {
      b.top -= 10;
      const int32_t sa = NGA();
      if (sa >= 0) {
        guiarea &g = guiareas[sa];
        g.type = GA_SCROLLBAR;
        g.w = 7;
        g.x = b.x + widest + 5;
        if (b.knoby == KNOBNEVER) b.knoby = b.top;
        g.h = fontsize;
        g.y = b.knoby - fontsize * 0.5f;
        g.action = -1;
        g.red = guicolor.r, g.green = guicolor.g, g.blue = guicolor.b, g.alpha = guicolor.a;
        // With the 10 taken off above, this leaves a margin of 10 at both ends: from 400 down to
        // 100 the track is 280.
        b.track = b.top - b.y - 10;
        // The running height includes the header, so scrolling by less than that would hide
        // nothing.
        g.lo = static_cast<int32_t>(headerh(0));
        g.hi = scrollmax(0);
        if (g.hi < g.lo) g.hi = g.lo;
        // leftpress insists on a pointer for a scrollbar; it leads to the box's own scroll value.
        g.ptr = &b.scroll;
        if (b.scroll < g.lo) b.scroll = g.lo;
        if (b.scroll > g.hi) b.scroll = g.hi;
        // A drag in progress follows the bar to its new index.
        if (guiframe.dragarea >= 0) guiframe.dragarea = sa;
        guiframe.scrollarea = sa;
      }
    }
  }
  areabox = -1;
  resetboxdefaults();
  return bi;
}

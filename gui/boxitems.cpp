/*
 * Builds the contents of a GUI box by appending records to the shared boxitems table. A typical
 * adder takes a defaulted record from newboxitem, fills in type, action, size and colour, and
 * passes the index through visible, which counts its width in the current row. Font size, wrapping
 * width, colour and row breaks come from fontsize, boxtextwidth, guicolor and boxnewline, so these
 * must be set before the call. The width must be final when visible runs, while the colour may
 * still change through the returned index. A sub-box frame gets its height only when endsubbox
 * sums the rows added after it.
 */
#include "gui/boxitems.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/strings.h"
#include "gfx/sprites.h"
#include "gui/font.h"
#include "gui/guiformat.h"
#include "gui/guitex.h"

namespace {

// The frame item and the style of each open sub-box level.
int32_t subitem[MAXSUBBOXES], substyle[MAXSUBBOXES];

float fold(float a, float b) { return a > b ? a : b; }

// The row bookkeeping after a visible item: the item that ends its row
// counts with the items and the tab before it in the row, since the box
// must reach past all of them.
void countitem(int32_t i) {
  const boxitem &it = boxitems[i];
  // A tenth of the height is added to the width: at a height of 20, items 50 and 30 wide make a
  // row of 52 + 32 = 84.
  rowwidth += it.w + it.h * 0.1f;
  if (it.newrow) widestrow = fold(widestrow, rowwidth), rowwidth = 0, rowtabbed = 0;
}

// Counts the item in its row and hands the index on, so that an adder can end with it. Call it
// once per item and after w is set, since a later change of w does not reach rowwidth.
int32_t visible(int32_t i) {
  if (i >= 0) countitem(i);
  return i;
}

// The text is copied into the item, so the caller's formatting buffer may go away after the call.
void settext(boxitem &it, const char *text) { mystrcpy(it.text, text, ITEMTEXTSIZE); }

// Takes the components as they are; -1 has no special meaning here.
void paint(boxitem &it, float r, float g, float b, float a) {
  it.red = r, it.green = g, it.blue = b, it.alpha = a;
}

// -1 components take guicolor's.
void setcolourkept(boxitem &it, float r, float g, float b, float a) {
  // Each component is decided alone: (-1, -1, -1, 0.5) keeps guicolor's red, green and blue and
  // sets only the alpha.
  paint(it, r == -1 ? guicolor.r : r, g == -1 ? guicolor.g : g, b == -1 ? guicolor.b : b,
            a == -1 ? guicolor.a : a);
}

// Copies guicolor as it is now, so changing it later affects only items added afterwards.
void usecolour(boxitem &it) { paint(it, guicolor.r, guicolor.g, guicolor.b, guicolor.a); }

// Green of exactly 1 draws untinted, so a tint that is not plain white
// keeps its green just below it.
void tint(boxitem &it, float r, float g, float b, float a) {
  // Alpha counts too: (1, 1, 1, 0.5) is not plain white, so its green becomes 0.99, while (1, 1,
  // 1, 1) is left alone.
  const bool white = r == 1 && g == 1 && b == 1 && a == 1;
  paint(it, r, g == 1 && !white ? 0.99f : g, b, a);
  // Only mode 4 is exchanged; a mode that the caller chose otherwise stays.
  if (it.drawmode == 4) it.drawmode = 14;
}

// Width over height of a fetched sprite; 1 for one without a height.
float spriteaspect(int32_t file, int32_t nr) {
  const int32_t h = spriteheight(file, nr);
  return h > 0 ? static_cast<float>(spritewidth(file, nr)) / h : 1;
}

// A sprite item with the sprite fetched; its width over its height.
int32_t spriteitem(int32_t type, int32_t action, int32_t file, int32_t nr, int32_t mode, float *aspect) {
  // The index does not go through visible here, because the width is still the default. The caller
  // sets it and then calls visible itself.
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  // Fetched only once there is a record for it, and before spriteaspect, which expects a fetched
  // sprite.
  gettex(file, nr, mode);
  *aspect = spriteaspect(file, nr);
  boxitem &it = boxitems[i];
  it.type = static_cast<uint16_t>(type);
  it.action = action;
  it.sprfile = static_cast<uint16_t>(file), it.sprnr = static_cast<uint16_t>(nr);
  it.drawmode = static_cast<uint16_t>(mode);
  return i;
}

// The item starts as a square of one fontsize. Only IT_SPRITESIZE can outgrow it; IT_SPRITECENT
// keeps the square whatever the size of its picture.
int32_t sizedsprite(int32_t type, int32_t action, int32_t file, int32_t nr, int32_t mode, int32_t size) {
  float aspect;
  const int32_t i = spriteitem(type, action, file, nr, mode, &aspect);
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.val1 = static_cast<float>(size);
  it.h = it.w = fontsize;
  // The test of size also keeps the divisions below from dividing by zero.
  if (type == IT_SPRITESIZE && size > 0) {
    // A picture larger than its size takes the room it is drawn in, so that
    // it covers neither its neighbours in the row nor the row above.
    it.val2 = fontsize;  // the unit that the size is counted in
    // A sprite 80 wide and 30 high with size 40 at fontsize 20 gets a width of 80 / 40 * 20 = 40,
    // while its height of 15 is raised to 20.
    it.w = std::max(fontsize, static_cast<float>(spritewidth(file, nr)) / size * fontsize);
    it.h = std::max(fontsize, static_cast<float>(spriteheight(file, nr)) / size * fontsize);
  }
  return visible(i);
}

int32_t sizedspritec(int32_t type, int32_t action, int32_t file, int32_t nr, int32_t mode, int32_t size, float r,
                     float g, float b, float a) {
  const int32_t i = sizedsprite(type, action, file, nr, mode, size);
  // The item is already counted in its row, which is fine as a tint changes only colour and
  // drawmode.
  if (i >= 0) tint(boxitems[i], r, g, b, a);
  return i;
}

// An item that takes no part in the row widths.
int32_t marker(int32_t type, float w) {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitems[i].type = static_cast<uint16_t>(type);
  boxitems[i].w = w;
  // Cleared even when boxnewline is set: a marker stands before the items it acts on and must not
  // end their row.
  boxitems[i].newrow = 0;
  return i;
}

// boxtextw reads the global fontsize, so the scale is set around the call and put back after it.
// The rows keep the scaled height, and larger text wraps sooner: with boxtextwidth 360 and
// fontsize 20 a row holds 18 units, at a scale of 1.125 it holds 360 / 22.5 = 16.
int32_t textat(int32_t action, float scale, const char *text) {
  const float keep = fontsize;
  fontsize *= scale;
  const int32_t i = boxtextw(action, boxtextwidth, text);
  fontsize = keep;
  return i;
}

// boxtextw returns only its last row, so the earlier rows of a wrapped text stay in guicolor.
int32_t colouredtext(int32_t action, float r, float g, float b, float a, const char *text) {
  const int32_t i = boxtextw(action, boxtextwidth, text);
  if (i >= 0) setcolourkept(boxitems[i], r, g, b, a);
  return i;
}

// Two lines of text, each measured at half the font, in an item one fontsize high. Lines of 10 and
// 14 units at fontsize 20 make it 14 * 20 * 0.5 = 140 wide.
int32_t rowsitem(int32_t action1, int32_t action2, const char *text) {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = IT_ROWS;
  it.action = action1, it.action2 = action2;
  // The item keeps the text with its line break; the split below serves only to measure it.
  settext(it, text);
  usecolour(it);
  char first[1000];
  mystrcpy(first, text, sizeof first);
  const char *second = "";
  // Without a line break second stays empty and the first line alone sets the width.
  if (char *nl = strchr(first, '\n')) *nl = 0, second = nl + 1;
  it.w = static_cast<float>(std::max(textwidth(first), textwidth(second)) * fontsize * 0.5);
  return visible(i);
}

int32_t toggleitem(int32_t action, int32_t *value, const char *text) {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = IT_TOGGLE;
  it.action = action;
  // The item holds the pointer and not the value, so the variable must live as long as the item is
  // in the table.
  it.ptr = value;
  settext(it, text);
  it.w = static_cast<float>(textwidth(it.text) * fontsize + 20);
  usecolour(it);
  return visible(i);
}

// Sets the colour for the items added next: black for style 1, white for any other.
void setsubboxcolor(int32_t style) {
  static const guicolour first = {0, 0, 0, 1}, second = {1, 1, 1, 1};
  guicolor = style == 1 ? first : second;
}

// A coloured item of a given width, with the value its type draws by.
int32_t paintedwide(int32_t type, int32_t action, float width, float value, float r, float g, float b, float a) {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = static_cast<uint16_t>(type);
  it.action = action;
  it.w = width;
  // What val1 means depends on the type: the fraction for a gauge, the height for IT_RULEC, and 0
  // for a bar.
  it.val1 = value;
  paint(it, r, g, b, a);
  return visible(i);
}

}  // namespace

// Appends after highestitem; the last index used is MAXBOXITEMS - 1. The record is reset first, so
// that nothing of an item that had this place before shows through.
int32_t newboxitem() {
  if (highestitem >= MAXBOXITEMS - 1) return -1;
  boxitem &it = boxitems[++highestitem];
  it = boxitem{};
  it.h = it.w = fontsize;
  paint(it, 1, 1, 1, 1);
  it.help = -1;
  it.sprfile = NOSPRITEFILE;
  it.drawmode = 4;
  // Whether the item ends its row is settled here, so a change of boxnewline acts only on items
  // added later.
  it.newrow = static_cast<uint16_t>(boxnewline);
  return highestitem;
}

// An item adds only what it rises above those before it in the row: heights of 20 and 30 give 22
// and then 33 - 22 = 11, together 33. *counted must start at 0 and be handed on from item to item
// in table order.
float itemrowh(int32_t item, float *counted) {
  const boxitem &it = boxitems[item];
  // These leave *counted as it is, so a marker or overlay in the middle of a row does not disturb
  // the row's height.
  if (it.type >= IT_COLORROW || it.type == IT_LEFT || it.type == IT_CENTRE || it.type == IT_OVERLAY) return 0;
  if (it.type == IT_TAB && !it.newrow) return 0;  // a position, not a picture: no height of its own
  // A row is as high as its highest item.
  const float h = 1.1f * it.h > *counted ? 1.1f * it.h - *counted : 0;
  *counted = it.newrow ? 0 : *counted + h;
  return h;
}

// A last beyond the table's end also means the last item, and a first beyond last gives 0.
// Counting starts afresh at first, so it should be the start of a row.
float itemsheight(int32_t first, int32_t last) {
  if (last < 0 || last > highestitem) last = highestitem;
  float sum = 0, counted = 0;
  for (int32_t i = std::max(first, 0); i <= last; i++) sum += itemrowh(i, &counted);
  return sum;
}

// Adds one item per wrapped row. If the table fills up on the way, the rows already added stay and
// the result is still -1.
int32_t boxtextw(int32_t action, float width, const char *text) {
  // Text is measured in units of the font, so the width is divided by fontsize; one of 0 or less
  // leaves the width undivided.
  const int32_t rows = SplitText(text, fontsize > 0 ? width / fontsize : width);
  int32_t last = -1;
  for (int32_t r = 0; r < rows; r++) {
    const int32_t i = newboxitem();
    if (i < 0) return -1;
    boxitem &it = boxitems[i];
    it.type = IT_TEXT;
    it.action = action;
    // Copies one byte less than the row's stored length, and at most what leaves room for the
    // closing zero. A length of 0 gives an empty text instead of a negative count.
    const int32_t n = std::min(strowlen[r] - 1, ITEMTEXTSIZE - 1);
    memcpy(it.text, strowstart[r], static_cast<size_t>(std::max(n, 0)));
    it.text[std::max(n, 0)] = 0;
    it.w = static_cast<float>(textwidth(it.text) * fontsize);
    usecolour(it);
    last = visible(i);
  }
  return last;
}

int32_t boxtext(int32_t action, const char *fmt, ...) {
  FORMAT(text, BOXFORMATSIZE, fmt);
  return boxtextw(action, boxtextwidth, text);
}

int32_t boxtextx(int32_t action, const char *fmt, ...) {
  FORMAT(text, BOXFORMATSIZE, fmt);
  // Tidied before the split, so that the rows are wrapped by the text they will show.
  tidytext(text, 0);
  return boxtextw(action, boxtextwidth, text);
}

int32_t boxtextlarge(int32_t action, const char *fmt, ...) {
  FORMAT(text, BOXFORMATSIZE, fmt);
  return textat(action, 1.125f, text);
}

int32_t boxtextsmall(int32_t action, const char *fmt, ...) {
  FORMAT(text, BOXFORMATSIZE, fmt);
  return textat(action, 0.8f, text);
}

int32_t boxtextc(int32_t action, float r, float g, float b, float a, const char *fmt, ...) {
  FORMAT(text, BOXFORMATSIZE, fmt);
  return colouredtext(action, r, g, b, a, text);
}

int32_t boxtextc2(int32_t action, float r, float g, float b, float a, float size, float raise, const char *fmt,
                  ...) {
  FORMAT(text, BOXFORMATSIZE, fmt);
  const int32_t i = colouredtext(action, r, g, b, a, text);
  // Only the last row changes its type. Its width was already counted at the plain fontsize, and
  // size does not alter it.
  if (i >= 0) boxitems[i].type = IT_TEXTC2, boxitems[i].val1 = size, boxitems[i].val2 = raise;
  return i;
}

int32_t boxtextfade(int32_t action, const char *fmt, ...) {
  FORMAT(text, BOXFORMATSIZE, fmt);
  // The alpha becomes 0.5 outright, not half of guicolor's.
  return colouredtext(action, -1, -1, -1, 0.5f, text);
}

int32_t boxtexten(int32_t action, const char *fmt, ...) {
  FORMAT(text, BOXFORMATSIZE, fmt);
  // A text without an action is shown at half alpha, one with an action at full alpha, whatever
  // guicolor has.
  return colouredtext(action, -1, -1, -1, action ? 1 : 0.5f, text);
}

int32_t boxtexttrunc(int32_t action, float width, const char *fmt, ...) {
  FORMAT(text, 1000, fmt);
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = IT_TEXT;
  it.action = action;
  // Cut to a single row, where boxtext would wrap; the item's width is then that of the cut text.
  settext(it, CutText(text, fontsize > 0 ? width / fontsize : width));
  it.w = static_cast<float>(textwidth(it.text) * fontsize);
  usecolour(it);
  return visible(i);
}

int32_t boxrows(int32_t action1, int32_t action2, const char *fmt, ...) {
  FORMAT(text, 1000, fmt);
  return rowsitem(action1, action2, text);
}

int32_t boxrowsc(int32_t action1, int32_t action2, float r, float g, float b, float a, const char *fmt, ...) {
  FORMAT(text, 1000, fmt);
  const int32_t i = rowsitem(action1, action2, text);
  // The colour is taken as given: -1 does not stand for guicolor's component, as it does in
  // boxtogglec.
  if (i >= 0) paint(boxitems[i], r, g, b, a);
  return i;
}

int32_t boxtoggle(int32_t action, int32_t *value, const char *fmt, ...) {
  FORMAT(text, 1000, fmt);
  return toggleitem(action, value, text);
}

int32_t boxtogglec(int32_t action, int32_t *value, float r, float g, float b, float a, const char *fmt, ...) {
  FORMAT(text, 1000, fmt);
  const int32_t i = toggleitem(action, value, text);
  if (i >= 0) setcolourkept(boxitems[i], r, g, b, a);
  return i;
}

static int32_t radioitem(int32_t action, int32_t selected, int32_t disabled, const char *text) {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = IT_RADIO;
  settext(it, text);
  it.w = static_cast<float>(textwidth(it.text) * fontsize + 20);
  it.val1 = selected ? 1 : 0;
  // A disabled button loses its action here and half its alpha below, so an alpha of 0.8 becomes
  // 0.4.
  it.action = disabled ? 0 : action;
  usecolour(it);
  if (disabled) it.alpha *= 0.5f;
  // Tracked over all rows, apart from the row widths.
  widestradio = fold(widestradio, it.w);
  return visible(i);
}

int32_t boxradio(int32_t action, int32_t selected, int32_t disabled, const char *fmt, ...) {
  FORMAT(text, 1000, fmt);
  return radioitem(action, selected, disabled, text);
}

int32_t boxradio2(int32_t action, int32_t selected, const char *fmt, ...) {
  FORMAT(text, 1000, fmt);
  return radioitem(action, selected, 0, text);
}

int32_t boxinput(char *buffer, int32_t maxlen, int32_t enteraction, float labelwidth, const char *fmt, ...) {
  FORMAT(label, 1000, fmt);
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = IT_INPUT;
  settext(it, label);
  const float lw = labelwidth == -1 ? static_cast<float>(textwidth(it.text) * fontsize) : labelwidth;
  // Label, 0.7 of fontsize for each character, and 20 more: without a label, 10 characters at
  // fontsize 20 take 140 + 20 = 160.
  it.w = lw + fontsize * 0.7f * maxlen + 20;
  it.action = -2;
  it.hi = maxlen;
  // action is taken by the field's own -2, so the action for Enter travels in val1 as a float.
  it.val1 = static_cast<float>(enteraction);
  it.val2 = lw;
  it.ptr = buffer;
  usecolour(it);
  return visible(i);
}

int32_t boxinputmask(char *buffer, int32_t maxlen, int32_t enteraction) {
  const int32_t i = boxinput(buffer, maxlen, enteraction, 0, "%s", "");
  // A masked field is a plain one with an empty label of width 0; lo set to 1 is all that sets it
  // apart.
  if (i >= 0) boxitems[i].lo = 1;
  return i;
}

int32_t boxinputml(int32_t enteraction, char *buffer, int32_t maxlen) {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = IT_INPUTML;
  // Room for 12 lines. The font size can then no longer be read from h, so val2 keeps it.
  it.h = 12 * fontsize;
  // 1000 characters at fontsize 20 would come to 14000, so boxtextwidth is the limit.
  it.w = std::min(maxlen * fontsize * 0.7f, boxtextwidth);
  it.action = -2;
  it.val1 = static_cast<float>(enteraction);
  it.val2 = fontsize;
  it.hi = maxlen;
  it.ptr = buffer;
  usecolour(it);
  return visible(i);
}

int32_t boxslider(float width, int32_t lo, int32_t hi, int32_t style, int32_t *value, float r, float g, float b,
                  float a, int32_t look, int32_t shownmax) {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = IT_SLIDER;
  it.action = -1;
  it.h = fontsize;
  it.w = width;
  it.lo = lo, it.hi = hi;
  // The slider uses sub for its style and, further down, sprnr for its look; sprfile stays
  // NOSPRITEFILE.
  it.sub = static_cast<uint16_t>(style);
  it.ptr = value;
  paint(it, r, g, b, a);
  it.sprnr = static_cast<uint16_t>(look);
  // The ratio of shownmax to the slider's upper end: hi 20 with shownmax 200 gives 10. A hi below
  // 1 counts as 1, which avoids a division by zero.
  it.val2 = static_cast<float>(shownmax) / static_cast<float>(hi < 1 ? 1 : hi);
  return visible(i);
}

int32_t boxslider2(float width, int32_t lo, int32_t hi, int32_t style, int32_t *value, float r, float g, float b,
                   float a, int32_t look) {
  // With shownmax equal to hi the ratio is 1 for any hi from 1 up.
  return boxslider(width, lo, hi, style, value, r, g, b, a, look, hi);
}

int32_t boxgauge(int32_t action, float width, float fraction, float r, float g, float b, float a) {
  return paintedwide(IT_GAUGE, action, width, fraction, r, g, b, a);
}

int32_t boxsprite(int32_t action, int32_t file, int32_t nr, int32_t mode) {
  float aspect;
  const int32_t i = spriteitem(IT_SPRITE, action, file, nr, mode, &aspect);
  if (i < 0) return -1;
  // The height stays one fontsize: a sprite of 60 by 30 at fontsize 20 is 40 wide.
  boxitems[i].w = fontsize * aspect;
  return visible(i);
}

int32_t boxspritec(int32_t action, int32_t file, int32_t nr, int32_t mode, float r, float g, float b, float a) {
  const int32_t i = boxsprite(action, file, nr, mode);
  if (i >= 0) tint(boxitems[i], r, g, b, a);
  return i;
}

void boxtint(int32_t i, float r, float g, float b, float a) {
  if (i >= 0) tint(boxitems[i], r, g, b, a);
}

int32_t boxspritesize(int32_t action, int32_t file, int32_t nr, int32_t mode, int32_t size) {
  return sizedsprite(IT_SPRITESIZE, action, file, nr, mode, size);
}
int32_t boxsprite30(int32_t action, int32_t file, int32_t nr, int32_t mode) {
  return boxspritesize(action, file, nr, mode, 30);
}
int32_t boxsprite40(int32_t action, int32_t file, int32_t nr, int32_t mode) {
  return boxspritesize(action, file, nr, mode, 40);
}
int32_t boxsprite50(int32_t action, int32_t file, int32_t nr, int32_t mode) {
  return boxspritesize(action, file, nr, mode, 50);
}
int32_t boxsprite60(int32_t action, int32_t file, int32_t nr, int32_t mode) {
  return boxspritesize(action, file, nr, mode, 60);
}
int32_t boxsprite80(int32_t action, int32_t file, int32_t nr, int32_t mode) {
  return boxspritesize(action, file, nr, mode, 80);
}
int32_t boxsprite100(int32_t action, int32_t file, int32_t nr, int32_t mode) {
  return boxspritesize(action, file, nr, mode, 100);
}
int32_t boxsprite80c(int32_t action, int32_t file, int32_t nr, int32_t mode, float r, float g, float b, float a) {
  return sizedspritec(IT_SPRITESIZE, action, file, nr, mode, 80, r, g, b, a);
}

int32_t boxspritecent(int32_t action, int32_t file, int32_t nr, int32_t mode, int32_t size) {
  return sizedsprite(IT_SPRITECENT, action, file, nr, mode, size);
}
int32_t boxspritecent40(int32_t action, int32_t file, int32_t nr, int32_t mode) {
  return boxspritecent(action, file, nr, mode, 40);
}
int32_t boxspritecent40c(int32_t action, int32_t file, int32_t nr, int32_t mode, float r, float g, float b,
                         float a) {
  return sizedspritec(IT_SPRITECENT, action, file, nr, mode, 40, r, g, b, a);
}

// The scale always acts on the width, but on the height only above 1. At fontsize 20 a square
// sprite is 10 wide and 20 high at scale 0.5, and 40 by 40 at scale 2, with the 20 kept in val2.
int32_t boxspritescalec(int32_t action, int32_t file, int32_t nr, int32_t mode, float r, float g, float b, float a,
                        float scale) {
  float aspect;
  const int32_t i = spriteitem(IT_SPRITESCALE, action, file, nr, mode, &aspect);
  if (i < 0) return -1;
  boxitems[i].val1 = scale;
  boxitems[i].w = fontsize * aspect * scale;
  if (scale > 1) {
    // Larger than a line: the row grows to hold it.
    boxitems[i].val2 = fontsize;
    boxitems[i].h = fontsize * scale;
  }
  tint(boxitems[i], r, g, b, a);
  return visible(i);
}

int32_t boxspritescale(int32_t action, int32_t file, int32_t nr, int32_t mode, float scale) {
  // Plain white leaves the green at 1, but mode 4 still becomes 14 on the way through tint, which
  // boxsprite does not do.
  return boxspritescalec(action, file, nr, mode, 1, 1, 1, 1, scale);
}

int32_t boximage(int32_t action, float scale, int32_t mipmaps, const char *fmt, ...) {
  FORMAT(name, 2500, fmt);
  // Looked up before an item is taken, so that a picture that fails to load leaves no blank item
  // in the box.
  const int32_t t = mtt(name, mipmaps);
  if (t < 0) return -1;
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = IT_TEX;
  it.action = action;
  it.tex = mtttex(t);
  it.drawmode = 2;
  float f = scale;
  // The factor is the width in fontsizes: a picture of 200 by 100 gives 2, so 40 at fontsize 20. A
  // picture without a height counts as square.
  if (scale == -1) f = mttheight(t) > 0 ? static_cast<float>(mttwidth(t)) / mttheight(t) : 1;
  it.w = fontsize * f;
  return visible(i);
}

int32_t boxtex(int32_t action, float factor, uint32_t tex, int32_t mode) {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = IT_TEX;
  it.action = action;
  it.tex = tex;
  it.w = fontsize * factor;
  it.drawmode = static_cast<uint16_t>(mode);
  return visible(i);
}

int32_t boxtexc(int32_t action, float factor, uint32_t tex, int32_t mode, float r, float g, float b, float a) {
  const int32_t i = boxtex(action, factor, tex, mode);
  if (i >= 0) paint(boxitems[i], r, g, b, a);
  return i;
}

int32_t boxbar(int32_t action, float width, float r, float g, float b, float a) {
  return paintedwide(IT_BAR, action, width, 0, r, g, b, a);
}

int32_t boxbarf(int32_t action, float r, float g, float b, float a) { return boxbar(action, fontsize, r, g, b, a); }

int32_t boxrule() {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = IT_RULE;
  // Half a line high: at fontsize 20 the rule adds 1.1 * 10 = 11 to the box height when alone in
  // its row.
  it.h = fontsize * 0.5f;
  it.w = fontsize;
  paint(it, guicolor.r, guicolor.g, guicolor.b, guicolor.a * 0.5f);
  return visible(i);
}

int32_t boxrulec(int32_t action, float width, float height, float r, float g, float b, float a) {
  // The height goes to val1 and not to h, so the row is still counted as one fontsize high.
  return paintedwide(IT_RULEC, action, width, height, r, g, b, a);
}

int32_t boxvspace(float h) {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitems[i].type = IT_VSPACE;
  // itemrowh adds its tenth here too: an h of 4 in a row of its own makes 4.4. Beside a higher
  // item it adds nothing.
  boxitems[i].h = h;
  boxitems[i].w = 1;
  return visible(i);
}

int32_t boxhgap(float w) {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitems[i].type = IT_HGAP;
  // The height stays one fontsize, so a gap alone in a row still makes a full line.
  boxitems[i].w = w;
  return visible(i);
}

int32_t boxtab(float x) {
  const int32_t i = marker(IT_TAB, x);
  // A tab is a position and not a step, so it replaces the width so far: after boxtab(120) an item
  // 30 wide and 20 high brings the row to 120 + 32 = 152.
  if (i >= 0) rowwidth = x, rowtabbed = 1;
  return i;
}

int32_t boxmarker(int32_t type) { return marker(type, 0); }

int32_t boxoverlay(float fraction) {
  // Read before newboxitem, which moves highestitem on to the overlay itself.
  const int32_t prev = highestitem;
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitems[i].type = IT_OVERLAY;
  boxitems[i].val1 = fraction;
  if (prev >= 0) {
    // The item before must not end its row, so that what follows shares the row with it; its width
    // is taken back because the two lie over each other.
    boxitems[prev].newrow = 0;
    rowwidth -= boxitems[prev].w;
  }
  return i;
}

int32_t boxoverlay1() { return boxoverlay(1); }

// Stays out of the row widths, and its type keeps it out of the heights.
int32_t boxspacer(float a, float b) {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitems[i].type = IT_SPACER;
  boxitems[i].val1 = a, boxitems[i].val2 = b;
  return i;
}

int32_t boxcolorrow(float r, float g, float b, float a) {
  // Almost no width or height, so the marker itself takes up no room.
  const int32_t i = marker(IT_COLORROW, 0.00001f);
  if (i < 0) return -1;
  boxitems[i].h = 0.00001f;
  paint(boxitems[i], r, g, b, a);
  return i;
}

int32_t boxcustom(int32_t action, float width, float value, itemdrawfn fn) {
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = IT_CUSTOM;
  it.action = action;
  it.w = width;
  // The height stays one fontsize whatever fn draws, so the row makes no extra room for it.
  it.draw = fn;
  it.val1 = value;
  return visible(i);
}

int32_t boxcustomf(int32_t action, float value, itemdrawfn fn) { return boxcustom(action, fontsize, value, fn); }

int32_t boxstripe(int32_t style, float width) {
  // Added for every style, so that rows with and without a stripe start at the same place.
  boxtab(0);
  if (style != 0 && style != 2) return -1;
  const int32_t bar = boxbar(0, width, 0.7f, 0.3f, 0.2f, style == 0 ? 0.4f : 0.1f);
  // Lets the row's own items, added next, come over the bar.
  if (bar >= 0) boxoverlay1();
  return bar;
}

// A sub-box's frame runs in the margins around its rows, so that no line of
// it crosses their letters or those of the rows before and after it.
int32_t beginsubbox(int32_t style) {
  if (sublevel >= MAXSUBBOXES) return -1;
  boxmarker(IT_LEFT);
  // A nested frame keeps more distance from the rows above it: 7.7 against 2.2 of box height on a
  // row of its own.
  boxvspace(sublevel == 1 ? 7 : 2);
  const int32_t i = newboxitem();
  if (i < 0) return -1;
  boxitem &it = boxitems[i];
  it.type = IT_SUBBOX;
  it.sub = static_cast<uint16_t>(sublevel + 1);
  it.tex = subboxtexture(style);
  // endsubbox needs the index to set the height, and the style to bring back an outer box's
  // colour. The level opens only here, so after a result of -1 a call of endsubbox would close the
  // box around it.
  subitem[sublevel] = i, substyle[sublevel] = style;
  sublevel++;
  setsubboxcolor(style);
  return i;
}

// Closes the innermost sub-box. The space added first counts to the frame, the one added after
// measuring lies outside it: two text rows at fontsize 20 give 22 + 22 + 2.2 = 46.2.
int32_t endsubbox() {
  if (sublevel <= 0) return -1;
  boxvspace(2);
  const int32_t i = subitem[--sublevel];
  // Frame items of nested boxes add no height but their rows do, so an outer frame reaches around
  // the inner one.
  boxitems[i].h = itemsheight(i + 1, -1);
  if (sublevel == 0) {
    guicolor = savedguicolor;
    boxvspace(6);
  } else {
    // Still inside another sub-box, so its colour returns and not the one from outside.
    setsubboxcolor(substyle[sublevel - 1]);
  }
  return i;
}

/*
 * Owns the GUI's tables and style state, and implements the calls with which a screen fills them.
 * The style setters only write globals, so a setting counts for what is added after it. Shortcuts
 * and help texts go into fixed tables, and the functions that add them return an index, or -1 when
 * there is no room. cleargui has to come before a screen's own setup, because it empties the
 * tables and puts the per-box style back to its defaults.
 */
#include "gui/guidata.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/strings.h"
#include "gfx/frame.h"
#include "gui/font.h"
#include "gui/guistart.h"
#include "gui/guitex.h"

box boxes[MAXBOXES];
int32_t highestbox = -1;
boxitem boxitems[MAXBOXITEMS];
int32_t highestitem = -1;
guiarea guiareas[MAXGUIAREAS];
int32_t highestarea = -1;
shortcut shortcuts[MAXSHORTCUTS];
int32_t highestshortcut = -1;
char helptexts[MAXHELPTEXTS][HELPTEXTSIZE];
int32_t highesthelp = -1;

float fontsize = 15;
int32_t boxnewline = 1;
float boxtextwidth = 700, boxminw = 100, boxmaxh = 525;
guicolour guicolor = {1, 1, 1, 1}, spritecolor = {1, 1, 1, 0.8f}, titlecolor = {0, 0, 0, 0.8f};
guicolour savedguicolor = {1, 1, 1, 1};
guicolour deftitlecolor = {0, 0, 0, 0.8f};
char pendingtitle[101];
int32_t headermark = -1;
int32_t closeaction;
int32_t boxframemode = 1;
int32_t firstnewitem;
float widestrow, rowwidth, widestradio;
int32_t rowtabbed;
int32_t sublevel;

// Filled by position, so a field added to guiframestate has to be added here and in cleargui
// alike.
guiframestate guiframe = {-1, -1, -1, 0, -1, -1, 0, -1, -1, 1};
float clickoffx, clickoffy;

int32_t guifade = 1;
int32_t guifastgrx;
int32_t guiscrollkeys[2];

void resetboxdefaults() {
  widestrow = rowwidth = widestradio = 0;
  rowtabbed = 0;
  fontsize = 15;
  boxnewline = 1;
  pendingtitle[0] = 0;
  titlecolor = deftitlecolor;
  // A virtual screen of 800 by 600 gives height 525 and text width 700, the same as the initial
  // values above.
  boxmaxh = static_cast<float>(vscrh - 75);
  boxtextwidth = static_cast<float>(vscrw - 100);
  boxminw = 100;
  headermark = -1;
  closeaction = 0;
  boxframemode = 1;
  // The next item added opens the new box; setnewline relies on this to leave earlier boxes alone.
  firstnewitem = highestitem + 1;
}

void cleargui() {
  // Areas are free by their height; only the used part needs clearing.
  for (int32_t i = 0; i <= highestarea; i++) guiareas[i].h = 0;
  // Must follow the loop above, which still needs the old highestarea as its bound.
  highestbox = highestitem = highestarea = highestshortcut = highesthelp = -1;
  // putshortcut takes any slot whose action is 0, so the whole table is cleared.
  for (shortcut &s : shortcuts) s.action = 0;
  guiframe = {-1, -1, -1, 0, -1, -1, 0, -1, -1, 1};
  // The open sub-boxes' frame items are gone with the items.
  sublevel = 0;
  // Runs after highestitem is -1, so firstnewitem becomes 0. guicolor, spritecolor and
  // deftitlecolor are not reset and carry over to the next screen.
  resetboxdefaults();
}

void setfontsize(float size) { fontsize = size; }
void setfontscale(float factor) { fontsize = 15 * factor; }

void setnewline(int32_t flag) {
  // Only a switch from off to on closes a row, and only if this box already has an item; otherwise
  // the previous box's last item would get the row end.
  if (flag && !boxnewline && highestitem >= firstnewitem) {
    boxitems[highestitem].newrow = 1;
    // With widestrow 250 and rowwidth 320, widestrow becomes 320 and the next row starts from 0.
    if (rowwidth > widestrow) widestrow = rowwidth;
    rowwidth = 0;
    rowtabbed = 0;
  }
  boxnewline = flag;
}

void setboxtextw(float w) { boxtextwidth = w; }
void setboxminw(float w) { boxminw = w; }
void setboxw(float w) { boxtextwidth = boxminw = w; }
void setboxmaxh(float h) { boxmaxh = h; }

static void setcolour(guicolour &c, float r, float g, float b, float a) {
  if (r >= 0) c.r = r;
  if (g >= 0) c.g = g;
  if (b >= 0) c.b = b;
  if (a >= 0) c.a = a;
}

void setguicolor(float r, float g, float b, float a) {
  setcolour(guicolor, r, g, b, a);
  // Saves the merged colour, not the arguments: -1, 0.5, -1, -1 on white saves 1, 0.5, 1, 1.
  savedguicolor = guicolor;
}

void setspritecolor(float r, float g, float b, float a) { setcolour(spritecolor, r, g, b, a); }

void setboxcolor(float r, float g, float b, float a) {
  setcolour(deftitlecolor, r, g, b, a);
  // Also replaces a colour that boxtitlec set for the pending box.
  titlecolor = deftitlecolor;
}

static void settitle(const char *fmt, va_list ap) {
  if (!fmt) {
    mystrcpy(pendingtitle, "<null>", sizeof pendingtitle);
    return;
  }
  vsnprintf(pendingtitle, sizeof pendingtitle, fmt, ap);
}

// Over a border texture the title plate needs room above the box.
static void titleroom() {
  // Without a border the minimum width stays as it is. Otherwise it is only raised: a textwidth of
  // 6 asks for 120, so 100 becomes 120. A later setboxminw or setboxw overwrites the result.
  if (activeborder < 0) return;
  const float w = static_cast<float>(textwidth(pendingtitle) * 20);
  if (boxminw < w) boxminw = w;
  if (boxminw < 100) boxminw = 100;
}

void boxtitle(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  settitle(fmt, ap);
  va_end(ap);
  titleroom();
}

void boxtitlec(float r, float g, float b, float a, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  settitle(fmt, ap);
  va_end(ap);
  // Changes titlecolor alone, so the colour lasts until resetboxdefaults copies the default back.
  if (r != -1) titlecolor.r = r;
  if (g != -1) titlecolor.g = g;
  if (b != -1) titlecolor.b = b;
  if (a != -1) titlecolor.a = a;
  titleroom();
}

void setcloseaction(int32_t action) { closeaction = action; }

void markitems() { headermark = highestitem; }

void dropitems(int32_t n) {
  if (highestitem < 0) return;
  highestitem -= n;
  if (highestitem < 0) highestitem = 0;
}

// Takes the lowest free slot. The action must not be 0, as the slot would still count as free and
// be handed out again.
static int32_t putshortcut(int32_t action, int32_t key) {
  for (int32_t i = 0; i < MAXSHORTCUTS; i++) {
    if (shortcuts[i].action) continue;
    shortcuts[i].action = action;
    shortcuts[i].key = key;
    // A reused slot can lie below the highest one, so the index is only ever raised here.
    if (i > highestshortcut) highestshortcut = i;
    return i;
  }
  dbgprintf("Warning: out of shortcuts\n");
  return -1;
}

int32_t addshortcut(int32_t action, int32_t key) { return putshortcut(action, key); }
// Key 65 is stored as 100065 here, as 200065 with Alt and as -65 by addshortcutheld.
int32_t addshortcutctrl(int32_t action, int32_t key) { return putshortcut(action, key + SHORTCUT_CTRL); }
int32_t addshortcutalt(int32_t action, int32_t key) { return putshortcut(action, key + SHORTCUT_ALT); }
int32_t addshortcutheld(int32_t action, int32_t key) { return putshortcut(action, -key); }

int32_t addhelptext(const char *text) {
  if (highesthelp >= MAXHELPTEXTS - 1) return -1;
  mystrcpy(helptexts[++highesthelp], text, HELPTEXTSIZE);
  return highesthelp;
}

// The item that help attaches to: the last one that is not a tab or an
// overlay marker; -1 none.
static int32_t helpitem() {
  for (int32_t i = highestitem; i >= 0; i--)
    if (boxitems[i].type != 12 && boxitems[i].type != 14) return i;
  return -1;
}

static int32_t itemhelp(float w, float h, const char *fmt, va_list ap) {
  // Looked up before the text is stored, so a call without a fitting item uses up no help slot.
  const int32_t it = helpitem();
  if (it < 0) return -1;
  char text[2000];
  vsnprintf(text, sizeof text, fmt, ap);
  const int32_t k = addhelptext(text);
  // With a full table the item keeps its earlier help and size.
  if (k < 0) return -1;
  boxitems[it].help = k;
  if (w != -1) boxitems[it].w = w;
  if (h != -1) boxitems[it].h = h;
  return k;
}

int32_t boxhelp(const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int32_t k = itemhelp(-1, -1, fmt, ap);
  va_end(ap);
  return k;
}

int32_t boxhelpsz(float w, float h, const char *fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  const int32_t k = itemhelp(w, h, fmt, ap);
  va_end(ap);
  return k;
}

// The screen's general help keeps one slot, reused by every call.
int32_t pophelp(const char *fmt, ...) {
  char text[2000];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  guiframe.helprecheck = 1;
  // Rewriting the slot in place lets a screen change its help repeatedly without filling the
  // table; the index stays the same, which is why helprecheck is set above.
  if (guiframe.generalhelp >= 0 && guiframe.generalhelp <= highesthelp) {
    mystrcpy(helptexts[guiframe.generalhelp], text, HELPTEXTSIZE);
    return guiframe.generalhelp;
  }
  guiframe.generalhelp = addhelptext(text);
  return guiframe.generalhelp;
}

// The GUI's shared records and tables, the style state that applies to the
// next items and boxes, and the screen protocol: a screen empties the tables
// with cleargui, sets its style, adds box items (boxitems.h), shortcuts and
// help texts, shows its boxes and runs drawframe, whose action code it acts
// on. Every table is a fixed array with a highest-used index (-1 empty)
// that bounds every loop over it.
#pragma once
#include <cstdint>

enum {
  MAXBOXES = 5,
  MAXBOXITEMS = 50000,
  MAXGUIAREAS = 50000,
  MAXSHORTCUTS = 100,
  MAXHELPTEXTS = 5000,
  HELPTEXTSIZE = 550,
  ITEMTEXTSIZE = 250,
  SHORTCUT_CTRL = 100000,  // added to a key held with Ctrl
  SHORTCUT_ALT = 200000,   // added to a key held with Alt or AltGr
  ACTION_EXIT = 999,       // Exit or Done on every screen
  ACTION_INERT = -9,       // an area that shows its help and does nothing
};

struct guicolour {
  float r, g, b, a;
};

// One laid-out panel.
struct box {
  char title[64];             // empty: no title bar
  int32_t first, last;        // its run of box items
  float tr, tg, tb, ta;       // title colour
  float reqx, reqy;           // the position given to showbox
  float x, y, w, h;           // bottom-left corner and size of the visible part
  float contenth;             // summed row heights, 0 not measured yet
  float knoby;                // scrollbar knob, -999 never laid out
  float track;                // scrollbar track length
  float top;                  // y of the first row
  int32_t scroll;             // in virtual units
};

using itemdrawfn = void (*)(float x, float y, float w, float h, float value);

// One element of a box.
struct boxitem {
  int32_t action, action2, action3;  // the lines of a multi-line button
  float h, w;
  float red, green, blue, alpha;
  float val1, val2;  // by type
  uint32_t tex;      // GL texture of image items and sub-box frames
  int32_t lo, hi;    // slider bounds; hi is also an input's maximum length
  int32_t help;      // help text, -1 none
  void *ptr;         // the bound int, float or character buffer
  itemdrawfn draw;   // owner-drawn items
  uint16_t type, sub;
  uint16_t sprfile, sprnr, drawmode;
  uint16_t newrow;   // 1 when the item ends its row
  uint16_t effect;   // spark level, 0 none
  char text[ITEMTEXTSIZE];
};

// One drawn and clickable rectangle of the virtual screen; h 0 is a free slot.
struct guiarea {
  int32_t action;
  uint16_t prio;  // subtracted from the pointer test's distance score
  float x, y, w, h;
  float red, green, blue, alpha;
  float u, v, du, dv;    // texture rectangle, or the type's values
  float alpha0, alpha1;  // fade from, fade to
  uint32_t tex;
  int32_t lo, hi;
  int32_t help;
  int32_t guilayer;
  void *ptr;
  itemdrawfn draw;
  uint16_t type, sprfile, sprnr, drawmode, effect;
  int16_t boxnr;  // the box whose layout made it, -1 a free area
  uint16_t part;  // what of that box it is (GP_...)
  char text[ITEMTEXTSIZE];
};

// What of a box an area is, for the layout checks: its items, its frame's
// edges and fill, the title's plate and text, a sub-box frame's edges and
// fill, the close button, an item laid over the one before it by design.
enum { GP_ITEM, GP_FRAME, GP_FRAMEFILL, GP_TITLEPLATE, GP_TITLE, GP_SUBFRAME, GP_SUBFILL, GP_CLOSE, GP_OVERITEM };

struct shortcut {
  int32_t action;  // 0: free slot
  int32_t key;     // key code, + 100000 Ctrl, + 200000 Alt, negated: fires while up
};

extern box boxes[MAXBOXES];
extern int32_t highestbox;
extern boxitem boxitems[MAXBOXITEMS];
extern int32_t highestitem;
extern guiarea guiareas[MAXGUIAREAS];
extern int32_t highestarea;
extern shortcut shortcuts[MAXSHORTCUTS];
extern int32_t highestshortcut;
extern char helptexts[MAXHELPTEXTS][HELPTEXTSIZE];
extern int32_t highesthelp;

// Style state of the next items and box; resetboxdefaults restores the
// per-box part.
extern float fontsize;
extern int32_t boxnewline;
extern float boxtextwidth, boxminw, boxmaxh;
extern guicolour guicolor, spritecolor, titlecolor;
extern guicolour savedguicolor;    // kept by setguicolor for the outermost sub-box's end
extern guicolour deftitlecolor;    // the default that each box's title colour starts from
extern char pendingtitle[101];
extern int32_t headermark;         // last item of the fixed header, -1 none
extern int32_t closeaction;        // close button of the next box, 0 none
extern int32_t boxframemode;       // boxes get their frame and title
extern int32_t firstnewitem;       // first item of the box being built
extern float widestrow, rowwidth;  // row bookkeeping of the box being built
extern int32_t rowtabbed;          // a tab set rowwidth since the row began
extern float widestradio;          // widest radio label + 20
extern int32_t sublevel;           // open sub-boxes

// The input pass's state, emptied by cleargui.
struct guiframestate {
  int32_t hoverarea, hoveraction;  // -1 none
  int32_t focusinput, cursorpos;   // focused text input (-1 none) and its cursor
  int32_t scrollarea, dragarea;    // scrollbar of box 0, the area being dragged (-1 none)
  int32_t pressed;                 // click lock
  int32_t generalhelp;             // the screen's help (pophelp), -1 none
  int32_t helpshown;               // help text on show, -1 none
  int32_t helprecheck;             // the popup looks again at the next frame
};
extern guiframestate guiframe;
extern float clickoffx, clickoffy;  // pointer inside the last pressed area

void cleargui();
void resetboxdefaults();
void setfontsize(float size);
void setfontscale(float factor);  // 15 x factor
void setnewline(int32_t flag);    // 1 in the middle of a row ends it at the last item
void setboxtextw(float w);
void setboxminw(float w);
void setboxw(float w);  // text width and minimum width together
void setboxmaxh(float h);
// Negative components are kept.
void setguicolor(float r, float g, float b, float a);
void setspritecolor(float r, float g, float b, float a);
void setboxcolor(float r, float g, float b, float a);  // the default title colour
void boxtitle(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
void boxtitlec(float r, float g, float b, float a, const char *fmt, ...) __attribute__((format(printf, 5, 6)));
void setcloseaction(int32_t action);
void markitems();
void dropitems(int32_t n);

// Each returns the slot, or -1 after "Warning: out of shortcuts".
int32_t addshortcut(int32_t action, int32_t key);
int32_t addshortcutctrl(int32_t action, int32_t key);
int32_t addshortcutalt(int32_t action, int32_t key);
int32_t addshortcutheld(int32_t action, int32_t key);  // fires in every frame the key is up

// Help texts: the index, or -1 when the table is full or nothing takes it.
int32_t addhelptext(const char *text);
int32_t boxhelp(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int32_t boxhelpsz(float w, float h, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
int32_t pophelp(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

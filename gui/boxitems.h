// The adders of box items: each appends boxitem records to the item table
// in reading order, with the current style, and returns the item (the last
// row for texts), or -1 when the table is full and nothing was added.
// showbox later closes the run of items into a box and lays it out.
#pragma once
#include <cstdint>

#include "gui/guidata.h"

// The longest formatted text of one text adder, closing zero included.
enum { BOXFORMATSIZE = 3000 };

// Item types; layout and drawing act on them.
enum {
  IT_TEXT = 1,
  IT_TOGGLE = 3,
  IT_RULE = 5,
  IT_RADIO = 6,
  IT_SPRITE = 7,
  IT_LEFT = 8,    // following rows left-aligned
  IT_CENTRE = 9,  // following rows centred
  IT_VSPACE = 10,
  IT_INPUT = 11,
  IT_TAB = 12,
  IT_OVERLAY = 14,
  IT_BAR = 15,
  IT_TEX = 16,
  IT_ROWS = 17,
  IT_ROWS3 = 18,
  IT_OVERLAYEND = 19,
  IT_SPRITESIZE = 20,
  IT_SPRITESCALE = 23,
  IT_GAUGE = 26,
  IT_RULEC = 30,
  IT_SLIDER = 31,
  IT_SLIDERF = 32,
  IT_INPUTML = 33,
  IT_CUSTOM = 34,
  IT_METER = 37,
  IT_SPRITEBAR = 40,
  IT_SPRITEBAR2 = 42,
  IT_SPRITECENT = 43,
  IT_HGAP = 46,
  IT_TEXTC2 = 48,
  IT_COLORROW = 100,  // types from here on add no height
  IT_SUBBOX = 101,
  IT_SPACER = 102,
};

enum { NOSPRITEFILE = 65535, MAXSUBBOXES = 2 };

int32_t newboxitem();  // an item with the defaults, -1 when the table is full
// Row heights: an item's share of the box height, counted the row's share
// so far in *counted; itemsheight sums them over items first..last (-1: to
// the last item added).
float itemrowh(int32_t item, float *counted);
float itemsheight(int32_t first, int32_t last);

// Text.
int32_t boxtextw(int32_t action, float width, const char *text);
int32_t boxtext(int32_t action, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
int32_t boxtextx(int32_t action, const char *fmt, ...) __attribute__((format(printf, 2, 3)));  // tidied
int32_t boxtextlarge(int32_t action, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
int32_t boxtextsmall(int32_t action, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// The last row in the colour; a component of exactly -1 keeps guicolor's.
int32_t boxtextc(int32_t action, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 6, 7)));
int32_t boxtextc2(int32_t action, float r, float g, float b, float a, float size, float raise, const char *fmt,
                  ...) __attribute__((format(printf, 8, 9)));
int32_t boxtextfade(int32_t action, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
int32_t boxtexten(int32_t action, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
int32_t boxtexttrunc(int32_t action, float width, const char *fmt, ...) __attribute__((format(printf, 3, 4)));

// Buttons and controls.
int32_t boxrows(int32_t action1, int32_t action2, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
int32_t boxrowsc(int32_t action1, int32_t action2, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 7, 8)));
int32_t boxtoggle(int32_t action, int32_t *value, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
int32_t boxtogglec(int32_t action, int32_t *value, float r, float g, float b, float a, const char *fmt, ...)
    __attribute__((format(printf, 7, 8)));
int32_t boxradio(int32_t action, int32_t selected, int32_t disabled, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));
int32_t boxradio2(int32_t action, int32_t selected, const char *fmt, ...) __attribute__((format(printf, 3, 4)));
// buffer holds maxlen characters; a labelwidth of -1 is the label's own.
int32_t boxinput(char *buffer, int32_t maxlen, int32_t enteraction, float labelwidth, const char *fmt, ...)
    __attribute__((format(printf, 5, 6)));
// The same without a label, showing one '*' per character typed.
int32_t boxinputmask(char *buffer, int32_t maxlen, int32_t enteraction);
int32_t boxinputml(int32_t enteraction, char *buffer, int32_t maxlen);
// look 0 light bar, 1 light with the value in white, 2 dark with it in black.
int32_t boxslider(float width, int32_t lo, int32_t hi, int32_t style, int32_t *value, float r, float g, float b,
                  float a, int32_t look, int32_t shownmax);
int32_t boxslider2(float width, int32_t lo, int32_t hi, int32_t style, int32_t *value, float r, float g, float b,
                   float a, int32_t look);
int32_t boxgauge(int32_t action, float width, float fraction, float r, float g, float b, float a);

// Sprites and images; the sprite is fetched when the item is added.
int32_t boxsprite(int32_t action, int32_t file, int32_t nr, int32_t mode);
int32_t boxspritec(int32_t action, int32_t file, int32_t nr, int32_t mode, float r, float g, float b, float a);
// Tints item i (as boxspritec does); nothing for a negative i.
void boxtint(int32_t i, float r, float g, float b, float a);
int32_t boxspritesize(int32_t action, int32_t file, int32_t nr, int32_t mode, int32_t size);
int32_t boxsprite30(int32_t action, int32_t file, int32_t nr, int32_t mode);
int32_t boxsprite40(int32_t action, int32_t file, int32_t nr, int32_t mode);
int32_t boxsprite50(int32_t action, int32_t file, int32_t nr, int32_t mode);
int32_t boxsprite60(int32_t action, int32_t file, int32_t nr, int32_t mode);
int32_t boxsprite80(int32_t action, int32_t file, int32_t nr, int32_t mode);
int32_t boxsprite100(int32_t action, int32_t file, int32_t nr, int32_t mode);
int32_t boxsprite80c(int32_t action, int32_t file, int32_t nr, int32_t mode, float r, float g, float b, float a);
int32_t boxspritecent(int32_t action, int32_t file, int32_t nr, int32_t mode, int32_t size);
int32_t boxspritecent40(int32_t action, int32_t file, int32_t nr, int32_t mode);
int32_t boxspritecent40c(int32_t action, int32_t file, int32_t nr, int32_t mode, float r, float g, float b, float a);
int32_t boxspritescalec(int32_t action, int32_t file, int32_t nr, int32_t mode, float r, float g, float b, float a,
                        float scale);
int32_t boxspritescale(int32_t action, int32_t file, int32_t nr, int32_t mode, float scale);
// A named GUI texture; a scale of -1 keeps the picture's aspect. -1 when it
// cannot be loaded.
int32_t boximage(int32_t action, float scale, int32_t mipmaps, const char *fmt, ...)
    __attribute__((format(printf, 4, 5)));
int32_t boxtex(int32_t action, float factor, uint32_t tex, int32_t mode);
int32_t boxtexc(int32_t action, float factor, uint32_t tex, int32_t mode, float r, float g, float b, float a);

// Bars, rules and spacing.
int32_t boxbar(int32_t action, float width, float r, float g, float b, float a);
int32_t boxbarf(int32_t action, float r, float g, float b, float a);
int32_t boxrule();
int32_t boxrulec(int32_t action, float width, float height, float r, float g, float b, float a);
int32_t boxvspace(float h);
int32_t boxhgap(float w);
int32_t boxtab(float x);
int32_t boxmarker(int32_t type);  // IT_LEFT or IT_CENTRE
int32_t boxoverlay(float fraction);
int32_t boxoverlay1();
int32_t boxspacer(float a, float b);  // following items get (b - a) x the box width
int32_t boxcolorrow(float r, float g, float b, float a);  // alpha 0 closes the band
int32_t boxcustom(int32_t action, float width, float value, itemdrawfn fn);
int32_t boxcustomf(int32_t action, float value, itemdrawfn fn);
// Style 0 strong, 2 faint, any other none (-1 after the tab).
int32_t boxstripe(int32_t style, float width);

// Sub-boxes, at most two nested.
int32_t beginsubbox(int32_t style);
int32_t endsubbox();

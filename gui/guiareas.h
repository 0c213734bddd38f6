// GUI areas: the drawn and clickable rectangles of the virtual screen. Box
// layout makes them from items; screens add free ones with the adders here.
// guiinput draws them in index order, so later areas cover earlier ones.
// The primitives draw at once in virtual units for code that paints outside
// the area list.
#pragma once
#include <cstdint>

#include "gui/guidata.h"

// Area types besides the item types they share (boxitems.h).
enum {
  GA_SCROLLBAR = 4,
  GA_TEXTURED = 24,
  GA_CLICK = 25,
  GA_BLINK = 28,
  GA_LINE = 29,
  GA_SHEETSPRITE = 38,
  GA_ROTSPRITE = 41,
};

extern int32_t guifadeon;      // guifadein was called; stays on
extern uint32_t guifadestart;  // its time (timems), 0 none
// The picture drawn centred on the pointer after every area, -1 none.
extern int32_t pointersheet, pointerframe;
void setguisound2(int32_t sheet, int32_t frame);  // sets it; -1, -1 clears it

// Stamped on every new area: box layout sets them while it lays a box out.
extern int32_t areabox, areapart;
int32_t NGA();  // a reset slot, -1 after "Warning: out of guiareas"
int32_t AGR(int32_t action, float x, float y, float w, float h, float r, float g, float b, float a);
void guirectframe(float x, float y, float w, float h, float thickness, float r, float g, float b, float a);
int32_t AGS(uint32_t tex, float alpha0, float alpha1, float x, float y, float w, float h, float tx0, float ty0,
            float tx1, float ty1);
int32_t guitexrect(int32_t action, uint32_t tex, float x, float y, float w, float h, float u, float v, float du,
                   float dv);
int32_t guiimage(int32_t action, float x, float y, float w, float h, float r, float g, float b, float a,
                 const char *fmt, ...) __attribute__((format(printf, 10, 11)));
int32_t guisprite(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h);
int32_t guispritec(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h,
                   float r, float g, float b, float a);
// Sized by the sprite's pixels; 0 and nothing added when wholly off screen.
int32_t guisprite50(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h);
int32_t guisprite40m(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h);
int32_t guisprite50h(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h);
int32_t guisprite50hf(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h);
int32_t guisprite100h(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h);
int32_t guispriteanim(int32_t action, int32_t file, int32_t nr, int32_t mode, float x, float y, float w, float h,
                      float period);
// Grows to the target height at 10 x w per second and fades in at 1 per second.
int32_t guisheetsprite(int32_t action, int32_t file, int32_t nr, float x, float y, float w, float targeth,
                       float angle, float h, float targetalpha, float alpha);
void SetOutlineTex(int32_t file, int32_t nr, int32_t mode, float alpha);
int32_t guioutline(int32_t ignored, float x, float y, float w, float h);
// A component of -1 takes guicolor's.
void guitextc(int32_t action, float x, float y, float size, float r, float g, float b, float a, const char *fmt,
              ...) __attribute__((format(printf, 9, 10)));
int32_t guitextca(int32_t action, float x, float y, float size, float r, float g, float b, float a,
                  const char *text);  // the area, -1 none
int32_t guitext(int32_t action, float x, float y, float size, const char *fmt, ...)
    __attribute__((format(printf, 5, 6)));
int32_t guitextp(int32_t action, float x, float y, float size, const char *fmt, ...)
    __attribute__((format(printf, 5, 6)));
// Lines that fit the width, from the top of the height down; the last area.
int32_t guitextw(int32_t action, float x, float y, float size, float width, float height, float r, float g,
                 float b, float a, const char *fmt, ...) __attribute__((format(printf, 11, 12)));
int32_t guiclick(int32_t action, float x, float y, float w, float h);
int32_t guicustom(int32_t action, float value, itemdrawfn fn, float x, float y, float w, float h);
int32_t guiline(float x1, float y1, float x2, float y2, float r, float g, float b, float a, float width,
                int32_t number);
int32_t guilinepolar(float x, float y, float angle, float length, float r, float g, float b, float a, float width);
void anglelen(float x1, float y1, float x2, float y2, float *angle, float *length);
void guininepatch(uint32_t tex, float x, float y, float w, float h, float cu, float cv, float bw, float bh,
                  float a0centre, float a1centre, float a0edges, float a1edges);
void boxframe(float x, float y, float w, float h);
// Attaches help to the last area; an area without action becomes inert.
int32_t guihelp(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
int32_t findarea(int32_t action);
void guifadein();
int32_t screenmodeof(int32_t drawmode);  // the render mode of a sprite drawing mode

// The per-frame animation of fading and blinking areas (the input pass).
void animateareas(float dt);

// Row of SplitText's last split without its closing character, cut to size.
void splitrow(int32_t row, char *out, int32_t size);

// Primitives, in virtual units.
float toscreenx(float v);
float toscreeny(float v);
void drawrect(float x, float y, float w, float h);
void drawrectc(float x, float y, float w, float h, float r, float g, float b, float a);
void drawrectframe(float x, float y, float w, float h, float thickness);
void drawline(float x1, float y1, float x2, float y2);
void drawtexquad(float x, float y, float w, float h, float u, float v, float du, float dv);
// Cut to the clip rectangle (itself cut to the screen), the texture in proportion.
void drawtexquadclip(float x, float y, float w, float h, float u, float v, float du, float dv, float cx, float cy,
                     float cw, float ch);
// Texture pixels u .. u + wl and v .. v + hl of a named GUI picture over the rectangle.
void drawimage(const char *name, float u, float v, float wl, float hl, float x, float y, float w, float h, float r,
               float g, float b, float a);
void drawninepatch(float x, float y, float w, float h, float border);
void drawtext(float x, float y, float size, const char *text, float r, float g, float b, float a);

// The GUI's textures: the fixed picture names (frames, title plate, bars),
// the border sets (one GL texture per distinct border file, one set active
// at a time), the named-texture cache through which items and areas show
// pictures by file name, the flush before a video mode change, and the
// three click sounds. GL calls: main thread only.
#pragma once
#include <cstdint>

enum { MAXBORDERSETS = 64, MAXMTT = 500, GUINAMESIZE = 2500 };

// Fixed names, each under the data directory.
extern char guiborderfile[GUINAMESIZE];   // box frames
extern char guiborderfile2[GUINAMESIZE];  // the help popup's frame
extern char guititlefile[GUINAMESIZE];    // title plates
extern char guisubboxfile2[GUINAMESIZE];  // sub-boxes of style 1
extern char guisubboxfile3[GUINAMESIZE];  // sub-boxes of style 2
extern char guibarfile[GUINAMESIZE], guidarkbarfile[GUINAMESIZE], guitrackfile[GUINAMESIZE],
    guifillfile[GUINAMESIZE];
// Inner rectangles in texture units (left, bottom, right, top): the corner
// sizes of the nine-slice frames; left and bottom 0 draw the whole texture.
extern float borderuv[4], borderuv2[4];
extern int32_t titleheight;  // of the title plate above the box

// The active border set: index (-1 none), name, texture.
extern int32_t activeborder;
extern char activebordername[GUINAMESIZE];
extern uint32_t activebordertex;

void loadguitex(const char *datadir);
void setborderfile(const char *name);
void setborderfile2(const char *name);
void settitlefile(const char *name, int32_t height);
void setborderuv(float left, float bottom, float right, float top);  // in 1/512
void setborderuv2(float left, float bottom, float right, float top);
void SetActiveGUIBorderTexture(const char *name);
void LoadActiveBorderTex();
int32_t bordersets();  // sets in use

// Named textures: the index, or -1 (logged) for a missing picture, one the
// decoders refuse, or a full table.
int32_t mtt(const char *file, int32_t mipmaps);
int32_t findmtt(const char *file);  // -1 none
uint32_t mtttex(int32_t i);
int32_t mttwidth(int32_t i);
int32_t mttheight(int32_t i);
uint32_t subboxtexture(int32_t style);  // the frame of a sub-box of the style; 0 and others the box frame's

enum { GUIBAR, GUIDARKBAR, GUITRACK, GUIFILL };
uint32_t guibartex(int32_t which);  // loaded on first use

void FlushGUI();

// Click sounds: hover, click and toggle.
struct guisound {
  int32_t sample;  // -1 silent
  int32_t volume;  // 0..255
};
extern guisound guisounds[3];
void playguisound(int32_t sample, int32_t volume);

// The battlefield's heightfield: a grid of heights with one vertex per cell,
// the vertex arrays the ground is drawn from, the height queries of the
// battle view and the heightfield file.
#pragma once
#include <cstdint>
#include <cstdio>

enum {
  HFMAX = 1024,       // cells of the fixed grid along each side
  HFVERTEXBYTES = 36  // positions, texture coordinates, normals and colours of one vertex
};

// Heights indexed (x << 10) + y: one x is a contiguous column.
extern float hfield[HFMAX * HFMAX];
extern int32_t hfw, hfh;  // used width and height, at most HFMAX

// The vertex block and its four arrays, each indexed y x hfw + x; none from
// FHfM until allochf.
extern uint8_t *hfblock;
extern float *hfverts;     // 3 per vertex: x, height, y
extern float *hftexcoord;  // 2 per vertex
extern float *hfnormals;   // 3 per vertex
extern uint8_t *hfcolors;  // red, green, blue, alpha per vertex

inline float &hfat(int32_t x, int32_t y) { return hfield[(x << 10) + y]; }

// What the drawing of the world does when cells change. Without a window
// nothing is set and these are skipped.
struct hfworldhooks {
  void (*markpatches)(int32_t x0, int32_t y0, int32_t w, int32_t h);  // rebuild the patches over the cells
  void (*deletepatches)();  // drop every compiled patch
  void (*optimizeworld)();  // flatten nearly flat blocks before a battle
};
extern hfworldhooks hfworld_hooks;

int32_t clearhfield();  // forgets the size and the vertex block; 1
void FHfM();            // frees the vertex block
void allochf();         // a new vertex block for hfw x hfh
void updatevertices(int32_t x0, int32_t y0, int32_t w, int32_t h);
void UpdateVertexArrays();
void UpdateTexArray();
void updatehfarrays();
void OptimizeWorld();
void sethf(int32_t x, int32_t y, float h);
float hfheight(float x, float y);  // bilinear height under a world point
float hfcell(int32_t x, int32_t y);  // a cell's height, x and y clamped into the field
float hfslope(int32_t x, int32_t y);
void hfminmax(float *lo, float *hi);
void trinormal(const float *a, const float *b, float *n);

// The heightfield file: size, heights column by column, then the colours.
void PHf(FILE *f);
void GetHfield(FILE *f);
void SaveMap(const char *path);
void LoadMap(const char *path);
int32_t heightimage(const char *path, float top);  // the heights as a grey TGA picture
// A TGA picture decoded bottom-up into a new block of limit bytes, or none
// with a log line for a missing, refused or larger picture; a block that
// cannot be had is fatal with the message nomem.
uint8_t *hfloadtga(const char *path, int32_t limit, const char *nomem, int32_t *w, int32_t *h);
int32_t lhf(const char *path, float scale);       // heights from a TGA picture

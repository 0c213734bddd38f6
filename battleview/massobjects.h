// Battlefield mass objects: a catalogue of up to 250 boxes, each a clump of
// small objects laid out in one heightfield cell, and the grid that stands a
// box on every cell. The boxes' classes decide obstacles and fire, so the
// catalogue draws only from the game generator and never depends on a window.
#pragma once
#include <cstdint>

#include "battleview/heightfield.h"

enum {
  MAXMASSOBJ = 15000,
  MAXMASSBOX = 250,
  NTREESHEET = 41,   // pictures of the object sheet
  LASTCATBOX = 242,  // the catalogue fills boxes 1..242
};

struct massobjrec {
  float x;       // across the cell, -0.5..0.5
  float y;       // height offset, always 0
  float z;       // along the cell's depth, -0.5..0.5
  float rot;     // degrees about the vertical axis
  float bright;  // grey level, always 1.0
  float size;    // scale of the model
  float ext[4];  // billboard edges turned by rot
  uint16_t model;
};

struct massboxrec {
  int16_t first;      // first massobj
  int16_t count;      // objects first .. first + count - 1
  int16_t drawclass;  // 1 small objects, 2 large objects
  int16_t bulk;       // 0 none, 1 small, 2 trees, 3 works and kelp, 9 big rocks
  int16_t burnclass;  // 0 does not burn, 1 briefly, 2 long
};

extern massobjrec massobj[MAXMASSOBJ];
extern int32_t lastmassobj;  // -1 empty
extern massboxrec massbox[MAXMASSBOX];
extern int32_t lastmassbox;  // -1 empty
// Mass-box grid: the box on each heightfield cell, index (x << 10) + y; 0 none.
extern uint16_t mbgrid[HFMAX * HFMAX];
inline uint16_t &mbat(int32_t x, int32_t y) { return mbgrid[(x << 10) + y]; }

// Models: tree model k is treemodel + k; sheet entry e is sheetmodel[e]. The
// graphics start-up sets them; without a window they stay 0.
extern int32_t treemodel;
extern int32_t sheetmodel[NTREESHEET];

// The left and right billboard edges of a model; unset without a window,
// when both are 0.
extern void (*massobj_billboard)(int32_t model, float *l, float *r);

int32_t newmassobj();
int32_t newmassbox();
void ResetMassBoxes();
void setmbsquare(int32_t x, int32_t y, int32_t box);
int16_t mbbulk(int32_t box);
void fillbattlefield(int32_t cold, int32_t death, uint32_t terrain);
int32_t pickplant(int32_t cold, int32_t death, uint32_t terrain);  // model, or -1 none
int32_t plantbox(int32_t box, int32_t n, int32_t cold, int32_t death, uint32_t terrain);
int32_t scatterbox(int32_t box, int32_t model, int32_t n);
int32_t rockbox(int32_t box, int32_t model, int32_t n);
int32_t putmassobj(int32_t box, int32_t model, float x, float z);
void PMP(int32_t obj);  // put mass object's billboard edges

// Battle maps: the height field of a battle, made from the province's own
// seed, the battle grid laid into it, a flag per map cell, castle and arena
// walls, fires, tower objects, the ground colours and the view's atmosphere.
#pragma once
#include <cstdint>

#include "battle/battlestate.h"
#include "battle/grid.h"
#include "battleview/heightfield.h"

enum {
  MAXTOWERS = 10,
  BMNAMELEN = 101,  // battle map name, 100 characters
};

// Position of grid square (0, 0) on the map.
struct bgoriginrec {
  float x, y;
};
extern bgoriginrec bgorigin;

// Flags per map cell, index x x 1024 + y.
enum : uint16_t {
  BGF_TOWER = 0x2,      // tower site
  BGF_MARK4 = 0x4,      // coloured as marked ground
  BGF_KEEPFREE = 0x8,   // stays free of objects
  BGF_SHADED = 0x10,
  BGF_WALLED = 0x40,    // inside castle or arena walls
  BGF_SCORCHED = 0x80,
  BGF_FIREWALL = 0x100,
  BGF_BURNING = 0x200,
  BGF_SMOULDER = 0x400,
};
extern uint16_t bgflags[HFMAX * HFMAX];
inline uint16_t &bgflagat(int32_t x, int32_t y) { return bgflags[x * HFMAX + y]; }

struct towerrec {
  uint16_t x, y;  // grid square
  uint16_t weapon, shots;
};
extern towerrec towers[MAXTOWERS];
extern int32_t lasttower;  // -1 empty

extern uint16_t cavebattle;               // the battle province is a cave
extern char battlemapname[BMNAMELEN];     // map name without directories
extern float bgscale;                     // the view's scale of the map
extern int32_t bgtexchoice;               // the view's cached ground texture, -1 none
extern float bgminh, bgmaxh;              // height range of the map, maximum raised by 10

// The view's atmosphere that udb sets, and the view's settings it reads.
struct bgatmosrec {
  int32_t fogon;
  float fogstart, fogend;
  float fogcol[3];
  float fogdensity;
  float light;
  char sky[100];  // sky texture name, "" none
};
extern bgatmosrec bgatmos;
extern int32_t bgviewdist;     // the 3D view distance
extern int32_t bgskyoverride;  // the view's sky override, 0 none

// Underwater plants of a shown sea battle; unset without a window.
extern void (*uwgrums_hook)(float ox, float oy, int32_t w, int32_t h);

void lbm(const char *name, int32_t ignored, int32_t plants, int32_t colorize);
// Forgets the fields that lbm keeps of hidden battles within a turn.
void forgetbattlefields();
// The 512 x 512 height field; out, when given, receives a new block of
// 0x400000 bytes with a copy of the last board, which the caller frees.
void randbattlemap(int32_t lnr, int32_t ignored, float amplitude, float **out);
float mapamplitude(const char *name, int32_t lnr);  // height amplitude of a map kind
void setbgorigin();
void CreateCastleWalls(int32_t lnr);
void arenawalls();
void infernofires();
void addtowers(int32_t player);
void addtower(int32_t x, int32_t y, int32_t player, int32_t k);
int32_t addbgobject(int32_t x, int32_t y, int32_t weapon, int32_t shots);
void addfirewalls(int32_t player);
void markbgmap(int32_t x, int32_t y, uint16_t bits);
void colorizeland();
void colorizebg(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
void uwgrums(float ox, float oy, int32_t w, int32_t h);
void udb(int32_t lnr);
void hftoboard();  // the height field onto the height board
void boardtohf();  // the height board into the height field

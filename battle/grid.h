// The battlefield grid: its size, the squares with up to six units each, the
// obstacles, the weather of the battle and placing one unit on a square.
#pragma once
#include <cstdint>

enum {
  BGMAXW = 120,  // the square table; a field is at most 118 x 218
  BGMAXH = 220,
  SQSLOTS = 6,   // units of one square, and its size points
};

struct bgrec {
  int16_t w, h;  // the field in use: columns x 0..w-1, rows y 0..h-1
};
extern bgrec bg;

// The units of a square fill slots 0, 1, ... without gaps, -1 empty; all of
// one owner, that of slot 0.
struct bgsquare {
  int32_t u[SQSLOTS];
};
extern bgsquare bgsq[BGMAXW][BGMAXH];
extern int8_t bgobst[BGMAXW][BGMAXH];  // 0 free, 1 or more an obstacle

extern int32_t bgleftcol, bgrightcol;  // deployment columns of attacker and defender
extern int32_t batcastle;              // fort kind of a siege, else 0
extern uint16_t underwater;            // a battle in a sea province
// Box formation cache: the last box that had to grow beyond 6 columns.
extern int32_t boxcachesq, boxcachecols, boxcacherows;

// Size, clearing and weather of the field of batland; castlemode 1 is a siege.
void initbg(int32_t castlemode);
// Puts the unit on the square (clamped to 1..w-2, 1..h-2): 1 placed; -2 slot
// 0 holds another owner; -3 no room for its size; -4 blocked; -1 no free slot.
int32_t deploy(int32_t unr, int32_t x, int32_t y);
void rmfromsq(int32_t unr);     // off its square
void rmfromallsq(int32_t unr);  // out of every square of the table
// Takes the unit's first entry out of the square, the later ones moving up;
// its x and y stay.
void sqtakeout(int32_t unr, int32_t x, int32_t y);
int32_t sqsize(int32_t x, int32_t y);   // sizes of its units, 0 outside the field
int32_t nbrinsq(int32_t x, int32_t y);  // units in it, 0 outside the field
int32_t onfield(int32_t x, int32_t y);  // 1 inside 0..w-1, 0..h-1
// 1 when the unit cannot enter: outside the field, or an obstacle that only
// ethereal units cross.
int32_t sqblocked(int32_t unr, int32_t x, int32_t y);
// Walks from (x0, y0) towards (x1, y1) round obstacles on side 1 (smaller y)
// or 2 (larger y): 1 when it gets there within 100 steps, counted on from steps.
int32_t detourok(int32_t unr, int32_t steps, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                 int32_t side);
void printbg();  // the field in the log
// Never called by the rules: the next commander after `after` standing on
// the square, and the obstacle value (1 outside the field).
int32_t nextcomonsquare(int32_t x, int32_t y, int32_t after);
int32_t obstacleat(int32_t x, int32_t y);

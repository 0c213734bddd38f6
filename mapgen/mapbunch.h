// A bunch of random maps made at once by child copies of the program, at
// most one per processor at a time; the player picks one and saves it under
// a name, and the rest are stopped through the bunch's kill file.
#pragma once
#include <cstdint>

enum { RMBMAX = 100 };  // maps of one bunch

// What one frame of the bunch's box shows.
struct rmbframe {
  char title[100];         // "Working on %d maps, %d/%d completed"
  int32_t running, completed, maps;
  int32_t thumbs[RMBMAX];  // maps whose picture and map file are both there, in order
  int32_t thumbcount;
  char dir[2600];          // where "__rmb%d_%d.rgb" of the bunch lie
  int32_t bunch;
};

// The window layer's box and pick screen; without a frame the bunch is not made.
struct rmbhooks {
  // One frame of the box: 1 Cancel, 1000 + i (or its negation) picks map i,
  // anything else goes on.
  int32_t (*frame)(const rmbframe *f);
  // The pick screen of map i with its picture: 1 Save Map, 2 Cancel.
  int32_t (*pick)(int32_t i, const char *picture);
};
extern rmbhooks rmb_hooks;

// One child of the last bunch.
struct rmbchild {
  int32_t pid;    // 0 not started
  int32_t ended;  // reaped
  int32_t code;   // its exit code once ended
};
extern rmbchild rmbchildren[RMBMAX];
// The program the children run; empty for this program itself.
extern char rmbprogram[2600];

void CreateRandomMapBunch(int32_t w, int32_t h, int32_t provinces, float rough, float seapart, float mountpart,
                          int32_t showprogress, int32_t antialias, int32_t riverpart, int32_t ewwrap,
                          int32_t nswrap, int32_t hills, int32_t cavepart, float seasize);
// At the program's exit: the kill file of the last bunch that wrote one, and
// what its stopped children may have left.
void removebunchkillfile();

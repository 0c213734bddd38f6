// The battle view's frame with its replay keys and buttons, the replay menu,
// the message overlay, the get-ready screen before a shown battle and the
// square information window. registerbattleviewscreens puts them into the
// battle engine's and the refresh hooks when the window opens.
#pragma once
#include <cstdint>

// Action codes of the battle view's keys and buttons.
enum {
  BV_GRID = 1,
  BV_QUIT = 2,
  BV_PAUSE = 3,
  BV_VISBLOCK = 4,
  BV_CAMINFO = 5,
  BV_FREEMOVE = 6,
  BV_OBJECTS = 7,
  BV_SKIP = 8,
  BV_MENU = 9,
  BV_KEYHELP = 10,
  BV_MSGMODE0 = 11,  // .. 13
  BV_SLOW = 14,
  BV_STANDARD = 15,
  BV_FAST = 16,
  BV_TURBO = 17,
  BV_OLDER = 18,
  BV_NEWER = 19,
  BV_QUALITY5 = 21,  // .. 25 for keys 5 .. 9
  BV_TEAMS = 34,
};

void battleview();     // one frame of the view, repeated while paused
int32_t replaymenu();  // 1 back to the replay, 2 quit it
void drawbattlemsgs(); // the message overlay of the frame's GUI
// The get-ready screen: 1 start, 2 start paused, 0 abandon.
int32_t getreadyscreen(int32_t def, int32_t att, int32_t showland);
void getreadymap(int32_t lnr);   // the map picture centred on the province
void getreadyfade(float alpha);  // a black layer over it
// The graphics quality t ms into the get-ready screen's fade-out of fadeout
// ms: two levels lower in each fifth, not below 0.
int32_t getreadylevel(int32_t level, int32_t t, int32_t fadeout);
// The units of square (x, y) in slot order, -1 after the last; their number.
int32_t sqinfolist(int32_t x, int32_t y, int32_t list[7]);
void sqinfo(int32_t x, int32_t y);  // the unit box of the square's first unit
// Acts on one battle view action code as the frame does (the keys' effects).
void bvaction(int32_t code);
void registerbattleviewscreens();

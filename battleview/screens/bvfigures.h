// The battle scene of one refresh: the unit figures queued as billboard
// sprites, their particle decorations, the square tints and marker drawn by
// the frame driver and the icons of the battle's enchantments. All of it is
// display only and draws from the effects' generator, never from one a game
// uses.
#pragma once
#include <cstdint>

enum {
  FIGURESHEET = 33,   // the unit sprites
  EFFECTSHEET = 3,    // decorations of the figures
  ENCHICONSHEET = 27, // battle enchantment icons
  ENCHICONACTION = 10000,  // + spell: a click on its icon
  SPRITESPERSHEET = 16384,
};

// Forgets the time of the last scene update: the next one advances nothing.
void newbattlescene();
void drawbattlefield();  // one scene update: timers advanced, every figure queued
// Queues the figures of square (x, y); phase is the bubble phase 0..15.
void drawunitsinsq(int32_t x, int32_t y, int32_t phase);
// Particle decorations of one figure of monster type mnr at a world point
// (z the height). bu: burning; buspray: a spray in a colour; busparks:
// sparks; fsu, fsuwhite: a ring of flames, orange or white.
void bu(int32_t mnr, float x, float y, float z);
void buspray(int32_t mnr, float x, float y, float z, float r, float g, float b);
void busparks(int32_t mnr, float x, float y, float z);
void fsu(int32_t mnr, float x, float y, float z);
void fsuwhite(int32_t mnr, float x, float y, float z);
// A quad in a colour over square (x, y), just above the ground.
void tintsquare(int32_t x, int32_t y, float r, float g, float b, float a);
void drawbattleenchs();  // icons of the battle province's enchantments in the GUI
// Ticks of 5 ms the last scene update advanced.
extern int32_t sceneticks;

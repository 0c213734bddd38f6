// Floating texts: short numbers and words that rise from a figure and fade.
// The battle rules make them; the scene update moves them and the frame
// driver draws them. Display only: nothing here draws from a generator or
// touches a rule, and nothing is made while the battle is hidden.
#pragma once
#include <cstdint>

enum { MAXFLOATTEXTS = 250, FLOATTEXTLEN = 10 };

struct floattextrec {
  float x, y, z;  // y the height
  float rise;     // per second of floating-text time
  float r, g, b;
  float alpha;  // may start above 1
  float fade;   // alpha lost per second
  char text[FLOATTEXTLEN];  // at most 9 characters; empty a free slot
};
extern floattextrec floattexts[MAXFLOATTEXTS];
extern int32_t lastfloattext;  // highest slot in use, -1 none

void clearfloattexts();
int32_t newfloatslot();  // the first free slot from 0, -1 when all are in use
// A slot filled with the text's first 9 characters, or -1 (hidden, off, full).
int32_t addfloattext(float x, float y, float z, float rise, float r, float g, float b, float alpha, float fade,
                     const char *text);
void tickfloattexts(float dt);  // fades and raises every text by dt seconds

// The title scene and the battle camera: a random look for the title
// province, the intro camera path over its battlefield, the constrained
// camera move of the battle view and its keyboard camera, and the weather
// particles of the battle province.
#pragma once
#include <cstdint>

enum {
  INTROPOINTS = 8,  // waypoints, read in pairs as segments
  INTROFLOATS = 6,  // x, height, z, pitch, yaw, tilt
};
constexpr float INTROSEGSECS = 145;  // seconds per segment

struct intropathrec {
  float pt[INTROPOINTS][INTROFLOATS];
  int32_t nseg;   // segments
  int32_t seg;    // first waypoint of the current segment (even)
  float t;        // 0..1 within it
};
extern intropathrec intropath;

extern int32_t titlebenchrun;  // 0, or the benchmark run 1 or 2 that shows the title scene
extern int32_t fpsmeasuring;   // the frame-rate measurement shows the title scene

void RandomizeLand(int32_t lnr);
void setintropath(int32_t kind);
void introstep(float dt);  // dt in seconds
void movecamera(float dx, float dy, float dz);
void keycamera(float dt);
void battleweather(int32_t ms);
float clampcamx(float x, float z);
// The frame driver's set-up of the title scene: province, battlefield, path.
void titlescenesetup();

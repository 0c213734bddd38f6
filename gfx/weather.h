// Weather particles: a pool of small sprite specks that all share one kind
// (sprite, drift and life) at a time: snow, rain, underwater specks.
#pragma once
#include <cstdint>

enum { MAXWPS = 25000 };
constexpr float WPFOREVER = 99999;  // a life that never runs out

struct wp {
  float x, y, z;
  float turnx, turny;  // degrees
  float life;          // seconds left; 0 or below: free
};
struct wpkindrec {
  int32_t sheet, sprite;
  float driftx, drifty, life;
};

extern wp wps[MAXWPS];
extern int32_t wphigh, wphint;
extern wpkindrec wpkind;

void clearwp();
void setwpkind(int32_t sheet, int32_t sprite, float driftx, float drifty, float spin, float life);
int32_t addwp(float x, float y, float z);  // its number, -1 when the pool is full
void spawnwp(int32_t n, float x, float y, float z, float w, float h, float d);
int32_t expirewp();  // removes the specks below the battlefield; how many
void killwp(int32_t i);
void movewp(float dt);  // dt in seconds

/*
 * Keeps the specks in one fixed array, where a life of 0 or below marks a free slot. wphigh bounds
 * the loops and wphint is where addwp starts its search. Drift is read from the shared kind on
 * each move, so setwpkind also redirects specks already in the air, while life is copied when a
 * speck is added.
 */
#include "gfx/weather.h"

#include "battleview/heightfield.h"
#include "foundation/random.h"

wp wps[MAXWPS];
int32_t wphigh = -1, wphint = 0;
wpkindrec wpkind = {27, 73, 0.1f, -3.0f, 4.5f};  // snow

enum { SNOWSPRITE = 73 };  // the one sprite that spins

void clearwp() {
  wphigh = -1;
  wphint = 0;
}

void setwpkind(int32_t sheet, int32_t sprite, float driftx, float drifty, float, float life) {
  wpkind = {sheet, sprite, driftx, drifty, life};
}

int32_t addwp(float x, float y, float z) {
  if (wphint >= MAXWPS) return -1;
  // Slots past wphigh are taken without looking at their life.
  int32_t i = wphint;
  while (i < MAXWPS && i <= wphigh && wps[i].life > 0) i++;
  if (i >= MAXWPS) return -1;
  const float tx = fxrandf() * 360, ty = fxrandf() * 360;
  wps[i] = {x, y, z, tx, ty, wpkind.life};
  if (i > wphigh) wphigh = i;
  wphint = i + 1;
  return i;
}

void spawnwp(int32_t n, float x, float y, float z, float w, float h, float d) {
  for (int32_t k = 0; k < n; k++) {
    const float px = x + fxrandf() * w, py = y + fxrandf() * h, pz = z + fxrandf() * d;
    addwp(px, py, pz);
  }
}

// wphigh drops by one at most and may land on a free slot, so loops must still test life.
void killwp(int32_t i) {
  wps[i].life = 0;
  wps[i].z = WPFOREVER;  // never within the drawn range
  if (i < wphint) wphint = i;
  if (i == wphigh) wphigh--;
}

int32_t expirewp() {
  int32_t n = 0;
  for (int32_t i = 0; i <= wphigh; i++)
    if (wps[i].life > 0 && hfheight(wps[i].x, wps[i].z) > wps[i].y) {
      killwp(i);
      n++;
    }
  return n;
}

void movewp(float dt) {
  for (int32_t i = 0; i <= wphigh; i++) {
    wp &p = wps[i];
    if (p.life > 0) {
      p.x += wpkind.driftx * dt;
      p.y += wpkind.drifty * dt;
      if (wpkind.sprite == SNOWSPRITE) {
        p.turnx += 100 * dt;
        p.turny += 250 * dt;
      }
      // Endless specks are not counted down.
      if (p.life != WPFOREVER) p.life -= dt;
    } else if (i < wphint) {
      wphint = i;
    }
  }
  while (wphigh >= 0 && wps[wphigh].life <= 0) wphigh--;
}

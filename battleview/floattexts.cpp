/*
 * Makes texts that rise and fade above the battlefield. floatnbr and unitfloattext work out a
 * place and call addfloattext, which fills a slot; tickfloattexts ages the texts until their alpha
 * runs out. An empty text marks a free slot, and lastfloattext bounds the walk.
 */
#include "battleview/floattexts.h"

#include <cstdio>
#include <cstring>

#include "battle/battlestate.h"
#include "battleview/heightfield.h"
#include "battleview/sqfx.h"
#include "game/settings.h"

floattextrec floattexts[MAXFLOATTEXTS];
int32_t lastfloattext = -1;

void clearfloattexts() {
  for (floattextrec &f : floattexts) f.text[0] = 0;
  lastfloattext = -1;
}

// The slot counts as free until its text is written, so the caller must fill it before asking
// again.
int32_t newfloatslot() {
  for (int32_t i = 0; i < MAXFLOATTEXTS; i++) {
    if (i > lastfloattext) {
      lastfloattext = i;
      return i;
    }
    if (!floattexts[i].text[0]) return i;
  }
  return -1;
}

int32_t addfloattext(float x, float y, float z, float rise, float r, float g, float b, float alpha, float fade,
                     const char *text) {
  if (!bgvisible || !noarcade || !text || !text[0]) return -1;
  const int32_t i = newfloatslot();
  if (i < 0) return -1;
  floattextrec &f = floattexts[i];
  f = {x, y, z, rise, r, g, b, alpha, fade, {}};
  // The text is data: copied, never read as a format.
  std::snprintf(f.text, sizeof f.text, "%s", text);
  return i;
}

void tickfloattexts(float dt) {
  for (int32_t i = 0; i <= lastfloattext; i++) {
    floattextrec &f = floattexts[i];
    if (!f.text[0]) continue;
    // A floatnbr text starts at alpha 1.5 and loses 4 a second: it is gone after 0.375 seconds,
    // about 0.66 higher.
    f.alpha -= f.fade * dt;
    if (f.alpha <= 0) f.text[0] = 0;
    else f.y += f.rise * dt;
  }
  while (lastfloattext >= 0 && !floattexts[lastfloattext].text[0]) lastfloattext--;
}

void floatnbr(float x, float y, int32_t n) {
  if (n == 0) return;
  char t[16];
  std::snprintf(t, sizeof t, "%d", n);
  addfloattext(x, hfheight(x, y + 0.05f) + 0.1f, y + 0.05f, 1.75f, 1.0f, 0.5f, 0.5f, 1.5f, 4.0f, t);
}

void unitfloattext(int32_t unr, float r, float g, float b, float alpha, float fade, const char *text) {
  if (!bgvisible) return;
  float x, y;
  unitpos3d(unr, &x, &y);
  if (x == -1 && y == -1) return;  // not on the field
  y += 0.05f;
  // The field's y becomes the text's z, while the text's y is the ground height plus 0.1.
  addfloattext(x, hfheight(x, y) + 0.1f, y, 1.75f, r, g, b, alpha, fade, text);
}

/*
 * Rolls the credits over the title background and picks random tips. creditsroll rebuilds the
 * whole screen each frame: it lays the rows out from one moving offset, draws those in view and
 * then advances the offset by the frame time and a speed that the mouse wheel changes. The frame
 * rate cap and the x positions in creditrows are global, so the first is restored at the end while
 * the second stay as computed.
 */
#include "frontend/screens/credits.h"

#include <cstring>

#include "foundation/random.h"
#include "foundation/strings.h"
#include "game/settings.h"
#include "gamedata/tips.h"
#include "gfx/frame.h"
#include "gfx/input.h"
#include "gfx/sprites.h"
#include "gui/font.h"
#include "gui/guiareas.h"
#include "gui/guidata.h"

namespace {

enum { LEAVE = 1 };

// -1 means not counted yet; randomtip counts each list once and keeps the result.
int32_t keytipcount = -1, gametipcount = -1;

// The count ends at a null entry, at the text "end" or at the row limit, so {"a", "b", "end"}
// gives 2.
int32_t listlength(const char *const *list, int32_t rows) {
  int32_t n = 0;
  while (n < rows && list[n] && strcmp(list[n], "end") != 0) n++;
  return n;
}

bool isendrow(const creditrow &r) { return r.mark == -1; }

}  // namespace

void randomtip(char *buf, int32_t size) {
  if (keytipcount < 0) keytipcount = listlength(keytips, KEYTIPROWS);
  if (gametipcount < 0) gametipcount = listlength(gametips, GAMETIPROWS);
  const char *tip = fxrandom(100) < 20 ? keytips[fxrandom(keytipcount)] : gametips[fxrandom(gametipcount)];
  mystrcpy(buf, tip, size);
}

void creditsroll() {
  const int32_t oldfps = maxfps;
  // A cap below 60 is raised for a smooth roll; one above 60 stays.
  if (maxfps < 61) maxfps = 60;
  setbackground(BG_TITLE);
  curbgkind = -1;
  flushsprites();
  // x == -1 asks for centring: with vscrw 800, text width 10 and size 20 it becomes 400 - 100 =
  // 300.
  for (int32_t i = 0; i < CREDITROWS && !isendrow(creditrows[i]); i++)
    if (creditrows[i].x == -1)
      creditrows[i].x = static_cast<float>(vscrw / 2 - textwidth(creditrows[i].text) * creditrows[i].size * 0.5);

  float o = 0, v = 0.04f;
  int32_t wheel = mousewheel();
  for (int32_t frame = 0;; frame++) {
    cleargui();
    float y = o;
    for (int32_t i = 0; i < CREDITROWS && !isendrow(creditrows[i]); i++) {
      const creditrow &r = creditrows[i];
      // Each row lies its own size below the one before: with o at 100 and a second row of size
      // 20, that row stands at 80.
      if (i > 0) y -= r.size;
      if (!(y > -r.size)) continue;
      if (r.size == 0) {
        // The wrap row came into view: the roll starts again from its first row.
        o = 0;
        break;
      }
      if (y > vscrh) continue;
      float red = r.red, green = r.green, blue = r.blue;
      const bool headline = red == 1 && green == 1 && blue == 1;
      if (headline) {
        if (animback) red = 0.4f, green = 0.07f, blue = 0.07f;
        else red = 1, green = 0.26f, blue = 0.26f;
      }
      // The light lines get a dark band behind them over the light sky of the
      // animated background; the headlines are drawn dark for it already.
      if (animback && !headline && r.text[0] && strcmp(r.text, " ") != 0)
        AGR(0, r.x - 4, y + glyphoffset * r.size, static_cast<float>(textwidth(r.text)) * r.size + 8, r.size, 0, 0,
            0, 0.55f * r.alpha);
      guitextc(0, r.x, y, r.size, red, green, blue, r.alpha, "%s", r.text);
    }
    guiclick(LEAVE, 0, 0, static_cast<float>(vscrw), static_cast<float>(vscrh));
    addshortcut(LEAVE, 27);
    addshortcut(LEAVE, 13);
    addshortcut(LEAVE, ' ');
    if (drawframe(0, BG_TITLE) == LEAVE) break;
    o += framedt * v;
    const int32_t now = mousewheel();
    // The first frame's difference is skipped; later ones change the speed by 0.02 a step, and
    // enough steps down turn the roll backwards.
    if (frame > 0) v += (now - wheel) * 0.02f;
    wheel = now;
  }
  maxfps = oldfps;
}

/*
 * Turns the finished heights into the picture of the map. colourmap must run first, since it
 * writes each pixel afresh and sets lightground, which dirtdisc reads to halve its spots. dirtify
 * then blends into that picture, first spots on land, then noise everywhere. The decoration
 * records come last: sortmapsprites orders the filled part of mapsprites, and drawsprites draws it
 * in that order, so later records cover earlier ones.
 */
#include "mapgen/colouring.h"

#include <algorithm>
#include <cmath>

#include "foundation/fatal.h"
#include "foundation/random.h"
#include "foundation/sheets.h"
#include "game/settings.h"
#include "mapgen/decorations.h"
#include "mapgen/rmglog.h"
#include "mapgen/workmap.h"

namespace {

struct colour {
  int32_t c[4];  // R, G, B, A
};

// A variant that the first successful draw of a fresh number decides.
int32_t colourdraw(float below) { return crandf() < below; }

}  // namespace

void colourmap(int32_t showprogress) {
  if (showprogress) rmgprogress(0, "Putting in some color");
  lightground = 0;
  // A depth, not a height: d > deep further down means a height below deeplevel.
  const float deep = sealevel - deeplevel;
  colour ground{{170, 146, 116, 255}}, sea{{54, 54, 130, 255}}, shallow{{99, 103, 165, 255}},
      abyss{{25, 25, 65, 255}};
  auto rgb = [](colour &k, int32_t r, int32_t g, int32_t b) { k.c[0] = r, k.c[1] = g, k.c[2] = b; };
  // Each test draws anew, so a later variant only gets what the earlier ones leave: the second
  // comes up in 0.95 * 0.1 = 9.5 percent of maps. When none hits, the colour set above stays.
  if (colourdraw(0.05f)) rgb(ground, 162, 118, 83);
  else if (colourdraw(0.1f)) rgb(ground, 161, 131, 106);
  else if (colourdraw(0.05f)) rgb(ground, 252, 252, 252), lightground = 1;
  else if (colourdraw(0.2f)) rgb(ground, 143, 136, 102);
  if (colourdraw(0.2f)) rgb(sea, 40, 65, 116);
  else if (colourdraw(0.1f)) rgb(sea, 75, 70, 100);
  else if (colourdraw(0.1f)) sea.c[3] = random(85) + 125;  // a translucent sea
  for (int32_t ch = 0; ch < 3; ch++)
    for (colour *k : {&ground, &sea, &abyss, &shallow}) k->c[ch] = (int32_t)((float)k->c[ch] * (crandf() * 0.1f + 0.95f));
  // A colour from the settings replaces the drawn one only after the palette draws, so it keeps
  // its exact value and uses up no fewer random numbers.
  if (rmgcol[0] != -1)
    for (int32_t ch = 0; ch < 4; ch++) ground.c[ch] = rmgcol[ch];
  if (rmscol[0] != -1) {
    for (int32_t ch = 0; ch < 4; ch++) sea.c[ch] = rmscol[ch];
    abyss = {{(int32_t)(sea.c[0] * 0.5f), (int32_t)(sea.c[1] * 0.5f), (int32_t)(sea.c[2] * 0.5f), sea.c[3]}};
    shallow = {{(int32_t)(sea.c[0] * 1.75f), (int32_t)(sea.c[1] * 1.75f), (int32_t)(sea.c[2] * 1.25f), sea.c[3]}};
  }
  // The factor for shallow water can pass a byte: a set red of 200 gives 200 * 1.75 = 350, held at
  // 255 here.
  for (colour *k : {&ground, &sea, &abyss, &shallow})
    for (int32_t &v : k->c) v = std::clamp(v, 0, 255);
  for (int32_t y = 0; y < maph; y++) {
    killfilecheck();
    if (showprogress) rmgprogress(100 * y / maph, "Putting in some color");
    for (int32_t x = 0; x < mapw; x++) {
      const float z = getheight(x, y);
      int32_t out[3], alpha;
      if (z >= sealevel) {
        for (int32_t ch = 0; ch < 3; ch++) out[ch] = ground.c[ch];
        alpha = ground.c[3];
      } else {
        const float d = sealevel - z;
        alpha = sea.c[3];
        // Shallow fades into sea over the first 10 units: at depth 4, t is 0.4, so 60 percent
        // shallow and 40 percent sea.
        if (d < 10.0f) {
          const float t = d * 0.1f;
          for (int32_t ch = 0; ch < 3; ch++) out[ch] = (int32_t)((float)shallow.c[ch] * (1.0f - t) + (float)sea.c[ch] * t);
        } else if (d > deep) {
          // The abyss is reached 5 units below deep; at 2 units u is 0.4.
          const float u = std::min((d - deep) * 0.2f, 1.0f);
          for (int32_t ch = 0; ch < 3; ch++) out[ch] = (int32_t)((float)sea.c[ch] * (1.0f - u) + (float)abyss.c[ch] * u);
        } else {
          for (int32_t ch = 0; ch < 3; ch++) out[ch] = sea.c[ch];
        }
      }
      putpixel(x, y, out[0], out[1], out[2], alpha);
    }
  }
}

void dirtdisc(int32_t cx, int32_t cy, int32_t r) {
  const float f = lightground ? 0.5f : 1.0f;
  for (int32_t y = cy - r; y <= cy + r; y++)
    for (int32_t x = cx - r; x <= cx + r; x++) {
      const int32_t d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      // With r = 0 even the centre fails the distance test, so the division by r below is not
      // reached.
      if (d2 >= r * r || getheight(x, y) < sealevel) continue;
      int32_t wx = x, wy = y;
      wrapclamp(&wx, &wy);
      // Halfway out the falloff is 0.5, so a draw of 0.8 gives weight 80, or 40 on light ground.
      const float w = crandf() * (((float)r - sqrtf((float)d2)) / (float)r) * f * 200.0f;
      blendpixel(wx, wy, 156, 135, 106, (int32_t)w);
    }
}

void dirtify(int32_t showprogress) {
  // Above 255 the blend weights would wrap the colour bytes.
  const int32_t noise = std::min(rmmapnoise, 255);
  if (noise <= 0) return;
  // Fifty spots for each square of side capdist: 1000 by 1000 pixels with capdist 100 give 5000.
  const float spots = (float)mapw * (float)maph * 50.0f / (capdist * capdist);
  for (int32_t i = 0; (float)i < spots; i++) {
    killfilecheck();
    if (showprogress) rmgprogress(std::min(i / 500, 50), "Dirtify");
    const int32_t r = (int32_t)(crandf() * capdist * 0.2f);
    const int32_t y = random(maph);
    const int32_t x = random(mapw);
    dirtdisc(x, y, r);
  }
  for (int32_t y = 0; y < maph; y++) {
    killfilecheck();
    if (showprogress) rmgprogress(50 + 50 * y / maph, "Dirtify");
    for (int32_t x = 0; x < mapw; x++) blendpixel(x, y, 0, 0, 0, random(noise));
  }
}

void sortmapsprites(int32_t showprogress) {
  killfilecheck();
  if (showprogress) rmgprogress(0, "Bubbling Trees");
  // The order the exchange passes would end in, in one stable sort: the
  // records arrive nearly reversed, where the passes take quadratic time.
  std::stable_sort(mapsprites, mapsprites + highmapsprite + 1, [](const mapsprite &a, const mapsprite &b) {
    if ((a.kind > 0) != (b.kind > 0)) return a.kind == 0;
    return a.kind == b.kind && a.y > b.y;
  });
  killfilecheck();
  if (showprogress) rmgprogress(100, "Bubbling Trees");
}

void drawsprites(int32_t showprogress) {
  loadsheetfile(SHEET_MAPSTUFF);
  quitif(!sheetloaded(SHEET_MAPSTUFF), "spr_mapstuff was not in memory");
  for (int32_t i = 0; i <= highmapsprite; i++) {
    const mapsprite &m = mapsprites[i];
    if (m.picture >= 0) {
      // The picture is upside down, so the record's y becomes the sprite's last row: with maph
      // 500, y 100 and size 20 it fills rows 380 to 399, and 399 is row 100 flipped.
      const int32_t s = m.size, X = m.x - s / 2, Y = maph - m.y - s;
      auto draw = [&](int32_t x, int32_t y) { drawsheetpic(SHEET_MAPSTUFF, m.picture, mapimage, mapw, maph, x, y, s); };
      draw(X, Y);
      if (wrapew && X + s > mapw) draw(X - mapw, Y);
      if (wrapew && X < 0) draw(X + mapw, Y);
      if (wrapns && Y + s > maph) draw(X, Y - maph);
      if (wrapns && Y < 0) draw(X, Y + maph);
    }
    killfilecheck();
    // A single record has index 0, and the max keeps that from dividing by zero.
    if (showprogress) rmgprogress(100 * i / std::max(highmapsprite, 1), "Drawing Stuff");
  }
}

// The battlefield object sheet ("tree.trs"): grass tufts, flowers, cacti,
// rocks, burnt wood, mushrooms, works of wood and stone, sea grass,
// stalagmites and crystals, each on a clear ground, at the frames the
// object table names: the art package's embellishments and scenery where
// it has the thing, drawn by code where not. Frames it does not name get a
// plain symbol.
#include "tools/datatool/datatool.h"

namespace {

// Blades fanning up from the foot of the picture, with flowers of a colour
// (0 none) on some of their tips.
dtpic tuft(uint32_t blade, uint32_t flower, int32_t blades) {
  dtpic p(32, 32);
  for (int32_t i = 0; i < blades; i++) {
    const float top = 6.0f + static_cast<float>((i * 7) % 9);
    const float x = 16 + (i - blades / 2.0f) * 2.2f;
    const float tip = 16 + (i - blades / 2.0f) * 4.0f;
    p.line(x, 31, tip, top, 1.6f, i % 2 ? blade : blade + 0x0a1000);
    if (flower && i % 3 == 1) p.disc(tip, top, 2.2f, flower);
  }
  return p;
}

dtpic wood(uint32_t c, bool stump) {
  dtpic p(32, 32);
  if (stump) {
    p.rect(10, 18, 12, 14, c);
    p.rect(10, 18, 12, 2, c + 0x202010);
  } else {
    p.line(3, 28, 29, 24, 5, c);
    p.line(8, 27, 12, 20, 2, c);
  }
  return p;
}

dtpic palisade() {
  dtpic p(32, 32);
  for (int32_t i = 0; i < 4; i++) {
    p.rect(2 + 8 * i, 4, 6, 28, 0x7a5430);
    p.tri(2 + 8 * i, 4, 8 + 8 * i, 4, 5 + 8 * i, 0, 0x7a5430);
  }
  return p;
}

dtpic tower(uint32_t c, uint32_t line) {
  dtpic p(32, 32);
  p.rect(6, 4, 20, 28, c);
  for (int32_t y = 8; y < 32; y += 6) p.rect(6, y, 20, 1, line);
  p.rect(13, 20, 6, 12, 0x302820);
  for (int32_t x = 6; x < 26; x += 6) p.rect(x, 0, 4, 4, c);
  return p;
}

dtpic stone(bool top) {
  dtpic p(32, 32);
  p.fill(0x8a8680);
  for (int32_t y = 0; y < 32; y += 8) {
    p.rect(0, y, 32, 1, 0x5a5650);
    for (int32_t x = (y / 8) % 2 * 8; x < 32; x += 16) p.rect(x, y, 1, 8, 0x5a5650);
  }
  if (top) p.rect(0, 0, 32, 32, 0x9a968e, 120);
  return p;
}

dtpic seagrass(uint32_t c) {
  dtpic p(32, 32);
  for (int32_t i = 0; i < 4; i++) {
    const float x = 8.0f + 5 * i;
    p.line(x, 31, x + 3, 18, 2, c);
    p.line(x + 3, 18, x - 1, 4 + i, 2, c);
  }
  return p;
}

dtpic spike(uint32_t c, bool crystal) {
  dtpic p(32, 32);
  p.tri(16, crystal ? 2 : 6, 9, 31, 23, 31, c);
  if (crystal) p.tri(8, 14, 4, 31, 12, 31, c + 0x202020), p.tri(24, 12, 20, 31, 28, 31, c - 0x101010);
  return p;
}

}  // namespace

// An object of the art package, standing on the foot of the picture and
// three quarters of its height, as tall in the picture as the drawn ones.
dtpic scenery(const char *rel) {
  const dtpic p = dt_fitted(rel, 48, 0, true);
  dtpic out(64, 64);
  for (int32_t y = 0; y < 48; y++)
    for (int32_t x = 0; x < 48; x++) {
      const uint8_t *c = &p.rgba[((size_t)y * 48 + x) * 4];
      if (c[3]) out.dot(8 + x, 16 + y, (uint32_t)c[0] << 16 | c[1] << 8 | c[2], c[3]);
    }
  return out;
}

dtpic dt_plant(int32_t nr) {
  switch (nr) {
    case 2: return scenery("terrain/swamp/reed.png");
    case 4: return scenery("terrain/embellishments/flower-purple.png");
    case 5: return scenery("terrain/embellishments/desert-plant.png");
    case 6: return scenery("terrain/embellishments/desert-plant2.png");
    case 7: return scenery("terrain/embellishments/desert-plant3.png");
    case 8: return tuft(0xa89440, 0xc03030, 9);
    case 9: return tuft(0x3a7a28, 0x4060c0, 9);
    case 10: return tuft(0xa89440, 0xe080b0, 9);
    case 11: return tuft(0x2a6a50, 0, 6);  // water weed
    case 12: return scenery("scenery/rock1.png");
    case 13: return scenery("scenery/rock2.png");
    case 14: return scenery("scenery/rock3.png");
    case 18: return scenery("terrain/embellishments/mushroom.png");
    case 19: return scenery("terrain/embellishments/mushroom2.png");
    case 26: return scenery("terrain/embellishments/mushroom3.png");
    case 27: return scenery("terrain/embellishments/mushroom4.png");
    case 28: return scenery("terrain/embellishments/mushroom5.png");
    case 29: return scenery("terrain/embellishments/mushroom6.png");
    case 36: return scenery("scenery/monolith1.png");
    case 37: return scenery("scenery/rock-cairn.png");
    case 0: return tuft(0xb09a40, 0, 9);         // yellow grass
    case 1: return tuft(0xc8a848, 0xd8c070, 7);  // wheat
    case 3: return tuft(0x3a7a28, 0, 9);         // green grass
    case 15: return wood(0x2a2420, false);
    case 16: return wood(0x302822, true);
    case 17: return wood(0x6a4a2a, true);
    case 20: return wood(0x6a4a2a, false);
    case 22: return palisade();
    case 23: return tower(0x7a5430, 0x5a3a20);
    case 30: case 31: case 32: case 33: case 34: case 35: return seagrass(0x2a6a3a + 0x040800 * (nr - 30));
    case 38: return spike(0x70a0d0, true);
    case 39: return spike(0xa070d0, true);
    case 40: return spike(0x60c090, true);
    case 41: return spike(0xd0d080, true);
    case 42: case 44: return stone(false);
    case 43: case 45: return stone(true);
    default: return dt_symbol(nr, 16);
  }
}

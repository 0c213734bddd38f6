// The screens' small pictures of the misc sheet (seasons, scales, gems,
// magic paths, the check mark and a few more) and the flag sheet's base,
// colour layers and emblems: the art package's pictures made small where it
// has one that shows the thing, drawn by code where it has none.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/datatool/datatool.h"

namespace {

}  // namespace

dtpic dt_artpic(const std::string &rel) {
  dtpic src(1, 1);
  // The sheets cannot do without it: the build stops, the reader said why.
  if (!dt_readpng(dt_art("images/" + rel), src)) exit(1);
  return src;
}

dtpic dt_fitted(const std::string &rel, int32_t side, int32_t crop, bool stand) {
  return dt_fitpic(dt_artpic(rel), side, crop, stand);
}

dtpic dt_fitpic(const dtpic &src, int32_t side, int32_t crop, bool stand) {
  dtpic out(side, side);
  int32_t x0 = crop, y0 = crop, x1 = src.w - crop, y1 = src.h - crop;
  if (stand) {  // only the drawn part, standing on the picture's foot
    int32_t bx0 = src.w, by0 = src.h, bx1 = 0, by1 = 0;
    for (int32_t y = 0; y < src.h; y++)
      for (int32_t x = 0; x < src.w; x++)
        if (src.rgba[((size_t)y * src.w + x) * 4 + 3] > 40) {
          bx0 = x < bx0 ? x : bx0, by0 = y < by0 ? y : by0;
          bx1 = x + 1 > bx1 ? x + 1 : bx1, by1 = y + 1 > by1 ? y + 1 : by1;
        }
    if (bx1 > bx0) x0 = bx0, y0 = by0, x1 = bx1, y1 = by1;
  }
  const int32_t sw = x1 - x0, sh = y1 - y0, big = sw > sh ? sw : sh;
  const float step = (float)big / side;
  const float ox = x0 - (big - sw) / 2.0f, oy = stand ? y0 - (big - sh) : y0 - (big - sh) / 2.0f;
  for (int32_t y = 0; y < side; y++)
    for (int32_t x = 0; x < side; x++) {
      float s[3] = {0, 0, 0}, a = 0;
      int32_t n = 0;
      for (float yy = oy + y * step; yy < oy + (y + 1) * step; yy += 1)
        for (float xx = ox + x * step; xx < ox + (x + 1) * step; xx += 1) {
          n++;
          const int32_t ix = (int32_t)floorf(xx), iy = (int32_t)floorf(yy);
          if (ix < x0 || iy < y0 || ix >= x1 || iy >= y1) continue;
          const uint8_t *p = &src.rgba[((size_t)iy * src.w + ix) * 4];
          for (int32_t k = 0; k < 3; k++) s[k] += p[k] * p[3];
          a += p[3];
        }
      if (a <= 0 || n == 0) continue;
      const uint32_t rgb = (uint32_t)(s[0] / a) << 16 | (uint32_t)(s[1] / a) << 8 | (uint32_t)(s[2] / a);
      out.dot(x, y, rgb, (int32_t)(a / n + 0.5f));
    }
  return out;
}

namespace {

dtpic fitted(const std::string &rel, int32_t side, int32_t crop = 0) { return dt_fitted(rel, side, crop, false); }

// The picture averaged down to side x side (its alpha weighing the colours):
// the icons are drawn at 32 and kept at the 24 pixels of the sheet's
// entries, whose pixel size the screens' layouts count with.
dtpic shrunk(const dtpic &p, int32_t side) {
  if (p.w == side && p.h == side) return p;
  dtpic src = p;
  return dt_fitpic(src, side, 0, false);
}

// p over q (both side x side), where p is drawn.
void over(dtpic &q, const dtpic &p) {
  for (int32_t y = 0; y < p.h && y < q.h; y++)
    for (int32_t x = 0; x < p.w && x < q.w; x++) {
      const uint8_t *c = &p.rgba[((size_t)y * p.w + x) * 4];
      if (c[3]) q.dot(x, y, (uint32_t)c[0] << 16 | c[1] << 8 | c[2], c[3]);
    }
}

// The colours of the magic paths: fire, air, water, earth, astral, death,
// nature, blood, holy.
const uint32_t pathcolour[9] = {0xe04020, 0xa8d8f0, 0x3070e0, 0xa07040, 0xe0d0ff,
                                0x504058, 0x40b040, 0xa01020, 0xf0d060};

// A path: the package's attack icon of the kind of magic, its frame cut off.
dtpic pathicon(int32_t p) {
  static const char *const art[9] = {"fireball", "lightning", "waterspray", "rock_thrown", "magic-missile",
                                     "dark-missile", "entangle", "curse", "lightbeam"};
  return fitted(std::string("attacks/") + art[p] + ".png", 32, 5);
}

// A gem of a path: a cut stone in the path's colour; astral pearls are
// round and blood slaves a drop of blood.
dtpic gemicon(int32_t k) {
  dtpic g(32, 32);
  const uint32_t c = pathcolour[k];
  const uint32_t dark = (c >> 1) & 0x7f7f7f, light = c | 0x404040;
  if (k == 4) {  // a pearl
    g.disc(16, 17, 11, 0x9088a8);
    g.disc(15, 16, 10, 0xe8e0f8);
    g.disc(12, 12, 3.5f, 0xffffff, 220);
    return g;
  }
  if (k == 7) {  // a drop of blood
    g.disc(16, 21, 8.5f, 0x500810);
    g.tri(16, 3, 8, 19, 24, 19, 0x500810);
    g.disc(16, 21, 7.5f, c);
    g.tri(16, 5, 9, 19, 23, 19, c);
    g.disc(13, 20, 2.5f, 0xf08080, 200);
    return g;
  }
  // A brilliant seen from above: the outline, then the lit and the shaded
  // facets around the table.
  const float pts[8][2] = {{9, 4}, {23, 4}, {29, 12}, {29, 20}, {16, 30}, {3, 20}, {3, 12}, {9, 4}};
  for (int32_t i = 0; i < 7; i++) g.tri(16, 16, pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], i < 3 ? light : i < 5 ? dark : c);
  g.tri(11, 9, 21, 9, 16, 17, light);
  g.tri(11, 9, 16, 17, 8, 14, c);
  g.tri(21, 9, 24, 14, 16, 17, c);
  for (int32_t i = 0; i < 7; i++) g.line(pts[i][0], pts[i][1], pts[i + 1][0], pts[i + 1][1], 1.2f, 0x181818);
  g.disc(12, 8, 1.6f, 0xffffff, 230);
  return g;
}

// The seasons, spring to winter: the season's colour behind the package's
// flower, sun, grain sheaf, and a snow flake.
dtpic seasonicon(int32_t s) {
  static const uint32_t back[4] = {0x70b050, 0xe8c040, 0xc07030, 0x90b0e0};
  dtpic p(32, 32);
  p.disc(16, 16, 15, 0x202020);
  p.disc(16, 16, 14, back[s]);
  if (s == 0) over(p, fitted("items/flower1.png", 32, 12));
  if (s == 1) {
    p.disc(16, 16, 7, 0xfff0a0);
    for (int32_t i = 0; i < 8; i++) {
      const float a = i * 0.785398f;
      p.line(16 + 9 * cosf(a), 16 + 9 * sinf(a), 16 + 13 * cosf(a), 16 + 13 * sinf(a), 2.5f, 0xfff0a0);
    }
  }
  if (s == 2) over(p, fitted("items/grain-sheaf.png", 32, 10));
  if (s == 3)
    for (int32_t i = 0; i < 3; i++) {
      const float a = i * 1.047198f + 0.5236f;
      p.line(16 - 11 * cosf(a), 16 - 11 * sinf(a), 16 + 11 * cosf(a), 16 + 11 * sinf(a), 2.5f, 0xffffff);
      for (int32_t e : {-1, 1}) {
        const float bx = 16 + e * 7 * cosf(a), by = 16 + e * 7 * sinf(a);
        p.line(bx, by, bx + e * 4 * cosf(a + 0.8f), by + e * 4 * sinf(a + 0.8f), 1.5f, 0xffffff);
        p.line(bx, by, bx + e * 4 * cosf(a - 0.8f), by + e * 4 * sinf(a - 0.8f), 1.5f, 0xffffff);
      }
    }
  return p;
}

// A scale (turmoil, sloth, cold, death, misfortune, drain) at value v of
// -3..3: a balance whose beam tips towards the heavier pole, the pan of the
// negative pole (order, productivity, heat, growth, luck, magic) on the
// left, of the positive on the right, each in its pole's colour.
dtpic scaleicon(int32_t i, int32_t v) {
  static const uint32_t pole[6][2] = {{0xe0c050, 0x9030b0}, {0x70c040, 0x806040}, {0xe04020, 0x60a0f0},
                                      {0x40b040, 0x707070}, {0xf0e060, 0x303040}, {0x6060ff, 0x202020}};
  dtpic p(32, 32);
  p.rect(15, 10, 3, 18, 0x604830);      // the post
  p.rect(9, 27, 15, 3, 0x604830);       // its foot
  p.tri(16.5f, 6, 13, 11, 20, 11, 0x806040);
  const float a = v * 0.17f;            // the beam's tilt
  const float lx = 16.5f - 12 * cosf(a), ly = 9 - 12 * sinf(a), rx = 16.5f + 12 * cosf(a), ry = 9 + 12 * sinf(a);
  p.line(lx, ly, rx, ry, 2, 0x302010);
  for (int32_t side = 0; side < 2; side++) {
    const float x = side ? rx : lx, y = (side ? ry : ly) + 7;
    p.line(x, y - 7, x - 4, y, 1, 0x302010);
    p.line(x, y - 7, x + 4, y, 1, 0x302010);
    p.disc(x, y, 4.5f, 0x181818);
    p.disc(x, y, 3.5f, pole[i][side]);
  }
  // The value as marks under the beam: one a step, on the heavy side.
  for (int32_t k = 0; k < (v < 0 ? -v : v); k++) p.rect(v < 0 ? 12 - 3 * k : 19 + 3 * k, 3, 2, 2, pole[i][v > 0]);
  return p;
}

// Orvane strength: a candle's flame over a glowing orb.
dtpic orvaneicon() {
  dtpic p(32, 32);
  p.disc(16, 20, 11, 0x402860, 160);
  p.disc(16, 20, 8, 0x9060d0);
  p.disc(14, 18, 3, 0xe0c8ff, 220);
  p.disc(16, 9, 4, 0xf0a020);
  p.tri(16, 0, 12, 9, 20, 9, 0xf0a020);
  p.disc(16, 9, 2, 0xfff0a0);
  return p;
}

dtpic checkmark() {
  dtpic p(32, 32);
  p.line(5, 17, 12, 25, 6, 0x103010);
  p.line(12, 25, 27, 6, 6, 0x103010);
  p.line(5, 17, 12, 25, 3.5f, 0x50d050);
  p.line(12, 25, 27, 6, 3.5f, 0x50d050);
  return p;
}

// A picture with a gold glow behind it: the highlighted form of a button.
dtpic glowing(dtpic p) {
  dtpic g(p.w, p.h);
  const float c = p.w / 2.0f;
  for (int32_t r = 0; r < 6; r++) g.disc(c, c, c - r, 0xf0c040, 40);
  over(g, p);
  return g;
}

// An orvane candle of a pole: a flame over a stick in the pole's colour.
dtpic candle(uint32_t colour) {
  dtpic p(32, 32);
  p.rect(12, 12, 8, 18, 0x181818);
  p.rect(13, 13, 6, 16, colour);
  p.disc(16, 7, 4, 0xf0a020);
  p.tri(16, 0, 12.5f, 7, 19.5f, 7, 0xf0a020);
  p.disc(16, 7, 2, 0xfff0a0);
  return p;
}

// A magic site of a path at level 0..2: a picture of the package for each,
// the greater sites the grander ones, with a pip a level at the foot.
dtpic siteicon(int32_t path, int32_t level) {
  static const char *const pictures[9][3] = {
      {"items/brazier.png", "items/brazier-lit1.png", "scenery/fire1.png"},
      {"scenery/rune2.png", "scenery/rune2-glow.png", "scenery/monolith1.png"},
      {"scenery/icepack-1.png", "scenery/shipwreck-1.png", "items/storm-trident-2.png"},
      {"scenery/rock-cairn.png", "scenery/rock-cairn2.png", "scenery/mine-abandoned.png"},
      {"scenery/rune5.png", "scenery/circle-magic-glow.png", "scenery/monolith3.png"},
      {"items/bones.png", "items/bonestack.png", "scenery/mausoleum01.png"},
      {"items/flower1.png", "scenery/oak-leaning.png", "scenery/pine1.png"},
      {"items/dagger-poison.png", "scenery/summoning-circle1.png", "scenery/summoning-circle3.png"},
      {"items/talisman-ankh.png", "items/ankh-necklace.png", "items/sword-holy.png"}};
  dtpic p = fitted(pictures[path][level], 32, pictures[path][level][0] == 'i' ? 12 : 2);
  for (int32_t i = 0; i <= level; i++) p.disc(8 + 8 * i, 29, 2.5f, 0xf0f0f0), p.disc(8 + 8 * i, 29, 1.5f, 0x303030);
  return p;
}

}  // namespace

// The second misc sheet's buttons of the province view's side panel, and
// their highlighted forms; 0 for a frame this does not draw.
bool dt_misc2icon(int32_t nr, dtpic &out) {
  static const struct {
    int32_t nr, lit;
    const char *rel;
  } buttons[] = {{16, 0, "items/gold-coins-small.png"}, {17, 0, "items/hammer.png"}, {18, 0, "items/stone-tablet.png"},
                 {19, 45, "items/book1.png"},            {20, 44, "icons/letter_and_ale.png"},
                 {21, 43, "items/ball-blue.png"},       {23, 37, "icons/crossed_sword_and_hammer.png"},
                 {24, 39, "icons/coins_copper.png"},     {25, 38, "icons/helmet_crested.png"}};
  for (const auto &b : buttons) {
    if (nr != b.nr && nr != b.lit) continue;
    out = fitted(b.rel, 32, b.rel[0] == 'i' && b.rel[1] == 't' ? 12 : 0);
    if (nr == b.lit) out = glowing(out);
    out = shrunk(out, 24);
    return true;
  }
  return false;
}

namespace {

dtpic misc(int32_t nr) {
  if (nr == 73) {  // snow flake
    dtpic p(16, 16);
    p.disc(8, 8, 6, 0xf0f0f8);
    return p;
  }
  if (nr == 74 || nr == 75) {  // rain streaks
    dtpic p(16, 16);
    p.line(nr == 74 ? 9 : 11, 1, 6, 15, nr == 74 ? 1.5f : 2.5f, 0x90a8d8);
    return p;
  }
  if (nr == 223) {  // a speck under water
    dtpic p(16, 16);
    p.disc(8, 8, 4, 0x80c0a0);
    return p;
  }
  if (nr >= 5 && nr <= 8) return seasonicon(nr - 5);
  if ((nr >= 1 && nr <= 4) || (nr >= 9 && nr <= 18)) {
    // The forts by their pictures' numbers (those of 5..8 are the seasons').
    static const char *const forts[19] = {
        nullptr, "terrain/castle/encampment/regular-tile.png", "terrain/castle/encampment/regular-keep-tile.png",
        "terrain/castle/keep-tile.png", "terrain/castle/castle-tile.png", nullptr, nullptr, nullptr, nullptr,
        "terrain/castle/ruin-tile.png", "scenery/well.png", "items/barrel.png", "items/chest.png",
        "terrain/castle/dwarven-keep-tile.png", "scenery/lighthouse.png", "terrain/castle/swamp-ruin-tile.png",
        "terrain/castle/sunken-keep-tile.png", "terrain/castle/dwarven-castle-tile.png", "terrain/flat/road.png"};
    return fitted(forts[nr], 32, 4);
  }
  if (nr >= 30 && nr <= 71) return scaleicon((nr - 30) / 7, (nr - 30) % 7 - 3);
  if (nr >= 85 && nr <= 93) return gemicon(nr - 85);
  if (nr >= 98 && nr <= 106) return pathicon(nr - 98);
  if (nr >= 208 && nr <= 216) return pathicon(nr - 208);  // a spell's path
  if (nr == 94) return fitted("items/potion-blue.png", 32, 14);  // the laboratory
  if (nr == 245) return checkmark();
  if (nr >= 136 && nr <= 147) {  // the orvane poles: good side even, bad side odd
    static const uint32_t pole[6][2] = {{0xe0c050, 0x9030b0}, {0x70c040, 0x806040}, {0xe04020, 0x60a0f0},
                                        {0x40b040, 0x707070}, {0xf0e060, 0x303040}, {0x6060ff, 0x202020}};
    return candle(pole[(nr - 136) / 2][(nr - 136) % 2]);
  }
  if (nr >= 157 && nr <= 183) return siteicon((nr - 157) / 3, (nr - 157) % 3);
  if (nr == 110) return fitted("items/ball-magenta.png", 32, 12);  // an enchantment
  if (nr == 122) return orvaneicon();
  if (nr == 250) return fitted("items/key.png", 32, 14);  // a password
  return dt_symbol(nr, 24);
}

}  // namespace

dtpic dt_misc(int32_t nr) {
  const dtpic p = misc(nr);
  return p.w == 32 ? shrunk(p, 24) : p;
}

bool dt_damageicon(int32_t nr, dtpic &out) {
  // The weapon box's damage kinds: slash, blunt, pierce, fire, cold, shock,
  // magic, then poison and acid, from the package's attack icons.
  static const struct {
    int32_t nr;
    const char *rel;
  } kinds[] = {{131, "attacks/sword-human.png"}, {132, "attacks/mace.png"},        {133, "attacks/spear.png"},
               {134, "attacks/fireball.png"},    {135, "attacks/iceball.png"},     {136, "attacks/lightning.png"},
               {137, "attacks/magic-missile.png"}, {139, "attacks/fangs-snake.png"}, {140, "attacks/mud-glob.png"}};
  for (const auto &k : kinds)
    if (k.nr == nr) {
      out = shrunk(fitted(k.rel, 32, 5), 16);
      return true;
    }
  return false;
}

dtpic dt_temple(int32_t nr) {
  // The nations' temples by their picture numbers 0..9.
  static const char *const temples[10] = {"scenery/temple1.png",         "scenery/temple-cracked1.png",
                                          "scenery/temple-cracked2.png", "scenery/temple-cracked3.png",
                                          "scenery/monolith1.png",       "scenery/monolith4.png",
                                          "scenery/summoning-center.png", "scenery/circle-magic.png",
                                          "items/altar.png",             "items/altar-evil.png"};
  if (nr < 0 || nr > 9) return dt_symbol(nr, 16);
  return shrunk(fitted(temples[nr], 32, 4), 16);
}

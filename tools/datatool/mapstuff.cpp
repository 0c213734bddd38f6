// The map decoration sheet (frames 0..63): the pictures the random map
// generator scatters, from the art package's terrain and scenery. A record
// is drawn as a square of the size the generator gives it, so each picture
// takes the share of its square that makes it as large on the map as the
// thing it shows: a mountain fills its square, a farmstead or a town a part
// of it. Never pure white, which the map keeps for its centre markers.
#include <string>

#include "tools/datatool/datatool.h"

namespace {

enum { SIDE = 64 };

// The picture fitted into a share (per cent) of the square, centred across
// and standing on the foot of the square's middle.
dtpic share(const char *rel, int32_t percent) {
  const int32_t inner = SIDE * percent / 100;
  const dtpic p = dt_fitted(rel, inner, 0, true);
  dtpic out(SIDE, SIDE);
  const int32_t ox = (SIDE - inner) / 2, oy = (SIDE - inner) / 2 + inner / 4 > SIDE - inner ? SIDE - inner : (SIDE - inner) / 2 + inner / 4;
  for (int32_t y = 0; y < inner; y++)
    for (int32_t x = 0; x < inner; x++) {
      const uint8_t *c = &p.rgba[((size_t)y * inner + x) * 4];
      if (!c[3]) continue;
      const uint32_t r = c[0] > 254 ? 254 : c[0], g = c[1] > 254 ? 254 : c[1], b = c[2] > 254 ? 254 : c[2];
      out.dot(ox + x, oy + y, r << 16 | g << 8 | b, c[3]);
    }
  return out;
}

}  // namespace

dtpic dt_mapstuff(int32_t nr) {
  static const char *const mountains[6] = {"terrain/mountains/basic.png",  "terrain/mountains/basic2.png",
                                           "terrain/mountains/basic3.png", "terrain/mountains/dry.png",
                                           "terrain/mountains/snow.png",   "terrain/mountains/dry2.png"};
  static const char *const trees[11] = {
      "terrain/forest/pine.png",           "terrain/forest/pine2.png",          "terrain/forest/pine3.png",
      "terrain/forest/pine4.png",          "terrain/forest/pine-sparse.png",    "terrain/forest/pine-sparse2.png",
      "terrain/forest/deciduous-summer.png", "terrain/forest/deciduous-summer2.png", "terrain/forest/mixed-summer.png",
      "terrain/forest/mixed-summer2.png",  "terrain/forest/deciduous-summer3.png"};
  // The site markers of the nine paths: fire, air, water, earth, astral,
  // death, nature, blood, holy.
  static const char *const sites[9] = {"scenery/fire1.png",         "scenery/monolith3.png", "scenery/well.png",
                                       "scenery/mine-abandoned.png", "scenery/summoning-center.png",
                                       "scenery/mausoleum01.png",   "terrain/forest/great-tree.png",
                                       "items/altar-evil.png",      "scenery/temple1.png"};
  if (nr <= 5) return share(mountains[nr], 100);
  if (nr == 17) return share("scenery/mine-abandoned.png", 45);  // a cave's entrance
  if (nr >= 24 && nr <= 34) return share(trees[nr - 24], 100);
  if (nr == 35) return share("scenery/rubble.png", 60);
  if (nr == 36) return share("terrain/embellishments/rocks.png", 60);
  if (nr == 39) return share("scenery/monolith2.png", 50);
  if (nr == 37) return share("terrain/embellishments/farm-veg-spring.png", 100);  // a field
  if (nr == 38) return share("terrain/village/human.png", 70);                    // a farmstead
  if (nr == 40) return share("terrain/village/human2.png", 45);                   // a hamlet
  if (nr >= 41 && nr <= 49) return share(sites[nr - 41], 45);
  if (nr == 52) return share("terrain/swamp/reed.png", 100);
  if (nr >= 53 && nr <= 55) return share(("terrain/swamp/reed" + std::to_string(nr - 51) + ".png").c_str(), 100);
  if (nr == 56 || nr == 57) return share(("terrain/swamp/reed" + std::to_string(nr - 51) + ".png").c_str(), 100);
  if (nr == 58) return share("terrain/village/human-city.png", 40);  // the town of a large province
  if (nr == 59) return share("terrain/embellishments/flowers-mixed.png", 100);
  if (nr == 60) return share("terrain/embellishments/flower-purple.png", 100);
  if (nr >= 61 && nr <= 63) return share(("terrain/embellishments/stones-small" + std::string(nr == 61 ? "" : std::to_string(nr - 60)) + ".png").c_str(), 100);
  return share("terrain/embellishments/rocks2.png", 50);
}

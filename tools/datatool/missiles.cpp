// The missiles of the blast sheet (frames 1..12, the flight and explosion
// pictures the weapon table names): arrows, bolts, sling stones, javelins,
// darts, fire and frost bolts with their bursts, holy flame, boulders and
// the horn's blast, from the art package's projectiles. A flying picture
// points left and up, since the battle view mirrors it for a flight to the
// right; it keeps the side of the drawn symbols it replaces, which sets its
// size on the field.
#include <string>
#include <utility>

#include "tools/datatool/datatool.h"

namespace {

enum { SIDE = 24 };

dtpic missile(const char *rel, bool flip, int32_t percent) {
  dtpic src = dt_artpic(std::string("projectiles/") + rel);
  if (flip)
    for (int32_t y = 0; y < src.h; y++)
      for (int32_t x = 0; x < src.w / 2; x++)
        for (int32_t k = 0; k < 4; k++)
          std::swap(src.rgba[((size_t)y * src.w + x) * 4 + k], src.rgba[((size_t)y * src.w + src.w - 1 - x) * 4 + k]);
  const int32_t inner = SIDE * percent / 100;
  const dtpic p = dt_fitpic(src, inner, 0, true);
  // Centred in the square, not standing on its foot.
  int32_t top = 0;
  while (top < inner) {
    bool any = false;
    for (int32_t x = 0; x < inner && !any; x++) any = p.rgba[((size_t)top * inner + x) * 4 + 3] != 0;
    if (any) break;
    top++;
  }
  dtpic out(SIDE, SIDE);
  const int32_t ox = (SIDE - inner) / 2, oy = (SIDE - inner) / 2 - top / 2;
  for (int32_t y = 0; y < inner; y++)
    for (int32_t x = 0; x < inner; x++) {
      const uint8_t *c = &p.rgba[((size_t)y * inner + x) * 4];
      if (c[3]) out.dot(ox + x, oy + y, (uint32_t)c[0] << 16 | c[1] << 8 | c[2], c[3]);
    }
  return out;
}

}  // namespace

bool dt_blast(int32_t nr, dtpic &out) {
  switch (nr) {
    case 1: out = missile("missile-ne.png", true, 100); return true;        // arrow
    case 2: out = missile("missile-ne.png", true, 80); return true;         // bolt
    case 3: out = missile("stone.png", false, 45); return true;             // sling stone
    case 4: out = missile("spear-ne.png", true, 100); return true;          // javelin
    case 5: out = missile("missile-ne.png", true, 55); return true;         // dart
    case 6: out = missile("fireball-nw.png", false, 100); return true;      // fire bolt
    case 7: out = missile("fire-burst-small-3.png", false, 100); return true;
    case 8: out = missile("icemissile-ne-1.png", true, 100); return true;   // frost bolt
    case 9: out = missile("whitemissile-impact-4.png", false, 100); return true;
    case 10: out = missile("whitemissile-ne.png", true, 100); return true;  // holy flame
    case 11: out = missile("stone-large.png", false, 80); return true;      // boulder
    case 12: out = missile("wailprojectile-ne-1.png", true, 100); return true;
    default: return false;
  }
}

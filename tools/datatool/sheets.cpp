// The 35 sprite sheets: small shapes in colours, numbered as the program
// asks for them. Sheets not drawn by a topic of their own get a row of plain
// symbols.
#include <cmath>
#include <functional>

#include "foundation/sprfiles.h"
#include "gamedata/unitart.h"
#include "tools/datatool/datatool.h"

// Shape by number, colour by number.
dtpic dt_symbol(int32_t nr, int32_t side) {
  dtpic p(side, side);
  const float c = side / 2.0f, r = side * 0.4f;
  const uint32_t col = dt_colour(nr), rim = dt_colour(nr / 6 + 3);
  switch (nr % 6) {
    case 0: p.disc(c, c, r, col); break;
    case 1: p.ring(c, c, r, side * 0.15f, col); break;
    case 2: p.rect(side / 5, side / 5, side * 3 / 5, side * 3 / 5, col); break;
    case 3: p.tri(c, side * 0.1f, side * 0.9f, side * 0.9f, side * 0.1f, side * 0.9f, col); break;
    case 4: p.rect(side / 8, side * 3 / 8, side * 3 / 4, side / 4, col); break;
    default:
      p.line(side * 0.2f, side * 0.2f, side * 0.8f, side * 0.8f, side * 0.15f, col);
      p.line(side * 0.8f, side * 0.2f, side * 0.2f, side * 0.8f, side * 0.15f, col);
  }
  p.disc(c, c, side * 0.08f + (nr / 36 % 3), rim);
  return p;
}

namespace {

dtpic symbol(int32_t nr, int32_t side) { return dt_symbol(nr, side); }

// A small standing figure; odd numbers are the second frame, arm raised.
dtpic figure(int32_t nr) {
  const int32_t s = 32, base = nr / 2;
  dtpic p(s, s);
  const uint32_t body = dt_colour(base), skin = 0xd0a080, legs = dt_colour(base / 12 + 5);
  const float wide = 4 + base % 4;  // stouter and slimmer kinds
  p.disc(16, 26, 3, 0x202020, 120);  // shadow at the feet
  p.line(14, 20, 13, 28, 2.5f, legs);
  p.line(18, 20, 19, 28, 2.5f, legs);
  p.rect((int32_t)(16 - wide), 11, (int32_t)(2 * wide), 10, body);
  p.disc(16, 8, 3.5f, skin);
  if (nr % 2) p.line(16 + wide, 12, 16 + wide + 5, 4, 2, 0x909090);  // weapon up
  else p.line(16 + wide, 12, 16 + wide + 5, 20, 2, 0x909090);
  return p;
}

// The battle replay's buttons 83..89: pause, the four speeds (one to four
// arrows), the menu.
dtpic replaybutton(int32_t nr) {
  dtpic p(20, 20);
  p.rect(0, 0, 20, 20, 0x303848, 200);
  const uint32_t c = 0xe0e0e0;
  if (nr == 83) {
    p.rect(5, 4, 3, 12, c);
    p.rect(12, 4, 3, 12, c);
  } else if (nr >= 84 && nr <= 87) {
    const int32_t n = nr - 83;
    const float w = 14.0f / n;
    for (int32_t i = 0; i < n; i++) p.tri(3 + w * i, 4, 3 + w * i, 16, 3 + w * (i + 1), 10, c);
  } else {
    for (int32_t i = 0; i < 3; i++) p.rect(4, 5 + 4 * i, 12, 2, c);
  }
  return p;
}

// The screens' buttons and markers; 35 and 40 are the close buttons.
dtpic misc2(int32_t nr) {
  if (nr == 26) return dt_logo();
  dtpic icon(1, 1);
  if (dt_misc2icon(nr, icon)) return icon;
  if (nr >= 83 && nr <= 89) return replaybutton(nr);
  if (nr == 35 || nr == 40) {
    dtpic p(24, 24);
    p.rect(1, 1, 22, 22, nr == 35 ? 0x803030 : 0x505050);
    p.line(6, 6, 18, 18, 3, 0xe0e0e0);
    p.line(18, 6, 6, 18, 3, 0xe0e0e0);
    return p;
  }
  if (nr == 13 || nr == 14) {  // warning markers
    dtpic p(24, 24);
    p.tri(12, 2, 2, 22, 22, 22, nr == 13 ? 0xe0c040 : 0xe06030);
    p.rect(11, 8, 3, 8, 0x202020);
    p.rect(11, 18, 3, 2, 0x202020);
    return p;
  }
  return symbol(nr, 24);
}

struct sheetplan {
  int32_t file, count, version;
  bool packed;
  std::function<dtpic(int32_t)> draw;
};

std::vector<sheetname> monsterlabels() {
  // Labels of the unit sheet: a monster sprite label * 1000 + offset names
  // the label's sprite plus the offset.
  static const char *const names[] = {"humans", "beasts", "undead", "demons", "giants", "spirits"};
  std::vector<sheetname> v;
  for (int32_t i = 0; i < 6; i++) v.push_back({1024 + 64 * i, names[i]});
  return v;
}

}  // namespace

bool dt_sheets(const std::string &dir) {
  const auto sym = [](int32_t side) { return [side](int32_t nr) { return symbol(nr, side); }; };
  std::vector<sheetplan> plans(SPRFILES);
  for (int32_t f = 0; f < SPRFILES; f++) plans[f] = {f, 64, 2, true, sym(16)};
  plans[3] = {3, 448, 2, true, [](int32_t nr) {  // blasts, and the figures' marks up to 434
                 dtpic p(1, 1);
                 return dt_blast(nr, p) ? p : symbol(nr, 24);
               }};
  plans[4] = {4, 64, 2, true, dt_plant};    // tree: the battlefield's objects
  plans[0] = {0, 128, 2, true, sym(32)};    // guistuff
  plans[5] = {5, 64, 2, true, dt_temple};    // build: the nations' temples
  plans[1] = {1, 64, 2, false, dt_mapstuff};  // mapstuff
  plans[2] = {2, 256, 2, true, dt_item};    // items
  plans[8] = {8, 300, 2, false, dt_flag};   // flags: makeflags writes into them
  plans[10] = {10, 224, 2, true, [](int32_t nr) {  // res: the ability icons 0..211
                  dtpic p(1, 1);
                  return dt_damageicon(nr, p) ? p : symbol(nr, 16);
                }};
  plans[27] = {27, 256, 2, true, dt_misc};
  plans[28] = {28, 96, 2, true, misc2};
  plans[33] = {33, UNITARTFIRST, 3, true, figure};  // the unit sheet
  for (const sheetplan &pl : plans) {
    std::vector<sheetentry> entries;
    entries.reserve(pl.count);
    for (int32_t nr = 0; nr < pl.count; nr++) {
      // Flags 0..201 need unpacked data: makeflags writes into them.
      const bool packed = pl.file == 8 ? nr > 201 : pl.packed;
      entries.push_back(dt_entry(pl.draw(nr), packed));
    }
    // The unit sheet: the drawn figures, then the package's pictures.
    if (pl.file == 33 && !dt_unitart(entries)) return false;
    const std::vector<sheetname> names = pl.file == 33 ? monsterlabels() : std::vector<sheetname>{};
    if (!dt_write(dir, sprfilenames[pl.file], writesheet(pl.version, entries, names))) return false;
  }
  return true;
}

// The bitmap font "smallfont.trs": 104 glyphs of 64 x 64 pixels, white on
// black. The letters, digits and signs are rasterised with FreeType from the
// installed font; the GUI symbols are drawn from a pixel grid of 5 x 11 cells
// scaled 5 times. Every glyph keeps the advance of the pixel font it
// replaced (the program reads it from the rightmost lit column), so that no
// text box changes its size: each outline is narrowed until it fits that
// column and its heaviest pixel there is made full.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/sheetfile.h"
#include "tools/datatool/datatool.h"

namespace {

enum { SIDE = 64, SCALE = 5, CELLROWS = 11, LEFT = 1, TOP = 1 };

// Rows of '#' (lit) and '.', separated by '|', from grid row top down.
// Capitals and digits span rows 2..8, the x-height rows 4..8, descenders
// reach row 10, and rows 0..1 hold the marks above capitals.
struct glyph {
  int32_t top;
  const char *rows;
};

const glyph letters[26] = {
    {2, ".##.|#..#|#..#|####|#..#|#..#|#..#"},      {2, "###.|#..#|#..#|###.|#..#|#..#|###."},
    {2, ".##.|#..#|#...|#...|#...|#..#|.##."},      {2, "###.|#..#|#..#|#..#|#..#|#..#|###."},
    {2, "####|#...|#...|###.|#...|#...|####"},      {2, "####|#...|#...|###.|#...|#...|#..."},
    {2, ".##.|#..#|#...|#.##|#..#|#..#|.###"},      {2, "#..#|#..#|#..#|####|#..#|#..#|#..#"},
    {2, "###|.#.|.#.|.#.|.#.|.#.|###"},             {2, "..##|...#|...#|...#|...#|#..#|.##."},
    {2, "#..#|#.#.|##..|#...|##..|#.#.|#..#"},      {2, "#...|#...|#...|#...|#...|#...|####"},
    {2, "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"}, {2, "#..#|##.#|##.#|#.##|#.##|#..#|#..#"},
    {2, ".##.|#..#|#..#|#..#|#..#|#..#|.##."},      {2, "###.|#..#|#..#|###.|#...|#...|#..."},
    {2, ".##.|#..#|#..#|#..#|#.##|#..#|.##.#"},     {2, "###.|#..#|#..#|###.|##..|#.#.|#..#"},
    {2, ".###|#...|#...|.##.|...#|...#|###."},      {2, "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {2, "#..#|#..#|#..#|#..#|#..#|#..#|.##."},      {2, "#...#|#...#|#...#|.#.#.|.#.#.|.#.#.|..#.."},
    {2, "#...#|#...#|#...#|#.#.#|#.#.#|##.##|#...#"}, {2, "#...#|.#.#.|.#.#.|..#..|.#.#.|.#.#.|#...#"},
    {2, "#...#|#...#|.#.#.|..#..|..#..|..#..|..#.."}, {2, "####|...#|..#.|.#..|#...|#...|####"},
};

const glyph smallletters[26] = {
    {4, ".##.|...#|.###|#..#|.###"},           {2, "#...|#...|###.|#..#|#..#|#..#|###."},
    {4, ".##|#..|#..|#..|.##"},                {2, "...#|...#|.###|#..#|#..#|#..#|.###"},
    {4, ".##.|#..#|####|#...|.###"},           {2, "..#|.#.|###|.#.|.#.|.#.|.#."},
    {4, ".###|#..#|#..#|#..#|.###|...#|.##."}, {2, "#...|#...|###.|#..#|#..#|#..#|#..#"},
    {2, "#|.|#|#|#|#|#"},                      {2, "..#|...|..#|..#|..#|..#|..#|#.#|.#."},
    {2, "#..|#..|#.#|##.|#..|##.|#.#"},        {2, "#.|#.|#.|#.|#.|#.|.#"},
    {4, "####.|#.#.#|#.#.#|#.#.#|#.#.#"},      {4, "###.|#..#|#..#|#..#|#..#"},
    {4, ".##.|#..#|#..#|#..#|.##."},           {4, "###.|#..#|#..#|#..#|###.|#...|#..."},
    {4, ".###|#..#|#..#|#..#|.###|...#|...#"}, {4, "#.##|##..|#...|#...|#..."},
    {4, ".###|#...|.##.|...#|###."},           {2, ".#.|.#.|###|.#.|.#.|.#.|..#"},
    {4, "#..#|#..#|#..#|#..#|.###"},           {4, "#...#|#...#|.#.#.|.#.#.|..#.."},
    {4, "#...#|#.#.#|#.#.#|#.#.#|.#.#."},      {4, "#..#|#..#|.##.|#..#|#..#"},
    {4, "#..#|#..#|#..#|#..#|.###|...#|.##."}, {4, "####|..#.|.#..|#...|####"},
};

// The marks of the accented letters, drawn over their base letter.
const glyph ring = {0, ".##.|#..#"};
const glyph dots = {1, "#..#"};
const glyph smallring = {1, ".##.|#..#|.##."};
const glyph smalldots = {2, "#..#"};

// Punctuation, digits and signs in the order of their sheet entries 60..93.
const glyph signs[34] = {
    {8, ".#|.#|#."},            {8, "#"},                      {4, ".#|..|..|..|.#|.#|#."},
    {4, "#|.|.|.|#"},           {5, "###"},                    {4, ".#.|.#.|###|.#.|.#."},
    {2, "...#|...#|..#.|.##.|.#..|#...|#..."}, {2, "#...|#...|.#..|.##.|..#.|...#|...#"},
    {2, "..#|.#.|#..|#..|#..|.#.|..#"},        {2, "#..|.#.|..#|..#|..#|.#.|#.."},
    {3, "...#|..#.|.#..|#...|.#..|..#.|...#"}, {3, "#...|.#..|..#.|...#|..#.|.#..|#..."},
    {2, "#|#|#"},               {3, "#.#.#|.###.|#####|.###.|#.#.#"},
    {2, "#|#|#|#|#|.|#"},       {2, ".##.|#..#|...#|..#.|.#..|....|.#.."},
    {2, ".#.#.|#####|.#.#.|.#.#.|#####|.#.#.|....."},
    {2, ".###.|#...#|#.###|#.#.#|#.##.|#....|.####"},
    {2, "..#..|.####|#.#..|.###.|..#.#|####.|..#.."},
    {2, "##..#|##.#.|...#.|..#..|.#...|.#.##|#..##"},
    {2, "#|#|#|#|#|#|#|#|#"},   {2, ".##..|#..#.|.##..|.#...|#.#.#|#..#.|.##.#"},
    {4, "####|....|####"},
    {2, ".##.|#..#|#.##|##.#|#..#|#..#|.##."},  {2, ".#|##|.#|.#|.#|.#|.#"},
    {2, ".##.|#..#|...#|..#.|.#..|#...|####"},  {2, "###.|...#|...#|.##.|...#|...#|###."},
    {2, "#..#|#..#|#..#|####|...#|...#|...#"},  {2, "####|#...|###.|...#|...#|#..#|.##."},
    {2, ".##.|#...|#...|###.|#..#|#..#|.##."},  {2, "####|...#|..#.|..#.|.#..|.#..|.#.."},
    {2, ".##.|#..#|#..#|.##.|#..#|#..#|.##."},  {2, ".##.|#..#|#..#|.###|...#|...#|.##."},
    {9, "####"},
};

// The GUI symbols of codes 255, 254, 250, 249, 253, 251, 248, 247 and 245:
// an empty and a ticked check box, the slider knob, a right and a left
// arrow, an empty and a filled radio button, and the bid panel's minus and
// plus.
const glyph symbols[9] = {
    {2, "#####|#...#|#...#|#...#|#...#|#...#|#####"},
    {2, "#####|#...#|#.#.#|#.#.#|##.##|#...#|#####"},
    {2, ".###.|#####|#####|#####|#####|#####|.###."},
    {2, "#....|##...|###..|####.|###..|##...|#...."},
    {2, ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {2, ".###.|#...#|#.#.#|#####|#.#.#|#...#|.###."},
    {2, "....#|...##|..###|.####|..###|...##|....#"},
    {5, "#####|#####"},
    {3, "..#..|..#..|#####|#####|..#..|..#.."},
};

const glyph quote = {2, "#.#|#.#|#.#"};

void stamp(dtpic &pic, const glyph &g) {
  int32_t row = g.top, col = 0;
  for (const char *p = g.rows;; p++) {
    if (*p == 0) break;
    if (*p == '|') {
      row++;
      col = 0;
      continue;
    }
    if (*p == '#' && row < CELLROWS) {
      for (int32_t y = 0; y < SCALE; y++)
        for (int32_t x = 0; x < SCALE; x++)
          pic.dot((LEFT + col) * SCALE + x, (TOP + row) * SCALE + y, 0xffffff);
    }
    col++;
  }
}

// The rightmost lit pixel column of the grid glyph (with its mark).
int32_t lastcolumn(const glyph &g, const glyph *mark) {
  dtpic pic(SIDE, SIDE);
  stamp(pic, g);
  if (mark) stamp(pic, *mark);
  int32_t last = 0;
  for (int32_t y = 0; y < SIDE; y++)
    for (int32_t x = 0; x < SIDE; x++)
      if (pic.rgba[((size_t)y * SIDE + x) * 4 + 3] && x > last) last = x;
  return last;
}

// The caps stand on the old grid's baseline and are as tall as its capitals.
enum { BASELINE = (TOP + 9) * SCALE, CAPHEIGHT = 7 * SCALE, FAINT = 8 };

struct rasteriser {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  bool ok = false;
  rasteriser() {
    if (FT_Init_FreeType(&lib) != 0) return;
    if (FT_New_Face(lib, ORV4_FONTFILE, 0, &face) != 0) {
      fprintf(stderr, "datatool: cannot read the font %s\n", ORV4_FONTFILE);
      return;
    }
    // The pixel size that makes an H as tall as the grid's capitals.
    FT_Set_Pixel_Sizes(face, 0, 48);
    if (FT_Load_Char(face, 'H', FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return;
    const long h = face->glyph->metrics.height;  // 26.6
    if (h <= 0) return;
    FT_Set_Char_Size(face, 0, (FT_F26Dot6)(48L * 64 * CAPHEIGHT * 64 / h), 72, 72);
    ok = true;
  }
  ~rasteriser() {
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
  // The outline of code narrowed by sx (16.16) and thickened, or false.
  bool load(uint32_t code, FT_Fixed sx) {
    FT_Matrix m = {sx, 0, 0, 0x10000};
    FT_Set_Transform(face, &m, nullptr);
    if (FT_Load_Char(face, code, FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0) return false;
    if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    // Narrowing thins the upright strokes: give back part of it.
    FT_Outline_EmboldenXY(&face->glyph->outline, (FT_Pos)(96 - 96 * sx / 0x10000), 0);
    return true;
  }
  // The glyph of code drawn so that its ink ends at column last.
  bool draw(uint32_t code, int32_t last, dtpic &pic) {
    FT_Fixed sx = 0xd000;  // the grid font is narrow
    // A glyph wider than the grid's may reach into the left margin, so that
    // a narrow one such as the 1 is not squeezed out of its shape.
    const int32_t room = last - LEFT * SCALE + 1, wide = last;
    for (int32_t tries = 0; tries < 12; tries++) {
      if (!load(code, sx)) return false;
      FT_BBox box;
      FT_Outline_Get_CBox(&face->glyph->outline, &box);
      const long inkw = (box.xMax - box.xMin + 63) / 64;
      if (inkw > wide && tries < 11) {
        sx = (FT_Fixed)((int64_t)sx * wide / (inkw + 1));
        continue;
      }
      // Centre the ink in the grid glyph's columns, on whole pixels.
      const long width = inkw < wide ? inkw : wide;
      const long left = width <= room ? LEFT * SCALE + (room - width) / 2 : last + 1 - width;
      FT_Outline_Translate(&face->glyph->outline, left * 64 - (box.xMin & ~63L), 0);
      if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return false;
      const FT_Bitmap &bm = face->glyph->bitmap;
      const int32_t x0 = face->glyph->bitmap_left, y0 = BASELINE - face->glyph->bitmap_top;
      for (uint32_t y = 0; y < bm.rows; y++)
        for (uint32_t x = 0; x < bm.width; x++) {
          const int32_t v = bm.buffer[y * bm.pitch + x];
          const int32_t px = x0 + (int32_t)x, py = y0 + (int32_t)y;
          if (v < FAINT || px > last) continue;
          pic.dot(px, py, (uint32_t)v * 0x010101);
        }
      return true;
    }
    return false;
  }
};

// Makes the rightmost lit column exactly last with a full pixel in it, so
// that the advance the program reads is the grid glyph's.
void keepadvance(dtpic &pic, int32_t last) {
  int32_t besty = -1, best = 0;
  for (int32_t y = 0; y < SIDE; y++) {
    const uint8_t *p = &pic.rgba[((size_t)y * SIDE + last) * 4];
    if (p[3] && p[0] >= best) best = p[0], besty = y;
  }
  // A glyph narrower than its column gets the pixel in the bottom row, below
  // every descender, where a glyph a few pixels high never shows it.
  if (besty < 0) besty = SIDE - 1;
  pic.dot(last, besty, 0xffffff);
}

// Packed: a glyph is mostly black, which the runs skip.
sheetentry gridentry(const glyph &g) {
  dtpic pic(SIDE, SIDE);
  stamp(pic, g);
  return dt_entry(pic, true);
}

bool faceentry(rasteriser &r, uint32_t code, const glyph &g, const glyph *mark, std::vector<sheetentry> &es) {
  const int32_t last = lastcolumn(g, mark);
  dtpic pic(SIDE, SIDE);
  if (!r.draw(code, last, pic)) {
    fprintf(stderr, "datatool: the font has no glyph %u\n", code);
    return false;
  }
  keepadvance(pic, last);
  es.push_back(dt_entry(pic, true));
  return true;
}

// The sheet's entries in the order of the character map.
bool fontsheet(std::vector<uint8_t> &out) {
  rasteriser r;
  if (!r.ok) return false;
  std::vector<sheetentry> es;
  bool ok = true;
  for (int32_t i = 0; i < 26; i++) ok = ok && faceentry(r, 'A' + i, letters[i], nullptr, es);
  ok = ok && faceentry(r, 0xc5, letters[0], &ring, es);
  ok = ok && faceentry(r, 0xc4, letters[0], &dots, es);
  ok = ok && faceentry(r, 0xd6, letters['O' - 'A'], &dots, es);
  ok = ok && faceentry(r, 0xdc, letters['U' - 'A'], &dots, es);
  for (int32_t i = 0; i < 26; i++) ok = ok && faceentry(r, 'a' + i, smallletters[i], nullptr, es);
  ok = ok && faceentry(r, 0xe5, smallletters[0], &smallring, es);
  ok = ok && faceentry(r, 0xe4, smallletters[0], &smalldots, es);
  ok = ok && faceentry(r, 0xf6, smallletters['o' - 'a'], &smalldots, es);
  ok = ok && faceentry(r, 0xfc, smallletters['u' - 'a'], &smalldots, es);
  static const char signcodes[] = ",.;:-+/\\()<>'*!?#@$%|&=0123456789_";
  for (int32_t i = 0; i < 34; i++) ok = ok && faceentry(r, (uint8_t)signcodes[i], signs[i], nullptr, es);
  for (const glyph &g : symbols) es.push_back(gridentry(g));
  ok = ok && faceentry(r, '"', quote, nullptr, es);
  if (!ok) return false;
  out = writesheet(2, es);
  return true;
}

}  // namespace

bool dt_font(const std::string &dir) {
  std::vector<uint8_t> sheet;
  return fontsheet(sheet) && dt_write(dir, "smallfont.trs", sheet);
}

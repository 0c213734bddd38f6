// The bitmap font "smallfont.trs": 104 glyphs of 64 x 64 pixels, white on
// black, drawn from a pixel font of 5 x 11 cells scaled 5 times. A glyph
// starts one cell from the left edge, so the advance that the program reads
// from its rightmost lit column leaves a gap before the next glyph.
#include <cstdint>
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

// Packed: a glyph is mostly black, which the runs skip.
sheetentry entry(const glyph &g, const glyph *mark = nullptr) {
  dtpic pic(SIDE, SIDE);
  stamp(pic, g);
  if (mark) stamp(pic, *mark);
  return dt_entry(pic, true);
}

// The sheet's entries in the order of the character map.
std::vector<uint8_t> fontsheet() {
  std::vector<sheetentry> es;
  for (const glyph &g : letters) es.push_back(entry(g));
  es.push_back(entry(letters[0], &ring));
  es.push_back(entry(letters[0], &dots));
  es.push_back(entry(letters['O' - 'A'], &dots));
  es.push_back(entry(letters['U' - 'A'], &dots));
  for (const glyph &g : smallletters) es.push_back(entry(g));
  es.push_back(entry(smallletters[0], &smallring));
  es.push_back(entry(smallletters[0], &smalldots));
  es.push_back(entry(smallletters['o' - 'a'], &smalldots));
  es.push_back(entry(smallletters['u' - 'a'], &smalldots));
  for (const glyph &g : signs) es.push_back(entry(g));
  for (const glyph &g : symbols) es.push_back(entry(g));
  es.push_back(entry(quote));
  return writesheet(2, es);
}

}  // namespace

bool dt_font(const std::string &dir) { return dt_write(dir, "smallfont.trs", fontsheet()); }

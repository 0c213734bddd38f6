// Font metrics from the shipped font sheet, no window: what printing
// advances, what measuring counts, and how texts split into rows and are cut.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/sheetfile.h"

#include "gui/font.h"
#include "tests/gui/guifixture.h"

namespace {

// A glyph's advance with the spacing that follows it.
float cw(char c) { return charwidth[static_cast<unsigned char>(c)] + 0.02f; }
// Sums the bytes one by one, so a space counts only its 0 width plus 0.02. That is why the
// expected widths below add 0.25f by hand for each gap between words.
float cws(const char *s) {
  float w = 0;
  for (; *s; s++) w += cw(*s);
  return w;
}

// Copies strowlen bytes instead of stopping at a zero byte, so a terminator counted in the last
// row stays visible. That is why some expected rows are built as std::string("ccc\0", 4).
std::string row(int32_t r) { return std::string(strowstart[r], static_cast<size_t>(strowlen[r])); }

}  // namespace

using FontMetrics = GuiTest;

TEST_F(FontMetrics, PrintedAndMeasuredWidths) {
  struct {
    const char *text;
    float printed, measured;
  } cases[] = {
      {"  Ab  c", cws("Ab") + 0.25f + cw('c'), cws("Ab") + 0.5f + cw('c')},
      {"##redText##def", cws("Text"), cws("##redText##def")},
      {"##xyz", cws("##xyz"), cws("##xyz")},
      {"", 0, 0},
      {"a\nb", cws("a") + 0.25f + cw('b'), cws("a\nb")},
  };
  for (auto &c : cases) {
    // The four spaces of "  Ab  c" add 0.25 in all when printed but 0.5 when measured. Printing
    // skips the codes in "##redText##def", while measuring counts their characters; "##xyz" is no
    // code, so both count it.
    EXPECT_NEAR(printnwidth(c.text, 500), c.printed, 1e-5) << c.text;
    EXPECT_NEAR(textwidth(c.text), c.measured, 1e-5) << c.text;
  }
  EXPECT_NEAR(printnwidth("Abc", 2), cws("Ab"), 1e-5) << "the limit counts steps";
  EXPECT_GT(charwidth['A'], 0.3f);
  EXPECT_LT(charwidth['i'], charwidth['m']) << "the font is proportional";
  EXPECT_EQ(charwidth[' '], 0);
}

TEST_F(FontMetrics, SplitRows) {
  // The width of "aaa bbb " leaves out the trailing space, although the row's length of 8 includes
  // it.
  const float aaabbb = cws("aaa") + 0.25f + cws("bbb");
  struct want {
    std::string text;
    int32_t len;
    float width;  // < 0: not checked
  };
  struct {
    const char *text;
    float width;
    std::vector<want> rows;
  } cases[] = {
      {"aaa bbb ccc", aaabbb + 0.25f + cw('c') / 2, {{"aaa bbb ", 8, aaabbb}, {std::string("ccc\0", 4), 4, cws("ccc")}}},
      // A word too long is cut after the first character that does not fit.
      {"aaaaaa", 2.5f * cw('a'), {{"aaa", 3, 2 * cw('a')}, {"aaa", 3, 2 * cw('a')}, {std::string("\0", 1), 1, 0}}},
      {"a\nb", 10, {{std::string("a\nb\0", 4), 4, -1}}},
      {"a\n\nb", 10, {{"a\n", 2, cws("a")}, {std::string("\nb\0", 3), 3, -1}}},
      {"a^b", 10, {{"a^", 2, cws("a")}, {std::string("b\0", 2), 2, cws("b")}}},
  };
  for (auto &c : cases) {
    // Each call refills the shared row arrays, so they are read before the next case. With room
    // for 2.5 letters, "aaaaaa" gives "aaa" twice, each 2 letters wide since the third did not
    // fit, then a row holding only the terminator. A single newline stays inside its row, while
    // two in a row break after the first.
    const int32_t n = SplitText(c.text, c.width);
    // Must stop the test on a mismatch, since r indexes the expected rows below.
    ASSERT_EQ(n, static_cast<int32_t>(c.rows.size())) << c.text;
    for (int32_t r = 0; r < n; r++) {
      EXPECT_EQ(row(r), c.rows[r].text) << c.text << " row " << r;
      EXPECT_EQ(strowlen[r], c.rows[r].len) << c.text << " row " << r;
      if (c.rows[r].width >= 0) {
        EXPECT_NEAR(strowwidth[r], c.rows[r].width, 1e-5) << c.text << " row " << r;
      }
    }
  }
}

TEST_F(FontMetrics, LongTextsKeepTheirFirstRows) {
  std::string text;
  for (int32_t i = 0; i < 300; i++) text += "row^";
  EXPECT_EQ(SplitText(text.c_str(), 100), FONTMAXROWS);
  EXPECT_EQ(row(FONTMAXROWS - 1), "row^");
  // Rows point into the caller's text, four bytes apart here, so that text must outlive their use.
  EXPECT_EQ(strowstart[FONTMAXROWS - 1], text.c_str() + 4 * (FONTMAXROWS - 1));
}

TEST_F(FontMetrics, CutToAWidth) {
  const float hellowo = cws("Hello") + 0.25f + cws("wo");
  struct {
    const char *text;
    float width;
    const char *cut;
  } cases[] = {
      {"Hello world", hellowo + cw('r') / 2, "Hello wo"},
      {"##red Hello world", hellowo + cw('r') / 2, "##red Hello wo"},
      {"Hello world", 100, "Hello world"},
      {"ab\n\ncd", 100, "ab\n"},
  };
  // The limit has room for "Hello wo" and half an 'r', so the cut falls inside a word. The leading
  // colour code takes none of that width, and a blank line ends the text even at width 100.
  for (auto &c : cases) EXPECT_STREQ(CutText(c.text, c.width), c.cut) << c.text;
}

TEST(FontSheet, EveryMappedCodeHasAGlyph) {
  std::ifstream f(shippedfont(), std::ios::binary);
  const std::vector<uint8_t> sheet((std::istreambuf_iterator<char>(f)), {});
  const char *why = "";
  ASSERT_EQ(checksheet(sheet.data(), static_cast<int64_t>(sheet.size()), &why), 1) << why;
  ASSERT_EQ(sfs(sheet.data()), 104);
  for (int32_t k = 0; k < 104; k++) {
    EXPECT_EQ(sprwidth(sheet.data(), k), 64) << k;
    EXPECT_EQ(sprheight(sheet.data(), k), 64) << k;
    EXPECT_EQ(ISB(sheet.data(), k), 0) << k;
  }
  // This test does not use the fixture, so it loads the widths that the loop reads itself.
  ASSERT_EQ(PrintLoadWidths(shippedfont().c_str()), 1);
  // The sum expected below is 113 codes for 104 sprites, so some codes share an entry.
  int32_t mapped = 0;
  for (int32_t c = 0; c < 256; c++) {
    if (fontentry(c) < 0) continue;
    mapped++;
    EXPECT_GT(charwidth[c], 0.05f) << "code " << c;
  }
  // Letters, digits, signs, '_', '"', the symbols and the accented codes.
  EXPECT_EQ(mapped, 52 + 10 + 23 + 2 + 9 + 17);
}

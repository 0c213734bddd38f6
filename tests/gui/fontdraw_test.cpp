// Printing under the virtual display: the glyphs of the shipped font light
// the pixels they cover, colour codes colour the text unless it is
// highlighted, and a flushed font comes back by itself.
#include <GL/gl.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "foundation/sheetfile.h"
#include "gfx/frame.h"
#include "gfx/renderstate.h"
#include "gfx/window.h"
#include "gui/font.h"
#include "tests/gui/guifixture.h"
#include "tests/support/display/vdisplay.h"

namespace {

// The alpha of a glyph's texel (u, v in texture units, v 0 the bottom row).
struct glyphsheet {
  std::vector<uint8_t> file;
  glyphsheet() {
    std::ifstream f(shippedfont(), std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(f), {});
  }
  // Averages the glyph over a rectangle, sampling every quarter texel: two texels across give
  // eight samples. The result runs from 0 to 255, and an empty rectangle gives 0 instead of
  // dividing by zero. The glyph is unpacked anew on every call, and the code must have a font
  // entry.
  float coverage(int32_t code, float u0, float v0, float u1, float v1) const {
    std::vector<uint8_t> px(64 * 64 * 4);
    dss(file.data(), fontentry(code), px.data(), 64, 64);
    float sum = 0;
    int32_t n = 0;
    for (float v = v0; v < v1; v += 0.25f / 64)
      for (float u = u0; u < u1; u += 0.25f / 64) {
        // Pixel rows count from the top while v counts from the bottom, so v = 0.5 reads row 63 -
        // 32 = 31.
        const int32_t x = static_cast<int32_t>(u * 64), y = 63 - static_cast<int32_t>(v * 64);
        // Counted before the bounds check, so samples outside the glyph pull the average down as
        // transparent ones.
        n++;
        if (x < 0 || x > 63 || y < 0 || y > 63) continue;
        const uint8_t *p = &px[(static_cast<size_t>(y) * 64 + x) * 4];
        const int32_t a = (p[0] + p[1] + p[2]) / 3;
        sum += a < 8 ? 0 : a;
      }
    return n ? sum / n : 0;
  }
};

// A cleared window in virtual units with the text printed at (x, y).
void drawtext(const char *text, float x, float y, float size, float r, float g, float b) {
  // The order of the transformations matters: OpenGL applies the last one to the vertices first.
  // The text is scaled by its size, moved to (x, y) in virtual units and only then scaled to
  // window pixels, so the size does not affect the position.
  resetglstate();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  set2dprojection();
  glScalef(static_cast<float>(scrw) / vscrw, static_cast<float>(scrh) / vscrh, 1);
  glTranslatef(x, y, 0);
  glScalef(size, size, 1);
  glColor4f(r, g, b, 1);
  printtext(text);
  swapbuffers();  // the display fixture reads the frame back before the swap
}

std::vector<uint8_t> readback() { return lastframe.rgba; }

}  // namespace

using FontDraw = GuiWindowTest;

TEST_F(FontDraw, ExitLightsTheGlyphsPixels) {
  const glyphsheet sheet;
  const float ox = 100, oy = 300, size = 15;
  drawtext("Exit", ox, oy, size, 1, 1, 1);
  const std::vector<uint8_t> px = readback();
  savescreen("font_exit");
  // Virtual units per window pixel: 800 / 1024 = 0.78125 with the fixture's sizes.
  const float sx = static_cast<float>(vscrw) / scrw, sy = static_cast<float>(vscrh) / scrh;
  double diff = 0, ink = 0;
  int32_t lit = 0;
  float pos = 0;
  for (const char *c = "Exit"; *c; c++) {
    const float w = charwidth[static_cast<unsigned char>(*c)];
    const int32_t x0 = static_cast<int32_t>((ox + pos * size) / sx), x1 = static_cast<int32_t>((ox + (pos + w) * size) / sx);
    // A glyph's square reaches from 0.08 below the text's y to 0.92 above it. At y 300 and size 15
    // that is 298.8 to 313.8, or pixel rows 382 to 401.
    const int32_t y0 = static_cast<int32_t>((oy - 0.08f * size) / sy), y1 = static_cast<int32_t>((oy + 0.92f * size) / sy);
    // The outermost pixels are left out, as the glyph's square may cover them only in part.
    for (int32_t y = y0 + 1; y < y1 - 1; y++)
      for (int32_t x = x0 + 1; x < x1 - 1; x++) {
        // Maps the pixel back into the glyph's texture units, undoing the placement above. One
        // pixel spans 0.78125 / 15 = 0.052 units, about 3.3 texels, so the sheet has to be
        // averaged over that area to compare.
        const float u0 = (x * sx - ox) / size - pos, v0 = (y * sy - oy) / size + 0.08f;
        const float want = sheet.coverage(*c, u0, v0, u0 + sx / size, v0 + sy / size);
        // The text is white, so the red channel alone tells the coverage.
        const uint8_t got = px[(static_cast<size_t>(y) * scrw + x) * 4];
        diff += std::fabs(want - got);
        ink += want;
        if (got > 128) lit++;
      }
    pos += w + 0.02f;
  }
  EXPECT_GT(lit, 40) << "the glyphs show";
  // The difference is taken relative to the expected ink, so the tolerance does not depend on how
  // many pixels the glyphs cover. A shifted glyph counts twice, for ink that is missing and ink in
  // the wrong place.
  EXPECT_LT(diff, 0.35 * ink) << "and where the sheet has them";
  // Nothing is drawn beyond the text's advance.
  const int32_t right = static_cast<int32_t>((ox + pos * size) / sx) + 2;
  for (int32_t y = 0; y < scrh; y += 2)
    for (int32_t x = right; x < right + 40; x++) ASSERT_EQ(px[(static_cast<size_t>(y) * scrw + x) * 4], 0);
}

TEST_F(FontDraw, ColourCodesAndTheHighlight) {
  struct {
    int32_t hilite;
    float r, g, b;  // the colour before the text
    float wantg;  // green and blue of the brightest pixel over its red
  } cases[] = {{0, 1, 1, 1, 0.5f}, {1, 1, 0.2f, 0.2f, 0.2f}};
  // White text takes the code's red, whose green and blue are half its red. With the highlight on,
  // the code is ignored and the 0.2 ratio of the starting colour remains.
  for (auto &c : cases) {
    fonthilite = c.hilite;
    drawtext("##redText##def", 100, 300, 30, c.r, c.g, c.b);
    GLfloat now[4];
    glGetFloatv(GL_CURRENT_COLOR, now);
    EXPECT_FLOAT_EQ(now[0], fontcolor[0]) << "##def restores the font colour";
    EXPECT_FLOAT_EQ(now[1], fontcolor[1]);
    const std::vector<uint8_t> px = readback();
    if (!c.hilite) savescreen("font_red");
    int32_t best = 0;
    for (size_t i = 0; i < px.size(); i += 4)
      if (px[i] > px[best]) best = static_cast<int32_t>(i);
    // If nothing was drawn the brightest pixel is 0; stopping here keeps the ratios below from
    // dividing by it.
    ASSERT_GT(px[best], 200) << c.hilite;
    EXPECT_NEAR(px[best + 1] / static_cast<float>(px[best]), c.wantg, 0.03f) << c.hilite;
    EXPECT_NEAR(px[best + 2] / static_cast<float>(px[best]), c.wantg, 0.03f) << c.hilite;
  }
  // The highlight is global and would otherwise carry over into later tests.
  fonthilite = 0;
}

TEST_F(FontDraw, AFlushedFontReloadsAtTheNextGlyph) {
  ASSERT_EQ(fontloaded, 1);
  const float w = charwidth['A'];
  FlushPrint();
  EXPECT_EQ(fontloaded, 0);
  for (int32_t c = 0; c < 256; c++) ASSERT_EQ(chartex[c], 0u) << c;
  EXPECT_EQ(charwidth['A'], w) << "widths stay";
  // Splitting needs only the widths, so it works while the textures are gone.
  EXPECT_GT(SplitText("still measured", 100), 0);
  // The log may already hold earlier loads, so only the increase counts: a single reload for the
  // glyph drawn.
  const int32_t loads = logcount("PrintLoadTextures");
  drawtext("A", 10, 10, 15, 1, 1, 1);
  EXPECT_EQ(fontloaded, 1);
  EXPECT_EQ(logcount("PrintLoadTextures"), loads + 1);
  EXPECT_NE(chartex['A'], 0u);
  EXPECT_EQ(chartex[197], chartex[133]) << "codes of one entry share its texture";
  EXPECT_EQ(glIsTexture(chartex['A']), GL_TRUE);
}

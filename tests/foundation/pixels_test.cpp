/*
 * Runs the pixel functions on tiny handmade pictures and compares the results byte for byte. A
 * picture is a flat vector of four bytes a pixel, r, g, b, a, with row 0 at the bottom; img builds
 * one from a list, coords from positions, and pix reads one pixel back. Many functions work in
 * place, so the cases build fresh data where an earlier call has changed it. Expected values
 * depend on integer rounding, and argument checks that end the program run inside EXPECT_EXIT.
 */
#include "foundation/pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Img = std::vector<uint8_t>;

// Pictures are written as lists of pixels from the bottom row up.
struct Px {
  uint8_t r, g, b, a;
};
static Img img(std::initializer_list<Px> px) {
  Img v;
  for (const Px &p : px) {
    v.push_back(p.r);
    v.push_back(p.g);
    v.push_back(p.b);
    v.push_back(p.a);
  }
  return v;
}
// Only the width is needed to find a pixel: (1, 2) in a picture 3 wide starts at byte (2 * 3 + 1)
// * 4 = 28. Nothing checks the range, so x and y must lie inside.
static Px pix(const Img &v, int32_t x, int32_t y, int32_t w) {
  const uint8_t *p = v.data() + (y * w + x) * 4;
  return {p[0], p[1], p[2], p[3]};
}
static bool operator==(Px a, Px b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
// EXPECT_EQ prints a failed Px through this. The unary plus turns each uint8_t into an int, which
// would otherwise come out as a character.
static std::ostream &operator<<(std::ostream &o, Px p) {
  return o << "(" << +p.r << "," << +p.g << "," << +p.b << "," << +p.a << ")";
}

TEST(Pixels, SetalphaModes) {
  // Mode 1 clears pure white only, and mode 3 is the inverse of mode 2: 255 - 60 = 195. Mode 4
  // turns the two magentas black with alpha 128 and clears near black; its magenta result is black
  // too, yet must keep 128. Numbers without a mode of their own, such as 99, make the pixel
  // opaque.
  struct Case {
    int32_t mode;
    Px in, out;
  } cases[] = {
      {1, {255, 255, 255, 9}, {255, 255, 255, 0}},
      {1, {255, 255, 254, 9}, {255, 255, 254, 255}},
      {2, {30, 60, 90, 9}, {30, 60, 90, 60}},
      {3, {30, 60, 90, 9}, {30, 60, 90, 195}},
      {4, {248, 0, 248, 9}, {0, 0, 0, 128}},
      {4, {255, 0, 255, 9}, {0, 0, 0, 128}},
      {4, {1, 1, 1, 9}, {1, 1, 1, 0}},
      {4, {2, 0, 0, 9}, {2, 0, 0, 255}},
      {5, {248, 0, 248, 9}, {0, 0, 0, 128}},     // grey of black is black
      {5, {100, 100, 100, 9}, {100, 100, 100, 255}},
      {0, {1, 1, 1, 9}, {1, 1, 1, 255}},
      {6, {1, 1, 1, 9}, {1, 1, 1, 255}},
      {99, {1, 1, 1, 9}, {1, 1, 1, 255}},
  };
  for (const Case &c : cases) {
    Img v = img({c.in});
    setalpha(v.data(), 1, 1, c.mode);
    EXPECT_EQ(pix(v, 0, 0, 1), c.out) << "mode " << c.mode << " in " << c.in;
  }
  // Mode 7 keys on the colour of the first pixel, whatever its alpha.
  Img v = img({{5, 6, 7, 1}, {5, 6, 8, 1}, {5, 6, 7, 200}});
  setalpha(v.data(), 3, 1, 7);
  EXPECT_EQ(v[3], 0);
  EXPECT_EQ(v[7], 255);
  EXPECT_EQ(v[11], 0);
}

TEST(Pixels, GreyscaleKeepsAlphaAndCapsAt255) {
  Img v = img({{100, 50, 200, 7}, {255, 255, 255, 0}});
  greyscale(v.data(), 2, 1);
  // The weights 35, 50 and 15 are paired so that green 50 counts 51 times: 9050 / 100 = 90. They
  // add up to 101, so white would reach 25755 / 100 = 257 and has to be capped at 255.
  int32_t g = (35 * 100 + 50 * 51 + 15 * 200) / 100;
  EXPECT_EQ(pix(v, 0, 0, 2), (Px{(uint8_t)g, (uint8_t)g, (uint8_t)g, 7}));
  EXPECT_EQ(pix(v, 1, 0, 2), (Px{255, 255, 255, 0}));
}

TEST(Pixels, FlipsReverseRows) {
  // The same twelve bytes serve as 1 x 3 pixels of four bytes, 2 x 2 of three and 3 x 2 of two.
  // Rows are 4, 6 and 6 bytes long, which is why the last two results agree.
  std::vector<uint8_t> p8 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  std::vector<uint8_t> f32 = p8, f24 = p8, f16 = p8;
  flip32(f32.data(), 1, 3);  // three rows of one pixel
  EXPECT_EQ(f32, (std::vector<uint8_t>{9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4}));
  flip24(f24.data(), 2, 2);
  EXPECT_EQ(f24, (std::vector<uint8_t>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
  flip16(f16.data(), 3, 2);
  EXPECT_EQ(f16, (std::vector<uint8_t>{7, 8, 9, 10, 11, 12, 1, 2, 3, 4, 5, 6}));
}

TEST(Pixels, ZoomupDoublesAndSmoothsWithUnsmoothedNeighbours) {
  const Px red = {100, 0, 0, 255}, clear = {0, 0, 0, 0};
  Img src = img({red, clear});
  // Filled with 0xee so that a byte zoomup32c fails to write shows up in the comparison.
  Img dst(4 * 2 * 4, 0xee);
  zoomup32c(src.data(), 2, 1, dst.data(), 0);
  EXPECT_EQ(dst, img({red, red, clear, clear, red, red, clear, clear}));
  zoomup32c(src.data(), 2, 1, dst.data(), 1);
  // The second pixel of the bottom row averages its alpha with the pixel
  // above it before that one is smoothed: (255 + 0 + 0 + 255) / 4.
  const Px edge = {100, 0, 0, 127};
  // The edge keeps red 100 although two of its four neighbours are black: transparent pixels lower
  // the alpha but don't darken the colour.
  EXPECT_EQ(dst, img({red, edge, clear, clear, red, edge, clear, clear}));
}

TEST(Pixels, Halve) {
  // A block with no visible pixel has no colour to average, so it comes out mid grey with alpha 0,
  // whatever its pixels held.
  Img v = img({{9, 9, 9, 0}, {9, 9, 9, 0}, {9, 9, 9, 0}, {9, 9, 9, 0}});
  halve32(v.data(), 2, 2, v.data());
  EXPECT_EQ(pix(v, 0, 0, 1), (Px{128, 128, 128, 0}));

  v = img({{10, 0, 0, 255}, {21, 0, 0, 255}, {99, 0, 0, 0}, {99, 0, 0, 0}});
  halve32(v.data(), 2, 2, v.data());
  EXPECT_EQ(pix(v, 0, 0, 1), (Px{16, 0, 0, 128}));  // (31 + 1) / 2; alpha (510 + 2) / 4

  // 3 x 3 gives 1 x 1 from the lower-left block; the odd column and row are dropped.
  Img w3(9 * 4, 0);
  // Pixel i gets red i * 10, so the lower-left block holds 0, 10, 30 and 40, and (80 + 2) / 4
  // gives 20.
  for (int32_t i = 0; i < 9; i++) w3[i * 4] = (uint8_t)(i * 10), w3[i * 4 + 3] = 255;
  halveimg(w3.data(), 3, 3);
  EXPECT_EQ(pix(w3, 0, 0, 1), (Px{(0 + 10 + 30 + 40 + 2) / 4, 0, 0, 255}));
}

TEST(Pixels, ShiftsFillWithTransparentBlack) {
  const Px a = {1, 1, 1, 1}, b = {2, 2, 2, 2}, c = {3, 3, 3, 3}, z = {0, 0, 0, 0};
  // The three pixels serve as one column for YSI32 or one row for XSI32, as rows decides. A
  // positive n moves them to higher positions, a negative n to lower ones, and a shift of the full
  // size or more clears the picture.
  struct Case {
    bool rows;
    int32_t n;
    Img out;
  } cases[] = {
      {false, 0, img({a, b, c})},  {false, 1, img({z, a, b})},  {false, -1, img({b, c, z})},
      {false, 3, img({z, z, z})},  {false, -7, img({z, z, z})}, {true, 1, img({z, a, b})},
      {true, -2, img({c, z, z})},  {true, 3, img({z, z, z})},
  };
  for (const Case &k : cases) {
    Img v = img({a, b, c});
    if (k.rows)
      YSI32(v.data(), 1, 3, k.n);
    else
      XSI32(v.data(), 3, 1, k.n);
    EXPECT_EQ(v, k.out) << (k.rows ? "rows " : "columns ") << k.n;
  }
}

TEST(Pixels, CropKeepsLowerLeft) {
  const Px a = {1, 0, 0, 0}, b = {2, 0, 0, 0}, c = {3, 0, 0, 0}, d = {4, 0, 0, 0}, e = {5, 0, 0, 0},
           f = {6, 0, 0, 0};
  Img v = img({a, b, c, d, e, f});  // 3 x 2
  // The crop works in place and packs its rows to the new width, so the four kept pixels fill the
  // first 16 bytes. What lies behind them is left over and cut off before comparing.
  SI32(v.data(), 3, 2, 2, 2);
  v.resize(16);
  EXPECT_EQ(v, img({a, b, d, e}));
  Img u = img({a, b, c, d, e, f});
  EXPECT_EXIT(SI32(u.data(), 3, 2, 3, 3), testing::ExitedWithCode(1), "SI32: new img larger");
  // A taller crop of smaller area would read rows that are not there.
  EXPECT_EXIT(SI32(u.data(), 3, 2, 1, 4), testing::ExitedWithCode(1), "SI32: new img larger");
}

TEST(Pixels, Measures) {
  Img v = img({{10, 20, 30, 255}, {30, 40, 50, 1}, {200, 200, 200, 0}, {7, 7, 7, 0}});
  EXPECT_EQ(minalpha(v.data(), 2, 2), 0);
  // An empty picture counts as opaque.
  EXPECT_EQ(minalpha(v.data(), 0, 0), 255);
  EXPECT_EQ(hastransparency(v.data(), 1, 1), 0);
  EXPECT_EQ(hastransparency(v.data(), 2, 1), 1);
  int32_t r, g, b, a;
  // Colour is averaged over the visible pixels alone, without weighting by alpha: red (10 + 30) /
  // 2 = 20. Alpha is averaged over all four: 256 / 4 = 64.
  AvgCol32(v.data(), 2, 2, &r, &g, &b, &a);
  EXPECT_EQ((std::vector<int32_t>{r, g, b, a}), (std::vector<int32_t>{20, 30, 40, 64}));
  AvgCol32(v.data() + 8, 2, 1, &r, &g, &b, &a);  // nothing visible: divided by 1
  EXPECT_EQ((std::vector<int32_t>{r, g, b, a}), (std::vector<int32_t>{0, 0, 0, 0}));
  EXPECT_EXIT(AvgCol32(nullptr, 1, 1, &r, &g, &b, &a), testing::ExitedWithCode(1), "AvgCol32: bad img");

  int32_t x0, x1, y0, y1;
  bboxalpha(v.data(), 2, 2, &x0, &x1, &y0, &y1);
  EXPECT_EQ((std::vector<int32_t>{x0, x1, y0, y1}), (std::vector<int32_t>{0, 1, 0, 0}));
  Img clear(3 * 2 * 4, 0);
  bboxalpha(clear.data(), 3, 2, &x0, &x1, &y0, &y1);
  // With nothing visible the box comes back with its minimum above its maximum, so a caller must
  // test for that before using the bounds, which are inclusive otherwise.
  EXPECT_GT(x0, x1);
  EXPECT_GT(y0, y1);
  // RGB: a 3 x 2 picture of grey 5 with one other pixel at (2, 1).
  std::vector<uint8_t> rgb(3 * 2 * 3, 5);
  // Byte 16 is the green of pixel (2, 1); a difference in one channel is enough to count.
  rgb[(1 * 3 + 2) * 3 + 1] = 6;
  bboxcol24(rgb.data(), 5, 3, 2, &x0, &x1, &y0, &y1);
  EXPECT_EQ((std::vector<int32_t>{x0, x1, y0, y1}), (std::vector<int32_t>{2, 2, 1, 1}));
}

TEST(Pixels, ColourFilters) {
  Img v = img({{200, 100, 51, 255}, {200, 100, 50, 0}});
  // Each channel is scaled by its factor over 255: 100 * 128 / 255 gives 50 and 51 * 5 / 255 gives
  // 1. The pixel with alpha 0 stays untouched.
  filtrgba(v.data(), 2, 1, 255, 128, 5);
  EXPECT_EQ(v, img({{200, 50, 1, 255}, {200, 100, 50, 0}}));
  EXPECT_EXIT(filtrgba(nullptr, 1, 1, 1, 1, 1), testing::ExitedWithCode(1), "filtrgba: bad img");

  Img m = img({{200, 0, 100, 255}, {200, 0, 100, 51}, {200, 0, 100, 0}});
  // The picture is laid over an opaque background colour. Alpha 51 is one fifth, so red becomes
  // 200 / 5 = 40 and green 255 * 4 / 5 = 204, and the result is opaque in every case.
  blendrgba(m.data(), 3, 1, 0, 255, 0);
  EXPECT_EQ(m, img({{200, 0, 100, 255}, {40, 204, 20, 255}, {0, 255, 0, 255}}));
}

TEST(Pixels, Conversions) {
  std::vector<uint8_t> rgb = {9, 9, 9, 9, 9, 8};
  Img rgba(8);
  // The last argument is a grey key: a pixel with all three channels at 9 turns transparent, and
  // one channel off by one keeps it opaque.
  rgb2rgba(rgb.data(), rgba.data(), 2, 1, 9);
  EXPECT_EQ(rgba, img({{9, 9, 9, 0}, {9, 9, 8, 255}}));
  std::vector<uint8_t> back(6);
  rgba2rgb(rgba.data(), back.data(), 2, 1);
  EXPECT_EQ(back, rgb);
  EXPECT_EXIT(rgb2rgba(nullptr, rgba.data(), 1, 1, 0), testing::ExitedWithCode(1), "rgb2rgba: bad src");
  EXPECT_EXIT(rgb2rgba(rgb.data(), nullptr, 1, 1, 0), testing::ExitedWithCode(1), "rgb2rgba: bad dst");

  Img four = img({{255, 255, 255, 255}, {248, 0, 248, 255}, {8, 4, 8, 0}, {0, 0, 0, 255}});
  std::vector<uint16_t> r16(4);
  rgba2r(four.data(), r16.data(), 4, 1);
  // The third pixel packs to 0 because its alpha is 0; by colour alone (8, 4, 8) would be 0x0821.
  EXPECT_EQ(r16, (std::vector<uint16_t>{0xffff, 0xf81f, 0, 0}));
  r16[2] = 0x0841;  // (8, 8, 8)
  Img out(16);
  r2rgba(r16.data(), out.data(), 4, 1);
  // Unpacking leaves the lost low bits at zero, so white returns as 248, 252, 248. Magenta becomes
  // half transparent black, and 0 reads as fully transparent, which also happens to the opaque
  // black packed above.
  EXPECT_EQ(out, img({{248, 252, 248, 255}, {0, 0, 0, 128}, {8, 8, 8, 255}, {0, 0, 0, 0}}));
}

TEST(Pixels, Pack16) {
  // In 5-6-5 a channel loses its low 3, 2 and 3 bits: (8, 4, 8) gives 1, 1, 1, which is 0x0800 +
  // 0x0020 + 0x0001 = 0x0821. With is15 green has 5 bits as well, and three ones make 0x0421.
  struct Case {
    int32_t x, y, r, g, b, dither, is15;
    uint16_t out;
  } cases[] = {
      {0, 0, 255, 255, 255, 0, 0, 0xffff},
      {0, 0, 255, 255, 255, 0, 1, 0x7fff},
      {0, 0, 8, 4, 8, 0, 0, 0x0821},
      {0, 0, 4, 2, 4, 1, 0, 0x0000},  // x + y even: no dither
      {1, 0, 4, 2, 4, 1, 0, 0x0821},  // odd: +4, +2, +4
      {0, 1, 4, 4, 4, 1, 1, 0x0421},  // 5-5-5: green gets 4
      {1, 0, 254, 254, 254, 1, 0, 0xffff},  // capped at 255
  };
  for (const Case &c : cases)
    EXPECT_EQ(pack16(c.x, c.y, c.r, c.g, c.b, c.dither, c.is15), c.out)
        << c.x << "," << c.y << " " << c.r << "," << c.g << "," << c.b << " d" << c.dither;
  // Random dither adds less than one step of 5 bits.
  for (int32_t i = 0; i < 50; i++) EXPECT_EQ(pack16(0, 0, 0, 0, 0, 2, 0), 0);
}

TEST(Pixels, Runs) {
  Img row = img({{1, 0, 0, 0}, {1, 0, 0, 0}, {1, 9, 0, 0}, {2, 9, 0, 0}});
  // With flag 0 the change in the second byte is ignored, so the run goes on to the third pixel;
  // flag 1 ends it after two. Starting at the row's end gives 0.
  EXPECT_EQ(samerun(row.data(), 0, 4, 0), 3);
  EXPECT_EQ(samerun(row.data(), 3, 4, 0), 1);
  EXPECT_EQ(samerun(row.data(), 4, 4, 0), 0);
  EXPECT_EQ(samerun(row.data(), 0, 4, 1), 2);
  Img other = row;
  other[3 * 4 + 1] = 8;
  EXPECT_EQ(samerow(row.data(), other.data(), 4, 0), 1);
  EXPECT_EQ(samerow(row.data(), other.data(), 4, 1), 0);
}

// A w x h picture whose pixel (x, y) is (x, y, 1, 255).
static Img coords(int32_t w, int32_t h) {
  Img v(w * h * 4);
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++) {
      uint8_t *p = v.data() + (y * w + x) * 4;
      // Every pixel names its own place, so a wrong result tells where its pixel came from. Alpha
      // 255 sets even (0, 0) apart from a zeroed target. Coordinates must stay below 256 to fit
      // their byte.
      p[0] = (uint8_t)x, p[1] = (uint8_t)y, p[2] = 1, p[3] = 255;
    }
  return v;
}

TEST(Pixels, BlitClipsToBothPictures) {
  Img src = coords(8, 8), dst(4 * 4 * 4, 0);
  blit32(src.data(), 8, 8, 0, 0, 8, 8, dst.data(), 4, 4, -5, -5, 0);
  // Only source pixels (5..7, 5..7) fall inside, at (0..2, 0..2).
  for (int32_t y = 0; y < 4; y++)
    for (int32_t x = 0; x < 4; x++) {
      Px want = x < 3 && y < 3 ? Px{(uint8_t)(x + 5), (uint8_t)(y + 5), 1, 255} : Px{0, 0, 0, 0};
      EXPECT_EQ(pix(dst, x, y, 4), want) << x << "," << y;
    }
  // A source rectangle reaching outside the source skips those pixels.
  Img d2(4 * 4, 0);
  blit32(src.data(), 8, 8, 6, 0, 4, 1, d2.data(), 4, 1, 0, 0, 0);
  EXPECT_EQ(d2, img({{6, 0, 1, 255}, {7, 0, 1, 255}, {0, 0, 0, 0}, {0, 0, 0, 0}}));
}

TEST(Pixels, BlitBlendsByAlpha) {
  Img src = img({{255, 255, 255, 0}, {255, 0, 0, 51}, {0, 0, 255, 255}});
  Img dst = img({{10, 10, 10, 7}, {100, 100, 100, 7}, {10, 10, 10, 7}});
  blit32(src.data(), 3, 1, 0, 0, 3, 1, dst.data(), 3, 1, 0, 0, 1);
  // Alpha 0 leaves the target as it was, its own alpha 7 included. Alpha 51 mixes one fifth: 100 +
  // 155 / 5 = 131 and 100 - 100 / 5 = 80, and the target becomes opaque.
  EXPECT_EQ(dst, img({{10, 10, 10, 7}, {131, 80, 80, 255}, {0, 0, 255, 255}}));
}

TEST(Pixels, ScaledBlits) {
  Img src = coords(2, 2), dst(4 * 4 * 4, 0);
  blitscaled32(src.data(), 2, 2, 0, 0, 2, 2, dst.data(), 4, 4, 0, 0, 4, 4, 0);
  for (int32_t y = 0; y < 4; y++)
    for (int32_t x = 0; x < 4; x++)
      EXPECT_EQ(pix(dst, x, y, 4), (Px{(uint8_t)(x / 2), (uint8_t)(y / 2), 1, 255}));

  Img big = coords(7, 5), a(5 * 3 * 4, 0), b(5 * 3 * 4, 0);
  // The target starts at x = -1, so its first column is clipped. The remaining columns must still
  // take the source pixels they would have had without clipping, and a smooth blit with a last
  // argument of 1 must choose the same ones.
  blitscaled32(big.data(), 7, 5, 1, 1, 6, 3, a.data(), 5, 3, -1, 1, 4, 2, 0);
  blitsmooth32(big.data(), 7, 5, 1, 1, 6, 3, b.data(), 5, 3, -1, 1, 4, 2, 0, 1);
  EXPECT_EQ(a, b);

  // Supersampled, a 2 x 2 checker shrunk to one pixel comes out mid grey;
  // the nearest pixel alone would be black.
  Img checker = img({{0, 0, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}});
  Img one(4, 0), near(4, 0);
  blitsmooth32(checker.data(), 2, 2, 0, 0, 2, 2, one.data(), 1, 1, 0, 0, 1, 1, 0, 2);
  blitscaled32(checker.data(), 2, 2, 0, 0, 2, 2, near.data(), 1, 1, 0, 0, 1, 1, 0);
  // Two black and two white samples add up to 510, and rounding 127.5 up gives 128.
  EXPECT_EQ(one, img({{128, 128, 128, 255}}));
  EXPECT_EQ(near, img({{0, 0, 0, 255}}));
}

TEST(Pixels, TileAndResize) {
  Img tile = coords(2, 2), dst(3 * 3 * 4, 0);
  TileImage32(dst.data(), 3, 3, tile.data(), 2, 2);
  for (int32_t y = 0; y < 3; y++)
    for (int32_t x = 0; x < 3; x++) EXPECT_EQ(pix(dst, x, y, 3), pix(tile, x % 2, y % 2, 2));
  EXPECT_EXIT(TileImage32(nullptr, 1, 1, tile.data(), 2, 2), testing::ExitedWithCode(1),
              "TileImage32: bad img");
  EXPECT_EXIT(TileImage32(dst.data(), 1, 1, nullptr, 2, 2), testing::ExitedWithCode(1),
              "TileImage32: bad tileimg");

  Img src = coords(4, 2), up(8 * 2 * 4), down(2 * 1 * 4);
  vz32(src.data(), 4, 2, up.data(), 8, 2);
  // Doubling the width repeats each source pixel twice; halving both sides below keeps pixels 0
  // and 2 of row 0 without averaging.
  for (int32_t x = 0; x < 8; x++) EXPECT_EQ(pix(up, x, 1, 8), pix(src, x / 2, 1, 4));
  vz32(src.data(), 4, 2, down.data(), 2, 1);
  EXPECT_EQ(down, img({pix(src, 0, 0, 4), pix(src, 2, 0, 4)}));
  Img odd(3 * 4);
  // Going from width 2 to 3 is no whole factor, and vz32 stops the program.
  EXPECT_EXIT(vz32(src.data(), 2, 1, odd.data(), 3, 1), testing::ExitedWithCode(1), "vz32-w");
}

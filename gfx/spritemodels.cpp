/*
 * Builds textured quad models from flat pictures. S2T decodes sheet sprites into temporary RGBA
 * buffers and hands them to CTMFI, which finds each picture's opaque box, packs the boxes into one
 * composite texture and writes two triangles per plane. A box gives both the model positions and,
 * through quadregion, the texture positions, so the two must stay derived from the same box. The
 * vertex arrays belong to the tmods entry whose index is returned.
 */
#include "gfx/spritemodels.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/pixels.h"
#include "foundation/sheetfile.h"
#include "foundation/t3f.h"
#include "gfx/renderstate.h"
#include "gfx/textures.h"

namespace {

struct picbox {
  int32_t c0, c1, r0, r1;  // smallest and largest opaque column and row
  int32_t w() const { return c1 - c0 + 1; }
  int32_t h() const { return r1 - r0 + 1; }
};

picbox opaquebox(const uint8_t *pix, int32_t w, int32_t h, const char *bad, const char *empty) {
  quitif(w < 1 || h < 1, bad);
  // The box starts inside out, low edges at the far end and high edges at 0, so that each pixel
  // with nonzero alpha pulls the edges to itself.
  picbox b = {w - 1, 0, h - 1, 0};
  for (int32_t y = 0; y < h; y++)
    for (int32_t x = 0; x < w; x++)
      if (pix[(static_cast<int64_t>(y) * w + x) * 4 + 3]) {
        b.c0 = std::min(b.c0, x), b.c1 = std::max(b.c1, x);
        b.r0 = std::min(b.r0, y), b.r1 = std::max(b.r1, y);
      }
  // With no opaque pixel r1 is still 0 and the program ends here; opaque pixels confined to a
  // single row end it too.
  quitif(b.r1 <= b.r0, empty);
  return b;
}

// Gives the smallest power of two from 8 to 2048 that holds v, so 52 becomes 64; a larger v comes
// back unchanged.
int32_t roundside(int32_t v) {
  for (int32_t s = 8; s <= 2048; s *= 2)
    if (s >= v) return s;
  return v;
}

// The box rows of a picture into the composite from row r; the row after.
int32_t pack(uint8_t *comp, int32_t W, const uint8_t *pix, int32_t w, const picbox &b, int32_t r) {
  for (int32_t y = b.r0; y <= b.r1; y++, r++)
    memcpy(comp + static_cast<int64_t>(r) * W * 4, pix + (static_cast<int64_t>(y) * w + b.c0) * 4,
           static_cast<size_t>(b.w()) * 4);
  return r;
}

// One plane of six vertices: P and Q the extents along the picture's axes,
// mapped to model axes pa and qa; the fixed axis takes the value fixed.
struct plane {
  int32_t pa, qa, fa;
  float p0, p1, q0, q1, fixed;
  float normal[3];
  bool backface;
};

void writeplane(tmod &m, int32_t tri, const plane &p, const quadregion &r, int32_t texnr) {
  // (P, Q) per vertex: 0 = low, 1 = high.
  static const int32_t front[6][2] = {{1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}, {0, 0}};
  // Runs round the corners in the opposite turn to front. Both tables must match those in
  // SetQuadUV and SetQuadUVFlip entry by entry, or a corner would get another corner's texture
  // position.
  static const int32_t back[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
  const int32_t(*order)[2] = p.backface ? back : front;
  for (int32_t k = 0; k < 6; k++) {
    float *pos = m.pos + 9 * tri + 3 * k, *nrm = m.norm + 9 * tri + 3 * k;
    pos[p.pa] = order[k][0] ? p.p1 : p.p0;
    pos[p.qa] = order[k][1] ? p.q1 : p.q0;
    pos[p.fa] = p.fixed;
    memcpy(nrm, p.normal, sizeof p.normal);
  }
  if (p.backface) SetQuadUV(static_cast<int32_t>(&m - tmods), r, 6 * tri);
  else SetQuadUVFlip(static_cast<int32_t>(&m - tmods), r, 6 * tri);
  m.tex[tri] = m.tex[tri + 1] = texnr;
}

void setuv(int32_t model, const quadregion &r, int32_t first, const int32_t (*order)[2]) {
  float *uv = tmods[model].uv + first;
  for (int32_t k = 0; k < 6; k++) {
    uv[2 * k] = order[k][0] ? r.u1 : r.u0;
    uv[2 * k + 1] = order[k][1] ? r.vb : r.va;
  }
}

// Returns a buffer that the caller must release with myfree. The limit of 4096 keeps the byte
// count within int32_t: 4096 * 4096 * 4 is 67108864.
uint8_t *spritepicture(const uint8_t *sheet, int32_t nr, int32_t *w, int32_t *h, const char *bad) {
  *w = sprwidth(sheet, nr);
  *h = sprheight(sheet, nr);
  quitif(*w < 1 || *w > 4096 || *h < 1 || *h > 4096, bad);
  uint8_t *p = static_cast<uint8_t *>(mymalloc(*w * *h * 4));
  dss(sheet, nr, p, *w, *h);
  flip32(p, *w, *h);
  return p;
}

}  // namespace

int32_t SetQuadUVFlip(int32_t model, const quadregion &r, int32_t firstfloat) {
  static const int32_t order[6][2] = {{1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}, {0, 0}};
  setuv(model, r, firstfloat, order);
  return 12;
}

int32_t SetQuadUV(int32_t model, const quadregion &r, int32_t firstfloat) {
  static const int32_t order[6][2] = {{0, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 1}, {1, 0}};
  setuv(model, r, firstfloat, order);
  return 12;
}

int32_t CTMFI(const uint8_t *front, int32_t fw, int32_t fh, const uint8_t *side, int32_t sw, int32_t sh,
              const uint8_t *top, int32_t tw, int32_t th, float topfactor, float size, int32_t alphaswitch,
              int32_t tag, int32_t billboard, int32_t options, int32_t buildmode) {
  quitif(buildmode != 1, "CTMFI: only build mode 1");
  picbox fb = {}, sb = {}, tb = {};
  if (front) fb = opaquebox(front, fw, fh, "bad front img", "empty front img");
  if (side) sb = opaquebox(side, sw, sh, "bad side img", "empty side img");
  if (top) tb = opaquebox(top, tw, th, "bad top img", "empty top img");
  // A box needs both pictures, since the opaque columns of each fix where the planes of the other
  // stand.
  const bool box = (options & S2T_BOX) && front && side;
  // A top lies between a front and a side picture's boxes.
  if (!(front && side)) top = nullptr;
  // The boxes are stacked, so the width is that of the widest and the height is the sum, with one
  // spare row each for side and top. Boxes of 20 front, 20 side and 10 top rows give 20 + 21 + 11
  // = 52, and H becomes 64.
  int32_t cw = 0, ch = 0;
  if (front) cw = std::max(cw, fb.w()), ch += fb.h();
  if (side) cw = std::max(cw, sb.w()), ch += 1 + sb.h();
  if (top) cw = std::max(cw, tb.w()), ch += 1 + tb.h();
  const int32_t planes = (front ? (box ? 2 : 1) : 0) + (side ? (box ? 2 : 1) : 0) + (top ? 1 : 0);
  // Units per pixel come from the full picture height, transparent margins included: a front 64
  // rows high at size 32 gives 0.5.
  const float s = size / static_cast<float>(front ? fh : side ? sh : th);
  if (front) dbgprintf2("w %d h %d (%d %d)\n", fb.w(), fb.h(), fw, fh);
  if (side) dbgprintf2("w %d h %d (%d %d)\n", sb.w(), sb.h(), sw, sh);
  if (top) dbgprintf2("w %d h %d (%d %d)\n", tb.w(), tb.h(), tw, th);
  dbgprintf("Composite tex %d %d\n", cw, ch);
  const int32_t W = roundside(cw), H = roundside(ch);
  uint8_t *comp = static_cast<uint8_t *>(mymalloc(W * H * 4));
  memset(comp, 0, static_cast<size_t>(W) * H * 4);
  const float fW = static_cast<float>(W), fH = static_cast<float>(H);
  quadregion fr = {}, sr = {}, tr = {};
  int32_t r = 0;
  // With the heights above, the top fills rows 1 to 10, the front rows 11 to 30 and the side,
  // after a blank row, rows 32 to 51; r ends at 52.
  if (top) {
    r = pack(comp, W, top, tw, tb, 1);
    tr = {0, tb.w() / fW, 1 / fH, r / fH};
  }
  if (front) {
    fr.u1 = fb.w() / fW;
    fr.va = r / fH;
    r = pack(comp, W, front, fw, fb, r);
    fr.vb = r / fH;
  }
  if (side) {
    r++;
    sr.u1 = sb.w() / fW;
    sr.va = r / fH;
    r = pack(comp, W, side, sw, sb, r);
    sr.vb = r / fH;
  }
  quitif(r > H, "bad yy");
  uint32_t bbtex = 0;
  // With alpha on, RGBA2Tex recolours the fully transparent pixels of comp in place, and the
  // texture object below keeps that changed buffer, which is why comp is not freed here.
  if (billboard)
    bbtex = RGBA2Tex(W, H, comp, alphaswitch != -1, 0, texmipmaps, texminlinear, texmaglinear, textrilinear,
                     sprmodtexreduced);
  const int32_t t = NewTexObj();
  quitif(t < 0, "too many texobjs");
  texobjs[t].w = W;
  texobjs[t].h = H;
  texobjs[t].alpha = 1;
  texobjs[t].pixels = comp;
  const int32_t n = NewTmod();
  quitif(n < 0, "too many tmods");
  tmod &m = tmods[n];
  snprintf(m.name, TMODNAMELEN, "fmfi32 proper%d", buildmode);
  m.flags = (box && top && topfactor >= 1 ? TMF_BLENDED : TMF_CUTOUT | TMF_BLENDED) | TMF_QUADBB;
  m.tag = tag;
  dbgprintf("Making proper image32 model with %d planes, sizepp %f\n", planes, static_cast<double>(s));
  m.ntri = 2 * planes;
  m.pos = static_cast<float *>(mymalloc(36 * m.ntri));
  m.norm = static_cast<float *>(mymalloc(36 * m.ntri));
  m.tex = static_cast<int32_t *>(mymalloc(4 * m.ntri));
  m.uv = static_cast<float *>(mymalloc(24 * m.ntri));
  // Columns are centred on the full picture: with fw 64 and s 0.5, column 0 lies at -16 and column
  // 48 at 8. Rows are not centred, so row 0 stands at height 0.
  auto X = [&](int32_t c) { return (static_cast<float>(c) - fw / 2.0f) * s; };
  auto Z = [&](int32_t d) { return (static_cast<float>(d) - sw / 2.0f) * s; };
  auto Y = [&](int32_t row) { return static_cast<float>(row) * s; };
  int32_t tri = 0;
  if (front) {
    writeplane(m, tri, {0, 1, 2, X(fb.c0), X(fb.c1), Y(fb.r0), Y(fb.r1), box ? Z(sb.c1) : 0, {0, 0, 1}, false}, fr, t);
    tri += 2;
    if (box) {
      writeplane(m, tri, {0, 1, 2, X(fb.c0), X(fb.c1), Y(fb.r0), Y(fb.r1), Z(sb.c0), {0, 0, -1}, true}, fr, t);
      tri += 2;
    }
  }
  if (side) {
    const float x = box ? X(fb.c0) : 0;
    writeplane(m, tri, {2, 1, 0, Z(sb.c0), Z(sb.c1), Y(sb.r0), Y(sb.r1), x, {1, 0, 0}, false}, sr, t);
    tri += 2;
    if (box) {
      writeplane(m, tri, {2, 1, 0, Z(sb.c0), Z(sb.c1), Y(sb.r0), Y(sb.r1), X(fb.c1), {-1, 0, 0}, true}, sr, t);
      tri += 2;
    }
  }
  if (top) {
    // Factor 1 lays the top on the side's highest opaque row; another factor is taken of the full
    // size, so 0.5 at size 40 gives 20.
    const float y = topfactor == 1 ? Y(sb.r1) : topfactor * size;
    writeplane(m, tri, {2, 0, 1, Z(sb.c0), Z(sb.c1), X(fb.c0), X(fb.c1), y, {0, 1, 0}, false}, tr, t);
  }
  if (billboard) {
    m.bbtex = bbtex;
    if (front) {
      m.bbrect[0] = X(fb.c0), m.bbrect[1] = X(fb.c1), m.bbrect[2] = Y(fb.r0), m.bbrect[3] = Y(fb.r1);
      m.bbuv[0] = 0, m.bbuv[1] = fr.u1, m.bbuv[2] = fr.va, m.bbuv[3] = fr.vb;
    }
  }
  return n;
}

int32_t S2T(const uint8_t *sheet, int32_t front, int32_t side, int32_t top, float topfactor, float size,
            int32_t billboard, int32_t options, int32_t buildmode) {
  int32_t fw = 0, fh = 0, sw = 0, sh = 0, tw = 0, th = 0;
  uint8_t *f = front >= 0 ? spritepicture(sheet, front, &fw, &fh, "S2T: bad front") : nullptr;
  uint8_t *s = side >= 0 ? spritepicture(sheet, side, &sw, &sh, "S2T: bad side") : nullptr;
  uint8_t *t = top >= 0 ? spritepicture(sheet, top, &tw, &th, "S2T: bad top") : nullptr;
  dbgprintf2("S2T front %dx%d side %dx%d top %dx%d\n", fw, fh, sw, sh, tw, th);
  const int32_t n = CTMFI(f, fw, fh, s, sw, sh, t, tw, th, topfactor, size, 0, 2, billboard, options & S2T_BOX,
                          buildmode);
  // CTMFI has copied the opaque parts into its composite, so the decoded pictures can go.
  for (uint8_t *p : {f, s, t})
    if (p) myfree(p);
  return n;
}

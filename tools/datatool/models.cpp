// The model files: "orv3mod.t3f" with a small hut, "trees.t3f" with a
// cut-out tree of two crossing quads, a tree with a distance billboard and
// the further cut-out plants of the battlefield.
// Built in the model tables and written by the model-file writer.
#include <cstring>

#include "foundation/heap.h"
#include "foundation/t3f.h"
#include "tools/datatool/datatool.h"

namespace {

// A picture record drawn from a dtpic (rows from the top) into rows from
// the bottom, as model pictures are stored.
int32_t addpicture(const dtpic &p, float specular) {
  const int32_t t = NewTexObj();
  texobj &o = texobjs[t];
  o.w = p.w;
  o.h = p.h;
  o.alpha = 1;
  o.specular[0] = specular;
  o.pixels = static_cast<uint8_t *>(mymalloc(p.w * p.h * 4));
  for (int32_t y = 0; y < p.h; y++)
    memcpy(o.pixels + static_cast<size_t>(y) * p.w * 4, &p.rgba[static_cast<size_t>(p.h - 1 - y) * p.w * 4],
           static_cast<size_t>(p.w) * 4);
  return t;
}

struct vtx {
  float x, y, z, u, v;
};

int32_t newmodel(const char *name, uint32_t flags, int32_t ntri) {
  const int32_t n = NewTmod();
  tmod &m = tmods[n];
  snprintf(m.name, TMODNAMELEN, "%s", name);
  m.flags = flags;
  m.tag = 3;
  m.ntri = ntri;
  m.pos = static_cast<float *>(mymalloc(36 * ntri));
  m.norm = static_cast<float *>(mymalloc(36 * ntri));
  m.tex = static_cast<int32_t *>(mymalloc(4 * ntri));
  m.uv = static_cast<float *>(mymalloc(24 * ntri));
  return n;
}

// Quad k of model n: corners a, b, c, d in order, as two triangles.
void quad(int32_t n, int32_t k, int32_t tex, const vtx &a, const vtx &b, const vtx &c, const vtx &d,
          const float normal[3]) {
  tmod &m = tmods[n];
  const vtx *tris[2][3] = {{&a, &b, &c}, {&a, &c, &d}};
  for (int32_t t = 0; t < 2; t++) {
    const int32_t i = 2 * k + t;
    m.tex[i] = tex;
    for (int32_t v = 0; v < 3; v++) {
      const vtx &p = *tris[t][v];
      float *pos = m.pos + 9 * i + 3 * v, *nrm = m.norm + 9 * i + 3 * v;
      pos[0] = p.x, pos[1] = p.y, pos[2] = p.z;
      memcpy(nrm, normal, 12);
      m.uv[6 * i + 2 * v] = p.u, m.uv[6 * i + 2 * v + 1] = p.v;
    }
  }
}

// A tree picture of the art package standing on the foot of a square with
// clear margins, which the drawing trims: by the kind that the model's crown
// colour and height tell, a living tree, a dead one, a low plant or a stone
// of the sea floor. The trees' fallen leaves and the shadows on the ground
// are cut away, since the picture stands upright.
dtpic treepicture(uint32_t crown, float height, int32_t nr) {
  static const char *const living[2] = {"terrain/forest/great-tree.png", "terrain/forest/great-tree2.png"};
  static const char *const dead[3] = {"terrain/forest/great-tree-dead.png", "terrain/forest/great-oak-tree-dead.png",
                                      "scenery/pine1.png"};
  static const char *const low[3] = {"terrain/embellishments/desert-plant4.png", "terrain/swamp/reed2.png",
                                     "terrain/embellishments/desert-plant5.png"};
  static const char *const floor[2] = {"scenery/rock4.png", "scenery/rock2.png"};
  const int32_t r = (int32_t)(crown >> 16), g = (int32_t)(crown >> 8 & 255);
  const bool tree = height >= 2, isdead = r * 10 > g * 8;
  const char *rel = !tree ? (height < 1 ? floor[nr % 2] : low[nr % 3]) : isdead ? dead[nr % 3] : living[nr % 2];
  dtpic src = dt_artpic(rel);
  const int32_t foot = tree && src.h > src.w ? src.h * 80 / 100 : src.h;
  for (int32_t y = 0; y < src.h; y++)
    for (int32_t x = 0; x < src.w; x++) {
      uint8_t *p = &src.rgba[((size_t)y * src.w + x) * 4];
      if (y >= foot || p[3] < 128) p[3] = 0;
    }
  return dt_fitpic(src, tree ? 128 : 64, 0, true);
}

bool hut(const std::string &dir) {
  DeinitTavrelModel();
  dtpic wall(16, 16);
  wall.fill(0x8a6a40);
  for (int32_t y = 2; y < 16; y += 4) wall.rect(0, y, 16, 1, 0x5a4020);
  const int32_t t = addpicture(wall, 0.15f);
  const int32_t n = newmodel("hut", 0, 8);
  const float s = 2;
  const float nf[3] = {0, 0, 1}, nb[3] = {0, 0, -1}, nl[3] = {-1, 0, 0}, nr[3] = {1, 0, 0};
  quad(n, 0, t, {-s, 0, s, 0, 0}, {s, 0, s, 1, 0}, {s, s, s, 1, 1}, {-s, s, s, 0, 1}, nf);
  quad(n, 1, t, {s, 0, -s, 0, 0}, {-s, 0, -s, 1, 0}, {-s, s, -s, 1, 1}, {s, s, -s, 0, 1}, nb);
  quad(n, 2, t, {-s, 0, -s, 0, 0}, {-s, 0, s, 1, 0}, {-s, s, s, 1, 1}, {-s, s, -s, 0, 1}, nl);
  quad(n, 3, t, {s, 0, s, 0, 0}, {s, 0, -s, 1, 0}, {s, s, -s, 1, 1}, {s, s, s, 0, 1}, nr);
  int32_t size;
  uint8_t *bytes = writet3f(&size);
  const bool ok = dt_write(dir, "orv3mod.t3f", std::vector<uint8_t>(bytes, bytes + size));
  myfree(bytes);
  return ok;
}

bool trees(const std::string &dir) {
  DeinitTavrelModel();
  const int32_t pine = addpicture(treepicture(0x2a6a2a, 4, 0), 0.15f);
  const int32_t oak = addpicture(treepicture(0x4a7a20, 4, 1), 0.15f);
  const float nf[3] = {0, 0, 1}, nr[3] = {1, 0, 0};
  // Two crossing quads, a flat cut-out.
  const int32_t cut = newmodel("pine", TMF_CUTOUT, 4);
  quad(cut, 0, pine, {-2, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {2, 4, 0, 1, 1}, {-2, 4, 0, 0, 1}, nf);
  quad(cut, 1, pine, {0, 0, -2, 0, 0}, {0, 0, 2, 1, 0}, {0, 4, 2, 1, 1}, {0, 4, -2, 0, 1}, nr);
  // The same shape, blended, with a billboard of its own picture for the distance.
  const int32_t far = newmodel("oak", TMF_BLENDED, 4);
  quad(far, 0, oak, {-2, 0, 0, 0, 0}, {2, 0, 0, 1, 0}, {2, 4, 0, 1, 1}, {-2, 4, 0, 0, 1}, nf);
  quad(far, 1, oak, {0, 0, -2, 0, 0}, {0, 0, 2, 1, 0}, {0, 4, 2, 1, 1}, {0, 4, -2, 0, 1}, nr);
  tmods[far].lodkind = 1;
  tmods[far].lodtex = oak;
  const float rect[4] = {-2, 2, 0, 4};
  memcpy(tmods[far].lodrect, rect, sizeof rect);
  // The further tree models the battlefield's catalogue names by number:
  // living trees, dead ones, swamp and desert plants, kelp and sea floor
  // objects, as crossing cut-outs of a crown colour and a height.
  static const struct {
    uint32_t crown;
    float height;
  } more[] = {
      {0x3a6a28, 4}, {0x447a30, 3.5f}, {0x8a9a40, 1.5f}, {0x6a5a3a, 3}, {0x5a4a34, 3.5f},  // 2..6
      {0x4a4030, 3}, {0x2a5a30, 4.5f}, {0x326a34, 4}, {0x5a7a28, 4}, {0x4a8a2a, 3.5f},     // 7..11
      {0x6a5a48, 3}, {0x5a5040, 3.5f}, {0x7a8a38, 1.2f}, {0x504638, 3}, {0x463e32, 3.5f},  // 12..16
      {0x3a7a30, 4}, {0x6a8a30, 1}, {0x8a7a40, 1.5f}, {0x7a9a30, 1.8f}, {0x9a8a38, 1.4f},  // 17..21
      {0x6a9a38, 1.2f}, {0x2a6a38, 4.5f}, {0x3a7a40, 4},                                  // 22..24
      {0x1a5a3a, 5}, {0x205a34, 6}, {0x1a6a40, 5.5f}, {0x24603a, 4.5f}, {0x1e5a30, 6.5f},  // 25..29
      {0x185432, 5}, {0xb08a60, 0.6f}, {0xc0a070, 0.5f}, {0x8a7a70, 0.7f},                // 30..33
  };
  int32_t kind = 0;
  for (const auto &m : more) {
    const int32_t pic = addpicture(treepicture(m.crown, m.height, kind++), 0.15f);
    const int32_t k = newmodel("tree", TMF_CUTOUT, 4);
    const float w = m.height / 2;
    quad(k, 0, pic, {-w, 0, 0, 0, 0}, {w, 0, 0, 1, 0}, {w, m.height, 0, 1, 1}, {-w, m.height, 0, 0, 1}, nf);
    quad(k, 1, pic, {0, 0, -w, 0, 0}, {0, 0, w, 1, 0}, {0, m.height, w, 1, 1}, {0, m.height, -w, 0, 1}, nr);
  }
  int32_t size;
  uint8_t *bytes = writet3f(&size);
  const bool ok = dt_write(dir, "trees.t3f", std::vector<uint8_t>(bytes, bytes + size));
  myfree(bytes);
  DeinitTavrelModel();
  return ok;
}

}  // namespace

bool dt_models(const std::string &dir) { return hut(dir) && trees(dir); }

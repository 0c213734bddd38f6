/*
 * Loads, saves and edits two global tables, one of triangle models and one of pictures, where a
 * triangle refers to its picture by table index. Reading takes two passes over bytes in memory:
 * scan checks the layout and notes offsets, then takemodel and taketex copy into the slots after
 * the highest ones in use, shifting picture numbers to match. Writing goes through the same fields
 * in the same order, so a format change has to touch scan, the take functions and writet3f
 * together. Records own their heap arrays, and the drawing hooks run before those are freed.
 */
#include "foundation/t3f.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/timers.h"

tmod tmods[MAXTMODS];
// Slots up to this number can include empty records, because deletion trims only the empty ones at
// the end.
int32_t highesttmod = -1;
texobj texobjs[MAXTEXOBJS];
int32_t highesttexobj = -1;
tmodglhooks tmodgl_hooks;

namespace {

// The reader compares these three bytes alone and skips the three after them, which the writer
// fills with T3F.
const uint8_t MAGIC[3] = {250, 249, 250};

// A model block as found in the file, before anything is taken.
struct modelblock {
  char name[TMODNAMELEN];
  uint32_t flags;
  int32_t ntri, tag;
  int64_t tris;  // offset of the triangles
  int32_t lodkind, lodtex;
  float lodrect[4];
};
struct texblock {
  int32_t w, h;
  int64_t material;  // offset of the material, alpha and pixels
};

// Reads that refuse to pass the end of the data.
struct cursor {
  const uint8_t *data;
  int64_t size, at;
  // Compared by subtraction, so that a huge n cannot overflow a sum. It relies on at never passing
  // size.
  bool has(int64_t n) const { return n >= 0 && n <= size - at; }
  bool i32(int32_t *v) {
    if (!has(4)) return false;
    *v = static_cast<int32_t>(le32(data + at));
    at += 4;
    return true;
  }
  // The bits travel through an integer and memcpy, which keeps the exact float pattern without
  // breaking the aliasing rules.
  bool f32s(float *v, int32_t n) {
    if (!has(4 * static_cast<int64_t>(n))) return false;
    for (int32_t i = 0; i < n; i++) {
      const uint32_t bits = le32(data + at);
      memcpy(&v[i], &bits, 4);
      at += 4;
    }
    return true;
  }
  // A masked string, kept to the record's length; one without its NUL
  // before the end is refused.
  bool name(char *out) {
    int64_t k = 0;
    for (;; k++) {
      if (!has(1)) return false;
      const char c = static_cast<char>(data[at++] ^ STRINGMASK);
      if (!c) break;
      if (k < TMODNAMELEN - 1) out[k] = c;
    }
    // k counts the characters read, stored or not: a 30-character name keeps its first 24 and gets
    // its NUL at out[24].
    out[k < TMODNAMELEN - 1 ? k : TMODNAMELEN - 1] = 0;
    return true;
  }
};

// The false result lets scan return the call directly; readt3f puts its own code after a comma.
bool refuse(const char **reason, const char *why) {
  if (reason) *reason = why;
  return false;
}

// At least one byte is requested, so a model without triangles gets real blocks too. The 32-bit
// size is enough for a file that readt3f accepts, since each array is a part of the triangle bytes
// in it.
void *allocor(int64_t n) {
  void *p = rawalloc(static_cast<int32_t>(n > 0 ? n : 1));
  quitif(!p, "out of memory");
  return p;
}

// A triangle's texture number relative to the file: none, or a picture of
// the same file.
bool texok(int32_t t, const std::vector<texblock> &texs) {
  // A slot stored with width 0 or less counts as missing, so a triangle may not name it.
  return t < 0 || (t < static_cast<int32_t>(texs.size()) && texs[t].w > 0);
}

// The whole file is walked and checked before anything is taken.
bool scan(cursor &c, int32_t version, std::vector<modelblock> &mods, std::vector<texblock> &texs,
          const char **reason) {
  int32_t hm;
  if (!c.i32(&hm)) return refuse(reason, "cut short in the header");
  // The file stores the highest index, not a count. With highesttmod 9 there are 990 free slots,
  // and the limit is 1000 - 1 - 9 - 1 = 989, the last index of 990 models.
  if (hm < -1 || hm > MAXTMODS - 1 - highesttmod - 1) return refuse(reason, "too many models");
  mods.resize(static_cast<size_t>(hm + 1));
  for (modelblock &m : mods) {
    // Fields that older versions lack keep a default: the name before 1030, the tag up to 1010,
    // the billboard before 1040.
    strcpy(m.name, "?");
    if (version >= 1030 && !c.name(m.name)) return refuse(reason, "a model name runs past the end");
    int32_t flags;
    if (!c.i32(&flags) || !c.i32(&m.ntri)) return refuse(reason, "cut short in a model");
    m.flags = static_cast<uint32_t>(flags);
    m.tag = 1;
    if (version > 1010 && !c.i32(&m.tag)) return refuse(reason, "cut short in a model");
    if (m.ntri < 0 || !c.has(static_cast<int64_t>(m.ntri) * T3FTRIBYTES))
      return refuse(reason, "more triangles than the file holds");
    // The triangles are skipped for now. Their picture numbers can be checked only after the
    // pictures have been walked.
    m.tris = c.at;
    c.at += static_cast<int64_t>(m.ntri) * T3FTRIBYTES;
    m.lodkind = 0;
    m.lodtex = -1;
    memset(m.lodrect, 0, sizeof m.lodrect);
    if (version >= 1040) {
      if (!c.i32(&m.lodkind)) return refuse(reason, "cut short in a model");
      if (m.lodkind > 0 && (!c.i32(&m.lodtex) || !c.f32s(m.lodrect, 4)))
        return refuse(reason, "cut short in a model");
    }
  }
  int32_t check;
  // The marker shows that the walk over the models ended where the writer ended it.
  if (!c.i32(&check) || check != T3FCHECK) return refuse(reason, "bad check1");
  int32_t ht;
  if (!c.i32(&ht)) return refuse(reason, "cut short before the pictures");
  if (ht < -1 || ht > MAXTEXOBJS - 1 - highesttexobj - 1) return refuse(reason, "too many pictures");
  texs.resize(static_cast<size_t>(ht + 1));
  for (texblock &t : texs) {
    if (!c.i32(&t.w)) return refuse(reason, "cut short in a picture");
    t.h = 0;
    t.material = c.at;
    // An empty picture is stored as its width alone, without height, material or pixels.
    if (t.w <= 0) continue;
    if (!c.i32(&t.h) || t.h <= 0) return refuse(reason, "a picture without height");
    t.material = c.at;
    // Each side against the bytes left first, so that the size cannot overflow.
    const int64_t room = c.size - c.at;
    // With 4000 bytes left there is room for 1000 pixels, so a width of 100 allows a height of 10.
    // That size passes here but fails the next test, which also counts the material.
    if (t.w > room / 4 || t.h > room / 4 / t.w) return refuse(reason, "a picture larger than the file");
    // 52 bytes are the 13 material floats, 1 is the alpha mode, and each pixel takes 4.
    const int64_t bytes = 52 + 1 + static_cast<int64_t>(t.w) * t.h * 4;
    if (!c.has(bytes)) return refuse(reason, "a picture larger than the file");
    c.at += bytes;
  }
  if (!c.i32(&check) || check != T3FCHECK) return refuse(reason, "bad check2");
  for (const modelblock &m : mods) {
    // The picture number stands at byte 72 of a triangle, after 18 floats of positions and
    // normals.
    for (int32_t i = 0; i < m.ntri; i++)
      if (!texok(static_cast<int32_t>(le32(c.data + m.tris + i * T3FTRIBYTES + 72)), texs))
        return refuse(reason, "a triangle names a missing picture");
    // A triangle may go without a picture, but a billboard may not, so a negative number is
    // refused here.
    if (m.lodkind > 0 && (m.lodtex < 0 || !texok(m.lodtex, texs)))
      return refuse(reason, "a billboard names a missing picture");
  }
  return true;
}

// The per-triangle arrays of a model of n triangles: three corners of
// position and normal, a texture number and three corners of texture
// coordinates each.
void alloctris(tmod &m, int64_t n) {
  // The four sizes, 36 + 36 + 4 + 24, add up to the 100 bytes of a triangle in the file.
  m.pos = static_cast<float *>(allocor(n * 36));
  m.norm = static_cast<float *>(allocor(n * 36));
  m.tex = static_cast<int32_t *>(allocor(n * 4));
  m.uv = static_cast<float *>(allocor(n * 24));
}

void takemodel(const cursor &c, const modelblock &b, int32_t texbase, tmod &m) {
  // The slot is cleared without freeing, so it must not own arrays. readt3f passes slots above the
  // highest one in use.
  memset(&m, 0, sizeof m);
  memcpy(m.name, b.name, TMODNAMELEN);
  m.flags = b.flags;
  m.ntri = b.ntri;
  m.tag = b.tag;
  const int64_t n = b.ntri;
  alloctris(m, n);
  // A copy of the cursor leaves the caller's position alone. The results of the reads can be
  // ignored because scan has already checked this range.
  cursor r = c;
  r.at = b.tris;
  for (int64_t i = 0; i < n; i++) {
    r.f32s(m.pos + 9 * i, 9);
    r.f32s(m.norm + 9 * i, 9);
    r.i32(&m.tex[i]);
    // With 12 pictures in the table before the load, the file's number 3 becomes 15. Negative
    // numbers mean no picture and must not be shifted.
    if (m.tex[i] >= 0) m.tex[i] += texbase;
    r.f32s(m.uv + 6 * i, 6);
  }
  m.lodkind = b.lodkind;
  // The billboard's picture counts from the file's first picture, like the
  // triangles', so that an appended file names its own.
  m.lodtex = b.lodtex >= 0 ? b.lodtex + texbase : -1;
  memcpy(m.lodrect, b.lodrect, sizeof m.lodrect);
  // The cleared value 0 would mean nothing to draw; -1 asks for the lists to be compiled.
  m.nlists = -1;
}

void taketex(const cursor &c, const texblock &b, texobj &t) {
  memset(&t, 0, sizeof t);
  t.w = b.w;
  // An empty picture still takes up its slot, so that the numbers of those after it stay right.
  if (b.w <= 0) return;
  t.h = b.h;
  cursor r = c;
  r.at = b.material;
  r.f32s(t.ambient, 4);
  r.f32s(t.diffuse, 4);
  r.f32s(t.specular, 4);
  r.f32s(&t.shininess, 1);
  t.alpha = static_cast<int8_t>(c.data[r.at++]);
  const int64_t bytes = static_cast<int64_t>(b.w) * b.h * 4;
  t.pixels = static_cast<uint8_t *>(allocor(bytes));
  memcpy(t.pixels, c.data + r.at, static_cast<size_t>(bytes));
}

// The file's bytes, grown as the writer goes.
struct outbuf {
  std::vector<uint8_t> b;
  void i32(int32_t v) {
    uint8_t p[4];
    setle32(p, static_cast<uint32_t>(v));
    b.insert(b.end(), p, p + 4);
  }
  void f32s(const float *v, int32_t n) {
    for (int32_t i = 0; i < n; i++) {
      uint32_t bits;
      memcpy(&bits, &v[i], 4);
      i32(static_cast<int32_t>(bits));
    }
  }
  void name(const char *s) {
    for (const char *p = s; *p; p++) b.push_back(static_cast<uint8_t>(*p ^ STRINGMASK));
    // The masked form of the NUL is the mask itself.
    b.push_back(STRINGMASK);
  }
};

// Frees the arrays only. The GL lists they name have to be dropped through the hook beforehand,
// and the caller resets nlists.
void freelistarrays(tmod &m) {
  if (m.liststate) myfree(m.liststate);
  if (m.listtex) myfree(m.listtex);
  if (m.lists) myfree(m.lists);
  m.liststate = nullptr;
  m.listtex = nullptr;
  m.lists = nullptr;
}

}  // namespace

int32_t readt3f(const uint8_t *data, int64_t size, const char **reason) {
  cursor c = {data, size, 0};
  if (size > 0x7fffffff) return refuse(reason, "larger than a model file can be"), -1;  // the blocks' sizes are 32-bit
  if (!c.has(6) || memcmp(data, MAGIC, 3) != 0) return refuse(reason, "Not a tavrel file"), -1;
  c.at = 6;
  int32_t version;
  if (!c.i32(&version)) return refuse(reason, "cut short in the header"), -1;
  dbgprintf("Tavrel file version %d\n", version);
  // This has a code of its own so that ReadTavrel can treat it differently from a damaged file.
  if (version > T3FVERSION) return refuse(reason, "Tavrel file is too new"), T3F_TOONEW;
  std::vector<modelblock> mods;
  std::vector<texblock> texs;
  if (!scan(c, version, mods, texs, reason)) return -1;
  // Both bases are taken before either table grows, since the models need the number of the first
  // picture before the pictures are copied. Up to here a refusal leaves the tables unchanged.
  const int32_t first = highesttmod + 1, texbase = highesttexobj + 1;
  const int32_t m = static_cast<int32_t>(mods.size()), t = static_cast<int32_t>(texs.size());
  dbgprintf("Tavrel highesttmod %d (filemods %d)\n", highesttmod + m, m);
  for (int32_t i = 0; i < m; i++) takemodel(c, mods[i], texbase, tmods[first + i]);
  highesttmod += m;
  dbgprintf("Tavrel highesttexobj %d (filetex %d)\n", highesttexobj + t, t);
  for (int32_t i = 0; i < t; i++) taketex(c, texs[i], texobjs[texbase + i]);
  highesttexobj += t;
  // A file without models succeeds too and returns the next free number.
  return first;
}

uint8_t *writet3f(int32_t *size) {
  outbuf o;
  o.b = {MAGIC[0], MAGIC[1], MAGIC[2], 'T', '3', 'F'};
  o.i32(T3FVERSION);
  o.i32(highesttmod);
  // Empty records inside the range are written as well, so models keep their numbers relative to
  // each other when read back.
  for (int32_t n = 0; n <= highesttmod; n++) {
    const tmod &m = tmods[n];
    o.name(m.name);
    o.i32(static_cast<int32_t>(m.flags));
    o.i32(m.ntri);
    o.i32(m.tag);
    for (int32_t i = 0; i < m.ntri; i++) {
      o.f32s(m.pos + 9 * i, 9);
      o.f32s(m.norm + 9 * i, 9);
      o.i32(m.tex[i]);
      o.f32s(m.uv + 6 * i, 6);
    }
    o.i32(m.lodkind);
    if (m.lodkind > 0) {
      o.i32(m.lodtex);
      o.f32s(m.lodrect, 4);
    }
  }
  o.i32(T3FCHECK);
  o.i32(highesttexobj);
  for (int32_t n = 0; n <= highesttexobj; n++) {
    const texobj &t = texobjs[n];
    o.i32(t.w);
    if (t.w <= 0) continue;
    o.i32(t.h);
    o.f32s(t.ambient, 4);
    o.f32s(t.diffuse, 4);
    o.f32s(t.specular, 4);
    o.f32s(&t.shininess, 1);
    o.b.push_back(static_cast<uint8_t>(t.alpha));
    o.b.insert(o.b.end(), t.pixels, t.pixels + static_cast<size_t>(t.w) * t.h * 4);
  }
  o.i32(T3FCHECK);
  *size = static_cast<int32_t>(o.b.size());
  // The caller frees this block with myfree, as SaveTavrel does.
  uint8_t *p = static_cast<uint8_t *>(mymalloc(*size));
  memcpy(p, o.b.data(), o.b.size());
  return p;
}

int32_t ReadTavrel(const char *path) {
  // Opened only to find out whether the file can be read, so that a missing one gives -1 before
  // the loader is called.
  FILE *f = fopen(path, "rb");
  if (!f) {
    dbgprintf("Can't open file (%s)\n", path);
    return -1;
  }
  fclose(f);
  uint8_t *data = static_cast<uint8_t *>(tryloadmalloc(path));
  const int64_t size = data ? loadsize : 0;
  const char *reason = "";
  // When the load gave nothing, size is 0 and MAGIC merely supplies a valid pointer: the length
  // test fails before any byte is compared.
  const int32_t r = readt3f(data ? data : MAGIC, size, &reason);
  // The records hold copies, so nothing points into the file's bytes any more.
  if (data) myfree(data);
  quitif(r == T3F_TOONEW, "Tavrel file is too new\n");
  if (r < 0) dbgprintf("%s (%s)\n", reason, path);
  return r;
}

int32_t LoadTavrel(const char *path) {
  const uint32_t t0 = timems();
  // The old models go before the new file is read, so a failed read leaves no models loaded.
  if (highesttmod >= 0) DeinitTavrelModel();
  const int32_t r = ReadTavrel(path);
  dbgprintf("LoadTavrel, time %d\n", static_cast<int32_t>(timems() - t0));
  // The first model of an emptied table is number 0, so success has to be tested as r >= 0.
  return r >= 0 ? 1 : 0;
}

// Written beside its place and renamed over it, so that a failed write
// leaves the old file whole.
int32_t SaveTavrel(const char *path) {
  char tmp[4200];
  snprintf(tmp, sizeof tmp, "%s.tmp", path);
  FILE *f = fopen(tmp, "wb");
  if (!f) return 0;
  int32_t n;
  uint8_t *data = writet3f(&n);
  const bool ok = fwrite(data, 1, static_cast<size_t>(n), f) == static_cast<size_t>(n);
  myfree(data);
  // fclose comes first in the condition: it flushes the last buffered bytes, which can fail, and
  // the file is then closed before the rename or the removal.
  if (fclose(f) != 0 || !ok || rename(tmp, path) != 0) {
    remove(tmp);
    return 0;
  }
  return 1;
}

void defaultmaterial(texobj *t) {
  // In each colour channel the three parts add up to 1: 0.5 + 0.35 + 0.15.
  const float a[4] = {0.5f, 0.5f, 0.5f, 1}, d[4] = {0.35f, 0.35f, 0.35f, 1}, s[4] = {0.15f, 0.15f, 0.15f, 1};
  memcpy(t->ambient, a, sizeof a);
  memcpy(t->diffuse, d, sizeof d);
  memcpy(t->specular, s, sizeof s);
  t->shininess = 0;
}

// Takes the slot after the highest and does not fill gaps. While ntri is still 0 the record counts
// as empty, so a DeleteTmod call in between can lower highesttmod past it.
int32_t NewTmod() {
  if (highesttmod >= MAXTMODS - 1) return -1;
  const int32_t n = ++highesttmod;
  tmod &m = tmods[n];
  m.flags = 0;
  m.ntri = 0;
  m.pos = m.norm = m.uv = nullptr;
  m.tex = nullptr;
  m.lodkind = 0;
  m.lodtex = -1;
  m.nlists = -1;
  m.liststate = nullptr;
  m.listtex = m.lists = nullptr;
  return n;
}

int32_t NewTexObj() {
  // Finds the first slot whose width is 0, else the one after the highest. The slot stays free
  // until the caller sets w, so a second call before that returns the same number.
  int32_t n = 0;
  while (n <= highesttexobj && texobjs[n].w != 0) n++;
  if (n >= MAXTEXOBJS) return -1;
  if (n > highesttexobj) highesttexobj = n;
  texobj &t = texobjs[n];
  defaultmaterial(&t);
  t.gltex = 0;
  return n;
}

void DeleteTmod(int32_t n) {
  dbgprintf2("DeleteTmod %d\n", n);
  if (n < 0 || n >= MAXTMODS) return;
  tmod &m = tmods[n];
  // The hook runs while the list arrays still exist, because they name what it has to drop.
  if (tmodgl_hooks.freemodel) tmodgl_hooks.freemodel(n);
  m.name[0] = 0;
  for (float **p : {&m.pos, &m.norm, &m.uv}) {
    if (*p) myfree(*p);
    *p = nullptr;
  }
  if (m.tex) myfree(m.tex);
  m.tex = nullptr;
  // Marks the record empty for the loop at the end. With models 0 to 5, of which 3 and 4 are
  // empty, deleting 5 brings highesttmod down to 2.
  m.ntri = 0;
  freelistarrays(m);
  m.nlists = -1;  // its lists are gone: a later draw must not call them
  m.bbtex = 0;
  while (highesttmod >= 0 && tmods[highesttmod].ntri == 0) highesttmod--;
}

void DeinitTavrelModel() {
  dbgprintf("DeinitTavrelModel %d %d\n", highesttmod, highesttexobj);
  if (tmodgl_hooks.flushall) tmodgl_hooks.flushall();
  for (int32_t i = 0; i <= highesttexobj; i++) {
    if (texobjs[i].pixels) myfree(texobjs[i].pixels);
    texobjs[i].pixels = nullptr;
    texobjs[i].w = texobjs[i].h = 0;
  }
  highesttexobj = -1;
  // Runs over the starting range although DeleteTmod lowers highesttmod on the way: a record
  // without triangles can still own one-byte arrays that need freeing.
  for (int32_t i = highesttmod; i >= 0; i--) DeleteTmod(i);
  highesttmod = -1;
}

void CopyTmod(int32_t a, int32_t b) {
  dbgprintf("CopyTmod %d to %d (highesttmod %d)\n", a, b, highesttmod);
  if (a < 0 || b < 0 || a >= MAXTMODS || b >= MAXTMODS || a == b) return;  // b's deletion would take a
  DeleteTmod(b);
  // Raised after the deletion, which would otherwise walk highesttmod back down over the emptied
  // b.
  if (b < MAXTMODS - 1 && b > highesttmod) highesttmod = b;
  const tmod &s = tmods[a];
  tmod &d = tmods[b];
  memcpy(d.name, s.name, TMODNAMELEN - 1);
  d.name[TMODNAMELEN - 1] = 0;
  d.flags = s.flags;
  d.ntri = s.ntri;
  d.tag = s.tag;
  const int64_t n = s.ntri;
  alloctris(d, n);
  // An empty source can have null arrays, which must not reach memcpy.
  if (n > 0) {
    memcpy(d.pos, s.pos, static_cast<size_t>(n * 36));
    memcpy(d.norm, s.norm, static_cast<size_t>(n * 36));
    memcpy(d.tex, s.tex, static_cast<size_t>(n * 4));
    memcpy(d.uv, s.uv, static_cast<size_t>(n * 24));
  }
  d.lodkind = s.lodkind;
  // Picture numbers are copied unchanged, so both models share the same pictures.
  d.lodtex = s.lodtex;
  memcpy(d.lodrect, s.lodrect, sizeof d.lodrect);
  // The compiled lists belong to the source; the copy starts without any.
  d.nlists = -1;
  d.liststate = nullptr;
  d.listtex = d.lists = nullptr;
}

void ScaleTmod(int32_t n, float factor) {
  if (n < 0 || n > highesttmod) return;
  tmod &m = tmods[n];
  if (m.pos)
    for (int64_t i = 0; i < static_cast<int64_t>(m.ntri) * 9; i++) m.pos[i] *= factor;
  // The billboard's rectangle is in model units and has to grow with the corners. Normals and
  // texture coordinates do not depend on size.
  for (float &v : m.lodrect) v *= factor;
}

void ScaleTmods(float factor) {
  for (int32_t n = 0; n <= highesttmod; n++) ScaleTmod(n, factor);
}

// Nothing to do, because the globals start out as empty tables.
void InitTavrelModel() {}

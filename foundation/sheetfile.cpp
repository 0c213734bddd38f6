/*
 * Reads, draws, edits and writes sprite sheets straight from their bytes. checksheet runs once on
 * a loaded file; the decoders then follow its offsets without knowing the file size. A read goes
 * from the entry number through checkaddr or sprmeta to entryfields, then to the entry's data,
 * where an offset of 0 means that kind is absent and unpacked data is preferred when both exist.
 * GSP keeps the last packed picture it decoded in scratch, so forgetsheetscratch must run before a
 * sheet is freed.
 */
#include "foundation/sheetfile.h"

#include <algorithm>
#include <cstring>

#include "foundation/binio.h"
#include "foundation/fatal.h"
#include "foundation/heap.h"
#include "foundation/pixels.h"
#include "foundation/tga.h"

static int32_t sheetversion(const uint8_t *sheet) { return sheet[7]; }
static int32_t tablestart(const uint8_t *sheet) { return sheetversion(sheet) == 1 ? 10 : 12; }
static int32_t entrysize(const uint8_t *sheet) { return sheetversion(sheet) == 1 ? 10 : 12; }
// Entry 5 starts at 10 + 10 * 5 = 60 in version 1 and at 12 + 12 * 5 = 72 in versions 2 and 3.
static const uint8_t *entryat(const uint8_t *sheet, int32_t nr) {
  return sheet + tablestart(sheet) + (int64_t)entrysize(sheet) * nr;
}
static int32_t side(uint8_t b) { return b ? b : 256; }

// Reads one entry's fields from a sheet already known to hold it.
static void entryfields(const uint8_t *sheet, int32_t nr, int32_t *w, int32_t *h, int32_t *flags,
                        uint32_t *uoff, uint32_t *poff) {
  const uint8_t *e = entryat(sheet, nr);
  *w = side(e[0]);
  *h = side(e[1]);
  // Version 1 entries have no flags, so both offsets sit two bytes earlier.
  if (sheetversion(sheet) == 1) {
    *flags = 0;
    *uoff = be32(e + 2);
    *poff = be32(e + 6);
  } else {
    *flags = be16(e + 2);
    *uoff = be32(e + 4);
    *poff = be32(e + 8);
  }
}

// ---- writer and reader of the file, field for field ----

std::vector<uint8_t> writesheet(int32_t version, const std::vector<sheetentry> &entries,
                                const std::vector<sheetname> &names) {
  const int32_t n = (int32_t)entries.size(), v1 = version == 1;
  const int32_t esize = v1 ? 10 : 12, start = v1 ? 10 : 12;
  // The entry table is reserved as zeros and filled in later, since an offset is known only once
  // the bytes before it are written.
  std::vector<uint8_t> f((size_t)start + (size_t)esize * n, 0);
  memcpy(f.data(), "TCS", 3);
  setbe16(f.data() + 4, (uint16_t)n);
  setbe16(f.data() + 6, (uint16_t)version);
  if (v1) setbe16(f.data() + 8, 0);
  if (version == 3) {
    for (const sheetname &r : names) {
      f.resize(f.size() + 4);
      setbe32(f.data() + f.size() - 4, (uint32_t)r.nr);
      f.insert(f.end(), r.name.begin(), r.name.end());
      f.push_back(0);
    }
    f.resize(f.size() + 4);
    setbe32(f.data() + f.size() - 4, 0xffffffffu);  // a negative number closes the table
  }
  auto put16 = [&](uint16_t v) {
    f.push_back((uint8_t)(v >> 8));
    f.push_back((uint8_t)v);
  };
  for (int32_t i = 0; i < n; i++) {
    const sheetentry &s = entries[i];
    uint32_t uoff = 0, poff = 0;
    if (!s.unpacked.empty()) {
      uoff = (uint32_t)f.size();
      for (uint16_t v : s.unpacked) put16(v);
    }
    if (!s.runs.empty()) {
      poff = (uint32_t)f.size();
      // Stored one lower than the number of runs, so 3 runs are written as 2; the readers add it
      // back.
      put16((uint16_t)(s.runs.size() - 1));
      for (const sheetrun &r : s.runs) {
        put16((uint16_t)(2 * r.skip));
        put16((uint16_t)r.count);
        for (uint16_t v : r.pixels) put16(v);
      }
    }
    // Taken only after the entry's data is appended, because growing the vector may move its
    // bytes.
    uint8_t *e = f.data() + start + esize * i;
    e[0] = (uint8_t)s.w;
    e[1] = (uint8_t)s.h;
    if (v1) {
      setbe32(e + 2, uoff);
      setbe32(e + 6, poff);
    } else {
      setbe16(e + 2, (uint16_t)s.flags);
      setbe32(e + 4, uoff);
      setbe32(e + 8, poff);
    }
  }
  return f;
}

// Each count or offset is held against size before the bytes behind it are read. reason may be
// null and is set only on failure. An entry with no data at all passes here; dss refuses it.
int32_t checksheet(const uint8_t *sheet, int64_t size, const char **reason) {
  auto fail = [&](const char *why) {
    if (reason) *reason = why;
    return 0;
  };
  if (!sheet || size < 12) return fail("shorter than a header");
  if (memcmp(sheet, "TCS", 3) != 0) return fail("not a sheet");
  const int32_t n = be16(sheet + 4), version = sheetversion(sheet);
  if (n > SHEETMAXSPR) return fail("too many sprites");
  if (version < 1 || version > 3) return fail("unknown version");
  const int64_t tableend = tablestart(sheet) + (int64_t)entrysize(sheet) * n;
  if (tableend > size) return fail("entry table past the end");
  int64_t tablesend = tableend;
  if (version == 3) {
    // A record is a 4-byte number and a zero-ended name; the negative closing number has no name.
    // namerecord later walks the same path with no size to stop it, so the table must be proved
    // closed here.
    int64_t pos = tableend;
    for (;;) {
      if (pos + 4 > size) return fail("name table not closed");
      if ((int32_t)be32(sheet + pos) < 0) break;
      pos += 4;
      const void *z = memchr(sheet + pos, 0, (size_t)(size - pos));
      if (!z) return fail("name not closed");
      pos = (const uint8_t *)z - sheet + 1;
    }
    tablesend = pos + 4;
  }
  // PSP writes into unpacked data, so it must not share bytes with the
  // tables or with any packed data, which would then stop being checked.
  std::vector<std::pair<int64_t, int64_t>> unp, pak;
  for (int32_t i = 0; i < n; i++) {
    int32_t w, h, flags;
    uint32_t uoff, poff;
    entryfields(sheet, i, &w, &h, &flags, &uoff, &poff);
    if (uoff) {
      // Up to 2 * 256 * 256 = 131072 bytes; the sum is made in 64 bits so that a large offset
      // cannot wrap.
      if ((int64_t)uoff + 2LL * w * h > size) return fail("unpacked data past the end");
      if (uoff < tablesend) return fail("unpacked data inside the tables");
      unp.push_back({uoff, uoff + 2LL * w * h});
    }
    if (!poff) continue;
    int64_t pos = poff;
    if (pos < tablesend) return fail("packed data inside the tables");
    if (pos + 2 > size) return fail("packed data past the end");
    const int32_t runs = be16(sheet + pos) + 1;
    pos += 2;
    for (int32_t r = 0; r < runs; r++) {
      if (pos + 4 > size) return fail("packed run past the end");
      const int32_t c = be16(sheet + pos + 2);
      // c = 65535 is a run of four bytes that only moves the position. Otherwise c + 1 pixels
      // follow, so c = 2 makes the run 4 + 6 = 10 bytes long.
      pos += 4 + (c == 65535 ? 0 : 2LL * (c + 1));
      if (pos > size) return fail("packed run past the end");
    }
    pak.push_back({poff, pos});
  }
  // Sorted by start, both lists are walked once side by side. Packed bytes 100 to 140 collide with
  // unpacked 80 to 120, as 80 < 140 and 120 > 100, but not with 60 to 100. Unpacked areas may
  // overlap one another, and so may packed ones.
  std::sort(unp.begin(), unp.end());
  std::sort(pak.begin(), pak.end());
  int64_t reach = 0;  // the furthest end of the unpacked areas starting before a packed end
  size_t u = 0;
  for (size_t j = 0; j < pak.size(); j++) {
    while (u < unp.size() && unp[u].first < pak[j].second) reach = std::max(reach, unp[u++].second);
    if (reach > pak[j].first) return fail("unpacked data over packed data");
  }
  return 1;
}

// ---- pixels ----

void decode565(uint16_t v, uint8_t *p) {
  p[0] = (uint8_t)((v >> 11) << 3);
  p[1] = (uint8_t)(((v >> 5) & 63) << 2);
  p[2] = (uint8_t)((v & 31) << 3);
  p[3] = 255;
  if (v == 0) p[3] = 0;
  // Full red and blue without green becomes half-transparent black. encode565 turns that into 0,
  // so a shadow does not survive a round trip.
  if (p[0] == 248 && p[1] == 0 && p[2] == 248) p[0] = p[2] = 0, p[3] = 128;  // shadow
}

// (200, 100, 50) gives 25 << 11 | 100 << 3 | 6 = 52006. Channels must be 0 to 255; a larger blue
// would spill into green.
uint16_t rgbato565(int32_t r, int32_t g, int32_t b) {
  return (uint16_t)(((r >> 3) << 11) | ((g & 0xfc) << 3) | (b >> 3));
}

// Opaque colours that round to black, such as (7, 3, 7), also give 0 and read back as transparent.
uint16_t encode565(const uint8_t *p) { return p[3] == 0 ? 0 : rgbato565(p[0], p[1], p[2]); }

// ---- decoders ----

int32_t sfs(const uint8_t *sheet) {
  quitif(!sheet, "sfs: bad spradr");
  quitif(memcmp(sheet, "TCS", 3) != 0, "sfs: bad sprite header");
  return be16(sheet + 4);
}

// On 0 the outputs stay untouched, so the three helpers below preset the field they return: a bad
// number reads as 0.
int32_t sprmeta(const uint8_t *sheet, int32_t nr, int32_t *w, int32_t *h, int32_t *flags,
                uint32_t *uoff, uint32_t *poff) {
  if (!sheet || nr < 0 || nr >= be16(sheet + 4)) return 0;
  entryfields(sheet, nr, w, h, flags, uoff, poff);
  return 1;
}

int32_t sprflags(const uint8_t *sheet, int32_t nr) {
  int32_t w, h, f = 0;
  uint32_t u, p;
  sprmeta(sheet, nr, &w, &h, &f, &u, &p);
  return f;
}
int32_t sprwidth(const uint8_t *sheet, int32_t nr) {
  int32_t w = 0, h, f;
  uint32_t u, p;
  sprmeta(sheet, nr, &w, &h, &f, &u, &p);
  return w;
}
int32_t sprheight(const uint8_t *sheet, int32_t nr) {
  int32_t w, h = 0, f;
  uint32_t u, p;
  sprmeta(sheet, nr, &w, &h, &f, &u, &p);
  return h;
}

// The common checks of the decoders, with the operation's name as prefix.
// The message is made only for a failed check: the pixel calls pass here
// for every pixel.
[[noreturn]] static void badaddr(const char *op, const char *what) {
  char msg[100];
  snprintf(msg, sizeof msg, "%s: %s", op, what);
  quitfailed(msg);
}

// With fullmagic 0 only the first letter is tested, which the per-pixel calls use; needv2 shuts
// out version 1 sheets.
static void checkaddr(const char *op, const uint8_t *sheet, int32_t nr, int32_t fullmagic,
                      int32_t needv2) {
  if (!sheet) badaddr(op, "bad spradr");
  if (fullmagic ? memcmp(sheet, "TCS", 3) != 0 : sheet[0] != 'T') badaddr(op, "bad sprite header");
  const int32_t n = be16(sheet + 4);
  if (n > SHEETMAXSPR) badaddr(op, "bad ant");
  if (nr < 0 || nr >= n) {
    if (strcmp(op, "GSP")) badaddr(op, "bad sprnr");
    char what[60];
    snprintf(what, sizeof what, "bad sprnr %d/%d", nr, n);
    badaddr(op, what);
  }
  if (needv2 && sheetversion(sheet) == 1) badaddr(op, "use filever. 2");
}

// Each run starts where the last one stopped, moved by its skip. Nothing resets col at the end of
// a row, so the skips alone lead to other rows. dss must have cleared rgba before.
static void decodepacked(const uint8_t *sheet, uint32_t poff, int32_t w, int32_t h, uint8_t *rgba,
                         int32_t bw, int32_t bh) {
  const uint8_t *p = sheet + poff;
  const int32_t runs = be16(p) + 1;
  p += 2;
  int32_t row = 0, col = 0;
  for (int32_t r = 0; r < runs; r++) {
    const int32_t k = be16(p) / 2, c = be16(p + 2);
    p += 4;
    if (k >= 400) {
      // A row counts as 800 steps; k is rounded to whole rows and the rest may be negative. From
      // col 5, k = 797 gives down = 1197 / 800 = 1 and col = 5 - 3 = 2 on the next row.
      const int32_t down = (k + 400) / 800;
      row += down;
      col += k - 800 * down;
    } else {
      col += k;
    }
    const int32_t count = c == 65535 ? 0 : c + 1;
    // p advances for clipped pixels too, or the next run would be read from the wrong place.
    for (int32_t i = 0; i < count; i++, col++, p += 2)
      if (col >= 0 && row >= 0 && col < w && row < h && col < bw && row < bh)
        decode565(be16(p), rgba + ((int64_t)row * bw + col) * 4);
  }
}

void dss(const uint8_t *sheet, int32_t nr, uint8_t *rgba, int32_t width, int32_t height) {
  checkaddr("dss", sheet, nr, 1, 0);
  int32_t w, h, flags;
  uint32_t uoff, poff;
  entryfields(sheet, nr, &w, &h, &flags, &uoff, &poff);
  quitif(!uoff && !poff, "dss: no data");
  // Packed runs write only the pixels they hold, and a target larger than the sprite has a margin;
  // both rely on this clearing to be transparent.
  memset(rgba, 0, (size_t)width * height * 4);
  if (uoff) {
    for (int32_t y = 0; y < h && y < height; y++)
      for (int32_t x = 0; x < w && x < width; x++)
        decode565(be16(sheet + uoff + 2 * ((int64_t)y * w + x)), rgba + ((int64_t)y * width + x) * 4);
  } else {
    decodepacked(sheet, poff, w, h, rgba, width, height);
  }
}

void drawscaledspr(const uint8_t *sheet, int32_t nr, uint8_t *image, int32_t iw, int32_t ih,
                   int32_t x, int32_t y, int32_t w, int32_t h, int32_t blend, int32_t k) {
  int32_t sw = sprwidth(sheet, nr), sh = sprheight(sheet, nr);
  uint8_t *pic = (uint8_t *)mymalloc((int64_t)sw * sh * 4);
  dss(sheet, nr, pic, sw, sh);
  // When enlarging with supersampling, the picture is doubled first and drawn from that. The
  // doubled copy has 4 times the pixels, hence 16 bytes for each source pixel.
  if (k > 1 && w > sw) {
    uint8_t *big = (uint8_t *)mymalloc((int64_t)sw * sh * 16);
    zoomup32c(pic, sw, sh, big, 1);
    myfree(pic);
    pic = big;
    sw *= 2;
    sh *= 2;
  }
  blitsmooth32(pic, sw, sh, 0, 0, sw, sh, image, iw, ih, x, y, w, h, blend, k);
  myfree(pic);
}

// The last packed entry decoded for single-pixel reads.
static struct {
  // Address and number form the key. Another sheet loaded later at a freed address would match it,
  // which is why the scratch must be forgotten with its sheet.
  const uint8_t *sheet;
  int32_t nr, w, h;
  uint8_t *rgba;
} scratch = {nullptr, -1, 0, 0, nullptr};

void forgetsheetscratch(const uint8_t *sheet) {
  if (scratch.sheet != sheet || !scratch.rgba) return;
  myfree(scratch.rgba);
  scratch = {nullptr, -1, 0, 0, nullptr};
}

uint16_t GSP(const uint8_t *sheet, int32_t nr, int32_t x, int32_t y) {
  checkaddr("GSP", sheet, nr, 0, 1);
  int32_t w, h, flags;
  uint32_t uoff, poff;
  entryfields(sheet, nr, &w, &h, &flags, &uoff, &poff);
  // Coordinates outside are pulled to the nearest edge: x = -3 reads column 0 and x = w reads
  // column w - 1.
  x = x < 0 ? 0 : x >= w ? w - 1 : x;
  y = y < 0 ? 0 : y >= h ? h - 1 : y;
  if (uoff) return be16(sheet + uoff + 2 * ((int64_t)w * y + x));
  if (!poff) {
    dbgprintf("sprnr %d (uoff 0x%x, poff 0x%x\n", nr, uoff, poff);
    quit("GSP: need unpacked data");
    return 0;
  }
  // Repeated reads of one packed sprite decode it once; alternating between two sprites decodes at
  // every switch.
  if (scratch.sheet != sheet || scratch.nr != nr) {
    forgetsheetscratch(scratch.sheet);
    scratch.rgba = (uint8_t *)mymalloc((int64_t)w * h * 4);
    scratch.sheet = sheet;
    scratch.nr = nr;
    scratch.w = w;
    scratch.h = h;
    dss(sheet, nr, scratch.rgba, w, h);
  }
  const uint8_t *p = scratch.rgba + ((int64_t)y * w + x) * 4;
  return p[3] == 255 ? encode565(p) : 0;  // transparent and shadow pixels give 0
}

// Writes in place. The scratch needs no refresh, since GSP reads unpacked data directly and
// checksheet keeps it apart from packed data. Entries sharing an unpacked area all see the change.
void PSP(uint8_t *sheet, int32_t nr, int32_t x, int32_t y, uint16_t value) {
  checkaddr("PSP", sheet, nr, 0, 1);
  int32_t w, h, flags;
  uint32_t uoff, poff;
  entryfields(sheet, nr, &w, &h, &flags, &uoff, &poff);
  quitif(!uoff, "PSP: need unpacked data");
  x = x < 0 ? 0 : x >= w ? w - 1 : x;
  y = y < 0 ? 0 : y >= h ? h - 1 : y;
  setbe16(sheet + uoff + 2 * ((int64_t)w * y + x), value);
}

// Unpacked data is blank when all values are 0, so a shadow value counts as content. Packed data
// is judged by its decoded colour, where shadows are black and count as blank. An entry without
// data is blank.
int32_t ISB(const uint8_t *sheet, int32_t nr) {
  checkaddr("ISB", sheet, nr, 0, 1);
  int32_t w, h, flags;
  uint32_t uoff, poff;
  entryfields(sheet, nr, &w, &h, &flags, &uoff, &poff);
  if (uoff) {
    for (int64_t i = 0; i < (int64_t)w * h; i++)
      if (be16(sheet + uoff + 2 * i)) return 0;
    return 1;
  }
  if (!poff) return 1;
  uint8_t *pic = (uint8_t *)mymalloc((int64_t)w * h * 4);
  dss(sheet, nr, pic, w, h);
  int32_t blank = 1;
  for (int64_t i = 0; i < (int64_t)w * h && blank; i++)
    if (pic[4 * i] || pic[4 * i + 1] || pic[4 * i + 2]) blank = 0;
  myfree(pic);
  return blank;
}

// Walks the name table of a version-3 sheet: the k-th record (from 1), or the
// first of the name when name is given; -1 when absent.
static int32_t namerecord(const uint8_t *sheet, int32_t k, const char *name) {
  if (sheetversion(sheet) < 3) return -1;
  const uint8_t *p = sheet + 12 + 12LL * be16(sheet + 4);
  for (int32_t i = 1;; i++) {
    const int32_t nr = (int32_t)be32(p);
    if (nr < 0) return -1;
    const char *s = (const char *)p + 4;
    if (name ? !strcmp(s, name) : i == k) return nr;
    // Number, name and closing zero: a record named "tank" takes 4 + 4 + 1 = 9 bytes.
    p += 4 + strlen(s) + 1;
  }
}

int32_t ST(const uint8_t *sheet, const char *name) {
  quitif(!sheet || !name, "ST: null");
  return namerecord(sheet, 0, name);
}

// Below 1 the answer is 0, even without a sheet; past the last record it is -1.
int32_t STBN(const uint8_t *sheet, int32_t k) {
  if (k < 1) return 0;
  if (!sheet) return -1;
  return namerecord(sheet, k, nullptr);
}

// rgba must hold the sprite's full w x h pixels without gaps between rows. Alpha is reduced to
// zero or not zero, and version 1 sheets are refused.
void RGBA2S(const uint8_t *rgba, uint8_t *sheet, int32_t nr) {
  const int32_t n = sfs(sheet);
  quitif(nr < 0 || nr >= n, "RGBA2S: sprnr too high");
  int32_t w, h, flags;
  uint32_t uoff, poff;
  quitif(!sprmeta(sheet, nr, &w, &h, &flags, &uoff, &poff), "RGBA2S: failed to get metadata");
  quitif(!uoff, "RGBA2S: no unp");
  checkaddr("PSP", sheet, nr, 0, 1);
  for (int64_t i = 0; i < (int64_t)w * h; i++) setbe16(sheet + uoff + 2 * i, encode565(rgba + i * 4));
}

int32_t sprtotga(const uint8_t *sheet, int32_t nr, const char *file, int32_t width,
                 int32_t height, int32_t bgr, int32_t bgg, int32_t bgb) {
  const int32_t w = sprwidth(sheet, nr), h = sprheight(sheet, nr);
  if (width < 0 || height < 0) width = w, height = h;
  // The canvas is as large as the larger of sprite and output on each axis, so one centring always
  // has offset 0. A sprite 10 wide cut to 6 gives cw = 10, ox = 0, cx = 2 and keeps columns 2 to
  // 7; one 6 wide in 10 gets ox = 2, cx = 0.
  const int32_t cw = w > width ? w : width, ch = h > height ? h : height;
  uint8_t *pic = (uint8_t *)mymalloc((int64_t)w * h * 4);
  dss(sheet, nr, pic, w, h);
  uint8_t *canvas = (uint8_t *)mymalloc((int64_t)cw * ch * 4);
  memset(canvas, 0, (size_t)cw * ch * 4);
  const int32_t ox = (cw - w) / 2, oy = (ch - h) / 2;
  for (int32_t y = 0; y < h; y++) memcpy(canvas + ((int64_t)(y + oy) * cw + ox) * 4, pic + (int64_t)y * w * 4, (size_t)w * 4);
  myfree(pic);
  uint8_t *out = (uint8_t *)mymalloc((int64_t)width * height * 4);
  const int32_t cx = (cw - width) / 2, cy = (ch - height) / 2, bg[3] = {bgr, bgg, bgb};
  for (int32_t y = 0; y < height; y++)
    for (int32_t x = 0; x < width; x++) {
      const uint8_t *s = canvas + ((int64_t)(y + cy) * cw + x + cx) * 4;
      uint8_t *d = out + ((int64_t)y * width + x) * 4;
      memcpy(d, s, 4);
      // Only the colour is mixed with the background; the sprite's alpha is kept. A shadow over
      // 255 gives 255 * 127 / 255 = 127 with alpha 128.
      if (s[3] < 255)
        for (int32_t c = 0; c < 3; c++) d[c] = (uint8_t)((s[c] * s[3] + bg[c] * (255 - s[3])) / 255);
    }
  myfree(canvas);
  const int32_t ok = savetga32(out, width, height, file);
  myfree(out);
  return ok;
}

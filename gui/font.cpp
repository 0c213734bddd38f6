/*
 * Turns a glyph sheet into an advance and a texture per character code, and measures, draws, wraps
 * and cuts text with them. A sheet is loaded and checked, its entries are read into the entry
 * arrays, and fillmap spreads those over the 256 codes. Drawing loads the textures by itself when
 * needed, while measuring just reads charwidth, so the widths must have been loaded before.
 * FlushPrint gives up the textures but keeps the widths and the file name, from which the next
 * glyph drawn loads them again.
 */
#include "gui/font.h"

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/sheetfile.h"
#include "foundation/strings.h"
#include "game/settings.h"
#include "gfx/renderstate.h"
#include "gfx/textures.h"

float fontcolor[3] = {1, 1, 1};
int32_t fonthilite;
float glyphoffset;
int32_t fontloaded;
uint32_t chartex[256];
float charwidth[256];
const char *strowstart[FONTMAXROWS];
int32_t strowlen[FONTMAXROWS];
float strowwidth[FONTMAXROWS];

namespace {

enum { MAXENTRIES = 256 };

char fontfile[2500];
int32_t widthsknown;  // the character map's widths have been read once
uint32_t entrytex[MAXENTRIES];
float entrywidth[MAXENTRIES];
char cutbuf[CUTTEXTSIZE];

// Entries of the codes outside the letters and digits, in entry order.
const unsigned char signs[] = ",.;:-+/\\()<>'*!?#@$%|&=";
const unsigned char symbols[] = {255, 254, 250, 249, 253, 251, 248, 247, 245};

// The loaded sheet, or none after a log line when it is not a whole sheet.
uint8_t *loadsheet(const char *file) {
  uint8_t *sheet = static_cast<uint8_t *>(myloadmalloc(file));
  const char *why = "";
  if (!checksheet(sheet, loadsize, &why)) {
    dbgprintf("*** font %s: %s\n", file, why);
    myfree(sheet);
    return nullptr;
  }
  return sheet;
}

// The glyph's pixels with the alpha its texture gets: from the brightness.
std::vector<uint8_t> glyphpixels(const uint8_t *sheet, int32_t k, int32_t *w, int32_t *h) {
  *w = sprwidth(sheet, k);
  *h = sprheight(sheet, k);
  std::vector<uint8_t> px(static_cast<size_t>(*w) * *h * 4);
  dss(sheet, k, px.data(), *w, *h);
  for (size_t i = 0; i < px.size(); i += 4) {
    // Brightness serves as alpha: 30, 60, 90 give 60. An average below 8 becomes 0, so a nearly
    // black pixel is invisible and advance does not count it.
    const int32_t a = (px[i] + px[i + 1] + px[i + 2]) / 3;
    px[i + 3] = static_cast<uint8_t>(a < 8 ? 0 : a);
  }
  return px;
}

// (c + 1 + a / 256) / 64 with c the rightmost column holding a visible
// pixel and a the highest alpha in it.
float advance(const std::vector<uint8_t> &px, int32_t w, int32_t h) {
  int32_t col = 0, alpha = 0;
  // Scans columns from the right and stops at the first with a visible pixel. With column 31 and
  // highest alpha 128 the result is (32 + 0.5) / 64, about 0.508; a blank glyph still gives 1 /
  // 64.
  for (int32_t x = w - 1; x >= 0 && !alpha; x--) {
    for (int32_t y = 0; y < h; y++) {
      const uint8_t a = px[(static_cast<size_t>(y) * w + x) * 4 + 3];
      if (a > alpha) alpha = a;
    }
    if (alpha) col = x;
  }
  return (col + 1 + alpha / 256.0f) / 64;
}

// Reads every entry's advance, and makes its texture when textures is set
// (the textures of a loaded font stay otherwise).
void readentries(const uint8_t *sheet, bool textures) {
  const int32_t n = sfs(sheet) < MAXENTRIES ? sfs(sheet) : MAXENTRIES;
  for (int32_t k = 0; k < MAXENTRIES; k++) {
    entrywidth[k] = 0;
    if (textures) entrytex[k] = 0;
  }
  for (int32_t k = 0; k < n; k++) {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> px = glyphpixels(sheet, k, &w, &h);
    entrywidth[k] = advance(px, w, h);
    if (textures) entrytex[k] = cst(sheet, k, 2, 0, 100, 0);
    if (k % 32 == 31) dbgprintf2("  %d\n", k);
  }
}

void fillmap() {
  for (int32_t c = 0; c < 256; c++) {
    const int32_t e = fontentry(c);
    chartex[c] = e >= 0 ? entrytex[e] : 0;
    charwidth[c] = e >= 0 ? entrywidth[e] : 0;
  }
  widthsknown = 1;
}

bool iscolourcode(const char *t) {
  if (t[0] != '#' || t[1] != '#') return false;
  static const char *const codes[] = {"mag", "blu", "red", "def", "gre"};
  for (const char *c : codes)
    if (strncmp(t + 2, c, 3) == 0) return true;
  return false;
}

void colourcode(const char *code) {
  static const struct {
    const char *name;
    float r, g, b;
  } colours[] = {{"mag", 0.9f, 0.4f, 0.9f}, {"blu", 0.5f, 0.5f, 1}, {"red", 1, 0.5f, 0.5f}, {"gre", 0.5f, 0.5f, 0.5f}};
  if (strncmp(code, "def", 3) == 0) {
    glColor4f(fontcolor[0], fontcolor[1], fontcolor[2], 1);
    return;
  }
  // Hovered text keeps its highlight colour; "def" is handled before this because fontcolor then
  // holds the highlight itself.
  if (fonthilite) return;
  for (const auto &c : colours)
    if (strncmp(code, c.name, 3) == 0) glColor4f(c.r, c.g, c.b, 1);
}

}  // namespace

// Letters start at entries 0 and 30, digits at 83: '7' gives 90. Several codes may share one
// entry, which is why FlushPrint has to look for repeated textures.
int32_t fontentry(int32_t code) {
  if (code >= 'A' && code <= 'Z') return code - 'A';
  if (code >= 'a' && code <= 'z') return 30 + code - 'a';
  if (code >= '0' && code <= '9') return 83 + code - '0';
  switch (code) {
    case 133: case 197: return 26;
    case 132: case 196: return 27;
    case 150: case 214: return 28;
    case 220: return 29;
    case 165: case 229: return 56;
    case 164: case 204: case 228: return 57;
    case 182: case 224: case 246: return 58;
    case 188: case 252: return 59;
    case '_': return 93;
    case '"': return 103;
    default: break;
  }
  // Indexes 0 to 15 map to entries 60 to 75, the rest from 76 on: ',' gives 60, '#' at index 16
  // gives 76 and '=' at 22 gives 82, just below the digits.
  for (int32_t i = 0; signs[i]; i++)
    if (signs[i] == code) return i < 16 ? 60 + i : 76 + i - 16;
  for (int32_t i = 0; i < 9; i++)
    if (symbols[i] == code) return 94 + i;
  return -1;
}

// While textures are loaded, a call changes the stored name and the offset but reads no sheet;
// FlushPrint has to come first for a new one.
void InitPrint(const char *sheetfile, float offset) {
  dbgprintf("InitPrint\n");
  mystrcpy(fontfile, sheetfile, sizeof fontfile);
  glyphoffset = offset;
  PrintLoadTextures();
}

void PrintLoadTextures() {
  if (fontloaded) return;
  dbgprintf("PrintLoadTextures\n");
  // These settings are global, so they are changed for the glyph textures and put back afterwards.
  const int32_t mip = texmipmaps, minl = texminlinear, tri = textrilinear;
  texmipmaps = texminlinear = glfiltering >= 1;
  textrilinear = glfiltering >= 2;
  uint8_t *sheet = loadsheet(fontfile);
  quitif(!sheet, "PrintLoadTextures: bad font file");
  readentries(sheet, true);
  fillmap();
  myfree(sheet);
  texmipmaps = mip, texminlinear = minl, textrilinear = tri;
  fontloaded = 1;
}

int32_t PrintLoadWidths(const char *sheetfile) {
  if (!fileexists(sheetfile)) return 0;
  uint8_t *sheet = loadsheet(sheetfile);
  if (!sheet) return 0;
  // Stored after the sheet has passed its check, so a failed call leaves the file name, the widths
  // and the textures as they were.
  mystrcpy(fontfile, sheetfile, sizeof fontfile);
  readentries(sheet, false);
  fillmap();
  myfree(sheet);
  return 1;
}

void FlushPrint() {
  dbgprintf("FlushPrint\n");
  for (int32_t c = 0; c < 256; c++) {
    if (!chartex[c]) continue;
    const GLuint t = chartex[c];
    glDeleteTextures(1, &t);
    // Codes that share an entry share its texture: each goes once.
    for (int32_t d = c + 1; d < 256; d++)
      if (chartex[d] == chartex[c]) chartex[d] = 0;
    chartex[c] = 0;
  }
  // fillmap copies from entrytex, so a PrintLoadWidths after the flush would otherwise bring
  // deleted texture names back into chartex.
  for (uint32_t &t : entrytex) t = 0;
  fontloaded = 0;
  settexmode(0, -1);
}

// The advance is both the quad's width and its right texture coordinate, so a glyph keeps its
// proportions. A code without an entry has width 0 and draws an empty quad.
float printchar(int32_t code) {
  PrintLoadTextures();
  const int32_t c = code & 255;
  settexmode(chartex[c], 22);
  const float w = charwidth[c], y0 = glyphoffset;
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0), glVertex2f(0, y0);
  glTexCoord2f(w, 0), glVertex2f(w, y0);
  glTexCoord2f(w, 1), glVertex2f(w, y0 + 1);
  glTexCoord2f(0, 1), glVertex2f(0, y0 + 1);
  glEnd();
  return w;
}

// The steps of printn; draws only with draw set.
static float printwalk(const char *text, int32_t limit, bool draw) {
  if (draw) glPushMatrix();
  // Starting as if after a blank makes leading blanks take no room; a run of blanks or newlines
  // advances 0.25 once. A colour code is one step of the limit and also sets blank, which swallows
  // the space written after it.
  int32_t blank = 1;
  float total = 0;
  const char *p = text;
  for (int32_t step = 0; step < limit && *p; step++) {
    float adv = 0;
    if (*p == ' ' || *p == '\n') {
      if (!blank) blank = 1, adv = 0.25f;
      p++;
    } else if (iscolourcode(p)) {
      if (draw) colourcode(p + 2);
      p += 5;
      blank = 1;
    } else {
      adv = (draw ? printchar(static_cast<unsigned char>(*p)) : charwidth[static_cast<unsigned char>(*p)]) + 0.02f;
      blank = 0;
      p++;
    }
    if (adv != 0) {
      if (draw) glTranslatef(adv, 0, 0);
      total += adv;
    }
  }
  if (draw) glPopMatrix();
  return total;
}

float printn(const char *text, int32_t limit) { return printwalk(text, limit, true); }

float printnwidth(const char *text, int32_t limit) { return printwalk(text, limit, false); }

float printtext(const char *text) { return printn(text, 500); }

float printcent(const char *text) {
  glPushMatrix();
  glTranslatef(static_cast<float>(-0.5 * textwidth(text)), 0, 0);
  const float w = printtext(text);
  glPopMatrix();
  return w;
}

double textwidth(const char *text) {
  double total = 0, last = 0;
  int32_t blank = 1;
  for (const unsigned char *p = reinterpret_cast<const unsigned char *>(text); *p; p++) {
    if (*p == ' ') {
      if (!blank) blank = 1, last = 0.25;
    } else {
      last = charwidth[*p] + 0.02f;
      blank = 0;
    }
    total += last;
  }
  return total;
}

int32_t SplitText(const char *text, float width) {
  quitif(!text, "SplitText: bad txt pntr");
  quitif(!widthsknown, "SplitText: font not loaded");
  const unsigned char *t = reinterpret_cast<const unsigned char *>(text);
  // s is the row's start, b its last possible break, x the width so far, xb the width at b and xp
  // the width before the last character; n counts newlines since the last glyph.
  int32_t rows = 0, p = 0, s = 0, b = 0, blank = 1, n = 0;
  float x = 0, xb = 0, xp = 0;
  auto brk = [&](int32_t at) {
    if (blank) return;
    b = at, xb = x, x += 0.25f, blank = 1;
  };
  for (;;) {
    const int32_t at = p++;
    const unsigned char c = t[at];
    if (c == ' ') {
      brk(at);
    } else if (c == '~') {
      xp = x, x += 0.25f, blank = 0;
    } else if (c == '^') {
      brk(at);
      n = 2;
    } else if (c == '\n') {
      // One newline is just a place to break; a second before the next glyph ends the row, as '^'
      // does at once by setting n to 2.
      n++;
      brk(at);
    } else if (c == 0) {
      if (!blank) b = at, xb = x;
    } else {
      xp = x, x += charwidth[c] + 0.02f, blank = 0, n = 0;
    }
    if (!(width < x || c == 0 || n >= 2)) continue;
    int32_t next;
    // With glyphs of 0.5 including the gap and width 1.6, "ab cd" overflows at 'c' (1.75). The row
    // goes back to the space: length 3, width 1.0, and the next row starts at 'c'.
    strowstart[rows] = text + s;
    if (b == s) {
      strowlen[rows] = at - s + 1, strowwidth[rows] = xp, next = at + 1;
    } else {
      strowlen[rows] = b - s + 1, strowwidth[rows] = xb, next = b + 1;
    }
    rows++;
    // A longer text shows its first rows only, rather than ending the program.
    if (c == 0 || rows == FONTMAXROWS) break;
    x = xb = xp = 0, n = 0;
    b = s = p = next;
  }
  return rows;
}

// Returns a static buffer that the next call overwrites; the caller's text stays as it is. It cuts
// at the character that passes the width, or at a second newline with no glyph since the first.
const char *CutText(const char *text, float width) {
  quitif(!text, "CutText: bad txt pntr");
  mystrcpy(cutbuf, text, CUTTEXTSIZE);
  float x = 0;
  int32_t blank = 1, n = 0;
  for (int32_t i = 0;; i++) {
    const unsigned char c = static_cast<unsigned char>(cutbuf[i]);
    if (c == 0) break;
    if (c == ' ') {
      if (!blank) blank = 1, x += 0.25f;
    } else if (c == '~') {
      x += 0.25f, blank = 0;
    } else if (c == '\n') {
      n++;
      if (!blank) blank = 1, x += 0.25f;
    } else if (c == '#' && cutbuf[i + 1] == '#' && cutbuf[i + 2] && cutbuf[i + 3] && cutbuf[i + 4] &&
               cutbuf[i + 5] == ' ') {
      i += 5;  // a colour code and its space take no width
      continue;
    } else {
      x += charwidth[c] + 0.02f, blank = 0, n = 0;
    }
    if (width < x || n >= 2) {
      cutbuf[i] = 0;
      break;
    }
  }
  return cutbuf;
}

// Sprite sheet files (".trs"): up to 9999 small 16-bit RGB565 pictures in one
// file, big-endian, read in place from the whole file in memory. A sheet is
// checked whole once (checksheet) before any entry is read; the decoders
// trust a checked sheet and end the program on a bad address.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum { SHEETMAXSPR = 9999 };  // sprites a sheet may hold

// 1 when every part of the sheet that the decoders read lies inside its size
// bytes: header, entry table, every entry's unpacked and packed data, and in
// version 3 a name table closed before the end. 0 with the reason otherwise.
int32_t checksheet(const uint8_t *sheet, int64_t size, const char **reason);

int32_t sfs(const uint8_t *sheet);  // sprite count
// 1 with the entry's fields (sides of 0 answered as 256), 0 for no sheet or a
// number outside it.
int32_t sprmeta(const uint8_t *sheet, int32_t nr, int32_t *w, int32_t *h, int32_t *flags,
                uint32_t *uoff, uint32_t *poff);
int32_t sprflags(const uint8_t *sheet, int32_t nr);
int32_t sprwidth(const uint8_t *sheet, int32_t nr);
int32_t sprheight(const uint8_t *sheet, int32_t nr);

// Decodes entry nr into rgba of width x height, rows from the top, clipped.
void dss(const uint8_t *sheet, int32_t nr, uint8_t *rgba, int32_t width, int32_t height);
// Draws entry nr into image (iw x ih) at (x, y) sized w x h, supersampled k times.
void drawscaledspr(const uint8_t *sheet, int32_t nr, uint8_t *image, int32_t iw, int32_t ih,
                   int32_t x, int32_t y, int32_t w, int32_t h, int32_t blend, int32_t k);
uint16_t GSP(const uint8_t *sheet, int32_t nr, int32_t x, int32_t y);  // get sprite pixel
void PSP(uint8_t *sheet, int32_t nr, int32_t x, int32_t y, uint16_t value);  // put sprite pixel
int32_t ISB(const uint8_t *sheet, int32_t nr);               // is sprite blank
int32_t ST(const uint8_t *sheet, const char *name);          // sprite of a name, -1 none
int32_t STBN(const uint8_t *sheet, int32_t k);               // sprite of the k-th name record
void RGBA2S(const uint8_t *rgba, uint8_t *sheet, int32_t nr);  // image into unpacked data
int32_t sprtotga(const uint8_t *sheet, int32_t nr, const char *file, int32_t width,
                 int32_t height, int32_t bgr, int32_t bgg, int32_t bgb);
uint16_t rgbato565(int32_t r, int32_t g, int32_t b);
void decode565(uint16_t v, uint8_t *rgba);  // one pixel, 0 transparent, magenta shadow
uint16_t encode565(const uint8_t *rgba);    // one pixel, alpha 0 gives 0

// Forgets the decoded picture kept for single-pixel reads of this sheet.
void forgetsheetscratch(const uint8_t *sheet);

// The writer beside the reader: one entry as it goes into the file.
struct sheetrun {
  int32_t skip;                  // k: the file holds 2k
  int32_t count;                 // count minus 1 as stored; 65535 writes nothing
  std::vector<uint16_t> pixels;  // count + 1 values, none for 65535
};
struct sheetentry {
  int32_t w = 0, h = 0;            // bytes as stored: 0 means 256
  int32_t flags = 0;               // versions 2 and 3
  std::vector<uint16_t> unpacked;  // w x h values from the top row; empty: none
  std::vector<sheetrun> runs;      // empty: no packed data
};
struct sheetname {  // a record of the name table (version 3)
  int32_t nr;
  std::string name;
};
// The bytes of a sheet file of the given version holding the entries in
// order, then the names, then the entries' data.
std::vector<uint8_t> writesheet(int32_t version, const std::vector<sheetentry> &entries,
                                const std::vector<sheetname> &names = {});

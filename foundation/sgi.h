// SGI pictures: 8 bits per channel, 3 or 4 channels, verbatim or run-length,
// big-endian. Their rows run from the bottom up like an rgbaimage's, so rows
// are stored and loaded without flipping.
#pragma once
#include <cstdint>

enum {
  SGIHEADER = 512,  // bytes of the header; the data follows
  SGIMAGIC = 474,
  SGI_VERBATIM = 0,
  SGI_RLE = 1,
};

// The channel count 3 or 4; -1 when the data is no SGI picture (w and h 0
// for a short one), -2 when it is one that cannot be read. Log lines say why.
int32_t sgiheader(const uint8_t *data, int32_t len, int32_t *w, int32_t *h, int32_t *storage);
// Decodes into dst (w x h x 4 bytes); 3-channel pictures get alpha by the
// alpha mode. The channel count, or the negative result of sgiheader, or -2
// for damaged run-length data.
int32_t sgi2rgba32(const uint8_t *data, int32_t len, uint8_t *dst, int32_t alphamode, int32_t *w,
                   int32_t *h);
// Writes a 4-channel file; storage 0 verbatim, 1 run-length (rows equal to
// the one before share its data). 1, or -1 when the file cannot be written.
int32_t savesgi32(const uint8_t *img, int32_t w, int32_t h, const char *path, int32_t storage);
// A new rgbaimage of the file, or none; a missing file is fatal.
uint8_t *sgiinfo(const char *path, int32_t *w, int32_t *h, int32_t alphamode);

// Every GL texture is made here, from RGBA pixels in memory or from a
// picture file, with the global texture settings; the helpers prepare the
// pixels: alpha keys, brightness, grey, halving to the largest size and the
// colour of transparent pixels, so that filtering shows no dark fringes.
#pragma once
#include <cstdint>

extern int32_t texmipmaps;    // build mipmaps
extern int32_t texminlinear;  // linear minification
extern int32_t texmaglinear;  // linear magnification
extern int32_t textrilinear;  // interpolate between mipmap levels too
extern int32_t texreduced;    // fewer bits per pixel, or compressed where the GL can
extern int32_t lastimgw, lastimgh;  // size of the last picture loaded
extern int32_t alphaedgecol[3];     // the last average colour of the edge fill
extern int32_t texmade;             // textures made so far; tests count them

// pixels: an rgbaimage memblock of at least w x h x 4 bytes, bottom row first.
uint32_t RGBA2Tex(int32_t w, int32_t h, uint8_t *pixels, int32_t alpha, int32_t wrap, int32_t mipmaps,
                  int32_t minlinear, int32_t maglinear, int32_t trilinear, int32_t reduced);
uint32_t rgba2t(int32_t w, int32_t h, uint8_t *pixels, int32_t alpha, int32_t wrap);
// RGB pixels (3 bytes each) with an alpha key: 1 black, 2 grey 128, 3 dark
// by brightness, 4 grey 64 and near it.
uint32_t rgb2t(int32_t w, int32_t h, const uint8_t *rgb, int32_t alphamode, int32_t wrap);
uint32_t CreateMaxTexture(const char *file, int32_t alphamode, int32_t brightness, int32_t wrap, int32_t maxsize);
uint32_t maxtex(const char *file, int32_t alphamode, int32_t brightness, int32_t wrap);
// Channels times brightness / 100 (at most 255); alpha mode 5 turns grey.
void brightengrey(uint8_t *pix, int32_t w, int32_t h, int32_t brightness, int32_t alphamode);
void fillalphaedges(int32_t w, int32_t h, uint8_t *pixels);

// The tint of colour effect 2, multiplied in and divided by 256.
extern int32_t spritetint[3];
// Of the last sheet entry made a texture: its final size, the rightmost
// column holding a visible pixel and the highest alpha in that column (-1
// and 0 when it has none).
extern int32_t cstw, csth, cstcol, cstalpha;

// A texture of entry nr of a sheet in memory. alphamode 0 opaque, 1 white
// keyed, 2 alpha from brightness, 3 alpha from darkness, 5 grey, others the
// decoded alpha; coloureffect 1 inverts, 2 tints, 3 frosts.
uint32_t cst(const uint8_t *sheet, int32_t nr, int32_t alphamode, int32_t coloureffect, int32_t brightness,
             int32_t wrap);
// Textures of the first max entries of a sheet file into tex; the sheet's
// entry count.
int32_t cstfile(const char *file, uint32_t *tex, int32_t max, int32_t alphamode, int32_t coloureffect,
                int32_t brightness);

// Models from flat sprite pictures: a front picture, optionally a side and a
// top picture, cut to their opaque parts, packed into one texture and set up
// as crossing or box-forming quads, with a ready billboard.
#pragma once
#include <cstdint>

enum { S2T_BOX = 2 };  // options bit: a box of front, back and two sides

// A picture's place in the composite texture.
struct quadregion {
  float u0, u1, va, vb;
};

// S2T: a model from sprites of a sheet (-1 = not given); its number.
int32_t S2T(const uint8_t *sheet, int32_t front, int32_t side, int32_t top, float topfactor, float size,
            int32_t billboard, int32_t options, int32_t buildmode);
// CTMFI: the same from RGBA pictures in memory, row 0 first; an absent
// picture is null. Only build mode 1 (triangles and a picture record) is made.
int32_t CTMFI(const uint8_t *front, int32_t fw, int32_t fh, const uint8_t *side, int32_t sw, int32_t sh,
              const uint8_t *top, int32_t tw, int32_t th, float topfactor, float size, int32_t alphaswitch,
              int32_t tag, int32_t billboard, int32_t options, int32_t buildmode);
// The twelve texture floats of one quad from a region, front-face and
// back-face order; both answer 12.
int32_t SetQuadUVFlip(int32_t model, const quadregion &r, int32_t firstfloat);
int32_t SetQuadUV(int32_t model, const quadregion &r, int32_t firstfloat);

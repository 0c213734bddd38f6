// The render-state cache: every drawing part selects its texture and its
// blend, cull, alpha and lighting combination through settexmode, which
// touches GL only when they change. Also the frame's default state, the
// projections, the unprojection for picking, culling and the GL error check.
#pragma once
#include <cstdint>

// Render modes of settexmode (others are only remembered).
enum {
  RM_SOLID = 0,
  RM_ALPHATEST = 1,
  RM_BLEND = 2,
  RM_MODULATE = 3,
  RM_MODALPHA = 4,
  RM_MODBLEND = 5,
  RM_NODEPTH = 6,
  RM_CUTOUT = 7,
  RM_TWOSIDEDALPHA = 20,
  RM_TWOSIDED = 21,
  RM_OVERLAY = 22,
  RM_OVERLAYSOFT = 23,
  RM_ADDITIVE = 24,
  RM_LIT = 50,
  RM_LITSHINY = 51,
};

extern int32_t rs_glcalls;  // GL calls made by settexmode so far; tests count the changes
extern int32_t rs_calls, rs_idlecalls;  // settexmode calls so far, and those that changed nothing

// GL capability flags of the extension probe.
extern int32_t has_vbo, has_multitex, has_texenvcombine, has_genmipmap, has_texcompression, has_pointsprite;
extern int32_t has_swapcontrol;  // always 0
extern int32_t clamptoedge_ok, pointsprite_ok;  // cleared for renderers known to get them wrong

extern float viewdist;  // the 3D view distance; the far plane lies at sqrt(3) times it
extern float lightdir[4];  // light 0's direction in the battlefield frames
// The visible square range of the battlefield, for culling.
extern int32_t visx0, visx1, visz0, visz1;
// Reduced-quality flags of the other texture families (the global one is texreduced).
extern int32_t modtexreduced[2], sprmodtexreduced, sprtexreduced, maptexreduced;

void settexmode(int32_t tex, int32_t mode);  // -1 keeps the texture or the mode
void settexmode2(int32_t tex, int32_t mode);
uint32_t boundtex();
int32_t curtexmode();  // the cached mode, -1 none
void resetglstate();
void resetglcache();  // forgets the cache only: after the GL context went
void initglstate();
void glcheck(const char *label);

void set3dprojection();
void set2dprojection();
// The point where the view ray through the window point meets the height,
// or the ray's far or near end when it does not cross it.
void unprojectground(float winx, float winy, float height, float *outx, float *outz);
// The battlefield squares that can be seen between the two ground heights.
void visiblerect(float lo, float hi);
void setscissor(float x, float y, float w);
void noscissor();
void clearscreen();

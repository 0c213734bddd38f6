// The sprite manager: a sprite is a sheet file (0..34) and a number in it
// (0..16383). Its GL textures are made on first use in the draw mode asked
// for, up to four modes at a time; its size is cached from the first fetch;
// mods may replace any sprite by a picture file.
#pragma once
#include <cstdint>

#include "foundation/sprfiles.h"

enum { SPRSLOTS = 4, MAXREPLSPR = 2000 };

struct replspr {
  int32_t file;  // -1: free
  int32_t nr;
  char *image;   // heap copy of the picture's path
  int32_t flags;  // bit 0: the picture is at double resolution
};
extern replspr replsprs[MAXREPLSPR];
extern int32_t highreplspr;  // -1 empty
extern int32_t sprtexhits, sprtexmisses;  // sprite texture lookups that found their texture, and the others

// Fetch sprite: the slot 0..3 holding the sprite's texture for the mode,
// made when needed.
int32_t fsa(int32_t file, int32_t nr, int32_t drawmode, int32_t wrap);
uint32_t gettex(int32_t file, int32_t nr, int32_t drawmode);  // fetches; answers the texture
uint32_t sprtex(int32_t file, int32_t nr, int32_t slot);      // 0 when none
void setsprtex(int32_t file, int32_t nr, int32_t slot, uint32_t tex);
int32_t sprtexmode(int32_t file, int32_t nr, int32_t slot);   // the mode a slot was made for
void setspritetint(float r, float g, float b, float a);

void spritedim(int32_t file, int32_t nr, int32_t *w, int32_t *h);  // fatal when never fetched
int32_t spritewidth(int32_t file, int32_t nr);                    // fatal when never fetched
int32_t spriteheight(int32_t file, int32_t nr);                   // 0 when never fetched
void RSD(int32_t file, int32_t nr, int32_t *w, int32_t *h);         // without fetching
void rsprdim(int32_t file, int32_t nr, int32_t *w, int32_t *h);     // the visible size

// Draw sprite: a screen quad in virtual GUI units with texture positions up
// to (umax, vmax); umax -1 mirrors left to right.
void dsa(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float w, float h, float umax, float vmax);
void drawspr(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float w, float h);
void drawsprcentred(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float w, float h);
// Draw a part of a sprite turned by angle degrees about (x, y): the quad's
// corners as fractions of w x h, the texture positions s0..s1, t0..t1.
void dcsp(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float w, float h, float angle, float left,
          float right, float bottom, float top, float s0, float s1, float t0, float t1);
void drawrotspr(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float w, float h, float angle);
// An upright quad in the 3D world standing on (x, y, z).
void Draw3dSprite(int32_t file, int32_t nr, int32_t drawmode, float x, float y, float z, float w, float h);

// The entry index, or -1 for a bad number or a full list; no image removes
// the sprite's replacement.
int32_t replacesprite(int32_t file, int32_t nr, int32_t flags, const char *image);
int32_t findreplspr(int32_t file, int32_t nr);
void clearreplsprites();
void logreplsprites();
void flushsprites();  // deletes every sprite texture and forgets every cached size
// Writes a sprite as a TGA picture; 1, 0 for a file outside 0..34 or a
// name ending in ".png" (no converter is called).
int32_t ES(int32_t file, int32_t nr, int32_t drawmode, const char *outfile);
// Registers the replacement operations in the mods' hooks.
void sprmodhooks();

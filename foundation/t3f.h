// Textured 3D models and their pictures (".t3f" files): the two tables, the
// file reader and writer side by side, and the operations that fill, copy,
// scale and empty the tables. No GL call is made here: the drawing side
// registers hooks that drop a record's GL objects.
#pragma once
#include <cstdint>

enum {
  MAXTMODS = 1000,
  MAXTEXOBJS = 1000,
  TMODNAMELEN = 25,  // 24 characters and the NUL
  T3FVERSION = 1040,
  T3FCHECK = 123876,
  T3FTRIBYTES = 100,  // one triangle in the file
};

// Model flags.
enum : uint32_t {
  TMF_CUTOUT = 2,      // flat cut-out: two-sided, alpha test, no normals, margins trimmed
  TMF_BLENDED = 4,     // blending and alpha test, back faces culled
  TMF_FACECAM = 8,     // the battle view turns it to the camera
  TMF_QUADBB = 16,     // billboard from the model's own first quad
};

struct tmod {  // a model: textured triangles
  char name[TMODNAMELEN];
  uint32_t flags;
  int32_t ntri;    // 0 empty record
  int32_t tag;     // carried, not interpreted
  float *pos;      // 9 per triangle
  float *norm;     // 9 per triangle
  int32_t *tex;    // 1 per triangle, index into texobjs; below 0 none
  float *uv;       // 6 per triangle
  int32_t lodkind; // 0 none, 1 or 2 billboard from lodtex and lodrect
  int32_t lodtex;  // -1 none
  float lodrect[4];  // x0, x1, y0, y1
  // Drawing state: -1 not compiled, 0 nothing to draw, else lists per texture.
  int32_t nlists;
  int32_t *liststate;
  uint32_t *listtex;
  uint32_t *lists;
  uint32_t bbtex;   // billboard texture, 0 none yet
  float bbrect[4];  // x0, x1, y0, y1
  float bbuv[4];    // u at x0, u at x1, v at y0, v at y1
};

struct texobj {  // a model picture
  int32_t w, h;  // w 0 or less: no picture
  float ambient[4], diffuse[4], specular[4], shininess;
  int8_t alpha;     // alpha mode of texture creation
  uint8_t *pixels;  // w x h RGBA, row 0 first (v = 0)
  uint32_t gltex;   // 0 not made
};

extern tmod tmods[MAXTMODS];
extern int32_t highesttmod;  // -1 empty
extern texobj texobjs[MAXTEXOBJS];
extern int32_t highesttexobj;  // -1 empty

// What the drawing side does when records go: drop one model's display
// lists and billboard, and every GL object of the tables. Unset: nothing.
struct tmodglhooks {
  void (*freemodel)(int32_t n);
  void (*flushall)();
};
extern tmodglhooks tmodgl_hooks;

// The reading core over a whole file in memory: every count, size, name and
// texture number is checked against the file and the tables before anything
// is added. Appends and returns the number of the file's first model, or -1
// with the reason (the tables as they were), or T3F_TOONEW for a version the
// reader does not know.
enum { T3F_TOONEW = -2 };
int32_t readt3f(const uint8_t *data, int64_t size, const char **reason);
// The bytes of a version 1040 file of the whole tables; the writer beside it.
uint8_t *writet3f(int32_t *size);  // a new memblock

int32_t LoadTavrel(const char *path);  // replaces the tables: 1 read, 0 not
int32_t ReadTavrel(const char *path);  // appends: first new model, -1 failure
int32_t SaveTavrel(const char *path);  // 1, 0 when the file cannot be made
int32_t NewTmod();    // a fresh record after the highest, -1 full
int32_t NewTexObj();  // a free picture record, -1 full
void DeleteTmod(int32_t n);
void DeinitTavrelModel();
void CopyTmod(int32_t a, int32_t b);
void ScaleTmod(int32_t n, float factor);
void ScaleTmods(float factor);
void InitTavrelModel();
void defaultmaterial(texobj *t);

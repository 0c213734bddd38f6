// The map editor's rules on the loaded map's records: the terrain toggles
// with the sea rule, the known sites, the links and border kinds the mouse
// makes, the insertion and removal of a province, and the names a map may
// be saved under.
#pragma once
#include <cstdint>

// A terrain toggle of the editor box: its action code, item and bit.
struct terraintoggle {
  int32_t action;
  const char *label;
  int32_t key;
  const char *help;
  uint32_t bit;
  int32_t gapafter;  // a vertical space of 1 follows the item
};
enum { TERRAINTOGGLES = 16, EDIT_THRONE = 32 };
extern const terraintoggle terraintoggles[TERRAINTOGGLES];

enum : uint32_t { KNOWNSITEBITS = 0x3fe000 };

// The effect of a toggle's action code on the province's terrain mask: 1,
// or 0 when the code is no toggle.
int32_t editterrain(int32_t lnr, int32_t action);
// A sea province keeps no forest, mountain, swamp or fresh water.
void searule(int32_t lnr);
void clearknownsites(int32_t lnr);  // all nine, for a province 1..landcount

// The editor's selection and link latch, and what the mouse did in a frame.
struct editorpointer {
  int32_t selected;
  int32_t latch;  // a left button press may link
};
enum { EDIT_LEFT = 1, EDIT_RIGHT = 2 };
// buttons EDIT_ bits; c the province under the pointer (-1 none); overbox
// the pointer is over a box; ctrl and shift held.
void editormouse(editorpointer *e, int32_t c, int32_t buttons, int32_t overbox, int32_t ctrl, int32_t shift);
// The border kind of a link moves on: plain, mountain pass, river, plain.
void nextborderkind(int32_t a, int32_t b);

// A province added to the picture at p, or about to be removed from it: the
// neighbour lists and terrains of 1..landcount move and are renumbered.
void insertprovince(int32_t p);
void removeprovince(int32_t p);

// The file name the editor saves an answer under: ".map" appended unless
// the fourth character from the end is a '.'. 1, or 0 when the name is no
// plain name (letters, digits, '_' and '-' before a three-letter extension).
int32_t editorsavename(const char *answer, char *out, int32_t size);
// The plain name of a map file: a trailing ".map" dropped; 0 when the rest
// is no plain name.
int32_t plainmapname(const char *answer, char *out, int32_t size);
// What a refused name is told.
void refusedmapname(const char *answer);

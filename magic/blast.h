// Area hits: every unit on the squares of an area is hit through hitunit.
#pragma once
#include <cstdint>

enum {
  MAXBLASTS = 2000,    // squares of one blast, and its victims
  MAXSPELLCHAIN = 20,  // links of a spell's chain of following spells
};

// The squares hit by the last blast; the display reads them until the next.
struct blastlistrec {
  int32_t x[MAXBLASTS];
  int32_t y[MAXBLASTS];
  int32_t value[MAXBLASTS];  // -1 the square only, else the unit it was added for
  int32_t last;              // index of the last entry, -1 empty
};
extern blastlistrec blastlist;

// One-shot overrides of the next blastsquare's province and side, -1 none.
extern int32_t blastland, blastside;
// The single victim of the last blast that had exactly one; a chained blast
// of area 0 strikes it again. -1 none.
extern int32_t oldvic;
// Squad of the units a battle spell summons while it is cast, -1 outside a cast.
extern int32_t summonsquad;

// The largest hitunit result over the victims, 0 none. The fourth argument
// is not used by the rules.
int32_t blastsquare(int32_t unr, int32_t x, int32_t y, int32_t ignored, int64_t dmg, int32_t area,
                    int32_t effect, uint32_t spec, uint32_t spechi, int32_t explspr, int32_t expllen,
                    int32_t pen, int32_t path, int32_t chained);
// A landed spell missile: the spell and the chain of spells behind it on the
// square, cast by the commander at the level.
void spellblastsquare(int32_t cnr, int32_t spell, int32_t level, int32_t x, int32_t y);
// Appends a square to the list; its index, -1 refused (outside the field, a
// square-only entry already there, or a full list).
int32_t addblast(int32_t x, int32_t y, int32_t value);
// The squares on the line from (x1, y1) towards (x2, y2), both ends left out.
void addblastbeam(int32_t x1, int32_t y1, int32_t x2, int32_t y2);

// The tips of the title menu and the progress screen, and the rows of the
// end credits.
#pragma once
#include <cstdint>

enum { KEYTIPROWS = 12, GAMETIPROWS = 145, CREDITROWS = 71 };

// Each list is closed by the text "end".
extern const char *keytips[KEYTIPROWS];    // keyboard tips
extern const char *gametips[GAMETIPROWS];  // game tips

// One row of the credits roll. size is the text height in virtual units and
// the gap above the row; 0 marks the row where the roll starts again and -1
// the end. x -1 is centred, worked out when the roll starts.
struct creditrow {
  int32_t mark;  // -1 on the end row only
  float size;
  float x;
  float red, green, blue, alpha;
  const char *text;  // a single blank for an empty line
};
extern creditrow creditrows[CREDITROWS];

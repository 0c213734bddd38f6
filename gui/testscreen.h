// The GUI test screen: one screen with every common kind of control, built
// the way every screen builds its GUI, for the GUI tests and the frame
// benchmark. Box 0 is a list that scrolls; box 1 holds the controls.
#pragma once
#include <cstdint>

// The screen's actions; the list rows are TS_ROW + row.
enum {
  TS_TEXT = 1,      // the coloured text
  TS_TOGGLE = 2,
  TS_RADIO1 = 3,
  TS_RADIO2 = 4,
  TS_SPRITE = 5,
  TS_SUBBOX = 6,    // the text inside the sub-box
  TS_KEY = 7,       // 'g'
  TS_CTRLKEY = 8,   // Ctrl+'g'
  TS_ROW = 100,
  TS_ROWS = 40,
};

struct guitestvalues {
  int32_t toggle;
  int32_t radio;   // 0 or 1
  int32_t slider;  // 0..100
  char input[24];
};

void guitestscreen(guitestvalues *v);  // builds the screen's GUI
// One pass of the screen's loop: builds, runs drawframe (wait, black) and
// applies the radio choice; the action code.
int32_t guitestpass(guitestvalues *v, int32_t wait);
void guitestreset();  // the list back at its top

// The pictures of the battlefield's object sprite sheet, each made into a
// model when the graphics start.
#pragma once
#include <cstdint>

enum {
  TREESHEETROWS = 42,  // 41 pictures and the end row
  TS_FACECAMERA = 1,   // the model always turns to face the camera
  TS_THREEPICS = 2,    // front and side from the frame, top from the next frame
  TS_SOFTPARAM = 4,    // model parameter 0.95 instead of 1.0
};

struct treesheetrow {
  const char *label;  // a name in the table only; nothing shows it
  int16_t frame;      // frame of the sheet; -1 ends the table
  float scale;
  uint16_t flags;     // TS_ bits
};
extern treesheetrow treesheet[TREESHEETROWS];

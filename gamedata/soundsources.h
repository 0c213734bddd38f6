// The recording each row of the sample table is made from by the data tool:
// a path in the art package's data folder ("sounds/club.ogg", "music/..."),
// or "ui/..." for its interface sounds beside it. A row without a file has
// none.
#pragma once

enum { SOUNDSOURCEROWS = 98 };

struct soundsourcerow {
  const char *recording;  // null: no file
};
extern soundsourcerow soundsources[SOUNDSOURCEROWS];

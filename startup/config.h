// The user's preferences and enabled mods between runs: "orv4config" in the
// configuration directory, little-endian integers and masked mod names, no
// header and no checksum.
#pragma once

enum {
  CONFIGVERSION = 253,  // the version written
  OLDESTCONFIG = 248,   // older files are deleted unread
};

// Reads the file over the settings. A missing file, and every field that a
// short or damaged file does not hold, leaves the setting as it was.
void loadconfig();

// Writes the current settings. The file is replaced whole or not at all;
// failure is fatal.
void saveconfig();

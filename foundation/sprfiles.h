// The 35 sprite sheet files of the program, loaded whole on first use and
// checked before any entry is read; single-pixel and blank tests on them.
#pragma once
#include <cstdint>

enum { SPRFILES = 35, SPRMAX = 16384 };  // sheet files; sprite numbers per file

extern char sprdatapath[2500];                // directory of the sheets
extern const char *const sprfilenames[SPRFILES];

void initsprites(const char *path);  // sets the directory; no sheet is loaded yet
// Loads sheet n unless it is in memory; a missing, empty or damaged sheet ends
// the program naming the file.
void loadsprfile(int32_t n);
uint8_t *sprfile(int32_t n);      // the loaded sheet, none outside 0..34 or not loaded
void unloadsprfile(int32_t n);    // frees a loaded sheet
void ConvArmyNbr(int32_t file, int32_t nr);  // the common check of a sprite address
uint16_t GetSpritePix(int32_t file, int32_t nr, int32_t x, int32_t y);  // RGB565
int32_t SpriteIsBlank(int32_t file, int32_t nr);

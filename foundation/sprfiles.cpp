/*
 * Keeps one slot per sheet file, filled on first use and emptied by unloadsprfile. initsprites
 * must set the directory before the first load. The pixel and blank tests check the address, load
 * the sheet if needed and hand its bytes to the decoders, so their first call on a file can be
 * slow or end the program.
 */
#include "foundation/sprfiles.h"

#include <cstdio>

#include "foundation/fatal.h"
#include "foundation/files.h"
#include "foundation/heap.h"
#include "foundation/sheetfile.h"
#include "foundation/strings.h"

char sprdatapath[2500];
const char *const sprfilenames[SPRFILES] = {
    "guistuff.trs", "mapstuff.trs", "item.trs",    "blast.trs",   "tree.trs",    "build.trs",
    "ship.trs",     "debris.trs",   "flag.trs",    "bullets.trs", "res.trs",     "army.trs",
    "army2.trs",    "army3.trs",    "army4.trs",   "army5.trs",   "army6.trs",   "army7.trs",
    "army8.trs",    "army9.trs",    "army10.trs",  "army11.trs",  "army12.trs",  "army13.trs",
    "army14.trs",   "army15.trs",   "mineral.trs", "misc.trs",    "misc2.trs",   "unit1.trs",
    "trade1.trs",   "weapon.trs",   "terrain.trs", "monster.trs", "ground.trs"};
static uint8_t *sprfiles[SPRFILES];

void initsprites(const char *path) { snprintf(sprdatapath, sizeof sprdatapath, "%s", path ? path : ""); }

void loadsprfile(int32_t n) {
  if (n < 0 || n >= SPRFILES || sprfiles[n]) return;
  quitif(!sprdatapath[0], "sprdatapath not set");
  dbgprintf("Loading %d (%s/%s)\n", n, sprdatapath, sprfilenames[n]);
  // loadsize is read just below as this file's length, so no other load may come in between.
  uint8_t *sheet = (uint8_t *)myloadmallocf("%s/%s", sprdatapath, sprfilenames[n]);
  const char *why = "";
  // Every offset and count in the file is trusted by the decoders from here on.
  if (!checksheet(sheet, loadsize, &why)) failf("loadsprfile: %s/%s is damaged (%s)", sprdatapath, sprfilenames[n], why);
  // The slot is filled only after the check, so sprfile never hands out an unchecked sheet.
  sprfiles[n] = sheet;
}

uint8_t *sprfile(int32_t n) { return n >= 0 && n < SPRFILES ? sprfiles[n] : nullptr; }

void unloadsprfile(int32_t n) {
  if (!sprfile(n)) return;
  // Must come before the slot is cleared and the memory freed, as the scratch is matched by the
  // sheet's address.
  forgetsheetscratch(sprfiles[n]);
  myfree(sprfiles[n]);
  sprfiles[n] = nullptr;
}

void ConvArmyNbr(int32_t file, int32_t nr) {
  // The upper end of nr is left to the decoders, which know the sheet's count.
  if (file <= 34 && nr >= 0) return;
  dbgprintf("sprfile %d spr %d\n", file, nr);
  quit("ConvArmyNbr: error!");
}

uint16_t GetSpritePix(int32_t file, int32_t nr, int32_t x, int32_t y) {
  ConvArmyNbr(file, nr);
  loadsprfile(file);
  quitif(!sprfile(file), "GetSpritePix, weird");
  return GSP(sprfile(file), nr, x, y);
}

int32_t SpriteIsBlank(int32_t file, int32_t nr) {
  ConvArmyNbr(file, nr);
  loadsprfile(file);
  quitif(!sprfile(file), "SpriteIsBlank, weird");
  return ISB(sprfile(file), nr);
}

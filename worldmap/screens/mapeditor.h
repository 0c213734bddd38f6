// The map editor: its menu, the editor over the loaded map, the advanced
// commands and the battle look of a province.
#pragma once
#include <cstdint>

void mapeditormenu();  // "New map" from a picture or "Load map"; back after either
void mapeditor();      // on the loaded map; returns on Exit
void advmapeditor(int32_t selected);
void battlegroundlook(int32_t lnr);  // returns at once outside 0..landcount

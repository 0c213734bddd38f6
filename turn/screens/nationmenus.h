// The nation's overview, statistics, temple, orvane and map filter screens.
#pragma once
#include <cstdint>

// A province to jump to, -1 - c for commander c, 0 Exit.
int32_t nationoverview(int32_t pl);
// The Hall of Fame.
void halloffame(int32_t pl);
// The Pretenders of the World.
void pretenders();
// The temple screen.
void vt(int32_t pl);
// The Orvane Info box of the province.
void orvaneinfo(int32_t nation, int32_t lnr);
// 0 after Exit, else the Nation Overview's result.
int32_t statsmenu(int32_t nation);
// The Map Filters box.
void mapfilters(int32_t nation);

// The battles of a province played as replays.
#pragma once
#include <cstdint>

// The battles listed under the province among the turn file's count replays.
void viewvcrs(int32_t pl, int32_t lnr, int32_t count, const char *gname);

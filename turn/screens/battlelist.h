// The battles of a province with their summaries.
#pragma once
#include <cstdint>

// The same list; a choice shows its battle summary.
void viewvcrsums(int32_t pl, int32_t lnr, int32_t count, const char *gname);

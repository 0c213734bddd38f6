// The Battle Summary box of a battle report.
#pragma once
#include <cstdint>

// Shows the summary of message index of player pl in the named game until Exit.
void readvcrmsg(int32_t pl, const char *gname, int32_t index);

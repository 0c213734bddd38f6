// The body a slain unit rises as when it is raised soulless.
#pragma once
#include <cstdint>

int32_t soullessform(int32_t unr);  // the monster type, -1 when it cannot rise

// The computer player's dedicated roles: researcher, site searcher, temple builder.
#pragma once
#include <cstdint>

// Reconsiders the roles after the commander was recruited.
void dedicatedcoms(int32_t cnr);
